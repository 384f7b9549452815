// Program #3: the summary settlement, the professions, groups and headcounts, the suppliers.
#include "SchemeCommands.h"

#include <db/GlobalData.h>
#include <schemes/p3/S3EBev.h>
#include <schemes/p3/S3Pnr.h>
#include <schemes/p3/S3Professions.h>
#include <ui/DataEntryWindow.h>
#include <ui/ModalWindowOpener.h>

namespace zorvat::app {

namespace {

// Passes the Program #3 module to the shared check, so a missing module shows the same institution
// error as a missing institution.
bool institutionChosen(CommandEnvironment &environment)
{
    return app::institutionChosen(environment, environment.modules.program3.get());
}

// A window that needs nothing beyond the current institution.
template <typename Window>
void registerWindow(CommandRegistry &registry, CommandEnvironment &environment, const QString &command)
{
    // Each instantiation registers one command whose window is built from the database, the
    // session and the dialogs alone.
    registry.add(command, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        // Window must be constructible from exactly these three arguments; the instantiations
        // below use S3OktSzakm, S3OktCsop and S3Pnr.
        Window window(global.database(), global.session(), global.dialogs());
        ui::DataEntryWindow::runModal(window, context.owner);
    });
}

} // namespace

void registerP3Commands(CommandRegistry &registry, CommandEnvironment &environment)
{
    registry.add(commands::p3Settlement, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        // In this file only the settlement window gets an opener, and the opener is kept alive for
        // the duration of runModal.
        ui::ModalWindowOpener opener(context.owner);
        p3::S3EBev window(global.database(), global.session(), global.dialogs(), opener);
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registerWindow<p3::S3OktSzakm>(registry, environment, commands::p3Professions);
    registerWindow<p3::S3OktCsop>(registry, environment, commands::p3Groups);
    registerWindow<p3::S3Pnr>(registry, environment, commands::p3Suppliers);
    // The menu item's Tag is the reference date, its caption the window's.
    registry.add(commands::p3Headcounts, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        // The tag and the caption are passed straight through, so the window's date and caption
        // come from whichever menu item ran the command.
        p3::S3Letsz window(context.tag, context.caption, global.database(), global.session(), global.dialogs());
        ui::DataEntryWindow::runModal(window, context.owner);
    });
}

} // namespace zorvat::app
