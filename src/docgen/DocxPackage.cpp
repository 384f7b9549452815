#include "DocxPackage.h"

#include "Messages.h"

#include <QFileInfo>

#include <zip.h>

namespace zorvat::docgen {

struct DocxPackage::Archive {
    zip_t *zip = nullptr;
    QString path;
    QByteArray data; // the bytes of a package opened from memory; libzip reads them in place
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
    if (!info.exists() || !info.isFile())
        return Error{messages::templateMissing(path)};
    int code = 0;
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
    return names + m_added;
}

bool DocxPackage::contains(const QString &name) const
{
    return m_replaced.contains(name)
        || zip_name_locate(m_archive->zip, name.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

Result<QByteArray> DocxPackage::read(const QString &name, qint64 maxSize) const
{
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
        if (size > maxSize || m_archive->inflated + size > kMaxInflatedTotal
            || (size > kRatioFreeSize && compressed >= 0 && size > kMaxRatio * std::max<qint64>(compressed, 1))) {
            zip_fclose(file);
            return Error{messages::partTooLarge(name, m_archive->path)};
        }
        content.append(buffer, qsizetype(got));
    }
    zip_fclose(file);
    m_archive->inflated += content.size();
    return content;
}

void DocxPackage::replace(const QString &name, const QByteArray &content)
{
    if (!m_replaced.contains(name)
        && zip_name_locate(m_archive->zip, name.toUtf8().constData(), ZIP_FL_ENC_GUESS) < 0)
        m_added.append(name);
    m_replaced.insert(name, content);
}

namespace {

// Adds one entry from memory; the buffer must live until the archive is closed.
bool addBuffer(zip_t *out, const QString &name, const QByteArray &content)
{
    zip_source_t *source = zip_source_buffer(out, content.constData(), zip_uint64_t(content.size()), 0);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(out, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    // Fast deflate: large filled documents would otherwise spend most of their time here.
    zip_set_file_compression(out, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    return true;
}

Status closeOrDiscard(zip_t *out, const QString &path)
{
    if (zip_close(out) != 0) {
        const QString reason = zipErrorText(zip_get_error(out));
        zip_discard(out);
        return Error{messages::cannotWrite(path, reason)};
    }
    return Status::ok();
}

zip_t *createArchive(const QString &path, QString *reason)
{
    int code = 0;
    zip_t *out = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!out) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        *reason = zipErrorText(&error);
        zip_error_fini(&error);
    }
    return out;
}

} // namespace

Status DocxPackage::write(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    QString reason;
    zip_t *out = createArchive(path, &reason);
    if (!out)
        return Error{messages::cannotWrite(path, reason)};
    for (const auto &[name, content] : entries) {
        if (!addBuffer(out, name, content)) {
            const QString why = zipErrorText(zip_get_error(out));
            zip_discard(out);
            return Error{messages::cannotWrite(path, why)};
        }
    }
    return closeOrDiscard(out, path);
}

Status DocxPackage::save(const QString &path) const
{
    QString reason;
    zip_t *out = createArchive(path, &reason);
    if (!out)
        return Error{messages::cannotWrite(path, reason)};
    auto fail = [&] {
        const QString why = zipErrorText(zip_get_error(out));
        zip_discard(out);
        return Error{messages::cannotWrite(path, why)};
    };
    const zip_int64_t count = zip_get_num_entries(m_archive->zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *rawName = zip_get_name(m_archive->zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!rawName)
            continue;
        const QString name = QString::fromUtf8(rawName);
        if (auto it = m_replaced.constFind(name); it != m_replaced.cend()) {
            if (!addBuffer(out, name, *it))
                return fail();
            continue;
        }
        // Whole entries copy their compressed data as it is.
        zip_source_t *source = zip_source_zip(out, m_archive->zip, zip_uint64_t(i), 0, 0, -1);
        if (!source)
            return fail();
        if (zip_file_add(out, rawName, source, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            return fail();
        }
    }
    for (const QString &name : m_added)
        if (!addBuffer(out, name, *m_replaced.constFind(name)))
            return fail();
    return closeOrDiscard(out, path);
}

} // namespace zorvat::docgen
