/*
 * Checks, on each database engine, what the Program #2 schema gives a new database. This covers
 * the catalogue of settlement lines, the areas and codes the layout step writes, and the rules the
 * database itself keeps on cost and findings rows. The fixture has already built the schema, so
 * the tests read with scalar and write through insert, insertRow and execute. Calling
 * writeReferenceRows again is shown to add no rows and to keep a text the user edited. The cost
 * and findings tests insert rows without their derived columns and read back what the database
 * filled in.
 */
#include "P2TestDatabase.h"

#include <db/SchemaManager.h>
#include <schemes/p2/P2CostColumns.h>
#include <schemes/p2/P2ReferenceData.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

class P2SchemaTest : public test::P2DatabaseTest {};

TEST_P(P2SchemaTest, TheLayoutStepWritesTheCatalogueAndTheCodes)
{
    // The counts in the database must equal the sizes of the in-code reference lists, so the
    // layout step writes each entry exactly once.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from P2_EBEVSZOV")).toInt(), referenceLines().size());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from P2_FTER")).toInt(), referenceAreas().size());
    // The lines the windows and reports rely on.
    for (int line : {86, 87, 88, 90})
        EXPECT_EQ(scalar(QStringLiteral("select SZAMITOTT from P2_EBEVSZOV where ID=%1").arg(line)).toInt(), 1) << line;
    EXPECT_EQ(scalar(QStringLiteral("select SZAMITOTT from P2_EBEVSZOV where ID=89")).toInt(), 0);
    for (int code : {105, 109, 110, 113, 118, 201, 202, 203})
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from P2_KODOK where ID=%1").arg(code)).toInt(), 1) << code;
    EXPECT_EQ(scalar(QStringLiteral("select NEV from P2_KODOK where ID=203")).toString(), QStringLiteral("részben"));
    // Every area has its block: personnel, material, two more, and its computed total.
    for (const DevelopmentArea &a : referenceAreas()) {
        EXPECT_EQ(costKindOfLine(a.firstLine), CostKind::Personnel) << a.id.toStdString();
        EXPECT_EQ(costKindOfLine(a.firstLine + 1), CostKind::Material) << a.id.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from P2_EBEVSZOV where CIMKE=:A and SZAMITOTT=0"), {{QStringLiteral("A"), a.id}}).toInt(), 4);
        EXPECT_EQ(scalar(QStringLiteral("select ID from P2_EBEVSZOV where CIMKE=:A and SZAMITOTT=1"), {{QStringLiteral("A"), a.id}}).toInt(),
                  a.firstLine + 4);
    }
    // Written again, nothing changes; a text the users changed stays.
    ASSERT_OK(db().execute(QStringLiteral("update P2_KODOK set NEV='saját' where ID=101")));
    // Rewriting may only add missing rows: the count stays equal to referenceCodes, and code 101,
    // renamed just before, keeps the user's text.
    ASSERT_OK(writeReferenceRows(db()));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from P2_KODOK")).toInt(), referenceCodes().size());
    EXPECT_EQ(scalar(QStringLiteral("select NEV from P2_KODOK where ID=101")).toString(), QStringLiteral("saját"));
}

// Whatever writes a cost row, the database keeps its totals and differences.
TEST_P(P2SchemaTest, TheDatabaseKeepsTheCostTotals)
{
    // No totals are given. OSSZKTG = BERKTG + NYUGDIJJ + REPRKTG = 1000 + 270 + 30 = 1300.
    // ELFOSSZKTG = 800 + 270 + 0 = 1070, as the empty ELFREPRKTG counts as 0. Each EM column is
    // the accepted amount less the claimed one: EMOSSZKTG = 1070 - 1300 = -230, EMBERKTG = 800 -
    // 1000 = -200, EMREPRKTG = 0 - 30 = -30.
    const qint64 id = insertRow(QStringLiteral("P2_SZEMKTG"), {{QStringLiteral("P2_FTER_ID"), QStringLiteral("A1")},
                                                               {QStringLiteral("BERKTG"), 1000},
                                                               {QStringLiteral("ELFBERKTG"), 800},
                                                               {QStringLiteral("NYUGDIJJ"), 270},
                                                               {QStringLiteral("ELFNYUGDIJJ"), 270},
                                                               {QStringLiteral("REPRKTG"), 30}});
    auto row = [&](const QString &column) {
        return scalar(QStringLiteral("select %1 from P2_SZEMKTG where ID=:ID").arg(column), {{QStringLiteral("ID"), id}}).toDouble();
    };
    EXPECT_EQ(row("OSSZKTG"), 1300);
    EXPECT_EQ(row("ELFOSSZKTG"), 1070);
    EXPECT_EQ(row("EMOSSZKTG"), -230);
    EXPECT_EQ(row("EMBERKTG"), -200);
    EXPECT_EQ(row("EMREPRKTG"), -30);
    // After this update the accepted amounts equal the claimed ones, so the totals must be
    // recomputed on update as well as on insert: ELFOSSZKTG = 1000 + 270 + 30 = 1300, and every
    // difference is 0.
    ASSERT_OK(db().execute(QStringLiteral("update P2_SZEMKTG set ELFREPRKTG=30, ELFBERKTG=1000 where ID=:ID"), {{QStringLiteral("ID"), id}}));
    EXPECT_EQ(row("ELFOSSZKTG"), 1300);
    EXPECT_EQ(row("EMOSSZKTG"), 0);
    EXPECT_EQ(row("EMBERKTG"), 0);

    // A material cost row: OSSZKTG = IRODASZER + III5 = 100 + 50 = 150. Only ELFIII5 = 20 is
    // accepted, so EMOSSZKTG = 20 - 150 = -130.
    const qint64 invoice = insertRow(QStringLiteral("P2_DOLKTG"), {{QStringLiteral("P2_FTER_ID"), QStringLiteral("OTV")},
                                                                   {QStringLiteral("IRODASZER"), 100},
                                                                   {QStringLiteral("III5"), 50},
                                                                   {QStringLiteral("ELFIII5"), 20}});
    EXPECT_EQ(scalar(QStringLiteral("select OSSZKTG from P2_DOLKTG where ID=:ID"), {{QStringLiteral("ID"), invoice}}).toDouble(), 150);
    EXPECT_EQ(scalar(QStringLiteral("select EMOSSZKTG from P2_DOLKTG where ID=:ID"), {{QStringLiteral("ID"), invoice}}).toDouble(), -130);
}

TEST_P(P2SchemaTest, AFindingGetsTheNextSequenceNumberOfItsLine)
{
    for (int id : {70001, 70002, 70003})
        ASSERT_OK(db().insert(QStringLiteral("P21_MEGALL"), {{QStringLiteral("ID"), id},
                                                             {QStringLiteral("INTEZM_ID"), kInstitution},
                                                             {QStringLiteral("P2_EBEVSZOV_ID"), id == 70002 ? 12 : 11}}));
    // A finding given its own SORSZAM keeps it; the number is filled in only where it is left
    // empty.
    ASSERT_OK(db().insert(QStringLiteral("P21_MEGALL"), {{QStringLiteral("ID"), 70004},
                                                         {QStringLiteral("INTEZM_ID"), kInstitution},
                                                         {QStringLiteral("P2_EBEVSZOV_ID"), 11},
                                                         {QStringLiteral("SORSZAM"), 9}}));
    auto number = [&](int id) { return scalar(QStringLiteral("select SORSZAM from P21_MEGALL where ID=%1").arg(id)).toInt(); };
    EXPECT_EQ(number(70001), 1);
    EXPECT_EQ(number(70002), 1);
    EXPECT_EQ(number(70003), 2);
    EXPECT_EQ(number(70004), 9);
}

ZORVAT_INSTANTIATE_ENGINES(P2SchemaTest);

} // namespace
