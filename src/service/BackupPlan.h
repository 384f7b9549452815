#pragma once

#include <core/ProgramFolder.h>

#include <QDateTime>
#include <QString>

namespace zorvat::service {

/// The files of one backup: "Temp/<database>_YYYYMMDD_HHNNSS.bck" (local time of the
/// click) and its archive "Save/<user tag>_<database>_YYYYMMDD_HHNNSS.zip".
struct BackupPlan {
    QString tempDir;
    QString saveDir;
    QString backupFile;
    QString archiveFile;

    /// The archive's bare file name: the remote name of the upload.
    QString archiveName() const;

    static BackupPlan make(const ProgramFolder &folder, const QString &databaseName, const QString &userTag,
                           const QDateTime &at);
};

} // namespace zorvat::service
