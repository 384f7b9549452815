#include "P2TestDatabase.h"

#include <schemes/p2/P2DemoData.h>
#include <schemes/p2/S2StatementLists.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

class P2StatementDemoDataTest : public test::P2DatabaseTest {
protected:
    void SetUp() override
    {
        test::P2DatabaseTest::SetUp();
        for (const auto &[id, element] : {std::pair{kInstitution, 1}, std::pair{kInstitution, 3}, std::pair{kOther, 2}})
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), id},
                                                              {QStringLiteral("FLTIPUS_ID"), 2},
                                                              {QStringLiteral("FLELEM_ID"), element}}));
    }

    int count(const QString &sql) { return scalar(sql).toInt(); }
};

// The statement, programme, person and training rows of the demo show the windows' rules,
// and writing the demo again gives the same rows.
TEST_P(P2StatementDemoDataTest, CoversTheStatementAndTrainingRules)
{
    ASSERT_OK(P2DemoData(db()).write());
    for (StatementList list : kStatementLists) {
        const QString table = statementListTable(list);
        EXPECT_GT(count(QStringLiteral("select count(*) from %1 where INTEZM_ID=7 and ALPRG=1").arg(table)), 0) << table.toStdString();
        EXPECT_GT(count(QStringLiteral("select count(*) from %1 where INTEZM_ID=7 and ALPRG=2").arg(table)), 0) << table.toStdString();
    }
    // A full check on the odd institution, a partial one on the even; a balanced regrouping.
    EXPECT_EQ(count(QStringLiteral("select P2_TELJESELL2 from INTEZM where ID=7")), 1);
    EXPECT_EQ(count(QStringLiteral("select P2_TELJESELL2 from INTEZM where ID=8")), 0);
    EXPECT_EQ(count(QStringLiteral("select P2_ATCSOP1OSSZEG2 + P2_ATCSOP2OSSZEG2 from INTEZM where ID=7")),
              count(QStringLiteral("select P2_ATCSOP4OSSZEG2 from INTEZM where ID=7")));
    EXPECT_EQ(count(QStringLiteral("select P2_VOLTATCSOP31 from INTEZM where ID=7")), 1);
    // Programmes of each mode's area, a person row whose realised days have no plan.
    EXPECT_EQ(count(QStringLiteral("select count(*) from P2_PRG where INTEZM_ID=7 and P2_FTER_ID='MIN'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from P2_PRG where INTEZM_ID=7 and P2_FTER_ID<>'MIN'")), 3);
    EXPECT_GT(count(QStringLiteral("select count(*) from P2_TERV where TERVRESZVNAP=0 and MEGVRESZVNAP>0")), 0);
    // Training data of Program #2 only.
    EXPECT_EQ(count(QStringLiteral("select count(*) from P21_KEPZES where INTEZM_ID=7")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from P21_RESZTV where INTEZM_ID=7 and P21_TANTARGY2_ID is not null")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from P21_OKTNYELV where INTEZM_ID=7")), 2);

    const int rows = count(QStringLiteral("select count(*) from P2_SZLAELT"));
    ASSERT_OK(P2DemoData(db()).write());
    EXPECT_EQ(count(QStringLiteral("select count(*) from P2_SZLAELT")), rows);
    EXPECT_EQ(count(QStringLiteral("select count(*) from P2_PRG where INTEZM_ID=7")), 5);
}

ZORVAT_INSTANTIATE_ENGINES(P2StatementDemoDataTest);

} // namespace
