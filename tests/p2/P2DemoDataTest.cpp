#include "P2TestDatabase.h"

#include <schemes/p2/P2DemoData.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

class P2DemoDataTest : public test::P2DatabaseTest {
protected:
    void SetUp() override
    {
        test::P2DatabaseTest::SetUp();
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set SZERZSZ2='OTV-2-0008' where ID=8")));
        for (const auto &[id, element] : {std::pair{kInstitution, 1}, std::pair{kInstitution, 3}, std::pair{kOther, 2}})
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), id},
                                                              {QStringLiteral("FLTIPUS_ID"), 2},
                                                              {QStringLiteral("FLELEM_ID"), element}}));
    }

    int count(const QString &sql) { return scalar(sql).toInt(); }
};

// The demo rows show every rule of the windows, and writing them again gives the same rows.
TEST_P(P2DemoDataTest, CoversEveryRule)
{
    ASSERT_OK(P2DemoData(db()).write());
    EXPECT_EQ(count(QStringLiteral("select count(*) from P21_PROJ where INTEZM_ID=7")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from P22_PROJ where INTEZM_ID=7")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from P21_PROJ where INTEZM_ID=8 and P2_FTER_ID='OTV'")), 1);
    EXPECT_EQ(lines(QStringLiteral("P22_EBEV")), QList<int>({51, 52, 53, 54, 55, 86, 87, 88, 89, 90}));
    // Generated findings, hand-made ones with the special reasons, notes.
    EXPECT_GT(count(QStringLiteral("select count(*) from P21_MEGALL where GEPI=1")), 0);
    for (int reason : {105, 109, 110, 113, 118})
        EXPECT_GT(count(QStringLiteral("select count(*) from P21_MEGALL where P2_MEGALLMOD_ID=%1").arg(reason)), 0) << reason;
    EXPECT_GT(count(QStringLiteral("select count(*) from P22_MEGALL where FELJEGYZES=1")), 0);
    // Costs in full, in part, not at all, a correction, a difference under half a forint.
    for (int acceptance : {201, 202, 203})
        EXPECT_GT(count(QStringLiteral("select count(*) from P2_SZEMKTG where SZLAKBERKTG_ID=%1").arg(acceptance)), 0) << acceptance;
    EXPECT_GT(count(QStringLiteral("select count(*) from P2_SZEMKTG where P2_MEGALLMOD_ID=118")), 0);
    EXPECT_GT(count(QStringLiteral("select count(*) from P2_DOLKTG where EMOSSZKTG<0 and EMOSSZKTG>-0.5")), 0);
    EXPECT_GT(count(QStringLiteral("select count(*) from P2_DOLKTG where P2_FTER_ID='OTV' and II5>0")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from P2_PNR where INTEZM_ID=7 and TIPUS='E'")), 1);
    // The lines are derived; HELL is the findings' total.
    EXPECT_EQ(lineValue(QStringLiteral("P21_EBEV"), 11, "HELL").toDouble(),
              scalar(QStringLiteral("select sum(KIFOGOSSZEG) from P21_MEGALL where INTEZM_ID=7 and P2_EBEVSZOV_ID=11")).toDouble());
    // The accepted use value is line 88, except where the settlement window is to say it differs.
    EXPECT_EQ(lineValue(QStringLiteral("P21_EBEV"), 88, "ELLENORZENDO", kOther).toDouble(),
              scalar(QStringLiteral("select P2_ELFOGESZKERTEK2 from INTEZM where ID=8")).toDouble());
    EXPECT_EQ(lineValue(QStringLiteral("P21_EBEV"), 88, "ELLENORZENDO").toDouble() + 10000,
              scalar(QStringLiteral("select P2_ELFOGESZKERTEK2 from INTEZM where ID=7")).toDouble());
    // Checked: institution 7 of Program #2 partly (7 % 3 = 1), of 2.3 fully (7 / 2 % 3 = 0).
    EXPECT_EQ(count(QStringLiteral("select count(*) from P21_EBEV where INTEZM_ID=7 and ELLENORZOTT=1")), 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from P22_EBEV where INTEZM_ID=7 and ELLENORZOTT=1")), 5);

    const int findings = count(QStringLiteral("select count(*) from P21_MEGALL"));
    ASSERT_OK(P2DemoData(db()).write());
    EXPECT_EQ(count(QStringLiteral("select count(*) from P21_MEGALL")), findings);
}

ZORVAT_INSTANTIATE_ENGINES(P2DemoDataTest);

} // namespace
