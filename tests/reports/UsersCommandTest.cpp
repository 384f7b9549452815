// zorvat-cli users, run as an administrator runs it: passwords come from standard input.
#include "TempFolder.h"

#include <core/PasswordHash.h>

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Path of the command-line program, taken from a compile-time macro.
const QString cli = QStringLiteral(ZORVAT_CLI);

// The default exitCode of -1 is returned when the process fails to start or finish in time.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

/// Runs zorvat-cli with the given bytes on standard input (then closed).
CliRun runCli(const QString &home, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Forces a UTF-8 locale, so the output matches the fromUtf8 decoding below and the accented
    // messages compare as expected.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(cli, QStringList{QStringLiteral("--home"), home} + arguments);
    // On a start or finish timeout, the default CliRun (exitCode -1) is returned, and the exit
    // code checks fail.
    if (!process.waitForStarted(30000))
        return {};
    process.write(input);
    // Closing stdin gives the program end of input, so a password with no line end, such as
    // 'szilva', is still read.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

class UsersCommand : public ::testing::Test {
protected:
    // Each test gets a fresh home folder filled by the demo command with two institutions; the
    // tests below expect the users kovacs and nagy to exist in it.
    void SetUp() override
    {
        const CliRun demo = runCli(home.path(), {QStringLiteral("demo"), QStringLiteral("--institutions"), QStringLiteral("2")});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    }
    // Opens the SQLite file under the home folder on a named connection and returns the stored
    // LOGIN_PWD, or an empty string if the file does not open or the user is missing.
    QString storedPassword(const QString &login)
    {
        QString value;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("users-command"));
            db.setDatabaseName(QDir(home.path()).filePath(QStringLiteral("DB/ZRV2011.sqlite")));
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("select LOGIN_PWD from FELHASZN where LOGINNEV=?"));
                q.addBindValue(login);
                if (q.exec() && q.next())
                    value = q.value(0).toString();
            }
            db.close();
        }
        // The inner block destroys the QSqlDatabase handle first, so removeDatabase does not find
        // the connection still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("users-command"));
        return value;
    }

    zorvat::test::TempFolder home;
};

TEST_F(UsersCommand, SetPasswordRefusesAnEmptyOrMissingPassword)
{
    const QString before = storedPassword(QStringLiteral("kovacs"));
    ASSERT_TRUE(zorvat::PasswordHash::verify(before, QStringLiteral("kovacs12")));
    // Empty input, bare line ends, and an empty first line followed by a password are all refused,
    // because only the first line counts.
    for (const QByteArray &input : {QByteArray(), QByteArray("\n"), QByteArray("\r\n"), QByteArray("\nuj12345\n")}) {
        SCOPED_TRACE(input.toStdString());
        const CliRun run = runCli(home.path(), {QStringLiteral("users"), QStringLiteral("set-password"), QStringLiteral("kovacs")}, input);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(QStringLiteral("Nincs megadva jelszó"))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        // A refused run must leave the stored hash exactly as it was.
        EXPECT_EQ(storedPassword(QStringLiteral("kovacs")), before);
    }
}

TEST_F(UsersCommand, SetPasswordTakesTheFirstLineWithoutItsLineEnd)
{
    // CRLF, LF and no line end at all must all store the same bare password.
    const std::pair<QByteArray, QString> cases[] = {{"alma123\r\n", QStringLiteral("alma123")},
                                                    {"körte1\n", QStringLiteral("körte1")},
                                                    {"szilva", QStringLiteral("szilva")}};
    for (const auto &[input, password] : cases) {
        SCOPED_TRACE(password.toStdString());
        const CliRun run = runCli(home.path(), {QStringLiteral("users"), QStringLiteral("set-password"), QStringLiteral("nagy")}, input);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString stored = storedPassword(QStringLiteral("nagy"));
        EXPECT_TRUE(zorvat::PasswordHash::verify(stored, password));
        // The '\r' of a CRLF input must not become part of the password.
        EXPECT_FALSE(zorvat::PasswordHash::verify(stored, password + QLatin1Char('\r')));
    }
    // A password outside the rule is refused as the user editor refuses it.
    const CliRun shortOne = runCli(home.path(), {QStringLiteral("users"), QStringLiteral("set-password"), QStringLiteral("nagy")}, "abc\n");
    EXPECT_NE(shortOne.exitCode, 0);
    // After the refused short password, the stored hash still verifies the last accepted one from
    // the loop above.
    EXPECT_TRUE(zorvat::PasswordHash::verify(storedPassword(QStringLiteral("nagy")), QStringLiteral("szilva")));
}

} // namespace
