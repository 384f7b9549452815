// The Program #3 notes window of a large institution, on SQLite: the demo rows of one
// institution with 2,000 findings, 1,000 of them notes, and 2,000 headcount rows.
//  - Opening the notes window: the notes read and a screenful of the list. Target: under
//    100 ms.
//  - The headcount note of line "7." made (template filled with its date's 1,000 headcount
//    rows, document saved), without the process start that bench/p3-documents includes.
//    Target: under 1 s.

#include "BenchSupport.h"

#include <core/UserDialogs.h>
#include <db/Database.h>
#include <db/Dataset.h>
#include <db/DatasetModel.h>
#include <db/SchemaManager.h>
#include <docgen/DocumentMaker.h>
#include <docgen/NotesListController.h>
#include <program/ProgramCatalog.h>
#include <schemes/p3/Feljegyzes3Report.h>
#include <schemes/p3/P3DemoData.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorvat;
using namespace zorvat::bench;

namespace {

// Builds an SQLite program database with institution 1, its demo rows, 2,000 extra findings and
// 2,000 headcount rows. It also builds a report context that points at the build's template
// directory and at a document directory inside the temporary one. Two benchmarks share both:
// opening the notes list with a screen of its model, and making the headcount note document. The
// constructor fills the database and the context, and main builds them before any benchmark runs.
constexpr int kInstitution = 1;
constexpr int kFindings = 2000;
constexpr int kHeadcounts = 2000;

class BenchDatabase {
public:
    BenchDatabase()
    {
        // The temporary directory is kept only when ZORVAT_BENCH_KEEP is set to a non-empty value,
        // which leaves the database and any documents made for inspection.
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("ZORVAT_BENCH_KEEP"));
        m_database = bench::openProgramDatabase(m_dir);
        db::Database &db = *m_database;
        check(db.insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Nagy intézmény")}}).status());
        check(db.insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("FLTIPUS_ID"), 3},
                                                    {QStringLiteral("FLELEM_ID"), 1}}).status());
        check(p3::P3DemoData(db).write());
        grow();
        check(db.execute(QStringLiteral("ANALYZE")));
        // The template the build packs.
        const QString templates = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");
        m_context.database = m_database.get();
        m_context.institutionId = kInstitution;
        m_context.templateDir = templates;
        // Documents go under the temporary directory, so they are removed with it unless it is
        // kept.
        m_context.documentDir = m_dir.filePath(QStringLiteral("Doc"));
    }

    db::Database &db() { return *m_database; }
    const docgen::ReportContext &context() const { return m_context; }

private:
    void grow()
    {
        db::Database &db = *m_database;
        db::TransactionGuard guard(db);
        const int lines[] = {14, 15, 17, 19, 20, 23, 24, 25, 30, 34};
        for (int i = 0; i < kFindings; ++i)
            check(db.insert(QStringLiteral("FT_MEGALL"), {{QStringLiteral("ID"), kInstitution * 10000 + 1000 + i}, {QStringLiteral("INTEZM_ID"), kInstitution},
                                                          {QStringLiteral("FT_EBEVSZOV_ID"), lines[i % 10]}, {QStringLiteral("FT_MEGALLMOD_ID"), 301 + i % 9},
                                                          {QStringLiteral("BIZSZAM"), QStringLiteral("SZ-%1").arg(i)}, {QStringLiteral("KIFOGOSSZEG"), -(i % 13) - 1},
                                                          {QStringLiteral("ELTERESOKA"), QStringLiteral("A bizonylat %1 eltérése.").arg(i)},
                                                          {QStringLiteral("GEPI"), 0}, {QStringLiteral("FELJEGYZES"), i % 2}})
                      .status());
        // The demo's groups for the institution are read once, so the headcount rows can be spread
        // over them.
        auto groups = db.query(QStringLiteral("select ID from FT_OKTCSOP where INTEZM_ID=:I"), {{QStringLiteral("I"), kInstitution}});
        check(groups.status());
        QList<int> ids;
        while (groups.value().next())
            ids << groups.value().value(0).toInt();
        // The query is finished before the inserts that follow.
        groups.value().finish();
        // IDOSZAK alternates between 1 and 2, so each gets 1,000 rows. Group IDs cycle through
        // ids, OSSZLETSZ runs 10..16 and NEMELFLETSZ runs 0..2.
        for (int i = 0; i < kHeadcounts; ++i)
            check(db.insert(QStringLiteral("FT_LETSZ"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("IDOSZAK"), 1 + i % 2},
                                                         {QStringLiteral("FT_OKTCSOP_ID"), ids.at(i % ids.size())},
                                                         {QStringLiteral("OSSZLETSZ"), 10 + i % 7}, {QStringLiteral("NEMELFLETSZ"), i % 3}})
                      .status());
        check(guard.commit());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_database;
    docgen::ReportContext m_context;
};

BenchDatabase &benchDatabase()
{
    static BenchDatabase database;
    return database;
}

void BM_OpenNotesWindow(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    // Made once, outside the timed loop, and passed to every controller and model.
    const docgen::NotesListDeclaration declaration = p3::p3NotesList();
    for (auto _ : state) {
        docgen::NotesListController notes(declaration, bench.context(), quiet);
        if (Status s = notes.open(); !s) {
            state.SkipWithError(qPrintable(s.message()));
            break;
        }
        db::DatasetModel model(notes.notes());
        model.setColumns(declaration.columns);
        // At most kScreenRows rows are read, and a shorter list is read whole.
        const int rows = std::min(model.rowCount(), kScreenRows);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
        benchmark::DoNotOptimize(notes.explanation());
    }
}
BENCHMARK(BM_OpenNotesWindow)->Unit(benchmark::kMillisecond);

void BM_HeadcountNote(benchmark::State &state)
{
    BenchDatabase &bench = benchDatabase();
    ConsoleDialogs quiet(Answer::Yes, true);
    // All grown findings have GEPI 0, so only a demo row can match. The lookup runs once, outside
    // the timed loop.
    auto note = bench.db().scalar(QStringLiteral("select ID from FT_MEGALL where INTEZM_ID=:I and GEPI=1 and FT_EBEVSZOV_ID=9"),
                                  {{QStringLiteral("I"), kInstitution}});
    // A failed query and a null ID both end the benchmark before any timing.
    if (!note || note->isNull()) {
        state.SkipWithError("the demo has no headcount note on line 9");
        return;
    }
    for (auto _ : state) {
        // A new report and maker are built each iteration, so each iteration fills the template
        // and saves a document.
        p3::Feljegyzes3Report report({note->toInt(), 9, QStringLiteral("7."), 1, true});
        docgen::DocumentMaker maker(bench.context(), quiet);
        const Result<QString> made = maker.makeDocument(report);
        if (!made) {
            state.SkipWithError(qPrintable(made.message()));
            break;
        }
    }
}
BENCHMARK(BM_HeadcountNote)->Unit(benchmark::kMillisecond);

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
