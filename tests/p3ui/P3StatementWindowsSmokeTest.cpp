// One offscreen window of the Program #3 statement, one of its detail lists, the tool
// inspection and the supplementary data, built by the generic window on the demo rows.
#include "../p3/P3StatementTest.h"

#include <schemes/p3/P3DemoData.h>
#include <schemes/p3/P3StatementDemoData.h>
#include <schemes/p3/S3EszkEll.h>
#include <schemes/p3/S3IntezmKieg.h>
#include <schemes/p3/S3IntezmNyil.h>
#include <schemes/p3/S3StatementLists.h>
#include <ui/DataEntryWindow.h>
#include <ui/DataGrid.h>
#include <ui/RecordNavigator.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace zorvat;
using namespace zorvat::p3;

namespace {

// A fixture that builds statement windows for institution 10. It writes the general demo rows and
// the statement demo rows for that institution, so every list has data.
class P3StatementWindowsSmokeTest : public test::P3StatementTest {
protected:
    void SetUp() override
    {
        test::P3StatementTest::SetUp();
        insertInstitution(10, {{QStringLiteral("VAROS"), QStringLiteral("Sopron")}});
        // Institution 10 gets a FELADAT row with FLTIPUS_ID 3 and FLELEM_ID 1 before the demo rows
        // are written.
        ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), 10}, {QStringLiteral("FLTIPUS_ID"), 3},
                                                         {QStringLiteral("FLELEM_ID"), 1}}));
        ASSERT_OK(P3DemoData(db()).write());
        ASSERT_OK(writeStatementDemo(db(), {10}));
        // The windows below read the session's institution, so this must match the rows just
        // written.
        session.setInstitution(10);
    }

    // Shows the window, makes it active and waits until it is exposed before any grab. Because it
    // uses ASSERT_TRUE, callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test too.
    void show(ui::DataEntryWindow &window, const char *screenshot, QSize size = {1100, 760})
    {
        window.resize(size);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A screenshot is saved only when ZORVAT_SCREENSHOT_DIR is set and non-empty. The file
        // name is joined to that folder.
        if (const QString dir = qEnvironmentVariable("ZORVAT_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(QDir(dir).filePath(QString::fromLatin1(screenshot)));
    }
};

TEST_P(P3StatementWindowsSmokeTest, StatementWithEveryDetailListOpen)
{
    S3IntezmNyil statement(db(), session, dialogs, opener);
    ASSERT_OK(statement.open());
    ui::DataEntryWindow window(statement);
    ASSERT_NO_FATAL_FAILURE(show(window, "p3-statement.png", {1100, 820}));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Intézmény nyilatkozata"));
    // The statement is a single-record form, so the generic window builds no grid for it.
    EXPECT_EQ(window.grid(), nullptr);
    // Each of the seven detail-list buttons must exist and be enabled. The button name is printed
    // on failure.
    for (const QString &b : {S3IntezmNyil::missingButton, S3IntezmNyil::above20kButton, S3IntezmNyil::materialsButton,
                             S3IntezmNyil::workshopsButton, S3IntezmNyil::invoicesButton, S3IntezmNyil::fixedAssetsButton,
                             S3IntezmNyil::changesButton}) {
        ASSERT_NE(window.actionButton(b), nullptr) << b.toStdString();
        EXPECT_TRUE(window.actionButton(b)->isEnabled()) << b.toStdString();
    }
    ASSERT_NE(window.editor(QStringLiteral("FT_VPOTOSSZ")), nullptr);
    statement.close();
}

TEST_P(P3StatementWindowsSmokeTest, WorkshopDaysList)
{
    forms::DataEntryController list(declareS3CsakIsk(), db(), session, dialogs);
    ASSERT_OK(list.open());
    ui::DataEntryWindow window(list);
    ASSERT_NO_FATAL_FAILURE(show(window, "p3-statement-workshops.png", {1100, 560}));
    ASSERT_NE(window.grid(), nullptr);
    // The statement demo writes two rows for this list.
    EXPECT_EQ(window.grid()->model()->rowCount(), 2);
}

TEST_P(P3StatementWindowsSmokeTest, ToolInspectionWithoutInsertButtons)
{
    S3EszkEll inspection(db(), session, dialogs);
    ASSERT_OK(inspection.open());
    // Moving to the second record before the window is built means the grid shows that record's
    // rows, four of them.
    ASSERT_TRUE(inspection.moveTo(2));
    ui::DataEntryWindow window(inspection);
    ASSERT_NO_FATAL_FAILURE(show(window, "p3-tool-inspection.png", {1100, 600}));
    ASSERT_NE(window.grid(), nullptr);
    EXPECT_EQ(window.grid()->model()->rowCount(), 4);
    // Insert is left out of the navigator buttons of this controller.
    EXPECT_FALSE(inspection.visibleNavigatorButtons().testFlag(forms::NavigatorButton::Insert));
}

TEST_P(P3StatementWindowsSmokeTest, SupplementaryData)
{
    S3IntezmKieg data(db(), session, dialogs);
    ASSERT_OK(data.open());
    ui::DataEntryWindow window(data);
    ASSERT_NO_FATAL_FAILURE(show(window, "p3-supplementary-data.png", {1000, 820}));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Intézmény kiegészítő adatok"));
    ASSERT_NE(window.editor(QStringLiteral("FT_TEAOR_ID")), nullptr);
    data.close();
}

ZORVAT_INSTANTIATE_ENGINES(P3StatementWindowsSmokeTest);

} // namespace
