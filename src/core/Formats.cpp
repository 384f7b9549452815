#include "Formats.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace zorvat::formats {

namespace {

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
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        if (isNumeric(chars.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    Section s;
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

QString groupDigits(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += thousandsSeparator;
        out += digits.at(i);
    }
    return out;
}

QString formatAbs(double absValue, const Section &s)
{
    const double rounded = roundHalfAwayFromZero(absValue, s.maxDecimals);
    QString fixed = QString::number(rounded, 'f', s.maxDecimals);
    QString intPart = fixed;
    QString decPart;
    if (const int dot = int(fixed.indexOf(QLatin1Char('.'))); dot >= 0) {
        intPart = fixed.left(dot);
        decPart = fixed.mid(dot + 1);
    }
    while (decPart.size() > s.minDecimals && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    if (intPart == QLatin1String("0") && s.minIntegerDigits == 0)
        intPart.clear();
    while (intPart.size() < s.minIntegerDigits)
        intPart.prepend(QLatin1Char('0'));
    if (s.grouping)
        intPart = groupDigits(intPart);
    QString number = intPart;
    if (!decPart.isEmpty())
        number += decimalSeparator + decPart;
    if (number.isEmpty())
        number = QStringLiteral("0");
    return number;
}

} // namespace

double roundHalfAwayFromZero(double value, int decimals)
{
    // Asked for every amount a document prints: the usual scales without a call to pow.
    static constexpr double scales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scale = decimals >= 0 && decimals < int(std::size(scales)) ? scales[decimals] : std::pow(10.0, decimals);
    // The nudge keeps values such as 2.675 (stored as 2.67499...) rounding as written.
    const double scaled = value * scale;
    const double nudged = scaled + (scaled >= 0 ? 1e-9 : -1e-9) * std::max(1.0, std::fabs(scaled)) * 1e-3;
    return std::round(nudged) / scale;
}

QString pattern(DisplayFormat format)
{
    switch (format) {
    case DisplayFormat::Whole: return QStringLiteral(",0");
    case DisplayFormat::TwoDecimals: return QStringLiteral(",0.00");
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
    thread_local Parsed last{QString(), QStringList(), parseSection(QString())};
    if (last.pattern.isNull() || last.pattern != patternText) {
        last.sections = splitSections(patternText);
        last.positive = parseSection(last.sections.value(0));
        last.pattern = patternText.isNull() ? QStringLiteral("") : patternText;
    }
    const QStringList &sections = last.sections;
    const Section &positive = last.positive;
    if (!positive.hasDigits && sections.size() == 1 && positive.prefix.isEmpty())
        return QString::number(value, 'g', 15);

    int sectionIndex = 0;
    // A value that rounds to zero in the positive section counts as zero.
    const bool roundsToZero = roundHalfAwayFromZero(std::fabs(value), positive.maxDecimals) == 0.0;
    if (roundsToZero && sections.size() >= 3 && !sections.at(2).isEmpty())
        sectionIndex = 2;
    else if (value < 0 && !roundsToZero && sections.size() >= 2 && !sections.at(1).isEmpty())
        sectionIndex = 1;

    const Section s = sectionIndex == 0 ? positive : parseSection(sections.at(sectionIndex));
    const double absValue = std::fabs(value);
    QString body = s.hasDigits ? formatAbs(absValue, s) : QString();
    QString sign;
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
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[.\\-/]\\s*(\\d{1,2})[.\\-/]\\s*(\\d{1,2})\\.?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

double roundHalfEven(long double x)
{
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    return double(std::nearbyintl(x));
}

} // namespace zorvat::formats
