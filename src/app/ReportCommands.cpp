#include "ReportCommands.h"

#include <db/GlobalData.h>
#include <docgen/DocumentMaker.h>
#include <docgen/Report.h>
#include <program/ProgramReports.h>
#include <ui/DesktopDocumentOpener.h>
#include <ui/ProgressWindow.h>

namespace zorvat::app {

void runReportCommand(db::GlobalData &global, const QString &reportName, const CommandContext &context,
                      DocumentOpener &opener)
{
    UserDialogs &dialogs = global.dialogs();
    if (global.session().institutionId < 0 || !global.tblIntezm().isOpen()) {
        dialogs.showError(QStringLiteral("Előbb válasszon intézményt!"));
        return;
    }
    const program::ReportEntry *entry = program::findReport(reportName);
    if (!entry)
        return;
    Result<std::shared_ptr<docgen::Report>> report = program::createReport(*entry, context.tag);
    if (!report) {
        dialogs.showError(report.message());
        return;
    }

    ui::ProgressWindow progress(context.owner);
    docgen::DocumentMaker maker(docgen::ReportContext::fromGlobal(global), dialogs);
    maker.setProgress(&progress);
    maker.setOpener(&opener);
    const Result<QString> made = maker.makeDocument(**report);
    if (made)
        return;
    if (maker.wasCancelled())
        dialogs.showInformation(made.message());
    else
        dialogs.showError(made.message());
}

void registerReportCommands(CommandRegistry &registry, db::GlobalData &global)
{
    registry.add(commands::summary, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runReportCommand(global, QStringLiteral("Osszegzes"), context, opener);
    });
    registry.add(commands::p1WorkingPaper, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runReportCommand(global, QStringLiteral("HEllMPapir4"), context, opener);
    });
}

} // namespace zorvat::app
