#include "ProgramOnDemoData.h"

#include <app/MainWindow.h>

#include <QAction>

using namespace zorvat;
using namespace zorvat::app;

namespace {

class P2CommandsTest : public test::ProgramOnDemoDataTest {};

// The settlement, the development goals and the partners are offered in both Program #2
// menus, each item carrying its scheme mode.
TEST_F(P2CommandsTest, BothMenusOfferTheSettlementGoalsAndPartners)
{
    window->selectInstitution(6, QStringLiteral("Építőipari Szakközépiskola"));
    for (const QString &command : {commands::p2Settlement, commands::p2Goals, commands::p2Partners}) {
        EXPECT_TRUE(window->commands().has(command)) << command.toStdString();
        for (int mode : {1, 2}) {
            QAction *item = window->actionFor(command, mode);
            ASSERT_NE(item, nullptr) << command.toStdString() << " " << mode;
            EXPECT_TRUE(item->isEnabled()) << command.toStdString() << " " << mode;
        }
    }
}

} // namespace
