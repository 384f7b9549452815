#include "P2TestDatabase.h"

#include <schemes/p2/P2CostColumns.h>
#include <schemes/p2/P2DataModule.h>
#include <schemes/p2/P2DueSupport.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

// --- The repayment arithmetic ---------------------------------------------------------

struct RepaymentCase {
    // Printed on failure to identify the case.
    const char *name;
    RepaymentInputs inputs; // E, accepted use value, cost differences, ELFOG(90), HELLELFOG(90)
    Repayment expected;     // VEGKOV, JAROTAM, VIFIZJAV, BEFIZETENDO, ELLELFOGELSZOSSZ, support due, whole
};

// Parameterised over RepaymentCase, with no database.
class ComputeRepayment : public testing::TestWithParam<RepaymentCase> {};

TEST_P(ComputeRepayment, FollowsTheChain)
{
    const Repayment r = computeRepayment(GetParam().inputs);
    const Repayment &e = GetParam().expected;
    // Compares the whole Repayment at once and, on a mismatch, prints every field of the actual
    // result next to the case name.
    EXPECT_EQ(r, e) << GetParam().name << ": VEGKOV " << r.vegkov << " JAROTAM " << r.jarotam << " VIFIZJAV " << r.vifizjav
                    << " BEFIZETENDO " << r.befizetendo << " ELLELFOGELSZOSSZ " << r.ellelfogelszossz << " due "
                    << r.supportDue << " whole " << r.wholeSupportRepayable;
}

// Expected values follow one chain; in the second case VEGKOV = 600 − 1200 = −600, JAROTAM = 600,
// VIFIZJAV = BEFIZETENDO = 1000 − 600 = 400, ELLELFOGELSZOSSZ = 5000 − 300 = 4700, due 600. The
// due is never above E (case 1: 1200 gives 1000) and drops to 0 with the whole support repaid when
// the support after the check is negative. Test names are "Case" plus the index, because the
// descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeRepayment,
    testing::Values(
        RepaymentCase{"support after the check above the accepted support: nothing to repay, E due",
                      {1000, 5000, 0, 1200, 1200},
                      {0, 1200, 0, 0, 5000, 1000, false}},
        RepaymentCase{"findings reduce the support: the difference is repaid",
                      {1000, 5000, -300, 1200, 600},
                      {-600, 600, 400, 400, 4700, 600, false}},
        RepaymentCase{"negative support after the check: the whole support is repaid, nothing due",
                      {1000, 5000, 0, 100, -500},
                      {-600, -500, 1500, 1000, 5000, 0, true}},
        RepaymentCase{"all-zero lines: the whole support is repaid",
                      {800, 0, 0, 0, 0},
                      {0, 0, 800, 800, 0, 0, true}},
        RepaymentCase{"no accepted support (E = 0): nothing repaid, nothing due",
                      {0, 0, 0, 500, 500},
                      {0, 500, 0, 0, 0, 0, true}},
        RepaymentCase{"a positive finding raises the support beyond E",
                      {1000, 2000, 150, 900, 1100},
                      {200, 1100, 0, 0, 2150, 1000, false}}),
    [](const testing::TestParamInfo<RepaymentCase> &info) { return "Case" + std::to_string(info.index); });

// No checked line gives None even when there are no ordinary lines; equal counts give Full; fewer
// or more checked lines both give Partial.
TEST(Completion, NoCheckedLineIsNotCarriedOutAlsoWithoutLines)
{
    struct Case {
        int checked, ordinary;
        Completion expected;
    };
    for (const Case &c : {Case{0, 0, Completion::None}, Case{0, 5, Completion::None}, Case{5, 5, Completion::Full},
                          Case{2, 5, Completion::Partial}, Case{6, 5, Completion::Partial}})
        EXPECT_EQ(completionOf(c.checked, c.ordinary), c.expected) << c.checked << "/" << c.ordinary;
}

// Selector '1' gives the first value and '2' the second; '3' and an empty selector both give
// second minus first, 700 − 1000 = −300. An absent line is an error naming the line.
TEST(LineValue, SelectorsAndAMissingLine)
{
    P2ReportFigures f;
    f.lines.insert(90, {1000, 700});
    EXPECT_EQ(f.lineValue(90, QLatin1Char('1')).value(), 1000);
    EXPECT_EQ(f.lineValue(90, QLatin1Char('2')).value(), 700);
    EXPECT_EQ(f.lineValue(90, QLatin1Char('3')).value(), -300);
    EXPECT_EQ(f.lineValue(90, QChar()).value(), -300);
    auto missing = f.lineValue(88, QLatin1Char('1'));
    ASSERT_FALSE(missing.isOk());
    EXPECT_EQ(missing.message(), QStringLiteral("Nem létező EBEV sor: 88"));
}

// --- On the database ---------------------------------------------------------------------

struct Line {
    // A settlement line number with its ELFOG, ONELL and HELL amounts, each defaulting to 0.
    int line;
    double elfog = 0, onell = 0, hell = 0;
};

// One database case: mode 1 or 2, its lines, E, and the expected JAROTAM, BEFIZETENDO and stored
// support due.
struct DueCase {
    const char *name;
    int mode;
    QList<Line> lines; // ordinary lines; the computed lines of the mode are added
    double accepted;   // E
    double jarotam, befizetendo, due;
};

class DueSupportTest : public test::P2DatabaseTest {
protected:
    void SetUp() override
    {
        // The institution's Program #1 value is seeded so tests can check it survives every
        // recalculation.
        P2DatabaseTest::SetUp();
        // Program #1's own support due, which no Program #2 recalculation may touch.
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set ELLALAPJANJAROTAM=4242")));
    }

    // Resets all tables the cases fill and nulls both due-support columns, so looped cases cannot
    // see each other's rows.
    void clear()
    {
        for (const char *t : {"P21_EBEV", "P22_EBEV", "P21_MEGALL", "P22_MEGALL", "P2_SZEMKTG", "P2_DOLKTG", "P2_TERV", "P21_KEPZES", "P2_PRG"})
            ASSERT_OK(db().execute(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set P2_ELLALAPJANJAROTAM2=null, P2_ELLALAPJANJAROTAM31=null")));
    }

    /// The mode's lines: the given ordinary lines, the area total of their areas and 86 to 90.
    void insertLines(const P2Mode &mode, const QList<Line> &ordinary, bool withSupportLine = true)
    {
        // Program #2 and Program 2.3 each keep their lines in their own settlement table.
        const QString table = mode.settlementTable();
        bool hasOwn = false;
        for (const Line &l : ordinary) {
            insertLine(table, l.line, {{QStringLiteral("ELFOG"), l.elfog}, {QStringLiteral("ONELL"), l.onell}, {QStringLiteral("HELL"), l.hell}});
            hasOwn = hasOwn || l.line == 89;
        }
        // The area total line is 55 in Program 2.3 and 15 otherwise.
        insertLine(table, mode.isProgram23() ? 55 : 15);
        QList<int> summary{86, 87, 88};
        if (!hasOwn)
            summary << 89;
        if (withSupportLine)
            summary << 90;
        for (int line : summary)
            insertLine(table, line);
    }

    // Reads one column of the test institution's INTEZM row.
    QVariant stored(const QString &column)
    {
        return scalar(QStringLiteral("select %1 from INTEZM where ID=:I").arg(column), {{QStringLiteral("I"), kInstitution}});
    }

    void setAccepted(const P2Mode &mode, double e, double useValue = 0)
    {
        // Maps the base column names to the mode's own columns, so each mode's E and use value are
        // stored separately.
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set %1=:E, %2=:U where ID=:I")
                                   .arg(mode.column(QStringLiteral("P2_ELFOGOSSZ2")), mode.column(QStringLiteral("P2_ELFOGESZKERTEK2"))),
                               {{QStringLiteral("E"), e}, {QStringLiteral("U"), useValue}, {QStringLiteral("I"), kInstitution}}));
    }
};

TEST_P(DueSupportTest, WritesTheSupportDueOfItsOwnSchemeOnly)
{
    const QList<DueCase> cases{
        {"line 90 above E", 1, {{11, 1500}, {89, 300}}, 1000, 1200, 0, 1000},
        {"negative differences", 1, {{11, 1500, 0, -600}, {89, 300}}, 1000, 600, 400, 600},
        {"negative support after the check", 1, {{11, 100, 0, -100}, {89, 500}}, 1000, -500, 1000, 0},
        {"all-zero lines", 1, {{11}, {12}}, 800, 0, 800, 0},
        {"E = 0", 1, {{11, 500}}, 0, 500, 0, 0},
        {"the self-check correction counts", 1, {{11, 1000, -200}}, 1000, 800, 200, 800},
        {"Program #2 (2.3) on its own lines", 2, {{51, 900, 0, -100}, {89, 100}}, 800, 700, 100, 700},
    };
    // Each case starts from cleared tables; SCOPED_TRACE labels any failure with the case name.
    for (const DueCase &c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        const P2Mode mode(c.mode);
        const P2Mode other(c.mode == 2 ? 1 : 2);
        insertLines(mode, c.lines);
        // The other scheme's lines would give another figure.
        insertLines(other, {{other.isProgram23() ? 51 : 11, 99999}});
        setAccepted(mode, c.accepted);
        setAccepted(other, 12345);

        auto figures = readReportFigures(db(), mode, kInstitution);
        ASSERT_OK(figures.status());
        EXPECT_EQ(figures->repayment.jarotam, c.jarotam);
        EXPECT_EQ(figures->repayment.befizetendo, c.befizetendo);

        ASSERT_OK(recalcDueSupport(db(), mode, kInstitution));
        // Only the mode's own due-support column is filled; the other scheme's column, the Program
        // #1 value and the other institution stay as they were.
        EXPECT_EQ(stored(dueSupportColumn(mode)).toDouble(), c.due);
        EXPECT_TRUE(stored(dueSupportColumn(other)).isNull());
        EXPECT_EQ(stored(QStringLiteral("ELLALAPJANJAROTAM")).toDouble(), 4242);
        // The other institution is not touched.
        EXPECT_TRUE(scalar(QStringLiteral("select %1 from INTEZM where ID=:I").arg(dueSupportColumn(mode)),
                           {{QStringLiteral("I"), kOther}})
                        .isNull());
    }
}

TEST_P(DueSupportTest, EachSchemeKeepsItsValueWhenTheOtherIsRecalculated)
{
    insertLines(P2Mode::program2(), {{11, 1000}});
    insertLines(P2Mode::program23(), {{51, 300}});
    setAccepted(P2Mode::program2(), 1000);
    setAccepted(P2Mode::program23(), 500);
    ASSERT_OK(recalcDueSupport(db(), P2Mode::program2(), kInstitution));
    // Both modes are recalculated one after the other; each keeps its own result.
    ASSERT_OK(recalcDueSupport(db(), P2Mode::program23(), kInstitution));
    EXPECT_EQ(stored(QStringLiteral("P2_ELLALAPJANJAROTAM2")).toDouble(), 1000);
    // Program 2.3: the 300 support is below its E of 500, so 300 is due.
    EXPECT_EQ(stored(QStringLiteral("P2_ELLALAPJANJAROTAM31")).toDouble(), 300);
    EXPECT_EQ(stored(QStringLiteral("ELLALAPJANJAROTAM")).toDouble(), 4242);
}

TEST_P(DueSupportTest, WithoutLineNinetyNothingIsWritten)
{
    // A preset value, which the failed recalculation must leave in place.
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set P2_ELLALAPJANJAROTAM2=777")));
    insertLines(P2Mode::program2(), {{11, 1000}}, false);
    setAccepted(P2Mode::program2(), 1000);
    Status s = recalcDueSupport(db(), P2Mode::program2(), kInstitution);
    ASSERT_FALSE(s.isOk());
    EXPECT_EQ(s.message(), QStringLiteral("Nem létező EBEV sor: 90"));
    EXPECT_EQ(stored(QStringLiteral("P2_ELLALAPJANJAROTAM2")).toDouble(), 777);
}

TEST_P(DueSupportTest, TheRecalculationRunsBeforeTheFiguresAreRead)
{
    insertLines(P2Mode::program2(), {{11, 1000, 0, -250}});
    // Stale derived amounts, as left by an edit without a recalculation.
    ASSERT_OK(db().execute(QStringLiteral("update P21_EBEV set HELLELFOG=5, ELLENORZENDO=5")));
    setAccepted(P2Mode::program2(), 1000);
    auto figures = readReportFigures(db(), P2Mode::program2(), kInstitution);
    ASSERT_OK(figures.status());
    EXPECT_EQ(figures->repayment.jarotam, 750);
    EXPECT_EQ(figures->repayment.vegkov, -250);
    EXPECT_EQ(figures->lineValue(15, QLatin1Char('2')).value(), 750);
    EXPECT_EQ(lineValue(QStringLiteral("P21_EBEV"), 90, QStringLiteral("HELLELFOG")).toDouble(), 750);
}

TEST_P(DueSupportTest, CostDifferencesOfTheModesFindingsWithoutCorrections)
{
    const CostComponent personnel = personnelCostColumns().first();
    const CostComponent material = materialCostColumns().first();
    // Inserts a cost row whose first component has the given declared and accepted amounts, with a
    // reason and an area.
    auto cost = [&](CostKind kind, const QVariant &reason, double declared, double accepted, const char *area) {
        const CostComponent &c = kind == CostKind::Personnel ? personnel : material;
        insertRow(costTable(kind), {{QStringLiteral("P2_FTER_ID"), QString::fromLatin1(area)},
                                    {QStringLiteral("P2_MEGALLMOD_ID"), reason},
                                    {c.column, declared},
                                    {c.accepted(), accepted}});
    };
    cost(CostKind::Material, 105, 1000, 800, "A1");              // -200
    cost(CostKind::Personnel, 101, 500, 450, "MIN");             // -50: every area counts
    cost(CostKind::Personnel, 118, 500, 400, "A1");              // a correction: left out
    // A null integer reason: the row has a difference of −300 but no reason.
    cost(CostKind::Material, QVariant(QMetaType(QMetaType::Int)), 300, 0, "A1"); // no reason: left out
    auto finding = [&](const QString &table, int reason, bool note, double amount) {
        // IDs are built as institution × 10000 plus the table's current row count plus one, so
        // each call gets a new ID.
        insertRow(table, {{QStringLiteral("ID"), qint64(kInstitution) * 10000 + scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt() + 1},
                          {QStringLiteral("P2_EBEVSZOV_ID"), 11},
                          {QStringLiteral("P2_MEGALLMOD_ID"), reason},
                          {QStringLiteral("FELJEGYZES"), note ? 1 : 0},
                          {QStringLiteral("KIFOGOSSZEG"), amount}});
    };
    // Only findings marked as notes (FELJEGYZES=1) whose reason is not 118 add to the total; the
    // −2000 and −1 findings are not notes.
    finding(QStringLiteral("P21_MEGALL"), 101, true, -30);
    finding(QStringLiteral("P21_MEGALL"), 118, true, -1000);
    finding(QStringLiteral("P21_MEGALL"), 105, false, -2000);
    finding(QStringLiteral("P21_MEGALL"), 113, false, -1);
    finding(QStringLiteral("P22_MEGALL"), 102, true, -7);
    insertLines(P2Mode::program2(), {{11, 1000}});
    insertLines(P2Mode::program23(), {{51, 1000}});
    setAccepted(P2Mode::program2(), 1000, 5000);
    setAccepted(P2Mode::program23(), 1000, 3000);

    auto one = readReportFigures(db(), P2Mode::program2(), kInstitution);
    ASSERT_OK(one.status());
    // Cost rows give −200 − 50 = −250, and P21's note finding adds −30, so −280; the use value
    // 5000 − 280 = 4720.
    EXPECT_EQ(one->inputs.costDifferenceTotal, -280);
    EXPECT_EQ(one->repayment.ellelfogelszossz, 4720);
    EXPECT_TRUE(one->vatRefund);
    EXPECT_TRUE(one->proportionalVatRefund);

    auto two = readReportFigures(db(), P2Mode::program23(), kInstitution);
    ASSERT_OK(two.status());
    // The same −250 from the cost rows plus P22's −7 gives −257, and 3000 − 257 = 2743.
    EXPECT_EQ(two->inputs.costDifferenceTotal, -257);
    EXPECT_EQ(two->repayment.ellelfogelszossz, 2743);
    EXPECT_FALSE(two->vatRefund);
    EXPECT_FALSE(two->proportionalVatRefund);
}

TEST_P(DueSupportTest, FlagsFollowTheModesAreasAndLines)
{
    insertLines(P2Mode::program2(), {{11, 1000, 0, -100}, {12, 500}});
    insertLines(P2Mode::program23(), {{51, 1000}});
    // Two of the mode's three ordinary lines (11, 12, 89) are marked as checked.
    ASSERT_OK(db().execute(QStringLiteral("update P21_EBEV set ELLENORZOTT=1 where P2_EBEVSZOV_ID in (11, 12)")));
    insertRow(QStringLiteral("P2_TERV"), {{QStringLiteral("P2_FTER_ID"), QStringLiteral("MIN")}, {QStringLiteral("TERVKOZRLETSZ"), 3}});
    insertRow(QStringLiteral("P2_TERV"), {{QStringLiteral("P2_FTER_ID"), QStringLiteral("A1")}, {QStringLiteral("MEGVRESZVORA"), 2}});
    insertRow(QStringLiteral("P2_TERV"), {{QStringLiteral("P2_FTER_ID"), QStringLiteral("A2")}, {QStringLiteral("TERVKOZRLETSZ"), 0}});
    insertRow(QStringLiteral("P2_PRG"), {{QStringLiteral("NEV"), QStringLiteral("Program")}});

    auto one = readReportFigures(db(), P2Mode::program2(), kInstitution);
    ASSERT_OK(one.status());
    // Lines 11, 12, 13..14 absent; ordinary lines of the mode: 11, 12, 89.
    EXPECT_EQ(one->ordinaryLines, 3);
    EXPECT_EQ(one->checkedLines, 2);
    EXPECT_EQ(one->completion, Completion::Partial);
    EXPECT_TRUE(one->differences);
    EXPECT_FALSE(one->contributors);
    EXPECT_TRUE(one->participants);
    EXPECT_FALSE(one->training);
    EXPECT_TRUE(one->programmeList);

    auto two = readReportFigures(db(), P2Mode::program23(), kInstitution);
    ASSERT_OK(two.status());
    // Program 2.3 has no checked line and no difference; its programmeList flag stays false even
    // though a P2_PRG row exists.
    EXPECT_EQ(two->completion, Completion::None);
    EXPECT_FALSE(two->differences);
    EXPECT_TRUE(two->contributors);
    EXPECT_FALSE(two->participants);
    EXPECT_FALSE(two->programmeList); // a Program #2 only flag
}

TEST_P(DueSupportTest, DataModuleShowsTheStatusAndRereadsTheInstitution)
{
    P2DataModule module(db(), dialogs);
    ASSERT_OK(module.openForInstitution(kInstitution));
    ASSERT_OK(module.reopenIntezm(kInstitution));
    // Clears the status messages recorded while opening, so only the recalculation's messages are
    // counted.
    dialogs.statuses.clear();
    dialogs.statusHidden = 0;
    insertLines(P2Mode::program23(), {{51, 400}});
    setAccepted(P2Mode::program23(), 1000);
    ASSERT_OK(module.recalcDueSupport(P2Mode::program23(), kInstitution));
    EXPECT_EQ(dialogs.statuses, QStringList{QStringLiteral("Arány újraszámítás...")});
    EXPECT_EQ(dialogs.statusHidden, 1);
    // Without a callback, the module re-reads the institution itself, which shows 400 due (the
    // support is below E = 1000).
    EXPECT_EQ(module.qryIntezm().value(QStringLiteral("P2_ELLALAPJANJAROTAM31")).toDouble(), 400);

    // A failure hides the status box as well, and the re-read is the caller's.
    int rereads = 0;
    // Once a callback is set, it replaces the module's own re-read after a successful
    // recalculation.
    module.setAfterRecalculation([&] { ++rereads; return Status::ok(); });
    ASSERT_OK(db().execute(QStringLiteral("delete from P22_EBEV where P2_EBEVSZOV_ID=90")));
    EXPECT_FALSE(module.recalcDueSupport(P2Mode::program23(), kInstitution).isOk());
    EXPECT_EQ(dialogs.statusHidden, 2);
    EXPECT_EQ(rereads, 0);
    insertLine(QStringLiteral("P22_EBEV"), 90);
    ASSERT_OK(module.recalcDueSupport(P2Mode::program23(), kInstitution));
    EXPECT_EQ(rereads, 1);
}

// Runs the database tests on each engine.
ZORVAT_INSTANTIATE_ENGINES(DueSupportTest);

} // namespace
