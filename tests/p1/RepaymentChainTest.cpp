// The repayment chain of the Program #1 inspection report and the per-head support, as a
// table of cases: what an institution keeps of its support after the inspection.
#include <schemes/p1/P1InspectionAmounts.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace zorvat::p1;

namespace {

// One row of the chain table: the inputs in the order named above the table and the value each
// step of computeRepaymentChain must reach. Every row's expected values agree with support due =
// support − repayable, own source = support + own − support due, and ratio = support due /
// accepted assets × 100. In the second row that gives 600000 − 50000 = 550000, 1000000 − 550000 =
// 450000 and 55.
struct ChainCase {
    const char *what;
    RepaymentInputs in;
    // expected
    double acceptedAfterA;
    // Every row agrees with this: accepted value after A, less committed own, capped at the
    // support, less B and the amount paid, never below 0. For example 1000000 − 100000 = 900000 is
    // capped to 600000, and 800000 − 900000 gives 0.
    double dueSupport;
    // The rows give support − due support + D; in the per-head row 600000 − 500000 + 80000 =
    // 180000. The repayable amount is this proposal capped at the support: 900000 becomes 600000.
    double proposal;
    double repayable;
    double supportDue;
    double ownSource;
    // Empty only where the accepted asset value is 0, since the ratio divides by it.
    std::optional<double> ratio;
    // True in exactly the rows whose support due is 0, the all-empty row included.
    bool whole;
};

// Inputs: support, accepted assets, committed own, own, A, B, paid, D.
const ChainCase chainCases[] = {
    {"every asset found, nothing sold: the contributions alone decide",
     {600000, 1000000, 400000, 400000, 0, 0, 0, 0}, 1000000, 600000, 0, 0, 600000, 400000, 60.0, false},
    {"every asset found, something paid back: due support drops by the payment",
     {600000, 1000000, 400000, 400000, 0, 0, 50000, 0}, 1000000, 550000, 50000, 50000, 550000, 450000, 55.0, false},
    {"an asset not accepted: A lowers the accepted value one to one",
     {600000, 1000000, 400000, 400000, 150000, 0, 0, 0}, 850000, 450000, 150000, 150000, 450000, 550000, 45.0, false},
    {"a sale within five years: B lowers the due support",
     {600000, 1000000, 400000, 400000, 0, 90000, 0, 0}, 1000000, 510000, 90000, 90000, 510000, 490000, 51.0, false},
    {"due support is capped at the accepted support",
     {600000, 1000000, 100000, 400000, 0, 0, 0, 0}, 1000000, 600000, 0, 0, 600000, 400000, 60.0, false},
    {"contributions above the accepted value: nothing is due, the whole support is repaid",
     {600000, 1000000, 900000, 400000, 200000, 0, 0, 0}, 800000, 0, 600000, 600000, 0, 1000000, 0.0, true},
    {"the per-head excess adds to the proposal",
     {600000, 1000000, 400000, 400000, 100000, 0, 0, 80000}, 900000, 500000, 180000, 180000, 420000, 580000, 42.0, false},
    {"the repayable amount never exceeds the support, however large the excess",
     {600000, 1000000, 400000, 400000, 0, 0, 0, 900000}, 1000000, 600000, 900000, 600000, 0, 1000000, 0.0, true},
    {"a zero accepted asset value: no ratio (printed as question marks)",
     {600000, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 600000, 600000, 0, 600000, std::nullopt, true},
    {"every input empty: all 0, nothing to repay, and 0 <= 0 reads as the whole support",
     {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, std::nullopt, true},
    {"A beyond the accepted value: the accepted value after A is negative, due support 0",
     {600000, 1000000, 400000, 400000, 1200000, 0, 0, 0}, -200000, 0, 600000, 600000, 0, 1000000, 0.0, true},
};

TEST(RepaymentChainTest, ChainsOfTheCases)
{
    for (const ChainCase &c : chainCases) {
        // All rows share one test, so the trace names the row in any failure.
        SCOPED_TRACE(c.what);
        const RepaymentChain r = computeRepaymentChain(c.in);
        EXPECT_DOUBLE_EQ(r.acceptedAfterA, c.acceptedAfterA);
        EXPECT_DOUBLE_EQ(r.dueSupport, c.dueSupport);
        EXPECT_DOUBLE_EQ(r.repaymentProposal, c.proposal);
        EXPECT_DOUBLE_EQ(r.repayable, c.repayable);
        EXPECT_DOUBLE_EQ(r.supportDue, c.supportDue);
        EXPECT_DOUBLE_EQ(r.ownSource, c.ownSource);
        // A presence mismatch stops here, before an empty optional below could be dereferenced.
        ASSERT_EQ(r.supportRatio.has_value(), c.ratio.has_value());
        if (c.ratio) {
            // The ratio comes from a division, so it is compared within a tolerance rather than to
            // 4 ULPs like the amounts.
            EXPECT_NEAR(*r.supportRatio, *c.ratio, 1e-9);
        }
        EXPECT_EQ(r.wholeSupportRepayable, c.whole);
    }
}

struct PerHeadCase {
    const char *what;
    double support;
    std::optional<qint64> heads;
    bool is2005;
    std::optional<double> expected;
};

// The support divided by the heads, halves to even: 7/2 = 3.5 gives 4, 5/2 = 2.5 gives 2,
// 1000000/3 gives 333333. There is no value without a 2005 contract, with zero heads or with no
// headcount at all.
const PerHeadCase perHeadCases[] = {
    {"a contract of 2005", 1000000, 8, true, 125000},
    {"halves go to the even forint (upwards)", 7, 2, true, 4},
    {"halves go to the even forint (downwards)", 5, 2, true, 2},
    {"other fractions to the nearest", 1000000, 3, true, 333333},
    {"no headcount: none (division by zero)", 1000000, 0, true, std::nullopt},
    {"no headcount rows at all: none", 1000000, std::nullopt, true, std::nullopt},
    {"not a contract of 2005: none", 1000000, 8, false, std::nullopt},
};

TEST(RepaymentChainTest, PerHeadSupport)
{
    for (const PerHeadCase &c : perHeadCases) {
        SCOPED_TRACE(c.what);
        // Comparing optionals also checks that the cases expecting none produce none.
        EXPECT_EQ(perHeadSupport(c.support, c.heads, c.is2005), c.expected);
    }
}

} // namespace
