// Program #2 and Program #2 (2.3): the notes window and the accredited lists.
#include "ReportCommands.h"
#include "SchemeCommands.h"

#include <db/GlobalData.h>
#include <schemes/p2/S2Feljegy.h>
#include <ui/DesktopDocumentOpener.h>

namespace zorvat::app {

void registerP2NoteCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    // The handlers capture this reference, so the global data must outlive the registry.
    db::GlobalData &global = environment.global;
    registry.add(commands::p2Notes, [&global](const CommandContext &context) {
        // The tag selects the mode, and the mode selects which notes list declaration
        // runNotesWindow shows.
        runNotesWindow(global, p2::p2NotesList(p2::P2Mode(context.tag)), context.owner);
    });
    registry.add(commands::p2AccreditedPartners, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        // The tag is reset to zero for the accredited lists, so the item's mode does not reach the
        // report; the owner and caption pass through.
        runReportCommand(global, QStringLiteral("AkkrPartner"), CommandContext{context.owner, 0, context.caption}, opener);
    });
    registry.add(commands::p2AccreditedProgrammes, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runReportCommand(global, QStringLiteral("AkkrProgram"), CommandContext{context.owner, 0, context.caption}, opener);
    });
}

} // namespace zorvat::app
