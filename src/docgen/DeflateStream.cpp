/*
 * Compresses with raw deflate on a worker thread. write() gathers bytes in m_pending and hands
 * each 256 KiB batch, under m_mutex, to m_chunks, waking run(). run() compresses the batches in
 * order and adds up the CRC-32 and the uncompressed size in m_part. finish() hands over the rest,
 * sets m_closed and joins the worker, so m_part can then be read without the lock. write() and
 * finish() touch m_pending without the lock, so they must come from one thread.
 */
#include "DeflateStream.h"

#include <zlib.h>

#include <QString>

#include <algorithm>

namespace zorvat::docgen {

namespace {
// Large enough that handing over costs nothing next to compressing.
constexpr size_t chunkSize = 256 * 1024;
} // namespace

DeflateStream::DeflateStream(int level) : m_level(level)
{
    m_pending.reserve(chunkSize);
    // Started in the body, after every member exists, because run() uses them at once.
    m_worker = std::thread([this] { run(); });
}

DeflateStream::~DeflateStream()
{
    {
        // Abandoned (the fill failed): what is still waiting is not compressed.
        std::lock_guard lock(m_mutex);
        // Dropping the queue before closing makes the worker end the stream with an empty final
        // call instead of compressing the rest.
        m_chunks.clear();
        m_closed = true;
    }
    m_ready.notify_one();
    if (m_worker.joinable())
        m_worker.join();
}

void DeflateStream::write(const void *data, size_t size)
{
    m_pending.append(static_cast<const char *>(data), size);
    if (m_pending.size() >= chunkSize) {
        std::string chunk;
        // The swap leaves this reserved, empty buffer (320 KiB) in m_pending, so the next batch
        // usually gathers without reallocating.
        chunk.reserve(chunkSize + chunkSize / 4);
        chunk.swap(m_pending);
        hand(std::move(chunk));
    }
}

void DeflateStream::hand(std::string &&chunk)
{
    {
        std::lock_guard lock(m_mutex);
        m_chunks.push_back(std::move(chunk));
    }
    m_ready.notify_one();
}

Result<CompressedPart> DeflateStream::finish()
{
    if (!m_pending.empty())
        hand(std::move(m_pending));
    // Leaves the moved-from string in a known empty state.
    m_pending.clear();
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_ready.notify_one();
    if (m_worker.joinable())
        m_worker.join();
    // Read after join(), which orders it after the worker's last write.
    if (m_failed)
        return Error{QStringLiteral("A dokumentum tömörítése nem sikerült.")};
    return std::move(m_part);
}

void DeflateStream::run()
{
    z_stream z{};
    // Negative window bits: raw deflate without a zlib header, as a zip entry holds it.
    if (deflateInit2(&z, m_level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        std::lock_guard lock(m_mutex);
        m_failed = true;
        return;
    }
    uLong crc = crc32(0, nullptr, 0);
    QByteArray &out = m_part.deflated;
    bool failed = false;
    auto compress = [&](const std::string &chunk, int flush) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(chunk.data()));
        z.avail_in = uInt(chunk.size());
        // The CRC and size are of the uncompressed bytes, as a zip entry records them.
        crc = crc32_z(crc, z.next_in, chunk.size());
        m_part.size += chunk.size();
        do {
            const qsizetype before = out.size();
            // For example, a 256 KiB chunk gets deflateBound's room of a little over 256 KiB, and
            // a short tail gets 64 KiB.
            const uInt room = uInt(std::max<size_t>(deflateBound(&z, z.avail_in), 64 * 1024));
            out.resize(before + room);
            z.next_out = reinterpret_cast<Bytef *>(out.data() + before);
            z.avail_out = room;
            const int code = deflate(&z, flush);
            // Shrinks the buffer back to the bytes deflate actually produced.
            out.resize(before + qsizetype(room - z.avail_out));
            if (code == Z_STREAM_ERROR) {
                failed = true;
                return;
            }
            if (code == Z_STREAM_END)
                return;
        } while (z.avail_in > 0 || z.avail_out == 0 || flush == Z_FINISH);
    };
    while (!failed) {
        std::string chunk;
        bool last = false;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return !m_chunks.empty() || m_closed; });
            if (!m_chunks.empty()) {
                chunk = std::move(m_chunks.front());
                m_chunks.pop_front();
            }
            // The last round is the one that finds the stream closed with nothing queued, so the
            // Z_FINISH call may carry the final chunk or an empty one.
            last = m_closed && m_chunks.empty();
        }
        compress(chunk, last ? Z_FINISH : Z_NO_FLUSH);
        if (last)
            break;
    }
    deflateEnd(&z);
    m_part.crc = quint32(crc);
    if (failed) {
        std::lock_guard lock(m_mutex);
        m_failed = true;
    }
}

} // namespace zorvat::docgen
