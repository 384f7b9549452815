#include "ProgramOnDemoData.h"

#include <app/MainWindow.h>

#include <QAction>

using namespace zorvat;
using namespace zorvat::app;

namespace {

class P2StatementCommandsTest : public test::ProgramOnDemoDataTest {};

// The statement, the supplementary data, the programmes and the persons are offered in both
// Program #2 menus; the training items are registered but stay hidden.
TEST_F(P2StatementCommandsTest, BothMenusOfferTheirItemsAndTheTrainingItemsStayHidden)
{
    window->selectInstitution(6, QStringLiteral("Építőipari Szakközépiskola"));
    for (const QString &command :
         {commands::p2Statement, commands::p2SupplementaryData, commands::p2Programmes, commands::p2Persons}) {
        EXPECT_TRUE(window->commands().has(command)) << command.toStdString();
        for (int mode : {1, 2}) {
            QAction *item = window->actionFor(command, mode);
            ASSERT_NE(item, nullptr) << command.toStdString() << " " << mode;
            EXPECT_TRUE(item->isEnabled()) << command.toStdString() << " " << mode;
            EXPECT_TRUE(item->isVisible()) << command.toStdString() << " " << mode;
        }
    }
    for (const QString &command : {commands::p2Training, commands::p2Participants, commands::p2Subjects, commands::p2Languages}) {
        EXPECT_TRUE(window->commands().has(command)) << command.toStdString();
        // Hidden items are never shown: the menus hold no action for them.
        const QAction *shown = window->actionFor(command, 1);
        EXPECT_TRUE(shown == nullptr || !shown->isVisible()) << command.toStdString();
        EXPECT_EQ(window->actionFor(command, 2), nullptr) << command.toStdString();
    }
}

} // namespace
