/*
 * Runs one report from preparation to a written and opened document. makeDocument first resets the
 * per-run state. It then lets the report prepare itself through a ReportProvider that carries the
 * dialogs and progress, and has a TemplateEngine fill the template into the output path. The
 * engine's cancel flag and the provider's messages are copied into the maker afterwards, so
 * wasCancelled() and messages() describe the last run even when it failed.
 */
#include "DocumentMaker.h"

#include "Messages.h"
#include "Report.h"
#include "ReportProvider.h"
#include "TemplateEngine.h"

#include <core/DocumentOpener.h>
#include <core/UserDialogs.h>
#include <core/ProgressDisplay.h>

#include <QDir>
#include <QFile>

namespace zorvat::docgen {

DocumentMaker::DocumentMaker(const ReportContext &context, UserDialogs &dialogs) : m_context(context), m_dialogs(dialogs)
{
}

QString DocumentMaker::templatePath(const Report &report) const
{
    // Only meaningful after the report's prepare() has chosen its template.
    return QDir(m_context.templateDir).filePath(report.templateFileName());
}

QString DocumentMaker::outputPath(const Report &report) const
{
    return QDir(m_context.documentDir).filePath(report.outputFileName(m_context.institutionKey()));
}

Result<QString> DocumentMaker::makeDocument(Report &report)
{
    // Reset first, so an early return never reports the previous run's cancel flag or messages.
    m_cancelled = false;
    m_messages.clear();
    if (!m_context.database)
        return Error{QStringLiteral("Nincs kapcsolat az adatbázissal.")};

    ReportProvider provider(report, m_context);
    provider.setDialogs(&m_dialogs);
    provider.setProgress(m_progress);
    if (Status prepared = report.prepare(provider); !prepared)
        return prepared.error();
    // Checked only after prepare(), since that is what fixes the report's template and document
    // names.
    if (report.templateName().isEmpty() || report.documentName().isEmpty())
        return Error{messages::reportWithoutTemplate()};

    const QString output = outputPath(report);
    TemplateEngine engine;
    engine.setTemplateFileName(templatePath(report));
    engine.setSaveAsFileName(output);

    if (m_progress)
        m_progress->showProgress();
    // The engine writes the document only when the whole fill succeeded; it switches the
    // progress to its saving state just before (ReportProvider::beforeSave()).
    const Status filled = engine.execute(provider);
    if (m_progress)
        m_progress->hideProgress();
    // Copied before any error return, so a failed fill still leaves its cancel flag and messages
    // readable.
    m_cancelled = engine.wasCancelled();
    m_messages = provider.messages();
    // A summary's messages (a line missing at some institutions) come together at the end.
    if (provider.messagesAtEnd() && !m_messages.isEmpty() && !m_cancelled)
        m_dialogs.showError(m_messages.join(QLatin1Char('\n')));
    if (!filled)
        return filled.error();
    // When the engine finished but the provider met a read error, the written file is deleted and
    // nothing is opened.
    if (!provider.readStatus()) {
        QFile::remove(output);
        return provider.readStatus().error();
    }
    if (m_opener)
        m_opener->openDocument(output);
    return output;
}

} // namespace zorvat::docgen
