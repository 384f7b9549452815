#pragma once

#include "Result.h"
#include "ServiceSettings.h"

#include <QString>

namespace zorvat {

/// Which database engine the program talks to.
enum class DatabaseDriver { Sqlite, Postgres };

/// The settings file "ZRV2011.INI", section "INIT".
/// load() performs the two start-up steps (the bootstrap that writes DATABASE when it is
/// empty, then the reading of every key); saveAtShutdown() writes back the keys that
/// are written at exit. The password is only ever read: never written, logged or shown.
class Settings {
public:
    static constexpr const char *section = "INIT";
    static constexpr const char *defaultDatabase = "ZRV2011";

    explicit Settings(QString filePath);

    Status load();
    Status saveAtShutdown() const;

    const QString &filePath() const { return m_filePath; }

    QString database = QString::fromLatin1(defaultDatabase);
    int intezmId = 9;
    bool showLast = false;
    /// FORMERSCHEMES: 1 offers the menus of the former schemes (Program #1Volt, Program #3)
    /// for every institution; 0 (the default) never offers them. Only read, never written.
    bool formerSchemes = false;
    QString userLoginName;
    QString server = QStringLiteral(".");
    QString userName = QStringLiteral("sa");
    QString password;
    QString authentication = QStringLiteral("WINDOWS");
    QString driverName = QStringLiteral("SQLITE");
    /// PostgreSQL: libpq's sslmode; empty leaves libpq's default ("prefer").
    QString sslMode;
    /// FTP upload of backups and the expert register (read only, never written back).
    ServiceSettings service;

    /// AUTHENTICATION beginning with "W" (any case): the operating-system user's own login.
    bool usesOperatingSystemAuthentication() const;
    /// DRIVER: "POSTGRES" (also "POSTGRESQL", "PG", any case) selects PostgreSQL; anything else SQLite.
    DatabaseDriver driver() const;

private:
    QString m_filePath;
};

} // namespace zorvat
