// One offscreen window of the Program #1Volt statement, a detail list and the headcount
// windows, built by the generic window on the demo rows of an institution.
#include "../p1volt/P1VoltWindowTest.h"

#include <schemes/p1volt/P1VoltDemoData.h>
#include <schemes/p1volt/S1IntezmNyil.h>
#include <schemes/p1volt/S1StatementLists.h>
#include <schemes/p1volt/S4KiegAtir.h>
#include <schemes/p1volt/STanuloLetsz.h>
#include <schemes/p1volt/STanuloLetsz2.h>
#include <ui/DataEntryWindow.h>
#include <ui/DataGrid.h>
#include <ui/FieldEditor.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace zorvat;
using namespace zorvat::p1volt;

namespace {

// The group window requires a Clipboard. This one's setText discards the text.
class NoClipboard : public Clipboard {
public:
    void setText(const QString &) override {}
};

class P1VoltStatementWindowsSmokeTest : public test::P1VoltDatabaseTest {
protected:
    // Two institutions, 11 and 12, each get a FELADAT row before the demo data is written. The
    // session then selects 11, so the windows below work on institution 11.
    void SetUp() override
    {
        test::P1VoltDatabaseTest::SetUp();
        for (int region = 1; region <= 4; ++region)
            ASSERT_OK(db().insert(QStringLiteral("REGIO"), {{QStringLiteral("ID"), region}, {QStringLiteral("NEV"), QStringLiteral("Régió %1").arg(region)}}));
        for (int id : {11, 12}) {
            insertInstitution(id);
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("FLTIPUS_ID"), 4},
                                                             {QStringLiteral("FLELEM_ID"), 1}}));
        }
        ASSERT_OK(P1VoltDemoData(db()).write());
        session.setInstitution(11);
    }

    // A failing ASSERT in this void helper only returns from the helper, so each caller wraps it
    // in ASSERT_NO_FATAL_FAILURE to stop the test as well. Screenshots are saved only for Sqlite,
    // and only when the directory variable is set.
    void show(ui::DataEntryWindow &window, const char *screenshot, QSize size = {1100, 760})
    {
        window.resize(size);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (const QString dir = qEnvironmentVariable("ZORVAT_SCREENSHOT_DIR"); !dir.isEmpty() && GetParam() == test::Engine::Sqlite)
            window.grab().save(QDir(dir).filePath(QString::fromLatin1(screenshot)));
    }

    Session session;
    test::RecordingDialogs dialogs;
    test::RecordingOpener opener{dialogs};
    NoClipboard clipboard;
};

TEST_P(P1VoltStatementWindowsSmokeTest, StatementOpensEveryListOfTheDemoAnswers)
{
    // The statement opens as a single-record form, so its window has no grid. Each of the nine
    // list buttons must exist and be enabled on the demo answers.
    S1IntezmNyil statement(db(), session, dialogs, opener);
    ASSERT_OK(statement.open());
    ui::DataEntryWindow window(statement);
    ASSERT_NO_FATAL_FAILURE(show(window, "p1volt-statement.png", {1100, 900}));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Intézmény nyilatkozata"));
    EXPECT_EQ(window.grid(), nullptr);
    for (const QString &b : {S1IntezmNyil::workshopsButton, S1IntezmNyil::fundButton, S1IntezmNyil::refundsButton,
                             S1IntezmNyil::examinationsButton, S1IntezmNyil::redirectionsButton, S1IntezmNyil::otherTrainingButton,
                             S1IntezmNyil::adultTrainingButton, S1IntezmNyil::changesButton, S1IntezmNyil::materialsButton}) {
        ASSERT_NE(window.actionButton(b), nullptr) << b.toStdString();
        EXPECT_TRUE(window.actionButton(b)->isEnabled()) << b.toStdString();
    }
    ASSERT_NE(window.editor(QStringLiteral("ETKMOD_ID")), nullptr);
    EXPECT_TRUE(window.editor(QStringLiteral("ETKMOD_ID"))->widget()->isEnabled());
}

TEST_P(P1VoltStatementWindowsSmokeTest, DetailListShowsTheDemoRows)
{
    // The detail list built from declareS1AGKGYK is expected to show 2 demo rows.
    forms::DataEntryController list(declareS1AGKGYK(), db(), session, dialogs);
    ASSERT_OK(list.open());
    ui::DataEntryWindow window(list);
    ASSERT_NO_FATAL_FAILURE(show(window, "p1volt-statement-materials.png", {900, 520}));
    ASSERT_NE(window.grid(), nullptr);
    EXPECT_EQ(window.grid()->model()->rowCount(), 2);
}

TEST_P(P1VoltStatementWindowsSmokeTest, GroupWindowWithPeriodTwoLocked)
{
    // A new group row with TANSZERZ0 = 5 is inserted before the window is shown, and the named
    // page is brought forward so the screenshot shows it.
    STanuloLetsz2 groups(db(), session, dialogs, opener, clipboard);
    ASSERT_OK(groups.open());
    ui::DataEntryWindow window(groups);
    ASSERT_OK(groups.insert());
    ASSERT_OK(groups.setEditorValue(QStringLiteral("TANSZERZ0"), 5));
    window.showPage(QString::fromUtf8("2007/2008 I. félév"));
    ASSERT_NO_FATAL_FAILURE(show(window, "p1volt-group-headcounts.png", {1200, 820}));
    ASSERT_NE(window.editor(QStringLiteral("TANSZERZ2")), nullptr);
    // The TANSZERZ2 editor must be disabled while instructorsButton stays enabled. cancel discards
    // the inserted row before the fixture is torn down.
    EXPECT_FALSE(window.editor(QStringLiteral("TANSZERZ2"))->widget()->isEnabled());
    EXPECT_TRUE(window.actionButton(STanuloLetsz2::instructorsButton)->isEnabled());
    EXPECT_GE(window.grid()->model()->rowCount(), 6);
    groups.cancel();
}

TEST_P(P1VoltStatementWindowsSmokeTest, PartnerAndRedirectionWindows)
{
    // The partner list is declared with the opener. Both it and the redirections window must show
    // 2 demo rows, and linesTotal is checked to be positive right after open.
    forms::DataEntryController partners(declareSTanuloLetsz(opener), db(), session, dialogs);
    ASSERT_OK(partners.open());
    ui::DataEntryWindow partnersWindow(partners);
    ASSERT_NO_FATAL_FAILURE(show(partnersWindow, "p1volt-partner-headcounts.png"));
    EXPECT_EQ(partnersWindow.grid()->model()->rowCount(), 2);

    S4KiegAtir redirections(db(), session, dialogs, opener);
    ASSERT_OK(redirections.open());
    EXPECT_GT(redirections.linesTotal(), 0);
    ui::DataEntryWindow redirectionsWindow(redirections);
    ASSERT_NO_FATAL_FAILURE(show(redirectionsWindow, "p1volt-redirections.png"));
    EXPECT_EQ(redirectionsWindow.grid()->model()->rowCount(), 2);
    ASSERT_NE(redirectionsWindow.editor(QStringLiteral("OSSZESKTG")), nullptr);
}

ZORVAT_INSTANTIATE_ENGINES(P1VoltStatementWindowsSmokeTest);

} // namespace
