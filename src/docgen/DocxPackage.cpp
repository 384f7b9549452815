/*
 * Reads and rewrites zip packages such as .docx templates. A DocxPackage owns a read-only libzip
 * archive, opened from a file or from bytes held beside it. read() inflates parts under size and
 * ratio limits, while replace() and replaceCompressed() only record new content in memory. save()
 * builds a fresh archive in a memory buffer: untouched entries keep their compressed data,
 * replaced ones come from memory, and added names go last. The file is written only once that
 * archive has closed, and write() builds a package from an entry list the same way.
 */
#include "DocxPackage.h"

#include "Messages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>
#include <optional>
#include <vector>

namespace zorvat::docgen {

// Owns the read-only zip; the destructor discards it, so nothing is ever written back to the
// source file or buffer.
struct DocxPackage::Archive {
    zip_t *zip = nullptr;
    QString path;
    QByteArray data; // the bytes of a package opened from memory; libzip reads them in place
    // Mutable because read() is const; it only grows, summed over every successful read, and is
    // checked against kMaxInflatedTotal.
    mutable qint64 inflated = 0; // bytes read from the package's parts so far
    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
};

namespace {

// Limits on what a package may inflate to, so that a crafted template (a small zip that
// inflates to gigabytes) is refused before it exhausts memory: all parts read from one
// package together, and the inflation ratio of a part beyond its first megabyte (real
// Word XML compresses about 10:1).
constexpr qint64 kMaxInflatedTotal = 256LL << 20;
// For example, a part stored in 10,240 compressed bytes may inflate to 200 × 10,240 = 2,048,000
// bytes. One of 1,000 compressed bytes may still reach 1 MiB, since the ratio is only checked
// above kRatioFreeSize.
constexpr qint64 kRatioFreeSize = 1LL << 20;
constexpr qint64 kMaxRatio = 200;

QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

} // namespace

DocxPackage::DocxPackage(std::unique_ptr<Archive> archive) : m_archive(std::move(archive)) {}
DocxPackage::DocxPackage(DocxPackage &&) noexcept = default;
DocxPackage &DocxPackage::operator=(DocxPackage &&) noexcept = default;
DocxPackage::~DocxPackage() = default;

Result<DocxPackage> DocxPackage::open(const QString &path)
{
    const QFileInfo info(path);
    // A missing path and a directory both give the template-missing error before libzip is asked.
    if (!info.exists() || !info.isFile())
        return Error{messages::templateMissing(path)};
    int code = 0;
    // The libzip error code goes unused: every open failure is reported as not a docx.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return Error{messages::templateNotDocx(path)};
    auto archive = std::make_unique<Archive>();
    archive->zip = zip;
    archive->path = path;
    return DocxPackage(std::move(archive));
}

Result<DocxPackage> DocxPackage::fromData(const QByteArray &data)
{
    auto archive = std::make_unique<Archive>();
    // Kept in the Archive because the buffer source below reads these bytes in place (freep 0) for
    // as long as the zip is open.
    archive->data = data;
    archive->path = QStringLiteral("(memória)");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(archive->data.constData(), zip_uint64_t(archive->data.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return Error{messages::templateNotDocx(archive->path)};
    }
    archive->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive->zip) {
        // A failed zip_open_from_source leaves the source with the caller, so it is freed here.
        zip_source_free(source);
        return Error{messages::templateNotDocx(archive->path)};
    }
    return DocxPackage(std::move(archive));
}

QStringList DocxPackage::entryNames() const
{
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(m_archive->zip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char *name = zip_get_name(m_archive->zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            names.append(QString::fromUtf8(name));
    // Names added through replace() or replaceCompressed() follow the package's own entries, in
    // the order they were first added. Replacing an existing entry adds no second name.
    return names + m_added;
}

bool DocxPackage::contains(const QString &name) const
{
    return m_replaced.contains(name)
        || zip_name_locate(m_archive->zip, name.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

Result<QByteArray> DocxPackage::read(const QString &name, qint64 maxSize) const
{
    // Content given to replace() is returned without touching the zip and is not counted toward
    // the inflation total.
    if (auto it = m_replaced.constFind(name); it != m_replaced.cend())
        return *it;
    const zip_int64_t index = zip_name_locate(m_archive->zip, name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return Error{messages::templateWithoutBody(m_archive->path)};
    zip_file_t *file = zip_fopen_index(m_archive->zip, zip_uint64_t(index), 0);
    if (!file)
        return Error{messages::templateNotDocx(m_archive->path)};
    QByteArray content;
    zip_stat_t stat;
    // The stated size is only a hint for the first allocation; reading stops at the limit.
    const bool statted = zip_stat_index(m_archive->zip, zip_uint64_t(index), 0, &stat) == 0;
    if (statted && (stat.valid & ZIP_STAT_SIZE))
        content.reserve(qsizetype(std::min<zip_uint64_t>(stat.size, 64u << 20)));
    // -1 when libzip cannot state the compressed size; the ratio check is then skipped.
    const qint64 compressed = statted && (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : -1;
    char buffer[65536];
    while (true) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            zip_fclose(file);
            return Error{messages::templateNotDocx(m_archive->path)};
        }
        if (got == 0)
            break;
        const qint64 size = content.size() + got;
        // All three limits use the size including the chunk just read, before it is appended, so
        // content never exceeds maxSize and never pushes the package total past kMaxInflatedTotal.
        if (size > maxSize || m_archive->inflated + size > kMaxInflatedTotal
            || (size > kRatioFreeSize && compressed >= 0 && size > kMaxRatio * std::max<qint64>(compressed, 1))) {
            zip_fclose(file);
            return Error{messages::partTooLarge(name, m_archive->path)};
        }
        content.append(buffer, qsizetype(got));
    }
    zip_fclose(file);
    // Counted only after a whole part was read; a refused part adds nothing to the total.
    m_archive->inflated += content.size();
    return content;
}

void DocxPackage::replace(const QString &name, const QByteArray &content)
{
    // A name enters m_added only on its first replacement, and only when the original archive
    // lacks it, so save() appends each new part once.
    if (!m_replaced.contains(name) && !m_compressed.contains(name)
        && zip_name_locate(m_archive->zip, name.toUtf8().constData(), ZIP_FL_ENC_GUESS) < 0)
        m_added.append(name);
    // A name sits in at most one of the two maps, so the later of replace() and
    // replaceCompressed() wins in save().
    m_compressed.remove(name);
    m_replaced.insert(name, content);
}

void DocxPackage::replaceCompressed(const QString &name, CompressedPart part)
{
    if (!m_replaced.contains(name) && !m_compressed.contains(name)
        && zip_name_locate(m_archive->zip, name.toUtf8().constData(), ZIP_FL_ENC_GUESS) < 0)
        m_added.append(name);
    m_replaced.remove(name);
    m_compressed.insert(name, std::move(part));
}

namespace {

// Adds one entry from memory; the buffer must live until the archive is closed.
bool addBuffer(zip_t *out, const QString &name, const QByteArray &content)
{
    // In write() the caller's entry list, and in save() the package's m_replaced values, stay
    // alive until closeAndWrite(), which is when these bytes are read.
    zip_source_t *source = zip_source_buffer(out, content.constData(), zip_uint64_t(content.size()), 0);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(out, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // A failed zip_file_add leaves the source with the caller, so it is freed here.
        zip_source_free(source);
        return false;
    }
    // Fast deflate: large filled documents would otherwise spend most of their time here.
    zip_set_file_compression(out, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    return true;
}

void putLittleEndian(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A zip archive of one deflated entry, so that libzip can copy the entry into the package
// as it is (it takes compressed data only from another archive).
std::optional<QByteArray> singleEntryArchive(const QByteArray &name, const CompressedPart &part)
{
    // Sizes go into 4-byte fields and the name length into a 2-byte one. A part that would not fit
    // gives no archive, which makes save() fail.
    if (part.size >= 0xFFFFFFFFu || quint64(part.deflated.size()) >= 0xFFFFFFFFu || name.size() > 0xFFFF)
        return std::nullopt;
    const QDateTime now = QDateTime::currentDateTime();
    // Zip dates count years from 1980, so an earlier clock is clamped to 1980.
    const int year = std::max(now.date().year(), 1980);
    // Packed zip time in two-second steps: 14:37:58 gives 14 << 11 | 37 << 5 | 29 = 28672 + 1184 +
    // 29 = 29885.
    const quint64 time = quint64(now.time().hour() << 11 | now.time().minute() << 5 | now.time().second() / 2);
    const quint64 date = quint64((year - 1980) << 9 | now.date().month() << 5 | now.date().day());
    // The 26 bytes of fields shared by the local header and the central directory entry, in the
    // same order in both.
    auto common = [&](QByteArray &out) {
        putLittleEndian(out, 20, 2);     // version needed: deflate
        putLittleEndian(out, 0x0800, 2); // the name is UTF-8
        putLittleEndian(out, 8, 2);      // deflate
        putLittleEndian(out, time, 2);
        putLittleEndian(out, date, 2);
        putLittleEndian(out, part.crc, 4);
        putLittleEndian(out, quint64(part.deflated.size()), 4);
        putLittleEndian(out, part.size, 4);
        putLittleEndian(out, quint64(name.size()), 2);
        putLittleEndian(out, 0, 2); // no extra field
    };
    QByteArray archive;
    archive.reserve(part.deflated.size() + 2 * name.size() + 128);
    // Laid out as local header, name and deflated data, then one central directory entry, then the
    // end record. The entry starts at offset 0, which the central entry records below.
    putLittleEndian(archive, 0x04034b50, 4);
    common(archive);
    archive += name;
    archive += part.deflated;
    // For example, a 17-byte name and 1,000 deflated bytes after the 30-byte local header put the
    // directory at 30 + 17 + 1000 = 1047.
    const quint64 directoryStart = quint64(archive.size());
    putLittleEndian(archive, 0x02014b50, 4);
    putLittleEndian(archive, 20, 2); // made by
    common(archive);
    putLittleEndian(archive, 0, 2); // comment
    putLittleEndian(archive, 0, 2); // disk
    putLittleEndian(archive, 0, 2); // internal attributes
    putLittleEndian(archive, 0, 4); // external attributes
    putLittleEndian(archive, 0, 4); // offset of the local header
    archive += name;
    // The central entry is 46 bytes plus the name: 63 for the same 17-byte name.
    const quint64 directorySize = quint64(archive.size()) - directoryStart;
    // End record: disk 0, one entry on this disk and one in all, the directory size and start, and
    // no comment.
    putLittleEndian(archive, 0x06054b50, 4);
    putLittleEndian(archive, 0, 2);
    putLittleEndian(archive, 0, 2);
    putLittleEndian(archive, 1, 2);
    putLittleEndian(archive, 1, 2);
    putLittleEndian(archive, directorySize, 4);
    putLittleEndian(archive, directoryStart, 4);
    putLittleEndian(archive, 0, 2);
    return archive;
}

// Holds the one-entry archives of compressed parts until the package is closed.
struct CompressedSources {
    // Each buffer is held by unique_ptr so its address stays fixed while the vector grows; libzip
    // reads it in place until the output archive is closed.
    std::vector<std::unique_ptr<QByteArray>> data;
    std::vector<zip_t *> archives;
    ~CompressedSources()
    {
        for (zip_t *archive : archives)
            zip_discard(archive);
    }
};

bool addCompressed(zip_t *out, const QString &name, const CompressedPart &part, CompressedSources &sources)
{
    const QByteArray utf8Name = name.toUtf8();
    std::optional<QByteArray> archive = singleEntryArchive(utf8Name, part);
    if (!archive)
        return false;
    sources.data.push_back(std::make_unique<QByteArray>(std::move(*archive)));
    const QByteArray &bytes = *sources.data.back();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *single = buffer ? zip_open_from_source(buffer, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    // If creating the buffer source or opening it failed, the source is freed here; the bytes stay
    // in sources until save() ends.
    if (!single) {
        if (buffer)
            zip_source_free(buffer);
        return false;
    }
    // Recorded before zip_source_zip, so the one-entry archive is discarded even when a later step
    // fails.
    sources.archives.push_back(single);
    zip_source_t *source = zip_source_zip(out, single, 0, 0, 0, -1);
    if (!source)
        return false;
    if (zip_file_add(out, utf8Name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

// A package is built in memory and written to its file in one go. (libzip writing a file
// itself goes through a temporary file of its own, beside the one the engine writes to,
// named at random with a cryptographic library started up for it.)
struct ArchiveInMemory {
    zip_source_t *buffer = nullptr; // our own reference: read back once the archive is closed
    zip_t *zip = nullptr;
    ArchiveInMemory() = default;
    ArchiveInMemory(const ArchiveInMemory &) = delete;
    ArchiveInMemory &operator=(const ArchiveInMemory &) = delete;
    ~ArchiveInMemory()
    {
        // zip is null after a successful close, so only an unclosed archive is discarded; the
        // buffer reference from zip_source_keep is released either way.
        if (zip)
            zip_discard(zip);
        if (buffer)
            zip_source_free(buffer);
    }

    // The error of the archive, and the archive dropped.
    QString failure()
    {
        // The error text is read before zip_discard, which frees the archive along with its error.
        const QString why = zip ? zipErrorText(zip_get_error(zip)) : QString();
        if (zip)
            zip_discard(zip);
        zip = nullptr;
        return why;
    }
};

zip_t *createArchive(ArchiveInMemory &target, QString *reason)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source; ZIP_TRUNCATE starts an empty archive in it.
    target.buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (target.buffer) {
        target.zip = zip_open_from_source(target.buffer, ZIP_TRUNCATE, &error);
        if (target.zip) {
            // Closing the archive also frees the source it was opened on, so an extra reference
            // keeps the buffer alive for closeAndWrite() to read back.
            zip_source_keep(target.buffer);
        } else {
            zip_source_free(target.buffer);
            target.buffer = nullptr;
        }
    }
    if (!target.zip)
        *reason = zipErrorText(&error);
    zip_error_fini(&error);
    return target.zip;
}

Status closeAndWrite(ArchiveInMemory &target, const QString &path)
{
    // zip_close writes the whole archive into the buffer source. On failure the archive stays
    // open, and failure() takes its error and discards it.
    if (zip_close(target.zip) != 0)
        return Error{messages::cannotWrite(path, target.failure())};
    // On success zip_close has freed the archive; nulling it keeps the destructor from discarding
    // it again.
    target.zip = nullptr;
    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The buffer's size is known only after the close; the whole archive is then read back in one
    // zip_source_read.
    bool read = zip_source_stat(target.buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
        && zip_source_open(target.buffer) == 0;
    if (read) {
        bytes.resize(qsizetype(stat.size));
        read = zip_source_read(target.buffer, bytes.data(), stat.size) == zip_int64_t(stat.size);
        zip_source_close(target.buffer);
    }
    if (!read)
        return Error{messages::cannotWrite(path, zipErrorText(zip_source_error(target.buffer)))};
    QFile file(path);
    // The file at path is first opened, and truncated, only here, after the archive is complete; a
    // failed flush counts as a write error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        return Error{messages::cannotWrite(path, file.errorString())};
    file.close();
    // Errors that show up only when the file is closed are caught here too.
    if (file.error() != QFileDevice::NoError)
        return Error{messages::cannotWrite(path, file.errorString())};
    return Status::ok();
}

} // namespace

Status DocxPackage::write(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    ArchiveInMemory target;
    QString reason;
    zip_t *out = createArchive(target, &reason);
    if (!out)
        return Error{messages::cannotWrite(path, reason)};
    // Entries are added in list order; on any failure the function returns before the file at path
    // is touched.
    for (const auto &[name, content] : entries) {
        if (!addBuffer(out, name, content))
            return Error{messages::cannotWrite(path, target.failure())};
    }
    return closeAndWrite(target, path);
}

Status DocxPackage::save(const QString &path) const
{
    // Declared before the archive: its sources outlive it.
    CompressedSources sources;
    ArchiveInMemory target;
    QString reason;
    zip_t *out = createArchive(target, &reason);
    if (!out)
        return Error{messages::cannotWrite(path, reason)};
    auto fail = [&] { return Error{messages::cannotWrite(path, target.failure())}; };
    const zip_int64_t count = zip_get_num_entries(m_archive->zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *rawName = zip_get_name(m_archive->zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // Entries libzip gives no name for are dropped from the saved package.
        if (!rawName)
            continue;
        const QString name = QString::fromUtf8(rawName);
        // Replaced content takes precedence over the original entry, and precompressed content is
        // checked next; a name is in at most one of the two maps.
        if (auto it = m_replaced.constFind(name); it != m_replaced.cend()) {
            if (!addBuffer(out, name, *it))
                return fail();
            continue;
        }
        if (auto it = m_compressed.constFind(name); it != m_compressed.cend()) {
            if (!addCompressed(out, name, *it, sources))
                return fail();
            continue;
        }
        // Whole entries copy their compressed data as it is.
        zip_source_t *source = zip_source_zip(out, m_archive->zip, zip_uint64_t(i), 0, 0, -1);
        if (!source)
            return fail();
        // The name is passed back as its stored bytes, rawName, not re-encoded from the QString.
        if (zip_file_add(out, rawName, source, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            return fail();
        }
    }
    // Names new to the package go after all original entries, in the order of their first
    // replacement.
    for (const QString &name : m_added) {
        const bool added = m_compressed.contains(name) ? addCompressed(out, name, m_compressed.value(name), sources)
                                                       : addBuffer(out, name, m_replaced.value(name));
        if (!added)
            return fail();
    }
    return closeAndWrite(target, path);
}

} // namespace zorvat::docgen
