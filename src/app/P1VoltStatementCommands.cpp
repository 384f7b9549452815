// Program #1Volt: the institution statement and the headcount windows.
#include "SchemeCommands.h"

#include <db/GlobalData.h>
#include <schemes/p1volt/P1VoltDataModule.h>
#include <schemes/p1volt/S1IntezmNyil.h>
#include <schemes/p1volt/S4KiegAtir.h>
#include <schemes/p1volt/STanuloLetsz.h>
#include <schemes/p1volt/STanuloLetsz2.h>
#include <ui/DataEntryWindow.h>
#include <ui/ModalWindowOpener.h>
#include <ui/SystemClipboard.h>

namespace zorvat::app {

namespace {

// Passes only when the program 1Volt module exists, the institution id is not negative and the
// shared institution table is open. Otherwise it shows the message and returns false.
bool institutionChosen(CommandEnvironment &environment)
{
    db::GlobalData &global = environment.global;
    if (!environment.modules.program1Volt || global.session().institutionId < 0 || !global.tblIntezm().isOpen()) {
        global.dialogs().showError(QStringLiteral("Előbb válasszon intézményt!"));
        return false;
    }
    return true;
}

} // namespace

// Every command here first passes the institution check.
void registerP1VoltStatementCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    registry.add(commands::p1voltStatement, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        ui::ModalWindowOpener opener(context.owner);
        // After the save the program's copies of the institution's row follow.
        p1volt::S1IntezmNyil window(global.database(), global.session(), global.dialogs(), opener,
                                    [&environment] { return rereadInstitutionRows(environment); });
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p1voltGroupHeadcounts, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        ui::ModalWindowOpener opener(context.owner);
        // The clipboard and opener are locals declared before the window, so both outlive it.
        ui::SystemClipboard clipboard;
        p1volt::STanuloLetsz2 window(global.database(), global.session(), global.dialogs(), opener, clipboard);
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p1voltPartnerHeadcounts, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        ui::ModalWindowOpener opener(context.owner);
        // The declaration is built around the opener, which stays alive until the handler returns.
        forms::DataEntryController window(p1volt::declareSTanuloLetsz(opener), global.database(), global.session(), global.dialogs());
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p1voltRedirections, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        // The redirections window opens only when the sum of the lines is positive. A read error
        // shows its message, and a sum of 0 or less is refused with the text below.
        auto total = p1volt::redirectionLinesTotal(global.database(), global.session().institutionId);
        if (!total) {
            global.dialogs().showError(total.message());
            return;
        }
        if (*total <= 0) {
            global.dialogs().showError(QString::fromUtf8("Nem kitölthető (3. és 12. sor nem nagyobb mint 0)!"));
            return;
        }
        ui::ModalWindowOpener opener(context.owner);
        // The window gets the opener declared just above it, which is destroyed after it.
        p1volt::S4KiegAtir window(global.database(), global.session(), global.dialogs(), opener);
        ui::DataEntryWindow::runModal(window, context.owner);
    });
}

} // namespace zorvat::app
