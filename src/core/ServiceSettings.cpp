/*
 * Reads the FTP and expert-register settings from one section of the settings file. Host, user and
 * password fall back to values fixed at build time, and the other keys fall back to the struct
 * defaults. Text is mapped to a TLS mode by tlsMode, and numbers are forced into usable ranges.
 */
#include "ServiceSettings.h"

#include "IniFile.h"

#include <algorithm>

#ifndef ZORVAT_FTP_HOST
#define ZORVAT_FTP_HOST ""
#endif
#ifndef ZORVAT_FTP_USER
#define ZORVAT_FTP_USER ""
#endif
#ifndef ZORVAT_FTP_PASSWORD
#define ZORVAT_FTP_PASSWORD ""
#endif

namespace zorvat {

namespace {

FtpSettings::Tls tlsMode(const QString &text)
{
    // Matching ignores case and surrounding blanks, so " Yes " gives Required.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("try"))
        return FtpSettings::Tls::Try;
    if (t == QLatin1String("1") || t == QLatin1String("on") || t == QLatin1String("required")
        || t == QLatin1String("yes") || t == QLatin1String("igen"))
        return FtpSettings::Tls::Required;
    // Any other text, including "0", "off" or a missing key, gives Off.
    return FtpSettings::Tls::Off;
}

} // namespace

FtpSettings ServiceSettings::builtInFtp()
{
    FtpSettings ftp;
    ftp.host = QStringLiteral(ZORVAT_FTP_HOST);
    ftp.user = QStringLiteral(ZORVAT_FTP_USER);
    ftp.password = QStringLiteral(ZORVAT_FTP_PASSWORD);
    return ftp;
}

ServiceSettings ServiceSettings::read(const IniFile &ini, const QString &section)
{
    ServiceSettings s;
    const FtpSettings builtIn = builtInFtp();
    // Only the host is trimmed. User and password are kept exactly as written.
    s.ftp.host = ini.readString(section, QStringLiteral("FTPHOST"), builtIn.host).trimmed();
    s.ftp.user = ini.readString(section, QStringLiteral("FTPUSER"), builtIn.user);
    s.ftp.password = ini.readString(section, QStringLiteral("FTPPASSWORD"), builtIn.password);
    s.ftp.tls = tlsMode(ini.readString(section, QStringLiteral("FTPTLS")));
    s.ftp.caFile = ini.readString(section, QStringLiteral("FTPCAFILE")).trimmed();
    // The current default (30) is passed as the fallback. Zero or a negative value becomes 1.
    s.ftp.timeoutSeconds = std::max(1, ini.readInteger(section, QStringLiteral("FTPTIMEOUT"), s.ftp.timeoutSeconds));

    ExpertRegisterSettings &r = s.expertRegister;
    r.server = ini.readString(section, QStringLiteral("NEVJEGYZEKSZERVER")).trimmed();
    // The number of requests at once is kept between 1 and 64, so 0 becomes 1 and 100 becomes 64.
    r.parallelRequests = std::clamp(ini.readInteger(section, QStringLiteral("NEVJEGYZEKPARHUZAMOS"), r.parallelRequests), 1, 64);
    r.timeoutSeconds = std::max(1, ini.readInteger(section, QStringLiteral("NEVJEGYZEKIDOKORLAT"), r.timeoutSeconds));
    return s;
}

} // namespace zorvat
