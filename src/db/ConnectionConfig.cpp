/*
 * Turns the settings into a ConnectionConfig. The SQLite file path is derived from the database
 * name under the program folder. The server text is split into host and port.
 */
#include "ConnectionConfig.h"

#include <QDir>

namespace zorvat::db {

QString ConnectionConfig::sqliteFileFor(const QString &databaseName, const ProgramFolder &folder)
{
    // For databaseName "ZRV2011" this yields "ZRV2011.sqlite" inside the folder's databaseDir(),
    // joined by QDir::filePath.
    return QDir(folder.databaseDir()).filePath(databaseName + QStringLiteral(".sqlite"));
}

ConnectionConfig ConnectionConfig::fromSettings(const Settings &settings, const ProgramFolder &folder)
{
    ConnectionConfig c;
    c.driver = settings.driver();
    c.databaseName = settings.database;
    c.sqliteFile = sqliteFileFor(settings.database, folder);
    QString server = settings.server.trimmed();
    // A lone "." or "(local)", in any letter case, becomes an empty host.
    if (server == QLatin1String(".") || server.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        server.clear();
    // Only a colon after the first character counts. "db:5433" gives host "db" and port 5433. If
    // the text after the colon is not a number, the whole string stays the host and port keeps its
    // default of 5432.
    if (const qsizetype colon = server.lastIndexOf(QLatin1Char(':')); colon > 0) {
        bool ok = false;
        const int port = server.mid(colon + 1).toInt(&ok);
        if (ok) {
            c.port = port;
            server = server.left(colon);
        }
    }
    c.host = server;
    c.sslMode = settings.sslMode.trimmed().toLower();
    c.operatingSystemAuthentication = settings.usesOperatingSystemAuthentication();
    // With operating-system authentication, userName and password stay empty.
    if (!c.operatingSystemAuthentication) {
        c.userName = settings.userName;
        c.password = settings.password;
    }
    return c;
}

ConnectionConfig ConnectionConfig::withDatabase(const QString &name, const ProgramFolder &folder) const
{
    ConnectionConfig c = *this;
    c.databaseName = name;
    c.sqliteFile = sqliteFileFor(name, folder);
    return c;
}

} // namespace zorvat::db
