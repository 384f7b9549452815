/*
 * Provides the shared helpers behind the command handlers: a notes window, report generation,
 * institution checks, rereading the institution rows and the two inspection-report sequences, plus
 * the registration of the document commands. Every report path ends in runReportCommand, which
 * looks up the report by name, builds it with the item's tag, checks the institution only for
 * per-institution reports, and runs the document maker under a progress window.
 * rereadInstitutionRows keeps the shared row and each scheme module's query in step after amounts
 * are written, and the Program #1 report calls it after the report is made.
 */
#include "ReportCommands.h"

#include <core/OfficeDocumentPrinter.h>
#include <db/GlobalData.h>
#include <docgen/NotesListController.h>
#include <docgen/DocumentMaker.h>
#include <docgen/Report.h>
#include <program/ProgramReports.h>
#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/P1InspectionReportChecks.h>
#include <summaries/SummaryReports.h>
#include <ui/DesktopDocumentOpener.h>
#include <ui/NotesListWindow.h>
#include <ui/ProgressWindow.h>

namespace zorvat::app {

void runNotesWindow(db::GlobalData &global, const docgen::NotesListDeclaration &declaration, QWidget *owner)
{
    UserDialogs &dialogs = global.dialogs();
    // Only a negative institution id refuses the window; the shared row does not need to be open
    // here.
    if (global.session().institutionId < 0) {
        dialogs.showError(QStringLiteral("Előbb válasszon intézményt!"));
        return;
    }
    docgen::NotesListController notes(declaration, docgen::ReportContext::fromGlobal(global), dialogs);
    if (Status s = notes.open(); !s) {
        dialogs.showError(s.message());
        return;
    }
    ui::DesktopDocumentOpener opener;
    OfficeDocumentPrinter printer;
    ui::NotesListWindow window(notes, dialogs, opener, printer, owner);
    window.exec();
}

void runReportCommand(db::GlobalData &global, const QString &reportName, const CommandContext &context,
                      DocumentOpener &opener)
{
    UserDialogs &dialogs = global.dialogs();
    const program::ReportEntry *entry = program::findReport(reportName);
    // An unknown report name returns silently, with no message.
    if (!entry)
        return;
    Result<std::shared_ptr<docgen::Report>> report = program::createReport(*entry, context.tag);
    if (!report) {
        dialogs.showError(report.message());
        return;
    }
    // A summary over every institution needs no current institution.
    if ((*report)->kind() == docgen::ReportKind::PerInstitution
        && (global.session().institutionId < 0 || !global.tblIntezm().isOpen())) {
        dialogs.showError(QStringLiteral("Előbb válasszon intézményt!"));
        return;
    }

    ui::ProgressWindow progress(context.owner);
    docgen::ReportContext reportContext = docgen::ReportContext::fromGlobal(global);
    if ((*report)->kind() == docgen::ReportKind::CrossInstitution)
        reportContext.institutionId = -1;
    docgen::DocumentMaker maker(reportContext, dialogs);
    maker.setProgress(&progress);
    maker.setOpener(&opener);
    const Result<QString> made = maker.makeDocument(**report);
    // Success needs no message; a failure is reported as information when the maker was cancelled,
    // and as an error otherwise.
    if (made)
        return;
    if (maker.wasCancelled())
        dialogs.showInformation(made.message());
    else
        dialogs.showError(made.message());
}

bool institutionChosen(CommandEnvironment &environment, const db::SchemeDataModule *module)
{
    db::GlobalData &global = environment.global;
    if (!module || global.session().institutionId < 0 || !global.tblIntezm().isOpen()) {
        global.dialogs().showError(QStringLiteral("Előbb válasszon intézményt!"));
        return false;
    }
    return true;
}

Status rereadInstitutionRows(CommandEnvironment &environment)
{
    // The first failing refresh is kept and later failures do not replace it, but every open copy
    // is still refreshed; for example, if the shared row fails and then one module's query fails,
    // the shared row's status is returned.
    Status result;
    if (environment.global.tblIntezm().isOpen())
        result = environment.global.tblIntezm().refresh();
    for (db::SchemeDataModule *module : environment.modules.all())
        if (module && module->qryIntezm().isOpen())
            if (Status s = module->qryIntezm().refresh(); !s && result)
                result = s;
    return result;
}

void runP1InspectionReportCommand(CommandEnvironment &environment, const CommandContext &context, DocumentOpener &opener)
{
    db::GlobalData &global = environment.global;
    UserDialogs &dialogs = global.dialogs();
    const int institutionId = global.session().institutionId;
    p1::P1DataModule *module = environment.modules.program1.get();
    // Program #1 needs all three: a chosen institution, an open shared row and its module.
    if (institutionId < 0 || !global.tblIntezm().isOpen() || !module) {
        dialogs.showError(QStringLiteral("Előbb válasszon intézményt!"));
        return;
    }
    const Result<bool> proceed = p1::checkBeforeInspectionReport(*module, institutionId, dialogs);
    if (!proceed) {
        dialogs.showError(proceed.message());
        return;
    }
    // A successful false stops the command silently; only a failed check shows an error.
    if (!*proceed)
        return;
    // The report window's creation runs the recalculation: its status text shows, and the
    // program's copies of the institution's row follow the amounts written.
    if (Status s = module->recalcInspectionAmounts(); !s) {
        dialogs.showError(s.message());
        return;
    }
    runReportCommand(global, QStringLiteral("HelyszEllJk4"), context, opener);
    // Making the report wrote the same amounts once more.
    if (Status s = rereadInstitutionRows(environment); !s)
        dialogs.showError(s.message());
}

void runP2InspectionReportCommand(db::GlobalData &global, const CommandContext &context, DocumentOpener &opener)
{
    // The report takes no tag of its own: the scheme mode chooses the report.
    CommandContext report = context;
    // Tag 2 selects HelyszEllJk22 and every other tag selects HelyszEllJk21 (for example, tag 1
    // gives HelyszEllJk21); the copy's tag is zeroed, so the report is built with tag 0.
    report.tag = 0;
    runReportCommand(global, context.tag == 2 ? QStringLiteral("HelyszEllJk22") : QStringLiteral("HelyszEllJk21"), report, opener);
}

void registerReportCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    db::GlobalData &global = environment.global;
    registry.add(commands::summary, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runReportCommand(global, QStringLiteral("Osszegzes"), context, opener);
    });
    registry.add(commands::p1WorkingPaper, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runReportCommand(global, QStringLiteral("HEllMPapir4"), context, opener);
    });
    registry.add(commands::p1InspectionReport, [&environment](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runP1InspectionReportCommand(environment, context, opener);
    });
    registry.add(commands::p2InspectionReport, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runP2InspectionReportCommand(global, context, opener);
    });
    // "Összesítés": the summaries over every institution, whichever is current.
    for (const summaries::SummaryMember &member : summaries::summaryMembers())
        registry.add(commands::summaryPrefix + member.name, [&global, name = member.name](const CommandContext &context) {
            ui::DesktopDocumentOpener opener;
            runReportCommand(global, name, context, opener);
        });
}

} // namespace zorvat::app
