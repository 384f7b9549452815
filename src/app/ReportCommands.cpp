#include "ReportCommands.h"

#include <db/GlobalData.h>
#include <docgen/DocumentMaker.h>
#include <docgen/Report.h>
#include <program/ProgramReports.h>
#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/P1InspectionReportChecks.h>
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

void runP1InspectionReportCommand(db::GlobalData &global, const CommandContext &context, DocumentOpener &opener)
{
    UserDialogs &dialogs = global.dialogs();
    const int institutionId = global.session().institutionId;
    if (institutionId < 0 || !global.tblIntezm().isOpen()) {
        dialogs.showError(QStringLiteral("Előbb válasszon intézményt!"));
        return;
    }
    p1::P1DataModule module(global.database(), dialogs);
    const Result<bool> proceed = p1::checkBeforeInspectionReport(module, institutionId, dialogs);
    if (!proceed) {
        dialogs.showError(proceed.message());
        return;
    }
    if (!*proceed)
        return;
    runReportCommand(global, QStringLiteral("HelyszEllJk4"), context, opener);
    // Making the report wrote the institution's inspection amounts.
    if (Status s = global.tblIntezm().refresh(); !s)
        dialogs.showError(s.message());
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
    registry.add(commands::p1InspectionReport, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runP1InspectionReportCommand(global, context, opener);
    });
}

} // namespace zorvat::app
