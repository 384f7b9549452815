/*
 * Runs the command-line program as a child process against a temporary home folder and checks its
 * exit code, output and files. It covers a plain backup and uploads to an FTP test server. The
 * settings file written by the fixture is what gives the program a host; a test that writes none
 * has no host.
 */
#include "FtpTestServer.h"
#include "TempFolder.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace zorvat;
using zorvat::test::FtpTestServer;

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the ZORVAT_CLI program with "--home" and the folder ahead of the arguments. It waits up
// to 120 seconds and returns the exit code with stdout and stderr read as UTF-8.
CliRun cli(const QString &home, const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(ZORVAT_CLI), QStringList{QStringLiteral("--home"), home} + arguments);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class BackupCommandTest : public ::testing::Test {
protected:
    // Writes the INI the program reads from its home folder, with the FTP host, user, password and
    // a 5 second timeout filled in.
    void writeSettings(const FtpSettings &ftp)
    {
        test::writeAll(home.filePath(QStringLiteral("ZRV2011.INI")),
                       QStringLiteral("[INIT]\nDATABASE=ZRV2011\nFTPHOST=%1\nFTPUSER=%2\nFTPPASSWORD=%3\nFTPTIMEOUT=5\n")
                           .arg(ftp.host, ftp.user, ftp.password)
                           .toUtf8());
    }
    test::TempFolder home;
};

TEST_F(BackupCommandTest, BackupPrintsTheArchivePath)
{
    const CliRun r = cli(home.path(), {QStringLiteral("backup")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString path = r.out.trimmed();
    EXPECT_TRUE(path.startsWith(QDir(home.path()).filePath(QStringLiteral("Save/")))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".zip")));
    EXPECT_TRUE(QFileInfo(path).size() > 0);
}

// On success stdout holds two lines: the archive path, then the upload message naming the archive.
// The server's copy must match the local file byte for byte, and the password must not appear in
// either stream.
TEST_F(BackupCommandTest, UploadSendsTheArchiveToTheServerOfTheSettings)
{
    FtpTestServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    writeSettings(server.account());
    const CliRun r = cli(home.path(), {QStringLiteral("backup"), QStringLiteral("--upload")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    const QString name = QFileInfo(lines.at(0)).fileName();
    EXPECT_EQ(lines.at(1), QStringLiteral("A(z) %1 sikeresen feltöltve az ftp szerverre.").arg(name));
    EXPECT_EQ(test::readAll(server.uploaded(name)), test::readAll(lines.at(0)));
    EXPECT_FALSE((r.out + r.err).contains(FtpTestServer::password));
}

// A wrong password gives exit code 1, yet the archive path still goes to stdout and the file
// stays. No log file may appear in the home folder.
TEST_F(BackupCommandTest, AFailedUploadKeepsTheArchiveAndFails)
{
    FtpTestServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    FtpSettings account = server.account();
    account.password = QStringLiteral("rossz-jelszó-99");
    writeSettings(account);
    const CliRun r = cli(home.path(), {QStringLiteral("backup"), QStringLiteral("--upload")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QFile::exists(r.out.trimmed())) << r.out.toStdString();
    EXPECT_EQ(r.err.trimmed(),
              QStringLiteral("Az ftp feltöltés nem sikerült: az ftp szerver nem fogadta el a felhasználót vagy a jelszót."));
    EXPECT_FALSE((r.out + r.err).contains(QStringLiteral("rossz-jelszó-99")));
    // The settings file keeps the password as the operator wrote it; nothing else got it.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.log")}, QDir::Files), QStringList());
}

// With no settings file there is no host, so the upload is refused after the archive is made.
TEST_F(BackupCommandTest, UploadWithoutAHostSaysSo)
{
    const CliRun r = cli(home.path(), {QStringLiteral("backup"), QStringLiteral("--upload")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QFile::exists(r.out.trimmed()));
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Nincs megadva ftp szerver"))) << r.err.toStdString();
}

} // namespace
