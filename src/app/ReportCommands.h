#pragma once

#include "Commands.h"
#include "SchemeCommands.h"

namespace zorvat {
class DocumentOpener;
}

namespace zorvat::docgen {
struct NotesListDeclaration;
}

namespace zorvat::db {
class GlobalData;
}

namespace zorvat::app {

/// Registers the commands that make documents: the summary ("Összegzés", tags 1, 3, 21,
/// 22), the scheme reports, and the summaries over every institution ("Összesítés",
/// commands::summaryPrefix + the document name), which need no current institution. Each makes its document for the current
/// institution with the progress window, opens it, and shows what went wrong.
void registerReportCommands(CommandRegistry &registry, CommandEnvironment &environment);

/// Makes one document of the program's reports (by name, see program::programReports())
/// for the current institution, with the progress window over the owner window, and hands
/// the written document to the opener. Errors are shown; a stop by the user is told as
/// information.
void runReportCommand(db::GlobalData &global, const QString &reportName, const CommandContext &context,
                      DocumentOpener &opener);

/// A notes window (the scheme's declaration) over the current institution's notes, with the
/// desktop's opener and the office printer; refused without a current institution.
void runNotesWindow(db::GlobalData &global, const docgen::NotesListDeclaration &declaration, QWidget *owner);

/// "Program #1" › "Listák" › "Helyszíni ellenőrzési jegyzőkönyv": the checks before the
/// report (p1::checkBeforeInspectionReport: headcounts, unsettled assets, asset totals
/// against the master data, with their questions), then the recalculation of the
/// inspection amounts (with its status text; every copy of the institution's row is read
/// again) and the report, which writes the same amounts.
void runP1InspectionReportCommand(CommandEnvironment &environment, const CommandContext &context, DocumentOpener &opener);
/// "Program #2" / "Program #2 (2.3)" › "Listák" › "Helyszíni ellenőrzési jegyzőkönyv": the
/// item's tag is the scheme mode (2: Program #2 (2.3), HelyszEllJk22; else HelyszEllJk21).
void runP2InspectionReportCommand(db::GlobalData &global, const CommandContext &context, DocumentOpener &opener);

} // namespace zorvat::app
