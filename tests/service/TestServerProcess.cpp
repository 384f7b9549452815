/*
 * The system's configured Python runs a server script from the servers directory, and the object
 * reads the port the script prints on its first stdout line. Failures are not thrown: they are
 * stored in m_error and leave the port at 0. kill() and the destructor stop a running process.
 * unusedPort() asks the operating system for a free loopback port and then releases it.
 */
#include "TestServerProcess.h"

#include <QDir>
#include <QTcpServer>

namespace zorvat::test {

TestServerProcess::TestServerProcess(const QString &script, const QStringList &arguments,
                                     const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    // Separate channels keep stderr out of the stdout stream that holds the port line. Stderr is
    // read on its own only to explain a failure.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral(ZORVAT_TEST_PYTHON),
                    QStringList{QDir(QStringLiteral(ZORVAT_TEST_SERVERS_DIR)).filePath(script)} + arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return;
    }
    // A read can return a partial line, so the loop waits until a whole line is buffered. Each
    // wait may take up to 10 s, and a timeout or an exited process records stderr as the error.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000)) {
            m_error = QStringLiteral("no port: ") + QString::fromLocal8Bit(m_process.readAllStandardError());
            return;
        }
    }
    bool ok = false;
    // The line is trimmed before parsing, so "43127\n" gives 43127. A non-numeric line sets ok to
    // false, and toInt then returns 0.
    m_port = m_process.readLine().trimmed().toInt(&ok);
    if (!ok)
        m_error = QStringLiteral("bad port line");
}

TestServerProcess::~TestServerProcess()
{
    kill();
}

void TestServerProcess::kill()
{
    // After a kill the state is NotRunning, so a second call, such as the one in the destructor,
    // does nothing.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

int unusedPort()
{
    QTcpServer probe;
    // Port 0 lets the operating system pick a free port. If listen fails, serverPort() returns 0.
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    // Closing the probe leaves nothing listening on the port, although any other process may bind
    // it afterwards.
    probe.close();
    return port;
}

} // namespace zorvat::test
