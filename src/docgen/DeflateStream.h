#pragma once

#include "CompressedPart.h"

#include <core/Result.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <pugixml.hpp>
#include <string>
#include <thread>

namespace zorvat::docgen {

/// Compresses what is written to it (raw deflate, the method of a zip entry) on a worker
/// thread while the writing goes on, so that a large document is compressed in the time it
/// takes to fill it rather than after it. Written bytes are handed over in large chunks;
/// the writing side never waits for the compression.
///
///     DeflateStream stream;
///     filler.fill(document, root, stream);
///     Result<CompressedPart> part = stream.finish();
class DeflateStream : public pugi::xml_writer {
public:
    /// zlib's fastest level: a filled document repeats its rows, so the fast matcher loses
    /// little size (some 170 kB for 6.6 MB of table XML) and takes a third of the default's time.
    static constexpr int defaultLevel = 1;

    explicit DeflateStream(int level = defaultLevel);
    ~DeflateStream() override;
    DeflateStream(const DeflateStream &) = delete;
    DeflateStream &operator=(const DeflateStream &) = delete;

    void write(const void *data, size_t size) override;
    /// Waits for the compression of everything written; the stream is done after it.
    Result<CompressedPart> finish();

private:
    void hand(std::string &&chunk);
    void run();

    const int m_level;
    std::string m_pending; // what write() gathered since the last hand-over
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::string> m_chunks;
    bool m_closed = false;
    bool m_failed = false;
    CompressedPart m_part;
    std::thread m_worker;
};

} // namespace zorvat::docgen
