#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

/// Builds small .docx files from readable WordprocessingML, and reads results back.
namespace zorvat::test::docx {

/// A w:document around the given body content (paragraphs and tables written with the
/// "w" prefix), with a section properties element at the end.
QByteArray document(const QString &bodyXml);
/// A paragraph with one run per text: p({"Hello ", "{NAME}"}).
QString p(const QStringList &runs);
/// A table row with one single-paragraph cell per text.
QString row(const QStringList &cells);
/// A table of the given rows.
QString table(const QStringList &rows);

/// Writes a minimal package: [Content_Types].xml, _rels/.rels, word/document.xml,
/// word/_rels/document.xml.rels, word/styles.xml and any extra parts. Returns the path.
QString write(const QString &path, const QByteArray &documentXml,
              const QList<QPair<QString, QByteArray>> &extraParts = {});

/// The content of one part of a package ("word/document.xml" by default); empty on failure.
QByteArray readPart(const QString &path, const QString &part = QStringLiteral("word/document.xml"));

/// The document's structure and text on one line: paragraphs separated by "¶", tables as
/// "<tbl>...</tbl>", rows as "<tr>...</tr>", each cell opened by "|"; a line break reads
/// "↵", a page break "[PAGE]", a tab "→". Example: "Title¶<tbl><tr>|a|b</tr></tbl>¶End".
QString layout(const QByteArray &documentXml);

/// The XML re-indented with one element per line, for golden files and readable diffs.
QByteArray normalized(const QByteArray &xml);

/// True when the XML is well formed.
bool isWellFormed(const QByteArray &xml);

/// The stored reference of a golden document (empty when there is none). With
/// ZORVAT_UPDATE_GOLDEN=1 the actual document is first written there, on purpose:
///     EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(docx::golden(path, actual)));
QByteArray golden(const QString &path, const QByteArray &actual);

} // namespace zorvat::test::docx
