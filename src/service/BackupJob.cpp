/*
 * Produces the local part of a backup for one BackupPlan. prepareFolders readies Temp and Save.
 * makeArchive then opens a database connection of its own, writes the backup file, checks that it
 * exists and is not empty, and zips it into the archive. A shared CancelFlag is polled between
 * these steps and passed into the archive writer. A failed write or a cancel removes the backup
 * file and its ".part" companion.
 */
#include "BackupJob.h"

#include "ZipArchive.h"

#include <core/FolderFiles.h>
#include <db/BackupFile.h>
#include <db/Database.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorvat::service {

BackupJob::BackupJob(db::ConnectionConfig config, const db::SchemaCatalog &catalog)
    : m_config(std::move(config)), m_catalog(catalog)
{
}

QString BackupJob::cancelledText()
{
    return QStringLiteral("A mentés megszakítva.");
}

Status BackupJob::prepareFolders(const BackupPlan &plan)
{
    if (!ProgramFolder::ensureDir(plan.tempDir))
        return Error{QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(plan.tempDir))};
    // Temp is emptied of files before every backup, while Save is only created, so earlier
    // archives stay where they are.
    deleteFolderFiles(plan.tempDir);
    if (!ProgramFolder::ensureDir(plan.saveDir))
        return Error{QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(plan.saveDir))};
    return Status::ok();
}

Status BackupJob::checkBackupFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return Error{QStringLiteral("A mentés fájl nem jött létre: %1").arg(QDir::toNativeSeparators(path))};
    // A zero-size file counts as a failed backup even when the write reported success.
    if (info.size() == 0)
        return Error{QStringLiteral("A mentés fájl üres: %1").arg(QDir::toNativeSeparators(path))};
    return Status::ok();
}

Status BackupJob::makeArchive(const BackupPlan &plan, const CancelFlag &cancel)
{
    // Removes both the finished backup file and the ".part" file that an interrupted write may
    // leave.
    auto removeBackup = [&] {
        QFile::remove(plan.backupFile);
        QFile::remove(plan.backupFile + QStringLiteral(".part"));
    };
    if (cancel.isRequested())
        return Error{cancelledText()};
    {
        // A connection of its own: the work may run on another thread, and the program's
        // connection stays free for the user.
        db::Database source(m_config);
        // The end of this block destroys source, releasing the connection as soon as the file is
        // written and before the slower archive step.
        source.setCatalog(&m_catalog);
        if (Status s = source.open(); !s)
            return s;
        if (Status s = db::BackupFile::write(source, m_catalog, plan.backupFile); !s) {
            removeBackup();
            return s;
        }
    }
    // A cancel that arrived during the write discards the finished backup file instead of zipping
    // it.
    if (cancel.isRequested()) {
        removeBackup();
        return Error{cancelledText()};
    }
    if (Status s = checkBackupFile(plan.backupFile); !s)
        return s;
    if (Status s = writeSingleFileArchive(plan.archiveFile, plan.backupFile, cancel); !s) {
        // An archive failure is reported as a cancel only when the flag is set; otherwise the
        // writer's own error is returned and the backup file stays.
        if (cancel.isRequested()) {
            removeBackup();
            return Error{cancelledText()};
        }
        return s;
    }
    return Status::ok();
}

} // namespace zorvat::service
