/*
 * Runs P1DataModule::checkHeadcountTotals over a table of cases, each one on every available
 * engine. Each case adds two GFORMA rows, its own institution and institution 500 with the case's
 * form, and the case's rows in DT_LETSZ and DT_SZLETSZ, plus one stray row for institution 500 in
 * each table. The test compares the check's proceed flag and its two totals with the case, expects
 * the mismatch message among the error dialogs exactly when the case says so, and expects no
 * question ever to be asked.
 */
#include "P1TestDatabase.h"
#include "RecordingDialogs.h"

#include <schemes/p1/P1DataModule.h>

#include <memory>

using namespace zorvat;
using namespace zorvat::p1;

namespace {

// The exact text the check is expected to record through dialogs.errors on a mismatch.
const QString mismatch = QStringLiteral("A két létszám részletező (I. és II.) összesenje nem azonos. JAVÍTSA!");

// A QVariant per column lets a case leave a cell null.
struct Row {
    QVariant a, b, c; // TAM1..3 or LETSZ1..3
};

struct HeadcountCase {
    const char *name;
    int institution;
    int form;
    QList<Row> tableOne;
    QList<Row> tableTwo;
    bool proceed;
    bool message;
    // Totals add all three columns over the institution's rows, with nulls counted as 0: {10, 12,
    // 9} gives 31.
    qint64 tableOneTotal;
    qint64 tableTwoTotal;
};

// Every case runs on every engine: the fixture takes its engine from the tuple.
class HeadcountCheckCases : public ::testing::TestWithParam<std::tuple<test::Engine, HeadcountCase>> {
protected:
    void SetUp() override
    {
        // Each parameter gets its own database on the p1 catalog; the ASSERT in SetUp stops the
        // test if it could not be created.
        m_db = std::make_unique<test::TestDatabase>(std::get<0>(GetParam()), &test::p1Catalog());
        ASSERT_TRUE(m_db->error().isEmpty()) << m_db->error().toStdString();
    }
    db::Database &db() { return m_db->db(); }
    std::unique_ptr<test::TestDatabase> m_db;
};

TEST_P(HeadcountCheckCases, ComparesTablesOneAndTwo)
{
    const HeadcountCase &c = std::get<1>(GetParam());
    // GFORMA 21 has GT 0 and 23 has GT 1; the cases expect the comparison to stop anything only
    // under form 23, and form 99 matches neither row.
    ASSERT_OK(db().insert(QStringLiteral("GFORMA"), {{QStringLiteral("ID"), 21}, {QStringLiteral("NEV"), QStringLiteral("Iskola")}, {QStringLiteral("GT"), 0}}));
    ASSERT_OK(db().insert(QStringLiteral("GFORMA"), {{QStringLiteral("ID"), 23}, {QStringLiteral("NEV"), QStringLiteral("Kft.")}, {QStringLiteral("GT"), 1}}));
    // Institution 500 gets the same form, so its rows would change the result under the same rules
    // if they were counted.
    for (int id : {c.institution, 500})
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), id}, {QStringLiteral("NEV"), QStringLiteral("Intézmény")},
                                                         {QStringLiteral("GFORMA_ID"), c.form}}));
    for (const Row &r : c.tableOne)
        ASSERT_OK(db().insert(QStringLiteral("DT_LETSZ"), {{QStringLiteral("INTEZM_ID"), c.institution}, {QStringLiteral("TAM1"), r.a},
                                                           {QStringLiteral("TAM2"), r.b}, {QStringLiteral("TAM3"), r.c}}));
    int ordinal = 0;
    for (const Row &r : c.tableTwo) {
        ++ordinal;
        // The ordinal makes ID and DT_SZFAJTA_ID unique per row: institution 7's second row gets
        // ID 70002 and kind 1602.
        ASSERT_OK(db().insert(QStringLiteral("DT_SZLETSZ"), {{QStringLiteral("ID"), c.institution * 10000 + ordinal},
                                                             {QStringLiteral("INTEZM_ID"), c.institution},
                                                             {QStringLiteral("DT_SZFAJTA_ID"), 1600 + ordinal},
                                                             {QStringLiteral("LETSZ1"), r.a}, {QStringLiteral("LETSZ2"), r.b},
                                                             {QStringLiteral("LETSZ3"), r.c}}));
    }
    // Another institution's rows never count.
    ASSERT_OK(db().insert(QStringLiteral("DT_LETSZ"), {{QStringLiteral("INTEZM_ID"), 500}, {QStringLiteral("TAM1"), 99}}));
    // ID 5000001 stays clear of the ordinal IDs of institutions 7 and 79.
    ASSERT_OK(db().insert(QStringLiteral("DT_SZLETSZ"), {{QStringLiteral("ID"), 5000001}, {QStringLiteral("INTEZM_ID"), 500}, {QStringLiteral("LETSZ2"), 77}}));

    test::RecordingDialogs dialogs;
    P1DataModule module(db(), dialogs);
    auto check = module.checkHeadcountTotals(c.institution);
    ASSERT_OK(check);
    EXPECT_EQ(check->proceed, c.proceed);
    EXPECT_EQ(check->tableOneTotal, c.tableOneTotal);
    EXPECT_EQ(check->tableTwoTotal, c.tableTwoTotal);
    // The mismatch message must be the only error recorded, and it appears at most once.
    EXPECT_EQ(dialogs.errors, c.message ? QStringList{mismatch} : QStringList{});
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

// ColumnsSwapped totals 31 on both sides, yet {10, 12, 9} against {12, 10, 9} differ column by
// column, so it stops. In EmptyHeadcountsCountAsZero the column sums are 0, 5, 5 on both sides, so
// it proceeds. Institution 79 gets the message but proceeds, and form 99 is never compared.
const HeadcountCase headcountCases[] = {
    {"SchoolWithDifferentTables", 7, 21, {{10, 12, 9}}, {{1, 2, 3}}, true, false, 31, 6},
    {"SchoolWithoutTableTwo", 7, 21, {{10, 12, 9}}, {}, true, false, 31, 0},
    {"BusinessWithEqualTotals", 7, 23, {{10, 12, 9}, {5, 0, 5}}, {{9, 7, 8}, {4, 3, 5}, {2, 2, 1}}, true, false, 41, 41},
    {"BusinessWithADifferentSecondColumn", 7, 23, {{10, 12, 9}}, {{10, 11, 9}}, false, true, 31, 30},
    // The sums are equal, the columns are not: each pair is compared.
    {"BusinessWithColumnsSwapped", 7, 23, {{10, 12, 9}}, {{12, 10, 9}}, false, true, 31, 31},
    // A business that has not filled in table II yet is stopped: the missing table counts as 0.
    {"BusinessWithoutTableTwoYet", 7, 23, {{10, 12, 9}}, {}, false, true, 31, 0},
    {"BusinessWithTableTwoOfZeros", 7, 23, {{10, 12, 9}}, {{0, 0, 0}, {0, 0, 0}}, false, true, 31, 0},
    {"EmptyHeadcountsCountAsZero", 7, 23, {{QVariant(), 5, 5}}, {{0, QVariant(), 5}, {0, 5, QVariant()}}, true, false, 10, 10},
    {"NoHeadcountsAtAll", 7, 23, {}, {}, true, false, 0, 0},
    {"InstitutionSeventyNineGoesOnAfterTheMessage", 79, 23, {{10, 12, 9}}, {{1, 1, 1}}, true, true, 31, 3},
    {"UnknownFormOfBusinessIsNoBusiness", 7, 99, {{10, 12, 9}}, {{1, 1, 1}}, true, false, 31, 3},
};

// Combine pairs every available engine with every case; each name joins the case name with an
// engine suffix, where any engine other than Sqlite is labelled Postgres.
INSTANTIATE_TEST_SUITE_P(Cases, HeadcountCheckCases,
                         ::testing::Combine(::testing::ValuesIn(test::availableEngines()), ::testing::ValuesIn(headcountCases)),
                         [](const ::testing::TestParamInfo<std::tuple<test::Engine, HeadcountCase>> &info) {
                             return std::string(std::get<1>(info.param).name)
                                 + (std::get<0>(info.param) == test::Engine::Sqlite ? "_Sqlite" : "_Postgres");
                         });

} // namespace
