// The Program #1Volt group headcount window of a large institution, on SQLite: the demo
// rows of one institution grown to 2,000 group rows and 300 instructors.
//  - Opening the window: the lookups (three instructor lists, groups, trades), the
//    working-day limits, the list and a screenful of the grid. Target: under 100 ms.
//  - Saving a row: the twelve checks, the write and the list read again on the same row
//    (found by its ID). Target: under 50 ms.
//  - The day reconciliation when the window closes: the instructors' days over all groups
//    against their own, and the text. Target: under 100 ms.

#include "BenchSupport.h"

#include <core/UserDialogs.h>
#include <db/Database.h>
#include <db/DatasetModel.h>
#include <db/SchemaManager.h>
#include <program/ProgramCatalog.h>
#include <schemes/p1volt/P1VoltDemoData.h>
#include <schemes/p1volt/STanuloLetsz2.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorvat;
using namespace zorvat::bench;

namespace {

// Builds one SQLite program database on first use, seeded with institution 1, its demo rows and a
// grown set of instructors and group rows, and times three operations against that shared
// instance. BenchDatabase does all the writing in its constructor. After that the benchmarks only
// read, except the save benchmark, which rewrites one field of one row. main forces the build
// before any benchmark runs. Each benchmark stops its own loop through SkipWithError when a step
// returns a failing status.
constexpr int kInstitution = 1;
constexpr int kGroupRows = 2000;
constexpr int kInstructors = 300;

class NoClipboard : public Clipboard {
public:
    // The text is dropped, and DoNotOptimize on its size keeps the call from being treated as
    // having no effect.
    void setText(const QString &text) override { benchmark::DoNotOptimize(text.size()); }
};

class BenchDatabase {
public:
    BenchDatabase()
    {
        m_database = bench::openProgramDatabase(m_dir);
        db::Database &db = *m_database;
        // The institution row is written with the explicit ID kInstitution, so every later
        // INTEZM_ID, including those grow() writes, refers to it.
        check(db.insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Nagy intézmény")}}).status());
        check(db.insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("FLTIPUS_ID"), 4},
                                                    {QStringLiteral("FLELEM_ID"), 1}}).status());
        check(p1volt::P1VoltDemoData(db).write());
        grow();
        // ANALYZE runs only after grow(), so SQLite's planner statistics describe the grown tables
        // rather than the demo-sized ones.
        check(db.execute(QStringLiteral("ANALYZE")));
        m_session.setInstitution(kInstitution);
    }

    db::Database &db() { return *m_database; }
    const Session &session() const { return m_session; }

private:
    // Writes 300 DOLGOZO rows and 2,000 TANCSOP/EBTANULOLETSZ2 pairs inside one transaction that
    // is committed at the end. Instructor names are zero-padded to three digits: i = 7 gives
    // "Oktató 007", so the names sort in insertion order.
    void grow()
    {
        db::Database &db = *m_database;
        db::TransactionGuard guard(db);
        QList<qint64> staff;
        for (int i = 0; i < kInstructors; ++i) {
            auto id = db.insert(QStringLiteral("DOLGOZO"),
                                {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Oktató %1").arg(i, 3, 10, QLatin1Char('0'))},
                                 {QStringLiteral("MUNKAVISZONY"), 1}, {QStringLiteral("MUNKANAPSZ0"), 80}, {QStringLiteral("MUNKANAPSZ1"), 80},
                                 {QStringLiteral("MUNKANAPSZ2"), 80}});
            check(id.status());
            staff << *id;
        }
        // Every group row takes the same trade, the highest OKJ ID present after the demo data.
        auto trade = db.scalar(QStringLiteral("select max(ID) from OKJ"));
        check(trade.status());
        // The first instructor of row i is staff[i % 300] and the second is staff[(i + 7) % 300],
        // so row 295 gets staff[295] and staff[2]. Since 2,000 = 6 × 300 + 200, the first 200
        // instructors are first instructor on seven rows and the rest on six. TANSZERZ0 runs 1..7
        // and TANSZERZ1 runs 0..4 with i.
        for (int i = 0; i < kGroupRows; ++i) {
            auto group = db.insert(QStringLiteral("TANCSOP"), {{QStringLiteral("INTEZM_ID"), kInstitution},
                                                               {QStringLiteral("NEV"), QStringLiteral("Csoport %1").arg(i, 4, 10, QLatin1Char('0'))}});
            check(group.status());
            check(db.insert(QStringLiteral("EBTANULOLETSZ2"),
                            {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("TANCSOP_ID"), *group}, {QStringLiteral("OKJ_ID"), *trade},
                             {QStringLiteral("SPECOKTTIP_ID"), 1}, {QStringLiteral("TANSZERZ0"), 1 + i % 7}, {QStringLiteral("TANSZERZ1"), i % 5},
                             {QStringLiteral("DOLGOZO1_ID"), staff[i % kInstructors]}, {QStringLiteral("GYAKORASZ10"), 10},
                             {QStringLiteral("GYAKORASZ11"), 5}, {QStringLiteral("GYAKORASZ12"), 0},
                             {QStringLiteral("DOLGOZO2_ID"), staff[(i + 7) % kInstructors]}, {QStringLiteral("GYAKORASZ20"), 4},
                             {QStringLiteral("GYAKORASZ21"), 4}, {QStringLiteral("GYAKORASZ22"), 0}, {QStringLiteral("ASZELTERLETSZ"), 8},
                             {QStringLiteral("ALTSZABELTER"), 0}})
                      .status());
        }
        check(guard.commit());
    }

    // Declared before m_database, so it is destroyed after it: members are destroyed in reverse
    // order, and the database is closed before the temporary directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_database;
    Session m_session;
};

BenchDatabase &benchDatabase()
{
    // A function-local static, so it is built once, on the first call, and lives until the program
    // exits.
    static BenchDatabase database;
    return database;
}

void BM_OpenGroupWindow(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    NoWindows opener;
    NoClipboard clipboard;
    // The window is constructed inside the loop, so each iteration pays for the full construction,
    // open and first screen.
    for (auto _ : state) {
        p1volt::STanuloLetsz2 window(bench.db(), bench.session(), quiet, opener, clipboard);
        if (Status s = window.open(); !s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
        showFirstScreen(window);
    }
}
BENCHMARK(BM_OpenGroupWindow)->Unit(benchmark::kMillisecond);

void BM_SaveGroupRow(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    NoWindows opener;
    NoClipboard clipboard;
    // The window is opened and positioned outside the timed loop, so only edit, set, post and the
    // recheck are timed.
    p1volt::STanuloLetsz2 window(bench.db(), bench.session(), quiet, opener, clipboard);
    if (Status s = window.open(); !s || !window.dataset().locate(QStringLiteral("TANCSOP_ID"), 1000 + 3)) {
        state.SkipWithError("the group window did not open on its row");
        return;
    }
    // The row's ID is kept so each iteration can check that, after the post and the re-read, the
    // window is still on the same row.
    const QVariant id = window.value(QStringLiteral("ID"));
    bool flip = false;
    for (auto _ : state) {
        // Alternating between 6 and 5 makes every post write a value different from the stored
        // one: the first iteration writes 6, the second 5, the third 6 again.
        flip = !flip;
        Status s = window.edit();
        if (s)
            s = window.setEditorValue(QStringLiteral("TANSZERZ0"), flip ? 6 : 5);
        if (s)
            s = window.post();
        // When every step succeeds but the ID differs, the message says the row was lost.
        // Otherwise it carries the failing step's message.
        if (!s || window.value(QStringLiteral("ID")) != id) {
            state.SkipWithError(s ? "the row was not found again" : qPrintable(s.message()));
            break;
        }
    }
}
BENCHMARK(BM_SaveGroupRow)->Unit(benchmark::kMillisecond);

void BM_DayReconciliation(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    for (auto _ : state) {
        // Only the database and the institution are needed and no window is built, so the time
        // covers the reconciliation and the text alone.
        auto mismatches = p1volt::dayMismatches(bench.db(), kInstitution);
        if (!mismatches) {
            state.SkipWithError(qPrintable(mismatches.message()));
            break;
        }
        // DoNotOptimize keeps the text's construction from being dropped.
        benchmark::DoNotOptimize(p1volt::dayMismatchText(*mismatches));
    }
}
BENCHMARK(BM_DayReconciliation)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Created first so that Qt objects made during setup and the benchmarks have an application
    // instance.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Flags the benchmark library did not consume make the program exit with 1 before any database
    // is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Builds the database before any benchmark runs, so its setup never falls within a benchmark's
    // run and a setup failure shows before any result.
    benchDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
