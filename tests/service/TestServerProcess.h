#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zorvat::test {

/// A test server script (tests/service/servers) run by the system's Python on a free
/// loopback port: the script prints the port on its first line. The process is killed
/// with the object.
class TestServerProcess {
public:
    TestServerProcess(const QString &script, const QStringList &arguments,
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    ~TestServerProcess();

    /// Empty when the server listens; else why not.
    const QString &error() const { return m_error; }
    int port() const { return m_port; }
    /// Ends the server at once, as a crash or a pulled cable would.
    void kill();

private:
    QProcess m_process;
    QString m_error;
    int m_port = 0;
};

/// A loopback port where nothing listens.
int unusedPort();

} // namespace zorvat::test
