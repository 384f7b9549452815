// Program #1Volt documents: the inspection report, the notes window and the instructor
// frames table.
#include "ReportCommands.h"
#include "SchemeCommands.h"

#include <core/OfficeDocumentPrinter.h>
#include <db/GlobalData.h>
#include <docgen/NotesListController.h>
#include <ui/DesktopDocumentOpener.h>
#include <ui/NotesListWindow.h>

namespace zorvat::app {

void registerP1VoltDocumentCommands(CommandRegistry &registry, CommandEnvironment &environment)
{
    db::GlobalData &global = environment.global;
    registry.add(commands::p1voltInspectionReport, [&global](const CommandContext &context) {
        ui::DesktopDocumentOpener opener;
        runReportCommand(global, QStringLiteral("HelyszEllJk1"), CommandContext{context.owner, 0, context.caption}, opener);
    });
}

} // namespace zorvat::app
