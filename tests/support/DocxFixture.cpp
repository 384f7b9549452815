/*
 * Builds small WordprocessingML packages for tests and turns results back into text that can be
 * compared. The string helpers nest: p makes one run per text, row wraps each text in a
 * fixed-width cell holding one paragraph from p, table joins rows, and document wraps a body
 * between a fixed header and a section with a fixed page size and margins. write puts the fixed
 * package parts ahead of any extra parts and hands them all to DocxPackage, and readPart opens a
 * package again to read one part. layout, normalized and isWellFormed each stream the XML through
 * QXmlStreamReader. golden supplies the stored reference a test compares against.
 */
#include "DocxFixture.h"

#include <docgen/DocxPackage.h>

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace zorvat::test::docx {

namespace {

// Besides the parts written below, this declares an override for word/header1.xml, so a test can
// pass that header as an extra part without changing this text.
const QByteArray contentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>)"
    R"(</Types>)";

// The package relationship points only at word/document.xml as the main document.
const QByteArray packageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// The document links only styles.xml. A header passed as an extra part has no relationship here.
const QByteArray documentRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// Sets only the default run font and size. w:sz counts half-points, so 24 is 12 points.
const QByteArray styles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Liberation Serif" w:hAnsi="Liberation Serif"/>)"
    R"(<w:sz w:val="24"/></w:rPr></w:rPrDefault></w:docDefaults></w:styles>)";

// Replaces &, <, > and double quotes with entities, so run and cell text cannot break the
// generated markup.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// bodyXml is inserted as UTF-8 without checks. It must be well formed and may use only the w and r
// prefixes, because those are the only ones declared on the root.
QByteArray document(const QString &bodyXml)
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
                      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><w:body>)")
        + bodyXml.toUtf8()
        + QByteArray(R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
                     R"(<w:pgMar w:top="1134" w:right="1134" w:bottom="1134" w:left="1134" w:header="708" w:footer="708" w:gutter="0"/>)"
                     R"(</w:sectPr></w:body></w:document>)");
}

QString p(const QStringList &runs)
{
    QString xml = QStringLiteral("<w:p>");
    for (const QString &run : runs)
        xml += QStringLiteral(R"(<w:r><w:t xml:space="preserve">%1</w:t></w:r>)").arg(escaped(run));
    return xml + QStringLiteral("</w:p>");
}

QString row(const QStringList &cells)
{
    QString xml = QStringLiteral("<w:tr>");
    for (const QString &cell : cells)
        xml += QStringLiteral(R"(<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/></w:tcPr>%1</w:tc>)").arg(p({cell}));
    return xml + QStringLiteral("</w:tr>");
}

QString table(const QStringList &rows)
{
    // Single borders on all four sides and between rows and cells, with automatic width and an
    // empty grid. Rows are joined with no separator.
    return QStringLiteral(R"(<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/><w:tblW w:w="0" w:type="auto"/>)"
                          R"(<w:tblBorders><w:top w:val="single" w:sz="4"/><w:left w:val="single" w:sz="4"/>)"
                          R"(<w:bottom w:val="single" w:sz="4"/><w:right w:val="single" w:sz="4"/>)"
                          R"(<w:insideH w:val="single" w:sz="4"/><w:insideV w:val="single" w:sz="4"/></w:tblBorders>)"
                          R"(</w:tblPr><w:tblGrid/>%1</w:tbl>)")
        .arg(rows.join(QString()));
}

// The fixed parts come first and extraParts follow in the order given. The result is the path on
// success and an empty string when DocxPackage::write fails, so callers can test it directly.
QString write(const QString &path, const QByteArray &documentXml, const QList<QPair<QString, QByteArray>> &extraParts)
{
    QList<QPair<QString, QByteArray>> entries{
        {QStringLiteral("[Content_Types].xml"), contentTypes},
        {QStringLiteral("_rels/.rels"), packageRels},
        {QStringLiteral("word/document.xml"), documentXml},
        {QStringLiteral("word/_rels/document.xml.rels"), documentRels},
        {QStringLiteral("word/styles.xml"), styles},
    };
    entries += extraParts;
    const Status written = docgen::DocxPackage::write(path, entries);
    return written ? path : QString();
}

QByteArray readPart(const QString &path, const QString &part)
{
    // A failed open and a failed read both give an empty array, so an empty result does not tell a
    // missing part from an empty one.
    Result<docgen::DocxPackage> package = docgen::DocxPackage::open(path);
    if (!package)
        return {};
    const Result<QByteArray> content = package.value().read(part);
    return content ? *content : QByteArray();
}

// Traced on table({row({"a","b"})}) followed by p({"End"}): the table start adds "<tbl>", each
// cell adds "|" and its text, the end tags add "</tr></tbl>", and the next paragraph adds "¶End".
// The result is "<tbl><tr>|a|b</tr></tbl>¶End".
QString layout(const QByteArray &documentXml)
{
    QXmlStreamReader reader(documentXml);
    QString out;
    bool paragraphOpen = false;
    qsizetype paragraphStart = 0;
    // Adds "¶" before a block unless the output is empty or ends with a cell's "|", so a cell's
    // first paragraph follows the bar directly while a second one is separated.
    auto separate = [&] {
        if (!out.isEmpty() && !out.endsWith(QLatin1Char('|')))
            out += QStringLiteral("¶");
    };
    while (!reader.atEnd()) {
        reader.readNext();
        const auto name = reader.qualifiedName();
        if (reader.isStartElement()) {
            if (name == QLatin1String("w:p")) {
                separate();
                paragraphOpen = true;
                // The output length at the paragraph start lets the end tag tell whether the
                // paragraph produced anything.
                paragraphStart = out.size();
            } else if (name == QLatin1String("w:tbl")) {
                separate();
                out += QStringLiteral("<tbl>");
            } else if (name == QLatin1String("w:tr")) {
                out += QStringLiteral("<tr>");
            } else if (name == QLatin1String("w:tc")) {
                out += QStringLiteral("|");
            } else if (name == QLatin1String("w:t") && paragraphOpen) {
                out += reader.readElementText();
            } else if (name == QLatin1String("w:br")) {
                // Only w:type="page" gives "[PAGE]"; any other break, including one with no type,
                // reads as "↵".
                out += reader.attributes().value(QLatin1String("w:type")) == QLatin1String("page") ? QStringLiteral("[PAGE]")
                                                                                                  : QStringLiteral("↵");
            } else if (name == QLatin1String("w:tab") && paragraphOpen) {
                out += QStringLiteral("→");
            }
        } else if (reader.isEndElement()) {
            if (name == QLatin1String("w:p")) {
                paragraphOpen = false;
                if (out.size() == paragraphStart)
                    out += QStringLiteral("∅"); // an empty paragraph stays visible
            } else if (name == QLatin1String("w:tbl")) {
                out += QStringLiteral("</tbl>");
            } else if (name == QLatin1String("w:tr")) {
                out += QStringLiteral("</tr>");
            }
        }
    }
    return out;
}

// Rewrites the XML one element at a time with one-space indenting, so two documents that differ
// only in the blanks between tags give the same bytes. Comments, processing instructions and the
// other token kinds fall into the default branch and are dropped.
QByteArray normalized(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false); // prefixes and declarations stay as written
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    bool inText = false; // blanks inside w:t are content, elsewhere layout
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement:
            // inText is set at each start tag and cleared at every end tag, so only text directly
            // inside w:t keeps its blanks. Blank-only text anywhere else is left to the
            // auto-formatting.
            inText = reader.qualifiedName() == QLatin1String("w:t");
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            inText = false;
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace() || inText)
                writer.writeCharacters(reader.text().toString());
            break;
        default:
            break;
        }
    }
    writer.writeEndDocument();
    return out;
}

bool isWellFormed(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    // The reader is run to the end, and any parse error, wherever it happened, makes the XML count
    // as not well formed.
    return !reader.hasError();
}

QByteArray golden(const QString &path, const QByteArray &actual)
{
    // Only the exact value 1 rewrites the file. The file is then read back in every case, so an
    // update run compares the actual bytes with themselves. A file that cannot be opened reads as
    // empty.
    if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(actual);
    }
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace zorvat::test::docx
