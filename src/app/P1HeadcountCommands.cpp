// Program #1: the headcount tables I and II and the supplementary institution data.
#include "SchemeCommands.h"

#include <db/GlobalData.h>
#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/P1Queries.h>
#include <schemes/p1/S1Letsz.h>
#include <schemes/p1/S1SzLetsz.h>
#include <schemes/p1/S4IntezmKieg.h>
#include <ui/DataEntryWindow.h>

namespace zorvat::app {

namespace {

// Returns null after showing the message when program 1 has no module or no institution is chosen;
// callers then simply return.
p1::P1DataModule *programOne(CommandEnvironment &environment)
{
    db::GlobalData &global = environment.global;
    auto *module = environment.modules.program1.get();
    if (!module || global.session().institutionId < 0) {
        global.dialogs().showError(QStringLiteral("Előbb válasszon intézményt!"));
        return nullptr;
    }
    return module;
}

// After either headcount table closes its totals are compared with the other's; the
// check shows its own message.
void checkHeadcounts(CommandEnvironment &environment, p1::P1DataModule &module)
{
    db::GlobalData &global = environment.global;
    // A failed comparison reports its own text through the shared dialogs.
    auto check = module.checkHeadcountTotals(global.session().institutionId);
    if (!check)
        global.dialogs().showError(check.message());
}

} // namespace

// Registers the two headcount tables and the supplementary data window, each behind the programOne
// guard.
void registerP1HeadcountCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    registry.add(commands::p1HeadcountI, [&environment](const CommandContext &context) {
        p1::P1DataModule *module = programOne(environment);
        if (!module)
            return;
        db::GlobalData &global = environment.global;
        // Table I's declaration depends on the session flags and the program module.
        forms::DataEntryController window(p1::declareS1Letsz(global.session().flags, *module), global.database(),
                                          global.session(), global.dialogs());
        ui::DataEntryWindow::runModal(window, context.owner);
        // The totals check runs after the window closes, whether or not anything was saved.
        checkHeadcounts(environment, *module);
    });
    registry.add(commands::p1HeadcountII, [&environment](const CommandContext &context) {
        p1::P1DataModule *module = programOne(environment);
        if (!module)
            return;
        db::GlobalData &global = environment.global;
        // Table II is for business organisations only. A failed lookup shows its error, and a
        // false result shows the refusal; either way no window opens.
        auto business = p1::isBusinessOrganisation(global.database(), global.session().institutionId);
        if (!business) {
            global.dialogs().showError(business.message());
            return;
        }
        if (!*business) {
            global.dialogs().showError(QStringLiteral("Csak gazdálkodó szervezet töltheti ki!"));
            return;
        }
        forms::DataEntryController window(p1::declareS1SzLetsz(), global.database(), global.session(), global.dialogs());
        ui::DataEntryWindow::runModal(window, context.owner);
        // The same cross-check as table I, run from the other side.
        checkHeadcounts(environment, *module);
    });
    registry.add(commands::p1SupplementaryData, [&environment](const CommandContext &context) {
        p1::P1DataModule *module = programOne(environment);
        if (!module)
            return;
        // The refresh lambda holds global by reference and is used only while this window lives in
        // the handler.
        db::GlobalData &global = environment.global;
        // After the save the shared copy of the institution's row follows.
        p1::S4IntezmKieg window(global.database(), global.session(), global.dialogs(), *module,
                                [&global] { return global.tblIntezm().refresh(); });
        ui::DataEntryWindow::runModal(window, context.owner);
    });
}

} // namespace zorvat::app
