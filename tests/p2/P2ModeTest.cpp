/*
 * Table-driven checks of P2Mode: which table and column names each mode tag gives, and how a
 * scheme-2 column is renamed for mode 2.3. They also check that the SQL that S2Megall, S2EBev and
 * S2KtgEll build for mode 2.3 equals their mode-1 text after a fixed textual rewrite. The name and
 * column checks are parameterised suites. The statement checks are plain tests, and one pins the
 * findings query's exact mode-1 text.
 */
#include <schemes/p2/P2Mode.h>
#include <schemes/p2/S2EBev.h>
#include <schemes/p2/S2KtgEll.h>
#include <schemes/p2/S2Megall.h>

#include <gtest/gtest.h>

using namespace zorvat::p2;

namespace {

// One row per mode tag, holding the expected result of each P2Mode name accessor in the order the
// test compares them.
struct NameCase {
    int tag;
    const char *prefix;
    const char *settlement;
    const char *findings;
    const char *goals;
    const char *suffix;
    const char *recalculation;
    const char *lineFilter;
    const char *caption;
};

// Parameterised over NameCase. The tag-0 row shows that a tag other than 2 gives the same names as
// tag 1.
class P2ModeNames : public testing::TestWithParam<NameCase> {};

TEST_P(P2ModeNames, NamesOfTheMode)
{
    const NameCase c = GetParam();
    // Built from the raw tag rather than program2() or program23(), so tags outside 1 and 2 are
    // covered as well.
    const P2Mode mode(c.tag);
    EXPECT_EQ(mode.prefix().toStdString(), c.prefix);
    EXPECT_EQ(mode.settlementTable().toStdString(), c.settlement);
    EXPECT_EQ(mode.findingsTable().toStdString(), c.findings);
    EXPECT_EQ(mode.goalsTable().toStdString(), c.goals);
    EXPECT_EQ(mode.suffix().toStdString(), c.suffix);
    EXPECT_EQ(mode.recalculationName().toStdString(), c.recalculation);
    EXPECT_EQ(mode.lineFilter().toStdString(), c.lineFilter);
    EXPECT_EQ(mode.caption().toStdString(), c.caption);
}

// Tag 2 is Program #2 (2.3); every other tag is Program #2.
INSTANTIATE_TEST_SUITE_P(
    Tags, P2ModeNames,
    testing::Values(NameCase{1, "P21", "P21_EBEV", "P21_MEGALL", "P21_PROJ", "2", "recalcP21_EBEV",
                             "(ESZ.CIMKE<>'MIN' or ESZ.ID>=86)", "Program #2"},
                    NameCase{2, "P22", "P22_EBEV", "P22_MEGALL", "P22_PROJ", "31", "recalcP22_EBEV",
                             "(ESZ.CIMKE='MIN' or ESZ.ID>=86)", "Program #2 (2.3)"},
                    NameCase{0, "P21", "P21_EBEV", "P21_MEGALL", "P21_PROJ", "2", "recalcP21_EBEV",
                             "(ESZ.CIMKE<>'MIN' or ESZ.ID>=86)", "Program #2"}));

// A scheme-2 column name and the name mode 2.3 must turn it into. Mode 1 must return the name
// unchanged.
struct ColumnCase {
    const char *schemeTwo;
    const char *program23;
};

class P2ModeColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(P2ModeColumns, MapsTheColumnOfModeTwo)
{
    const ColumnCase c = GetParam();
    const QString column = QString::fromLatin1(c.schemeTwo);
    EXPECT_EQ(P2Mode::program2().column(column), column);
    EXPECT_EQ(P2Mode::program23().column(column).toStdString(), c.program23);
}

// P2_ATCSOPRG_ID12 becoming P2_ATCSOPRG_ID131 shows that only the trailing 2 is replaced by 31,
// and the 1 before it stays.
INSTANTIATE_TEST_SUITE_P(
    Columns, P2ModeColumns,
    testing::Values(ColumnCase{"P2_SZLAEGYEZ2", "P2_SZLAEGYEZ31"}, ColumnCase{"P2_ATCSOPRG_ID12", "P2_ATCSOPRG_ID131"},
                    ColumnCase{"P2_ATCSOP4OSSZEG2", "P2_ATCSOP4OSSZEG31"}, ColumnCase{"ELTEROKA2", "ELTEROKA31"},
                    ColumnCase{"SZERZSZ2", "SZERZSZ31"}, ColumnCase{"P2_ELFOGESZKERTEK2", "P2_ELFOGESZKERTEK31"},
                    // The columns every scheme shares keep their name.
                    ColumnCase{"ELLALAPJANJAROTAM", "ELLALAPJANJAROTAM"}, ColumnCase{"RESZHELLDAT1", "RESZHELLDAT1"},
                    ColumnCase{"RESZHELY1", "RESZHELY1"}, ColumnCase{"RESZHELLDAT2", "RESZHELLDAT2"},
                    ColumnCase{"RESZHELY2", "RESZHELY2"}));

// The statements the windows build from the mode are what replacing "P21" by "P22" in
// their mode-1 text gives, without any text being searched and replaced.
TEST(P2ModeStatements, ModeTwoIsTheRewriteOfModeOne)
{
    using Build = QString (*)(const P2Mode &);
    const QList<QPair<const char *, Build>> statements{
        {"findings", &S2Megall::sql},
        {"settlement", &S2EBev::sql},
        {"all checked", &S2EBev::setAllCheckedSql},
    };
    for (const auto &[name, build] : statements) {
        const QString one = build(P2Mode::program2());
        QString rewritten = one;
        // The rewrite runs in this order: every P21 becomes P22, then CIMKE<>'MIN' becomes
        // CIMKE='MIN'. Mode 2.3 must match the result exactly, so any other text that depends on
        // the mode in these three statements makes this fail.
        rewritten.replace(QStringLiteral("P21"), QStringLiteral("P22")).replace(QStringLiteral("CIMKE<>'MIN'"), QStringLiteral("CIMKE='MIN'"));
        EXPECT_EQ(build(P2Mode::program23()), rewritten) << name;
    }
    // The cost check keeps the area filter without the summary lines.
    EXPECT_TRUE(S2KtgEll::sql(P2Mode::program2()).contains(QStringLiteral("and ESZ.CIMKE<>'MIN' where")));
    // The substring ends in where, so in both modes the area condition must be the last text
    // before the where clause.
    EXPECT_TRUE(S2KtgEll::sql(P2Mode::program23()).contains(QStringLiteral("and ESZ.CIMKE='MIN' where")));
}

TEST(P2ModeStatements, TheFindingsQueryAsWrittenForModeOne)
{
    // Pins the exact mode-1 text with its named parameters :IntID and :EbevszovID. Through the
    // rewrite test above, this also fixes the mode-2.3 text.
    EXPECT_EQ(S2Megall::sql(P2Mode::program2()),
              QStringLiteral("select *, (select NEV from P2_KODOK where ID=P2_MEGALLMOD_ID) as MEGALLSZOV from P21_MEGALL "
                             "where INTEZM_ID=:IntID and P2_EBEVSZOV_ID=:EbevszovID order by ID"));
}

} // namespace
