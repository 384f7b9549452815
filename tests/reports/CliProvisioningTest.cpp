// zorvat-cli as several processes on one program folder: delivered files, the demo command.
#include "TempFolder.h"
#include "TestHelpers.h"

#include <core/ProgramFolder.h>
#include <db/BackupFile.h>
#include <db/Database.h>
#include <program/ProgramCatalog.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

using namespace zorvat;

namespace {

// An exit code of -1 with empty output is what finish() returns when the process does not end in
// time.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts zorvat-cli on the given home folder and returns it still running. The caller must pass it
// to finish(). LC_ALL is set to C.UTF-8 so the output is decoded the same way everywhere.
std::unique_ptr<QProcess> startCli(const QString &home, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(ZORVAT_CLI), QStringList{QStringLiteral("--home"), home} + arguments);
    return process;
}

CliRun finish(QProcess &process)
{
    // Waits at most 180000 ms, that is three minutes.
    if (!process.waitForFinished(180000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

CliRun runCli(const QString &home, const QStringList &arguments)
{
    auto process = startCli(home, arguments);
    return finish(*process);
}

// The CLI's SQLite file under the home folder.
db::ConnectionConfig databaseOf(const QString &home)
{
    db::ConnectionConfig c;
    c.sqliteFile = QDir(home).filePath(QStringLiteral("DB/ZRV2011.sqlite"));
    return c;
}

// Returns -1 if the database will not open or the query fails, so a count of 0 means a real empty
// result.
int count(const QString &home, const QString &sql)
{
    db::Database database(databaseOf(home));
    if (!database.open())
        return -1;
    auto n = database.scalar(sql);
    return n ? n->toInt() : -1;
}

TEST(CliProvisioningTest, TwoProcessesFindingADeliveredBackupRestoreItOnce)
{
    // A backup of a database holding the demo data set.
    test::TempFolder source;
    // The source folder first gets a demo database with three institutions.
    ASSERT_EQ(runCli(source.path(), {QStringLiteral("demo"), QStringLiteral("--institutions"), QStringLiteral("3")}).exitCode, 0);
    test::TempFolder home;
    {
        db::Database database(databaseOf(source.path()));
        // The catalog is set before open. The inner block closes this connection before any CLI
        // process runs.
        database.setCatalog(&program::programCatalog());
        ASSERT_OK(database.open());
        ASSERT_OK(db::BackupFile::write(database, program::programCatalog(), home.filePath(QStringLiteral("Zrv2011DB.bck"))));
    }
    // Only init restores: other commands refuse while the file waits.
    const CliRun refused = runCli(home.path(), {QStringLiteral("users"), QStringLiteral("list")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("zorvat-cli init"))) << refused.err.toStdString();

    // Both processes are started before either is waited on, so they run against the same folder
    // at once.
    auto first = startCli(home.path(), {QStringLiteral("init")});
    auto second = startCli(home.path(), {QStringLiteral("init")});
    const CliRun a = finish(*first);
    const CliRun b = finish(*second);
    EXPECT_EQ(a.exitCode, 0) << a.err.toStdString();
    EXPECT_EQ(b.exitCode, 0) << b.err.toStdString();
    EXPECT_FALSE(home.exists(QStringLiteral("Zrv2011DB.bck")));
    // Exactly one MENTES load record means the backup was restored once, not by both processes.
    EXPECT_EQ(count(home.path(), QStringLiteral("SELECT count(*) FROM ZRV_BETOLTES WHERE FAJTA='MENTES'")), 1);
    // The restored database holds as many INTEZM rows as the source.
    EXPECT_EQ(count(home.path(), QStringLiteral("SELECT count(*) FROM INTEZM")),
              count(source.path(), QStringLiteral("SELECT count(*) FROM INTEZM")));
    EXPECT_EQ(runCli(home.path(), {QStringLiteral("users"), QStringLiteral("list")}).exitCode, 0);
}

TEST(CliProvisioningTest, DemoReplacesOnlyAnEmptyOrDemoDatabaseUnlessForced)
{
    test::TempFolder home;
    const CliRun fresh = runCli(home.path(), {QStringLiteral("demo"), QStringLiteral("--institutions"), QStringLiteral("3")});
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err.toStdString();
    // The first run reports the SQLite file it used, with native separators.
    EXPECT_TRUE(fresh.out.contains(QStringLiteral("Adatbázis: SQLite, ") + QDir::toNativeSeparators(databaseOf(home.path()).sqliteFile)))
        << fresh.out.toStdString();
    // The demo data set as it was written is replaced again without asking.
    ASSERT_EQ(runCli(home.path(), {QStringLiteral("demo"), QStringLiteral("--institutions"), QStringLiteral("3")}).exitCode, 0);

    // Somebody's own user is there now: refused, nothing changed, unless --force.
    auto add = startCli(home.path(), {QStringLiteral("users"), QStringLiteral("add"), QStringLiteral("sajat"),
                                      QStringLiteral("--name"), QStringLiteral("Saját Sára")});
    // The password is given on standard input, and closing the channel ends that input for the
    // process.
    add->write("sajat123\n");
    add->closeWriteChannel();
    ASSERT_EQ(finish(*add).exitCode, 0);
    // With a user of its own in the database, a plain demo run must refuse and mention --force.
    const CliRun refused = runCli(home.path(), {QStringLiteral("demo")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--force"))) << refused.err.toStdString();
    EXPECT_EQ(count(home.path(), QStringLiteral("SELECT count(*) FROM FELHASZN WHERE LOGINNEV='sajat'")), 1);

    const CliRun forced = runCli(home.path(), {QStringLiteral("demo"), QStringLiteral("--force")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    // --force replaces the database, so the added user is gone.
    EXPECT_EQ(count(home.path(), QStringLiteral("SELECT count(*) FROM FELHASZN WHERE LOGINNEV='sajat'")), 0);
}

} // namespace
