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

    /// Replaces the database that the configuration names with the backup's content.
    /// SQLite: a new file is built beside the target and renamed over it at the end.
    /// PostgreSQL: the tables are dropped and rebuilt in one transaction.
    /// Nothing changes when an error occurs.
    static Status restore(const QString &path, const ConnectionConfig &target, const SchemaCatalog &catalog,
                          const std::function<void(const QString &)> &progress = {});

    /// Checks that a file is a readable backup this program can restore.
    static Status check(const QString &path, const SchemaCatalog &catalog);
};

} // namespace zorvat::db
