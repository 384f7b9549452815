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

QString amountFormat(const QString &name, const FieldFormats &formats)
{
    const QString own = formats.displayFormat(name);
    if (!own.isEmpty())
        return own;
    if (formats.hasTwoDecimals(name))
        return twoDecimalFormat;
    if (name.contains(QLatin1String("_DB"), Qt::CaseInsensitive))
        return wholeFormat;
    if (name.contains(QLatin1String("_SZAZALEK"), Qt::CaseInsensitive))
        return twoDecimalFormat;
    return wholeFormat;
}

} // namespace

QString FieldFormats::displayFormat(const QString &name) const
{
    if (displayFormats.isEmpty())
        return {};
    for (auto it = displayFormats.constBegin(); it != displayFormats.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

bool FieldFormats::hasTwoDecimals(const QString &name) const
{
    return twoDecimalNames.contains(name, Qt::CaseInsensitive);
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
    const QString amount = formats::formatFloat(value.toDouble(), wholeFormat);
    const QString trimmed = unit.trimmed();
    return trimmed.isEmpty() ? amount : amount + QLatin1Char(' ') + trimmed;
}

QString formatPlainFloat(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Fifteen significant digits, as many as a double holds exactly: the noise of binary
    // fractions (0.1 + 0.2) stays out, and large values are written out in full.
    constexpr int significant = 15;
    const int integerDigits = value == 0.0 ? 1 : int(std::floor(std::log10(std::fabs(value)))) + 1;
    QString text = QString::number(value, 'f', std::max(0, significant - integerDigits));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

QString formatFieldValue(const QVariant &value, db::FieldType type, const QString &name, const FieldFormats &formats)
{
    switch (type) {
    case db::FieldType::Integer: {
        if (value.isNull())
            return {};
        const QString format = formats.displayFormat(name).isEmpty() ? formats.integerFormat : formats.displayFormat(name);
        if (format.isEmpty())
            return QString::number(value.toLongLong());
        return formats::formatFloat(double(value.toLongLong()), format);
    }
    case db::FieldType::Float:
        if (formats.floatStyle == FloatStyle::Plain && formats.displayFormat(name).isEmpty() && !formats.hasTwoDecimals(name))
            return value.isNull() ? QString() : formatPlainFloat(value.toDouble());
        if (value.isNull() && (formats.hasTwoDecimals(name) || formats.emptyNullAmounts))
            return {};
        return formats::formatFloat(value.isNull() ? 0.0 : value.toDouble(), amountFormat(name, formats));
    case db::FieldType::Bool:
        if (value.isNull())
            return {};
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case db::FieldType::DateTime: {
        if (value.isNull())
            return {};
        if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime dateTime = value.toDateTime();
            return dateTime.time() == QTime(0, 0) ? formats::formatDate(dateTime.date()) : formats::formatDateTime(dateTime);
        }
        return formats::formatDate(value.toDate());
    }
    case db::FieldType::Text:
        return value.toString();
    case db::FieldType::Blob:
        return {};
    }
    return value.toString();
}

} // namespace zorvat::docgen
