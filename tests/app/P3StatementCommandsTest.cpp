/*
 * Checks that the main window registers the Program #3 statement, supplementary data, tool
 * inspection and working paper commands. It also checks that the tool inspection, run for an
 * institution with no tools above 20 000 Ft, answers with one information message and no error.
 */
#include "ProgramOnDemoData.h"

#include <app/MainWindow.h>

using namespace zorvat;
using namespace zorvat::app;

namespace {

class P3StatementCommandsTest : public test::ProgramOnDemoDataTest {};

TEST_F(P3StatementCommandsTest, TheStatementInspectionAndPaperItemsHaveTheirCommands)
{
    for (const QString &command : {commands::p3Statement, commands::p3SupplementaryData, commands::p3ToolInspection,
                                   commands::p3WorkingPaper})
        EXPECT_TRUE(window->commands().has(command)) << command.toStdString();
}

// The demo's Program #3 institution 9 listed no tools above 20 000 Ft.
TEST_F(P3StatementCommandsTest, TheToolInspectionAnswersWithAMessageWithoutTools)
{
    window->selectInstitution(9, QStringLiteral("Informatikai Szakközépiskola"));
    // The session must hold institution 9 before the command runs, or the message below would
    // concern another institution.
    ASSERT_EQ(global->session().institutionId, 9);
    window->commands().run(commands::p3ToolInspection, CommandContext{});
    EXPECT_EQ(dialogs.informations, QStringList{QString::fromUtf8("Nincs mit ellenőrízni, mert nincs 20eFt feletti kisgép, szerszám!")});
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
