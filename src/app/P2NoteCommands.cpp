// Program #2 and Program #2 (2.3): the notes window and the accredited lists.
#include "ReportCommands.h"
#include "SchemeCommands.h"

#include <core/OfficeDocumentPrinter.h>
#include <db/GlobalData.h>
#include <docgen/NotesListController.h>
#include <schemes/p2/S2Feljegy.h>
#include <ui/DesktopDocumentOpener.h>
#include <ui/NotesListWindow.h>

namespace zorvat::app {

void registerP2NoteCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    db::GlobalData &global = environment.global;
    registry.add(commands::p2Notes, [&global](const CommandContext &context) {
        UserDialogs &dialogs = global.dialogs();
        if (global.session().institutionId < 0) {
            dialogs.showError(QStringLiteral("Előbb válasszon intézményt!"));
            return;
        }
        docgen::NotesListController notes(p2::p2NotesList(p2::P2Mode(context.tag)),
                                          docgen::ReportContext::fromGlobal(global), dialogs);
        if (Status s = notes.open(); !s) {
            dialogs.showError(s.message());
            return;
        }
        ui::DesktopDocumentOpener opener;
        OfficeDocumentPrinter printer;
        ui::NotesListWindow window(notes, dialogs, opener, printer, context.owner);
        window.exec();
    });
    registry.add(commands::p2AccreditedPartners, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runReportCommand(global, QStringLiteral("AkkrPartner"), CommandContext{context.owner, 0, context.caption}, opener);
    });
    registry.add(commands::p2AccreditedProgrammes, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runReportCommand(global, QStringLiteral("AkkrProgram"), CommandContext{context.owner, 0, context.caption}, opener);
    });
}

} // namespace zorvat::app
