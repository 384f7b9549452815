// Program #1: the institution statement, its lists and the reference lists.
#include "SchemeCommands.h"

#include <db/GlobalData.h>
#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/P1ReferenceLists.h>
#include <schemes/p1/S4IntezmNyil.h>
#include <schemes/p1/SBHValt.h>
#include <ui/DataEntryWindow.h>
#include <ui/ModalWindowOpener.h>

namespace zorvat::app {

namespace {

// A window over a declaration of its own, shown modally.
void showDeclared(CommandEnvironment &environment, forms::DataEntryDeclaration declaration, QWidget *owner)
{
    // Runs a generic data-entry controller built from the declaration over owner. It does no
    // institution check of its own.
    db::GlobalData &global = environment.global;
    forms::DataEntryController window(std::move(declaration), global.database(), global.session(), global.dialogs());
    ui::DataEntryWindow::runModal(window, owner);
}

} // namespace

void registerP1StatementCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    registry.add(commands::p1Statement, [&environment](const CommandContext &context) {
        db::GlobalData &global = environment.global;
        auto *module = environment.modules.program1.get();
        // This guard tests whether the shared institution table is open, not the session's
        // institution id.
        if (!module || !global.tblIntezm().isOpen()) {
            global.dialogs().showError(QStringLiteral("Előbb válasszon intézményt!"));
            return;
        }
        // The opener is declared before the statement window, so it is destroyed after the window
        // that holds it.
        ui::ModalWindowOpener opener(context.owner);
        // After the save the shared copy of the institution's row follows.
        p1::S4IntezmNyil statement(global.database(), global.session(), global.dialogs(), *module, opener, [&global] {
            return global.tblIntezm().refresh();
        });
        ui::DataEntryWindow::runModal(statement, context.owner);
    });
    registry.add(commands::p1Qualifications, [&environment](const CommandContext &context) {
        // The reference-list commands go straight to showDeclared with their own declarations.
        showDeclared(environment, p1::declareSOKJKarb(), context.owner);
    });
    registry.add(commands::p1TradeGroups, [&environment](const CommandContext &context) {
        showDeclared(environment, p1::declareSSzmcsopKarb(), context.owner);
    });
    registry.add(commands::p1SiteChange, [&environment](const CommandContext &context) {
        db::GlobalData &global = environment.global;
        // The site-change window needs only the database, session and dialogs, with no scheme
        // module.
        p1::SBHValt window(global.database(), global.session(), global.dialogs());
        ui::DataEntryWindow::runModal(window, context.owner);
    });
}

} // namespace zorvat::app
