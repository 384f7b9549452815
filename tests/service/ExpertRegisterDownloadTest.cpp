/*
 * Tests the expert register download against a scripted HTTP server, writing into a test database
 * table OKOKTSZNJ. The run helper builds an ExpertRegisterDownload, sets its range, progress
 * callback and cancel flag, calls run() and returns the summary. The tests then compare the
 * summary counts and text, the stored rows and the requests the server recorded. Together they
 * cover charsets and truncation, the session cookie, stops on an HTTP error or timeout, skipping
 * rows already present, cancelling, the parallel request limit, a row the database refuses, a
 * missing server, and the windowed ExpertRegisterRun with its outcome dialog.
 */
#include "ExpertPageFixture.h"
#include "RecordingDialogs.h"
#include "RegisterTestServer.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <service/ExpertRegisterDownload.h>
#include <service/ExpertRegisterRun.h>

#include <QSignalSpy>

using namespace zorvat;
using namespace zorvat::service;
using zorvat::test::ExpertPageBytes;
using zorvat::test::RegisterTestServer;

namespace {

class ExpertRegisterDownloadTest : public test::DatabaseTest {
protected:
    // Uses the service schema catalog, so the test database has the OKOKTSZNJ table the download
    // writes.
    const db::SchemaCatalog *catalog() const override { return &test::serviceCatalog(); }

    // The base class sets up the database first; the test then stops if the register server failed
    // to start.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    }

    // Defaults of 4 parallel requests and a 10 s timeout; tests pass 1 to force strict request
    // order or a short timeout to hit a delayed page.
    ExpertRegisterSettings settings(int parallel = 4, int timeout = 10) const
    {
        ExpertRegisterSettings s;
        s.server = server.url();
        s.parallelRequests = parallel;
        s.timeoutSeconds = timeout;
        return s;
    }
    // A fresh downloader is built for each call, so a second call in the same test is a real
    // second run over the same database.
    Result<ExpertRegisterSummary> run(int from, int to, const ExpertRegisterSettings &s,
                                      const std::function<void(int, int)> &progress = {}, CancelFlag cancel = {})
    {
        ExpertRegisterDownload d(testDb().config(), s);
        d.setRange(from, to);
        d.setProgress(progress);
        d.setCancelFlag(cancel);
        return d.run();
    }
    /// ID, NEV, IGSZAM, LAKHELY, SZAKTER of every row, by ID.
    QStringList rows()
    {
        QStringList out;
        // A failed query leaves q false, so the loop does not run and the list comes back empty.
        auto q = db().query(QStringLiteral("SELECT ID, NEV, IGSZAM, LAKHELY, SZAKTER FROM OKOKTSZNJ ORDER BY ID"));
        while (q && q.value().next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(q.value().value(0).toString(), q.value().value(1).toString(), q.value().value(2).toString(),
                            q.value().value(3).toString(), q.value().value(4).toString());
        return out;
    }
    QList<int> ids()
    {
        QList<int> out;
        auto q = db().query(QStringLiteral("SELECT ID FROM OKOKTSZNJ ORDER BY ID"));
        while (q && q.value().next())
            out << q.value().value(0).toInt();
        return out;
    }
    /// Experts at the given identifiers, all else pages without one.
    void experts(std::initializer_list<int> list)
    {
        for (int id : list) {
            ExpertPageBytes p;
            // Each page gets a name and a registration number built from its own identifier, so
            // every written row is different.
            p.nev = "Szak\xe9rt\xf5 " + QByteArray::number(id);
            p.igszam = "IG-" + QByteArray::number(id);
            server.page(id, p.build());
        }
    }

    RegisterTestServer server;
};

// Seven identifiers cover seven cases: 101 has no page at all, 103 has an empty name, and 104 and
// 105 differ only in the size passed to build(), yet 104 is counted as a page without an expert
// while 105 is written.
TEST_P(ExpertRegisterDownloadTest, WritesTheExpertsOfTheRangeWithTheirCharsets)
{
    ExpertPageBytes win1250; // no charset declared anywhere: Windows-1250
    win1250.nev = "Gy\xf5ri \xdbrsula";
    server.page(100, win1250.build());
    ExpertPageBytes utf8;
    utf8.nev = "Kov\xc3\xa1\x63s \xc3\x89va";
    // The expected row shows that the leading &nbsp; is stored as a plain space.
    utf8.lakhely = "&nbsp;Sz\xc5\x91ny";
    // 249 ASCII letters and then multibyte letters; the stored value keeps the 249 letters plus
    // one more character, 250 in all, and the rest is cut.
    utf8.szakter = QByteArray(249, 'x') + "\xc5\x91\xc5\xb1zzz";
    // Only this page declares UTF-8, and it does so in the Content-Type header, not in the page.
    server.page(102, utf8.build(5000), "text/html; charset=utf-8");
    ExpertPageBytes noName;
    noName.nev.clear();
    server.page(103, noName.build());
    server.page(104, ExpertPageBytes().build(3020));
    ExpertPageBytes justOver;
    justOver.nev = "H\xe1rom Ezer";
    server.page(105, justOver.build(3021));
    ExpertPageBytes noResidence;
    // The page has no residence field, so row 106 is stored with an empty LAKHELY and an empty
    // SZAKTER.
    noResidence.withLakhely = false;
    noResidence.nev = "Lakhely N\xe9lk\xfcl";
    server.page(106, noResidence.build());

    const auto summary = run(100, 106, settings());
    ASSERT_OK(summary);
    // Written are 100, 102, 105 and 106; without an expert are 101, 103 and 104.
    EXPECT_EQ(summary->written, 4);
    EXPECT_EQ(summary->withoutExpert, 3);
    EXPECT_EQ(summary->present, 0);
    EXPECT_TRUE(summary->isClean()) << summary->text().toStdString();
    EXPECT_EQ(rows(), QStringList({QStringLiteral("100|Győri Űrsula|123/2009|Budapest|Szakképzés, felnőttképzés"),
                                   QStringLiteral("102|Kovács Éva|123/2009| Szőny|") + QString(249, QLatin1Char('x'))
                                       + QStringLiteral("ő"),
                                   QStringLiteral("105|Három Ezer|123/2009|Budapest|Szakképzés, felnőttképzés"),
                                   QStringLiteral("106|Lakhely Nélkül|123/2009||")}));

    // One request per identifier, with the register's headers.
    const auto requests = server.requests();
    // Seven requests, one for each identifier including 101, which has no page.
    ASSERT_EQ(requests.size(), 7);
    QList<int> asked;
    for (const QJsonObject &r : requests) {
        asked << r.value(QStringLiteral("szid")).toInt();
        EXPECT_EQ(r.value(QStringLiteral("path")).toString(), QStringLiteral("/szvnevjegyzek/szakertreszlet.asp"));
        EXPECT_EQ(r.value(QStringLiteral("accept")).toString(), QStringLiteral("text/html, */*"));
        EXPECT_EQ(r.value(QStringLiteral("agent")).toString(), QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    }
    // With four parallel requests the arrival order is not fixed, so the identifiers are sorted
    // before comparing.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (QList<int>{100, 101, 102, 103, 104, 105, 106}));
}

// With a single request at a time the identifiers arrive in order; the first request carries no
// cookie and each later one returns the session cookie the test server set in its first answer.
TEST_P(ExpertRegisterDownloadTest, OneByOneTheCookieOfTheFirstAnswerIsSentBack)
{
    experts({200, 202});
    ASSERT_OK(run(200, 204, settings(1)));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 5);
    for (int i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests.at(i).value(QStringLiteral("szid")).toInt(), 200 + i);
        if (i == 0)
            EXPECT_TRUE(requests.at(i).value(QStringLiteral("cookie")).isNull());
        else
            EXPECT_EQ(requests.at(i).value(QStringLiteral("cookie")).toString(), QStringLiteral("ASPSESSIONIDZRV=abc123"));
    }
}

// The HTTP 500 at 303 stops the run: 300 and 302 are kept, 305 is never written, stoppedAt is 303
// and the summary text gives the status and says to continue from 303.
TEST_P(ExpertRegisterDownloadTest, AnErrorStatusStopsTheRunAndKeepsTheRowsBeforeIt)
{
    experts({300, 302, 305});
    server.status(303, 500);
    const auto summary = run(300, 306, settings());
    ASSERT_OK(summary);
    EXPECT_EQ(ids(), (QList<int>{300, 302}));
    ASSERT_TRUE(summary->stoppedAt.has_value());
    EXPECT_EQ(*summary->stoppedAt, 303);
    EXPECT_FALSE(summary->isClean());
    EXPECT_TRUE(summary->text().contains(QStringLiteral("A letöltés a(z) 303 azonosítónál megállt (a szerver válasza HTTP 500). "
                                                        "Folytatás innen: 303.")))
        << summary->text().toStdString();
}

// Two parallel requests with a 1 s timeout while 402 is held for 5 s: the run stops at 402 with
// the timeout message, and 403 is not stored even though it is an expert page.
TEST_P(ExpertRegisterDownloadTest, ATimeOutStopsTheRunAndKeepsTheRowsBeforeIt)
{
    experts({400, 401, 403});
    server.delay(402, 5);
    const auto summary = run(400, 403, settings(2, 1));
    ASSERT_OK(summary);
    EXPECT_EQ(ids(), (QList<int>{400, 401}));
    ASSERT_TRUE(summary->stoppedAt.has_value());
    EXPECT_EQ(*summary->stoppedAt, 402);
    EXPECT_EQ(summary->stopError, QStringLiteral("a szerver nem válaszolt időben"));
}

// The first run writes 500, 502 and 504; after 501 gets an expert, the second run sends only three
// requests (500–505 minus the three present) and reports no failure for the skipped rows.
TEST_P(ExpertRegisterDownloadTest, ASecondRunSkipsPresentIdentifiersWithoutARequestOrAMessage)
{
    experts({500, 502, 504});
    ASSERT_OK(run(500, 505, settings()));
    const qsizetype firstRequests = server.requests().size();
    experts({501}); // a new expert on a page that had none
    const auto second = run(500, 505, settings());
    ASSERT_OK(second);
    EXPECT_EQ(second->present, 3);
    EXPECT_EQ(second->written, 1);
    EXPECT_TRUE(second->failures.isEmpty());
    EXPECT_TRUE(second->isClean());
    EXPECT_EQ(server.requests().size() - firstRequests, 3);
    EXPECT_EQ(ids(), (QList<int>{500, 501, 502, 504}));
}

// The progress callback requests cancellation once 5 identifiers are done, while 606 is held for
// 20 s; the run ends at 605 or 606 and keeps the four experts already parsed.
TEST_P(ExpertRegisterDownloadTest, ACancelMidRunKeepsTheRowsParsedSoFar)
{
    experts({600, 601, 602, 603});
    server.delay(606, 20);
    CancelFlag cancel;
    const auto summary = run(600, 620, settings(2), [&](int done, int) {
        if (done >= 5)
            cancel.request();
    }, cancel);
    ASSERT_OK(summary);
    ASSERT_TRUE(summary->cancelledAt.has_value());
    EXPECT_GE(*summary->cancelledAt, 605);
    EXPECT_LE(*summary->cancelledAt, 606);
    EXPECT_EQ(ids(), (QList<int>{600, 601, 602, 603}));
    EXPECT_TRUE(summary->text().contains(QStringLiteral("A letöltés megszakítva. Folytatás innen: ")));
}

// Every page is delayed by 50 ms so requests overlap; the server records how many were active as
// each one arrived, and the highest count must be at most 3 and at least 2.
TEST_P(ExpertRegisterDownloadTest, NeverMoreRequestsAtOnceThanTheSetting)
{
    for (int id = 700; id < 730; ++id)
        server.delay(id, 0.05);
    experts({700, 715});
    ASSERT_OK(run(700, 729, settings(3)));
    int most = 0;
    for (const QJsonObject &r : server.requests())
        most = std::max(most, r.value(QStringLiteral("active")).toInt());
    EXPECT_LE(most, 3);
    EXPECT_GE(most, 2) << "the requests ran in parallel";
    EXPECT_EQ(ids(), (QList<int>{700, 715}));
}

// A trigger makes the database reject the insert of 801; the other rows of the same run are still
// written, and the failure is listed as "801: " followed by the database's own message.
TEST_P(ExpertRegisterDownloadTest, AFailingRowIsReportedAndLosesNoOtherRowOfItsBatch)
{
    experts({800, 801, 802});
    // The database refuses one row.
    if (db().dialect().isSqlite()) {
        ASSERT_OK(db().executeRaw(QStringLiteral("CREATE TRIGGER okok_tilt BEFORE INSERT ON OKOKTSZNJ WHEN NEW.ID = 801 "
                                                 "BEGIN SELECT RAISE(ABORT, 'tiltott azonosito'); END")));
    } else {
        ASSERT_OK(db().executeRaw(QStringLiteral(
            "CREATE FUNCTION okok_tilt() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF NEW.ID = 801 THEN RAISE EXCEPTION 'tiltott azonosito'; END IF; RETURN NEW; END $$")));
        ASSERT_OK(db().executeRaw(
            QStringLiteral("CREATE TRIGGER okok_tilt BEFORE INSERT ON OKOKTSZNJ FOR EACH ROW EXECUTE FUNCTION okok_tilt()")));
    }
    const auto summary = run(800, 802, settings());
    ASSERT_OK(summary);
    EXPECT_EQ(ids(), (QList<int>{800, 802}));
    EXPECT_EQ(summary->written, 2);
    ASSERT_EQ(summary->failures.size(), 1);
    EXPECT_TRUE(summary->failures.first().startsWith(QStringLiteral("801: "))) << summary->failures.first().toStdString();
    EXPECT_TRUE(summary->failures.first().contains(QStringLiteral("tiltott azonosito")));
    EXPECT_TRUE(summary->text().contains(QStringLiteral("Nem sikerült beírni (1):\n801: ")));
}

TEST_P(ExpertRegisterDownloadTest, WithoutAServerNothingStarts)
{
    ExpertRegisterSettings s;
    const auto summary = run(1, 2, s);
    ASSERT_FALSE(summary.isOk());
    EXPECT_EQ(summary.message(), ExpertRegisterDownload::noServerText());
    s.server = QStringLiteral("file:///etc/passwd");
    EXPECT_FALSE(run(1, 2, s).isOk());
}

// The windowed run reports progress through a signal; the total is 51 for 900 to 950 inclusive,
// and cancelling at 3 done must end the run within the 15 s wait although 903 is held for 20 s.
TEST_P(ExpertRegisterDownloadTest, TheWindowRunStopsOnCancelAndSumsUp)
{
    experts({900, 901});
    server.delay(903, 20);
    ExpertRegisterRun r(testDb().config(), settings(1));
    r.setRange(900, 950);
    QSignalSpy finished(&r, &ExpertRegisterRun::finished);
    QObject::connect(&r, &ExpertRegisterRun::progress, &r, [&](int done, int total) {
        EXPECT_EQ(total, 51);
        if (done >= 3)
            r.cancel();
    });
    r.start();
    // start() returns at once, with the work still running, so the test waits on the finished
    // signal.
    EXPECT_TRUE(r.isRunning());
    ASSERT_TRUE(finished.wait(15000));
    ASSERT_TRUE(r.outcome().has_value());
    ASSERT_OK(*r.outcome());
    EXPECT_TRUE((*r.outcome())->cancelledAt.has_value());
    EXPECT_EQ(ids(), (QList<int>{900, 901}));
    test::RecordingDialogs dialogs;
    // A cancelled run is shown as one information message with the summary and no error dialog.
    ExpertRegisterRun::showOutcome(*r.outcome(), dialogs);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    ASSERT_EQ(dialogs.informations.size(), 1);
    EXPECT_TRUE(dialogs.informations.first().startsWith(QStringLiteral("Szakértői névjegyzék (900–950): 2 új szakértő")))
        << dialogs.informations.first().toStdString();
}

// Instantiates the parameterised tests of this fixture through the project's engine macro; the
// trigger test's dialect check is why each engine needs its own SQL.
ZORVAT_INSTANTIATE_ENGINES(ExpertRegisterDownloadTest);

} // namespace
