/*
 * Derives every path of one backup from the program folder, the database name, the user tag and a
 * given time, so the backup file and its archive share one stem.
 */
#include "BackupPlan.h"

#include <QDir>
#include <QFileInfo>

namespace zorvat::service {

QString BackupPlan::archiveName() const
{
    return QFileInfo(archiveFile).fileName();
}

BackupPlan BackupPlan::make(const ProgramFolder &folder, const QString &databaseName, const QString &userTag,
                            const QDateTime &at)
{
    // The database name becomes part of a file name: no folder may sneak in through it.
    QString name = databaseName;
    // Slashes, backslashes and colons each become "_", so "a/b:c" gives "a_b_c".
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('_');
    // The quoted underscores are literal, so the stem is the name, "_", an eight-digit date, "_"
    // and a six-digit time of day.
    const QString stem = name + at.toString(QStringLiteral("'_'yyyyMMdd'_'HHmmss"));
    BackupPlan plan;
    plan.tempDir = folder.tempDir();
    plan.saveDir = folder.saveDir();
    plan.backupFile = QDir(plan.tempDir).filePath(stem + QStringLiteral(".bck"));
    // The archive adds the user tag and "_" in front of the same stem, with ".zip" instead of
    // ".bck".
    plan.archiveFile = QDir(plan.saveDir).filePath(userTag + QLatin1Char('_') + stem + QStringLiteral(".zip"));
    return plan;
}

} // namespace zorvat::service
