#include "CodeBits.h"

#include <algorithm>

namespace zorvat::p1 {

int bitsFromCodes(QList<int> groupCodes, const QList<int> &checked)
{
    std::sort(groupCodes.begin(), groupCodes.end());
    int bits = 0;
    for (int code : checked) {
        const qsizetype item = groupCodes.indexOf(code);
        if (item >= 0 && item < maxBitSetItems)
            bits |= 1 << item;
    }
    return bits;
}

QList<int> codesFromBits(QList<int> groupCodes, int bits)
{
    std::sort(groupCodes.begin(), groupCodes.end());
    QList<int> codes;
    const qsizetype items = std::min<qsizetype>(groupCodes.size(), maxBitSetItems);
    for (qsizetype item = 0; item < items; ++item)
        if (bits & (1 << item))
            codes << groupCodes.at(item);
    return codes;
}

} // namespace zorvat::p1
