#pragma once

#include "BackupPlan.h"
#include "CancelFlag.h"

#include <core/Result.h>
#include <db/ConnectionConfig.h>
#include <db/SchemaCatalog.h>

namespace zorvat::service {

/// The local half of "Adatbázis mentés", without a window and on any thread: the backup
/// of one consistent moment through a connection of its own, the check of the file, the
/// ZIP archive in "Save". The upload is FtpUploader's.
class BackupJob {
public:
    BackupJob(db::ConnectionConfig config, const db::SchemaCatalog &catalog);

    /// Makes "Temp" if missing and deletes every file in it; makes "Save" if missing.
    static Status prepareFolders(const BackupPlan &plan);

    /// Writes the backup file and packs it into the archive. A cancel request is looked
    /// at between the steps and while the archive is written; a cancel or a failure
    /// removes what this call had half made (the archive only when it was not complete).
    Status makeArchive(const BackupPlan &plan, const CancelFlag &cancel = {});

    /// A backup file that is missing or empty is refused before it is zipped.
    static Status checkBackupFile(const QString &path);

    static QString cancelledText();

private:
    db::ConnectionConfig m_config;
    const db::SchemaCatalog &m_catalog;
};

} // namespace zorvat::service
