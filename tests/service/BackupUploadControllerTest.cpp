/*
 * Drives BackupUploadController through whole "Ment" runs against an FTP test server and recording
 * dialogs. It checks the messages shown, the files left in Temp and Save, and whether a close is
 * requested. Every controller gets the same account name and a fixed clock, so the archive name is
 * known beforehand. runSave starts a run, watches the changed signal for the busy and progress
 * states, and waits for finished. Failure cases hook in at the moment sending begins.
 */
#include "FtpTestServer.h"
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <service/BackupUploadController.h>
#include <service/FtpUploader.h>

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>

#include <functional>

using namespace zorvat;
using namespace zorvat::service;
using zorvat::test::FtpTestServer;

namespace {

// clickTime and the account name "adat kezelő 2" give archiveName: tag ADATKEZEL2, database
// ZRV2011, then 20110315_142501.
const QDateTime clickTime(QDate(2011, 3, 15), QTime(14, 25, 1));
const QString archiveName = QStringLiteral("ADATKEZEL2_ZRV2011_20110315_142501.zip");

class BackupUploadControllerTest : public ::testing::Test {
protected:
    // Every test stops here if the SQLite test database could not be made.
    void SetUp() override { ASSERT_TRUE(database.error().isEmpty()) << database.error().toStdString(); }

    std::unique_ptr<BackupUploadController> controller(const FtpSettings &ftp)
    {
        auto c = std::make_unique<BackupUploadController>(ProgramFolder(home.path()), database.config(),
                                                          test::TestDatabase::coreCatalog(), ftp, dialogs);
        c->setAccountName(QStringLiteral("adat kezelő 2"));
        c->setClock([] { return clickTime; });
        return c;
    }
    /// Rows that do not compress, so that the archive takes its time through a throttled
    /// server (SQLite keeps text longer than the declared length).
    void fillWithNoise(int rows)
    {
        // 300 rows give 307200 noise bytes, whose Base64 text is 409600 characters. Each row takes
        // the next 1360 character slice, so 300 rows use 408000 of them.
        const QString text = QString::fromLatin1(test::noise(rows * 1024).toBase64());
        for (int i = 0; i < rows; ++i)
            ASSERT_OK(database.db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("NEV"), text.mid(i * 1360, 1360)}}));
    }
    QString archivePath() const { return QDir(home.filePath(QStringLiteral("Save"))).filePath(archiveName); }
    QString savedText() const { return BackupUploadController::savedText(archivePath()); }

    test::TempFolder home;
    test::TestDatabase database{test::Engine::Sqlite, &test::TestDatabase::coreCatalog()};
    test::RecordingDialogs dialogs;
};

/// Runs "Ment" to its end; the controller's state during the work is checked on the way.
void runSave(BackupUploadController &c, const std::function<void()> &whileSending = {})
{
    QSignalSpy finished(&c, &BackupUploadController::finished);
    bool sawSending = false;
    // While busy, "Ment" must stay disabled. The first change that shows the progress bar must
    // carry the sending text and runs whileSending, once only.
    QObject::connect(&c, &BackupUploadController::changed, [&] {
        if (c.isBusy())
            EXPECT_FALSE(c.isSaveEnabled());
        if (c.isProgressVisible() && !sawSending) {
            sawSending = true;
            EXPECT_EQ(c.statusText(), BackupUploadController::sendingText());
            if (whileSending)
                whileSending();
        }
    });
    c.save();
    // save() sets the compressing text itself before it returns.
    EXPECT_TRUE(c.isBusy());
    EXPECT_EQ(c.statusText(), BackupUploadController::compressingText());
    // Waits up to 60 seconds for finished. The controller must then be idle: not busy, "Ment"
    // enabled, no status text and no progress bar.
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_FALSE(c.isBusy());
    EXPECT_TRUE(c.isSaveEnabled());
    EXPECT_TRUE(c.statusText().isEmpty());
    EXPECT_FALSE(c.isProgressVisible());
}

TEST_F(BackupUploadControllerTest, OpeningEmptiesTempOfFiles)
{
    // A file in Temp and a subfolder are made so the test can show that open() removes only the
    // files.
    QDir(home.path()).mkpath(QStringLiteral("Temp/sub"));
    test::writeAll(home.filePath(QStringLiteral("Temp/old.bck")), "x");
    auto c = controller({});
    c->open();
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("Temp"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("Temp/sub"))).exists());
}

TEST_F(BackupUploadControllerTest, SaveBacksUpZipsUploadsAndCloses)
{
    FtpTestServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    // older.bck must be gone after the run, leaving only the new backup in Temp.
    test::writeAll(home.filePath(QStringLiteral("Temp/older.bck")), "x");
    auto c = controller(server.account());
    QSignalSpy close(c.get(), &BackupUploadController::closeRequested);
    runSave(*c);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    // Two information boxes appear in order: the archive was saved, then it was uploaded.
    // closeRequested is emitted once.
    EXPECT_EQ(dialogs.informations,
              QStringList({savedText(), QStringLiteral("A(z) %1 sikeresen feltöltve az ftp szerverre.").arg(archiveName)}));
    EXPECT_EQ(close.count(), 1);
    EXPECT_EQ(c->archiveFile(), archivePath());
    EXPECT_EQ(test::readAll(server.uploaded(archiveName)), test::readAll(archivePath()));
    // "Ment" empties Temp first: only the new backup is there.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("Temp"))).entryList(QDir::Files),
              QStringList{QStringLiteral("ZRV2011_20110315_142501.bck")});
}

// With an empty FtpSettings the archive is still made, the missing host is reported as an error,
// and no close is requested.
TEST_F(BackupUploadControllerTest, WithoutAnFtpHostTheArchiveIsMadeAndTheUserTold)
{
    auto c = controller({});
    QSignalSpy close(c.get(), &BackupUploadController::closeRequested);
    runSave(*c);
    EXPECT_EQ(dialogs.informations, QStringList{savedText()});
    EXPECT_EQ(dialogs.errors, QStringList{BackupUploadController::noFtpHostText()});
    EXPECT_TRUE(QFile::exists(archivePath()));
    EXPECT_EQ(close.count(), 0);
}

/// Each way an upload can end badly: the archive and its message stand, no upload
/// message, "Ment" back, the window open.
struct UploadFailure {
    const char *name;
    const char *message;   ///< the error box's text; empty: an information that it was cancelled
    bool throttled;        ///< the server takes its time, so that the work can be cut mid-STOR
    std::function<void(FtpSettings &)> account;
    std::function<void(FtpTestServer &, BackupUploadController &)> whileSending;
};

class BackupUploadFailureTest : public BackupUploadControllerTest, public ::testing::WithParamInterface<UploadFailure> {};

// For throttled cases, 300 rows of noise make the archive large enough that the slowed server is
// still taking it when whileSending runs.
TEST_P(BackupUploadFailureTest, EndsWithTheMessageTheArchiveKeptAndMentEnabled)
{
    const UploadFailure &f = GetParam();
    if (f.throttled)
        fillWithNoise(300);
    FtpTestServer server({.readLimit = f.throttled ? 60000 : 0});
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    FtpSettings account = server.account();
    if (f.account)
        f.account(account);
    auto c = controller(account);
    QSignalSpy close(c.get(), &BackupUploadController::closeRequested);
    runSave(*c, [&] {
        if (f.whileSending)
            f.whileSending(server, *c);
    });
    ASSERT_FALSE(dialogs.informations.isEmpty());
    EXPECT_EQ(dialogs.informations.first(), savedText());
    // An empty message in the case stands for a cancel: no error box, and the uploader's cancelled
    // text as the second information.
    if (f.message[0]) {
        EXPECT_EQ(dialogs.informations.size(), 1);
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors.first().startsWith(QString::fromUtf8(f.message))) << dialogs.errors.first().toStdString();
    } else {
        EXPECT_TRUE(dialogs.errors.isEmpty());
        EXPECT_EQ(dialogs.informations, QStringList({savedText(), FtpUploader::cancelledText()}));
    }
    // No message may contain the server's password or the wrong one a case set.
    for (const QString &m : dialogs.errors + dialogs.informations) {
        EXPECT_FALSE(m.contains(FtpTestServer::password)) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("rossz-jelszó"))) << m.toStdString();
    }
    EXPECT_TRUE(QFile::exists(archivePath()));
    EXPECT_EQ(close.count(), 0);
}

// In CancelMidUpload, cancel() returns false while the work runs, unlike the idle case, where it
// returns true. The run then ends with the cancelled information and no close request.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupUploadFailureTest,
    ::testing::Values(
        UploadFailure{"ServerDown", "Az ftp feltöltés nem sikerült: nem sikerült kapcsolódni", false,
                      [](FtpSettings &a) { a.host = QStringLiteral("127.0.0.1:%1").arg(test::unusedPort()); }, {}},
        UploadFailure{"WrongPassword", "Az ftp feltöltés nem sikerült: az ftp szerver nem fogadta el", false,
                      [](FtpSettings &a) { a.password = QStringLiteral("rossz-jelszó"); }, {}},
        UploadFailure{"ServerKilledMidStor", "Az ftp feltöltés nem sikerült: ", true, {},
                      [](FtpTestServer &s, BackupUploadController &) { s.kill(); }},
        UploadFailure{"CancelMidUpload", "", true, {},
                      [](FtpTestServer &, BackupUploadController &c) { EXPECT_FALSE(c.cancel()); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BackupUploadControllerTest, AServerThatNeverAnswersEndsInATimeOut)
{
    // The connection neither fails nor stands.
    QTcpServer silent;
    // A listening server that never answers leaves the connection neither failed nor established,
    // so only the 1 second timeout can end the upload.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    FtpSettings account;
    account.host = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    account.user = FtpTestServer::user;
    account.password = FtpTestServer::password;
    account.timeoutSeconds = 1;
    auto c = controller(account);
    runSave(*c);
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Az ftp feltöltés nem sikerült: az ftp szerver nem válaszolt időben.")});
    EXPECT_TRUE(QFile::exists(archivePath()));
}

// When nothing is running, cancel() returns true.
TEST_F(BackupUploadControllerTest, MegsemWhenIdleClosesTheWindow)
{
    auto c = controller({});
    EXPECT_TRUE(c->cancel());
}

TEST_F(BackupUploadControllerTest, ABackupThatFailsShowsItsErrorAndNoSuccess)
{
    // A Postgres configuration aimed at an unused port with a 1 second connect timeout makes the
    // backup itself fail. The result is one error, no information, and nothing in Save.
    db::ConnectionConfig broken = database.config();
    broken.driver = DatabaseDriver::Postgres;
    broken.host = QStringLiteral("127.0.0.1");
    broken.port = test::unusedPort();
    broken.connectTimeoutSeconds = 1;
    BackupUploadController c(ProgramFolder(home.path()), broken, test::TestDatabase::coreCatalog(), {}, dialogs);
    c.setClock([] { return clickTime; });
    runSave(c);
    EXPECT_TRUE(dialogs.informations.isEmpty());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("Save"))).entryList(QDir::Files).isEmpty());
}

} // namespace
