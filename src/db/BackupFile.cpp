#include "BackupFile.h"

#include "Database.h"
#include "DatabaseCopier.h"
#include "SchemaManager.h"
#include "SqliteFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace zorvat::db {

namespace {

ConnectionConfig sqliteConfig(const QString &file)
{
    ConnectionConfig c;
    c.driver = DatabaseDriver::Sqlite;
    c.sqliteFile = file;
    return c;
}

void removeSqliteFiles(const QString &file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    QFile::remove(file + QStringLiteral("-journal"));
}

Error unreadable(const QString &path, const QString &why)
{
    return Error{QStringLiteral("A mentés nem olvasható (%1): %2").arg(QDir::toNativeSeparators(path), why)};
}

} // namespace

Status BackupFile::check(const QString &path, const SchemaCatalog &catalog)
{
    if (!QFileInfo::exists(path))
        return unreadable(path, QStringLiteral("a fájl nem létezik"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.read(16).startsWith("SQLite format 3"))
        return unreadable(path, QStringLiteral("nem a program mentése"));
    file.close();
    Database backup(sqliteConfig(path));
    if (Status s = backup.open(); !s)
        return unreadable(path, s.message());
    auto integrity = backup.scalar(QStringLiteral("PRAGMA quick_check"));
    if (!integrity)
        return unreadable(path, integrity.message());
    if (integrity->toString() != QLatin1String("ok"))
        return unreadable(path, integrity->toString());
    auto versions = backup.query(QStringLiteral("SELECT MODUL, VERZIO FROM ZRV_SCHEMA"));
    if (!versions)
        return unreadable(path, QStringLiteral("nem a program mentése"));
    QSqlQuery &rows = versions.value();
    while (rows.next()) {
        const QString module = rows.value(0).toString();
        const int version = rows.value(1).toInt();
        for (const SchemaModule &m : catalog.modules())
            if (m.name == module && version > m.version())
                return unreadable(path, QStringLiteral("a mentés a program újabb változatával készült"));
    }
    return Status::ok();
}

Status BackupFile::write(Database &source, const SchemaCatalog &catalog, const QString &path,
                         const std::function<void(const QString &)> &progress)
{
    const QString temporary = path + QStringLiteral(".part");
    removeSqliteFiles(temporary);
    Status result;
    if (source.dialect().isSqlite()) {
        // SQLite's online backup copies the whole file as one moment; the copy has the
        // tables and ZRV_SCHEMA of the program, so it is itself a backup file.
        if (progress)
            progress(QString());
        QSqlDatabase connection = source.connection();
        result = backupSqliteDatabase(connection, temporary);
    } else {
        // PostgreSQL: every table is read in one snapshot, so rows that other clients
        // commit meanwhile are in the backup all together or not at all.
        const bool ownSnapshot = !source.inTransaction();
        if (ownSnapshot)
            result = source.executeRaw(QStringLiteral("START TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
        if (result) {
            Database target(sqliteConfig(temporary));
            result = target.open();
            if (result)
                result = target.executeRaw(QStringLiteral("PRAGMA journal_mode=DELETE"));
            if (result)
                result = SchemaManager(target, catalog).upgrade();
            if (result) {
                DatabaseCopier copier(source, target, catalog);
                copier.setProgress(progress);
                result = copier.copyAll();
            }
        }
        if (ownSnapshot)
            (void)source.executeRaw(QStringLiteral("ROLLBACK"));
    }
    if (!result) {
        removeSqliteFiles(temporary);
        return result;
    }
    removeSqliteFiles(path);
    if (!QFile::rename(temporary, path)) {
        removeSqliteFiles(temporary);
        return Error{QStringLiteral("A mentés nem írható: %1").arg(QDir::toNativeSeparators(path))};
    }
    return Status::ok();
}

Status BackupFile::restore(const QString &path, const ConnectionConfig &targetConfig, const SchemaCatalog &catalog,
                           const std::function<void(const QString &)> &progress)
{
    if (Status s = check(path, catalog); !s)
        return s;
    Database backup(sqliteConfig(path));
    if (Status s = backup.open(); !s)
        return s;

    if (targetConfig.driver == DatabaseDriver::Sqlite) {
        const QString finalFile = targetConfig.sqliteFile;
        const QString temporary = finalFile + QStringLiteral(".restore");
        QDir().mkpath(QFileInfo(finalFile).absolutePath());
        removeSqliteFiles(temporary);
        Status result;
        {
            Database target(sqliteConfig(temporary));
            result = target.open();
            if (result)
                result = SchemaManager(target, catalog).upgrade();
            if (result) {
                DatabaseCopier copier(backup, target, catalog);
                copier.setProgress(progress);
                result = copier.copyAll();
            }
            if (result)
                result = target.executeRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        if (!result) {
            removeSqliteFiles(temporary);
            return result;
        }
        removeSqliteFiles(finalFile);
        if (!QFile::rename(temporary, finalFile)) {
            removeSqliteFiles(temporary);
            return Error{QStringLiteral("Az adatbázis fájl nem cserélhető: %1").arg(QDir::toNativeSeparators(finalFile))};
        }
        removeSqliteFiles(temporary);
        return Status::ok();
    }

    // PostgreSQL: drop and rebuild in one transaction (its DDL is transactional).
    Database target(targetConfig);
    if (Status s = target.open(); !s)
        return s;
    TransactionGuard guard(target);
    if (!guard)
        return guard.status();
    for (const SchemaModule &module : catalog.modules())
        for (const TableDef &table : module.tables)
            if (!table.extension)
                if (Status s = target.executeRaw(QStringLiteral("DROP TABLE IF EXISTS %1 CASCADE").arg(table.name)); !s)
                    return s;
    if (Status s = target.executeRaw(QStringLiteral("DROP TABLE IF EXISTS ZRV_SCHEMA")); !s)
        return s;
    if (Status s = SchemaManager(target, catalog).upgrade(); !s)
        return s;
    DatabaseCopier copier(backup, target, catalog);
    copier.setProgress(progress);
    if (Status s = copier.copyAll(); !s)
        return s;
    return guard.commit();
}

} // namespace zorvat::db
