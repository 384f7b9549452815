#pragma once

#include <QString>

#include <string>
#include <vector>

namespace zorvat::docgen {

/// One piece of what the engine writes in place of a token: text, or a break or tab
/// element between texts, or the end of a paragraph.
struct ReplyPiece {
    enum class Kind { Text, LineBreak, PageBreak, Tab, ParagraphBreak };
    Kind kind = Kind::Text;
    std::string text; ///< UTF-8, only for Kind::Text

    /// Splits a reply into pieces: line ends ("\r\n", "\r", "\n", U+2029) end the
    /// paragraph, as they do when typed into a word processor; "\v" and U+2028 are line
    /// breaks inside it, "\t" a tab, "\f" a page break. Other control characters cannot be
    /// written into XML 1.0 and are dropped.
    static std::vector<ReplyPiece> fromReply(const QString &reply);
    /// Appends a reply that fromReply() makes one text piece (or none) to `xml` as escaped
    /// character data; false, with `xml` as it was, for any other reply.
    static bool appendAsXmlText(const QString &reply, std::string &xml);
};

} // namespace zorvat::docgen
