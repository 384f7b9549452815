/*
 * Opens one window each of the Program #2 settlement, findings, personnel and material costs,
 * goals, cost check and partners kinds over demo rows and checks titles, shown texts, fonts and
 * which controls are enabled. SetUp sets a contract number on institution 8, inserts task rows for
 * two institutions, writes the demo data and builds the data module the settlement borrows. Each
 * test opens its controller, wraps it in a DataEntryWindow and calls show(), which waits for
 * exposure and may save a screenshot; the title and control checks follow in the test itself.
 * shownText() reads what a line-edit editor displays.
 */
#include "../p2/P2TestDatabase.h"

#include <schemes/p2/P2DataModule.h>
#include <schemes/p2/P2DemoData.h>
#include <schemes/p2/S2EBev.h>
#include <schemes/p2/S2Ktg.h>
#include <schemes/p2/S2KtgEll.h>
#include <schemes/p2/S2Megall.h>
#include <schemes/p2/S2Pnr.h>
#include <schemes/p2/S2Proj.h>
#include <ui/DataEntryWindow.h>
#include <ui/DataGrid.h>
#include <ui/FieldEditor.h>
#include <ui/RecordNavigator.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

// One offscreen window of each Program #2 kind, built from its declaration by the generic
// window, over the demo rows of an SZFP institution (Program #2) and a MIN institution
// (Program #2 (2.3)).
class P2WindowsSmokeTest : public test::P2DatabaseTest {
protected:
    void SetUp() override
    {
        test::P2DatabaseTest::SetUp();
        // Gives institution ID 8 a contract number before the demo rows are written.
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set SZERZSZ2='OTV-2-0008' where ID=8")));
        // Type 2 task rows: elements 1 and 3 for the test institution, element 2 for the other
        // one.
        for (const auto &[id, element] : {std::pair{kInstitution, 1}, std::pair{kInstitution, 3}, std::pair{kOther, 2}})
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), id},
                                                              {QStringLiteral("FLTIPUS_ID"), 2},
                                                              {QStringLiteral("FLELEM_ID"), element}}));
        ASSERT_OK(P2DemoData(db()).write());
        module = std::make_unique<P2DataModule>(db(), dialogs);
    }

    void TearDown() override
    {
        // Released before the base fixture's tear-down runs.
        module.reset();
        test::P2DatabaseTest::TearDown();
    }

    void show(ui::DataEntryWindow &window, const char *screenshot)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Screenshots only when the variable is set and the engine is SQLite, so each is saved
        // once per run.
        if (const QString dir = qEnvironmentVariable("ZORVAT_SCREENSHOT_DIR"); !dir.isEmpty() && GetParam() == test::Engine::Sqlite)
            window.grab().save(QDir(dir).filePath(QString::fromLatin1(screenshot)));
    }

    QString shownText(ui::DataEntryWindow &window, const QString &editor)
    {
        // window.editor() is dereferenced, so the editor must exist; a widget that is not a
        // QLineEdit yields an empty string rather than a failure.
        auto *edit = qobject_cast<QLineEdit *>(window.editor(editor)->widget());
        return edit ? edit->text() : QString();
    }

    std::unique_ptr<P2DataModule> module;
    test::RecordingOpener opener{dialogs};
};

TEST_P(P2WindowsSmokeTest, SettlementShowsTheLinesWithTheirUnitAndComputedLinesBold)
{
    S2EBev settlement(P2Mode::program2(), QStringLiteral("SZFP-2-7"), db(), session, dialogs, *module);
    // The opener is set before open(), so windows requested while the settlement works are
    // recorded.
    settlement.setWindowOpener(&opener);
    ASSERT_OK(settlement.open());
    ui::DataEntryWindow window(settlement);
    ASSERT_TRUE(settlement.dataset().locate(QStringLiteral("P2_EBEVSZOV_ID"), 11));
    ASSERT_OK(settlement.edit());
    ASSERT_NO_FATAL_FAILURE(show(window, "p2-settlement.png"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Elfogadott elszámolás - SZFP-2-7"));
    // The accepted amount is shown with its unit as a " Ft" suffix.
    EXPECT_TRUE(shownText(window, QStringLiteral("ELFOG")).endsWith(QStringLiteral(" Ft")));
    // While a line is being edited the grid and the all-checked button are disabled, but the costs
    // button stays enabled.
    EXPECT_FALSE(window.grid()->isEnabled());
    EXPECT_TRUE(window.actionButton(S2EBev::costsButton)->isEnabled());
    EXPECT_FALSE(window.actionButton(S2EBev::allCheckedButton)->isEnabled());
    settlement.cancel();
    // Cancelling the edit enables the all-checked button again.
    EXPECT_TRUE(window.actionButton(S2EBev::allCheckedButton)->isEnabled());
    ASSERT_TRUE(settlement.dataset().locate(QStringLiteral("P2_EBEVSZOV_ID"), 88));
    // Index of the current row, column 0, in the grid's model, where the font role is read.
    const QModelIndex index = window.grid()->model()->index(settlement.dataset().currentRow(), 0);
    EXPECT_TRUE(index.data(Qt::FontRole).value<QFont>().bold());
}

TEST_P(P2WindowsSmokeTest, FindingsAndCostWindows)
{
    {
        S2Megall findings(P2Mode::program2(), 14, QStringLiteral("Ft"), db(), session, dialogs);
        ASSERT_OK(findings.open());
        ui::DataEntryWindow window(findings);
        ASSERT_NO_FATAL_FAILURE(show(window, "p2-findings.png"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Kapcsolódó megállapítás részletezése"));
        EXPECT_EQ(findings.dataset().rowCount(), 2);
    }
    {
        S2Ktg costs(CostKind::Personnel, P2Mode::program2(), 11, QStringLiteral("A1"), db(), session, dialogs);
        ASSERT_OK(costs.open());
        ui::DataEntryWindow window(costs);
        // Row 203 is made current so that the editors show its values.
        ASSERT_TRUE(costs.dataset().locate(QStringLiteral("SZLAKBERKTG_ID"), 203));
        ASSERT_NO_FATAL_FAILURE(show(window, "p2-personnel-costs.png"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Tételes személyi költség ellenőrzés (A1)"));
        // This editor is absent in the personnel kind, so editor() returns null.
        EXPECT_EQ(window.editor(QStringLiteral("REPRKTG")), nullptr);
        EXPECT_EQ(window.actionButton(S2Ktg::partnersButton)->text(), QStringLiteral("Megbízottak"));
        // A negative amount is shown with its sign, a space between thousands and the unit.
        EXPECT_EQ(shownText(window, QStringLiteral("edtMOSSZKTG")), QStringLiteral("-30 000 Ft"));
    }
    {
        // A copy of the session is switched to the other institution, leaving the fixture's
        // session unchanged for later blocks.
        Session other = session;
        other.setInstitution(kOther);
        S2Ktg otv(CostKind::Material, P2Mode::program2(), 42, QStringLiteral("OTV"), db(), other, dialogs);
        ASSERT_OK(otv.open());
        ui::DataEntryWindow window(otv);
        ASSERT_OK(otv.edit());
        ASSERT_NO_FATAL_FAILURE(show(window, "p2-material-costs.png"));
        EXPECT_EQ(window.actionButton(S2Ktg::partnersButton)->text(), QStringLiteral("Partnerek"));
        // In edit mode this material-cost editor is enabled.
        EXPECT_TRUE(window.editor(QStringLiteral("II5"))->widget()->isEnabled());
    }
}

TEST_P(P2WindowsSmokeTest, GoalsCostCheckAndPartners)
{
    // Set on the fixture's session before the three blocks, so every window built below sees it.
    session.flags.isSZFP2 = true;
    {
        S2Proj goals(P2Mode::program2(), db(), session, dialogs);
        ASSERT_OK(goals.open());
        ui::DataEntryWindow window(goals);
        ASSERT_NO_FATAL_FAILURE(show(window, "p2-goals.png"));
        EXPECT_EQ(goals.dataset().rowCount(), 3);
    }
    {
        S2KtgEll check(P2Mode::program2(), db(), session, dialogs);
        ASSERT_OK(check.open());
        ui::DataEntryWindow window(check);
        ASSERT_NO_FATAL_FAILURE(show(window, "p2-cost-check.png"));
        // The cost-check window hides the record navigator.
        EXPECT_FALSE(window.navigator()->isVisible());
        EXPECT_EQ(window.actionButton(S2KtgEll::closeButton)->text(), QStringLiteral("Bezár"));
    }
    {
        S2Pnr partners(false, db(), session, dialogs);
        ASSERT_OK(partners.open());
        ui::DataEntryWindow window(partners);
        ASSERT_NO_FATAL_FAILURE(show(window, "p2-partners.png"));
        EXPECT_EQ(partners.dataset().rowCount(), 7);
        // The partners window opened with false does not allow inserting rows.
        EXPECT_FALSE(partners.isInsertAllowed());
    }
}

// Runs every test once per database engine.
ZORVAT_INSTANTIATE_ENGINES(P2WindowsSmokeTest);

} // namespace
