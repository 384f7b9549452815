#include "Settings.h"

#include "IniFile.h"

namespace zorvat {

namespace {
const QString kSection = QString::fromLatin1(Settings::section);
}

Settings::Settings(QString filePath) : m_filePath(std::move(filePath)) {}

Status Settings::load()
{
    // Step 1: a missing settings file is created holding only DATABASE.
    IniFile ini(m_filePath);
    if (Status s = ini.load(); !s)
        return s;
    if (ini.readString(kSection, QStringLiteral("DATABASE")).isEmpty()) {
        ini.writeString(kSection, QStringLiteral("DATABASE"), QString::fromLatin1(defaultDatabase));
        if (Status s = ini.save(); !s)
            return s;
    }

    // Step 2: every key, with its default (the text just written is the file's).
    intezmId = ini.readInteger(kSection, QStringLiteral("INTEZM_ID"), intezmId);
    showLast = ini.readBool(kSection, QStringLiteral("SHOWLAST"), false);
    formerSchemes = ini.readBool(kSection, QStringLiteral("FORMERSCHEMES"), false);
    userLoginName = ini.readString(kSection, QStringLiteral("USERLOGINNAME"));
    server = ini.readString(kSection, QStringLiteral("SERVER"), QStringLiteral("."));
    userName = ini.readString(kSection, QStringLiteral("USERNAME"), QStringLiteral("sa"));
    password = ini.readString(kSection, QStringLiteral("PASSWORD"));
    database = ini.readString(kSection, QStringLiteral("DATABASE"), QString::fromLatin1(defaultDatabase));
    authentication = ini.readString(kSection, QStringLiteral("AUTHENTICATION"), QStringLiteral("WINDOWS"));
    driverName = ini.readString(kSection, QStringLiteral("DRIVER"), QStringLiteral("SQLITE"));
    sslMode = ini.readString(kSection, QStringLiteral("SSLMODE"));
    service = ServiceSettings::read(ini, kSection);
    return Status::ok();
}

Status Settings::saveAtShutdown() const
{
    IniFile ini(m_filePath);
    if (Status s = ini.load(); !s)
        return s;
    ini.writeInteger(kSection, QStringLiteral("INTEZM_ID"), intezmId);
    ini.writeBool(kSection, QStringLiteral("SHOWLAST"), showLast);
    ini.writeString(kSection, QStringLiteral("LASTLOADPATH"), QString());
    ini.writeString(kSection, QStringLiteral("DATATRANSPATH"), QString());
    // A login name is typed by a user: one holding a line break would add lines of its own.
    const bool loginWritten = ini.writeString(kSection, QStringLiteral("USERLOGINNAME"), userLoginName);
    // A run that changed none of them (a document made from the command line) leaves the
    // file as it is: no rewrite, no wait for the disk at every exit.
    if (ini.isModified())
        if (Status s = ini.save(); !s)
            return s;
    if (!loginWritten)
        return Error{QStringLiteral("A beállítás értéke nem tartalmazhat sortörést: USERLOGINNAME")};
    return Status::ok();
}

bool Settings::usesOperatingSystemAuthentication() const
{
    return authentication.left(1).toUpper() == QLatin1String("W");
}

DatabaseDriver Settings::driver() const
{
    const QString d = driverName.trimmed().toUpper();
    if (d == QLatin1String("POSTGRES") || d == QLatin1String("POSTGRESQL") || d == QLatin1String("PG")
        || d == QLatin1String("QPSQL"))
        return DatabaseDriver::Postgres;
    return DatabaseDriver::Sqlite;
}

} // namespace zorvat
