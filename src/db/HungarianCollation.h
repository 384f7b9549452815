#pragma once

#include <QCollator>
#include <QLocale>
#include <QStringDecoder>
#include <QStringView>

#include <cstring>
#include <vector>

namespace zorvat::db {

/// Compares two UTF-8 texts in Hungarian alphabetical order (numbers by value), as SQLite's
/// "hu" collation does. Sorting calls it for every pair it compares: equal texts (rows of
/// one institution) need no collator, and the texts are decoded into buffers kept between
/// calls. One definition for the program and for the benchmark's sqlite3 shell extension.
inline int compareHungarianUtf8(const void *left, int leftLength, const void *right, int rightLength)
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Hungarian, QLocale::Hungary)};
        c.setNumericMode(true);
        return c;
    }();
    if (leftLength == rightLength && std::memcmp(left, right, size_t(leftLength)) == 0)
        return 0;
    thread_local std::vector<QChar> leftText;
    thread_local std::vector<QChar> rightText;
    const auto decode = [](std::vector<QChar> &buffer, const void *utf8, int length) {
        // UTF-16 never needs more units than UTF-8 has bytes.
        buffer.resize(size_t(length) + 1);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        QChar *end = decoder.appendToBuffer(buffer.data(), QByteArrayView(static_cast<const char *>(utf8), length));
        return QStringView(buffer.data(), end - buffer.data());
    };
    const QStringView a = decode(leftText, left, leftLength);
    const QStringView b = decode(rightText, right, rightLength);
    return collator.compare(a, b);
}

} // namespace zorvat::db
