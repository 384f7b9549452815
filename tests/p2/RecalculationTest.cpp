/*
 * Tests the settlement derivation in two layers. deriveSettlement is run on in-memory
 * SettlementLine lists from a table of cases. recalcSettlement reads one mode's lines of one
 * institution from the database, derives them and writes the computed amounts back. The helper l
 * builds a line from its number, area, computed flag and three entered amounts, and each case
 * lists the lines it must find afterwards with all five amounts. The database tests check the
 * written values, and that lines of the other mode, other institutions and the entered columns
 * stay as they were.
 */
#include "P2TestDatabase.h"

#include <schemes/p2/P2Recalculation.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

// A line: number, area, computed, and ELFOG, ONELL, HELL.
SettlementLine l(int line, const char *area, bool computed, double elfog = 0, double onell = 0, double hell = 0)
{
    // ELLENORZENDO and HELLELFOG are not set here; the derivation fills them in.
    SettlementLine s;
    s.line = line;
    s.area = QString::fromUtf8(area);
    s.computed = computed;
    s.amounts.elfog = elfog;
    s.amounts.onell = onell;
    s.amounts.hell = hell;
    return s;
}

// One line number and the five amounts it must have after deriveSettlement, compared with the
// equality of SettlementAmounts.
struct Expected {
    int line;
    SettlementAmounts amounts;
};

struct DerivationCase {
    const char *name;
    QList<SettlementLine> lines;
    QList<Expected> expected;
};

class DeriveSettlement : public testing::TestWithParam<DerivationCase> {};

TEST_P(DeriveSettlement, DerivesEveryLine)
{
    QList<SettlementLine> lines = GetParam().lines;
    // Derives the list in place. The first case traces as ELLENORZENDO = 1000 + (-100) = 900 and
    // HELLELFOG = 900 + (-50) = 850.
    deriveSettlement(lines);
    for (const Expected &e : GetParam().expected) {
        // Lines are found by number, not by position, since a case may list lines in any order and
        // check only some of them.
        const auto it = std::find_if(lines.cbegin(), lines.cend(), [&](const SettlementLine &s) { return s.line == e.line; });
        ASSERT_NE(it, lines.cend()) << e.line;
        const SettlementAmounts &a = it->amounts;
        EXPECT_EQ(a, e.amounts) << "line " << e.line << ": " << a.elfog << " " << a.onell << " " << a.ellenorzendo << " "
                                << a.hell << " " << a.hellelfog;
    }
}

// Amounts: {ELFOG, ONELL, ELLENORZENDO, HELL, HELLELFOG}.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeriveSettlement,
    testing::Values(
        DerivationCase{"ordinary line: to check = accepted + self-check, after check = to check + findings",
                       {l(11, "A1", false, 1000, -100, -50)},
                       {{11, {1000, -100, 900, -50, 850}}}},
        DerivationCase{"empty amounts count as 0", {l(12, "A1", false)}, {{12, {0, 0, 0, 0, 0}}}},
        DerivationCase{"area total sums the lines of its own area only",
                       {l(11, "A1", false, 100, 10, -5), l(12, "A1", false, 200), l(15, "A1", true), l(16, "A2", false, 7000),
                        l(20, "A2", true)},
                       {{15, {300, 10, 310, -5, 305}}, {20, {7000, 0, 7000, 0, 7000}}}},
        DerivationCase{"86 sums personnel lines, 87 material lines, 88 every line below 86",
                       {l(11, "A1", false, 100), l(12, "A1", false, 200), l(13, "A1", false, 300), l(16, "A2", false, 1000),
                        l(17, "A2", false, 2000, 0, -500), l(15, "A1", true), l(86, "ÖSSZ", true), l(87, "ÖSSZ", true),
                        l(88, "ÖSSZ", true)},
                       {{86, {1100, 0, 1100, 0, 1100}}, {87, {2200, 0, 2200, -500, 1700}}, {88, {3600, 0, 3600, -500, 3100}}}},
        DerivationCase{"90 is 88 less the own contribution of 89",
                       {l(11, "A1", false, 1000, 0, -200), l(88, "ÖSSZ", true), l(89, "ÖNR", false, 300, 0, 0), l(90, "TÁM", true)},
                       {{89, {300, 0, 300, 0, 300}}, {90, {700, 0, 700, -200, 500}}}},
        DerivationCase{"a computed line keeps no stale amounts",
                       {[] { auto s = l(88, "ÖSSZ", true, 999, 999, 999); s.amounts.hellelfog = 5; return s; }()},
                       {{88, {0, 0, 0, 0, 0}}}},
        DerivationCase{"lines from 86 on other than 89 do not count into the totals",
                       {l(11, "A1", false, 100), l(89, "ÖNR", false, 40), l(88, "ÖSSZ", true), l(86, "ÖSSZ", true)},
                       {{88, {100, 0, 100, 0, 100}}, {86, {100, 0, 100, 0, 100}}}}),
    [](const testing::TestParamInfo<DerivationCase> &info) { return "Case" + std::to_string(info.index); });

class RecalculationTest : public test::P2DatabaseTest {};

// On the database: one transaction over the mode's lines; the other mode's lines in the
// same table, and other institutions, stay as they are.
TEST_P(RecalculationTest, WritesTheDerivedAmountsOfTheModesLines)
{
    const QString table = QStringLiteral("P21_EBEV");
    insertLine(table, 11, {{QStringLiteral("ELFOG"), 1000}, {QStringLiteral("ONELL"), 50}, {QStringLiteral("HELL"), -120}});
    insertLine(table, 12, {{QStringLiteral("ELFOG"), 400}});
    insertLine(table, 15);
    insertLine(table, 51, {{QStringLiteral("ELFOG"), 777}}); // a MIN line: not Program #2
    for (int line : {86, 87, 88, 89, 90})
        insertLine(table, line);
    ASSERT_OK(db().execute(QStringLiteral("update P21_EBEV set ELFOG=100 where P2_EBEVSZOV_ID=89")));
    // A line of kOther in the same table, which must stay unwritten because the call names
    // kInstitution only.
    insertLine(table, 11, {{QStringLiteral("ELFOG"), 5}}, kOther);

    ASSERT_OK(recalcSettlement(db(), P2Mode::program2(), kInstitution));

    EXPECT_EQ(lineValue(table, 11, "ELLENORZENDO").toDouble(), 1050);
    EXPECT_EQ(lineValue(table, 11, "HELLELFOG").toDouble(), 930);
    EXPECT_EQ(lineValue(table, 15, "HELLELFOG").toDouble(), 1330);
    EXPECT_EQ(lineValue(table, 86, "ELFOG").toDouble(), 1000);
    EXPECT_EQ(lineValue(table, 87, "ELFOG").toDouble(), 400);
    EXPECT_EQ(lineValue(table, 88, "ELLENORZENDO").toDouble(), 1450);
    EXPECT_EQ(lineValue(table, 90, "HELLELFOG").toDouble(), 1230);
    EXPECT_TRUE(lineValue(table, 51, "ELLENORZENDO").isNull());
    EXPECT_TRUE(lineValue(table, 11, "ELLENORZENDO", kOther).isNull());
    // What the user entered stays.
    EXPECT_EQ(lineValue(table, 11, "ELFOG").toDouble(), 1000);
    EXPECT_EQ(lineValue(table, 11, "HELL").toDouble(), -120);
}

TEST_P(RecalculationTest, ModeTwoWorksOnItsOwnTableAndLines)
{
    const QString table = QStringLiteral("P22_EBEV");
    insertLine(table, 51, {{QStringLiteral("ELFOG"), 300}});
    insertLine(table, 55);
    insertLine(table, 11, {{QStringLiteral("ELFOG"), 999}}); // not a 2.3 line
    insertLine(table, 88);
    insertLine(QStringLiteral("P21_EBEV"), 88);
    ASSERT_OK(recalcSettlement(db(), P2Mode::program23(), kInstitution));
    EXPECT_EQ(lineValue(table, 55, "ELLENORZENDO").toDouble(), 300);
    EXPECT_EQ(lineValue(table, 88, "ELLENORZENDO").toDouble(), 300);
    // The same line number in P21_EBEV stays unwritten, as mode 2.3 writes only its own table.
    EXPECT_TRUE(lineValue(QStringLiteral("P21_EBEV"), 88, "ELLENORZENDO").isNull());
}

ZORVAT_INSTANTIATE_ENGINES(RecalculationTest);

} // namespace
