/*
 * Packs one file into a deflated ZIP archive through libzip. The archive is built under a ".part"
 * name beside the target. Only a fully closed archive is renamed over the target. Each failure
 * path discards the libzip handle, removes the partial file and returns an error that names the
 * archive path. The caller's cancel flag is polled by libzip while it compresses during zip_close.
 */
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace zorvat::service {

namespace {

QString zipErrorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// libzip aborts the running close when this returns nonzero, so a requested cancel stops the
// compression midway.
int cancelCallback(zip_t *, void *state)
{
    return static_cast<const CancelFlag *>(state)->isRequested() ? 1 : 0;
}

Error archiveError(const QString &archivePath, const QString &why)
{
    return Error{QStringLiteral("A tömörített mentés nem készült el (%1): %2").arg(QDir::toNativeSeparators(archivePath), why)};
}

} // namespace

Status writeSingleFileArchive(const QString &archivePath, const QString &filePath, const CancelFlag &cancel)
{
    // A leftover partial file from an earlier run is removed first, so the new archive never
    // starts from stale content.
    const QString partial = archivePath + QStringLiteral(".part");
    QFile::remove(partial);

    int errorCode = 0;
    zip_t *archive = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        const QString why = zipErrorText(&error);
        zip_error_fini(&error);
        return archiveError(archivePath, why);
    }
    QString failure;
    // Start 0 and length -1 take the whole file; the data is only read later, inside zip_close.
    zip_source_t *source = zip_source_file(archive, QFile::encodeName(filePath).constData(), 0, -1);
    if (!source)
        failure = zipErrorText(zip_get_error(archive));
    zip_int64_t index = -1;
    if (failure.isEmpty()) {
        const QByteArray name = QFileInfo(filePath).fileName().toUtf8();
        index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            failure = zipErrorText(zip_get_error(archive));
            // A source that zip_file_add rejected still belongs to the caller, so it is freed
            // here; an accepted one belongs to the archive.
            zip_source_free(source);
        }
    }
    if (failure.isEmpty() && zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
        failure = zipErrorText(zip_get_error(archive));
    // The callback state is a void pointer, hence the const_cast; the callback only reads the
    // flag.
    if (failure.isEmpty())
        zip_register_cancel_callback_with_state(archive, cancelCallback, nullptr, const_cast<CancelFlag *>(&cancel));
    // The data is read and deflated when the archive is closed.
    if (failure.isEmpty() && zip_close(archive) != 0) {
        // A close that failed because of the cancel callback reports the cancel rather than
        // libzip's generic error text.
        failure = cancel.isRequested() ? QStringLiteral("megszakítva") : zipErrorText(zip_get_error(archive));
        // zip_close frees the handle only on success, so a failed close still needs zip_discard.
        zip_discard(archive);
    } else if (!failure.isEmpty()) {
        zip_discard(archive);
    }
    if (!failure.isEmpty()) {
        QFile::remove(partial);
        return archiveError(archivePath, failure);
    }
    // A cancel requested just after a successful close still drops the finished partial archive.
    if (cancel.isRequested()) {
        QFile::remove(partial);
        return archiveError(archivePath, QStringLiteral("megszakítva"));
    }
    // QFile::rename does not overwrite an existing file, so the old archive is removed just before
    // the rename.
    QFile::remove(archivePath);
    if (!QFile::rename(partial, archivePath)) {
        QFile::remove(partial);
        return archiveError(archivePath, QStringLiteral("a fájl nem írható"));
    }
    return Status::ok();
}

} // namespace zorvat::service
