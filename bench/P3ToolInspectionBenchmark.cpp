// The Program #3 on-site tool inspection of an institution with 2,000 tools above
// 20 000 Ft, on SQLite.
//  - Opening the inspection window: the list and a screenful of the grid. Target: under
//    100 ms.
//  - Saving a tool's figures found: the checks, the write and the saved row read again in
//    its place. Target: under 50 ms.
// The working paper of the same institution, made by zorvat-cli as a whole process, is
// timed by bench/p3-working-paper (target under 1 s).

#include "BenchSupport.h"

#include <core/UserDialogs.h>
#include <db/Database.h>
#include <db/DatasetModel.h>
#include <db/SchemaManager.h>
#include <program/ProgramCatalog.h>
#include <schemes/p3/S3EszkEll.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorvat;

namespace {

constexpr int kInstitution = 1;
constexpr int kTools = 2000;

class BenchDatabase {
public:
    BenchDatabase()
    {
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("ZORVAT_BENCH_KEEP"));
        db::ConnectionConfig config;
        config.driver = DatabaseDriver::Sqlite;
        config.sqliteFile = m_dir.filePath(QStringLiteral("bench.sqlite"));
        m_database = std::make_unique<db::Database>(config);
        m_database->setCatalog(&program::programCatalog());
        check(m_database->open());
        check(db::SchemaManager(*m_database, program::programCatalog()).upgrade());
        db::Database &db = *m_database;
        check(db.insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Nagy intézmény")}}).status());
        db::TransactionGuard guard(db);
        for (int i = 0; i < kTools; ++i)
            check(db.insert(QStringLiteral("FT_VOLT20E"), {{QStringLiteral("INTEZM_ID"), kInstitution},
                                                          {QStringLiteral("ESZKOZNEV"), QStringLiteral("Kisgép %1").arg(i)},
                                                          {QStringLiteral("MENNYISEG"), 1 + i % 5},
                                                          {QStringLiteral("ERTEK"), (1 + i % 5) * 25000.0}})
                      .status());
        check(guard.commit());
        check(db.execute(QStringLiteral("ANALYZE")));
        m_session.setInstitution(kInstitution);
    }

    db::Database &db() { return *m_database; }
    const Session &session() const { return m_session; }

private:
    static void check(const Status &s)
    {
        if (!s) {
            std::fprintf(stderr, "benchmark database: %s\n", qPrintable(s.message()));
            std::exit(1);
        }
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

void BM_OpenInspection(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    for (auto _ : state) {
        p3::S3EszkEll window(bench.db(), bench.session(), quiet);
        if (Status s = window.open(); !s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
        bench::showFirstScreen(window);
    }
}
BENCHMARK(BM_OpenInspection)->Unit(benchmark::kMillisecond);

void BM_SaveWithReposition(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    p3::S3EszkEll window(bench.db(), bench.session(), quiet);
    if (Status s = window.open(); !s || !window.moveTo(1500)) {
        state.SkipWithError("the inspection did not open on row 1500");
        return;
    }
    const QVariant id = window.value(QStringLiteral("ID"));
    const int pieces = window.value(QStringLiteral("MENNYISEG")).toInt();
    const double value = window.value(QStringLiteral("ERTEK")).toDouble();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        Status s = window.edit();
        if (s)
            s = window.setEditorValue(QStringLiteral("EMENNYISEG"), flip ? pieces : pieces + 1);
        if (s)
            s = window.setEditorValue(QStringLiteral("EERTEK"), flip ? value : value + 25000);
        if (s)
            s = window.post();
        if (!s || window.value(QStringLiteral("ID")) != id) {
            state.SkipWithError(s ? "the row was not found again" : qPrintable(s.message()));
            break;
        }
    }
}
BENCHMARK(BM_SaveWithReposition)->Unit(benchmark::kMillisecond);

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
