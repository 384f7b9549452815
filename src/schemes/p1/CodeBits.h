#pragma once

#include <forms/CheckListBits.h>

#include <QList>

/// Reason lists stored in one integer column. The list shows a code group's codes in
/// ascending ID order, and the i-th of them (counting from 0) is bit i (value 2^i) of the
/// stored number; nothing checked is 0. Check-list editors and reports both use this.
///
///     const QList<int> group{801, 802, 803, 804};
///     bitsFromCodes(group, {801, 803}) == 5;           // items 0 and 2
///     codesFromBits(group, 5) == QList<int>{801, 803};
namespace zorvat::p1 {

/// A 32-bit column holds 31 items (the sign bit is not used).
inline constexpr int maxBitSetItems = forms::maxCheckListItems;

/// The stored number for the checked codes. The group's codes may come in any order
/// (they are ordered by ID here); codes outside the group, and codes past the 31st of
/// the group, are not stored.
int bitsFromCodes(QList<int> groupCodes, const QList<int> &checked);

/// The checked codes of a stored number, in ascending ID order. Bits without a code
/// (a code removed from the group, the sign bit) are ignored.
QList<int> codesFromBits(QList<int> groupCodes, int bits);

} // namespace zorvat::p1
