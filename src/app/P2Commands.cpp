// Program #2 and Program #2 (2.3): the menu item's tag is the scheme mode.
#include "SchemeCommands.h"

#include <db/GlobalData.h>
#include <schemes/p2/P2DataModule.h>
#include <schemes/p2/S2EBev.h>
#include <schemes/p2/S2Pnr.h>
#include <schemes/p2/S2Proj.h>
#include <ui/DataEntryWindow.h>
#include <ui/ModalWindowOpener.h>

namespace zorvat::app {

namespace {

// The Program #2 data module when an institution is chosen; otherwise the error is shown.
p2::P2DataModule *program2Module(CommandEnvironment &environment)
{
    // A missing module and a negative institution id (no institution chosen) take the same error
    // path, so callers only need to test the returned pointer for null.
    p2::P2DataModule *module = environment.modules.program2.get();
    if (!module || environment.global.session().institutionId < 0) {
        environment.global.dialogs().showError(QStringLiteral("Előbb válasszon intézményt!"));
        return nullptr;
    }
    return module;
}

} // namespace

// Registers three commands; each lambda captures the environment by reference, so the environment
// must outlive the registry's handlers.
void registerP2Commands(CommandRegistry &registry, CommandEnvironment &environment)
{
    registry.add(commands::p2Settlement, [&environment](const CommandContext &context) {
        p2::P2DataModule *module = program2Module(environment);
        if (!module)
            return;
        db::GlobalData &global = environment.global;
        // The menu tag is turned into the mode once and passed to both the value lookup and the
        // window.
        const p2::P2Mode mode(context.tag);
        // The contract value is read for this mode and the current institution; when none comes
        // back, the window gets an empty string instead.
        auto contract = module->institutionValue(mode, QStringLiteral("SZERZSZ2"), global.session().institutionId);
        p2::S2EBev window(mode, contract ? contract->toString() : QString(), global.database(), global.session(),
                          global.dialogs(), *module);
        // The opener lives on this stack frame, so the window can use it only while runModal below
        // is running.
        ui::ModalWindowOpener opener(context.owner);
        window.setWindowOpener(&opener);
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p2Goals, [&environment](const CommandContext &context) {
        if (!program2Module(environment))
            return;
        db::GlobalData &global = environment.global;
        p2::S2Proj window(p2::P2Mode(context.tag), global.database(), global.session(), global.dialogs());
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p2Partners, [&environment](const CommandContext &context) {
        if (!program2Module(environment))
            return;
        db::GlobalData &global = environment.global;
        // The partners window takes a fixed false and no mode, so both scheme modes open it the
        // same way.
        p2::S2Pnr window(false, global.database(), global.session(), global.dialogs());
        ui::DataEntryWindow::runModal(window, context.owner);
    });
}

} // namespace zorvat::app
