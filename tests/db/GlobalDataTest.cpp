/*
 * Tests GlobalData start-up against a temporary program home folder, with dialogs recorded instead
 * of shown. The tests check what start() creates: ZRV2011.INI, the working folders and the SQLite
 * database of the fixed name. They also check how start() applies a delivered backup
 * (Zrv2011DB.bck) or StruChg scripts and deletes them, and what the UseOnly mode refuses while
 * such a file waits. Destroying GlobalData writes the session back to the INI. One test checks
 * that Database::open refuses a malformed SSL mode.
 */
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/BackupFile.h>
#include <db/GlobalData.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zorvat;
using namespace zorvat::db;

namespace {

class GlobalDataStartTest : public ::testing::Test {
protected:
    test::TempFolder home;
    test::RecordingDialogs dialogs;
    // Every path GlobalData uses is derived from the temporary home folder, so tests never touch a
    // real installation.
    ProgramFolder folder{home.path()};
    const SchemaCatalog &catalog = test::TestDatabase::coreCatalog();

    // The bytes are read as UTF-8 so that tests compare the exact text, CRLF line ends included.
    QString ini() const { return QString::fromUtf8(home.read(QStringLiteral("ZRV2011.INI"))); }

    /// A valid backup holding one institution.
    void deliverBackup()
    {
        // The backup is built from a separate SQLite database holding only institution 12
        // "Mentett". It is written to the delivery name the tests later read as Zrv2011DB.bck.
        test::TestDatabase source(test::Engine::Sqlite, &catalog);
        ASSERT_TRUE(source.error().isEmpty());
        ASSERT_OK(source.db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), 12}, {QStringLiteral("NEV"), QStringLiteral("Mentett")}}));
        ASSERT_OK(BackupFile::write(source.db(), catalog, folder.backupFile()));
    }
};

TEST_F(GlobalDataStartTest, FirstStartCreatesSettingsFoldersAndDatabase)
{
    {
        GlobalData global(folder, dialogs, catalog);
        ASSERT_OK(global.start());
        EXPECT_TRUE(global.isConnected());
        // During the run only DATABASE has been written.
        EXPECT_EQ(ini(), QStringLiteral("[INIT]\r\nDATABASE=ZRV2011\r\n"));
        for (const QString &dir : {folder.tempDir(), folder.loadedDir(), folder.documentDir()})
            EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
        EXPECT_TRUE(QFileInfo::exists(QDir(folder.databaseDir()).filePath(QStringLiteral("ZRV2011.sqlite"))));
        ASSERT_OK(global.database().execute(QStringLiteral("SELECT count(*) FROM INTEZM")));
        // With no INTEZM_ID in the settings, the session starts at institution 9, the value exit
        // later writes back.
        EXPECT_EQ(global.session().institutionId, 9);
        EXPECT_TRUE(global.session().versionText.startsWith(QLatin1Char('v')));
    }
    // On exit the whole INIT section is written, with empty paths and login when nothing was set.
    EXPECT_EQ(ini(), QStringLiteral("[INIT]\r\nDATABASE=ZRV2011\r\nINTEZM_ID=9\r\nSHOWLAST=0\r\n"
                                    "LASTLOADPATH=\r\nDATATRANSPATH=\r\nUSERLOGINNAME=\r\n"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(GlobalDataStartTest, ExitWritesTheCurrentInstitutionAndLogin)
{
    {
        GlobalData global(folder, dialogs, catalog);
        ASSERT_OK(global.start());
        // Values changed in the session during the run are the ones written on exit.
        global.session().setInstitution(15);
        global.session().user.loginName = QStringLiteral("kovacs");
    }
    EXPECT_TRUE(ini().contains(QStringLiteral("INTEZM_ID=15\r\n")));
    EXPECT_TRUE(ini().contains(QStringLiteral("USERLOGINNAME=kovacs\r\n")));
}

TEST_F(GlobalDataStartTest, ADeliveredBackupIsRestoredOnceIntoTheFixedDatabase)
{
    deliverBackup();
    home.write(QStringLiteral("ZRV2011.INI"), "[INIT]\r\nDATABASE=MASIK\r\n");
    GlobalData global(folder, dialogs, catalog);
    ASSERT_OK(global.start());
    EXPECT_EQ(dialogs.informations, QStringList{QStringLiteral("Adatbázis frissítés SIKERES!")});
    // A successful restore removes the delivered file.
    EXPECT_FALSE(QFileInfo::exists(folder.backupFile()));
    EXPECT_EQ(global.database().config().databaseName, QStringLiteral("ZRV2011"));
    auto name = global.database().scalar(QStringLiteral("SELECT NEV FROM INTEZM WHERE ID=12"));
    ASSERT_OK(name);
    EXPECT_EQ(name->toString(), QStringLiteral("Mentett"));
}

TEST_F(GlobalDataStartTest, ARestoredBackupDeliveredAgainDoesNotDiscardLaterWork)
{
    deliverBackup();
    // These bytes are kept so the identical backup can be delivered a second time.
    const QByteArray delivered = home.read(QStringLiteral("Zrv2011DB.bck"));
    {
        GlobalData global(folder, dialogs, catalog);
        ASSERT_OK(global.start());
        // Work done after the restore: a second institution, 13.
        ASSERT_OK(global.database().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), 13}, {QStringLiteral("NEV"), QStringLiteral("Aznap felvett")}}));
    }
    // The same file again (it could not be deleted, or was copied back).
    home.write(QStringLiteral("Zrv2011DB.bck"), delivered);
    // The second start recognises the file as already applied. It deletes the file without
    // restoring, so institutions 12 and 13 both remain and no second success message appears.
    GlobalData global(folder, dialogs, catalog);
    ASSERT_OK(global.start());
    EXPECT_EQ(dialogs.informations, QStringList{QStringLiteral("Adatbázis frissítés SIKERES!")}); // the first start only
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.backupFile()));
    auto n = global.database().scalar(QStringLiteral("SELECT count(*) FROM INTEZM"));
    ASSERT_OK(n);
    EXPECT_EQ(n->toInt(), 2);
}

TEST_F(GlobalDataStartTest, OnlyAProvisioningStartAppliesDeliveredFiles)
{
    // Each case pairs a delivery file name with its content: the backup, then a script that
    // inserts one firm.
    struct Case {
        const char *file;
        QByteArray content;
    };
    deliverBackup();
    const QByteArray backup = home.read(QStringLiteral("Zrv2011DB.bck"));
    for (const Case &c : {Case{"Zrv2011DB.bck", backup}, Case{"StruChg01.sql", "INSERT INTO CEG (NEV) VALUES ('Szkriptből')\n"}}) {
        SCOPED_TRACE(c.file);
        home.write(QString::fromLatin1(c.file), c.content);
        {
            // A UseOnly start refuses while a delivered file waits. It points the user to
            // "zorvat-cli init" and leaves the file in place.
            GlobalData other(folder, dialogs, catalog, GlobalData::StartMode::UseOnly);
            const Status refused = other.start();
            ASSERT_FALSE(refused.isOk());
            EXPECT_TRUE(refused.message().contains(QStringLiteral("zorvat-cli init"))) << refused.message().toStdString();
            EXPECT_TRUE(home.exists(QString::fromLatin1(c.file)));
        }
        {
            // A start in the default mode applies the file and deletes it.
            GlobalData program(folder, dialogs, catalog);
            ASSERT_OK(program.start());
            EXPECT_FALSE(home.exists(QString::fromLatin1(c.file)));
        }
        // Delivered again but recorded as applied: it no longer waits.
        home.write(QString::fromLatin1(c.file), c.content);
        // Once applied, a file delivered again no longer blocks UseOnly.
        GlobalData other(folder, dialogs, catalog, GlobalData::StartMode::UseOnly);
        ASSERT_OK(other.start());
        auto firms = other.database().scalar(QStringLiteral("SELECT count(*) FROM CEG"));
        ASSERT_OK(firms);
        // The script case leaves exactly one firm, its insert from the program start, not a
        // second. The backup case has none, because the backup holds no firms.
        EXPECT_EQ(firms->toInt(), QLatin1String(c.file).startsWith(QLatin1String("StruChg")) ? 1 : 0);
        // The file is emptied and then removed, so the next case starts without it.
        home.write(QString::fromLatin1(c.file), QByteArray()); // out of the next case's way
        QFile::remove(home.filePath(QString::fromLatin1(c.file)));
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

// Port 1 on the loopback address is not expected to answer. A failure that starts with "Hibás
// SSLMODE" therefore shows that the value with a semicolon and a second key was rejected before
// any connection attempt.
TEST(ConnectionOptionsTest, AnSslModeOutsideLibpqsWordsIsRefusedBeforeConnecting)
{
    ConnectionConfig c;
    c.driver = DatabaseDriver::Postgres;
    c.host = QStringLiteral("127.0.0.1");
    c.port = 1;
    c.sslMode = QStringLiteral("require;host=elsewhere");
    Database db(c);
    const Status s = db.open();
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().startsWith(QStringLiteral("Hibás SSLMODE"))) << s.message().toStdString();
}

TEST_F(GlobalDataStartTest, AFailingRestoreKeepsTheBackupAndReportsAtEveryStart)
{
    // Content that is not a backup, so every restore attempt fails.
    home.write(QStringLiteral("Zrv2011DB.bck"), "sérült mentés");
    for (int start = 1; start <= 2; ++start) {
        GlobalData global(folder, dialogs, catalog);
        // Start-up still succeeds. Each start adds one error, so after start n there are n errors,
        // and the backup is kept for the next try.
        ASSERT_OK(global.start()); // start-up goes on with the database of the fixed name
        ASSERT_EQ(dialogs.errors.size(), start);
        EXPECT_TRUE(dialogs.errors.last().startsWith(
            QStringLiteral("Adatbázis frissítés SIKERTELEN! Vegye fel a kapcsolatot a programozóval!\n")));
        EXPECT_TRUE(QFileInfo::exists(folder.backupFile()));
    }
}

TEST_F(GlobalDataStartTest, AnUnreachableServerStopsStartUpBeforeTheScripts)
{
    // PostgreSQL on an address where nothing listens.
    home.write(QStringLiteral("ZRV2011.INI"),
               "[INIT]\r\nDATABASE=ZRV2011\r\nDRIVER=POSTGRES\r\nSERVER=127.0.0.1:1\r\nAUTHENTICATION=SQL\r\n");
    home.write(QStringLiteral("StruChg01.sql"), "CREATE TABLE XT_X (X INTEGER)");
    GlobalData global(folder, dialogs, catalog);
    const Status s = global.start();
    EXPECT_FALSE(s.isOk());
    EXPECT_FALSE(s.message().isEmpty());
    EXPECT_FALSE(global.isConnected());
    // The script waiting in the folder must still be there, since start-up stopped before running
    // scripts.
    EXPECT_TRUE(home.exists(QStringLiteral("StruChg01.sql")));
}

TEST_F(GlobalDataStartTest, DeliveredScriptsRunAtStart)
{
    // A script with a GO line runs on a default start and is then deleted; CEG then holds its one
    // row.
    home.write(QStringLiteral("StruChg01.sql"), "INSERT INTO CEG (NEV) VALUES ('Szkriptből')\nGO\n");
    GlobalData global(folder, dialogs, catalog);
    ASSERT_OK(global.start());
    auto n = global.database().scalar(QStringLiteral("SELECT count(*) FROM CEG"));
    ASSERT_OK(n);
    EXPECT_EQ(n->toInt(), 1);
    EXPECT_FALSE(home.exists(QStringLiteral("StruChg01.sql")));
}

TEST_F(GlobalDataStartTest, AHeadlessStartLeavesTheLookupTablesClosed)
{
    GlobalData global(folder, dialogs, catalog);
    // This must be set before start(). GFORMA still exists, but the lookup datasets stay closed.
    global.setOpensLookupTables(false);
    ASSERT_OK(global.start());
    EXPECT_TRUE(global.isConnected());
    for (Dataset *lookup : {&global.tblGForma(), &global.tblKonyvvez(), &global.tblRegio()})
        EXPECT_FALSE(lookup->isOpen());
    ASSERT_OK(global.database().execute(QStringLiteral("SELECT count(*) FROM GFORMA")));
}

TEST_F(GlobalDataStartTest, LocateCurrentUserPositionsUserAndFirmAndKeepsThemWhenMissing)
{
    GlobalData global(folder, dialogs, catalog);
    ASSERT_OK(global.start());
    Database &db = global.database();
    ASSERT_OK(db.insert(QStringLiteral("CEG"), {{QStringLiteral("ID"), 3}, {QStringLiteral("NEV"), QStringLiteral("Ellenőr Kft.")}}));
    ASSERT_OK(db.insert(QStringLiteral("FELHASZN"), {{QStringLiteral("ID"), 5}, {QStringLiteral("NEV"), QStringLiteral("Kovács")}, {QStringLiteral("CEG_ID"), 3}}));
    // Without setOpensLookupTables(false), lookups are open as soon as start() returns.
    EXPECT_TRUE(global.tblGForma().isOpen()); // lookups are open from start-up on

    global.session().user.id = 5;
    // User 5 is located in tblFelhaszn, and tblCeg follows its CEG_ID to firm 3.
    ASSERT_OK(global.locateCurrentUser());
    EXPECT_EQ(global.tblFelhaszn().value(QStringLiteral("NEV")).toString(), QStringLiteral("Kovács"));
    EXPECT_EQ(global.tblCeg().value(QStringLiteral("NEV")).toString(), QStringLiteral("Ellenőr Kft."));

    // An unknown user ID still returns OK and leaves the previous position unchanged.
    global.session().user.id = 99;
    ASSERT_OK(global.locateCurrentUser());
    EXPECT_EQ(global.tblFelhaszn().value(QStringLiteral("NEV")).toString(), QStringLiteral("Kovács"));

    // Closes both the user and the firm dataset.
    global.closeUserTables();
    EXPECT_FALSE(global.tblFelhaszn().isOpen());
    EXPECT_FALSE(global.tblCeg().isOpen());
}

} // namespace
