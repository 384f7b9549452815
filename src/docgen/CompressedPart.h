#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace zorvat::docgen {

/// A part of a package already compressed with raw deflate, as a zip entry stores it.
struct CompressedPart {
    QByteArray deflated;
    quint32 crc = 0;  ///< CRC-32 of the uncompressed bytes
    quint64 size = 0; ///< number of uncompressed bytes
};

} // namespace zorvat::docgen
