// Program #3: the institution statement, the supplementary data, the on-site tool
// inspection and its working paper.
#include "ReportCommands.h"
#include "SchemeCommands.h"

#include <db/GlobalData.h>
#include <schemes/p3/S3EszkEll.h>
#include <schemes/p3/S3IntezmKieg.h>
#include <schemes/p3/S3IntezmNyil.h>
#include <ui/DataEntryWindow.h>
#include <ui/DesktopDocumentOpener.h>
#include <ui/ModalWindowOpener.h>

namespace zorvat::app {

namespace {

// Requires a chosen institution and an open shared row; unlike the shared check, it does not test
// for the Program #3 module.
bool institutionChosen(CommandEnvironment &environment)
{
    db::GlobalData &global = environment.global;
    if (global.session().institutionId < 0 || !global.tblIntezm().isOpen()) {
        global.dialogs().showError(QStringLiteral("Előbb válasszon intézményt!"));
        return false;
    }
    return true;
}

} // namespace

void registerP3StatementCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    // After a save the program's copies of the institution's row follow.
    auto reread = [&environment] { return rereadInstitutionRows(environment); };
    // Both windows get a copy of the reread lambda, which holds the environment by reference and
    // refreshes every copy of the institution row.
    registry.add(commands::p3Statement, [&environment, reread](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        ui::ModalWindowOpener opener(context.owner);
        // The opener lives on this frame and serves the windows the statement window opens while
        // runModal runs.
        p3::S3IntezmNyil window(global.database(), global.session(), global.dialogs(), opener, reread);
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p3SupplementaryData, [&environment, reread](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        p3::S3IntezmKieg window(global.database(), global.session(), global.dialogs(), reread);
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p3ToolInspection, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        // hasTools returns a result that can fail; a failure is shown as an error, while a
        // successful false means there is nothing to inspect.
        auto tools = p3::S3EszkEll::hasTools(global.database(), global.session().institutionId);
        if (!tools) {
            global.dialogs().showError(tools.message());
            return;
        }
        // Having no tools is reported as information rather than as an error, and the window is
        // not opened.
        if (!*tools) {
            global.dialogs().showInformation(p3::S3EszkEll::nothingToInspect());
            return;
        }
        p3::S3EszkEll window(global.database(), global.session(), global.dialogs());
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p3WorkingPaper, [&environment](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        // No institution check comes first here, because runReportCommand refuses per-institution
        // reports on its own; the context is passed as it is, so the menu item's tag reaches the
        // report factory.
        runReportCommand(environment.global, QStringLiteral("HEllMPapir3"), context, opener);
    });
}

} // namespace zorvat::app
