/*
 * Tests FtpUploader against a local pyftpdlib server that logs every command it receives, plus a
 * silent TCP listener and a port nobody listens on. Each test writes a local file into a temporary
 * folder, uploads it under a remote name and checks the returned Status, the file on the server
 * side and the command log. Throttled uploads let a test kill the server or cancel in the middle
 * of STOR. Error messages are checked for their exact text and for leaving out the password, user
 * and host.
 */
#include "FtpTestServer.h"
#include "TempFolder.h"
#include "TestHelpers.h"

#include <service/FtpUploader.h>

#include <QTcpServer>
#include <QThread>


using namespace zorvat;
using namespace zorvat::service;
using zorvat::test::FtpTestServer;

namespace {

class FtpUploaderTest : public ::testing::Test {
protected:
    test::TempFolder local;
    // Writes the content into the test's temporary folder and returns its full path, ready to pass
    // to upload().
    QString file(const QString &name, const QByteArray &content) const
    {
        const QString path = local.filePath(name);
        test::writeAll(path, content);
        return path;
    }
};

TEST_F(FtpUploaderTest, TheArchiveLandsInTheUploadFolderByteForByte)
{
    FtpTestServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    // 200000 bytes of non-compressible noise, so the transfer sends every byte and the progress
    // callback runs more than once.
    const QByteArray data = test::noise(200000);
    qint64 lastSent = -1, lastTotal = -1;
    QList<FtpUploader::Stage> stages;
    FtpUploader up(server.account());
    // Progress must never go backwards, and the last call must report the full size as both sent
    // and total.
    up.setProgress([&](qint64 sent, qint64 total) {
        EXPECT_GE(sent, lastSent);
        lastSent = sent;
        lastTotal = total;
    });
    up.setStageChanged([&](FtpUploader::Stage s) { stages << s; });
    ASSERT_OK(up.upload(file(QStringLiteral("ADAT_ZRV2011_20110315_142501.zip"), data),
                        QStringLiteral("ADAT_ZRV2011_20110315_142501.zip")));
    EXPECT_EQ(test::readAll(server.uploaded(QStringLiteral("ADAT_ZRV2011_20110315_142501.zip"))), data);
    EXPECT_EQ(lastSent, data.size());
    EXPECT_EQ(lastTotal, data.size());
    EXPECT_EQ(stages, (QList<FtpUploader::Stage>{FtpUploader::Stage::Connecting, FtpUploader::Stage::Sending}));

    // One CWD into the folder, the old file deleted (its absence ignored), STOR, QUIT.
    const QString log = server.log();
    // The log lines end in the server's reply code: the CWD into the upload folder succeeds with
    // 250, and the DELE of a file not yet there answers 550, which the upload ignores.
    EXPECT_TRUE(log.contains(QStringLiteral("CWD ") + server.uploadDir() + QStringLiteral(" -> 250"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("DELE ") + server.uploaded(QStringLiteral("ADAT_ZRV2011_20110315_142501.zip"))
                             + QStringLiteral(" -> 550")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("STOR"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("PASV")) || log.contains(QStringLiteral("EPSV"))) << log.toStdString();
    // The server logs QUIT only after answering it, so the test waits briefly before reading the
    // log again.
    QThread::msleep(100); // QUIT is logged when the server has answered it
    EXPECT_TRUE(server.log().contains(QStringLiteral("QUIT"))) << server.log().toStdString();
}

TEST_F(FtpUploaderTest, AnExistingRemoteFileIsReplacedNotAppended)
{
    FtpTestServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    // A 50000-byte file already sits on the server; after the upload only the new content remains,
    // and the DELE log line shows 250 this time.
    test::writeAll(server.uploaded(QStringLiteral("a.zip")), QByteArray(50000, 'x'));
    FtpUploader up(server.account());
    ASSERT_OK(up.upload(file(QStringLiteral("a.zip"), "new content"), QStringLiteral("a.zip")));
    EXPECT_EQ(test::readAll(server.uploaded(QStringLiteral("a.zip"))), QByteArray("new content"));
    EXPECT_TRUE(server.log().contains(QStringLiteral("DELE ") + server.uploaded(QStringLiteral("a.zip")) + QStringLiteral(" -> 250")));
}

// Nothing listens on the unused port, so the connection fails and the message is the fixed connect
// error.
TEST_F(FtpUploaderTest, ServerDownIsACleanError)
{
    FtpSettings account;
    account.host = QStringLiteral("127.0.0.1:%1").arg(test::unusedPort());
    account.user = FtpTestServer::user;
    account.password = FtpTestServer::password;
    account.timeoutSeconds = 5;
    const Status s = FtpUploader(account).upload(file(QStringLiteral("a.zip"), "data"), QStringLiteral("a.zip"));
    ASSERT_FALSE(s.isOk());
    EXPECT_EQ(s.message(), QStringLiteral("Az ftp feltöltés nem sikerült: nem sikerült kapcsolódni az ftp szerverhez."));
}

TEST_F(FtpUploaderTest, AWrongPasswordIsRefusedAndNeverShown)
{
    FtpTestServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    FtpSettings account = server.account();
    account.password = QStringLiteral("rossz-Jelszó-77");
    // The rejected login gives a fixed message with no password, user name or address in it, and
    // no remote file is created.
    const Status s = FtpUploader(account).upload(file(QStringLiteral("a.zip"), "data"), QStringLiteral("a.zip"));
    ASSERT_FALSE(s.isOk());
    EXPECT_EQ(s.message(),
              QStringLiteral("Az ftp feltöltés nem sikerült: az ftp szerver nem fogadta el a felhasználót vagy a jelszót."));
    EXPECT_FALSE(s.message().contains(QStringLiteral("rossz-Jelszó-77")));
    EXPECT_FALSE(s.message().contains(FtpTestServer::user));
    EXPECT_FALSE(s.message().contains(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(QFile::exists(server.uploaded(QStringLiteral("a.zip"))));
}

TEST_F(FtpUploaderTest, ATransferCutByTheServerDyingIsAnError)
{
    // The server reads at most 100000 bytes per second, so the 600000-byte upload takes several
    // seconds and the kill after 100000 bytes lands in the middle of STOR.
    FtpTestServer server({.readLimit = 100000});
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    bool killed = false;
    FtpUploader up(server.account());
    // The server goes away in the middle of STOR.
    up.setProgress([&](qint64 sent, qint64) {
        if (sent > 100000 && !killed) {
            killed = true;
            server.kill();
        }
    });
    const Status s = up.upload(file(QStringLiteral("a.zip"), test::noise(600000)), QStringLiteral("a.zip"));
    ASSERT_TRUE(killed);
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().startsWith(QStringLiteral("Az ftp feltöltés nem sikerült: "))) << s.message().toStdString();
    EXPECT_FALSE(s.message().contains(FtpTestServer::password));
}

TEST_F(FtpUploaderTest, ACancelMidUploadStopsIt)
{
    // Same throttle; cancelling after 50000 of 1000000 bytes ends the upload with cancelledText()
    // as the message.
    FtpTestServer server({.readLimit = 100000});
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    CancelFlag cancel;
    FtpUploader up(server.account());
    up.setCancelFlag(cancel);
    up.setProgress([&](qint64 sent, qint64) {
        if (sent > 50000)
            cancel.request();
    });
    const Status s = up.upload(file(QStringLiteral("a.zip"), test::noise(1000000)), QStringLiteral("a.zip"));
    ASSERT_FALSE(s.isOk());
    EXPECT_EQ(s.message(), FtpUploader::cancelledText());
}

TEST_F(FtpUploaderTest, AServerThatAcceptsButNeverAnswersTimesOut)
{
    // The connection neither fails nor stands: the listening socket takes it, nobody speaks.
    QTcpServer silent;
    // Port 0 lets the system pick a free port; the listener is never read from or written to, so
    // the uploader gets no greeting and its 1 s timeout fires.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    FtpSettings account;
    account.host = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    account.user = FtpTestServer::user;
    account.password = FtpTestServer::password;
    account.timeoutSeconds = 1;
    const Status s = FtpUploader(account).upload(file(QStringLiteral("a.zip"), "data"), QStringLiteral("a.zip"));
    ASSERT_FALSE(s.isOk());
    EXPECT_EQ(s.message(), QStringLiteral("Az ftp feltöltés nem sikerült: az ftp szerver nem válaszolt időben."));
}

TEST_F(FtpUploaderTest, RequiredTlsSendsNoPasswordToAPlainServer)
{
    FtpTestServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    FtpSettings account = server.account();
    // With TLS required against a plain server, the uploader gives up before the login: neither
    // USER nor PASS appears in the log.
    account.tls = FtpSettings::Tls::Required;
    const Status s = FtpUploader(account).upload(file(QStringLiteral("a.zip"), "data"), QStringLiteral("a.zip"));
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().contains(QStringLiteral("titkosítás nélkül a jelszó nem küldhető el"))) << s.message().toStdString();
    QThread::msleep(100);
    EXPECT_FALSE(server.log().contains(QStringLiteral("PASS"))) << server.log().toStdString();
    EXPECT_FALSE(server.log().contains(QStringLiteral("USER"))) << server.log().toStdString();
}

TEST_F(FtpUploaderTest, WithTlsTheLoginTravelsEncrypted)
{
    // The server requires TLS with a certificate made for the run, and the uploader checks it
    // through caFile; the upload's own result is not asserted, only what the log shows.
    FtpTestServer server({.tls = true});
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    FtpSettings account = server.account();
    account.tls = FtpSettings::Tls::Required;
    account.caFile = server.certificateFile();
    (void)FtpUploader(account).upload(file(QStringLiteral("a.zip"), "data"), QStringLiteral("a.zip"));
    // The server only takes a login after AUTH; the certificate was checked against the
    // one the test made (a failed check would end before the login).
    const QString log = server.log();
    // The server logs the password as "***"; 230 shows the login was accepted, AUTH comes before
    // USER, and PROT P shows the data channel was protected as well.
    ASSERT_TRUE(log.contains(QStringLiteral("PASS *** -> 230"))) << log.toStdString();
    EXPECT_LT(log.indexOf(QStringLiteral("AUTH")), log.indexOf(QStringLiteral("USER")));
    EXPECT_TRUE(log.contains(QStringLiteral("PROT P -> 200"))) << log.toStdString();
}

TEST_F(FtpUploaderTest, AHostWithUrlCharactersIsRefusedWithoutNamingIt)
{
    FtpSettings account;
    // A host containing user, password and path characters is rejected before any connection, and
    // the message does not echo the host.
    account.host = QStringLiteral("user:pw@evil.example/x");
    const Status s = FtpUploader(account).upload(file(QStringLiteral("a.zip"), "data"), QStringLiteral("a.zip"));
    ASSERT_FALSE(s.isOk());
    EXPECT_FALSE(s.message().contains(QStringLiteral("evil")));
}

} // namespace
