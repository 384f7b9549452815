/*
 * Turns numbers and dates into the Hungarian text documents print, and parses such text back.
 * Numbers go through spreadsheet-style patterns: splitSections cuts a pattern at unquoted
 * semicolons into positive, negative and zero sections, and parseSection reads one section into
 * prefix, suffix, digit counts and grouping. formatAbs then lays out the rounded absolute value
 * with the module's separators. formatFloat picks the section, caches the last parsed pattern per
 * thread and adds the sign; display and formatNumber only build patterns for it. Rounding in
 * formatting is half away from zero; dates are written year, month, day.
 */
#include "Formats.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace zorvat::formats {

namespace {

// 10^decimals; asked for every amount a document prints, so the usual ones come from a table.
double scaleOf(int decimals)
{
    // The table covers 0 to 9 decimals; any other count, negative ones included, falls back to
    // std::pow.
    static constexpr double scales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    return decimals >= 0 && decimals < int(std::size(scales)) ? scales[decimals] : std::pow(10.0, decimals);
}

// minIntegerDigits counts the '0's before the point. maxDecimals counts every digit place after
// it, and minDecimals is the position of the last '0' after it. hasDigits is false when the
// section has no unquoted 0, #, comma or point.
struct Section {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool hasDigits = false;
};

// Splits on ';' outside quotes.
QStringList splitSections(const QString &pattern)
{
    // Quotes stay in the section text for parseSection to strip, and a quote left open runs to the
    // end. For example, a;"x;y" gives two sections, while a pattern without ';' gives one.
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

Section parseSection(const QString &text)
{
    // Unquote first, remembering which characters are literal.
    struct Char { QChar c; bool literal; };
    QList<Char> chars;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                chars.append({c, true});
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else {
            chars.append({c, false});
        }
    }
    auto isNumeric = [](const Char &ch) {
        return !ch.literal && QStringLiteral("0#,.").contains(ch.c);
    };
    // Only the run from the first to the last unquoted 0, #, comma or point holds the digits.
    // Everything before it is the prefix and everything after it is the suffix.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        if (isNumeric(chars.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    Section s;
    // A section with no digit characters is all prefix, for example a zero section that prints
    // only a text.
    if (first < 0) {
        for (const Char &ch : chars)
            s.prefix += ch.c;
        return s;
    }
    s.hasDigits = true;
    for (qsizetype i = 0; i < first; ++i)
        s.prefix += chars.at(i).c;
    for (qsizetype i = last + 1; i < chars.size(); ++i)
        s.suffix += chars.at(i).c;
    bool inDecimals = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = chars.at(i).c;
        // Quoted characters inside the digit run are dropped from the output.
        if (chars.at(i).literal)
            continue;
        if (c == QLatin1Char('.')) {
            inDecimals = true;
        } else if (c == QLatin1Char(',')) {
            if (!inDecimals)
                s.grouping = true;
        } else if (inDecimals) {
            ++s.maxDecimals;
            if (c == QLatin1Char('0'))
                s.minDecimals = s.maxDecimals;
        } else if (c == QLatin1Char('0')) {
            ++s.minIntegerDigits;
        }
    }
    return s;
}

QString formatAbs(double absValue, const Section &s)
{
    // The value is rounded here, so the fixed conversion below never rounds by its own rule.
    const double rounded = roundHalfAwayFromZero(absValue, s.maxDecimals);
    // Documents print amounts by the thousand: the digits are laid out in bytes and made a
    // string once. Fixed notation from std::to_chars is exact (as printf's, several times
    // faster), and the value is already rounded. Beyond 2^52 units of the last decimal a
    // double may sit exactly on a half, where the exact digits round to even and Qt away
    // from zero: there Qt's digits are kept.
    char fixed[352];
    int length = 0;
    // The fast path is taken only while the scaled value stays below 4.5e15, where the exact
    // digits and Qt's agree.
    if (s.maxDecimals <= 15 && rounded < 4.5e15 / scaleOf(s.maxDecimals)) {
        length = int(std::to_chars(fixed, fixed + sizeof fixed, rounded, std::chars_format::fixed, s.maxDecimals).ptr - fixed);
    } else {
        const QByteArray digits = QString::number(rounded, 'f', s.maxDecimals).toLatin1();
        // The copy is clamped so that the digits never run past the buffer.
        length = int(std::min<qsizetype>(digits.size(), qsizetype(sizeof fixed) - 1));
        std::memcpy(fixed, digits.constData(), size_t(length));
    }
    const char *dot = static_cast<const char *>(std::memchr(fixed, '.', size_t(length)));
    std::string_view intPart(fixed, dot ? size_t(dot - fixed) : size_t(length));
    std::string_view decPart = dot ? std::string_view(dot + 1, size_t(fixed + length - dot - 1)) : std::string_view();
    // Trailing zeros are cut down to minDecimals. With ",0.0#", for example, 2.50 gives 2.5 and
    // 2.00 gives 2.0.
    while (decPart.size() > size_t(s.minDecimals) && decPart.back() == '0')
        decPart.remove_suffix(1);
    // With no required integer digit, a leading zero is dropped. For example, "#.##" on 0.5 gives
    // the decimal separator followed by 5.
    if (intPart == "0" && s.minIntegerDigits == 0)
        intPart = {};
    const size_t zeros = intPart.size() < size_t(s.minIntegerDigits) ? size_t(s.minIntegerDigits) - intPart.size() : 0;
    const size_t digits = zeros + intPart.size();

    std::string number;
    number.reserve(digits + digits / 3 + decPart.size() + 2);
    for (size_t i = 0; i < digits; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it, so
        // 1234567 becomes 1, 234, 567 in three groups.
        if (s.grouping && i > 0 && (digits - i) % 3 == 0)
            number += char(thousandsSeparator.unicode());
        number += i < zeros ? '0' : intPart[i - zeros];
    }
    if (!decPart.empty()) {
        number += char(decimalSeparator.unicode());
        number += decPart;
    }
    // The result is empty only for zero under a pattern without required digits, such as "#", and
    // then "0" is printed.
    if (number.empty())
        return QStringLiteral("0");
    return QString::fromLatin1(number.data(), qsizetype(number.size()));
}

} // namespace

double roundHalfAwayFromZero(double value, int decimals)
{
    const double scale = scaleOf(decimals);
    // The nudge keeps values such as 2.675 (stored as 2.67499...) rounding as written. It
    // follows the value's size, but never reaches a thousandth of the last decimal: on
    // large amounts it would otherwise add to them (1 000 000 000 000 becoming ...001).
    const double scaled = value * scale;
    // The nudge is scaled to the value but capped at 1e-3. For 2.675 with 2 decimals, 267.4999...
    // plus about 2.7e-10 rounds to 268, giving 2.68. For a scaled 1e12, the uncapped nudge would
    // be 1.0 and would change the result, so it is capped.
    const double nudge = std::min(1e-12 * std::max(1.0, std::fabs(scaled)), 1e-3);
    return std::round(scaled + (scaled >= 0 ? nudge : -nudge)) / scale;
}

QString pattern(DisplayFormat format)
{
    switch (format) {
    case DisplayFormat::Whole: return QStringLiteral(",0");
    case DisplayFormat::TwoDecimals: return QStringLiteral(",0.00");
    // The negative sections carry their own leading minus, so -1234 prints the minus, then 1 234
    // grouped, then " Ft".
    case DisplayFormat::Forint: return QStringLiteral(",0 Ft;-,0 Ft");
    case DisplayFormat::Persons: return QStringLiteral(",0 fő;-,0 fő");
    case DisplayFormat::Days: return QStringLiteral(",0 nap;-,0 nap");
    case DisplayFormat::Pieces: return QStringLiteral(",0 db;-,0 db");
    case DisplayFormat::ThousandForint: return QStringLiteral(",0 eFt;-,0 eFt");
    case DisplayFormat::Percent: return QStringLiteral(",0.00 %;-,0.00 %");
    case DisplayFormat::Years: return QStringLiteral(",0.0 év;-,0.0 év");
    }
    return QStringLiteral(",0");
}

int decimals(DisplayFormat format)
{
    // The decimals of the first section; for example, Years gives 1 and Percent gives 2.
    return parseSection(splitSections(pattern(format)).value(0)).maxDecimals;
}

QString formatFloat(double value, const QString &patternText)
{
    if (std::isnan(value) || std::isinf(value))
        return QString();
    // A document prints thousands of values with the same one or two patterns: the last
    // pattern stays parsed.
    struct Parsed {
        QString pattern;
        QStringList sections;
        Section positive;
    };
    // The cache starts with a null pattern, so the first call always parses. An empty pattern is
    // stored as a non-null "", so a null or empty pattern is not parsed again on every call.
    thread_local Parsed last{QString(), QStringList(), parseSection(QString())};
    if (last.pattern.isNull() || last.pattern != patternText) {
        last.sections = splitSections(patternText);
        last.positive = parseSection(last.sections.value(0));
        last.pattern = patternText.isNull() ? QStringLiteral("") : patternText;
    }
    const QStringList &sections = last.sections;
    const Section &positive = last.positive;
    // A pattern with no digits, no prefix and only one section prints the value in general form
    // with 15 significant digits.
    if (!positive.hasDigits && sections.size() == 1 && positive.prefix.isEmpty())
        return QString::number(value, 'g', 15);

    int sectionIndex = 0;
    // A value that rounds to zero in the positive section counts as zero.
    const bool roundsToZero = roundHalfAwayFromZero(std::fabs(value), positive.maxDecimals) == 0.0;
    if (roundsToZero && sections.size() >= 3 && !sections.at(2).isEmpty())
        sectionIndex = 2;
    else if (value < 0 && !roundsToZero && sections.size() >= 2 && !sections.at(1).isEmpty())
        sectionIndex = 1;

    // Only the positive section is cached; the negative and zero sections are parsed on each call
    // that uses them.
    const Section s = sectionIndex == 0 ? positive : parseSection(sections.at(sectionIndex));
    const double absValue = std::fabs(value);
    QString body = s.hasDigits ? formatAbs(absValue, s) : QString();
    QString sign;
    // The minus is added only when the positive section prints a negative value; the other
    // sections supply their own sign text.
    if (sectionIndex == 0 && value < 0 && !roundsToZero)
        sign = QStringLiteral("-");
    return s.prefix + sign + body + s.suffix;
}

QString display(double value, DisplayFormat format)
{
    return formatFloat(value, pattern(format));
}

QString formatNumber(double value, int decimals)
{
    // For example, decimals 2 gives ",0.00", and a negative value gets its minus from the single
    // section.
    QString p = QStringLiteral(",0");
    if (decimals > 0)
        p += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return formatFloat(value, p);
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy.MM.dd")) : QString();
}

QString formatDateTime(const QDateTime &dateTime)
{
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")) : QString();
}

QString monthName(int month)
{
    static const char *const names[] = {"január", "február", "március", "április", "május", "június",
                                        "július", "augusztus", "szeptember", "október", "november", "december"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString dayName(int dayOfWeek)
{
    static const char *const names[] = {"hétfő", "kedd", "szerda", "csütörtök", "péntek", "szombat", "vasárnap"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf8(names[dayOfWeek - 1]) : QString();
}

QString formatLongDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // Written as the year, the month name, the two-digit day, a comma, then the day name.
    return QStringLiteral("%1 %2 %3, %4")
        .arg(date.year())
        .arg(monthName(date.month()))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(dayName(date.dayOfWeek()));
}

QString formatShortTime(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : QString();
}

std::optional<double> parseNumber(const QString &text)
{
    QString t = text.trimmed();
    static const QRegularExpression unit(QStringLiteral("\\s*(Ft|fő|nap|db|eFt|%)$"));
    // The unit is removed first, then ordinary and non-breaking spaces, and a comma becomes the
    // point. For example, "1 234,5 Ft" gives 1234.5.
    t.remove(unit);
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || std::isnan(v) || std::isinf(v))
        return std::nullopt;
    return v;
}

std::optional<QDate> parseDate(const QString &text)
{
    // Accepts '.', '-' or '/' between year, month and day, spaces after them, and an optional
    // final dot.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[.\\-/]\\s*(\\d{1,2})[.\\-/]\\s*(\\d{1,2})\\.?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Numbers that form no calendar date, such as month 13, give nullopt.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Unlike roundHalfAwayFromZero, this rounds to a whole number with ties going to the even integer:
// 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(long double x)
{
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    return double(std::nearbyintl(x));
}

} // namespace zorvat::formats
