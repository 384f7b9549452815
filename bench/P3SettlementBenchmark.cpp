// The Program #3 summary settlement of a large institution, on SQLite: the demo settlement
// of one institution with 2,000 invoices on line B15. and 2,000 findings.
//  - Opening the settlement window: the compact line copy, the maxima, the catalogue list
//    and a screenful of the grid. Target: under 100 ms.
//  - Saving a line: the write, recalcFT_EBEV, the maxima again and the list read again on
//    the same line. Target: under 50 ms.
//  - Opening the invoice window of B15. with its 2,000 invoices and a screenful of the grid.
//    Target: under 100 ms.
//  - The regeneration when the invoice window closes after a save: the line's generated
//    findings replaced from the 2,000 invoices. Target: under 300 ms.

#include "BenchSupport.h"

#include <core/UserDialogs.h>
#include <db/Database.h>
#include <db/DatasetModel.h>
#include <db/SchemaManager.h>
#include <program/ProgramCatalog.h>
#include <schemes/p3/P3DemoData.h>
#include <schemes/p3/S3EBev.h>
#include <schemes/p3/S3Szla.h>
#include <forms/WindowOpener.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorvat;
using namespace zorvat::bench;

namespace {

constexpr int kInstitution = 1;
constexpr int kInvoices = 2000;
constexpr int kFindings = 2000;

class BenchDatabase {
public:
    BenchDatabase()
    {
        // Kept only when ZORVAT_BENCH_KEEP is non-empty. Its path is then printed, so the database
        // can be found after the run.
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("ZORVAT_BENCH_KEEP"));
        if (!m_dir.autoRemove())
            std::fprintf(stderr, "database kept in %s\n", qPrintable(m_dir.path()));
        m_database = bench::openProgramDatabase(m_dir);
        db::Database &db = *m_database;
        check(db.insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Nagy intézmény")}}).status());
        check(db.insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("FLTIPUS_ID"), 3},
                                                    {QStringLiteral("FLELEM_ID"), 1}}).status());
        check(p3::P3DemoData(db).write());
        grow();
        check(db.execute(QStringLiteral("ANALYZE")));
        m_session.setInstitution(kInstitution);
    }

    db::Database &db() { return *m_database; }
    const Session &session() const { return m_session; }

private:
    void grow()
    {
        db::Database &db = *m_database;
        db::TransactionGuard guard(db);
        // Every invoice shares the lowest supplier ID of institution 1.
        auto supplier = db.scalar(QStringLiteral("select min(ID) from FT_PNR where INTEZM_ID=1"));
        check(supplier.status());
        for (int i = 0; i < kInvoices; ++i) {
            // The acceptance code cycles through 201, 203 and 202 with i % 3, giving 667, 667 and
            // 666 invoices.
            const int acceptance = i % 3 == 0 ? 201 : i % 3 == 1 ? 203 : 202;
            const double amount = 10000 + i;
            // The accepted value follows the code: the full amount for 201, half for 203 and zero
            // for 202. The mode is empty for 201 and 301 otherwise. Invoice 1, for example, has
            // amount 10001, code 203, accepted value 5000.5, mode 301 and number "T-00001",
            // zero-padded to five digits.
            check(db.insert(QStringLiteral("FT_SZLA"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("MELLSSZ"), 1},
                                                        {QStringLiteral("FT_PNR_ID"), *supplier},
                                                        {QStringLiteral("SZLASZ"), QStringLiteral("T-%1").arg(i, 5, 10, QLatin1Char('0'))},
                                                        {QStringLiteral("SZOVEG"), QStringLiteral("Közüzemi díj %1").arg(i)},
                                                        {QStringLiteral("ERTEK"), amount}, {QStringLiteral("FT_SZLAKAPCS_ID"), acceptance},
                                                        {QStringLiteral("ELFOGERTEK"), acceptance == 201 ? amount : acceptance == 203 ? amount / 2 : 0.0},
                                                        {QStringLiteral("FT_MEGALLMOD_ID"), acceptance == 201 ? QVariant() : QVariant(301)}})
                      .status());
        }
        const int lines[] = {14, 15, 19, 20, 23, 24, 25, 30, 35, 41};
        // IDs run 11000..12999. The line cycles through the ten values of lines, the mode runs
        // 301..309 and KIFOGOSSZEG runs -1..-13. None of these rows is a note or generated.
        for (int i = 0; i < kFindings; ++i)
            check(db.insert(QStringLiteral("FT_MEGALL"), {{QStringLiteral("ID"), kInstitution * 10000 + 1000 + i}, {QStringLiteral("INTEZM_ID"), kInstitution},
                                                          {QStringLiteral("FT_EBEVSZOV_ID"), lines[i % 10]}, {QStringLiteral("FT_MEGALLMOD_ID"), 301 + i % 9},
                                                          {QStringLiteral("BIZSZAM"), QStringLiteral("SZ-%1").arg(i)}, {QStringLiteral("KIFOGOSSZEG"), -(i % 13) - 1},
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

void BM_OpenSettlement(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    NoWindows opener;
    for (auto _ : state) {
        // Constructed inside the loop, so each iteration pays for construction, open and the first
        // screen.
        p3::S3EBev window(bench.db(), bench.session(), quiet, opener);
        if (Status s = window.open(); !s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
        showFirstScreen(window);
    }
}
BENCHMARK(BM_OpenSettlement)->Unit(benchmark::kMillisecond);

void BM_SaveLineWithRecalculation(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    NoWindows opener;
    // Opened and positioned outside the timed loop, so only the save and the recheck are timed.
    p3::S3EBev window(bench.db(), bench.session(), quiet, opener);
    if (Status s = window.open(); !s || !window.dataset().locate(QStringLiteral("FT_EBEVSZOV_ID"), 19)) {
        state.SkipWithError("the settlement did not open on line 19");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        // Alternating 650,000 and 700,000 makes every post a change of ELFOG.
        flip = !flip;
        Status s = window.edit();
        if (s)
            s = window.setEditorValue(QStringLiteral("ELFOG"), flip ? 650000 : 700000);
        if (s)
            s = window.post();
        if (!s || window.value(QStringLiteral("FT_EBEVSZOV_ID")).toInt() != 19) {
            state.SkipWithError(s ? "the line was not found again" : qPrintable(s.message()));
            break;
        }
    }
}
BENCHMARK(BM_SaveLineWithRecalculation)->Unit(benchmark::kMillisecond);

void BM_OpenInvoices(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    for (auto _ : state) {
        // Each iteration builds and opens a fresh invoice window, so its invoices are read again
        // every time.
        p3::S3Szla window(17, 1, QStringLiteral("Tételes számlaellenőrzés (B15.)"), bench.db(), bench.session(), quiet);
        if (Status s = window.open(); !s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
        showFirstScreen(window);
    }
}
BENCHMARK(BM_OpenInvoices)->Unit(benchmark::kMillisecond);

void BM_RegenerationOnClose(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    for (auto _ : state) {
        // Calls the regeneration directly, without a window or a save, with the same arguments
        // every iteration. Each run therefore starts from the findings the previous one left.
        if (Status s = p3::regenerateInvoiceFindings(bench.db(), kInstitution, 17, 1); !s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
    }
}
BENCHMARK(BM_RegenerationOnClose)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Builds the database before any benchmark runs, so its setup and any failure come before the
    // results.
    benchDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
