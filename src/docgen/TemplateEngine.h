#pragma once

#include <core/Result.h>

#include <docgen/LegacyTemplateConverter.h>

#include <QByteArray>
#include <QChar>
#include <QString>

namespace pugi {
class xml_writer;
}

namespace zorvat::docgen {

class TemplateDataProvider;

/// Fills a Word template (.docx) into a new document. Tokens are written between a start
/// and an end marker ("{" and "}"):
///
/// | token                  | effect                                                            |
/// |------------------------|-------------------------------------------------------------------|
/// | {NAME}                 | replaced by tokenValue("NAME")                                    |
/// | {F query.FIELD}        | replaced by fieldValue("query.FIELD")                             |
/// | {T query NEXT} in a row| the row repeats while rowCommand("query", "NEXT") answers true   |
/// | {t query NEXT} in a row| as T, each further record in a one-row table after the table       |
/// | {P query NEXT}         | the paragraph repeats likewise (T and t outside a table do too)   |
/// | {D cond} ... {D END}   | the block goes when condition("cond") is true                     |
/// | {B }                   | a page break                                                      |
/// | {W text}               | tokenValue("text"); written only when the reply is "NOT FOUND"    |
///
/// The body is filled in one pass from the top, then each header and footer. The output
/// is written to a temporary file beside the target and renamed at the end, so a failed or
/// cancelled fill leaves no document behind (an existing one stays as it was).
///
///     TemplateEngine engine;
///     engine.setTemplateFileName(programFolder.path("Template/HelyszEllJk4.doc"));
///     engine.setSaveAsFileName(programFolder.path("Doc/14_007_HelyszEllJk.docx"));
///     if (Status status = engine.execute(report); !status) dialogs.showError(status.message());
class TemplateEngine {
public:
    TemplateEngine();

    QChar startMarker() const { return m_startMarker; }
    void setStartMarker(QChar marker) { m_startMarker = marker; }
    QChar endMarker() const { return m_endMarker; }
    void setEndMarker(QChar marker) { m_endMarker = marker; }

    /// The template; setting it recomputes effectiveTemplatePath().
    const QString &templateFileName() const { return m_templateFileName; }
    void setTemplateFileName(const QString &path);
    /// An optional folder that replaces the template's folder; kept with a trailing separator.
    const QString &localPath() const { return m_localPath; }
    void setLocalPath(const QString &path);
    /// localPath() + the template's file name when localPath() is set, else templateFileName().
    const QString &effectiveTemplatePath() const { return m_effectiveTemplatePath; }

    /// The document to write. When empty, execute() sets it to the template's file name
    /// followed by "_temp.docx" in the current folder.
    const QString &saveAsFileName() const { return m_saveAsFileName; }
    void setSaveAsFileName(const QString &path) { m_saveAsFileName = path; }

    /// Repeated rows written from the XML recorded from their first copies, also in a table
    /// nested in a repeated row (on by default); off, every record is copied and filled, and
    /// only the body and its own tables are written as the fill goes. The document is the
    /// same either way.
    void setRowReplay(bool on) { m_rowReplay = on; }

    /// Converts old ".doc" templates; its office program can be changed.
    LegacyTemplateConverter &legacyConverter() { return m_converter; }

    /// Fills the template into saveAsFileName(). Errors come back as Hungarian texts: a
    /// target that cannot be replaced (read-only, open in Word, or open in LibreOffice, which
    /// leaves ".~lock.<name>#" beside it) gives messages::lockedTarget(); a cancellation
    /// messages::cancelled() (and wasCancelled() is true).
    Status execute(TemplateDataProvider &provider);
    bool wasCancelled() const { return m_cancelled; }

    /// Fills one WordprocessingML part held in memory (document, header or footer XML) and
    /// returns the new XML. `partName` only names the part in error texts.
    Result<QByteArray> fillPart(const QByteArray &xml, TemplateDataProvider &provider,
                                const QString &partName = QStringLiteral("word/document.xml"));

private:
    void updateEffectivePath();
    Status checkTargetReplaceable(const QString &target) const;
    Status fillPartInto(const QByteArray &xml, TemplateDataProvider &provider, const QString &partName,
                        const QString &templatePath, pugi::xml_writer &writer);

    QChar m_startMarker = QLatin1Char('{');
    QChar m_endMarker = QLatin1Char('}');
    QString m_templateFileName;
    QString m_localPath;
    QString m_effectiveTemplatePath;
    QString m_saveAsFileName;
    LegacyTemplateConverter m_converter;
    bool m_cancelled = false;
    bool m_rowReplay = true;
};

} // namespace zorvat::docgen
