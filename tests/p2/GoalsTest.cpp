#include "P2TestDatabase.h"

#include <schemes/p2/P2SettlementLines.h>
#include <schemes/p2/S2Proj.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

const QString p21 = QStringLiteral("P21_EBEV");
const QString p22 = QStringLiteral("P22_EBEV");
const QList<int> summaryLines{86, 87, 88, 89, 90};

// Five consecutive line numbers from first, e.g. 11 gives 11, 12, 13, 14, 15. The tests pair A1
// with 11, A2 with 16, A3 with 21 and MIN with 51.
QList<int> areaLines(int first)
{
    return {first, first + 1, first + 2, first + 3, first + 4};
}

class GoalsTest : public test::P2DatabaseTest {};

TEST_P(GoalsTest, AnInstitutionWithoutGoalsKeepsOnlyTheSummaryLines)
{
    insertLine(p21, 11);
    ASSERT_OK(syncSettlementLines(db(), P2Mode::program2(), kInstitution, dialogs));
    EXPECT_EQ(lines(p21), summaryLines);
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_P(GoalsTest, EveryGoalGetsTheLinesOfItsArea)
{
    insertGoal(QStringLiteral("P21_PROJ"), QStringLiteral("A1"));
    insertGoal(QStringLiteral("P21_PROJ"), QStringLiteral("A3"));
    insertGoal(QStringLiteral("P22_PROJ"), QStringLiteral("MIN"));
    // Program 2 mode reads P21_PROJ and fills P21_EBEV, while program23 mode reads P22_PROJ and
    // fills P22_EBEV, so each call is needed for its own table.
    ASSERT_OK(syncSettlementLines(db(), P2Mode::program2(), kInstitution, dialogs));
    ASSERT_OK(syncSettlementLines(db(), P2Mode::program23(), kInstitution, dialogs));
    EXPECT_EQ(lines(p21), areaLines(11) + areaLines(21) + summaryLines);
    EXPECT_EQ(lines(p22), areaLines(51) + summaryLines);
    // A created line's id is kInstitution * 10000 plus its line number, here plus 21.
    EXPECT_EQ(scalar(QStringLiteral("select ID from P21_EBEV where P2_EBEVSZOV_ID=21")).toInt(), kInstitution * 10000 + 21);
    // The lines are recomputed: the computed ones hold 0, not nothing.
    EXPECT_EQ(lineValue(p21, 88, "ELLENORZENDO").toDouble(), 0);
    EXPECT_FALSE(lineValue(p21, 88, "ELLENORZENDO").isNull());
    // Only the given institution's lines are touched; kOther has none.
    EXPECT_TRUE(lines(p21, kOther).isEmpty());

    // Run again: nothing more, nothing asked.
    ASSERT_OK(syncSettlementLines(db(), P2Mode::program2(), kInstitution, dialogs));
    EXPECT_EQ(lines(p21), areaLines(11) + areaLines(21) + summaryLines);
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

// A dropped goal whose lines hold nothing goes without a question.
TEST_P(GoalsTest, EmptyLinesOfADroppedGoalGoSilently)
{
    insertGoal(QStringLiteral("P21_PROJ"), QStringLiteral("A1"));
    for (int line : areaLines(11) + areaLines(16) + summaryLines)
        insertLine(p21, line);
    ASSERT_OK(syncSettlementLines(db(), P2Mode::program2(), kInstitution, dialogs));
    EXPECT_EQ(lines(p21), areaLines(11) + summaryLines);
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

// A dropped goal whose lines hold amounts, findings or cost rows: the user is asked; Yes
// drops the lines with their findings and cost rows, No keeps them all.
TEST_P(GoalsTest, ADroppedGoalWithEnteredValuesIsDroppedOnlyOnYes)
{
    // No runs first, then Yes. Each pass empties the three tables so the Yes pass does not see
    // what the No pass kept.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        ASSERT_OK(db().execute(QStringLiteral("delete from P21_EBEV")));
        ASSERT_OK(db().execute(QStringLiteral("delete from P21_MEGALL")));
        ASSERT_OK(db().execute(QStringLiteral("delete from P2_SZEMKTG")));
        for (int line : areaLines(16) + summaryLines)
            insertLine(p21, line);
        ASSERT_OK(db().execute(QStringLiteral("update P21_EBEV set ELFOG=5000 where P2_EBEVSZOV_ID=17")));
        ASSERT_OK(db().insert(QStringLiteral("P21_MEGALL"), {{QStringLiteral("ID"), 70001},
                                                             {QStringLiteral("INTEZM_ID"), kInstitution},
                                                             {QStringLiteral("P2_EBEVSZOV_ID"), 16},
                                                             {QStringLiteral("KIFOGOSSZEG"), -100}}));
        insertRow(QStringLiteral("P2_SZEMKTG"), {{QStringLiteral("P2_FTER_ID"), QStringLiteral("A2")}, {QStringLiteral("BERKTG"), 100}});
        // The other mode's cost rows (MIN) are not this mode's to drop.
        insertRow(QStringLiteral("P2_SZEMKTG"), {{QStringLiteral("P2_FTER_ID"), QStringLiteral("MIN")}, {QStringLiteral("BERKTG"), 100}});
        dialogs.questions.clear();
        // One queued answer for the one question the sync is expected to ask.
        dialogs.answers = {yes ? zorvat::Answer::Yes : zorvat::Answer::No};

        ASSERT_OK(syncSettlementLines(db(), P2Mode::program2(), kInstitution, dialogs));

        ASSERT_EQ(dialogs.questions.size(), 1);
        EXPECT_TRUE(dialogs.questions.first().contains(QStringLiteral("(2 sor, 1 tételes költség)")))
            << dialogs.questions.first().toStdString();
        if (yes) {
            EXPECT_EQ(lines(p21), summaryLines);
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from P21_MEGALL")).toInt(), 0);
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from P2_SZEMKTG where P2_FTER_ID='A2'")).toInt(), 0);
        } else {
            // The lines holding something stay, the empty ones go.
            EXPECT_EQ(lines(p21), QList<int>({16, 17}) + summaryLines);
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from P21_MEGALL")).toInt(), 1);
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from P2_SZEMKTG where P2_FTER_ID='A2'")).toInt(), 1);
        }
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from P2_SZEMKTG where P2_FTER_ID='MIN'")).toInt(), 1);
    }
}

TEST_P(GoalsTest, TheWindowOffersTheContractsAreasAndUpdatesTheLinesAtClose)
{
    // With this flag the window offers three areas, matching the first rule of areaFilter.
    session.flags.isSZFP2 = true;
    {
        S2Proj window(P2Mode::program2(), db(), session, dialogs);
        ASSERT_OK(window.open());
        EXPECT_EQ(window.lookupDataset(QStringLiteral("areas"))->rowCount(), 3);
        ASSERT_OK(window.insert());
        ASSERT_OK(window.setEditorValue(QStringLiteral("P2_FTER_ID"), QStringLiteral("A2")));
        ASSERT_OK(window.setEditorValue(QStringLiteral("KEZDDAT"), QStringLiteral("2010.09.01")));
        ASSERT_OK(window.post());
        // The test name puts the line update at close, so requestClose has to accept and
        // syncStatus has to succeed before the lines are checked outside the block.
        EXPECT_TRUE(window.requestClose());
        ASSERT_OK(window.syncStatus());
    }
    EXPECT_EQ(lines(p21), areaLines(16) + summaryLines);
}

TEST_P(GoalsTest, AMinOrMobInstitutionCannotAddOrDeleteItsGoal)
{
    session.flags.isMIN31 = true;
    insertGoal(QStringLiteral("P22_PROJ"), QStringLiteral("MIN"));
    S2Proj window(P2Mode::program23(), db(), session, dialogs);
    ASSERT_OK(window.open());
    // With isMIN31 set, insert and remove are refused with their messages and the window stays
    // browsing. Editing is still allowed, but the area is locked while the end date stays
    // editable.
    EXPECT_EQ(window.insert().message(), QStringLiteral("MIN és MOB esetén nem vihet fel újat!"));
    EXPECT_TRUE(window.isBrowsing());
    EXPECT_EQ(window.remove().message(), QStringLiteral("MIN és MOB esetén nem törölhet!"));
    ASSERT_OK(window.edit());
    EXPECT_FALSE(window.isEditable(QStringLiteral("P2_FTER_ID")));
    EXPECT_TRUE(window.isEditable(QStringLiteral("VEGDAT")));
}

TEST(GoalsAreas, TheFirstRuleThatHoldsWins)
{
    struct Case {
        ContractFlags flags;
        const char *filter;
    };
    // Rules are tried in order: SZFP2 wins over every other flag, MIN31 with OTV2 gives OTV, and
    // MIN31 alone gives MIN. MOB2, or no flag at all, falls back to MOB.
    const Case cases[] = {
        {{.isSZFP2 = true, .isMIN31 = true, .isOTV2 = true}, "ID='A1' or ID='A2' or ID='A3'"},
        {{.isMIN31 = true, .isOTV2 = true}, "ID='OTV'"},
        {{.isMIN31 = true}, "ID='MIN'"},
        {{.isMOB2 = true}, "ID='MOB'"},
        {{}, "ID='MOB'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(S2Proj::areaFilter(c.flags).toStdString(), c.filter);
}

ZORVAT_INSTANTIATE_ENGINES(GoalsTest);

} // namespace
