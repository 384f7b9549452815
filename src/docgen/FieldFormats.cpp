/*
 * Turns database field values into document text. FieldFormats holds settings keyed by field name,
 * matched case-insensitively. FieldPrinter settles the pattern and null handling for one field
 * once, in its constructor, and print() then applies them to each value. formatFieldValue does
 * both for a single value.
 */
#include "FieldFormats.h"

#include <core/Formats.h>

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace zorvat::docgen {

namespace {

const QString wholeFormat = QStringLiteral(",0");
const QString twoDecimalFormat = QStringLiteral(",0.00");

// Order matters: an explicit display format, a listed two-decimal name, "_DB", two-decimal name
// parts, then "_SZAZALEK". So X_DB_SZAZALEK, with no settings of its own, gets the whole-number
// format.
QString amountFormat(const QString &name, const FieldFormats &formats)
{
    const QString own = formats.displayFormat(name);
    if (!own.isEmpty())
        return own;
    if (formats.hasTwoDecimals(name))
        return twoDecimalFormat;
    if (name.contains(QLatin1String("_DB"), Qt::CaseInsensitive))
        return wholeFormat;
    if (formats.hasTwoDecimalPart(name))
        return twoDecimalFormat;
    if (name.contains(QLatin1String("_SZAZALEK"), Qt::CaseInsensitive))
        return twoDecimalFormat;
    return wholeFormat;
}

} // namespace

QString FieldFormats::displayFormat(const QString &name) const
{
    if (displayFormats.isEmpty())
        return {};
    // A linear scan, because keys are matched regardless of case; the first match in hash order is
    // used.
    for (auto it = displayFormats.constBegin(); it != displayFormats.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

bool FieldFormats::hasTwoDecimals(const QString &name) const
{
    return twoDecimalNames.contains(name, Qt::CaseInsensitive);
}

bool FieldFormats::hasTwoDecimalPart(const QString &name) const
{
    for (const QString &part : twoDecimalParts)
        if (name.contains(part, Qt::CaseInsensitive))
            return true;
    return false;
}

QString FieldFormats::unitField(const QString &name) const
{
    for (auto it = unitFields.constBegin(); it != unitFields.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

QString formatInUnit(const QVariant &value, const QString &unit)
{
    // Always whole-number formatting; an empty or all-blank unit leaves the amount alone.
    const QString amount = formats::formatFloat(value.toDouble(), wholeFormat);
    const QString trimmed = unit.trimmed();
    return trimmed.isEmpty() ? amount : amount + QLatin1Char(' ') + trimmed;
}

QString formatPlainFloat(double value)
{
    // Infinity and NaN go straight to QString::number, since log10 below needs a finite value.
    if (!std::isfinite(value))
        return QString::number(value);
    // Fifteen significant digits, as many as a double holds exactly: the noise of binary
    // fractions (0.1 + 0.2) stays out, and large values are written out in full.
    constexpr int significant = 15;
    // Integer digits set how many decimals remain. 0.1 + 0.2 has log10 about -0.52, so 0 digits
    // and 15 decimals give 0.300000000000000, trimmed to 0.3. 1234.5 gets 4 digits and 11
    // decimals. Zero counts as one digit.
    const int integerDigits = value == 0.0 ? 1 : int(std::floor(std::log10(std::fabs(value)))) + 1;
    QString text = QString::number(value, 'f', std::max(0, significant - integerDigits));
    // Zeros are trimmed only after a decimal point, so 100 keeps its zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Negative zero arrives here as "-0" and is written as 0.
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

QString formatFieldValue(const QVariant &value, db::FieldType type, const QString &name, const FieldFormats &formats)
{
    return FieldPrinter(type, name, formats).print(value);
}

FieldPrinter::FieldPrinter(db::FieldType type, const QString &name, const FieldFormats &formats) : m_type(type)
{
    switch (type) {
    // An empty integer pattern makes print() write the plain number.
    case db::FieldType::Integer: {
        const QString own = formats.displayFormat(name);
        m_pattern = own.isEmpty() ? formats.integerFormat : own;
        break;
    }
    case db::FieldType::Float:
        // Listed two-decimal names print nothing for null and are never plain, whatever the float
        // style.
        m_emptyWhenNull = formats.nullAmountsEmpty || formats.hasTwoDecimals(name);
        m_plain = formats.floatStyle == FloatStyle::Plain && !formats.hasTwoDecimals(name) && formats.displayFormat(name).isEmpty();
        if (!m_plain)
            m_pattern = amountFormat(name, formats);
        break;
    default:
        break;
    }
}

QString FieldPrinter::print(const QVariant &value) const
{
    switch (m_type) {
    case db::FieldType::Integer:
        if (value.isNull())
            return {};
        if (m_pattern.isEmpty())
            return QString::number(value.toLongLong());
        return formats::formatFloat(double(value.toLongLong()), m_pattern);
    case db::FieldType::Float:
        // Plain floats print nothing for null; patterned ones print null as 0 unless
        // empty-when-null was set.
        if (m_plain)
            return value.isNull() ? QString() : formatPlainFloat(value.toDouble());
        if (value.isNull() && m_emptyWhenNull)
            return {};
        return formats::formatFloat(value.isNull() ? 0.0 : value.toDouble(), m_pattern);
    case db::FieldType::Bool:
        if (value.isNull())
            return {};
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case db::FieldType::DateTime: {
        if (value.isNull())
            return {};
        if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime dateTime = value.toDateTime();
            // A date-time at exactly midnight is shown as a date alone.
            return dateTime.time() == QTime(0, 0) ? formats::formatDate(dateTime.date()) : formats::formatDateTime(dateTime);
        }
        return formats::formatDate(value.toDate());
    }
    case db::FieldType::Text:
        return value.toString();
    case db::FieldType::Blob:
        return {};
    }
    // Reached only for a type outside the listed cases.
    return value.toString();
}

} // namespace zorvat::docgen
