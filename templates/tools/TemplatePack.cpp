// zorvat-template-pack: makes a Word template (.docx) from its readable source, so that
// templates are reviewed and changed as text in the repository (see templates/README.md).
//
//   zorvat-template-pack --styles styles.xml [--header H.xml] [--footer F.xml]
//                        [--title TITLE] --out OUT.docx DOCUMENT.xml
#include <docgen/DocxPackage.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <pugixml.hpp>

namespace {

// Spliced in as the w namespace of settings.xml, the one Word part that is built here as literal
// XML.
const char *const wordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Declared on the document root when it lacks xmlns:r, so the r:id attributes of the generated
// header and footer references are bound to a namespace.
const char *const relationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Writes the message and a newline to stderr as UTF-8 and returns 1, so main can end with return
// fail(...) and the process exits with status 1.
int fail(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
    return 1;
}

// Collects pugixml's serialized output into a caller's QByteArray. It holds only a reference, so
// the array must outlive the writer, as it does in compact.
class ByteWriter : public pugi::xml_writer {
public:
    explicit ByteWriter(QByteArray &out) : m_out(out) {}
    // pugixml may call this several times during one print; the chunks are appended in order.
    void write(const void *data, size_t size) override { m_out.append(static_cast<const char *>(data), qsizetype(size)); }

private:
    QByteArray &m_out;
};

/// Reads an XML source: comments and the indentation between elements go, a text that is
/// only blanks stays (a w:t holding " ").
bool load(const QString &path, pugi::xml_document &document, QString *error)
{
    // error is written without a null check, so callers must pass a valid pointer; the message
    // names the path.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Nem olvasható: %1").arg(path);
        return false;
    }
    const QByteArray data = file.readAll();
    // parse_default drops comments and the whitespace-only text between elements.
    // parse_ws_pcdata_single keeps such text when it is an element's only child, which is how a
    // w:t holding one blank survives.
    const pugi::xml_parse_result parsed = document.load_buffer(data.constData(), size_t(data.size()),
                                                               pugi::parse_default | pugi::parse_ws_pcdata_single);
    // parsed.offset is the byte position where parsing stopped; it is reported together with
    // pugixml's description.
    if (!parsed) {
        *error = QStringLiteral("%1: hibás XML a(z) %2. bájtnál: %3").arg(path).arg(parsed.offset).arg(QString::fromUtf8(parsed.description()));
        return false;
    }
    return true;
}

// Serializes only the root element, behind a fixed UTF-8 standalone declaration, so any
// declaration, comment or processing instruction outside the root in the source is not carried
// over.
QByteArray compact(const pugi::xml_document &document)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    ByteWriter writer(out);
    // format_raw adds no indentation or line breaks, so the output text is exactly what load kept,
    // single-blank runs included.
    document.document_element().print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return out;
}

// Escapes &, <, > and " so that a title can go into the XML text of core.xml; for example "A & B"
// becomes "A &amp; B".
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// Parses the options and loads the three or four XML sources. It then adds the namespace and
// section properties when they are missing, builds the fixed package parts and writes them as one
// package. Any failure prints one message and exits with 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // Drops the program name so that only the user's arguments are scanned.
    args.removeFirst();
    QString stylesPath, headerPath, footerPath, outPath, documentPath, title;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Consumes the argument after an option as its value and advances the loop index, so the
        // value is not scanned again as an option. An option at the end with no value fails and
        // leads to the usage text.
        auto take = [&](QString &into) {
            if (i + 1 >= args.size())
                return false;
            into = args.at(++i);
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--styles"))
            ok = take(stylesPath);
        else if (a == QLatin1String("--header"))
            ok = take(headerPath);
        else if (a == QLatin1String("--footer"))
            ok = take(footerPath);
        else if (a == QLatin1String("--out"))
            ok = take(outPath);
        else if (a == QLatin1String("--title"))
            ok = take(title);
        else if (documentPath.isEmpty())
            documentPath = a;
        else
            ok = false;
        // The first argument that is not a known option becomes the document path. A second such
        // argument, like a missing option value, stops with the usage text.
        if (!ok)
            return fail(QStringLiteral("Használat: zorvat-template-pack --styles STÍLUS.xml [--header FEJLÉC.xml] "
                                       "[--footer LÁBLÉC.xml] [--title CÍM] --out SABLON.docx DOKUMENTUM.xml"));
    }
    // Header and footer are optional; the styles, the output and the document are required.
    if (stylesPath.isEmpty() || outPath.isEmpty() || documentPath.isEmpty())
        return fail(QStringLiteral("Hiányzik a stílusfájl, a kimenet vagy a dokumentum."));

    QString error;
    pugi::xml_document document, styles, header, footer;
    // The document is loaded before the styles, so when both are bad only the document's error is
    // shown.
    if (!load(documentPath, document, &error) || !load(stylesPath, styles, &error))
        return fail(error);
    if (!headerPath.isEmpty() && !load(headerPath, header, &error))
        return fail(error);
    if (!footerPath.isEmpty() && !load(footerPath, footer, &error))
        return fail(error);

    // The source must have a w:document root with a w:body child. Names are compared as written,
    // so the prefix has to be w.
    pugi::xml_node root = document.document_element();
    pugi::xml_node body = root.child("w:body");
    if (QByteArray(root.name()) != "w:document" || !body)
        return fail(QStringLiteral("%1: a gyökérelem w:document, benne w:body legyen.").arg(documentPath));
    if (!root.attribute("xmlns:r"))
        root.append_attribute("xmlns:r") = relationshipNamespace;

    // A4 portrait with 2.5 cm margins, unless the source gives its own section properties.
    if (!body.child("w:sectPr")) {
        // The references use the IDs rIdHeader1 and rIdFooter1, the same IDs given to the
        // relationships in document.xml.rels below; the two must match for the parts to attach.
        pugi::xml_node section = body.append_child("w:sectPr");
        if (!headerPath.isEmpty()) {
            pugi::xml_node reference = section.append_child("w:headerReference");
            reference.append_attribute("w:type") = "default";
            reference.append_attribute("r:id") = "rIdHeader1";
        }
        if (!footerPath.isEmpty()) {
            pugi::xml_node reference = section.append_child("w:footerReference");
            reference.append_attribute("w:type") = "default";
            reference.append_attribute("r:id") = "rIdFooter1";
        }
        // Sizes are in twentieths of a point: 11906 by 16838 is the A4 page, and 1418 is about 2.5
        // cm, since 1418 / 1440 inch × 2.54 ≈ 2.50 cm.
        pugi::xml_node size = section.append_child("w:pgSz");
        size.append_attribute("w:w") = "11906";
        size.append_attribute("w:h") = "16838";
        pugi::xml_node margins = section.append_child("w:pgMar");
        for (const char *side : {"w:top", "w:right", "w:bottom", "w:left"})
            margins.append_attribute(side) = "1418";
        margins.append_attribute("w:header") = "709";
        margins.append_attribute("w:footer") = "709";
        margins.append_attribute("w:gutter") = "0";
    }

    // Content types: rels and xml files get defaults, and each Word part gets an override. The
    // header1 and footer1 overrides are appended only when those files are given, and the closing
    // tag is added after them.
    QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
    // Relationships of document.xml. Their targets are relative to the word folder, so styles.xml
    // means word/styles.xml.
    QByteArray relations =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStyles\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rIdSettings\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" Target=\"settings.xml\"/>";
    if (!headerPath.isEmpty()) {
        types += "<Override PartName=\"/word/header1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>";
        relations += "<Relationship Id=\"rIdHeader1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header1.xml\"/>";
    }
    if (!footerPath.isEmpty()) {
        types += "<Override PartName=\"/word/footer1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>";
        relations += "<Relationship Id=\"rIdFooter1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" Target=\"footer1.xml\"/>";
    }
    types += "</Types>";
    relations += "</Relationships>";

    // The package-level relationships point at the main document and the core properties, the two
    // parts reached from the package root.
    const QByteArray packageRelations =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
        "</Relationships>";
    // Word settings that are the same for every template; only the namespace is spliced in, by
    // concatenating the literal pieces.
    const QByteArray settings = QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<w:settings xmlns:w=\"") + wordNamespace + "\">"
        "<w:defaultTabStop w:val=\"708\"/><w:hyphenationZone w:val=\"425\"/>"
        "<w:characterSpacingControl w:val=\"doNotCompress\"/>"
        "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat>"
        "<w:themeFontLang w:val=\"hu-HU\"/>"
        "</w:settings>";
    // A fixed date keeps the package the same at every build.
    const QByteArray core = (QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<dc:title>%1</dc:title><dc:creator>Nadirka Kft</dc:creator><dc:language>hu-HU</dc:language>"
        "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2011-01-01T00:00:00Z</dcterms:created>"
        "</cp:coreProperties>").arg(escaped(title.isEmpty() ? QFileInfo(documentPath).completeBaseName() : title))).toUtf8();

    // Archive paths and their contents. The document, styles and settings paths match the
    // overrides and relationships built above.
    QList<QPair<QString, QByteArray>> entries{
        {QStringLiteral("[Content_Types].xml"), types},
        {QStringLiteral("_rels/.rels"), packageRelations},
        {QStringLiteral("docProps/core.xml"), core},
        {QStringLiteral("word/document.xml"), compact(document)},
        {QStringLiteral("word/_rels/document.xml.rels"), relations},
        {QStringLiteral("word/styles.xml"), compact(styles)},
        {QStringLiteral("word/settings.xml"), settings},
    };
    // Header and footer parts are added under the same names used in the content types and the
    // relationships.
    if (!headerPath.isEmpty())
        entries.append({QStringLiteral("word/header1.xml"), compact(header)});
    if (!footerPath.isEmpty())
        entries.append({QStringLiteral("word/footer1.xml"), compact(footer)});
    // The Status is false on failure and carries the message that is printed before exiting with
    // 1.
    if (zorvat::Status written = zorvat::docgen::DocxPackage::write(outPath, entries); !written)
        return fail(written.message());
    return 0;
}
