// The Program #1Volt annual declaration of a large institution, on SQLite: the demo
// declaration of one institution grown to 2,000 findings, 2,000 group rows and 300
// instructors.
//  - Opening the window: the inputs of the maximum rules, all maxima in one pass, the line
//    list and a screenful of the grid. Target: under 100 ms.
//  - Saving a line: the write, recalcEBEV, the maxima again and the list read again on the
//    same line. Target: under 50 ms.
//  - Each generator (headcount findings; the pay check's wages and its finding), with the
//    declaration's recalculation. Target: under 300 ms each.

#include "BenchSupport.h"

#include <core/UserDialogs.h>
#include <db/Database.h>
#include <db/DatasetModel.h>
#include <db/NextId.h>
#include <db/SchemaManager.h>
#include <program/ProgramCatalog.h>
#include <schemes/p1volt/FindingsGenerators.h>
#include <schemes/p1volt/P1VoltDatabaseObjects.h>
#include <schemes/p1volt/P1VoltDemoData.h>
#include <schemes/p1volt/SEBev.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorvat;
using namespace zorvat::bench;

namespace {

constexpr int kInstitution = 1;
constexpr int kFindings = 2000;
constexpr int kGroupRows = 2000;
constexpr int kInstructors = 300;

class BenchDatabase {
public:
    BenchDatabase()
    {
        // Setting ZORVAT_BENCH_KEEP to any non-empty value keeps the folder and prints its path,
        // so the database can be inspected after the run.
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("ZORVAT_BENCH_KEEP"));
        if (!m_dir.autoRemove())
            std::fprintf(stderr, "database kept in %s\n", qPrintable(m_dir.path()));
        m_database = bench::openProgramDatabase(m_dir);
        db::Database &db = *m_database;
        // Institution 1 and its FELADAT row are written before the demo data, and grow() then adds
        // to the same institution. check() ends the process on any failed insert.
        check(db.insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Nagy intézmény")}}).status());
        check(db.insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("FLTIPUS_ID"), 4},
                                                    {QStringLiteral("FLELEM_ID"), 1}}).status());
        check(p1volt::P1VoltDemoData(db).write());
        grow();
        check(db.execute(QStringLiteral("ANALYZE")));
        m_session.setInstitution(kInstitution);
    }

    db::Database &db() { return *m_database; }
    const Session &session() const { return m_session; }

private:
    // All inserts share one transaction. Instructor i gets a three-digit name, VEGZETTSEG_ID 1 + i
    // % 4 and DOLGMINOS_ID 1 + i % 3. Its pay row has BEVALLBER 1000000 + i and ELLENORZOTT
    // alternating 0 and 1. For example, i = 5 gives Oktató 005, 2, 3 and 1000005.
    void grow()
    {
        db::Database &db = *m_database;
        db::TransactionGuard guard(db);
        QList<qint64> staff;
        for (int i = 0; i < kInstructors; ++i) {
            auto id = db.insert(QStringLiteral("DOLGOZO"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Oktató %1").arg(i, 3, 10, QLatin1Char('0'))},
                                                          {QStringLiteral("VEGZETTSEG_ID"), 1 + i % 4}, {QStringLiteral("DOLGMINOS_ID"), 1 + i % 3},
                                                          {QStringLiteral("MUNKAVISZONY"), 1}, {QStringLiteral("ORAKSZAMA0"), 8},
                                                          {QStringLiteral("ORAKSZAMA1"), 6}, {QStringLiteral("ORAKSZAMA2"), 4}});
            check(id.status());
            // The generated IDs are kept in order so the group rows can refer to real instructors.
            staff << *id;
            check(db.insert(QStringLiteral("DOLGDIJAZAS"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("DOLGOZO_ID"), *id},
                                                            {QStringLiteral("ELLENORZOTT"), i % 2}, {QStringLiteral("BEVALLBER"), 1000000 + i}}).status());
        }
        // Each group row names two instructors seven apart in the list, wrapping around. For
        // example, i = 299 uses staff[299] and staff[6].
        for (int i = 0; i < kGroupRows; ++i)
            check(db.insert(QStringLiteral("EBTANULOLETSZ2"),
                            {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("TANCSOP_ID"), i}, {QStringLiteral("TANSZERZ0"), i % 7},
                             {QStringLiteral("TANSZERZ1"), i % 5}, {QStringLiteral("HALLGATO2"), i % 3}, {QStringLiteral("SZAKMUNK2"), i % 4},
                             {QStringLiteral("DOLGOZO1_ID"), staff[i % kInstructors]}, {QStringLiteral("GYAKORASZ10"), 10},
                             {QStringLiteral("GYAKORASZ11"), 5}, {QStringLiteral("DOLGOZO2_ID"), staff[(i + 7) % kInstructors]},
                             {QStringLiteral("GYAKORASZ22"), 8}, {QStringLiteral("ASZELTERLETSZ"), 8}})
                      .status());
        // The findings cycle through these ten line numbers, 200 each. Their IDs are set
        // explicitly as 10000 × institution + 100 + i, which runs from 10100 to 12099. KIFOGOSSZEG
        // cycles through 0, -1, …, -12.
        const int lines[] = {5, 6, 7, 9, 11, 14, 18, 25, 30, 34};
        for (int i = 0; i < kFindings; ++i)
            check(db.insert(QStringLiteral("MEGALLAP"), {{QStringLiteral("ID"), kInstitution * 10000 + 100 + i}, {QStringLiteral("INTEZM_ID"), kInstitution},
                                                         {QStringLiteral("EBEVSZOV_ID"), lines[i % 10]}, {QStringLiteral("MEGALLAPMOD_ID"), 1 + i % 9},
                                                         {QStringLiteral("BIZSZAM"), QStringLiteral("SZ-%1").arg(i)}, {QStringLiteral("KIFOGOSSZEG"), -(i % 13)},
                                                         {QStringLiteral("GEPI"), 0}, {QStringLiteral("FELJEGYZES"), 0}})
                      .status());
        check(guard.commit());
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

// A new window is built and opened each iteration, so the time covers the whole opening, not only
// a refresh. NoWindows answers every modal request with false.
void BM_OpenDeclaration(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    NoWindows opener;
    for (auto _ : state) {
        p1volt::SEBev window(bench.db(), bench.session(), quiet, opener);
        if (Status s = window.open(); !s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
        showFirstScreen(window);
    }
}
BENCHMARK(BM_OpenDeclaration)->Unit(benchmark::kMillisecond);

void BM_SaveLineWithRecalculation(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    NoWindows opener;
    p1volt::SEBev window(bench.db(), bench.session(), quiet, opener);
    if (Status s = window.open(); !s || !window.dataset().locate(QStringLiteral("EBEVSZOV_ID"), 9)) {
        state.SkipWithError("the declaration did not open on line 9");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        // Alternating 650 and 700 makes every post a real change of ELFOG, so each iteration
        // writes and recalculates.
        flip = !flip;
        Status s = window.edit();
        if (s)
            s = window.setEditorValue(QStringLiteral("ELFOG"), flip ? 650 : 700);
        if (s)
            s = window.post();
        if (!s || window.value(QStringLiteral("EBEVSZOV_ID")).toInt() != 9) {
            state.SkipWithError(s ? "the line was not found again" : qPrintable(s.message()));
            break;
        }
    }
}
BENCHMARK(BM_SaveLineWithRecalculation)->Unit(benchmark::kMillisecond);

void BM_HeadcountFindingsGeneration(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    for (auto _ : state) {
        // The generator and the recalculation run on the same database each iteration without a
        // reset. Later iterations start from what the earlier ones wrote.
        auto generated = p1volt::generateHeadcountFindings(bench.db(), kInstitution, false);
        Status s = generated.status();
        if (s)
            s = p1volt::recalcEBEV(bench.db(), kInstitution);
        if (!s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
    }
}
BENCHMARK(BM_HeadcountFindingsGeneration)->Unit(benchmark::kMillisecond);

void BM_PayCheck(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    for (auto _ : state) {
        // The steps run in order: wages are recomputed, then the pay finding is generated, then
        // the declaration is recalculated. Each step runs only if the previous one succeeded, and
        // the first failure stops the benchmark with its message.
        Status s = p1volt::recomputeCalculatedWages(bench.db(), kInstitution);
        if (s)
            s = p1volt::generatePayFinding(bench.db(), kInstitution).status();
        if (s)
            s = p1volt::recalcEBEV(bench.db(), kInstitution);
        if (!s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
    }
}
BENCHMARK(BM_PayCheck)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The database is built here, before any benchmark, so its setup time is not counted in the
    // first one measured.
    benchDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
