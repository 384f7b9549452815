/*
 * Turns a token's reply into what the document writer inserts. fromReply() splits it into text,
 * break and tab pieces. appendAsXmlText() is a shortcut that writes a plain reply straight into
 * XML. Both treat the same code units as not plain: those below 0x20, U+2028, U+2029 and every
 * unit from 0xD800 up. A reply holding any of them has to go through fromReply().
 */
#include "ReplyPiece.h"

namespace zorvat::docgen {

bool ReplyPiece::appendAsXmlText(const QString &reply, std::string &xml)
{
    // Remembered so that a rejected reply leaves xml exactly as it was.
    const size_t before = xml.size();
    for (const QChar c : reply) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            switch (u) {
            case u'&': xml += "&amp;"; break;
            case u'<': xml += "&lt;"; break;
            case u'>': xml += "&gt;"; break;
            default:
                // Tab and line ends are rejected here too, since fromReply() makes them separate
                // pieces rather than text.
                if (u < 0x20) {
                    xml.resize(before);
                    return false;
                }
                xml += char(u);
            }
        } else if (u < 0x800) {
            // Two-byte UTF-8 form: U+00E9 gives 0xC3 0xA9.
            xml += char(0xC0 | (u >> 6));
            xml += char(0x80 | (u & 0x3F));
        } else {
            // The same characters fromReply() does not take as plain text.
            if (u == 0x2028 || u == 0x2029 || u >= 0xD800) {
                xml.resize(before);
                return false;
            }
            xml += char(0xE0 | (u >> 12));
            xml += char(0x80 | ((u >> 6) & 0x3F));
            xml += char(0x80 | (u & 0x3F));
        }
    }
    return true;
}

std::vector<ReplyPiece> ReplyPiece::fromReply(const QString &reply)
{
    std::vector<ReplyPiece> pieces;
    // Most replies are plain text: one piece, encoded as UTF-8 in the same pass that checks
    // for line ends and other control characters.
    if (reply.isEmpty())
        return pieces;
    // Three bytes per UTF-16 unit is always enough, because this pass only encodes units below
    // 0xD800. The string is cut to its written length afterwards.
    std::string utf8(size_t(reply.size()) * 3, '\0');
    char *out = utf8.data();
    bool plain = true;
    for (const QChar c : reply) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u < 0x20) {
                plain = false;
                break;
            }
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            if (u == 0x2028 || u == 0x2029 || u >= 0xD800) {
                plain = false;
                break;
            }
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    if (plain) {
        utf8.resize(size_t(out - utf8.data()));
        pieces.push_back({Kind::Text, std::move(utf8)});
        return pieces;
    }
    // The slow path starts again from the first character and drops the partial UTF-8. It collects
    // text until a break, which flushes the text as its own piece. For "a\tb" the pieces are Text
    // "a", Tab, Text "b". Consecutive breaks leave no empty text pieces between them.
    QString text;
    auto flush = [&] {
        if (!text.isEmpty())
            pieces.push_back({Kind::Text, text.toStdString()});
        text.clear();
    };
    auto add = [&](Kind kind) {
        flush();
        pieces.push_back({kind, {}});
    };
    for (qsizetype i = 0; i < reply.size(); ++i) {
        const char16_t c = reply.at(i).unicode();
        switch (c) {
        case u'\r':
            // "\r\n" counts as one paragraph break, not two.
            if (i + 1 < reply.size() && reply.at(i + 1) == QLatin1Char('\n'))
                ++i;
            add(Kind::ParagraphBreak);
            break;
        case u'\n':
        case 0x2029:
            add(Kind::ParagraphBreak);
            break;
        case u'\v':
        case 0x2028:
            add(Kind::LineBreak);
            break;
        case u'\t':
            add(Kind::Tab);
            break;
        case u'\f':
            add(Kind::PageBreak);
            break;
        default:
            // U+FFFE and U+FFFF are dropped along with the remaining control characters.
            if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
                break;
            if (QChar::isHighSurrogate(c)) {
                // A pair is kept whole; a lone half has no UTF-8 form and is dropped.
                if (i + 1 < reply.size() && reply.at(i + 1).isLowSurrogate()) {
                    text.append(reply.at(i));
                    text.append(reply.at(++i));
                }
                break;
            }
            if (QChar::isLowSurrogate(c))
                break;
            text.append(QChar(c));
        }
    }
    // Text after the last break becomes the final piece.
    flush();
    return pieces;
}

} // namespace zorvat::docgen
