#pragma once

#include "TestServerProcess.h"

#include <core/ServiceSettings.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace zorvat::test {

struct FtpTestServerOptions {
    int readLimit = 0; ///< upload bytes per second; 0: no limit
    bool tls = false;  ///< TLS required, with a certificate made for the run
};

/// pyftpdlib on a free loopback port with one virtual user whose home holds
/// "HTML/upload"; every command it got is in log().
class FtpTestServer {
public:
    static inline const QString user = QStringLiteral("zorvat");
    /// Made for the run (with a letter outside ASCII), handed to the server through its environment.
    static inline const QString password =
        QStringLiteral("jelszó-") + QUuid::createUuid().toString(QUuid::Id128).left(16);

    using Options = FtpTestServerOptions;

    explicit FtpTestServer(Options options = {})
    {
        QDir(m_root.path()).mkpath(QStringLiteral("HTML/upload"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORVAT_TEST_FTP_PASSWORD"), password);
        QStringList args{QStringLiteral("--root"), m_root.path(), QStringLiteral("--user"), user,
                         QStringLiteral("--log"), logFile()};
        if (options.readLimit > 0)
            args << QStringLiteral("--read-limit") << QString::number(options.readLimit);
        if (options.tls)
            args << QStringLiteral("--tls") << certificateFile();
        m_process = std::make_unique<TestServerProcess>(QStringLiteral("ftp_server.py"), args, env);
    }

    const QString &error() const { return m_process->error(); }
    void kill() { m_process->kill(); }

    FtpSettings account() const
    {
        FtpSettings a;
        a.host = QStringLiteral("127.0.0.1:%1").arg(m_process->port());
        a.user = user;
        a.password = password;
        a.timeoutSeconds = 5;
        return a;
    }
    QString uploadDir() const { return QDir(m_root.path()).filePath(QStringLiteral("HTML/upload")); }
    QString uploaded(const QString &name) const { return QDir(uploadDir()).filePath(name); }
    QString logFile() const { return QDir(m_root.path()).filePath(QStringLiteral("commands.log")); }
    QString certificateFile() const { return QDir(m_certDir.path()).filePath(QStringLiteral("cert.pem")); }
    QString log() const
    {
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir m_root;
    QTemporaryDir m_certDir;
    std::unique_ptr<TestServerProcess> m_process;
};

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

/// Bytes that do not compress: a file of this many takes its time through a throttled server.
inline QByteArray noise(int size)
{
    QByteArray out(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = char(x & 0xff);
    }
    return out;
}

} // namespace zorvat::test
