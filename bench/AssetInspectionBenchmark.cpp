// The asset inspection of a large institution: the demo data set with 5,000 assets for
// Program #1's first institution, on SQLite.
//  - Opening the window: its code lists, sites and replacement candidates, the asset list and
//    the grid model with its first screenful of rows (with the settled rows' colour).
//    Target: under 200 ms.
//  - Saving one asset: the save check, the write, and the list read again with the saved row
//    current at its place, for an asset at the top of the list and one at its end (in the
//    office, where the check runs every step but refuses nothing: the last assets of the
//    demo institution are not inspected yet).
//    Target: under 50 ms.

#include <core/UserDialogs.h>
#include <db/Database.h>
#include <db/DatasetModel.h>
#include <db/SchemaManager.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <schemes/p1/AssetInspectionController.h>
#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/P1DemoData.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorvat;

namespace {

constexpr int kInstitution = 1;
constexpr int kAssets = 5000;
constexpr int kScreenRows = 30;

class BenchDatabase {
public:
    BenchDatabase()
    {
        db::ConnectionConfig config;
        config.driver = DatabaseDriver::Sqlite;
        config.sqliteFile = m_dir.filePath(QStringLiteral("bench.sqlite"));
        m_database = std::make_unique<db::Database>(config);
        m_database->setCatalog(&program::programCatalog());
        if (Status s = m_database->open(); !s)
            fail(s);
        if (Status s = db::SchemaManager(*m_database, program::programCatalog()).upgrade(); !s)
            fail(s);
        if (Status s = program::DemoData(*m_database).write(); !s)
            fail(s);
        if (Status s = p1::P1DemoData(*m_database, {.firstInstitutionAssets = kAssets}).write(); !s)
            fail(s);
        if (Status s = m_database->execute(QStringLiteral("ANALYZE")); !s)
            fail(s);
        m_session.setInstitution(kInstitution);
    }

    db::Database &db() { return *m_database; }
    const Session &session() const { return m_session; }

private:
    [[noreturn]] static void fail(const Status &s)
    {
        std::fprintf(stderr, "benchmark database: %s\n", qPrintable(s.message()));
        std::exit(1);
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

/// The grid of the window: its columns and the colour of settled rows, as the widget sets
/// them up, and the rows a screen shows.
void showFirstScreen(p1::AssetInspectionController &window)
{
    db::DatasetModel model(window.dataset());
    model.setColumns(window.gridColumns());
    const auto style = window.declaration().rowStyle;
    model.setRowRole(Qt::BackgroundRole, [style](const db::DatasetRow &row) -> QVariant {
        const auto s = style(row);
        return s.background ? QVariant(*s.background) : QVariant();
    });
    const int rows = std::min(model.rowCount(), kScreenRows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < model.columnCount(); ++column) {
            benchmark::DoNotOptimize(model.data(model.index(row, column)));
            benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::BackgroundRole));
        }
}

void BM_OpenAssetInspection(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::No, true);
    p1::P1DataModule module(bench.db(), quiet);
    for (auto _ : state) {
        p1::AssetInspectionController window(p1::InspectionMode::OnSite, bench.db(), bench.session(), quiet, module);
        if (Status s = window.open(); !s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
        showFirstScreen(window);
    }
}
BENCHMARK(BM_OpenAssetInspection)->Unit(benchmark::kMillisecond);

// Arg 0: the first asset of the list; 1: the last one.
void BM_SaveAssetAndReposition(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::No, true);
    p1::P1DataModule module(bench.db(), quiet);
    p1::AssetInspectionController window(p1::InspectionMode::Office, bench.db(), bench.session(), quiet, module);
    if (Status s = window.open(); !s) {
        state.SkipWithError(qPrintable(s.message()));
        return;
    }
    const bool last = state.range(0) == 1;
    if (last)
        window.dataset().last();
    const QVariant id = window.value(QStringLiteral("ID"));
    const int row = window.dataset().currentRow();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        Status s = window.edit();
        if (s)
            s = window.setEditorValue(QStringLiteral("PONTOSBERHELY"), flip ? QStringLiteral("B épület 112.") : QStringLiteral("Tanműhely 1"));
        if (s)
            s = window.post();
        if (!s || window.value(QStringLiteral("ID")) != id || window.dataset().currentRow() != row) {
            state.SkipWithError(s ? "the asset was not found again at its place" : qPrintable(s.message()));
            break;
        }
    }
}
BENCHMARK(BM_SaveAssetAndReposition)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// For comparison: a save in the office that changes the receipt number of the first asset so
// that it moves to the end of the list and back. The list is read again up to its new place.
void BM_SaveAssetMovingIt(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::No, true);
    p1::P1DataModule module(bench.db(), quiet);
    p1::AssetInspectionController window(p1::InspectionMode::Office, bench.db(), bench.session(), quiet, module);
    if (Status s = window.open(); !s) {
        state.SkipWithError(qPrintable(s.message()));
        return;
    }
    const QVariant id = window.value(QStringLiteral("ID"));
    const QString receipt = window.value(QStringLiteral("AVBSZAM")).toString();
    bool moved = false;
    for (auto _ : state) {
        moved = !moved;
        Status s = window.edit();
        if (s)
            s = window.setEditorValue(QStringLiteral("AVBSZAM"), moved ? QStringLiteral("ZZ") + receipt : receipt);
        if (s)
            s = window.post();
        if (!s || window.value(QStringLiteral("ID")) != id) {
            state.SkipWithError(s ? "the asset was not found again" : qPrintable(s.message()));
            break;
        }
    }
}
BENCHMARK(BM_SaveAssetMovingIt)->Unit(benchmark::kMillisecond);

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
