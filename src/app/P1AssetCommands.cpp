// Program #1: the asset inspection on site and in the office.
#include "SchemeCommands.h"

namespace zorvat::app {

void registerP1AssetCommands(CommandRegistry &, CommandEnvironment &)
{
}

} // namespace zorvat::app
