// Program #1: the institution statement, its lists and the reference lists.
#include "SchemeCommands.h"

namespace zorvat::app {

void registerP1StatementCommands(CommandRegistry &, CommandEnvironment &)
{
}

} // namespace zorvat::app
