#pragma once

#include <docgen/ReportContext.h>

#include <core/Result.h>

#include <QString>
#include <QStringList>

namespace zorvat {
class DocumentOpener;
class ProgressDisplay;
class UserDialogs;
} // namespace zorvat

namespace zorvat::docgen {

class Report;

/// Makes the document of a report ("MakeDocument"):
///
/// 1. the report prepares itself (reads its tasks, computes its figures, fixes its scheme
///    code and template);
/// 2. the progress display is shown;
/// 3. the template "Template/<name>.docx" is filled into the document output folder
///    ("Doc/" + the report's output name, an existing document replaced), every command
///    token stepping the progress and every unknown name reported through the dialogs;
/// 4. the progress shows the saving state while the document is written;
/// 5. always, also after an error, the progress is hidden; a written document is opened
///    for the user. A summary over every institution shows its messages together here,
///    in one box, instead of one box each.
///
/// A failed or cancelled fill writes nothing and opens nothing (an older document of the
/// same name stays as it was).
///
///     DocumentMaker maker(ReportContext::fromGlobal(global), global.dialogs());
///     maker.setProgress(&progressWindow);
///     maker.setOpener(&desktopOpener);
///     SummaryReport report(tag);
///     if (Result<QString> made = maker.makeDocument(report); !made && !maker.wasCancelled())
///         global.dialogs().showError(made.message());
class DocumentMaker {
public:
    DocumentMaker(const ReportContext &context, UserDialogs &dialogs);

    void setProgress(ProgressDisplay *progress) { m_progress = progress; }
    void setOpener(DocumentOpener *opener) { m_opener = opener; }

    /// The path of the written document, or why it was not written.
    Result<QString> makeDocument(Report &report);

    /// True when the last document was stopped by the user.
    bool wasCancelled() const { return m_cancelled; }
    /// The messages about unknown names of the last document, in order.
    const QStringList &messages() const { return m_messages; }
    /// Where the template and the output of a report lie (after its prepare()).
    QString templatePath(const Report &report) const;
    QString outputPath(const Report &report) const;

private:
    ReportContext m_context;
    UserDialogs &m_dialogs;
    ProgressDisplay *m_progress = nullptr;
    DocumentOpener *m_opener = nullptr;
    bool m_cancelled = false;
    QStringList m_messages;
};

} // namespace zorvat::docgen
