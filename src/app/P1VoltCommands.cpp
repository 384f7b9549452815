// Program #1Volt: the annual declaration, the master lists and the supplementary data.
#include "SchemeCommands.h"

#include <db/GlobalData.h>
#include <schemes/p1volt/MasterLists.h>
#include <schemes/p1volt/P1VoltDataModule.h>
#include <schemes/p1volt/S1Dolgozo.h>
#include <schemes/p1volt/S1IntezmKieg.h>
#include <schemes/p1volt/SEBev.h>
#include <schemes/p1volt/SKapcsFejlMegall.h>
#include <ui/DataEntryWindow.h>
#include <ui/ModalWindowOpener.h>

namespace zorvat::app {

namespace {

// Forwards to the namespace-level app::institutionChosen with the program 1Volt module. The
// explicit qualification is needed because this local function has the same name.
bool institutionChosen(CommandEnvironment &environment)
{
    return app::institutionChosen(environment, environment.modules.program1Volt.get());
}

// Unlike the plain helper of the program 1 statements, this one checks the institution before
// opening the window.
void showDeclared(CommandEnvironment &environment, forms::DataEntryDeclaration declaration, QWidget *owner)
{
    if (!institutionChosen(environment))
        return;
    db::GlobalData &global = environment.global;
    forms::DataEntryController window(std::move(declaration), global.database(), global.session(), global.dialogs());
    ui::DataEntryWindow::runModal(window, owner);
}

} // namespace

void registerP1VoltCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    registry.add(commands::p1voltDeclaration, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        // The opener is declared before the window, so it outlives it.
        ui::ModalWindowOpener opener(context.owner);
        p1volt::SEBev window(global.database(), global.session(), global.dialogs(), opener);
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p1voltSupplementaryData, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        db::SchemeDataModule &module = *environment.modules.program1Volt;
        // After the save the program's copies of the institution's row follow.
        p1volt::S1IntezmKieg window(global.database(), global.session(), global.dialogs(), [&global, &module]() -> Status {
            if (Status s = global.tblIntezm().refresh(); !s)
                return s;
            return module.qryIntezm().isOpen() ? module.qryIntezm().refresh() : Status::ok();
        });
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p1voltAgreements, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        // The agreements window opens only when the declared support total is positive. A read
        // error shows its message, and a total of 0 or less, for example 0, is refused.
        auto total = p1volt::declaredSupportTotal(global.database(), global.session().institutionId);
        if (!total) {
            global.dialogs().showError(total.message());
            return;
        }
        if (*total <= 0) {
            global.dialogs().showError(QString::fromUtf8("Nem kitölthető (21.a. vagy 21.b. nem nagyobb mint 0)!"));
            return;
        }
        ui::ModalWindowOpener opener(context.owner);
        p1volt::SKapcsFejlMegall window(global.database(), global.session(), global.dialogs(), opener);
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p1voltInstructors, [&environment](const CommandContext &context) {
        if (!institutionChosen(environment))
            return;
        db::GlobalData &global = environment.global;
        // The instructors window is built without a scheme module or opener.
        p1volt::S1Dolgozo window(global.database(), global.session(), global.dialogs());
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    // The master lists share showDeclared, which also applies the institution check.
    registry.add(commands::p1voltWorkshops, [&environment](const CommandContext &context) {
        showDeclared(environment, p1volt::declareSTanmuhely(), context.owner);
    });
    registry.add(commands::p1voltTeachingGroups, [&environment](const CommandContext &context) {
        showDeclared(environment, p1volt::declareS4TanCsop(), context.owner);
    });
    registry.add(commands::p1voltPartners, [&environment](const CommandContext &context) {
        showDeclared(environment, p1volt::declareSKapcsIntezm(), context.owner);
    });
    registry.add(commands::p1voltShortageTrades, [&environment](const CommandContext &context) {
        showDeclared(environment, p1volt::declareS1HianyOKJ(), context.owner);
    });
}

} // namespace zorvat::app
