#pragma once

#include <QString>

namespace zorvat {

/// Each character's code as two upper-case hexadecimal digits ("abc" gives "616263").
/// Texts longer than 255 characters are cut to 255 first.
QString strToHex(const QString &text);
/// The inverse of strToHex: pairs of characters read as hexadecimal bytes (an odd last
/// character is ignored; a character that is not 0-9 or A-F counts as 0).
QString hexToStr(const QString &hex);
/// Removes blanks (only the blank character) from both ends.
QString trimSpaces(const QString &text);
/// A message's line breaks as line feeds: a carriage return, alone or before a line feed
/// (as messages are written), breaks the line where the text is shown.
QString withLineFeeds(QString text);
/// The current institution key: the ID written with at least three digits ("007").
QString institutionKey(int institutionId);

} // namespace zorvat
