#pragma once

#include "ConnectionConfig.h"
#include "SchemaCatalog.h"

#include <core/Result.h>

#include <functional>

namespace zorvat::db {

class Database;

/// The program's backup format, the same for both engines: an SQLite database file
/// holding every declared table with its rows and the layout versions (ZRV_SCHEMA).
/// Restoring builds a fresh database of the current layout and copies the rows in, so a
/// backup of an older layout is upgraded on the way; a backup written by a newer program
/// (a layout this program does not know) is refused.
class BackupFile {
public:
    /// Writes a backup of the database into a new file (an existing file is replaced),
    /// as one consistent moment while other clients keep working: SQLite through its
    /// online backup, PostgreSQL by reading every table in one REPEATABLE READ, READ ONLY
    /// transaction (unless the source is already inside a transaction of its own).
    /// Best run on a connection of its own.
    static Status write(Database &source, const SchemaCatalog &catalog, const QString &path,
                        const std::function<void(const QString &)> &progress = {});

    /// Replaces the database that the configuration names with the backup's content, and
    /// records the backup's SHA-256 in it (DeliveryRecord) with the rows. Runs under the
    /// provisioning lock of the target, so one process restores at a time.
    /// SQLite: a new file is built beside the target under a name of its own and put in its
    /// place at once, only while no other connection holds the old one (otherwise an error
    /// saying so). PostgreSQL: the tables are dropped and rebuilt in one transaction.
    /// Nothing changes when an error occurs.
    static Status restore(const QString &path, const ConnectionConfig &target, const SchemaCatalog &catalog,
                          const std::function<void(const QString &)> &progress = {});

    /// A delivered backup: restored as restore() does unless the target records it as
    /// restored already. True when it was restored now, false when it had been before.
    /// onWait is called when another process holds the lock.
    static Result<bool> restoreDelivered(const QString &path, const ConnectionConfig &target, const SchemaCatalog &catalog,
                                         const std::function<void()> &onWait = {});

    /// Checks that a file is a readable backup this program can restore. The file is opened
    /// read-only and defensively; every name the program reads must be a plain table.
    static Status check(const QString &path, const SchemaCatalog &catalog);

private:
    static Result<bool> restoreUnderLock(const QString &path, const ConnectionConfig &target, const SchemaCatalog &catalog,
                                         const std::function<void(const QString &)> &progress, bool onlyOnce,
                                         const std::function<void()> &onWait);
};

} // namespace zorvat::db
