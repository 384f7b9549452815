/*
 * Tests the mapping between a check list's item codes and a stored integer in which the item at
 * list index i owns bit i, so 801 and 803 give 1 + 4 = 5. Reading ignores unknown codes and bits
 * past the list, and switching one item keeps the other bits. Indices outside 0 to
 * maxCheckListItems - 1 change nothing.
 */
#include <forms/CheckListBits.h>

#include <gtest/gtest.h>

using namespace zorvat::forms;

namespace {

const QList<int> kReasons{801, 802, 803, 804};

TEST(CheckListBitsTest, CheckedCodesAndStoredNumbersRoundTrip)
{
    const struct {
        QList<int> checked;
        qint64 bits;
    } cases[] = {
        {{}, 0},
        {{801}, 1},
        {{802}, 2},
        {{801, 803}, 5},
        {{804}, 8},
        {{801, 802, 803, 804}, 15},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(bitsOfCodes(kReasons, c.checked), c.bits);
        EXPECT_EQ(checkedCodes(kReasons, c.bits), c.checked);
    }
}

TEST(CheckListBitsTest, UnknownCodesAndBitsBeyondTheListAreLeftAlone)
{
    EXPECT_EQ(bitsOfCodes(kReasons, {999, 803}), 4);
    // Bit 5 belongs to no listed code: reading ignores it, switching an item keeps it.
    const qint64 stored = (1 << 5) | 1;
    EXPECT_EQ(checkedCodes(kReasons, stored), QList<int>{801});
    EXPECT_EQ(withItemChecked(stored, 0, false), 1 << 5);
    EXPECT_EQ(withItemChecked(stored, 2, true), stored | 4);
}

TEST(CheckListBitsTest, ItemsOutsideAnIntegerColumnAreIgnored)
{
    // The last allowed index sets bit 30, so maxCheckListItems is 31 and bit 31 is out of range.
    EXPECT_EQ(withItemChecked(0, maxCheckListItems - 1, true), qint64(1) << 30);
    EXPECT_EQ(withItemChecked(0, maxCheckListItems, true), 0);
    EXPECT_EQ(withItemChecked(0, -1, true), 0);
    EXPECT_FALSE(isItemChecked(-1, maxCheckListItems));
    EXPECT_TRUE(isItemChecked(qint64(1) << 30, 30));
}

} // namespace
