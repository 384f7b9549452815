#include "BackupFile.h"

#include "Database.h"
#include "DatabaseCopier.h"
#include "DeliveryRecord.h"
#include "ProvisioningLock.h"
#include "SchemaManager.h"
#include "SqliteFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

#include <filesystem>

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

/// A backup opened as a file from outside: read-only and defensively.
ConnectionConfig backupConfig(const QString &file)
{
    ConnectionConfig c = sqliteConfig(file);
    c.readOnly = true;
    return c;
}

/// Every name the program reads from a backup must be a plain table: a view, a virtual
/// table or an index of that name is refused before anything is read from it.
Status checkNamesAreTables(Database &backup, const SchemaCatalog &catalog, const QString &path)
{
    auto objects = backup.query(QStringLiteral("SELECT name, type, coalesce(sql, '') FROM sqlite_master"));
    if (!objects)
        return unreadable(path, objects.message());
    QHash<QString, QPair<QString, QString>> byName; // upper-case name -> (type, sql)
    QSqlQuery &q = objects.value();
    while (q.next())
        byName.insert(q.value(0).toString().toUpper(), {q.value(1).toString(), q.value(2).toString()});
    if (Status s = Database::readEnd(q); !s)
        return unreadable(path, s.message());
    QStringList expected{QStringLiteral("ZRV_SCHEMA")};
    for (const SchemaModule &module : catalog.modules())
        for (const TableDef &table : module.tables)
            if (!table.extension)
                expected << table.name;
    for (const QString &name : std::as_const(expected)) {
        const auto it = byName.constFind(name.toUpper());
        if (it == byName.constEnd()) {
            if (name == QLatin1String("ZRV_SCHEMA"))
                return unreadable(path, QStringLiteral("nem a program mentése"));
            continue; // an older layout may lack a table
        }
        if (it->first != QLatin1String("table") || it->second.trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            return unreadable(path, QStringLiteral("a(z) %1 nem tábla a mentésben").arg(name));
    }
    return Status::ok();
}

/// A name beside the file that no other process uses.
QString uniqueSibling(const QString &file)
{
    return file + QStringLiteral(".restore-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

Error inUse(const QString &file)
{
    return Error{QStringLiteral("Az adatbázist egy másik program használja (%1), ezért a mentés nem tölthető vissza. "
                                "Zárja be a többi Zorvat programot, és próbálja újra.")
                     .arg(QDir::toNativeSeparators(file))};
}

/// Puts the new file in the place of the live one at once, while no other connection holds
/// the live one: switching it out of WAL needs it alone, and the exclusive transaction keeps
/// newcomers out until the new file is in place. Nothing changes when it is held.
Status replaceSqliteFile(const QString &temporary, const QString &finalFile, Database *live)
{
    if (live) {
        auto mode = live->scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (!mode || mode->toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            return inUse(finalFile);
        if (!live->executeRaw(QStringLiteral("BEGIN EXCLUSIVE")))
            return inUse(finalFile);
    }
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()), std::filesystem::path(finalFile.toStdU16String()), error);
    if (live) {
        (void)live->executeRaw(QStringLiteral("ROLLBACK"));
        live->close();
    }
    if (error)
        return Error{QStringLiteral("Az adatbázis fájl nem cserélhető: %1 (%2)")
                         .arg(QDir::toNativeSeparators(finalFile), QString::fromLocal8Bit(error.message()))};
    return Status::ok();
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
    Database backup(backupConfig(path));
    if (Status s = backup.open(); !s)
        return unreadable(path, s.message());
    if (Status s = checkNamesAreTables(backup, catalog, path); !s)
        return s;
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
    if (Status s = Database::readEnd(rows); !s)
        return unreadable(path, s.message());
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
    return restoreUnderLock(path, targetConfig, catalog, progress, false, {}).status();
}

Result<bool> BackupFile::restoreDelivered(const QString &path, const ConnectionConfig &targetConfig, const SchemaCatalog &catalog,
                                          const std::function<void()> &onWait)
{
    return restoreUnderLock(path, targetConfig, catalog, {}, true, onWait);
}

Result<bool> BackupFile::restoreUnderLock(const QString &path, const ConnectionConfig &targetConfig, const SchemaCatalog &catalog,
                                          const std::function<void(const QString &)> &progress, bool onlyOnce,
                                          const std::function<void()> &onWait)
{
    auto sha = DeliveryRecord::fileSha256(path);
    if (!sha)
        return unreadable(path, QStringLiteral("a fájl nem olvasható"));
    const QString fileName = QFileInfo(path).fileName();

    Database live(targetConfig);
    const bool sqlite = targetConfig.driver == DatabaseDriver::Sqlite;
    if (sqlite)
        QDir().mkpath(QFileInfo(targetConfig.sqliteFile).absolutePath());
    // One process restores; the others wait here and then find the file recorded. The
    // PostgreSQL lock is taken on the connection; the SQLite one before the file is opened,
    // so that a waiting process does not hold the file that is about to be replaced.
    if (!sqlite)
        if (Status s = live.open(); !s)
            return s.error();
    auto lock = ProvisioningLock::acquire(live, onWait);
    if (!lock)
        return lock.error();
    const bool liveExists = !sqlite || QFileInfo::exists(targetConfig.sqliteFile);
    if (sqlite && liveExists)
        if (Status s = live.open(); !s)
            return s.error();
    if (onlyOnce && liveExists) {
        auto recorded = DeliveryRecord::contains(live, DeliveryRecord::Kind::Backup, *sha);
        if (!recorded)
            return recorded.error();
        if (*recorded)
            return false;
    }
    if (Status s = check(path, catalog); !s)
        return s.error();
    Database backup(backupConfig(path));
    if (Status s = backup.open(); !s)
        return s.error();

    if (sqlite) {
        const QString finalFile = targetConfig.sqliteFile;
        const QString temporary = uniqueSibling(finalFile);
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
            // The record travels with the rows: the new file carries the old one's records
            // and this backup's.
            if (result && liveExists)
                result = DeliveryRecord::copyRecords(live, target);
            if (result)
                result = DeliveryRecord::add(target, DeliveryRecord::Kind::Backup, fileName, *sha);
            if (result)
                result = target.executeRaw(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        if (result)
            result = replaceSqliteFile(temporary, finalFile, liveExists ? &live : nullptr);
        if (!result) {
            removeSqliteFiles(temporary);
            return result.error();
        }
        return true;
    }

    // PostgreSQL: drop and rebuild in one transaction (its DDL is transactional), the
    // record of the backup in the same transaction.
    TransactionGuard guard(live);
    if (!guard)
        return guard.status().error();
    for (const SchemaModule &module : catalog.modules())
        for (const TableDef &table : module.tables)
            if (!table.extension)
                if (Status s = live.executeRaw(QStringLiteral("DROP TABLE IF EXISTS %1 CASCADE").arg(table.name)); !s)
                    return s.error();
    if (Status s = live.executeRaw(QStringLiteral("DROP TABLE IF EXISTS ZRV_SCHEMA")); !s)
        return s.error();
    if (Status s = SchemaManager(live, catalog).upgrade(); !s)
        return s.error();
    DatabaseCopier copier(backup, live, catalog);
    copier.setProgress(progress);
    if (Status s = copier.copyAll(); !s)
        return s.error();
    if (Status s = DeliveryRecord::removeAll(live, DeliveryRecord::Kind::Demo); !s)
        return s.error();
    if (Status s = DeliveryRecord::add(live, DeliveryRecord::Kind::Backup, fileName, *sha); !s)
        return s.error();
    if (Status s = guard.commit(); !s)
        return s.error();
    return true;
}

} // namespace zorvat::db
