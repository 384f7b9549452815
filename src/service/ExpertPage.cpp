#include "ExpertPage.h"

#include <QStringDecoder>

namespace zorvat::service {

namespace {

/// The value after "charset=" in a header or a meta tag; empty when there is none.
QByteArray charsetParameter(const QByteArray &text)
{
    const QByteArray lower = text.toLower();
    qsizetype at = lower.indexOf("charset=");
    if (at < 0)
        return {};
    at += 8;
    while (at < lower.size() && (lower.at(at) == '"' || lower.at(at) == '\'' || lower.at(at) == ' '))
        ++at;
    qsizetype end = at;
    while (end < lower.size() && !QByteArray("\"'; >/\t\r\n").contains(lower.at(end)))
        ++end;
    return lower.mid(at, end - at);
}

QString decoded(const QByteArray &bytes, const QByteArray &charset)
{
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(ExpertPage::defaultCharset);
    return decoder.decode(bytes);
}

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x7f;
}

/// Removes leading and trailing blanks and control characters.
QString trimmed(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString cleaned(const QString &text)
{
    return trimmed(text).replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
}

/// The first n characters, never cutting a character given by two UTF-16 units in two.
QString firstCharacters(const QString &text, int n)
{
    qsizetype units = 0;
    for (int characters = 0; characters < n && units < text.size(); ++characters)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

} // namespace

qsizetype ExpertPage::find(const QByteArray &body, const QByteArray &marker, qsizetype from)
{
    if (from < 1)
        from = 1;
    const qsizetype at = body.indexOf(marker, from - 1);
    return at < 0 ? 0 : at + 1;
}

QByteArray ExpertPage::charset(const QByteArray &body, const QByteArray &contentType)
{
    QByteArray c = charsetParameter(contentType);
    if (c.isEmpty()) {
        // A meta tag near the top: <meta charset="..."> or <meta http-equiv=... content="...; charset=...">.
        const QByteArray head = body.left(4096);
        const qsizetype meta = head.toLower().indexOf("<meta");
        if (meta >= 0)
            c = charsetParameter(head.mid(meta));
    }
    return c.isEmpty() ? QByteArray(defaultCharset) : c;
}

ExpertRecord ExpertPage::parse(int id, const QByteArray &body, const QByteArray &contentType)
{
    ExpertRecord record;
    record.id = id;
    if (body.size() <= noExpertMaximumSize)
        return record;
    const QByteArray cs = charset(body, contentType);

    // Each step: a marker from a position, the field after it up to the next "<".
    // Positions are 1-based as in the search; a missing marker or an empty field stops.
    qsizetype position = 1;
    auto field = [&](std::initializer_list<QByteArray> markers, QByteArray *out) {
        for (const QByteArray &m : markers) {
            const qsizetype at = find(body, m, position);
            if (at == 0)
                return false;
            position = at + m.size();
        }
        qsizetype end = find(body, "<", position);
        if (end == 0)
            end = body.size() + 1;
        *out = body.mid(position - 1, end - position);
        position = end;
        return !out->isEmpty();
    };

    if (find(body, "Igazolv", 1) == 0)
        return record;
    position = find(body, "Igazolv", 1);
    QByteArray igszam, nev, lakhely, szakter;
    if (field({QByteArrayLiteral("size=\"3\">")}, &igszam) && field({QByteArrayLiteral("<B>&nbsp;")}, &nev)
        && field({QByteArrayLiteral("Lakhely:"), QByteArrayLiteral("size=\"3\">")}, &lakhely))
        field({QByteArrayLiteral("Szakter"), QByteArrayLiteral("size=\"3\"><B>")}, &szakter);
    // A field that stopped the chain by being empty leaves it and the later ones empty anyway.
    record.igszam = decoded(igszam, cs);
    record.nev = decoded(nev, cs);
    record.lakhely = cleaned(decoded(lakhely, cs));
    record.szakter = firstCharacters(cleaned(decoded(szakter, cs)), expertiseLength);
    if (record.nev.isEmpty())
        record = ExpertRecord{id, {}, {}, {}, {}};
    return record;
}

} // namespace zorvat::service
