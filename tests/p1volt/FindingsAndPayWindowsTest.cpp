// The findings window of a line and the instructors' pay window, headless.
#include "P1VoltWindowTest.h"

#include <schemes/p1volt/S1DolgDijazas.h>
#include <schemes/p1volt/SMegallap.h>

namespace zorvat::test {
namespace {

using namespace p1volt;

// Fixture for the findings window of one line.
class SMegallapTest : public P1VoltWindowTest {
protected:
    // Builds and opens the findings controller for the given line. Opening is checked non-fatally,
    // so the controller is returned even after a failure.
    std::unique_ptr<forms::DataEntryController> openFindings(int line)
    {
        auto w = std::make_unique<forms::DataEntryController>(declareSMegallap(line), db(), session, dialogs);
        EXPECT_OK(w->open());
        return w;
    }
};

// A new finding takes the line's ID (5) into EBEVSZOV_ID. Posting is then refused first for the
// zero amount, and after the amount -7 for the missing document number, which is named as the
// refused editor. A negative amount is therefore accepted as non-zero.
TEST_P(SMegallapTest, AHandEnteredFindingNeedsAnAmountAndADocumentUnlessItIsANote)
{
    auto w = openFindings(5);
    ASSERT_OK(w->insert());
    EXPECT_EQ(w->value(QStringLiteral("EBEVSZOV_ID")).toInt(), 5);
    Status s = w->post();
    EXPECT_EQ(s.message(), QString::fromUtf8("A kifogásolt összeg nem lehet 0-a!"));
    ASSERT_OK(w->setEditorValue(QStringLiteral("KIFOGOSSZEG"), -7));
    s = w->post();
    EXPECT_EQ(s.message(), QString::fromUtf8("A bizonylatszám kitöltése kötelező!"));
    EXPECT_EQ(w->refusedEditor(), QStringLiteral("BIZSZAM"));
    // Ticking "Feljegyzés?" clears and disables the document; unticking enables it again, empty.
    ASSERT_OK(w->setEditorValue(QStringLiteral("BIZSZAM"), QStringLiteral("X")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("BIZOSSZEG"), 100));
    ASSERT_OK(w->setEditorValue(QStringLiteral("FELJEGYZES"), true));
    EXPECT_FALSE(w->isEnabled(QStringLiteral("BIZSZAM")));
    EXPECT_TRUE(w->value(QStringLiteral("BIZSZAM")).isNull());
    EXPECT_TRUE(w->value(QStringLiteral("BIZOSSZEG")).isNull());
    ASSERT_OK(w->setEditorValue(QStringLiteral("FELJEGYZES"), false));
    EXPECT_TRUE(w->isEnabled(QStringLiteral("BIZSZAM")));
    EXPECT_TRUE(w->value(QStringLiteral("BIZSZAM")).isNull());
    // Saved as a note without a document. The finding gets ID 70001 and sequence number 1.
    ASSERT_OK(w->setEditorValue(QStringLiteral("FELJEGYZES"), true));
    ASSERT_OK(w->post());
    EXPECT_EQ(w->value(QStringLiteral("ID")).toInt(), 70001);
    EXPECT_EQ(w->value(QStringLiteral("SORSZAM")).toInt(), 1);
    // An existing finding cannot turn between finding and note.
    ASSERT_OK(w->edit());
    EXPECT_FALSE(w->isEnabled(QStringLiteral("FELJEGYZES")));
    w->cancel();
}

// addFinding's true argument marks the finding as generated. In edit only the explanation is
// editable, setting the amount returns a failure status, and the saved explanation is checked
// directly in the table.
TEST_P(SMegallapTest, AGeneratedFindingOnlyHasItsExplanationEditedAndSavesWithoutADifference)
{
    addFinding(70001, 54, 0, true, QStringLiteral("Bevallott: 1 fő"));
    auto w = openFindings(54);
    ASSERT_OK(w->edit());
    EXPECT_FALSE(w->isEditable(QStringLiteral("KIFOGOSSZEG")));
    EXPECT_FALSE(w->isEditable(QStringLiteral("MEGALLAPMOD_ID")));
    EXPECT_FALSE(w->isEditable(QStringLiteral("BIZSZAM")));
    EXPECT_TRUE(w->isEditable(QStringLiteral("ELTERESOKA")));
    EXPECT_FALSE(w->setEditorValue(QStringLiteral("KIFOGOSSZEG"), 5).isOk());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELTERESOKA"), QStringLiteral("Egyeztetve.")));
    ASSERT_OK(w->post());
    EXPECT_EQ(scalar(QStringLiteral("select ELTERESOKA from MEGALLAP where ID=70001")).toString(), QStringLiteral("Egyeztetve."));
}

TEST_P(SMegallapTest, FindingsAreListedInReasonOrderForTheLineOnly)
{
    ASSERT_OK(db().insert(QStringLiteral("MEGALLAP"), {{QStringLiteral("ID"), 70001}, {QStringLiteral("INTEZM_ID"), 7}, {QStringLiteral("EBEVSZOV_ID"), 5},
                                                      {QStringLiteral("MEGALLAPMOD_ID"), 9}, {QStringLiteral("KIFOGOSSZEG"), 1}}));
    ASSERT_OK(db().insert(QStringLiteral("MEGALLAP"), {{QStringLiteral("ID"), 70002}, {QStringLiteral("INTEZM_ID"), 7}, {QStringLiteral("EBEVSZOV_ID"), 5},
                                                      {QStringLiteral("MEGALLAPMOD_ID"), 3}, {QStringLiteral("KIFOGOSSZEG"), 1}}));
    ASSERT_OK(db().insert(QStringLiteral("MEGALLAP"), {{QStringLiteral("ID"), 70003}, {QStringLiteral("INTEZM_ID"), 7}, {QStringLiteral("EBEVSZOV_ID"), 6},
                                                      {QStringLiteral("MEGALLAPMOD_ID"), 1}, {QStringLiteral("KIFOGOSSZEG"), 1}}));
    auto w = openFindings(5);
    ASSERT_EQ(w->dataset().rowCount(), 2);
    EXPECT_EQ(w->dataset().row(0).value(QStringLiteral("ID")).toInt(), 70002);
    EXPECT_EQ(w->dataset().row(0).value(QStringLiteral("MEGALLSZOV")).toString(), QString::fromUtf8("Nem a gyakorlati képzés érdekében felmerült költség"));
}

// Fixture for the instructors' pay window.
class S1DolgDijazasTest : public P1VoltWindowTest {
protected:
    // Inserts an employee and their pay row with declared and computed pay and the selection flag,
    // and returns the employee's ID.
    int addTeacher(const QString &name, double declared, double computed, bool selected = false, int institution = kInstitution)
    {
        const int t = insertRow(QStringLiteral("DOLGOZO"), {{QStringLiteral("INTEZM_ID"), institution}, {QStringLiteral("NEV"), name},
                                                            {QStringLiteral("VEGZETTSEG_ID"), 1}});
        insertRow(QStringLiteral("DOLGDIJAZAS"), {{QStringLiteral("INTEZM_ID"), institution}, {QStringLiteral("DOLGOZO_ID"), t},
                                                  {QStringLiteral("ELLENORZOTT"), selected ? 1 : 0}, {QStringLiteral("BEVALLBER"), declared},
                                                  {QStringLiteral("SZAMOLTBER"), computed}});
        return t;
    }
};

// Abai's difference is 80 - 100 = -20 and Bodor's is 0. The row of institution 8 is not listed,
// hence 0/2. ELTEROBER holds the difference only while the row is selected, and SUMELTEROBER adds
// up the selected rows. With one of two rows selected the label shows 50.00% and is lime.
TEST_P(S1DolgDijazasTest, DoubleClickTogglesTheRowAndTheTotalsFollow)
{
    addTeacher(QStringLiteral("Abai"), 100, 80);
    addTeacher(QStringLiteral("Bodor"), 200, 200);
    insertInstitution(8);
    addTeacher(QStringLiteral("Idegen"), 5, 1, false, 8);
    S1DolgDijazas w(db(), session, dialogs);
    ASSERT_OK(w.open());
    EXPECT_EQ(w.declaration().doubleClickAction, S1DolgDijazas::toggleAction);
    EXPECT_DOUBLE_EQ(w.value(QStringLiteral("SZAMELTBER")).toDouble(), -20);
    EXPECT_EQ(w.totals().label(), QStringLiteral("Kijelölt: 0/2 -> 0.00%"));
    ASSERT_OK(w.trigger(S1DolgDijazas::toggleAction));
    EXPECT_TRUE(w.value(QStringLiteral("ELLENORZOTT")).toBool());
    EXPECT_DOUBLE_EQ(w.value(QStringLiteral("ELTEROBER")).toDouble(), -20);
    EXPECT_EQ(w.value(QStringLiteral("NEV")).toString(), QStringLiteral("Abai"));
    EXPECT_EQ(w.totals().label(), QStringLiteral("Kijelölt: 1/2 -> 50.00%"));
    EXPECT_TRUE(w.totals().isLime());
    EXPECT_DOUBLE_EQ(w.value(QStringLiteral("SUMELTEROBER")).toDouble(), -20);
    EXPECT_TRUE(w.declaration().rowStyle(w.dataset().record()).bold);
    ASSERT_OK(w.trigger(S1DolgDijazas::toggleAction));
    EXPECT_FALSE(w.value(QStringLiteral("ELLENORZOTT")).toBool());
    EXPECT_DOUBLE_EQ(w.value(QStringLiteral("ELTEROBER")).toDouble(), 0);
    // "Mind" and "Egy sem" never touch another institution's rows.
    ASSERT_OK(w.trigger(S1DolgDijazas::allAction));
    EXPECT_EQ(w.totals().selected, 2);
    EXPECT_EQ(scalar(QStringLiteral("select ELLENORZOTT from DOLGDIJAZAS where INTEZM_ID=8")).toInt(), 0);
    // "Egy sem" asks first. The queued No leaves both rows selected, and the next trigger clears
    // them.
    dialogs.answers = {Answer::No};
    ASSERT_OK(w.trigger(S1DolgDijazas::noneAction));
    EXPECT_EQ(w.totals().selected, 2);
    ASSERT_OK(w.trigger(S1DolgDijazas::noneAction));
    EXPECT_EQ(w.totals().selected, 0);
    // This window does not let rows be added.
    EXPECT_EQ(w.isInsertAllowed(), false);
}

// One row of the label table: counts, the expected text and colour.
struct LabelCase {
    int selected;
    int all;
    const char *label;
    bool lime;
};

// Labels show selected/all and the share to two decimals; 0/0 gives 0.00%. Lime is expected for 10
// of 100 and 4 of 10, but not for 9 of 30 or 1 of 3.
TEST(SelectionTotalsTest, LabelAndLimeColour)
{
    const LabelCase cases[] = {
        {10, 100, "Kijelölt: 10/100 -> 10.00%", true}, // ten rows
        {4, 10, "Kijelölt: 4/10 -> 40.00%", true},      // 40 %
        {9, 30, "Kijelölt: 9/30 -> 30.00%", false},
        {1, 3, "Kijelölt: 1/3 -> 33.33%", false},
        {0, 0, "Kijelölt: 0/0 -> 0.00%", false},
    };
    for (const LabelCase &c : cases) {
        const SelectionTotals t = selectionTotals(c.selected, c.all);
        EXPECT_EQ(t.label(), QString::fromUtf8(c.label));
        EXPECT_EQ(t.isLime(), c.lime) << c.label;
    }
}

// Both window suites run on each supported engine.
ZORVAT_INSTANTIATE_ENGINES(SMegallapTest);
ZORVAT_INSTANTIATE_ENGINES(S1DolgDijazasTest);

} // namespace
} // namespace zorvat::test
