// Program #2 and Program #2 (2.3): the institution statement, the supplementary data, the
// programmes, the persons reached and the training data. The menu item's tag is the mode.
#include "SchemeCommands.h"

#include <db/GlobalData.h>
#include <schemes/p2/P2DataModule.h>
#include <schemes/p2/P2DueSupport.h>
#include <schemes/p2/S2IntezmKieg.h>
#include <schemes/p2/S2IntezmNyil.h>
#include <schemes/p2/S2Persons.h>
#include <schemes/p2/S2TrainingData.h>
#include <ui/DataEntryWindow.h>
#include <ui/ModalWindowOpener.h>

namespace zorvat::app {

namespace {

// The Program #2 data module when an institution is chosen; otherwise the error is shown.
p2::P2DataModule *chosenModule(CommandEnvironment &environment)
{
    // Besides a module and a non-negative id, the shared institution row must also be open, so the
    // windows opened after this check find that row open.
    p2::P2DataModule *module = environment.modules.program2.get();
    if (!module || environment.global.session().institutionId < 0 || !environment.global.tblIntezm().isOpen()) {
        environment.global.dialogs().showError(QStringLiteral("Előbb válasszon intézményt!"));
        return nullptr;
    }
    return module;
}

// The support due after inspection of the mode, then every copy of the institution's row
// read again so that the main window and later windows see the new amount.
p2::DueSupportStep dueSupportStep(CommandEnvironment &environment)
{
    // The returned step captures the environment by reference and is handed to the statement
    // windows to run later with a database, a mode and an institution id.
    return [&environment](db::Database &database, const p2::P2Mode &mode, int institutionId) {
        // If the recalculation fails, its status is returned at once and no row is reread; on
        // success the result is the status of the reread.
        if (Status s = p2::recalcDueSupport(database, mode, institutionId); !s)
            return s;
        return rereadInstitutionRows(environment);
    };
}

// A window over a declaration, shown modally; the opener serves the windows it opens.
template <typename Declare>
void showDeclared(CommandEnvironment &environment, const CommandContext &context, Declare declare)
{
    db::GlobalData &global = environment.global;
    ui::ModalWindowOpener opener(context.owner);
    // The declaration is built only after the opener exists, because the declare callback receives
    // the opener for the windows the declaration opens.
    forms::DataEntryController window(declare(opener), global.database(), global.session(), global.dialogs());
    ui::DataEntryWindow::runModal(window, context.owner);
}

// The training windows need a goal of an "A" area (the languages one of "A1").
bool trainingGoalPresent(CommandEnvironment &environment, bool a1Only)
{
    db::GlobalData &global = environment.global;
    // A failing status both refuses the window and carries the message to show, so the caller only
    // needs to test the returned bool.
    if (Status s = p2::requireTrainingGoal(global.database(), global.session().institutionId, a1Only); !s) {
        global.dialogs().showError(s.message());
        return false;
    }
    return true;
}

} // namespace

void registerP2StatementCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    registry.add(commands::p2Statement, [&environment](const CommandContext &context) {
        p2::P2DataModule *module = chosenModule(environment);
        if (!module)
            return;
        db::GlobalData &global = environment.global;
        ui::ModalWindowOpener opener(context.owner);
        // The opener and both callbacks are created for each run of the command; the refresh
        // lambda rereads only the shared institution row, while dueSupportStep rereads every copy.
        p2::S2IntezmNyil window(p2::P2Mode(context.tag), global.database(), global.session(), global.dialogs(), *module,
                                opener, dueSupportStep(environment), [&global] { return global.tblIntezm().refresh(); });
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p2SupplementaryData, [&environment](const CommandContext &context) {
        p2::P2DataModule *module = chosenModule(environment);
        if (!module)
            return;
        db::GlobalData &global = environment.global;
        // The wiring is the same as for the statement window but without an opener: the
        // due-support step plus a refresh of the shared row.
        p2::S2IntezmKieg window(p2::P2Mode(context.tag), global.database(), global.session(), global.dialogs(), *module,
                                dueSupportStep(environment), [&global] { return global.tblIntezm().refresh(); });
        ui::DataEntryWindow::runModal(window, context.owner);
    });
    registry.add(commands::p2Programmes, [&environment](const CommandContext &context) {
        if (!chosenModule(environment))
            return;
        // The flags are copied here, and the lambda captures them and the context by reference;
        // showDeclared calls the lambda before it returns, so both are still alive.
        const ContractFlags flags = environment.global.session().flags;
        showDeclared(environment, context,
                     [&](forms::WindowOpener &) { return p2::declareS2Prg(p2::P2Mode(context.tag), flags); });
    });
    registry.add(commands::p2Persons, [&environment](const CommandContext &context) {
        if (!chosenModule(environment))
            return;
        const ContractFlags flags = environment.global.session().flags;
        showDeclared(environment, context, [&](forms::WindowOpener &opener) {
            return p2::declareS2Terv(p2::P2Mode(context.tag), flags, opener);
        });
    });
    registry.add(commands::p2Training, [&environment](const CommandContext &context) {
        // The goal is checked after the institution, so a missing institution shows its own error
        // and the goal query is not run.
        if (!chosenModule(environment) || !trainingGoalPresent(environment, false))
            return;
        const ContractFlags flags = environment.global.session().flags;
        showDeclared(environment, context,
                     [&](forms::WindowOpener &opener) { return p2::declareS2Kepzes(flags, opener); });
    });
    registry.add(commands::p2Participants, [&environment](const CommandContext &context) {
        if (!chosenModule(environment) || !trainingGoalPresent(environment, false))
            return;
        // Participants need the opener for further windows, but no flags or mode.
        showDeclared(environment, context, [](forms::WindowOpener &opener) { return p2::declareS2Resztv(opener); });
    });
    registry.add(commands::p2Subjects, [&environment](const CommandContext &context) {
        if (!chosenModule(environment) || !trainingGoalPresent(environment, false))
            return;
        // The subjects declaration takes no arguments; the opener is ignored.
        showDeclared(environment, context, [](forms::WindowOpener &) { return p2::declareS2Tantargy(); });
    });
    registry.add(commands::p2Languages, [&environment](const CommandContext &context) {
        // Passing true narrows the goal check to the A1 area, so only the languages window needs
        // that goal.
        if (!chosenModule(environment) || !trainingGoalPresent(environment, true))
            return;
        showDeclared(environment, context, [](forms::WindowOpener &) { return p2::declareS2OktNyelv(); });
    });
}

} // namespace zorvat::app
