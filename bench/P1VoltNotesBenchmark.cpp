// The Program #1Volt notes window of a large institution, on SQLite: the demo declaration
// of one institution grown to 2,000 findings, half of them notes. Opening the window reads
// the notes list (qryFeljegy) and builds the list's model with its colours. Target: under
// 100 ms.

#include "BenchSupport.h"

#include <core/UserDialogs.h>
#include <db/Database.h>
#include <db/DatasetModel.h>
#include <db/NextId.h>
#include <db/SchemaManager.h>
#include <docgen/NotesListController.h>
#include <program/ProgramCatalog.h>
#include <schemes/p1volt/P1VoltDemoData.h>
#include <schemes/p1volt/S1Feljegy.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorvat;
using namespace zorvat::bench;

namespace {

// Builds an SQLite program database with institution 1, its demo rows and 2,000 extra MEGALLAP
// findings. It then times opening the notes list and reading one screen of it through a
// DatasetModel with a foreground colour role. main neither checks for unrecognized flags nor
// builds the database up front. The setup therefore happens in the first call of
// BM_OpenNotesWindow, before its timed loop.
constexpr int kInstitution = 1;
constexpr int kFindings = 2000;

// Answers Yes to every question and drops every message, so nothing waits for input.
class SilentDialogs : public UserDialogs {
public:
    void showError(const QString &) override {}
    void showInformation(const QString &) override {}
    Answer ask(const QString &, QuestionButtons) override { return Answer::Yes; }
    void showStatus(const QString &) override {}
    void hideStatus() override {}
};

class BenchDatabase {
public:
    BenchDatabase()
    {
        m_database = bench::openProgramDatabase(m_dir);
        db::Database &db = *m_database;
        check(db.insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Nagy intézmény")}}).status());
        check(db.insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("FLTIPUS_ID"), 4},
                                                    {QStringLiteral("FLELEM_ID"), 1}}).status());
        check(p1volt::P1VoltDemoData(db).write());
        db::TransactionGuard guard(db);
        for (int i = 0; i < kFindings; ++i)
            check(db::insertWithNextId(db, QStringLiteral("MEGALLAP"), kInstitution,
                                       {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("EBEVSZOV_ID"), 5 + i % 30},
                                        {QStringLiteral("MEGALLAPMOD_ID"), 1 + i % 9}, {QStringLiteral("BIZSZAM"), QStringLiteral("B-%1").arg(i)},
                                        {QStringLiteral("BIZOSSZEG"), 100 + i}, {QStringLiteral("KIFOGOSSZEG"), -(i % 7)},
                                        {QStringLiteral("ELTERESOKA"), QStringLiteral("Eltérés %1").arg(i)},
                                        {QStringLiteral("FELJEGYZES"), i % 2}, {QStringLiteral("GEPI"), 0}})
                      .status());
        check(guard.commit());
        // Runs after the commit, so the planner statistics include the 2,000 findings.
        check(db.execute(QStringLiteral("ANALYZE")));
    }

    db::Database &db() { return *m_database; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_database;
};

BenchDatabase &database()
{
    // Built on its first call and kept until the program exits.
    static BenchDatabase instance;
    return instance;
}

void BM_OpenNotesWindow(benchmark::State &state)
{
    BenchDatabase &b = database();
    SilentDialogs dialogs;
    docgen::ReportContext context;
    context.database = &b.db();
    context.institutionId = kInstitution;
    for (auto _ : state) {
        docgen::NotesListController notes(p1volt::p1voltNotesList(), context, dialogs);
        // A failing open is passed to check rather than ending the run through SkipWithError.
        check(notes.open());
        db::DatasetModel model(notes.notes());
        model.setColumns(notes.declaration().columns);
        // tone is a const auto copy captured by value, so the row role does not refer back to the
        // declaration returned by notes.
        const auto tone = notes.declaration().tone;
        model.setRowRole(Qt::ForegroundRole, [tone](const db::DatasetRow &row) { return QVariant(int(tone(row))); });
        // Both the display role and the foreground role of each cell are read, for at most
        // kScreenRows rows, so the colour calculation is timed along with the text.
        for (int row = 0; row < kScreenRows && row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column) {
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
                benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::ForegroundRole));
            }
        benchmark::DoNotOptimize(notes.explanation());
    }
    // The count is set from the constant, not read from the database: 1,000, the odd-indexed half
    // of the findings.
    state.counters["notes"] = double(kFindings / 2);
}
BENCHMARK(BM_OpenNotesWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
