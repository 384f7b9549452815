// One-time provisioning from a delivered backup: recorded, locked, atomic, defensive.
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/BackupFile.h>
#include <db/DeliveryRecord.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <mutex>
#include <thread>

using namespace zorvat;
using namespace zorvat::db;

namespace {

class ProvisioningTest : public test::DatabaseTest {
protected:
    // Holds the backup files each test writes.
    test::TempFolder folder;

    // A failed query gives -1, so it is never mistaken for an empty table.
    int count(const QString &sql)
    {
        auto n = db().scalar(sql);
        return n ? n->toInt() : -1;
    }
    /// A backup of the database as it is now, holding one more firm of the given name.
    QString backupWithFirm(const QString &name, const QString &file)
    {
        (void)db().insert(QStringLiteral("CEG"), {{QStringLiteral("NEV"), name}});
        const QString path = folder.filePath(file);
        EXPECT_OK(BackupFile::write(db(), *db().catalog(), path));
        return path;
    }
    // The connection is closed for the restore and reopened afterwards. The result is true when
    // the file was restored and false when it was skipped as already recorded.
    Result<bool> deliver(const QString &path)
    {
        db().close();
        auto restored = BackupFile::restoreDelivered(path, testDb().config(), *db().catalog());
        EXPECT_OK(db().open());
        return restored;
    }
};

TEST_P(ProvisioningTest, ADeliveredBackupIsRestoredOnlyOnceEvenWhenItStays)
{
    const QString backup = backupWithFirm(QStringLiteral("Mentett Kft."), QStringLiteral("Zrv2011DB.bck"));
    // Emptying CEG makes a count of 1 after the restore prove the backup's contents arrived.
    ASSERT_OK(db().execute(QStringLiteral("DELETE FROM CEG")));
    auto first = deliver(backup);
    ASSERT_OK(first);
    EXPECT_TRUE(*first);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CEG")), 1);

    // A day's work after the restore; the file could not be deleted (or came again).
    ASSERT_OK(db().insert(QStringLiteral("CEG"), {{QStringLiteral("NEV"), QStringLiteral("Aznap felvett")}}));
    // The same file again returns false and keeps the day's work: 2 firms.
    auto second = deliver(backup);
    ASSERT_OK(second);
    EXPECT_FALSE(*second);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CEG")), 2);

    // A new backup is restored, and the database keeps the record of both.
    const QString newer = backupWithFirm(QStringLiteral("Harmadik"), QStringLiteral("newer.bck"));
    auto third = deliver(newer);
    ASSERT_OK(third);
    EXPECT_TRUE(*third);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CEG")), 3);
    // Each restore is recorded in ZRV_BETOLTES as kind MENTES: 2 restores, 2 rows.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ZRV_BETOLTES WHERE FAJTA='MENTES'")), 2);
    // A restore is recorded by the SHA-256 of the file's contents.
    auto sha = DeliveryRecord::fileSha256(newer);
    ASSERT_OK(sha);
    auto recorded = DeliveryRecord::contains(db(), DeliveryRecord::Kind::Backup, *sha);
    ASSERT_OK(recorded);
    EXPECT_TRUE(*recorded);
}

TEST_P(ProvisioningTest, TwoProcessesFindingOneBackupRestoreItOnce)
{
    const QString backup = backupWithFirm(QStringLiteral("Mentett Kft."), QStringLiteral("Zrv2011DB.bck"));
    ASSERT_OK(db().execute(QStringLiteral("DELETE FROM CEG")));
    // Both threads restore with their own connections onto a database this fixture no longer holds
    // open.
    db().close();
    std::atomic<int> restored{0};
    std::atomic<int> skipped{0};
    QStringList errors;
    std::mutex errorsMutex;
    auto start = [&] {
        auto r = BackupFile::restoreDelivered(backup, testDb().config(), *catalog());
        if (!r) {
            const std::lock_guard<std::mutex> lock(errorsMutex);
            errors << r.message();
        } else {
            // True counts as restored and false as skipped; exactly one of each is expected.
            ++(*r ? restored : skipped);
        }
    };
    std::thread a(start);
    std::thread b(start);
    a.join();
    b.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(restored.load(), 1);
    EXPECT_EQ(skipped.load(), 1);
    ASSERT_OK(db().open());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CEG")), 1);
}

TEST_P(ProvisioningTest, AHostileBackupIsRefusedWithoutRunningIt)
{
    const QString backup = backupWithFirm(QStringLiteral("Mentett Kft."), QStringLiteral("Zrv2011DB.bck"));
    {
        // A recursive view that never ends poses as the institution table.
        ConnectionConfig c;
        c.sqliteFile = backup;
        Database file(c);
        ASSERT_OK(file.open());
        ASSERT_OK(file.executeRaw(QStringLiteral("DROP TABLE INTEZM")));
        ASSERT_OK(file.executeRaw(QStringLiteral("CREATE VIEW INTEZM AS WITH RECURSIVE r(ID) AS (SELECT 1 UNION ALL "
                                                 "SELECT ID + 1 FROM r) SELECT ID, 'x' AS NEV FROM r")));
        // Leaving WAL mode puts the tampered content into the file itself, with no -wal file
        // beside it, so the byte and -wal checks below see only what check and restore do.
        ASSERT_OK(file.executeRaw(QStringLiteral("PRAGMA journal_mode=DELETE")));
    }
    QFile original(backup);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();

    // The catalogue check rejects the file because INTEZM is a view, not a table.
    const Status checked = BackupFile::check(backup, *db().catalog());
    ASSERT_FALSE(checked.isOk());
    EXPECT_TRUE(checked.message().contains(QStringLiteral("INTEZM nem tábla"))) << checked.message().toStdString();
    auto restored = deliver(backup);
    EXPECT_FALSE(restored.isOk());
    // Only the firm that backupWithFirm added is there.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CEG")), 1); // nothing changed

    // The delivered file was only read: not switched to WAL, not written.
    QFile after(backup);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("-wal")));
}

TEST_P(ProvisioningTest, ADatabaseInUseIsNotReplaced)
{
    // Runs on SQLite only.
    if (GetParam() != test::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL rebuilds the tables in one transaction; no file is replaced";
    const QString backup = backupWithFirm(QStringLiteral("Mentett Kft."), QStringLiteral("Zrv2011DB.bck"));
    // This firm exists only in the live database, so it has 2 firms and the backup 1.
    ASSERT_OK(db().insert(QStringLiteral("CEG"), {{QStringLiteral("NEV"), QStringLiteral("Még nem mentett")}}));
    // Another program has the database open.
    auto other = testDb().openAnotherConnection();
    ASSERT_OK(other->execute(QStringLiteral("SELECT count(*) FROM CEG")));
    db().close();
    // The restore is refused while another connection is open, and that connection still sees its
    // 2 rows.
    const Status s = BackupFile::restore(backup, testDb().config(), *catalog());
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().contains(QStringLiteral("másik program használja"))) << s.message().toStdString();
    auto rows = other->scalar(QStringLiteral("SELECT count(*) FROM CEG"));
    ASSERT_OK(rows);
    EXPECT_EQ(rows->toInt(), 2);
    // No half-built file is left behind.
    const QFileInfo live(testDb().config().sqliteFile);
    // No temporary ".restore-*" file may be left next to the live database.
    EXPECT_TRUE(QDir(live.absolutePath()).entryList({live.fileName() + QStringLiteral(".restore-*")}).isEmpty());

    // Once the other program is gone, the restore goes through.
    other.reset();
    ASSERT_OK(BackupFile::restore(backup, testDb().config(), *catalog()));
    ASSERT_OK(db().open());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CEG")), 1);
    EXPECT_TRUE(QDir(live.absolutePath()).entryList({live.fileName() + QStringLiteral(".restore-*")}).isEmpty());
}

ZORVAT_INSTANTIATE_ENGINES(ProvisioningTest);

} // namespace

#include <db/ProvisioningLock.h>
#include <db/SchemaManager.h>

namespace {

// Parameterised by engine directly, because each client opens its own connection to an empty
// database.
class LayoutUpgradeTest : public ::testing::TestWithParam<test::Engine> {};

TEST_P(LayoutUpgradeTest, ClientsStartingANewReleaseAtOnceUpgradeOnceAndAllGoOn)
{
    // An empty database that three clients of a new release find at the same moment.
    test::TestDatabase empty(GetParam());
    ASSERT_TRUE(empty.error().isEmpty()) << empty.error().toStdString();
    const SchemaCatalog &catalog = test::TestDatabase::coreCatalog();
    std::mutex errorsMutex;
    QStringList errors;
    auto client = [&] {
        Database own(empty.config());
        Status s = own.open();
        if (s) {
            auto lock = ProvisioningLock::acquire(own);
            // The upgrade runs only after the lock is acquired; a failed acquire becomes the
            // client's status.
            s = lock ? SchemaManager(own, catalog).upgrade() : lock.status();
        }
        if (!s) {
            const std::lock_guard<std::mutex> guard(errorsMutex);
            errors << s.message();
        }
    };
    std::thread a(client);
    std::thread b(client);
    std::thread c(client);
    a.join();
    b.join();
    c.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The stored version of the first module must equal the catalogue's version.
    auto version = SchemaManager(empty.db(), catalog).storedVersion(catalog.modules().first().name);
    ASSERT_OK(version);
    EXPECT_EQ(*version, catalog.modules().first().version());
}

// Instantiated once per available engine, with test names taken from engineName.
INSTANTIATE_TEST_SUITE_P(Engines, LayoutUpgradeTest, ::testing::ValuesIn(test::availableEngines()), test::engineName);

} // namespace
