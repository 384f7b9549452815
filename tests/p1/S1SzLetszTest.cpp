/*
 * Tests the window over DT_SZLETSZ built from declareS1SzLetsz, and seedHeadcountTableTwo, which
 * gives each contract kind one row per institution. Opening the window leaves the three kinds with
 * zero headcounts. Later openings and direct seeding add only the kinds still missing and keep the
 * rows already there. The rows helper reads an institution's rows back as strings, so whole tables
 * compare in one assertion. One test runs the seeding from two connections at once to show that
 * racing clients neither fail nor duplicate rows.
 */
#include "P1WindowTest.h"

#include <schemes/p1/S1SzLetsz.h>

#include <QSqlQuery>
#include <atomic>
#include <thread>

using namespace zorvat;
using namespace zorvat::p1;
using forms::DataEntryController;

namespace {

class S1SzLetszTest : public test::P1WindowTest {
protected:
    std::unique_ptr<DataEntryController> window()
    {
        // Unlike the other windows of these tests, this declaration takes no contract flags and no
        // module.
        return std::make_unique<DataEntryController>(declareS1SzLetsz(), db(), session, dialogs);
    }

    // "ID:kind:LETSZ1/LETSZ2/LETSZ3" per row of an institution, in key order.
    QStringList rows(int institution)
    {
        // Ordered by ID, so the comparison does not depend on the order in which the engine
        // returns rows.
        auto q = db().query(QStringLiteral("select ID, DT_SZFAJTA_ID, LETSZ1, LETSZ2, LETSZ3 from DT_SZLETSZ "
                                           "where INTEZM_ID=:IntId order by ID"),
                            {{QStringLiteral("IntId"), institution}});
        EXPECT_TRUE(q.isOk()) << q.message().toStdString();
        QStringList out;
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot return from a function that
        // yields a value; a failed query gives an empty list.
        if (!q)
            return out;
        QSqlQuery query = std::move(q).value();
        while (query.next())
            out << QStringLiteral("%1:%2:%3/%4/%5")
                       .arg(query.value(0).toLongLong())
                       .arg(query.value(1).toInt())
                       .arg(query.value(2).toInt())
                       .arg(query.value(3).toInt())
                       .arg(query.value(4).toInt());
        return out;
    }
};

TEST_P(S1SzLetszTest, OpeningGivesEveryContractKindOneRowOnce)
{
    auto w = window();
    ASSERT_OK(w->open());
    // The seeded rows take IDs 70001 to 70003 for kinds 1601 to 1603, all headcounts 0.
    const QStringList seeded{QStringLiteral("70001:1601:0/0/0"), QStringLiteral("70002:1602:0/0/0"),
                             QStringLiteral("70003:1603:0/0/0")};
    EXPECT_EQ(rows(kInstitution), seeded);
    EXPECT_EQ(w->dataset().rowCount(), 3);
    EXPECT_EQ(w->value(QStringLiteral("NEV")).toString(), QStringLiteral("Tanulószerződés"));
    // Seeding is per institution: the other institution gets nothing from this opening.
    EXPECT_TRUE(rows(kOtherInstitution).isEmpty());

    // An edited headcount survives the next opening, which adds nothing.
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("LETSZ2"), 14));
    ASSERT_OK(w->post());
    // The first window is closed and destroyed, so the second opening runs its own seeding pass
    // over the edited table.
    ASSERT_TRUE(w->requestClose());
    w.reset();
    auto again = window();
    ASSERT_OK(again->open());
    EXPECT_EQ(rows(kInstitution), (QStringList{QStringLiteral("70001:1601:0/14/0"), seeded.at(1), seeded.at(2)}));
}

TEST_P(S1SzLetszTest, AKindWithoutARowGetsOneAndTheOthersAreKept)
{
    // Kind 1602 already has a row with 3/4/5; seeding must add 1601 and 1603 around it and leave
    // it untouched.
    insertRow(QStringLiteral("DT_SZLETSZ"), {{QStringLiteral("ID"), 70002}, {QStringLiteral("DT_SZFAJTA_ID"), 1602},
                                             {QStringLiteral("LETSZ1"), 3}, {QStringLiteral("LETSZ2"), 4}, {QStringLiteral("LETSZ3"), 5}});
    ASSERT_OK(seedHeadcountTableTwo(db(), kInstitution));
    EXPECT_EQ(rows(kInstitution), (QStringList{QStringLiteral("70001:1601:0/0/0"), QStringLiteral("70002:1602:3/4/5"),
                                               QStringLiteral("70003:1603:0/0/0")}));
}

TEST_P(S1SzLetszTest, TwoClientsOpeningTheTableAtOnceSeedItOnceWithoutAnError)
{
    std::atomic<int> failures{0};
    // Each client opens its own connection, so the two seedings run concurrently. Even rounds
    // delete the rows first, so both threads often try to insert the same missing kinds.
    auto client = [&] {
        auto own = testDb().openAnotherConnection();
        for (int i = 0; i < 10; ++i) {
            if (i % 2 == 0)
                (void)own->execute(QStringLiteral("delete from DT_SZLETSZ where INTEZM_ID=7"));
            if (!seedHeadcountTableTwo(*own, kInstitution))
                ++failures;
        }
    };
    std::thread a(client);
    std::thread b(client);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    ASSERT_OK(seedHeadcountTableTwo(db(), kInstitution));
    // Three rows after the race means neither client added a duplicate.
    EXPECT_EQ(rows(kInstitution).size(), 3);
}

// A row is saved only with some headcount.
struct SaveCase {
    const char *name;
    int letsz1, letsz2, letsz3;
    bool saved;
};

TEST_P(S1SzLetszTest, ARowOfZerosCannotBeSaved)
{
    // The cases run in order on the same row 70001. The refused zeros are cancelled, then each
    // saved case overwrites the one before it.
    const SaveCase cases[] = {
        {"all zero", 0, 0, 0, false},
        {"first year only", 2, 0, 0, true},
        {"last year only", 0, 0, 7, true},
    };
    auto w = window();
    ASSERT_OK(w->open());
    // Rows come only from seeding, so the window allows neither insert nor delete.
    EXPECT_FALSE(w->isInsertAllowed());
    EXPECT_FALSE(w->isDeleteAllowed());
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_OK(w->edit());
        ASSERT_OK(w->setEditorValue(QStringLiteral("LETSZ1"), c.letsz1));
        ASSERT_OK(w->setEditorValue(QStringLiteral("LETSZ2"), c.letsz2));
        ASSERT_OK(w->setEditorValue(QStringLiteral("LETSZ3"), c.letsz3));
        Status s = w->post();
        if (c.saved) {
            ASSERT_OK(s);
            // count returns the single value of the select, here the sum of the three headcounts:
            // 2 + 0 + 0 = 2, then 0 + 0 + 7 = 7.
            EXPECT_EQ(count(QStringLiteral("select LETSZ1 + LETSZ2 + LETSZ3 from DT_SZLETSZ where ID=70001")),
                      c.letsz1 + c.letsz2 + c.letsz3);
        } else {
            EXPECT_EQ(s.message(), QStringLiteral("Létszám kitöltése kötelező!"));
            EXPECT_TRUE(w->isEditing());
            w->cancel();
        }
    }
}

ZORVAT_INSTANTIATE_ENGINES(S1SzLetszTest);

} // namespace
