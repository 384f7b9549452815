// The Program #2 settlement of a large institution, on SQLite: demo institution 4 with
// every development area of Program #2 (so every catalogue line but the 2.3 ones) and
// 2,000 itemised cost rows, 500 of them personnel rows of area A1 that all differ.
//  - Opening the settlement window: the lines joined with the catalogue and the grid's
//    first screen. Target: under 50 ms.
//  - Saving a line: the write, the recalculation of every line (recalcP21_EBEV) and the
//    list read again with the line current. Target: under 50 ms.
//  - Closing the personnel cost window of line 11 after a save: the 500 generated findings
//    replaced in one transaction, each through NextID. Target: under 200 ms.

#include "BenchSupport.h"

#include <core/UserDialogs.h>
#include <db/Database.h>
#include <db/DatasetModel.h>
#include <db/SchemaManager.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <schemes/p2/P2DataModule.h>
#include <schemes/p2/P2SettlementLines.h>
#include <schemes/p2/S2EBev.h>
#include <schemes/p2/S2Ktg.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorvat;
using namespace zorvat::bench;

namespace {

// Builds an SQLite program database from the full demo data, widens institution 4 to every
// development area except 'MIN' and adds 2,000 cost rows. It then times three operations on the
// settlement window and the personnel cost window. The database is built once through a
// function-local static and shared by all three benchmarks. The save and close benchmarks post to
// it, so later runs see the rows they changed. Each benchmark makes one P2DataModule or dialogs
// object and passes it to every window it constructs.
constexpr int kInstitution = 4;
constexpr int kCostRows = 2000;
constexpr int kDifferingRows = 500;

class BenchDatabase {
public:
    BenchDatabase()
    {
        m_database = bench::openProgramDatabase(m_dir);
        check(program::DemoData(*m_database).write());
        check(addEveryArea());
        check(m_database->execute(QStringLiteral("ANALYZE")));
        m_session.setInstitution(kInstitution);
    }

    db::Database &db() { return *m_database; }
    const Session &session() const { return m_session; }

private:
    Status addEveryArea()
    {
        // One transaction covers the area rows, the line sync and all cost rows. An early return
        // leaves the function before the commit.
        db::TransactionGuard guard(*m_database);
        const QVariantMap institution{{QStringLiteral("I"), kInstitution}};
        // The not-in clause skips areas the institution already has, so running this again inserts
        // nothing new.
        if (Status s = m_database->execute(QStringLiteral("insert into P21_PROJ (INTEZM_ID, P2_FTER_ID) select :I, ID from P2_FTER "
                                                          "where ID<>'MIN' and ID not in (select P2_FTER_ID from P21_PROJ where INTEZM_ID=:I)"),
                                           institution);
            !s)
            return s;
        ConsoleDialogs quiet(Answer::Yes, true);
        // Runs after the area rows are in, so the line sync sees every area.
        if (Status s = p2::syncSettlementLines(*m_database, p2::P2Mode::program2(), kInstitution, quiet); !s)
            return s;
        const QStringList areas{QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A21"), QStringLiteral("OTV")};
        // Rows 0..499 are the differing A1 personnel rows. From row 500 on, even rows go to
        // P2_SZEMKTG with BERKTG and odd rows go to P2_DOLKTG with IRODASZER, with the area
        // cycling through A2, A3, A21 and OTV by i % 4. That gives 1,250 personnel rows and 750
        // P2_DOLKTG rows.
        for (int i = 0; i < kCostRows; ++i) {
            const bool differing = i < kDifferingRows;
            const bool personnel = differing || i % 2 == 0;
            QVariantMap row{{QStringLiteral("INTEZM_ID"), kInstitution},
                            {QStringLiteral("P2_FTER_ID"), differing ? QStringLiteral("A1") : areas.at(i % areas.size())},
                            {QStringLiteral("SZOVEG"), QStringLiteral("Tétel %1").arg(i)}};
            const QString column = personnel ? QStringLiteral("BERKTG") : QStringLiteral("IRODASZER");
            row.insert(column, 100000 + i);
            // The ELF column is the amount column's name with ELF in front. Row 500 writes BERKTG
            // 100500 and ELFBERKTG 100500, while row 3 writes BERKTG 100003 and ELFBERKTG 90003,
            // which is why only the first 500 rows differ.
            row.insert(QStringLiteral("ELF") + column, differing ? 90000 + i : 100000 + i);
            // SZLAKBERKTG_ID or SZLAKIRODASZER_ID gets 203 on differing rows and 201 on the rest.
            // Mode 107 is written on differing rows only.
            row.insert(QStringLiteral("SZLAK%1_ID").arg(column), differing ? 203 : 201);
            if (differing)
                row.insert(QStringLiteral("P2_MEGALLMOD_ID"), 107);
            row.insert(personnel ? QStringLiteral("MBIZSZERZ") : QStringLiteral("SZLASZAM"), QStringLiteral("B-%1").arg(i));
            // The personnel flag also picks the table: P2_SZEMKTG for personnel rows and P2_DOLKTG
            // for the others.
            if (auto id = m_database->insert(personnel ? QStringLiteral("P2_SZEMKTG") : QStringLiteral("P2_DOLKTG"), row); !id)
                return id.status();
        }
        return guard.commit();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_database;
    Session m_session;
};

BenchDatabase &benchDatabase()
{
    static BenchDatabase database;
    return database;
}

void BM_OpenSettlement(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    // Questions are answered No in both settlement-window benchmarks and Yes in the cost-window
    // one.
    ConsoleDialogs quiet(Answer::No, true);
    p2::P2DataModule module(bench.db(), quiet);
    for (auto _ : state) {
        // Constructed inside the loop, so each iteration pays for construction, open and the first
        // screen.
        p2::S2EBev window(p2::P2Mode::program2(), QStringLiteral("SZFP-2-0031"), bench.db(), bench.session(), quiet, module);
        if (Status s = window.open(); !s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
        showFirstScreen(window);
    }
}
BENCHMARK(BM_OpenSettlement)->Unit(benchmark::kMillisecond);

void BM_SaveSettlementLine(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::No, true);
    p2::P2DataModule module(bench.db(), quiet);
    p2::S2EBev window(p2::P2Mode::program2(), QStringLiteral("SZFP-2-0031"), bench.db(), bench.session(), quiet, module);
    if (Status s = window.open(); !s || !window.dataset().locate(QStringLiteral("P2_EBEVSZOV_ID"), 11)) {
        state.SkipWithError(s ? "no line 11" : qPrintable(s.message()));
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        // Alternating 1,250,000 and 1,300,000 makes each post a real change of ELFOG.
        flip = !flip;
        Status s = window.edit();
        if (s)
            s = window.setEditorValue(QStringLiteral("ELFOG"), flip ? 1250000 : 1300000);
        if (s)
            s = window.post();
        // Checks that, after the post and the re-read, the current line is still 11.
        if (!s || window.value(QStringLiteral("P2_EBEVSZOV_ID")).toInt() != 11) {
            state.SkipWithError(s ? "the line was not found again" : qPrintable(s.message()));
            break;
        }
    }
}
BENCHMARK(BM_SaveSettlementLine)->Unit(benchmark::kMillisecond);

void BM_CloseCostWindowRegenerating(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    bool flip = false;
    for (auto _ : state) {
        // Building, opening, editing and posting the cost window are not timed. Timing resumes
        // only for the close.
        state.PauseTiming();
        p2::S2Ktg window(p2::CostKind::Personnel, p2::P2Mode::program2(), 11, QStringLiteral("A1"), bench.db(),
                         bench.session(), quiet);
        // Alternating the text makes each post a change, so every close follows a save that
        // altered the row.
        flip = !flip;
        Status s = window.open();
        if (s)
            s = window.edit();
        if (s)
            s = window.setEditorValue(QStringLiteral("SZOVEG"), flip ? QStringLiteral("Módosítva") : QStringLiteral("Tétel"));
        if (s)
            s = window.post();
        if (!s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
        state.ResumeTiming();
        // The window goes out of scope right after this while timing is running, so its
        // destruction is timed too.
        window.requestClose();
    }
    // Read after the loop, from the same database the closes wrote. A failed query is reported as
    // -1.
    auto count = bench.db().scalar(QStringLiteral("select count(*) from P21_MEGALL where INTEZM_ID=:I and P2_EBEVSZOV_ID=11 and GEPI=1"),
                                   {{QStringLiteral("I"), kInstitution}});
    state.counters["findings"] = count ? count->toDouble() : -1;
}
BENCHMARK(BM_CloseCostWindowRegenerating)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
