// The demo rows of the statement and the headcount windows: every list has something to
// show and every rule of the group window a case.
#include "P1VoltWindowTest.h"

#include <schemes/p1volt/P1VoltDemoData.h>
#include <schemes/p1volt/S1IntezmNyil.h>
#include <schemes/p1volt/S4KiegAtir.h>
#include <schemes/p1volt/STanuloLetsz2.h>

namespace zorvat::test {
namespace {

using namespace p1volt;

// Seeds regions 1–4 and institutions 11 and 12, each with a FELADAT row of type 4 and element 1.
// Only then does it write the demo data over them.
class P1VoltStatementDemoDataTest : public P1VoltDatabaseTest {
protected:
    void SetUp() override
    {
        P1VoltDatabaseTest::SetUp();
        for (int region = 1; region <= 4; ++region)
            ASSERT_OK(db().insert(QStringLiteral("REGIO"), {{QStringLiteral("ID"), region}, {QStringLiteral("NEV"), QStringLiteral("Régió %1").arg(region)}}));
        for (int id : {11, 12}) {
            insertInstitution(id);
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("FLTIPUS_ID"), 4},
                                                             {QStringLiteral("FLELEM_ID"), 1}}));
        }
        // The demo writer runs last, after the regions and institutions it is written alongside.
        ASSERT_OK(P1VoltDemoData(db()).write());
    }

    // Binds the institution to :I, so every query passed here must use that placeholder.
    int count(const QString &sql, int institution)
    {
        return scalar(sql, {{QStringLiteral("I"), institution}}).toInt();
    }

    // Members are initialised in declaration order. `dialogs` is therefore constructed before
    // `opener`, which is built from it.
    Session session;
    RecordingDialogs dialogs;
    RecordingOpener opener{dialogs};
};

// For both institutions, every one of the nine statement buttons must be enabled. Each must open a
// list that the demo data fills with at least one row.
TEST_P(P1VoltStatementDemoDataTest, EveryButtonOfTheStatementOpensAListWithRows)
{
    for (int id : {11, 12}) {
        SCOPED_TRACE(id);
        session.setInstitution(id);
        S1IntezmNyil statement(db(), session, dialogs, opener);
        ASSERT_OK(statement.open());
        QList<int> rows;
        // The row count of each opened list is recorded while that list is shown. After the nine
        // triggers there must be exactly nine entries.
        opener.whileOpen = [&rows](forms::DataEntryController &list) { rows << list.dataset().rowCount(); };
        for (const QString &b : {S1IntezmNyil::workshopsButton, S1IntezmNyil::fundButton, S1IntezmNyil::refundsButton,
                                 S1IntezmNyil::examinationsButton, S1IntezmNyil::redirectionsButton, S1IntezmNyil::otherTrainingButton,
                                 S1IntezmNyil::adultTrainingButton, S1IntezmNyil::changesButton, S1IntezmNyil::materialsButton}) {
            SCOPED_TRACE(b.toStdString());
            EXPECT_TRUE(statement.isEnabled(b));
            ASSERT_OK(statement.trigger(b));
        }
        ASSERT_EQ(rows.size(), 9);
        for (int n : rows)
            EXPECT_GT(n, 0);
        // `rows` belongs to this loop iteration. Clearing the callback keeps it from holding a
        // reference to it after the iteration ends.
        opener.whileOpen = {};
    }
}

TEST_P(P1VoltStatementDemoDataTest, GroupRowsCoverEveryCaseOfTheGroupWindow)
{
    const int id = 11;
    const char *const stems[] = {"TANSZERZ", "HIANYSZAK", "SZAKMUNK", "SZAKKOZEP", "EMHALLGATO", "HALLGATO", "KIEGKEPZ"};
    // Builds 21 column names (each stem with suffix 0, 1 or 2, such as TANSZERZ0). Each must be
    // positive in at least one row of institution 11.
    for (const char *stem : stems)
        for (int p = 0; p <= 2; ++p)
            EXPECT_GT(count(QStringLiteral("select count(*) from EBTANULOLETSZ2 where INTEZM_ID=:I and %1%2>0").arg(QString::fromLatin1(stem)).arg(p), id), 0)
                << stem << p;
    for (int type : {1, 2, 3})
        EXPECT_GT(count(QStringLiteral("select count(*) from EBTANULOLETSZ2 where INTEZM_ID=:I and SPECOKTTIP_ID=%1").arg(type), id), 0) << type;
    // A shortage trade, and one group chosen twice.
    EXPECT_GT(count(QStringLiteral("select count(*) from EBTANULOLETSZ2 where INTEZM_ID=:I and HIANYSZAK0>0 "
                                   "and OKJ_ID in (select OKJ_ID from HIANYOKJ)"),
                    id),
              0);
    // The subquery keeps each TANCSOP_ID used by more than one row. At least one such group is
    // required.
    EXPECT_GT(count(QStringLiteral("select count(*) from (select TANCSOP_ID from EBTANULOLETSZ2 where INTEZM_ID=:I "
                                   "group by TANCSOP_ID having count(*)>1) G"),
                    id),
              0);
    // An instructor given more days by his groups than he worked.
    auto mismatches = dayMismatches(db(), id);
    // The day check must succeed and report at least one instructor. The text must contain the
    // expected name with both of their day counts.
    ASSERT_OK(mismatches.status());
    ASSERT_FALSE(mismatches->isEmpty());
    EXPECT_TRUE(dayMismatchText(*mismatches).contains(QString::fromUtf8("Kovács Béla: 40-50;")));
    // Partner headcounts and redirections.
    EXPECT_EQ(count(QStringLiteral("select count(*) from EBTANULOLETSZ where INTEZM_ID=:I"), id), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KIEGATIR where INTEZM_ID=:I"), id), 2);
}

// Both institutions are seeded identically in SetUp. The difference, a positive total for 11 and
// zero for 12, comes only from the demo data.
TEST_P(P1VoltStatementDemoDataTest, OneInstitutionCannotFillTheRedirections)
{
    auto open = redirectionLinesTotal(db(), 11);
    ASSERT_OK(open.status());
    EXPECT_GT(*open, 0);
    auto closed = redirectionLinesTotal(db(), 12);
    ASSERT_OK(closed.status());
    EXPECT_EQ(*closed, 0);
}

// Registers the parameterised suite for each engine the macro provides.
ZORVAT_INSTANTIATE_ENGINES(P1VoltStatementDemoDataTest);

} // namespace
} // namespace zorvat::test
