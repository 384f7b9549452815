// Program #1Volt documents: the inspection report, the notes window and the instructor
// frames table.
#include "ReportCommands.h"
#include "SchemeCommands.h"

#include <db/GlobalData.h>
#include <schemes/p1volt/S1Feljegy.h>
#include <ui/DesktopDocumentOpener.h>

namespace zorvat::app {

void registerP1VoltDocumentCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    db::GlobalData &global = environment.global;
    registry.add(commands::p1voltInspectionReport, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runReportCommand(global, QStringLiteral("HelyszEllJk1"), CommandContext{context.owner, 0, context.caption}, opener);
    });
    // The frames table refuses flat-rate accounting itself, so the command line does too.
    registry.add(commands::p1voltFrames, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runReportCommand(global, QStringLiteral("Keretkepz"), CommandContext{context.owner, 0, context.caption}, opener);
    });
    registry.add(commands::p1voltNotes, [&global](const CommandContext &context) {
        runNotesWindow(global, p1volt::p1voltNotesList(), context.owner);
    });
}

} // namespace zorvat::app
