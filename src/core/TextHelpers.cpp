/*
 * Small text conversions: hex encoding and decoding of character codes, line-ending normalisation,
 * trimming of blanks, and the zero-padded institution key.
 */
#include "TextHelpers.h"

namespace zorvat {

QString strToHex(const QString &text)
{
    const QString t = text.left(255);
    QString out;
    out.reserve(t.size() * 2);
    for (QChar c : t)
        out += QStringLiteral("%1").arg(c.unicode() & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

namespace {
// Lower-case a–f are not matched here and count as 0, like any other character.
int hexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return 0;
}
} // namespace

QString hexToStr(const QString &hex)
{
    QString out;
    const qsizetype pairs = hex.size() / 2;
    out.reserve(pairs);
    for (qsizetype i = 0; i < pairs; ++i)
        out += QChar(hexDigit(hex.at(2 * i)) * 16 + hexDigit(hex.at(2 * i + 1)));
    return out;
}

QString withLineFeeds(QString text)
{
    // CR LF must be replaced first. Otherwise each CR LF pair would become two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString trimSpaces(const QString &text)
{
    // The text is cut to 255 characters before trimming.
    const QString t = text.left(255);
    qsizetype begin = 0;
    qsizetype end = t.size();
    while (begin < end && t.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && t.at(end - 1) == QLatin1Char(' '))
        --end;
    return t.mid(begin, end - begin);
}

QString institutionKey(int institutionId)
{
    // The sign goes before the padded digits, so -7 gives "-007". Widening to qint64 lets the most
    // negative int be negated.
    if (institutionId < 0)
        return QStringLiteral("-%1").arg(-qint64(institutionId), 3, 10, QLatin1Char('0'));
    // 7 gives "007", while 1234 keeps all four digits.
    return QStringLiteral("%1").arg(institutionId, 3, 10, QLatin1Char('0'));
}

} // namespace zorvat
