// The data module's recalculation writes the institution's inspection amounts into its
// INTEZM row, on every engine: the supported headcount, the support due and the per-head
// support (contracts of 2005 only, and not for a headcount of 0).
#include "InspectionFixture.h"
#include "RecordingDialogs.h"

#include <schemes/p1/P1DataModule.h>

#include <QSqlQuery>

using namespace zorvat;

namespace {

class RecalcInspectionAmountsTest : public test::P1InspectionTest {
protected:
    struct Written {
        QVariant headcount; ///< DT_TAMTANLETSZ
        QVariant due;       ///< ELLALAPJANJAROTAM
        QVariant perHead;   ///< DT_ELLFAJLTAM
    };

    Written written(int institution)
    {
        auto q = db().query(QStringLiteral("select DT_TAMTANLETSZ, ELLALAPJANJAROTAM, DT_ELLFAJLTAM from INTEZM where ID=:ID"),
                            {{QStringLiteral("ID"), institution}});
        EXPECT_TRUE(q.isOk()) << q.message().toStdString();
        if (!q)
            return {};
        QSqlQuery query = std::move(q).value();
        EXPECT_TRUE(query.next());
        return {query.value(0), query.value(1), query.value(2)};
    }

    void recalc(int institution)
    {
        p1::P1DataModule module(db(), dialogs);
        ASSERT_OK(module.openForInstitution(institution));
        dialogs.statuses.clear(); // opening shows its own
        dialogs.statusHidden = 0;
        ASSERT_OK(module.recalcInspectionAmounts());
    }

    // Support 600 000 of accepted assets 1 000 000, committed own contribution 400 000:
    // with one asset of accepted value 150 000 not viewable, 450 000 is due.
    void addSupported(int id, const QString &contract)
    {
        addInstitution(id, {{"SZERZSZ4", contract}, {"DT_ELFOGOSSZ", 600000.0}, {"DT_ELFOGESZKERTEK", 1000000.0},
                            {"DT_SZERZONRESZOSSZ", 400000.0}, {"DT_MAXTAMFO", 100000.0}, {"DT_ELLFAJLTAM", 1.0},
                            {"ELLALAPJANJAROTAM", 1.0}, {"DT_TAMTANLETSZ", 99}});
        addAsset(id, QStringLiteral("AB/1"), {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 7}, {"BRERTEK", 150000.0}, {"TELJFIGYERTEK", 150000.0}});
        addAsset(id, QStringLiteral("AB/2"), {{"ELOTALALT", 1}, {"BRERTEK", 850000.0}, {"TELJFIGYERTEK", 850000.0}});
    }

    test::RecordingDialogs dialogs;
};

TEST_P(RecalcInspectionAmountsTest, WritesTheAmountsOfAContractOf2005)
{
    addSupported(5, QStringLiteral("DT-0001/2005"));
    addHeadcount(5, QStringLiteral("33 5211 01"), 3, 3);
    addHeadcount(5, QStringLiteral("54 5244 01"), 5, 0);
    addSupported(6, QStringLiteral("DT-0002/2005")); // another institution: untouched

    recalc(5);
    const Written w = written(5);
    EXPECT_EQ(w.headcount.toInt(), 8);
    EXPECT_DOUBLE_EQ(w.due.toDouble(), 450000);
    EXPECT_DOUBLE_EQ(w.perHead.toDouble(), 75000); // 600 000 / 8
    EXPECT_EQ(dialogs.statuses, QStringList({QStringLiteral("Arány újraszámítás...")}));
    EXPECT_EQ(dialogs.statusHidden, 1);

    const Written other = written(6);
    EXPECT_EQ(other.headcount.toInt(), 99);
    EXPECT_DOUBLE_EQ(other.due.toDouble(), 1);
}

TEST_P(RecalcInspectionAmountsTest, TheExcessPerHeadIsRepaidUnder2005Only)
{
    // 8 heads at most 50 000 each: 200 000 of the support exceeds the maximum.
    for (const auto &[id, contract] : {std::pair{5, "DT-0001/2005"}, std::pair{6, "DT-0002/2008"}}) {
        addSupported(id, QString::fromLatin1(contract));
        setColumns(id, {{"DT_MAXTAMFO", 50000.0}});
        addHeadcount(id, QStringLiteral("33 5211 01"), 8, 8);
        recalc(id);
    }
    EXPECT_DOUBLE_EQ(written(5).due.toDouble(), 250000); // 600 000 - (150 000 + 200 000)
    EXPECT_DOUBLE_EQ(written(6).due.toDouble(), 450000);
    EXPECT_TRUE(written(6).perHead.isNull());
}

TEST_P(RecalcInspectionAmountsTest, ClearsThePerHeadSupportWithoutAHeadcount)
{
    addSupported(5, QStringLiteral("DT-0001/2005"));
    addHeadcount(5, QStringLiteral("33 5211 01"), 0, 0);
    addSupported(6, QStringLiteral("DT-0002/2005")); // no headcount rows at all

    recalc(5);
    recalc(6);
    EXPECT_EQ(written(5).headcount.toInt(), 0);
    EXPECT_FALSE(written(5).headcount.isNull());
    EXPECT_TRUE(written(5).perHead.isNull());
    EXPECT_TRUE(written(6).headcount.isNull());
    EXPECT_TRUE(written(6).perHead.isNull());
    // 2005 with no heads: the whole support exceeds the maximum per head.
    EXPECT_DOUBLE_EQ(written(5).due.toDouble(), 0);
}

TEST_P(RecalcInspectionAmountsTest, EmptyAmountsCountAsZero)
{
    // No master amounts at all, an asset without values, a sale without a date.
    addInstitution(5, {{"SZERZSZ4", QStringLiteral("DT-0001/2005")}, {"ELLALAPJANJAROTAM", 1.0}});
    addAsset(5, QStringLiteral("AB/1"), {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 7}});
    addAsset(5, QStringLiteral("AB/2"), {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 6}, {"HIANYVIFIZ", 1}});
    recalc(5);
    const Written w = written(5);
    EXPECT_FALSE(w.due.isNull());
    EXPECT_DOUBLE_EQ(w.due.toDouble(), 0);
    EXPECT_TRUE(w.headcount.isNull());
    EXPECT_TRUE(w.perHead.isNull());
}

TEST_P(RecalcInspectionAmountsTest, WithoutAnInstitutionNothingIsWritten)
{
    addSupported(5, QStringLiteral("DT-0001/2005"));
    p1::P1DataModule module(db(), dialogs);
    ASSERT_OK(module.recalcInspectionAmounts());
    EXPECT_DOUBLE_EQ(written(5).due.toDouble(), 1);
    EXPECT_TRUE(dialogs.statuses.isEmpty());
}

ZORVAT_INSTANTIATE_ENGINES(RecalcInspectionAmountsTest);

} // namespace
