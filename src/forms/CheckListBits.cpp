/*
 * Maps check list items to bits of a stored integer and back. Single bits are tested and switched,
 * and lists of codes are converted through their positions in the ordered code list.
 */
#include "CheckListBits.h"

namespace zorvat::forms {

bool isItemChecked(qint64 bits, int item)
{
    return item >= 0 && item < maxCheckListItems && (bits & (qint64(1) << item)) != 0;
}

qint64 withItemChecked(qint64 bits, int item, bool checked)
{
    if (item < 0 || item >= maxCheckListItems)
        return bits;
    const qint64 mask = qint64(1) << item;
    return checked ? (bits | mask) : (bits & ~mask);
}

QList<int> checkedCodes(const QList<int> &codes, qint64 bits)
{
    QList<int> out;
    for (int i = 0; i < codes.size(); ++i)
        if (isItemChecked(bits, i))
            out << codes.at(i);
    return out;
}

qint64 bitsOfCodes(const QList<int> &codes, const QList<int> &checked)
{
    qint64 bits = 0;
    for (int code : checked)
        bits = withItemChecked(bits, int(codes.indexOf(code)), true);
    return bits;
}

} // namespace zorvat::forms
