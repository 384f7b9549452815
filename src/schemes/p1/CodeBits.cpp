#include "CodeBits.h"

#include <forms/CheckListBits.h>

#include <algorithm>

namespace zorvat::p1 {

// The bit rule itself lives with the check-list editors (forms/CheckListBits.h); here the
// group's codes are only put in the list order the editors show them in, ascending ID.

int bitsFromCodes(QList<int> groupCodes, const QList<int> &checked)
{
    std::sort(groupCodes.begin(), groupCodes.end());
    return int(forms::bitsOfCodes(groupCodes, checked));
}

QList<int> codesFromBits(QList<int> groupCodes, int bits)
{
    std::sort(groupCodes.begin(), groupCodes.end());
    return forms::checkedCodes(groupCodes, bits);
}

} // namespace zorvat::p1
