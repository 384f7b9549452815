/*
 * Tests three operations on an institution's support targets (DT_KEPZSZAK): mirroring them from
 * its trades (DT_LETSZ), checking whether all of them have ended, and clearing their end dates.
 * Each test runs once per engine the fixture is instantiated for. The helpers write trades and
 * targets straight into the tables. Targets are read back as a multiset of tuples, so row order
 * does not matter but duplicates still count. The concurrency test runs two threads, each on its
 * own connection, and then checks the state through the fixture's connection.
 */
#include "P1TestDatabase.h"
#include "RecordingDialogs.h"

#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/P1Queries.h>

#include <atomic>
#include <set>
#include <thread>
#include <tuple>

using namespace zorvat;
using namespace zorvat::p1;

namespace {

// A support target as read back: qualification, trade group, name, end date.
using Target = std::tuple<QString, int, QString, QDate>;

// Fixture that adds table helpers to the shared P1 database test; its dialogs object records any
// dialog a module opens.
class TrainingTargetsTest : public test::P1DatabaseTest {
protected:
    test::RecordingDialogs dialogs;

    // Inserts one trade row; passing QVariant() for the qualification or group stores a null, and
    // TAM1 is always 10.
    void insertTrade(int institution, const QVariant &qualification, const QVariant &group, const QVariant &name)
    {
        ASSERT_OK(db().insert(QStringLiteral("DT_LETSZ"), {{QStringLiteral("INTEZM_ID"), institution}, {QStringLiteral("OKJ_ID"), qualification},
                                                           {QStringLiteral("SZMCSOP_ID"), group}, {QStringLiteral("SZAKMANEV"), name},
                                                           {QStringLiteral("TAM1"), 10}}));
    }
    // Inserts one target row; an invalid default date is stored as null in MEGSZDAT, any other
    // date goes through dateValue.
    void insertTarget(int institution, const QVariant &qualification, const QVariant &group, const QVariant &name,
                      const QDate &ended = QDate())
    {
        ASSERT_OK(db().insert(QStringLiteral("DT_KEPZSZAK"), {{QStringLiteral("INTEZM_ID"), institution}, {QStringLiteral("OKJ_ID"), qualification},
                                                              {QStringLiteral("SZMCSOP_ID"), group}, {QStringLiteral("SZAKMANEV"), name},
                                                              {QStringLiteral("MEGSZDAT"), ended.isValid() ? dateValue(ended) : QVariant()}}));
    }
    // Reads one institution's targets; a null group becomes -1 and a null qualification an empty
    // QString, so that null and empty rows compare equal in the expected sets.
    std::multiset<Target> targets(int institution)
    {
        std::multiset<Target> out;
        auto q = db().query(QStringLiteral("select OKJ_ID, SZMCSOP_ID, SZAKMANEV, MEGSZDAT from DT_KEPZSZAK where INTEZM_ID=:IntId"),
                            {{QStringLiteral("IntId"), institution}});
        EXPECT_TRUE(q.isOk()) << q.message().toStdString();
        // On a failed query a non-fatal failure has already been recorded and an empty set is
        // returned, so the caller's comparison fails too.
        if (!q)
            return out;
        // Moves the QSqlQuery out of the result before stepping through its rows.
        QSqlQuery query = std::move(q).value();
        while (query.next())
            out.insert({query.value(0).toString(), query.value(1).isNull() ? -1 : query.value(1).toInt(), query.value(2).toString(),
                        readDate(query.value(3))});
        return out;
    }
};

// Two clients each sync ten times, wiping the targets on every even round, and neither may see a
// failure; afterwards one target per distinct trade must remain, three in all.
TEST_P(TrainingTargetsTest, TwoClientsOpeningTheTargetsAtOnceAddEachTargetOnce)
{
    insertInstitution(7);
    insertTrade(7, QStringLiteral("33 5211 01"), 5, QStringLiteral("Gépi forgácsoló"));
    insertTrade(7, QStringLiteral("31 5211 09"), 5, QStringLiteral("Hegesztő"));
    insertTrade(7, QVariant(), 7, QStringLiteral("Informatika"));
    // Atomic because both threads increment it.
    std::atomic<int> failures{0};
    auto client = [&] {
        // Each thread works through its own connection, so the statements of the two clients
        // interleave in the database.
        auto own = testDb().openAnotherConnection();
        for (int i = 0; i < 10; ++i) {
            // Each opening of the window starts from no targets at all.
            if (i % 2 == 0)
                (void)own->execute(QStringLiteral("delete from DT_KEPZSZAK where INTEZM_ID=7"));
            if (!syncTrainingTargets(*own, 7))
                ++failures;
        }
    };
    std::thread a(client);
    std::thread b(client);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // A final sync through the fixture's connection runs after both threads have joined, and the
    // count is checked after it.
    ASSERT_OK(syncTrainingTargets(db(), 7));
    EXPECT_EQ(targets(7).size(), 3u);
}

// The two identical trades yield one target, and the null and empty qualifications of
// "Informatika" yield one target that keeps its June date. The name is part of the match, so the
// group 9 target named "Régi név" is replaced by a new, undated "Új szakmacsoport" target.
TEST_P(TrainingTargetsTest, SynchronisingMirrorsTheTradesAndKeepsEndDates)
{
    const QDate may(2010, 5, 1);
    const QDate june(2010, 6, 30);
    insertTrade(7, QStringLiteral("33 5211 01"), 5, QStringLiteral("Gépi forgácsoló"));
    insertTrade(7, QStringLiteral("33 5211 01"), 5, QStringLiteral("Gépi forgácsoló")); // the same trade twice
    insertTrade(7, QStringLiteral("31 5211 09"), 5, QStringLiteral("Hegesztő"));
    insertTrade(7, QVariant(), 7, QStringLiteral("Informatika"));
    insertTrade(7, QStringLiteral(""), 7, QStringLiteral("Informatika")); // an empty qualification is none
    insertTrade(7, QVariant(), QVariant(), QStringLiteral("Csak név"));
    insertTrade(7, QVariant(), 9, QStringLiteral("Új szakmacsoport"));

    insertTarget(7, QStringLiteral("31 5211 09"), 5, QStringLiteral("Hegesztő"), may);       // kept, with its date
    insertTarget(7, QStringLiteral("33 5424 01"), 11, QStringLiteral("Asztalos"), may);      // trade gone: deleted
    insertTarget(7, QVariant(), 7, QStringLiteral("Informatika"), june);                     // kept
    insertTarget(7, QVariant(), QVariant(), QStringLiteral("Csak név"), june);               // kept: no group on either side
    insertTarget(7, QVariant(), 9, QStringLiteral("Régi név"));                               // pair gone: deleted
    insertTarget(8, QStringLiteral("33 5424 01"), 11, QStringLiteral("Asztalos"), may);      // another institution

    P1DataModule module(db(), dialogs);
    ASSERT_OK(module.syncTrainingTargets(7));
    const std::multiset<Target> expected{
        {QStringLiteral("33 5211 01"), 5, QStringLiteral("Gépi forgácsoló"), QDate()},
        {QStringLiteral("31 5211 09"), 5, QStringLiteral("Hegesztő"), may},
        {QString(), 7, QStringLiteral("Informatika"), june},
        {QString(), -1, QStringLiteral("Csak név"), june},
        {QString(), 9, QStringLiteral("Új szakmacsoport"), QDate()},
    };
    EXPECT_EQ(targets(7), expected);
    // Institution 8's target is outside the sync and survives.
    EXPECT_EQ(targets(8).size(), 1u);

    // Nothing changes on a second run, not even the keys.
    const qint64 keys = count(QStringLiteral("select sum(ID) from DT_KEPZSZAK where INTEZM_ID=7"));
    ASSERT_OK(module.syncTrainingTargets(7));
    EXPECT_EQ(targets(7), expected);
    EXPECT_EQ(count(QStringLiteral("select sum(ID) from DT_KEPZSZAK where INTEZM_ID=7")), keys);
}

// Once no trades exist, even a target that has an end date is deleted.
TEST_P(TrainingTargetsTest, WithoutTradesEveryTargetGoes)
{
    insertTarget(7, QStringLiteral("33 5211 01"), 5, QStringLiteral("Gépi forgácsoló"), QDate(2010, 5, 1));
    insertTarget(7, QVariant(), 7, QStringLiteral("Informatika"));
    P1DataModule module(db(), dialogs);
    ASSERT_OK(module.syncTrainingTargets(7));
    EXPECT_TRUE(targets(7).empty());
}

// Each case gets its own institution, 101 to 105. An ended target at institution + 1000 checks
// that other institutions are not counted. The "no targets" case shows that an empty set counts as
// not ended.
TEST_P(TrainingTargetsTest, AllTargetsEndedOnlyWhenThereAreTargetsAndEachHasAnEndDate)
{
    struct Case {
        const char *name;
        QList<QDate> ends; // invalid: not ended
        bool allEnded;
    };
    const Case cases[] = {
        {"no targets", {}, false},
        {"one ended", {QDate(2010, 5, 1)}, true},
        {"all ended", {QDate(2010, 5, 1), QDate(2010, 9, 1)}, true},
        {"one still running", {QDate(2010, 5, 1), QDate()}, false},
        {"none ended", {QDate()}, false},
    };
    P1DataModule module(db(), dialogs);
    // Incremented before use, so the first case gets 101.
    int institution = 100;
    for (const Case &c : cases) {
        ++institution;
        for (const QDate &end : c.ends)
            insertTarget(institution, QStringLiteral("33 5211 01"), 5, QStringLiteral("Gépi forgácsoló"), end);
        // Another institution's ended target changes nothing.
        insertTarget(institution + 1000, QStringLiteral("33 5211 01"), 5, QStringLiteral("Gépi forgácsoló"), QDate(2010, 1, 1));
        auto ended = module.allTrainingTargetsEnded(institution);
        ASSERT_OK(ended);
        EXPECT_EQ(*ended, c.allEnded) << c.name;
    }
}

// count(MEGSZDAT) counts only non-null dates. So 0 means every date of institution 7 was cleared,
// 2 for count(*) means no row was deleted, and 1 means institution 8 kept its date.
TEST_P(TrainingTargetsTest, ClearingEndDatesTouchesOnlyTheInstitution)
{
    insertTarget(7, QStringLiteral("33 5211 01"), 5, QStringLiteral("Gépi forgácsoló"), QDate(2010, 5, 1));
    insertTarget(7, QVariant(), 7, QStringLiteral("Informatika"), QDate(2010, 6, 1));
    insertTarget(8, QStringLiteral("33 5211 01"), 5, QStringLiteral("Gépi forgácsoló"), QDate(2010, 5, 1));
    P1DataModule module(db(), dialogs);
    ASSERT_OK(module.clearTrainingTargetEndDates(7));
    EXPECT_EQ(count(QStringLiteral("select count(MEGSZDAT) from DT_KEPZSZAK where INTEZM_ID=7")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_KEPZSZAK where INTEZM_ID=7")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(MEGSZDAT) from DT_KEPZSZAK where INTEZM_ID=8")), 1);
}

// Registers the suite for each supported engine.
ZORVAT_INSTANTIATE_ENGINES(TrainingTargetsTest);

} // namespace
