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

/// Each scheme registers the commands of the windows it has; the main window calls these
/// once. Items whose command nobody registers stay disabled.
void registerP1StatementCommands(CommandRegistry &registry, CommandEnvironment &environment);
void registerP1AssetCommands(CommandRegistry &registry, CommandEnvironment &environment);
void registerP1HeadcountCommands(CommandRegistry &registry, CommandEnvironment &environment);
void registerP1VoltCommands(CommandRegistry &registry, CommandEnvironment &environment);

} // namespace zorvat::app
