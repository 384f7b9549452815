/*
 * Runs the command-line program as a child process against a local register test server and checks
 * its exit codes and the summary it prints. Each test gets its own home folder, and the fixture
 * writes the program's settings file there pointing at the server. The tests check the summary
 * line of a full run, that a repeat run counts the earlier rows as already present, that a stopped
 * run exits with 1 and names the identifier to continue from, and what happens when no server is
 * configured or an argument is bad.
 */
#include "ExpertPageFixture.h"
#include "FtpTestServer.h"
#include "RegisterTestServer.h"
#include "TempFolder.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace zorvat;

namespace {

// Exit code and decoded output of one finished run; exitCode starts at -1 so an unfilled result
// never looks like success.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program built into ZORVAT_CLI with "--home" pointing at the test's folder, waits up
// to 120 s for it, and returns its exit code with stdout and stderr read as UTF-8.
CliRun cli(const QString &home, const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(ZORVAT_CLI), QStringList{QStringLiteral("--home"), home} + arguments);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class ExpertRegisterCommandTest : public ::testing::Test {
protected:
    // Stops the test early if the register test server could not start, showing the server's own
    // error text.
    void SetUp() override { ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString(); }
    // Writes the INI file the program reads from its home folder, with the register server's
    // address under NEVJEGYZEKSZERVER; tests that skip this run with no server configured.
    void settings(const QString &server)
    {
        test::writeAll(home.filePath(QStringLiteral("ZRV2011.INI")),
                       QStringLiteral("[INIT]\nDATABASE=ZRV2011\nNEVJEGYZEKSZERVER=%1\n").arg(server).toUtf8());
    }
    test::TempFolder home;
    test::RegisterTestServer server;
};

// Only 50002 has an expert page, so the ten identifiers from 50001 to 50010 give 1 new expert and
// 9 pages without one; the second run finds that row already present and writes nothing to stderr.
TEST_F(ExpertRegisterCommandTest, PrintsTheSummaryAndASecondRunSkipsWhatIsThere)
{
    settings(server.url());
    test::ExpertPageBytes page;
    server.page(50002, page.build());
    const CliRun r = cli(home.path(), {QStringLiteral("expert-register"), QStringLiteral("--from"), QStringLiteral("50001"),
                                    QStringLiteral("--to"), QStringLiteral("50010")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(),
              QStringLiteral("Szakértői névjegyzék (50001–50010): 1 új szakértő, 0 már szerepelt, 9 oldalon nem volt szakértő."));
    const CliRun again = cli(home.path(), {QStringLiteral("expert-register"), QStringLiteral("--from"), QStringLiteral("50001"),
                                        QStringLiteral("--to"), QStringLiteral("50010")});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("0 új szakértő, 1 már szerepelt, 9 oldalon"))) << again.out.toStdString();
    EXPECT_TRUE(again.err.isEmpty());
}

// A 404 at 50003 stops the run, so the program exits with 1 and its stdout names 50003 as the
// place to continue from.
TEST_F(ExpertRegisterCommandTest, AStoppedRunFails)
{
    settings(server.url());
    server.status(50003, 404);
    const CliRun r = cli(home.path(), {QStringLiteral("expert-register"), QStringLiteral("--from"), QStringLiteral("50001"),
                                    QStringLiteral("--to"), QStringLiteral("50005")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Folytatás innen: 50003."))) << r.out.toStdString();
}

// With no settings file there is no server, so the program exits with 1 and explains on stderr; a
// non-numeric "--from" is an argument error with exit code 2.
TEST_F(ExpertRegisterCommandTest, WithoutAServerItSaysSo)
{
    const CliRun r = cli(home.path(), {QStringLiteral("expert-register")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Nincs megadva a szakértői névjegyzék szervere"))) << r.err.toStdString();
    EXPECT_EQ(cli(home.path(), {QStringLiteral("expert-register"), QStringLiteral("--from"), QStringLiteral("x")}).exitCode, 2);
}

} // namespace
