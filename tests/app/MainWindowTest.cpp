/*
 * Tests the main window on the demo data, using the ProgramOnDemoDataTest fixture's window, global
 * data, scheme modules and recorded dialogs. They cover the version label, and the scheme menus
 * and modules that follow the chosen institution, including recovery when a switch fails. Command
 * enabling and error boxes, user-administration rights, the login and new-password dialogs, and
 * search by typing in the user list are tested too. The failing-switch test renames demo tables
 * and renames them back at the end of each round.
 */
#include "ProgramOnDemoData.h"

#include <app/LoginDialog.h>
#include <app/MainMenu.h>
#include <app/MainWindow.h>
#include <app/NewPasswordDialog.h>
#include <app/UsersWindow.h>
#include <db/GlobalData.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <session/LoginController.h>
#include <session/UserAdministration.h>

#include <functional>
#include <ui/DataGrid.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <functional>
#include <new>
#include <stdexcept>

using namespace zorvat;
using namespace zorvat::app;

namespace {

TEST(VersionLabelTest, AnotherDatabaseNameIsShownInFrontInRed)
{
    // warn starts true, so the first check shows that the call really clears it.
    bool warn = true;
    EXPECT_EQ(MainWindow::versionLabelText(QStringLiteral("v1.0.0"), QStringLiteral("ZRV2011"), &warn), QStringLiteral("v1.0.0 "));
    EXPECT_FALSE(warn);
    // A name that differs only in letter case already counts as another database and is put in
    // front of the version.
    EXPECT_EQ(MainWindow::versionLabelText(QStringLiteral("v1.0.0"), QStringLiteral("zrv2011"), &warn), QStringLiteral("zrv2011 v1.0.0 "));
    EXPECT_TRUE(warn);
}

class MainWindowTest : public test::ProgramOnDemoDataTest {
protected:
    // A scheme menu counts as shown when its menu action is visible.
    bool visible(const QString &menu) { return window->schemeMenu(menu)->menuAction()->isVisible(); }
};

TEST_F(MainWindowTest, SchemeMenusAreHiddenUntilAnInstitutionIsChosen)
{
    for (const QString &m : {menus::program1, menus::program21, menus::program22, menus::program3, menus::program1Volt})
        EXPECT_FALSE(visible(m)) << m.toStdString();
    // Institution 2 brings up only the Program #1 menu and opens only that module's institution
    // query; the label shows the ID padded to three digits.
    window->selectInstitution(2, QStringLiteral("Petőfi Sándor Szakképző Iskola"));
    EXPECT_TRUE(visible(menus::program1));
    EXPECT_EQ(window->schemeMenu(menus::program1)->menuAction()->text(), QStringLiteral("Program #1 (1.2)"));
    EXPECT_FALSE(visible(menus::program21));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lbIntezmeny"))->text(), QStringLiteral("Petőfi Sándor Szakképző Iskola - (002)"));
    EXPECT_TRUE(modules.program1->qryIntezm().isOpen());
    EXPECT_FALSE(modules.program2->qryIntezm().isOpen());

    // The next choice withdraws the previous menus first.
    window->selectInstitution(6, QStringLiteral("Építőipari Szakközépiskola"));
    // Choosing institution 6 hides the first menu and closes its query, and shows both Program #2
    // menus.
    EXPECT_FALSE(visible(menus::program1));
    EXPECT_TRUE(visible(menus::program21));
    EXPECT_TRUE(visible(menus::program22));
    EXPECT_FALSE(modules.program1->qryIntezm().isOpen());
    EXPECT_TRUE(global->session().flags.isMOB2);
    // MOB contracts: the notes and the accredited lists of Program #2 are not offered.
    ASSERT_NE(window->actionFor(commands::p2Notes, 1), nullptr);
    // The level-1 action of the notes command exists but is disabled while the MOB flag is set.
    EXPECT_FALSE(window->actionFor(commands::p2Notes, 1)->isEnabled());
}

TEST_F(MainWindowTest, AFailedSwitchLeavesNoInstitutionSelected)
{
    // The institution row or the task rows cannot be read: the previous institution's
    // menus, modules and flags must not stay behind under the new ID.
    for (const QString &table : {QStringLiteral("FELADAT"), QStringLiteral("INTEZM")}) {
        // Each round breaks one table that the switch reads, by renaming it.
        SCOPED_TRACE(table.toStdString());
        window->selectInstitution(2, QStringLiteral("Petőfi Sándor Szakképző Iskola"));
        ASSERT_TRUE(visible(menus::program1));
        ASSERT_TRUE(modules.program1->qryIntezm().isOpen());
        // Set by hand so the test can see that the failed switch clears the flags too.
        global->session().flags.is2008 = true;
        ASSERT_OK(global->database().execute(QStringLiteral("alter table %1 rename to %1_X").arg(table)));
        // The failed switch is expected to add exactly one error box.
        const qsizetype errors = dialogs.errors.size();

        window->selectInstitution(6, QStringLiteral("Építőipari Szakközépiskola"));
        EXPECT_EQ(dialogs.errors.size(), errors + 1);
        EXPECT_EQ(global->session().institutionId, -1);
        EXPECT_EQ(window->selection().institutionId, -1);
        EXPECT_FALSE(global->session().flags.is2008);
        for (const QString &m : {menus::program1, menus::program21, menus::program22})
            EXPECT_FALSE(visible(m)) << m.toStdString();
        for (db::SchemeDataModule *module : modules.all())
            EXPECT_FALSE(module->qryIntezm().isOpen());
        EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("lbIntezmeny"))->text().isEmpty());

        // The table gets its name back, so the next round and later tests find it.
        ASSERT_OK(global->database().execute(QStringLiteral("alter table %1_X rename to %1").arg(table)));
    }
}

TEST_F(MainWindowTest, ShowLastReselectsEvenAnotherFirmsInstitution)
{
    // The user belongs to a different firm than institution 1, yet reselecting keeps that
    // institution and its menu.
    global->session().user.id = 3; // a user of the second firm
    global->session().setInstitution(1); // the first firm's institution
    window->reselectLastInstitution();
    EXPECT_EQ(global->session().institutionId, 1);
    EXPECT_TRUE(visible(menus::program1));

    // An ID with no institution row clears the selection to -1 and hides the menu.
    global->session().setInstitution(999);
    window->reselectLastInstitution();
    EXPECT_EQ(global->session().institutionId, -1);
    EXPECT_FALSE(visible(menus::program1));
}

TEST_F(MainWindowTest, CommandsWithoutAWindowAreDisabledWithATip)
{
    // A menu item the window shows, its command taken away as if nobody had registered it.
    const QString command = QStringLiteral("p1.nyilatkozat");
    QAction *action = window->actionFor(command);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(window->commands().has(command));
    window->commands().remove(command);
    // Actions change state only when refreshCommandStates is called, so the call follows each
    // change to the registry.
    window->refreshCommandStates();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(action->toolTip().isEmpty());
    // Any handler, even one that does nothing, is enough to enable the action again.
    window->commands().add(command, [](const CommandContext &) {});
    window->refreshCommandStates();
    EXPECT_TRUE(action->isEnabled());
}

TEST_F(MainWindowTest, ACommandThatFailsUnexpectedlyEndsInAnErrorBoxNotInACrash)
{
    const QString command = QStringLiteral("p3.nyilatkozat");
    // Each case throws from inside the command. The window must turn the exception into exactly
    // one error box with the given text; a runtime_error's what() is appended after the prefix.
    struct Case {
        std::function<void()> raise;
        const char *message;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, "Nincs elég memória a művelethez."},
        {[] { throw std::runtime_error("elromlott"); }, "Váratlan hiba: elromlott"},
    };
    for (const Case &c : cases) {
        // c is captured by reference and stays alive through the iteration in which the action is
        // triggered.
        window->commands().add(command, [&](const CommandContext &) { c.raise(); });
        window->refreshCommandStates();
        // Cleared so that the comparison sees only this trigger's message.
        dialogs.errors.clear();
        window->actionFor(command)->trigger();
        EXPECT_EQ(dialogs.errors, QStringList{QString::fromUtf8(c.message)});
    }
}

TEST_F(MainWindowTest, UserAdministrationIsOfferedToSupervisorsOnly)
{
    QAction *users = window->findChild<QAction *>(menus::users);
    ASSERT_NE(users, nullptr);
    EXPECT_FALSE(users->isEnabled()); // before login
    // The third value decides the right: after applyLogin, 0 leaves the users action disabled and
    // 1 enables it.
    global->session().user = {2, QStringLiteral("kovacs"), 0};
    window->applyLogin();
    EXPECT_FALSE(users->isEnabled());
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lbFelhaszn"))->text(), QStringLiteral("Kovács Katalin (Nadirka Kft.)"));
    global->session().user = {1, QStringLiteral("fonok"), 1};
    window->applyLogin();
    EXPECT_TRUE(users->isEnabled());
}

TEST_F(MainWindowTest, AUserWithoutAPasswordSetsOneBeforeGoingOn)
{
    // A NULL stored password lets the login through with an empty entry, but a new password is
    // required before any user is set.
    ASSERT_OK(global->database().execute(QStringLiteral("update FELHASZN set LOGIN_PWD=NULL where LOGINNEV='kovacs'")));
    session::LoginController controller(global->database(), global->session());
    ASSERT_OK(controller.open());
    LoginDialog login(controller);
    login.show();
    login.nameBox()->setCurrentIndex(int(controller.loginNames().indexOf(QStringLiteral("kovacs"))));
    QTest::keyClick(login.passwordEdit(), Qt::Key_Return);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_TRUE(controller.needsNewPassword());
    EXPECT_EQ(global->session().user.id, -1);

    NewPasswordDialog newPassword(controller, dialogs);
    newPassword.show();
    // A three-letter password is refused with the rule message and the dialog stays open; the
    // added letter makes four letters, which are accepted.
    QTest::keyClicks(newPassword.passwordEdit(), QStringLiteral("abc"));
    QTest::keyClicks(newPassword.repeatedEdit(), QStringLiteral("abc"));
    QTest::keyClick(newPassword.repeatedEdit(), Qt::Key_Return);
    EXPECT_EQ(dialogs.errors, QStringList({session::UserAdministration::passwordRuleMessage()}));
    EXPECT_TRUE(newPassword.isVisible());
    QTest::keyClicks(newPassword.passwordEdit(), QStringLiteral("d"));
    QTest::keyClicks(newPassword.repeatedEdit(), QStringLiteral("d"));
    QTest::keyClick(newPassword.repeatedEdit(), Qt::Key_Return);
    EXPECT_EQ(newPassword.result(), QDialog::Accepted);
    EXPECT_EQ(global->session().user.loginName, QStringLiteral("kovacs"));
}

TEST_F(MainWindowTest, TypingInTheUserListSearchesTheNames)
{
    UsersWindow users(*global);
    ASSERT_OK(users.prepare());
    users.show();
    auto *grid = users.findChild<ui::DataGrid *>(QStringLiteral("grdUsers"));
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    const auto currentName = [grid] { return grid->model()->index(grid->currentIndex().row(), 1).data().toString(); };
    // Typed letters search the names in column 1 from the start of each name.
    QTest::keyClicks(grid, QStringLiteral("na"));
    EXPECT_EQ(currentName(), QStringLiteral("Nagy Norbert"));
    // Waiting longer than the keyboard input interval ends the search, so k starts a new search
    // instead of extending na.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(grid, QStringLiteral("k"));
    EXPECT_EQ(currentName(), QStringLiteral("Kovács Katalin"));
}

TEST_F(MainWindowTest, LoginDialogAcceptsOnlyTheRightPassword)
{
    session::LoginController controller(global->database(), global->session());
    ASSERT_OK(controller.open());
    {
        // Scoped so this dialog is destroyed before the second one is made on the same controller.
        LoginDialog dialog(controller);
        dialog.show();
        dialog.nameBox()->setCurrentIndex(int(controller.loginNames().indexOf(QStringLiteral("kovacs"))));
        QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("rossz"));
        QTest::keyClick(dialog.passwordEdit(), Qt::Key_Return);
        // A wrong password closes the dialog as rejected, shows no error box and leaves no user
        // logged in.
        EXPECT_FALSE(dialog.isVisible()); // closed as Cancel, no message
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(global->session().user.id, -1);
    }
    LoginDialog dialog(controller);
    dialog.show();
    dialog.nameBox()->setCurrentIndex(int(controller.loginNames().indexOf(QStringLiteral("kovacs"))));
    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("kovacs12"));
    QTest::keyClick(dialog.passwordEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(global->session().user.loginName, QStringLiteral("kovacs"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

} // namespace
