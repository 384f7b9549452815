#pragma once

#include <QByteArray>
#include <QString>

namespace zorvat {

/// Text files delivered from the older Windows world (settings files, structure-change
/// scripts) are UTF-8 or Windows-1250 (Central European) encoded.
enum class TextEncoding { Utf8, Windows1250 };

/// Decodes a file's bytes: as UTF-8 when they are valid UTF-8 (a byte-order mark is
/// dropped), else as Windows-1250. Tells which it was, so that a file can be written back
/// in its own encoding.
QString decodeLegacyText(const QByteArray &bytes, TextEncoding *encoding = nullptr);
/// Encodes a text in the given encoding; a character Windows-1250 lacks becomes "?".
QByteArray encodeLegacyText(const QString &text, TextEncoding encoding);

} // namespace zorvat
