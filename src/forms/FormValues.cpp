/*
 * Value comparisons for the form rules: isNumericValue groups the integer, floating and boolean
 * types, and sameValue uses it to compare values across those types.
 */
#include "FormValues.h"

namespace zorvat::forms {

bool isNumericValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // An invalid QVariant counts as NULL too, so NULL never equals 0 or "".
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    if (aNull || bNull)
        return aNull == bNull;
    if (isNumericValue(a) && isNumericValue(b))
        return a.toDouble() == b.toDouble();
    // When only one side is text the other is converted with toString, so "5" equals the int 5.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    // Dates and other types fall back to QVariant's own equality.
    return a == b;
}

} // namespace zorvat::forms
