#pragma once

#include <core/ProgramFolder.h>
#include <core/Settings.h>

#include <QString>

namespace zorvat::db {

/// Everything needed to open the one database connection.
struct ConnectionConfig {
    DatabaseDriver driver = DatabaseDriver::Sqlite;
    /// SQLite: the database file. PostgreSQL: unused.
    QString sqliteFile;
    /// PostgreSQL: host ("" for the local socket), port, database, login.
    QString host;
    int port = 5432;
    QString databaseName = QStringLiteral("ZRV2011");
    QString userName;
    QString password;
    bool operatingSystemAuthentication = false;
    int connectTimeoutSeconds = 5;
    /// PostgreSQL: schema to work in (tests use one schema per case); empty for the default.
    QString searchPath;
    /// PostgreSQL: libpq's sslmode (settings key SSLMODE); empty: libpq's default ("prefer").
    QString sslMode;
    /// SQLite: opened read-only, as a file from outside (a delivered backup) is: nothing is
    /// written to it, not even its journal mode, and its schema is not trusted.
    bool readOnly = false;

    /// The configuration the settings file describes. SQLite keeps the database in "DB"
    /// under the program folder, named after DATABASE ("DB/ZRV2011.sqlite").
    static ConnectionConfig fromSettings(const Settings &settings, const ProgramFolder &folder);
    /// The same configuration for another database name (the restore switches to "ZRV2011").
    ConnectionConfig withDatabase(const QString &name, const ProgramFolder &folder) const;
    /// The SQLite file of a database name under the program folder.
    static QString sqliteFileFor(const QString &databaseName, const ProgramFolder &folder);
};

} // namespace zorvat::db
