/*
 * Tests per-institution ID blocks for tables keyed by program-assigned IDs. Institution 7 owns
 * 70001..79999, and nextId gives the institution's highest ID plus one, or the block's first ID
 * when it has no rows. The fixture runs on each engine, with one XT_MEGALL table holding a key,
 * INTEZM_ID and SZOVEG. The tests cover a full block, IDs too large for 32 bits, table names that
 * are not declared, and clients inserting at the same time through insertWithNextId.
 * NextIdRuleTest checks the arithmetic of nextIdAfter alone.
 */
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/CoreSchema.h>
#include <db/NextId.h>

#include <QSet>
#include <thread>

using namespace zorvat;
using namespace zorvat::db;

namespace {

const SchemaCatalog &findingsCatalog()
{
    static const SchemaCatalog catalog = [] {
        SchemaCatalog c;
        c.addModule(coreSchemaModule());
        SchemaModule m;
        m.name = QStringLiteral("test");
        m.tables << TableBuilder(QStringLiteral("XT_MEGALL")).key().integer(QStringLiteral("INTEZM_ID")).text(QStringLiteral("SZOVEG"), 50);
        c.addModule(m);
        return c;
    }();
    return catalog;
}

class NextIdTest : public test::DatabaseTest {
protected:
    const SchemaCatalog *catalog() const override { return &findingsCatalog(); }
    // Inserts a row with an explicit ID, bypassing nextId, to set up a table state.
    void addRow(int id, int institution)
    {
        ASSERT_OK(db().insert(QStringLiteral("XT_MEGALL"), {{QStringLiteral("ID"), id}, {QStringLiteral("INTEZM_ID"), institution}}));
    }
};

TEST_P(NextIdTest, FirstRowOfAnInstitutionStartsItsBlock)
{
    // 120001 lies in institution 12's block, so institution 7 still starts at 70001.
    addRow(120001, 12); // another institution's rows do not count
    auto id = nextId(db(), QStringLiteral("XT_MEGALL"), 7);
    ASSERT_OK(id);
    EXPECT_EQ(*id, 70001);
}

TEST_P(NextIdTest, GapsAreNotReused)
{
    addRow(70001, 7);
    // The free IDs 70002..70004 stay unused, because only the maximum counts.
    addRow(70005, 7);
    auto id = nextId(db(), QStringLiteral("XT_MEGALL"), 7);
    ASSERT_OK(id);
    EXPECT_EQ(*id, 70006);
}

TEST_P(NextIdTest, AFullBlockIsRefusedInsteadOfTakingTheNextInstitutions)
{
    // 79999 is the last ID of the block; after it is taken, neither call may move on into 80000.
    addRow(79998, 7);
    auto last = nextId(db(), QStringLiteral("XT_MEGALL"), 7);
    ASSERT_OK(last);
    EXPECT_EQ(*last, 79999);
    addRow(79999, 7);
    auto full = nextId(db(), QStringLiteral("XT_MEGALL"), 7);
    ASSERT_FALSE(full.isOk());
    EXPECT_TRUE(full.message().contains(QStringLiteral("nem vehető fel több megállapítás"))) << full.message().toStdString();
    EXPECT_FALSE(insertWithNextId(db(), QStringLiteral("XT_MEGALL"), 7, {{QStringLiteral("INTEZM_ID"), 7}}).isOk());
    auto count = db().scalar(QStringLiteral("SELECT count(*) FROM XT_MEGALL WHERE ID >= 80000"));
    ASSERT_OK(count);
    EXPECT_EQ(count->toInt(), 0);
}

TEST_P(NextIdTest, LargeInstitutionIdsDoNotWrapAround)
{
    // 214 748 × 10 000 + 1 still fits the 32-bit key; 300 000 × 10 000 would wrap around
    // into somebody else's block in 32-bit arithmetic: it is refused instead.
    auto id = insertWithNextId(db(), QStringLiteral("XT_MEGALL"), 214748, {{QStringLiteral("INTEZM_ID"), 214748}});
    ASSERT_OK(id);
    EXPECT_EQ(*id, Q_INT64_C(2147480001));
    auto tooLarge = nextId(db(), QStringLiteral("XT_MEGALL"), 300000);
    EXPECT_FALSE(tooLarge.isOk());
}

TEST_P(NextIdTest, UndeclaredTableNamesAreRefused)
{
    EXPECT_FALSE(nextId(db(), QStringLiteral("XT_MEGALL; DROP TABLE INTEZM"), 7).isOk());
    // A declared table that has no INTEZM_ID column is refused as well.
    EXPECT_FALSE(nextId(db(), QStringLiteral("CEG"), 7).isOk()); // no INTEZM_ID
}

TEST_P(NextIdTest, InsertWithNextIdSkipsAnIdTakenByAnotherClient)
{
    // Another client has taken 70001 while this one still computes from an empty table.
    auto other = testDb().openAnotherConnection();
    ASSERT_TRUE(other->isOpen());
    // An open transaction holds 70001 uncommitted while the client below computes its ID.
    ASSERT_OK(other->beginTransaction());
    ASSERT_OK(other->insert(QStringLiteral("XT_MEGALL"), {{QStringLiteral("ID"), 70001}, {QStringLiteral("INTEZM_ID"), 7}}));

    // The result starts as an error, so it only passes if the thread assigns a success.
    Result<qint64> mine = Error{};
    std::thread client([&] {
        // Connections belong to the thread that opens them.
        auto own = testDb().openAnotherConnection();
        mine = insertWithNextId(*own, QStringLiteral("XT_MEGALL"), 7, {{QStringLiteral("INTEZM_ID"), 7}, {QStringLiteral("SZOVEG"), QStringLiteral("második")}});
    });
    // The pause gives the client thread time to reach its insert while the other transaction is
    // still open.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_OK(other->commit());
    client.join();
    ASSERT_OK(mine);
    // The client must end up with the next free ID instead of failing on 70001.
    EXPECT_EQ(*mine, 70002);
    auto count = db().scalar(QStringLiteral("SELECT count(*) FROM XT_MEGALL WHERE INTEZM_ID=7"));
    ASSERT_OK(count);
    EXPECT_EQ(count->toInt(), 2);
}

TEST_P(NextIdTest, TwoClientsAddingFindingsAtOnceLoseNone)
{
    // Two threads of 25 inserts each must give 50 distinct IDs spanning 70001..70050, with no
    // failed insert.
    constexpr int perClient = 25;
    std::atomic<int> failures{0};
    auto work = [&](const QString &who) {
        auto own = testDb().openAnotherConnection();
        for (int i = 0; i < perClient; ++i)
            if (!insertWithNextId(*own, QStringLiteral("XT_MEGALL"), 7, {{QStringLiteral("INTEZM_ID"), 7}, {QStringLiteral("SZOVEG"), who}}))
                ++failures;
    };
    std::thread a(work, QStringLiteral("a"));
    std::thread b(work, QStringLiteral("b"));
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    auto ids = db().query(QStringLiteral("SELECT ID FROM XT_MEGALL ORDER BY ID"));
    ASSERT_OK(ids);
    QSet<int> seen;
    while (ids.value().next())
        seen.insert(ids.value().value(0).toInt());
    EXPECT_EQ(seen.size(), 2 * perClient);
    EXPECT_TRUE(seen.contains(70001));
    EXPECT_TRUE(seen.contains(70000 + 2 * perClient));
}

ZORVAT_INSTANTIATE_ENGINES(NextIdTest);

TEST(NextIdRuleTest, BlockStartOrMaximumPlusOne)
{
    // With no rows the result is institution × 10000 + 1, for example 7 → 70001 and 12 → 120001;
    // otherwise it is the maximum plus one, 70005 → 70006.
    EXPECT_EQ(nextIdAfter(7, 0), 70001);
    EXPECT_EQ(nextIdAfter(12, 0), 120001);
    EXPECT_EQ(nextIdAfter(7, 70005), 70006);
}

} // namespace
