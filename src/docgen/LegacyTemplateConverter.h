#pragma once

#include <core/Result.h>

#include <QString>

namespace zorvat::docgen {

/// Finds the .docx to fill for a template name. Templates still saved in the old binary
/// Word format ("<name>.doc") are converted once, with LibreOffice in headless mode, to
/// "<name>.docx" beside them; later runs use the converted file.
class LegacyTemplateConverter {
public:
    /// `officeProgram`: the LibreOffice executable, a name looked up on PATH or a full path.
    explicit LegacyTemplateConverter(const QString &officeProgram = QStringLiteral("soffice"));

    const QString &officeProgram() const { return m_officeProgram; }
    void setOfficeProgram(const QString &program) { m_officeProgram = program; }

    /// "X.docx" when it exists; for "X.doc" (or a missing "X.docx" whose "X.doc" exists)
    /// the converted "X.docx"; any other existing file as it is.
    Result<QString> resolve(const QString &templatePath) const;
    /// Converts "X.doc" to "X.docx" in the same folder.
    Result<QString> convert(const QString &docPath) const;

private:
    QString m_officeProgram;
};

} // namespace zorvat::docgen
