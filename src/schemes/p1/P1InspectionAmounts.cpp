/*
 * Reads one institution's inspection figures through many SQL queries, computes the repayment
 * chain from them, and writes three resulting amounts back to its INTEZM row. A Reader binds the
 * institution's ID as :IntID to every query. readInspectionFigures collects the counts, headcount
 * totals, yes/no findings and chain inputs, then calls the pure functions computeRepaymentChain
 * and perHeadSupport. recalcInspectionAmounts runs the read and the write inside one transaction,
 * after locking the institution's row, so the stored amounts match a single state of the database.
 */
#include "P1InspectionAmounts.h"

#include "P1InspectionReportSql.h"
#include "P1Queries.h"

#include <db/Database.h>
#include <db/Dataset.h>

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace zorvat::p1 {

// Example: assets 1000, A 600, paid 50, B 0, committed own contribution 200, accepted support 500,
// D 0. Then acceptedAfterA is 400, dueSupport is min(500, 150) = 150, the proposal is 350,
// repayable is 350, supportDue is 150, and the ratio is 150 * 100 / 1000 = 15.
RepaymentChain computeRepaymentChain(const RepaymentInputs &in)
{
    RepaymentChain c;
    c.acceptedAfterA = in.acceptedAssetValue - in.assetFindings;
    c.dueSupport = std::min(in.acceptedSupport,
                            std::max(0.0, c.acceptedAfterA - in.paid - in.saleRepayment - in.committedOwnContribution));
    c.repaymentProposal = std::max(0.0, in.acceptedSupport - c.dueSupport + in.perHeadExcess);
    c.repayable = std::min(in.acceptedSupport, c.repaymentProposal);
    c.supportDue = std::max(0.0, in.acceptedSupport - c.repayable);
    c.ownSource = in.acceptedSupport - c.supportDue + in.ownContribution;
    // With an accepted asset value of 0 the ratio stays empty rather than dividing by zero.
    if (in.acceptedAssetValue != 0)
        c.supportRatio = c.supportDue * 100 / in.acceptedAssetValue;
    // This is also true when the accepted support is 0, because repayable is then min(0, …) = 0.
    c.wholeSupportRepayable = in.acceptedSupport <= c.repayable;
    return c;
}

std::optional<double> perHeadSupport(double acceptedSupport, std::optional<qint64> supportedHeadcount, bool is2005)
{
    // An empty headcount or a headcount of 0 gives no value, so this never divides by zero.
    // Example: 1000005 / 2 = 500002.5, which rounds to 500002.
    if (!is2005 || !supportedHeadcount || *supportedHeadcount == 0)
        return std::nullopt;
    // The default rounding mode of the floating-point environment takes halves to even.
    return std::nearbyint(acceptedSupport / double(*supportedHeadcount));
}

namespace {

// Binds the institution ID once, so every query it runs gets :IntID.
class Reader {
public:
    Reader(db::Database &database, int institutionId) : m_database(database), m_parameters{{QStringLiteral("IntID"), institutionId}} {}

    // The first row of a query; the caller reads columns by index.
    Result<QSqlQuery> row(const QString &sql)
    {
        auto q = m_database.query(sql, m_parameters);
        if (!q)
            return q.error();
        QSqlQuery query = std::move(q).value();
        // The result of next() is not tested here. Callers that must tell "no row" from a real row
        // check isValid() themselves.
        query.next();
        return query;
    }
    Result<QVariant> scalar(const QString &sql) { return m_database.scalar(sql, m_parameters); }
    // Wraps a row source's SQL in countOf, so a row source that lists rows can answer "how many".
    Result<qint64> count(const QString &rowSourceSql)
    {
        auto v = scalar(inspectionsql::countOf(rowSourceSql));
        if (!v)
            return v.error();
        return v->toLongLong();
    }

private:
    db::Database &m_database;
    QVariantMap m_parameters;
};

} // namespace

Result<InspectionFigures> readInspectionFigures(db::Database &database, int institutionId, const ContractFlags &flags)
{
    using namespace inspectionsql;
    Reader read(database, institutionId);
    InspectionFigures f;

    // Any failed query ends the whole read with its error, and no partial figures are returned.
    auto ended = allTrainingTargetsEnded(database, institutionId);
    if (!ended)
        return ended.error();
    f.targetsEnded = *ended;

    {
        // The column indexes below follow the select list of nemMegtek. A change to that SQL must
        // keep this order.
        auto q = read.row(nemMegtek());
        if (!q)
            return q.error();
        f.notViewableCount = q->value(0).toInt();
        f.pieceTotal = q->value(1).toLongLong();
        f.replacementPieces = q->value(2).toLongLong();
        f.foundPieces = q->value(3).toLongLong();
        f.notFoundPieces = q->value(4).toLongLong();
        f.assetCount = q->value(5).toInt();
    }
    {
        auto q = read.row(elvegzes());
        if (!q)
            return q.error();
        // Only column 1 (ELL) is taken from this query. The asset count comes from NemMegtek
        // above.
        f.inspectedCount = q->value(1).toInt();
    }
    {
        auto q = read.row(l1o());
        if (!q)
            return q.error();
        HeadcountTableOne &h = f.headcount;
        h.reported = q->value(0).toLongLong();
        h.atApplication = q->value(1).toLongLong();
        h.plannedIndicator = q->value(2).toLongLong();
        h.indicator = q->value(3).toLongLong();
        h.current = q->value(4).toLongLong();
        h.rowsWithSupportedHeadcount = q->value(5).toInt();
        h.rows = q->value(6).toInt();
    }
    // True when the row source returns no rows.
    auto empty = [&](const QString &sql) -> Result<bool> {
        auto n = read.count(sql);
        if (!n)
            return n.error();
        return *n == 0;
    };
    // True when the scalar is 0. When a pointer is given, the count itself is also stored, for the
    // figure sources of the report.
    auto zeroCount = [&](const QString &sql, qint64 *count = nullptr) -> Result<bool> {
        auto n = read.scalar(sql);
        if (!n)
            return n.error();
        if (count)
            *count = n->toLongLong();
        return n->toLongLong() == 0;
    };
    // Every Result in the array is computed while the array is being built, so all eight queries
    // run before any error is checked. The first failure in array order is the one returned.
    struct Flag {
        bool *into;
        Result<bool> value;
        bool negate;
    };
    // Counts headcount rows whose current value TAM3 is below the value at application TAM1. Nulls
    // count as 0, so TAM1 = 5 with a null TAM3 counts as a drop.
    const QString dropped = QStringLiteral("select count(*) from DT_LETSZ where INTEZM_ID = :IntID "
                                           "and (TAM1 > 0 or TAM2 > 0 or TAM3 > 0) and coalesce(TAM3, 0) < coalesce(TAM1, 0)");
    // With negate set, a nonempty result means true: EBH or NHA having rows, or a nonzero drop
    // count.
    Flag checks[] = {
        {&f.movedAssets, empty(ebh()), true},
        {&f.idleAssets, empty(nha()), true},
        {&f.headcountDropped, zeroCount(dropped), true},
        {&f.noReplacement, empty(pot()), false},
        {&f.noUnsupportedTrade, empty(l1_3()), false},
        {&f.allClass1, zeroCount(mind1Szla(), &f.notClass1Count), false},
        {&f.allBoughtNew, zeroCount(mindUjkentBesz(), &f.usedAssetCount), false},
        {&f.noAttributableEnd, zeroCount(mindTamCelHaszn(), &f.attributableEndCount), false},
    };
    for (Flag &check : checks) {
        if (!check.value)
            return check.value.error();
        *check.into = check.negate ? !*check.value : *check.value;
    }
    // Contracts of 2005 always count as having no unsupported trade, whatever L1_3 lists.
    f.noUnsupportedTrade = f.noUnsupportedTrade || flags.is2005;

    {
        auto q = read.row(bh());
        if (!q)
            return q.error();
        // When bh() returns no row, mainSite stays empty.
        if (q->isValid())
            f.mainSite = q->value(QStringLiteral("IRSZ")).toString() + QLatin1Char(' ') + q->value(QStringLiteral("VAROS")).toString()
                + QStringLiteral(", ") + q->value(QStringLiteral("CIM")).toString();
    }

    // The repayment chain.
    RepaymentInputs &in = f.inputs;
    {
        auto q = read.row(QStringLiteral("select DT_ELFOGOSSZ, DT_ELFOGESZKERTEK, DT_SZERZONRESZOSSZ, DT_ONRESZOSSZ "
                                         "from INTEZM where ID = :IntID"));
        if (!q)
            return q.error();
        // An institution without an INTEZM row is an error and not a row of zeros.
        if (!q->isValid())
            return Error{QStringLiteral("Nincs ilyen intézmény: %1").arg(institutionId)};
        in.acceptedSupport = q->value(0).toDouble();
        in.acceptedAssetValue = q->value(1).toDouble();
        in.committedOwnContribution = q->value(2).toDouble();
        in.ownContribution = q->value(3).toDouble();
    }
    auto amount = [&](const QString &sql, double *into) -> Status {
        auto v = read.scalar(sql);
        if (!v)
            return v.status();
        *into = v->toDouble();
        return Status::ok();
    };
    if (Status s = amount(m5ao(), &in.assetFindings); !s)
        return s.error();
    if (Status s = amount(m5bo(), &in.saleRepayment); !s)
        return s.error();
    if (Status s = amount(nszfiBefizetett(), &in.paid); !s)
        return s.error();
    if (Status s = amount(ertFigyMind(), &f.soldAcceptedValue); !s)
        return s.error();
    // Only contracts of 2005 read D. For all others perHeadExcess stays 0 and drops out of the
    // chain.
    if (flags.is2005) {
        auto q = read.row(fTamVifiz());
        if (!q)
            return q.error();
        f.perHeadExcessCalculation = q->value(1).toString();
        in.perHeadExcess = q->value(2).toDouble();
    }
    // Runs only once all inputs are filled.
    f.chain = computeRepaymentChain(in);

    // DT_TAMTANLETSZ is "select sum(TAM1)": empty without headcount rows.
    if (f.headcount.rows > 0)
        f.supportedHeadcount = f.headcount.atApplication;
    // Without headcount rows the supported headcount is empty, so the per-head support is empty
    // too.
    f.perHeadSupport = perHeadSupport(in.acceptedSupport, f.supportedHeadcount, flags.is2005);
    return f;
}

Status writeInspectionAmounts(db::Database &database, int institutionId, const InspectionFigures &figures)
{
    // Empty optionals are written as NULL, so older values are cleared.
    return database.execute(
        QStringLiteral("update INTEZM set DT_TAMTANLETSZ = :Letszam, ELLALAPJANJAROTAM = :Jarotam, DT_ELLFAJLTAM = :Fajlagos "
                       "where ID = :IntID"),
        {{QStringLiteral("Letszam"), figures.supportedHeadcount ? QVariant(*figures.supportedHeadcount) : QVariant()},
         {QStringLiteral("Jarotam"), figures.chain.supportDue},
         {QStringLiteral("Fajlagos"), figures.perHeadSupport ? QVariant(*figures.perHeadSupport) : QVariant()},
         {QStringLiteral("IntID"), institutionId}});
}

Result<InspectionFigures> recalcInspectionAmounts(db::Database &database, int institutionId, const ContractFlags &flags)
{
    // The figures come from many reads: all of one moment of the database, and written
    // before anybody else changes the institution (SQLite: the immediate transaction;
    // PostgreSQL: a repeatable-read transaction that first locks the institution's row).
    const bool outermost = !database.inTransaction();
    // Only the outermost call finishes pending reads and sets the isolation level. A nested call
    // joins the transaction that is already running.
    if (outermost)
        db::Dataset::finishPendingReads(database);
    db::TransactionGuard guard(database);
    if (!guard)
        return guard.status().error();
    // PostgreSQL accepts SET TRANSACTION only before the transaction's first query, so this has to
    // come before the lock and the reads.
    if (outermost && database.dialect().isPostgres())
        if (Status s = database.executeRaw(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")); !s)
            return s.error();
    // The lock is taken before the first read, so no other writer can change the institution
    // between the read and the write.
    if (Status s = lockInstitution(database, institutionId); !s)
        return s.error();
    auto figures = readInspectionFigures(database, institutionId, flags);
    // A failed read returns before anything is written or committed.
    if (!figures)
        return figures;
    if (Status s = writeInspectionAmounts(database, institutionId, *figures); !s)
        return s.error();
    if (Status s = guard.commit(); !s)
        return s.error();
    return figures;
}

} // namespace zorvat::p1
