// The two things every data-entry window does most: open its institution's rows (a query
// with an order and a sub-select column) and, after each save, post one row and find it
// again at its new place. On a generated SQLite database of 1,000 institutions, each with
// 5 asset rows, plus one institution with 5,000 (the largest lists the program meets).
// Targets: opening under 50 ms, post with repositioning under 20 ms.

#include <db/CoreSchema.h>
#include <db/Database.h>
#include <db/Dataset.h>
#include <db/SchemaCatalog.h>
#include <db/SchemaManager.h>
#include <db/SchemeDataModule.h>
#include <core/UserDialogs.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zorvat;
using namespace zorvat::db;

namespace {

// The regular institutions get 5 rows each. The largest one is numbered one past them, 1001, so
// its 5,000 rows never mix with theirs.
constexpr int kInstitutions = 1000;
constexpr int kRowsPerInstitution = 5;
constexpr int kBigInstitution = kInstitutions + 1;
constexpr int kBigInstitutionRows = 5000;

// Each returned row pays for a correlated sub-select into XT_KOD, and the order is by text. The
// fill zero-pads AVBSZAM so that text order matches number order: AVB-00009 sorts before
// AVB-00010.
const QString kSql = QStringLiteral(
    "select E.*, (select NEV from XT_KOD where ID=E.KOD_ID) as KODNEV "
    "from XT_ESZKOZ E where INTEZM_ID=:IntID order by AVBSZAM");

// Only the core schema module and the "bench" module are in this catalog. The INTEZM and REGIO
// tables that the fill and the lookups use are not declared here, so they must come from the core
// module.
SchemaCatalog makeCatalog()
{
    SchemaCatalog catalog;
    catalog.addModule(coreSchemaModule());
    SchemaModule m;
    m.name = QStringLiteral("bench");
    // Shaped like the asset table of the inspection windows.
    m.tables << TableBuilder(QStringLiteral("XT_ESZKOZ"))
                    .identity()
                    .integer(QStringLiteral("INTEZM_ID"))
                    .text(QStringLiteral("AVBSZAM"), 25)
                    .text(QStringLiteral("ESZKOZNEV"), 60)
                    .text(QStringLiteral("TIPUS"), 60)
                    .text(QStringLiteral("GYSZAM"), 30)
                    .text(QStringLiteral("LELTSZAM"), 30)
                    .real(QStringLiteral("BRERTEK"))
                    .boolean(QStringLiteral("TELJFIGY"))
                    .real(QStringLiteral("TELJFIGYERTEK"))
                    .integer(QStringLiteral("MENNYISEG"))
                    .text(QStringLiteral("MEGJEGYZES"), 250)
                    .dateTime(QStringLiteral("AKTIVALASDAT"))
                    .boolean(QStringLiteral("ELOTALALT"))
                    .boolean(QStringLiteral("HASZNALATBAN"))
                    .integer(QStringLiteral("KOD_ID"))
                    .text(QStringLiteral("BHVAROS"), 30)
                    .text(QStringLiteral("BHCIM"), 100)
                    .index({QStringLiteral("INTEZM_ID")});
    // The sub-select reads names from this table. The fill writes 20 rows here, and addRow keeps
    // KOD_ID within 1..20.
    m.tables << TableBuilder(QStringLiteral("XT_KOD")).identity().text(QStringLiteral("NEV"), 40);
    catalog.addModule(m);
    return catalog;
}

/// The generated database, built once for all benchmarks.
class BenchDatabase {
public:
    // m_catalog is initialised before m_database because it is declared first, and the database
    // keeps its address. Members are destroyed in reverse order: the database goes first, then the
    // catalog, then the temporary folder with its file.
    BenchDatabase() : m_catalog(makeCatalog())
    {
        ConnectionConfig config;
        config.driver = DatabaseDriver::Sqlite;
        config.sqliteFile = m_dir.filePath(QStringLiteral("bench.sqlite"));
        m_database = std::make_unique<Database>(config);
        m_database->setCatalog(&m_catalog);
        // The steps run in order: open, create the tables, then fill them. Any failure prints its
        // message and ends the process, since no benchmark can run without the data.
        if (Status s = m_database->open(); !s)
            fail(s);
        if (Status s = SchemaManager(*m_database, m_catalog).upgrade(); !s)
            fail(s);
        if (Status s = fill(); !s)
            fail(s);
    }

    Database &db() { return *m_database; }

private:
    [[noreturn]] static void fail(const Status &s)
    {
        std::fprintf(stderr, "benchmark database: %s\n", qPrintable(s.message()));
        std::exit(1);
    }

    // All inserts run in one transaction. That is 20 XT_KOD rows, 1,001 institutions and 1,000×5 +
    // 5,000 = 10,000 asset rows. ANALYZE runs only after the commit, so the planner's statistics
    // see the finished tables.
    Status fill()
    {
        TransactionGuard guard(*m_database);
        if (!guard)
            return guard.status();
        QSqlQuery q(m_database->connection());
        // The shared query object runs the unprepared XT_KOD inserts first. It is then re-prepared
        // for each later statement with positional bindings.
        for (int k = 1; k <= 20; ++k)
            if (!q.exec(QStringLiteral("insert into XT_KOD (NEV) values ('Kód %1')").arg(k)))
                return Error{q.lastError().text()};
        if (!q.prepare(QStringLiteral("insert into INTEZM (NEV, VAROS) values (?, ?)")))
            return Error{q.lastError().text()};
        // The institutions are inserted in the order 1..1001. addRow uses these same numbers as
        // INTEZM_ID.
        for (int i = 1; i <= kBigInstitution; ++i) {
            q.addBindValue(QStringLiteral("Intézmény %1").arg(i));
            q.addBindValue(QStringLiteral("Város"));
            if (!q.exec())
                return Error{q.lastError().text()};
        }
        if (!q.prepare(QStringLiteral(
                "insert into XT_ESZKOZ (INTEZM_ID, AVBSZAM, ESZKOZNEV, TIPUS, GYSZAM, LELTSZAM, BRERTEK, TELJFIGY, "
                "TELJFIGYERTEK, MENNYISEG, MEGJEGYZES, AKTIVALASDAT, ELOTALALT, HASZNALATBAN, KOD_ID, BHVAROS, BHCIM) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            return Error{q.lastError().text()};
        // Every value is derived from n, so each run builds the same rows. For example, n = 7
        // gives AVB-00007, Típus 7, GY55433, TELJFIGY 1, MENNYISEG 2, date 2009-08-15, ELOTALALT
        // 1, KOD_ID 8 and Fő utca 7.
        auto addRow = [&](int institution, int n) {
            q.addBindValue(institution);
            // Padding to five digits keeps text order equal to number order for every n up to
            // 99999.
            q.addBindValue(QStringLiteral("AVB-%1").arg(n, 5, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("Számítógép konfiguráció %1").arg(n));
            q.addBindValue(QStringLiteral("Típus %1").arg(n % 37));
            q.addBindValue(QStringLiteral("GY%1").arg(n * 7919));
            q.addBindValue(QStringLiteral("L%1").arg(n));
            q.addBindValue(125000.0 + n);
            q.addBindValue(n % 2);
            q.addBindValue(100000.0 + n);
            q.addBindValue(1 + n % 3);
            q.addBindValue(QStringLiteral("Megjegyzés a %1. tételhez").arg(n));
            q.addBindValue(QStringLiteral("2009-%1-15").arg(1 + n % 12, 2, 10, QLatin1Char('0')));
            q.addBindValue(n % 3 == 0 ? 0 : 1);
            q.addBindValue(1);
            q.addBindValue(1 + n % 20);
            q.addBindValue(QStringLiteral("Budapest"));
            q.addBindValue(QStringLiteral("Fő utca %1.").arg(n % 200));
            return q.exec();
        };
        // Each regular institution reuses the numbers 1..5, so AVBSZAM values repeat across
        // institutions. Any single institution's list is still unique.
        for (int i = 1; i <= kInstitutions; ++i)
            for (int n = 1; n <= kRowsPerInstitution; ++n)
                if (!addRow(i, n))
                    return Error{q.lastError().text()};
        for (int n = 1; n <= kBigInstitutionRows; ++n)
            if (!addRow(kBigInstitution, n))
                return Error{q.lastError().text()};
        // finish() releases the prepared statement so that none is still active when the
        // transaction commits.
        q.finish();
        if (Status s = guard.commit(); !s)
            return s;
        return m_database->execute(QStringLiteral("ANALYZE"));
    }

    QTemporaryDir m_dir;
    SchemaCatalog m_catalog;
    std::unique_ptr<Database> m_database;
};

// The database is built on the first call and shared by every benchmark. main calls this before
// running them, so building the data is never timed.
BenchDatabase &benchDatabase()
{
    static BenchDatabase database;
    return database;
}

// With argument 5000 the big institution, 1001, is used. Any other argument picks institution 500,
// a regular one with 5 rows.
int institutionFor(const benchmark::State &state)
{
    return state.range(0) == kBigInstitutionRows ? kBigInstitution : kInstitutions / 2;
}

// Opening a window's main dataset: the query runs and the first screenful is there.
void BM_OpenInstitutionDataset(benchmark::State &state)
{
    Database &db = benchDatabase().db();
    for (auto _ : state) {
        // The dataset is built inside the loop, so the time includes setting it up as well as
        // running the query. Reading KODNEV makes the first row's sub-select value be used.
        Dataset ds(db);
        ds.setSql(kSql);
        ds.setUpdateTable(QStringLiteral("XT_ESZKOZ"));
        ds.setParameter(QStringLiteral("IntID"), institutionFor(state));
        if (Status s = ds.open(); !s)
            state.SkipWithError(qPrintable(s.message()));
        benchmark::DoNotOptimize(ds.value(QStringLiteral("KODNEV")));
    }
}
BENCHMARK(BM_OpenInstitutionDataset)->Arg(kRowsPerInstitution)->Arg(kBigInstitutionRows)->Unit(benchmark::kMillisecond);

// For comparison: opening and reading every row (what a report over the list does).
void BM_OpenAndReadAll(benchmark::State &state)
{
    Database &db = benchDatabase().db();
    for (auto _ : state) {
        Dataset ds(db);
        ds.setSql(kSql);
        ds.setParameter(QStringLiteral("IntID"), institutionFor(state));
        if (Status s = ds.open(); !s)
            state.SkipWithError(qPrintable(s.message()));
        // Only here is every row read, so rowCount reports the whole list: 5 or 5,000.
        ds.fetchAll();
        benchmark::DoNotOptimize(ds.rowCount());
    }
}
BENCHMARK(BM_OpenAndReadAll)->Arg(kRowsPerInstitution)->Arg(kBigInstitutionRows)->Unit(benchmark::kMillisecond);

// A save in a data-entry window: one row changes its sort column (so that it moves), is
// posted, the list is reopened and the row found again at its new place.
void BM_PostAndReposition(benchmark::State &state)
{
    Database &db = benchDatabase().db();
    Dataset ds(db);
    ds.setSql(kSql);
    ds.setUpdateTable(QStringLiteral("XT_ESZKOZ"));
    ds.setParameter(QStringLiteral("IntID"), institutionFor(state));
    // With refresh after post, post() reads the list again and moves to the saved row. The loop's
    // ID check confirms that the posted row is current afterwards.
    ds.setRefreshAfterPost(true);
    if (Status s = ds.open(); !s) {
        state.SkipWithError(qPrintable(s.message()));
        return;
    }
    // The first row's values are kept: AVB-00001 of the chosen institution.
    const QVariant id = ds.value(QStringLiteral("ID"));
    const QString original = ds.value(QStringLiteral("AVBSZAM")).toString();
    bool moved = false;
    for (auto _ : state) {
        // From the first place to the last and back.
        moved = !moved;
        Status s = ds.edit();
        if (s) {
            // The "ZZZ" prefix sorts after every "AVB-" value. So odd iterations move the row from
            // first place to last, and even ones restore it to first.
            ds.setValue(QStringLiteral("AVBSZAM"), moved ? QStringLiteral("ZZZ") + original : original);
            ds.setValue(QStringLiteral("MEGJEGYZES"), moved ? QStringLiteral("áthelyezve") : QStringLiteral("vissza"));
            s = ds.post();
        }
        // If the current row's ID differs, the repositioning did not land on the saved row. The
        // run stops with an error.
        if (!s || ds.value(QStringLiteral("ID")) != id) {
            state.SkipWithError(s ? "the row was not found again" : qPrintable(s.message()));
            break;
        }
    }
}
BENCHMARK(BM_PostAndReposition)->Arg(kRowsPerInstitution)->Arg(kBigInstitutionRows)->Unit(benchmark::kMillisecond);

// Choosing an institution: a scheme data module opens its institution datasets (the asset
// list and the smaller lists beside it) and its lookups. Target: under 100 ms.
void BM_OpenForInstitution(benchmark::State &state)
{
    Database &db = benchDatabase().db();
    ConsoleDialogs quiet(Answer::Yes, true);
    SchemeDataModule module(db, quiet);
    // There are nine institution datasets. One is the ordered asset list; the other eight filter
    // on KOD_ID 0..7. KOD_ID = 0 matches no row, because addRow writes 1 + n % 20.
    module.addDataset(QStringLiteral("qryAVB"), DatasetTag::Institution).setSql(kSql);
    for (int i = 0; i < 8; ++i)
        module.addDataset(QStringLiteral("qryLista%1").arg(i), DatasetTag::Institution)
            .setSql(QStringLiteral("select ID, AVBSZAM, BRERTEK from XT_ESZKOZ where INTEZM_ID=:IntId and KOD_ID=%1 order by ID").arg(i));
    module.addDataset(QStringLiteral("tblKod"), DatasetTag::SchemeLookup).setSql(QStringLiteral("select * from XT_KOD order by ID"));
    module.addDataset(QStringLiteral("tblRegio"), DatasetTag::SchemeLookup).setSql(QStringLiteral("select * from REGIO"));
    // Each open is followed by a close, so every iteration starts from closed datasets.
    for (auto _ : state) {
        if (Status s = module.openForInstitution(institutionFor(state)); !s)
            state.SkipWithError(qPrintable(s.message()));
        module.closeForInstitution();
    }
}
BENCHMARK(BM_OpenForInstitution)->Arg(kRowsPerInstitution)->Arg(kBigInstitutionRows)->Unit(benchmark::kMillisecond);

} // namespace

// The QCoreApplication must exist before any Qt SQL use. Unrecognised arguments end the run with
// status 1 before any database is built.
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
