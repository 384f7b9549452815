#include <schemes/p1/CodeBits.h>

#include <gtest/gtest.h>

#include <climits>

using namespace zorvat::p1;

namespace {

QList<int> groupOf(int size, int group = 1)
{
    QList<int> codes;
    for (int i = 1; i <= size; ++i)
        codes << group * 100 + i;
    return codes;
}

struct BitCase {
    const char *name;
    QList<int> group;
    QList<int> checked; // in ascending ID order
    int bits;
};

class CodeBitsRoundTrip : public ::testing::TestWithParam<BitCase> {};

TEST_P(CodeBitsRoundTrip, CodesToBitsAndBack)
{
    const BitCase &c = GetParam();
    EXPECT_EQ(bitsFromCodes(c.group, c.checked), c.bits);
    EXPECT_EQ(codesFromBits(c.group, c.bits), c.checked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CodeBitsRoundTrip,
    ::testing::Values(
        BitCase{"EmptySet", {801, 802, 803, 804}, {}, 0},
        BitCase{"FirstCode", {801, 802, 803, 804}, {801}, 1},
        BitCase{"HighestCode", {801, 802, 803, 804}, {804}, 8},
        BitCase{"TwoCodes", {801, 802, 803, 804}, {801, 803}, 5},
        BitCase{"WholeGroup", {801, 802, 803, 804}, {801, 802, 803, 804}, 15},
        // The bit is the position in ID order, not the ordinal: a gap shifts nothing.
        BitCase{"GapInTheGroup", {1301, 1302, 1304}, {1304}, 4},
        // The group may come in any order; positions follow the IDs.
        BitCase{"GroupGivenUnordered", {603, 601, 602}, {602, 603}, 6},
        BitCase{"HighestOfThirtyOneCodes", groupOf(31), {131}, 1 << 30}),
    [](const ::testing::TestParamInfo<BitCase> &info) { return std::string(info.param.name); });

TEST(CodeBits, CheckedCodesComeBackInIdOrder)
{
    EXPECT_EQ(bitsFromCodes({901, 902, 903}, {903, 901}), 5);
    EXPECT_EQ(codesFromBits({901, 902, 903}, 5), (QList<int>{901, 903}));
}

TEST(CodeBits, CodesOutsideTheGroupAreNotStored)
{
    EXPECT_EQ(bitsFromCodes({801, 802}, {805, 1801}), 0);
    EXPECT_EQ(bitsFromCodes({}, {801}), 0);
}

TEST(CodeBits, CodesPastTheThirtyFirstDoNotFitTheColumn)
{
    const QList<int> group = groupOf(33);
    EXPECT_EQ(bitsFromCodes(group, {132, 133}), 0);
    EXPECT_EQ(bitsFromCodes(group, {101, 132}), 1);
}

TEST(CodeBits, BitsWithoutACodeAreIgnored)
{
    // A code removed from the group leaves its bit behind in stored rows.
    EXPECT_EQ(codesFromBits({801, 802}, 0xFF), (QList<int>{801, 802}));
    EXPECT_EQ(codesFromBits({801, 802}, 4), QList<int>{});
    EXPECT_EQ(codesFromBits(groupOf(33), INT_MIN), QList<int>{});
    EXPECT_EQ(codesFromBits({}, 7), QList<int>{});
}

} // namespace
