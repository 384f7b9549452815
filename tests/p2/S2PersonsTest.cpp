/*
 * Tests the Program 2 programmes window (declareS2Prg) and the persons window (declareS2Terv)
 * against a seeded test database, once per database engine. Each test seeds rows with insertRow or
 * insertGoal, builds a DataEntryController from a declaration and opens it. It then drives the
 * window as a user would, with insert, setEditorValue, post and trigger. Results are read back
 * from the dataset, from lookup datasets, from what `dialogs` recorded, or from the tables through
 * scalar. The RecordingOpener stands in for child windows: it records what was shown in `shown`
 * and runs `whileOpen` on each controller it opens.
 */
#include "P2TestDatabase.h"

#include <schemes/p2/S2Persons.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

class S2PersonsTest : public test::P2DatabaseTest {
protected:
    // Calls fetchAll before reading rowCount, then moves the window's own cursor to each row so
    // that value() reads that row. The cursor is left on the last row. Values are trimmed so that
    // padding does not affect list comparisons.
    QStringList listed(forms::DataEntryController &window, const QString &field)
    {
        QStringList out;
        db::Dataset &d = window.dataset();
        d.fetchAll();
        for (int row = 0; row < d.rowCount(); ++row) {
            window.moveTo(row);
            out << window.value(field).toString().trimmed();
        }
        return out;
    }

    // Reads the lookup dataset's rows directly and never moves a cursor. If the lookup name is
    // unknown, the test records a failure through EXPECT_NE and gets an empty list, so the
    // remaining checks still run.
    QStringList lookupIds(forms::DataEntryController &window, const QString &lookup, const QString &field = QStringLiteral("ID"))
    {
        QStringList out;
        db::Dataset *d = window.lookupDataset(lookup);
        EXPECT_NE(d, nullptr);
        if (!d)
            return out;
        for (int row = 0; row < d->rowCount(); ++row)
            out << d->row(row).value(field).toString().trimmed();
        return out;
    }

    // Shares the fixture's dialogs, so anything a child window reports lands in the same recorder.
    test::RecordingOpener opener{dialogs};
};

// --- Programmes -----------------------------------------------------------------------------------

TEST_P(S2PersonsTest, ProgrammesAreKeptToTheirMode)
{
    // Without isSZFP2 the programmes window refuses inserts (see the next test), and the loop
    // below inserts a row.
    session.flags.isSZFP2 = true;
    insertRow(QStringLiteral("P2_PRG"), {{QStringLiteral("NEV"), QStringLiteral("Moduláris")}, {QStringLiteral("P2_FTER_ID"), QStringLiteral("A1")}});
    insertRow(QStringLiteral("P2_PRG"), {{QStringLiteral("NEV"), QStringLiteral("Minőség")}, {QStringLiteral("P2_FTER_ID"), QStringLiteral("MIN")}});
    // A programme written with kOther must stay out of both modes' lists, although its area A1
    // matches program2.
    insertRow(QStringLiteral("P2_PRG"), {{QStringLiteral("NEV"), QStringLiteral("Másé")}, {QStringLiteral("P2_FTER_ID"), QStringLiteral("A1")}}, kOther);
    // Each mode lists only the programme of its own area: program2 shows "Moduláris" (A1) and
    // program23 shows "Minőség" (MIN). A row posted in that mode gets the same area without the
    // test setting P2_FTER_ID.
    for (const auto &[mode, listedName, newArea] :
         {std::tuple{P2Mode::program2(), QStringLiteral("Moduláris"), QStringLiteral("A1")},
          std::tuple{P2Mode::program23(), QStringLiteral("Minőség"), QStringLiteral("MIN")}}) {
        SCOPED_TRACE(mode.number());
        forms::DataEntryController w(declareS2Prg(mode, session.flags), db(), session, dialogs);
        ASSERT_OK(w.open());
        EXPECT_EQ(listed(w, QStringLiteral("NEV")), QStringList{listedName});
        ASSERT_OK(w.insert());
        // The mode number goes into the name so the rows inserted by the two iterations differ.
        ASSERT_OK(w.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Új %1").arg(mode.number())));
        ASSERT_OK(w.post());
        EXPECT_EQ(w.value(QStringLiteral("P2_FTER_ID")).toString().trimmed(), newArea);
        // The 2 is the one seeded programme of this mode plus the row just posted.
        EXPECT_EQ(w.dataset().rowCount(), 2); // the new row stays in its list
    }
}

TEST_P(S2PersonsTest, OnlyAnSZFPContractAddsOrDeletesProgrammes)
{
    // Both flag values are tried, so the checks hold in both directions.
    for (bool szfp : {false, true}) {
        session.flags.isSZFP2 = szfp;
        forms::DataEntryController w(declareS2Prg(P2Mode::program2(), session.flags), db(), session, dialogs);
        ASSERT_OK(w.open());
        EXPECT_EQ(w.isInsertAllowed(), szfp);
        EXPECT_EQ(w.isDeleteAllowed(), szfp);
    }
}

// --- The areas of the persons window ------------------------------------------------------------------

struct AreaCase {
    const char *name;
    // Contract flags passed to declareS2Terv. Together with mode, they choose where the area list
    // comes from.
    ContractFlags flags;
    P2Mode mode;
    // Expected ID column of the tblFTER lookup, in order.
    QStringList areas;
    bool told; ///< the user is told that there is no goal
};

// Sets only the three flags this file varies; every other ContractFlags member keeps its default.
ContractFlags flagsOf(bool szfp, bool otv, bool min)
{
    ContractFlags f;
    f.isSZFP2 = szfp;
    f.isOTV2 = otv;
    f.isMIN31 = min;
    return f;
}

TEST_P(S2PersonsTest, AreasFollowTheModeAndTheContract)
{
    insertGoal(QStringLiteral("P21_PROJ"), QStringLiteral("A1"));
    insertGoal(QStringLiteral("P21_PROJ"), QStringLiteral("A3"));
    insertGoal(QStringLiteral("P22_PROJ"), QStringLiteral("MIN"));
    // This goal belongs to kOther, so A2 must not appear in the first case's list of A1 and A3.
    insertGoal(QStringLiteral("P21_PROJ"), QStringLiteral("A2"), kOther);
    // With SZFP, program2 reads P21_PROJ goals and program23 reads P22_PROJ goals. Without SZFP,
    // each case lists one fixed area. The Otv case sets both isOTV2 and isMIN31 and still gets
    // only OTV, so OTV wins over MIN there. With no flags set the area is MOB.
    const AreaCase cases[] = {
        {"SzfpModeOneReadsTheSchemeTwoGoals", flagsOf(true, false, false), P2Mode::program2(), {"A1", "A3"}, false},
        {"SzfpModeTwoReadsItsOwnGoals", flagsOf(true, false, false), P2Mode::program23(), {"MIN"}, false},
        {"Otv", flagsOf(false, true, true), P2Mode::program2(), {"OTV"}, false},
        {"Min", flagsOf(false, false, true), P2Mode::program23(), {"MIN"}, false},
        {"Otherwise", flagsOf(false, false, false), P2Mode::program2(), {"MOB"}, false},
    };
    for (const AreaCase &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.informations.clear();
        forms::DataEntryController w(declareS2Terv(c.mode, c.flags, opener), db(), session, dialogs);
        ASSERT_OK(w.open());
        EXPECT_EQ(lookupIds(w, QStringLiteral("tblFTER")), c.areas);
        // No "no goals" message is expected while the area list is not empty.
        EXPECT_TRUE(dialogs.informations.isEmpty());
    }
}

TEST_P(S2PersonsTest, AnSzfpInstitutionWithoutGoalsSeesNoAreaAndIsToldWhy)
{
    // The only goal belongs to kOther, so the session's institution has none. The list stays
    // empty, and exactly one information carrying noGoalsMessage() is shown.
    insertGoal(QStringLiteral("P21_PROJ"), QStringLiteral("A1"), kOther);
    forms::DataEntryController w(declareS2Terv(P2Mode::program2(), flagsOf(true, false, false), opener), db(), session,
                                 dialogs);
    ASSERT_OK(w.open());
    EXPECT_TRUE(lookupIds(w, QStringLiteral("tblFTER")).isEmpty());
    EXPECT_EQ(dialogs.informations, QStringList{noGoalsMessage()});
}

TEST_P(S2PersonsTest, ANewModeTwoRowStaysInItsList)
{
    insertGoal(QStringLiteral("P22_PROJ"), QStringLiteral("MIN"));
    const auto programme = insertRow(QStringLiteral("P2_PRG"), {{QStringLiteral("NEV"), QStringLiteral("Minőség")},
                                                               {QStringLiteral("P2_FTER_ID"), QStringLiteral("MIN")}});
    // An A1 plan row already exists; the program23 window must not list it, hence the 0 rows at
    // open.
    insertRow(QStringLiteral("P2_TERV"), {{QStringLiteral("P2_FTER_ID"), QStringLiteral("A1")}});
    forms::DataEntryController w(declareS2Terv(P2Mode::program23(), flagsOf(true, false, false), opener), db(), session,
                                 dialogs);
    ASSERT_OK(w.open());
    EXPECT_EQ(w.dataset().rowCount(), 0);
    ASSERT_OK(w.insert());
    // MIN is the only area this window offers, since the P22_PROJ goal is MIN.
    ASSERT_OK(w.setEditorValue(QStringLiteral("P2_FTER_ID"), QStringLiteral("MIN")));
    ASSERT_OK(w.setEditorValue(QStringLiteral("P2_PRG_ID"), programme));
    ASSERT_OK(w.post());
    EXPECT_EQ(w.dataset().rowCount(), 1);
    // NEV is never set by the test. After post it holds the name of the chosen programme, read
    // back through P2_PRG_ID.
    EXPECT_EQ(w.value(QStringLiteral("NEV")).toString(), QStringLiteral("Minőség"));
}

// --- The two-stage check -------------------------------------------------------------------------------

struct MeasureCase {
    const char *name;
    QVariantMap values;
    QString message; ///< empty: saved
};

// Stage one message: a plan measure is given and its realised counterpart is empty.
const QString kPlanWithoutRealised = QStringLiteral("Ha van terv, akkor a megvalósult nem lehet üres!");
// Stage two message: a realised measure is given and its plan is empty or 0.
const QString kRealisedWithoutPlan = QStringLiteral("Ha van megvalósult akkor a terv nem lehet 0!");

TEST_P(S2PersonsTest, PlannedAndRealisedAreCheckedInTwoStages)
{
    // Measures come in TERV (plan) and MEGV (realised) pairs. Stage one rejects a plan with no
    // realised value, and a realised 0 still counts as given. Stage two rejects a realised value
    // whose plan is 0 or empty. In FirstStageWinsOverALaterMeasure, MEGVKOZRLETSZ=4 alone would
    // fail stage two, and TERVRESZVORA=8 with no MEGVRESZVORA fails stage one. The stage one
    // message is the one reported.
    const MeasureCase cases[] = {
        {"ZeroRealisedIsNotEmpty", {{"TERVKOZRLETSZ", 3}, {"MEGVKOZRLETSZ", 0}}, {}},
        {"EmptyRealised", {{"TERVKOZRLETSZ", 3}}, kPlanWithoutRealised},
        {"RealisedWithZeroPlan", {{"TERVRESZVNAP", 0}, {"MEGVRESZVNAP", 5}}, kRealisedWithoutPlan},
        {"RealisedWithEmptyPlan", {{"MEGVKOZRORA", 2}}, kRealisedWithoutPlan},
        {"FirstStageWinsOverALaterMeasure", {{"MEGVKOZRLETSZ", 4}, {"TERVRESZVORA", 8}}, kPlanWithoutRealised},
        {"EverythingGiven", {{"TERVKOZRLETSZ", 3}, {"MEGVKOZRLETSZ", 2}, {"TERVRESZVORA", 10}, {"MEGVRESZVORA", 12}}, {}},
        {"Nothing", {}, {}},
    };
    forms::DataEntryController w(declareS2Terv(P2Mode::program2(), flagsOf(false, false, false), opener), db(), session,
                                 dialogs);
    ASSERT_OK(w.open());
    for (const MeasureCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_OK(w.insert());
        ASSERT_OK(w.setEditorValue(QStringLiteral("P2_FTER_ID"), QStringLiteral("MOB")));
        // QVariantMap iterates in key order, so measures are entered alphabetically. The expected
        // messages do not depend on that order.
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            ASSERT_OK(w.setEditorValue(it.key(), it.value()));
        Status s = w.post();
        if (c.message.isEmpty()) {
            ASSERT_OK(s);
        } else {
            // A refused post leaves the row in edit mode. Cancelling it drops the unsaved row
            // before the next case inserts.
            EXPECT_EQ(s.message(), c.message);
            EXPECT_TRUE(w.isEditing());
            w.cancel();
        }
    }
    // Three cases expect no message (ZeroRealisedIsNotEmpty, EverythingGiven and Nothing), so
    // exactly three rows are saved.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from P2_TERV")).toInt(), 3);
}

TEST_P(S2PersonsTest, ProgrammesButtonOpensTheProgrammesOfTheModeAndRereadsThem)
{
    session.flags.isSZFP2 = true;
    insertGoal(QStringLiteral("P22_PROJ"), QStringLiteral("MIN"));
    forms::DataEntryController w(declareS2Terv(P2Mode::program23(), session.flags, opener), db(), session, dialogs);
    ASSERT_OK(w.open());
    // The programmes button is disabled while browsing and enabled only once a row is being
    // inserted.
    EXPECT_FALSE(w.isEnabled(QStringLiteral("btnPrg")));
    ASSERT_OK(w.insert());
    EXPECT_TRUE(w.isEnabled(QStringLiteral("btnPrg")));
    // trigger calls this while the child programmes window is open. The new programme is given a
    // name only, with no area.
    opener.whileOpen = [](forms::DataEntryController &programmes) {
        ASSERT_OK(programmes.insert());
        ASSERT_OK(programmes.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Minőségügy")));
        ASSERT_OK(programmes.post());
    };
    ASSERT_OK(w.trigger(QStringLiteral("btnPrg")));
    EXPECT_EQ(opener.shown, QStringList{QStringLiteral("Programok")});
    // After the child closes, the parent's qryPRG lookup is read again and shows the programme
    // added in the child.
    EXPECT_EQ(lookupIds(w, QStringLiteral("qryPRG"), QStringLiteral("NEV")), QStringList{QStringLiteral("Minőségügy")});
    // The child was opened for program23, so the programme it saved got area MIN.
    EXPECT_EQ(scalar(QStringLiteral("select P2_FTER_ID from P2_PRG")).toString().trimmed(), QStringLiteral("MIN"));
}

// Registers every test above once for each database engine the macro covers.
ZORVAT_INSTANTIATE_ENGINES(S2PersonsTest);

} // namespace
