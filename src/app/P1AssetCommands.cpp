// Program #1: the asset inspection on site and in the office.
#include "SchemeCommands.h"

#include <db/GlobalData.h>
#include <schemes/p1/AssetInspectionController.h>
#include <schemes/p1/P1DataModule.h>
#include <ui/DataEntryWindow.h>
#include <ui/ModalWindowOpener.h>

namespace zorvat::app {

// Registers one command whose tag selects the inspection mode.
void registerP1AssetCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    // Tag 0: on site, tag 1: in the office.
    registry.add(commands::p1AssetInspection, [&environment](const CommandContext &context) {
        db::GlobalData &global = environment.global;
        auto *module = environment.modules.program1.get();
        // Refuses with a message when program 1 has no module or no institution is chosen (a
        // negative id).
        if (!module || global.session().institutionId < 0) {
            global.dialogs().showError(QStringLiteral("Előbb válasszon intézményt!"));
            return;
        }
        // Any tag other than 1 falls back to on-site mode.
        const p1::InspectionMode mode = context.tag == 1 ? p1::InspectionMode::Office : p1::InspectionMode::OnSite;
        // The window and the opener it is given are both locals of this handler.
        p1::AssetInspectionController window(mode, global.database(), global.session(), global.dialogs(), *module);
        ui::ModalWindowOpener opener(context.owner);
        window.setWindowOpener(&opener);
        ui::DataEntryWindow::runModal(window, context.owner);
    });
}

} // namespace zorvat::app
