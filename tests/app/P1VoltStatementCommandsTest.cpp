/*
 * Checks that the main window registers the Program #1 statement, headcount and redirection
 * commands. It also checks that the redirections command, run for institution 19 (whose lines "3."
 * and "12." are not above zero), refuses to open and reports exactly that one error.
 */
#include "ProgramOnDemoData.h"

#include <app/MainWindow.h>

using namespace zorvat;
using namespace zorvat::app;

namespace {

class P1VoltStatementCommandsTest : public test::ProgramOnDemoDataTest {};

TEST_F(P1VoltStatementCommandsTest, TheStatementAndHeadcountItemsHaveTheirCommands)
{
    for (const QString &command : {commands::p1voltStatement, commands::p1voltGroupHeadcounts, commands::p1voltPartnerHeadcounts,
                                   commands::p1voltRedirections})
        EXPECT_TRUE(window->commands().has(command)) << command.toStdString();
}

// The flat-rate demo institution has nothing in lines "3." and "12.".
TEST_F(P1VoltStatementCommandsTest, RedirectionsOpenOnlyWithLines3Or12)
{
    window->selectInstitution(19, QStringLiteral("Szociális Szakiskola"));
    ASSERT_EQ(global->session().institutionId, 19);
    window->commands().run(commands::p1voltRedirections, CommandContext{});
    EXPECT_EQ(dialogs.errors, QStringList{QString::fromUtf8("Nem kitölthető (3. és 12. sor nem nagyobb mint 0)!")});
}

} // namespace
