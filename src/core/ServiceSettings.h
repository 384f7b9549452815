#pragma once

#include <QString>

namespace zorvat {

class IniFile;

/// How the backup archive reaches the firm's FTP server.
struct FtpSettings {
    enum class Tls { Off, Try, Required };

    /// Host, optionally "host:port". Host, user and password come from the settings file
    /// when it has them, else from the values built into the program; none of the three
    /// is ever written back, logged or shown.
    QString host;
    QString user;
    QString password;
    /// FTPTLS: "0"/"off" (default: the server speaks plain FTP), "try" (TLS when the
    /// server offers it), "1"/"on"/"required" (no password in clear: refuse instead).
    Tls tls = Tls::Off;
    /// FTPCAFILE: certificates to trust for TLS besides the system's; empty: the system's.
    QString caFile;
    /// FTPTIMEOUT: seconds to wait for a connection, an answer, or a stalled transfer.
    int timeoutSeconds = 30;
};

/// Where and how the expert register is read.
struct ExpertRegisterSettings {
    /// NEVJEGYZEKSZERVER: "http://host[:port]" of the register's web server; empty: not set.
    QString server;
    /// NEVJEGYZEKPARHUZAMOS: page requests at once (1 reads one by one).
    int parallelRequests = 4;
    /// NEVJEGYZEKIDOKORLAT: seconds one page request may take.
    int timeoutSeconds = 30;
};

/// The settings of the service commands (section INIT): read only, never written back.
struct ServiceSettings {
    FtpSettings ftp;
    ExpertRegisterSettings expertRegister;

    static ServiceSettings read(const IniFile &ini, const QString &section);
    /// The FTP values built into this program (build settings; empty unless given).
    static FtpSettings builtInFtp();
};

} // namespace zorvat
