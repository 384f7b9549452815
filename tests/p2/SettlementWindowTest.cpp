/*
 * Tests the S2EBev accepted-settlement window over the P21_EBEV lines of one institution. SetUp
 * inserts A1 and A2 goals, generates the settlement lines with syncSettlementLines, and then
 * creates the P2DataModule that each window and recalculation uses. openWindow builds an S2EBev
 * with the "SZFP-2-7" caption suffix, attaches the recording opener and opens it. Tests then move
 * between lines by ID and drive edit, post, cancel, close and buttons. They check field values,
 * which buttons are enabled, the recorded dialogs, and the stored rows through lineValue and
 * scalar.
 */
#include "P2TestDatabase.h"

#include <schemes/p2/P2DataModule.h>
#include <schemes/p2/P2SettlementLines.h>
#include <schemes/p2/S2EBev.h>
#include <schemes/p2/S2Ktg.h>
#include <schemes/p2/S2Megall.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

// Table name passed to lineValue and insertLine.
const QString p21 = QStringLiteral("P21_EBEV");

class SettlementWindowTest : public test::P2DatabaseTest {
protected:
    void SetUp() override
    {
        test::P2DatabaseTest::SetUp();
        insertGoal(QStringLiteral("P21_PROJ"), QStringLiteral("A1"));
        insertGoal(QStringLiteral("P21_PROJ"), QStringLiteral("A2"));
        // Runs after the goals are inserted and before the module is created, so windows open over
        // lines that already exist.
        ASSERT_OK(syncSettlementLines(db(), P2Mode::program2(), kInstitution, dialogs));
        m_module = std::make_unique<P2DataModule>(db(), dialogs);
    }

    void TearDown() override
    {
        // The module is released before the base TearDown runs, so it does not outlive the fixture
        // it was built over.
        m_module.reset();
        test::P2DatabaseTest::TearDown();
    }

    P2DataModule &module() { return *m_module; }

    std::unique_ptr<S2EBev> openWindow(const P2Mode &mode = P2Mode::program2())
    {
        auto w = std::make_unique<S2EBev>(mode, QStringLiteral("SZFP-2-7"), db(), session, dialogs, module());
        w->setWindowOpener(&opener);
        Status s = w->open();
        // A failed open is reported with its message, but the window is still returned, so later
        // checks show what it holds.
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        return w;
    }

    void moveToLine(S2EBev &w, int line)
    {
        // An ASSERT inside a void helper returns only from the helper. The calling test goes on,
        // with the failure already recorded.
        ASSERT_TRUE(w.dataset().locate(QStringLiteral("P2_EBEVSZOV_ID"), line)) << line;
    }

    void addFinding(int line, double objected)
    {
        // Static, so IDs keep rising across every call and every test in the process and never
        // collide.
        static int next = 70001;
        ASSERT_OK(db().insert(QStringLiteral("P21_MEGALL"), {{QStringLiteral("ID"), next++},
                                                             {QStringLiteral("INTEZM_ID"), kInstitution},
                                                             {QStringLiteral("P2_EBEVSZOV_ID"), line},
                                                             {QStringLiteral("KIFOGOSSZEG"), objected}}));
    }

    std::unique_ptr<P2DataModule> m_module;
    test::RecordingOpener opener{dialogs};
};

TEST_P(SettlementWindowTest, ShowsTheModesLinesWithTheirCatalogueData)
{
    auto w = openWindow();
    EXPECT_EQ(w->dataset().rowCount(), 15);
    EXPECT_EQ(w->declaration().caption, QStringLiteral("Elfogadott elszámolás - SZFP-2-7"));
    moveToLine(*w, 11);
    EXPECT_EQ(w->value(QStringLiteral("CIMKE")).toString(), QStringLiteral("A1"));
    EXPECT_FALSE(w->value(QStringLiteral("ELLENORZOTT")).toBool());
    // Amounts show the line's unit.
    EXPECT_EQ(w->displayPattern(QStringLiteral("ELFOG")), QStringLiteral(",0 Ft;-,0 Ft"));
    // A line of the other mode is not shown even when the table holds it.
    insertLine(p21, 51);
    ASSERT_OK(w->dataset().refresh());
    EXPECT_EQ(w->dataset().rowCount(), 15);
}

TEST_P(SettlementWindowTest, AnEmptyUnitShowsPlainNumbers)
{
    ASSERT_OK(db().execute(QStringLiteral("update P2_EBEVSZOV set DSPFORMAT=null where ID=12")));
    auto w = openWindow();
    moveToLine(*w, 12);
    // With DSPFORMAT null the pattern keeps its shape with no unit. Only the trailing space before
    // each unit remains.
    EXPECT_EQ(w->displayPattern(QStringLiteral("ELFOG")), QStringLiteral(",0 ;-,0 "));
}

TEST_P(SettlementWindowTest, AComputedLineIsNeverEdited)
{
    auto w = openWindow();
    // Each of these computed lines refuses edit with the same message and leaves the window
    // browsing.
    for (int line : {15, 20, 86, 88, 90}) {
        moveToLine(*w, line);
        EXPECT_EQ(w->edit().message(), QStringLiteral("Számított érték nem módosítható!")) << line;
        EXPECT_TRUE(w->isBrowsing());
    }
}

TEST_P(SettlementWindowTest, ASaveRecomputesEveryLine)
{
    auto w = openWindow();
    moveToLine(*w, 11);
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOG"), 120000));
    ASSERT_OK(w->setEditorValue(QStringLiteral("ONELL"), -20000));
    // HELL cannot be typed in; it is set only from findings (see ChangedFindingsMustBeSaved).
    EXPECT_FALSE(w->isEditable(QStringLiteral("HELL")));
    ASSERT_OK(w->post());
    EXPECT_EQ(w->value(QStringLiteral("P2_EBEVSZOV_ID")).toInt(), 11);
    EXPECT_EQ(w->value(QStringLiteral("ELLENORZENDO")).toDouble(), 100000);
    moveToLine(*w, 88);
    EXPECT_EQ(w->value(QStringLiteral("ELLENORZENDO")).toDouble(), 100000);
}

// The buttons by state and line: the cost button only on cost lines while editing.
TEST_P(SettlementWindowTest, ButtonsFollowTheStateAndTheLine)
{
    auto w = openWindow();
    moveToLine(*w, 11);
    for (const QString &b : {S2EBev::costCheckButton, S2EBev::allCheckedButton, S2EBev::noneCheckedButton})
        EXPECT_TRUE(w->isEnabled(b));
    EXPECT_FALSE(w->isEnabled(S2EBev::findingsButton));
    EXPECT_FALSE(w->isEnabled(S2EBev::costsButton));
    const QList<QPair<int, bool>> lines{{11, true}, {12, true}, {13, false}, {14, false}, {16, true}, {17, true}, {18, false}, {19, false}, {89, false}};
    for (const auto &[line, costs] : lines) {
        moveToLine(*w, line);
        ASSERT_OK(w->edit());
        EXPECT_EQ(w->isEnabled(S2EBev::costsButton), costs) << line;
        EXPECT_TRUE(w->isEnabled(S2EBev::findingsButton));
        EXPECT_FALSE(w->isEnabled(S2EBev::costCheckButton));
        EXPECT_FALSE(w->isEnabled(S2EBev::allCheckedButton));
        // Leaves edit mode before the next line, since moving and editing are tried from browsing.
        ASSERT_OK(w->requestCancel());
    }
}

// After the findings window HELL is the sum of the line's findings; while it differs from
// what it was, the edit can be neither cancelled nor left by closing.
TEST_P(SettlementWindowTest, ChangedFindingsMustBeSaved)
{
    auto w = openWindow();
    moveToLine(*w, 13);
    ASSERT_OK(w->edit());
    opener.whileOpen = [&](forms::DataEntryController &) { addFinding(13, -300), addFinding(13, -200); };
    ASSERT_OK(w->trigger(S2EBev::findingsButton));
    EXPECT_EQ(opener.shown, QStringList({QStringLiteral("Kapcsolódó megállapítás részletezése")}));
    EXPECT_EQ(w->value(QStringLiteral("HELL")).toDouble(), -500);
    EXPECT_EQ(w->requestCancel().message(), QStringLiteral("Megváltoztak a megállapítások, rögzítenie kell!"));
    EXPECT_TRUE(w->isEditing());
    // Closing is refused as well. The refusal is shown as an error dialog, and the row stays in
    // edit mode.
    EXPECT_FALSE(w->requestClose());
    EXPECT_EQ(dialogs.errors, QStringList({QStringLiteral("Megváltoztak a megállapítások, rögzítenie kell!")}));
    EXPECT_TRUE(w->isEditing());
    ASSERT_OK(w->post());
    EXPECT_EQ(lineValue(p21, 13, "HELL").toDouble(), -500);
    EXPECT_EQ(lineValue(p21, 13, "HELLELFOG").toDouble(), -500);
    // Unchanged findings: cancel works.
    ASSERT_OK(w->edit());
    // With no callback the findings window adds nothing. HELL keeps its saved value, so cancel is
    // allowed.
    opener.whileOpen = {};
    ASSERT_OK(w->trigger(S2EBev::findingsButton));
    ASSERT_OK(w->requestCancel());
}

TEST_P(SettlementWindowTest, MarkingAllLinesLeavesTheComputedOnesAlone)
{
    auto w = openWindow();
    // The first confirmation is answered No, so the first trigger marks nothing. The second is
    // answered Yes.
    dialogs.answers = {Answer::No, Answer::Yes};
    ASSERT_OK(w->trigger(S2EBev::allCheckedButton));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from P21_EBEV where ELLENORZOTT=1")).toInt(), 0);
    ASSERT_OK(w->trigger(S2EBev::allCheckedButton));
    EXPECT_EQ(dialogs.questions.last(), QStringLiteral("Biztos, hogy minden pontot ellenőrzöttre állít?"));
    // 8 area lines and line 89; the computed lines keep their empty mark.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from P21_EBEV where ELLENORZOTT=1 and INTEZM_ID=7")).toInt(), 9);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from P21_EBEV where ELLENORZOTT is null")).toInt(), 6);
    moveToLine(*w, 11);
    EXPECT_TRUE(w->value(QStringLiteral("ELLENORZOTT")).toBool());
    moveToLine(*w, 88);
    EXPECT_FALSE(w->value(QStringLiteral("ELLENORZOTT")).toBool());
    // The single Yes confirms clearing the marks on every line.
    dialogs.answers = {Answer::Yes};
    ASSERT_OK(w->trigger(S2EBev::noneCheckedButton));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from P21_EBEV where ELLENORZOTT=1")).toInt(), 0);
}

TEST_P(SettlementWindowTest, ClosingComparesLine88WithTheAcceptedUseValue)
{
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set P2_ELFOGESZKERTEK2=1500000 where ID=7")));
    {
        // Each window lives in its own block, so it is destroyed before the dialogs are checked
        // and the tables are changed again.
        auto w = openWindow();
        EXPECT_TRUE(w->requestClose());
    }
    ASSERT_EQ(dialogs.informations.size(), 1);
    EXPECT_EQ(dialogs.informations.first(),
              QStringLiteral("Az elfogadott elszámolás értéke nem egyenlő a főösszesítő ellenőrzendő összegével\n (1 500 000<>0)."));
    ASSERT_OK(db().execute(QStringLiteral("update P21_EBEV set ELFOG=1500000 where P2_EBEVSZOV_ID=11")));
    ASSERT_OK(module().recalculate(P2Mode::program2(), kInstitution));
    dialogs.informations.clear();
    {
        auto w = openWindow();
        EXPECT_TRUE(w->requestClose());
    }
    EXPECT_TRUE(dialogs.informations.isEmpty());
    // A missing line 88 reads as 0.
    ASSERT_OK(db().execute(QStringLiteral("delete from P21_EBEV where P2_EBEVSZOV_ID=88")));
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set P2_ELFOGESZKERTEK2=0 where ID=7")));
    {
        auto w = openWindow();
        EXPECT_TRUE(w->requestClose());
    }
    EXPECT_TRUE(dialogs.informations.isEmpty());
}

// "Költségek részletezése" opens the line's cost window, warns when the items' accepted
// total is below the line's accepted amount, then opens the findings and takes HELL.
TEST_P(SettlementWindowTest, CostsOpenTheCostWindowThenTheFindings)
{
    insertRow(QStringLiteral("P2_SZEMKTG"), {{QStringLiteral("P2_FTER_ID"), QStringLiteral("A2")},
                                             {QStringLiteral("BERKTG"), 100000},
                                             {QStringLiteral("ELFBERKTG"), 80000},
                                             {QStringLiteral("P2_MEGALLMOD_ID"), 107}});
    ASSERT_OK(db().execute(QStringLiteral("update P21_EBEV set ELFOG=100000 where P2_EBEVSZOV_ID=16")));
    ASSERT_OK(module().recalculate(P2Mode::program2(), kInstitution));
    auto w = openWindow();
    moveToLine(*w, 16);
    ASSERT_OK(w->edit());
    // Runs for both child windows. Only the cost window is asked to regenerate its findings; the
    // findings window that follows is left unchanged.
    opener.whileOpen = [&](forms::DataEntryController &window) {
        // The cost window regenerates its findings when it closes after a change.
        if (auto *costs = dynamic_cast<S2Ktg *>(&window))
            ASSERT_OK(costs->regenerateFindings());
    };
    ASSERT_OK(w->trigger(S2EBev::costsButton));
    EXPECT_EQ(opener.shown, QStringList({QStringLiteral("Tételes személyi költség ellenőrzés (A2)"),
                                         QStringLiteral("Kapcsolódó megállapítás részletezése")}));
    EXPECT_EQ(dialogs.informations, QStringList({QStringLiteral("A részletezők elfogadott összege kisebb mint a bevallás szerint "
                                                                "elfogadott\n (80 000<>100 000). Megállapítást kellene tenni?!")}));
    // HELL becomes the regenerated finding, 80000 - 100000 = -20000.
    EXPECT_EQ(w->value(QStringLiteral("HELL")).toDouble(), -20000);
    ASSERT_OK(w->post());
    // HELLELFOG is ELFOG plus HELL: 100000 + (-20000) = 80000.
    EXPECT_EQ(lineValue(p21, 16, "HELLELFOG").toDouble(), 80000);
}

// Registers every test above once for each database engine the macro covers.
ZORVAT_INSTANTIATE_ENGINES(SettlementWindowTest);

} // namespace
