#pragma once

#include "Commands.h"
#include "SchemeModules.h"

namespace zorvat::db {
class GlobalData;
}

namespace zorvat::app {

/// What a scheme's commands need to open their windows.
struct CommandEnvironment {
    db::GlobalData &global;
    SchemeModules &modules;
};

/// Reads the current institution's row again wherever the program keeps a copy: the
/// shared row and the qryIntezm of every open scheme module (after a recalculation wrote
/// its amounts).
Status rereadInstitutionRows(CommandEnvironment &environment);

/// Whether a scheme's window can open: an institution is chosen and the scheme's module
/// exists; otherwise "Előbb válasszon intézményt!" is shown.
bool institutionChosen(CommandEnvironment &environment, const db::SchemeDataModule *module);

/// Each scheme registers the commands of the windows it has; the main window calls these
/// once. Items whose command nobody registers stay disabled.
void registerP1StatementCommands(CommandRegistry &registry, CommandEnvironment &environment);
void registerP1AssetCommands(CommandRegistry &registry, CommandEnvironment &environment);
void registerP1HeadcountCommands(CommandRegistry &registry, CommandEnvironment &environment);
void registerP2Commands(CommandRegistry &registry, CommandEnvironment &environment);
/// "Feljegyzések", "Akkreditált partnerek", "Akkreditált programok".
void registerP2NoteCommands(CommandRegistry &registry, CommandEnvironment &environment);
void registerP2StatementCommands(CommandRegistry &registry, CommandEnvironment &environment);
void registerServiceCommands(CommandRegistry &registry, CommandEnvironment &environment);
void registerP1VoltCommands(CommandRegistry &registry, CommandEnvironment &environment);
/// The institution statement and the headcount windows of Program #1Volt.
void registerP1VoltStatementCommands(CommandRegistry &registry, CommandEnvironment &environment);
/// Program #1Volt documents: the inspection report, the notes window, the instructor frames table.
void registerP1VoltDocumentCommands(CommandRegistry &registry, CommandEnvironment &environment);
void registerP3Commands(CommandRegistry &registry, CommandEnvironment &environment);
/// Program #3: "Intézmény nyilatkozata", "Intézmény kiegészítő adatok", "Helyszíni
/// ellenőrzés" and "Helyszíni ellenőrzési munkapapír".
void registerP3StatementCommands(CommandRegistry &registry, CommandEnvironment &environment);
/// Program #3: "Jogosultság ellenőrzés", "Helyszíni ellenőrzési jegyzőkönyv", "Feljegyzések".
void registerP3DocCommands(CommandRegistry &registry, CommandEnvironment &environment);

} // namespace zorvat::app
