#pragma once

#include <core/Result.h>

#include <QString>

namespace zorvat::db {

class Database;

/// The database's own record of the delivered files it was provisioned from (table
/// ZRV_BETOLTES): each restored backup by its SHA-256, each structure-change script by its
/// name and SHA-256, with the time, and a mark (with its row counts) when the demo data
/// set was written. A file
/// found here is never applied again, whether or not it could be deleted afterwards.
class DeliveryRecord {
public:
    enum class Kind { Backup, Script, Demo };

    static QString tableName() { return QStringLiteral("ZRV_BETOLTES"); }
    /// Creates the table when it is missing.
    static Status ensureTable(Database &database);
    /// True when the file was recorded: a backup by its content alone, a script by its name
    /// and content (the demo mark by its name and the text recorded in place of the hash).
    static Result<bool> contains(Database &database, Kind kind, const QString &sha256, const QString &fileName = {});
    static Status add(Database &database, Kind kind, const QString &fileName, const QString &sha256);
    /// Copies every record but the demo mark from one database to another (an SQLite restore
    /// builds a new file, which keeps the old file's records).
    static Status copyRecords(Database &from, Database &to);
    /// Removes every record of a kind (a restore removes the demo mark).
    static Status removeAll(Database &database, Kind kind);
    /// The SHA-256 of a file's content, as 64 lower-case hexadecimal digits.
    static Result<QString> fileSha256(const QString &path);
    /// The code a kind is stored under.
    static QString kindCode(Kind kind);
};

} // namespace zorvat::db
