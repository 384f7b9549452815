// The Program #3 demo rows: what they cover.
#include "P3TestDatabase.h"

#include <schemes/p3/P3DemoData.h>

namespace zorvat::test {
namespace {

class P3DemoDataTest : public P3DatabaseTest {
protected:
    void SetUp() override
    {
        P3DatabaseTest::SetUp();
        // A type 3 task, a type 2 element 5 task (Program #3's contract), and a Program #2 one.
        const std::tuple<int, int, int> tasks[] = {{10, 3, 1}, {9, 2, 5}, {4, 2, 1}};
        for (const auto &[institution, type, element] : tasks) {
            insertInstitution(institution);
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), institution},
                                                             {QStringLiteral("FLTIPUS_ID"), type},
                                                             {QStringLiteral("FLELEM_ID"), element}}));
        }
    }
};

TEST_P(P3DemoDataTest, CoversWhatTheWindowsShow)
{
    // The demo set is written over emptied tables, catalogues included.
    for (const char *table : {"FT_EBEVSZOV", "FT_KODOK", "TEAOR"})
        ASSERT_OK(db().execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(table))));
    p3::P3DemoData demo(db());
    ASSERT_OK(demo.write());
    ASSERT_OK(demo.write()); // written again over itself
    EXPECT_EQ(*demo.institutions(), (QList<int>{9, 10}));
    EXPECT_EQ(scalar(QStringLiteral("select count(distinct INTEZM_ID) from FT_EBEV")).toInt(), 2);
    for (int institution : {9, 10}) {
        SCOPED_TRACE(institution);
        const QVariantMap id{{QStringLiteral("I"), institution}};
        // The full catalogue but one line.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_EBEV where INTEZM_ID=:I"), id).toInt(),
                  int(p3::catalogueLines().size()) - 1);
        EXPECT_TRUE(lineValue(institution, p3::P3DemoData::lineWithoutRow(), QStringLiteral("ID")).isNull());
        // Professions of every training time; groups of odd and even half-years.
        EXPECT_EQ(scalar(QStringLiteral("select count(distinct KEPZIDO) from FT_OKTSZAKM where INTEZM_ID=:I"), id).toInt(), 6);
        EXPECT_EQ(scalar(QStringLiteral("select count(distinct FT_EVFOLY_ID % 2) from FT_OKTCSOP where INTEZM_ID=:I"), id).toInt(), 2);
        EXPECT_EQ(scalar(QStringLiteral("select count(distinct IDOSZAK) from FT_LETSZ where INTEZM_ID=:I"), id).toInt(), 2);
        // Headcounts: the first date differs (a generated finding), the second does not.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_MEGALL where INTEZM_ID=:I and GEPI=1 and FT_EBEVSZOV_ID in (9, 12)"), id).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("select FT_EBEVSZOV_ID from FT_MEGALL where INTEZM_ID=:I and FT_MEGALLMOD_ID=310"), id).toInt(), 9);
        // Invoices of all three groups, every kind of acceptance, their findings.
        EXPECT_EQ(scalar(QStringLiteral("select count(distinct MELLSSZ) from FT_SZLA where INTEZM_ID=:I"), id).toInt(), 3);
        EXPECT_EQ(scalar(QStringLiteral("select count(distinct FT_SZLAKAPCS_ID) from FT_SZLA where INTEZM_ID=:I"), id).toInt(), 3);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_PNR where INTEZM_ID=:I"), id).toInt(), 4);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_MEGALL where INTEZM_ID=:I and GEPI=1 and FT_EBEVSZOV_ID in (17, 28, 34)"), id).toInt(),
                  scalar(QStringLiteral("select count(*) from FT_SZLA where INTEZM_ID=:I and FT_SZLAKAPCS_ID<>201"), id).toInt());
        // HELL follows the findings; "12." is above its maximum.
        EXPECT_DOUBLE_EQ(lineValue(institution, 17, QStringLiteral("HELL")).toDouble(),
                         scalar(QStringLiteral("select sum(KIFOGOSSZEG) from FT_MEGALL where INTEZM_ID=:I and FT_EBEVSZOV_ID=17"), id).toDouble());
        EXPECT_GT(lineValue(institution, 14, QStringLiteral("HELLELFOG")).toDouble(),
                  lineValue(institution, 10, QStringLiteral("HELLELFOG")).toDouble() * 24000);
        EXPECT_FALSE(scalar(QStringLiteral("select SZERZSZ33 from INTEZM where ID=:I"), id).toString().isEmpty());
    }
    // Checked fully (9), partly (10).
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_EBEV E join FT_EBEVSZOV S on S.ID=E.FT_EBEVSZOV_ID "
                                    "where E.INTEZM_ID=9 and S.NEMLEHETELL=0 and E.ELLENORZOTT=0")).toInt(),
              0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_EBEV where INTEZM_ID=10 and ELLENORZOTT=1")).toInt(), 3);
}

ZORVAT_INSTANTIATE_ENGINES(P3DemoDataTest);

} // namespace
} // namespace zorvat::test
