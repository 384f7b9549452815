#pragma once

#include <QList>

/// A check list over a code group stored in one integer column: the list shows the group's
/// codes in ascending ID order, and the i-th item (counting from 0) is bit i (value 2^i) of
/// the stored number. No item checked is 0.
///
///     const QList<int> reasons{801, 802, 803};     // the group's codes in order
///     bitsOfCodes(reasons, {801, 803}) == 5;        // items 0 and 2
///     checkedCodes(reasons, 5) == QList<int>{801, 803};
///
/// Bits above the list (a code removed from the group) are kept when single items are
/// switched, so that editing one reason does not quietly drop another.
namespace zorvat::forms {

/// The items an integer column can hold: 31 (the sign bit stays unused).
inline constexpr int maxCheckListItems = 31;

bool isItemChecked(qint64 bits, int item);
/// The stored number with one item switched; unchanged for an item outside 0..30.
qint64 withItemChecked(qint64 bits, int item, bool checked);
/// The codes whose items are checked, in list order.
QList<int> checkedCodes(const QList<int> &codes, qint64 bits);
/// The stored number for the checked codes; codes that are not in the list are ignored.
qint64 bitsOfCodes(const QList<int> &codes, const QList<int> &checked);

} // namespace zorvat::forms
