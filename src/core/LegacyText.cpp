/*
 * Turns file bytes into text and back: valid UTF-8 is taken as UTF-8 and anything else as
 * Windows-1250, with Latin-1 as the last fallback when that codec is unavailable.
 */
#include "LegacyText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zorvat {

QString decodeLegacyText(const QByteArray &bytes, TextEncoding *encoding)
{
    // The stateless decoder reports any invalid byte through hasError(), which selects the
    // fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (encoding)
            *encoding = TextEncoding::Utf8;
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    if (encoding)
        *encoding = TextEncoding::Windows1250;
    QStringDecoder windows1250("windows-1250");
    if (windows1250.isValid())
        return windows1250.decode(bytes);
    return QString::fromLatin1(bytes);
}

QByteArray encodeLegacyText(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return text.toUtf8();
    QStringEncoder windows1250("windows-1250");
    if (windows1250.isValid())
        return windows1250.encode(text);
    return text.toLatin1();
}

} // namespace zorvat
