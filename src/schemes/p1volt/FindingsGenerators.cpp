/*
 * Writes the declaration's machine-generated findings and recomputes calculated wages. Headcount
 * findings come from one row per line-difference view row, and the pay finding from the sums over
 * checked DOLGDIJAZAS rows. Both generators pass their findings to db::replaceGeneratedFindings
 * with declarationTables(), the lines whose findings they replace, and the same full list from
 * generatedFindingLines(). recomputeCalculatedWages reads two views in full before it opens a
 * transaction and writes SZAMOLTBER per employee.
 */
#include "FindingsGenerators.h"

#include "MaximumRules.h"
#include "P1VoltReferenceData.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <db/Dataset.h>

#include <QHash>
#include <QSqlQuery>

namespace zorvat::p1volt {

namespace {

// Separates the two lines of the pay finding's text.
const QString crlf = QStringLiteral("\r\n");

// Both ends are included, so range(54, 66) gives 13 ids; first > last gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> ids;
    for (int i = first; i <= last; ++i)
        ids << i;
    return ids;
}

// One finding per row of a line-difference view.
Status readDifferences(db::Database &database, const QString &view, int institutionId, QList<GeneratedFinding> &out)
{
    // The view name is spliced in and the institution is bound; rows come in line order, so
    // findings are appended in line order after any already in out.
    auto q = database.query(QStringLiteral("select EBEVSZOV_ID, EBERTEK, ALERTEK from %1 where INTEZM_ID=:IntID order by EBEVSZOV_ID").arg(view),
                            {{QStringLiteral("IntID"), institutionId}});
    // On failure the findings appended so far stay in out, but every caller returns at once, so
    // nothing is written.
    if (!q)
        return q.status();
    QSqlQuery &rows = q.value();
    while (rows.next()) {
        const double declared = rows.value(1).toDouble();
        const double computed = rows.value(2).toDouble();
        // objected is computed − declared: declared 12 and computed 10 give −2; equal values give
        // 0 and the row still yields a finding.
        out << GeneratedFinding{.line = rows.value(0).toInt(), .reason = reason::headcount, .explanation = headcountExplanation(declared, computed), .objected = computed - declared};
    }
    return Status::ok();
}

} // namespace

// The headcount lines plus the instructors' pay line; both generators pass this whole list, not
// only the lines they replace.
QList<int> generatedFindingLines()
{
    QList<int> lines = range(54, 66);
    lines << 68 << 71 << 72 << 73 << 75 << 76 << 77 << line::instructorsPay;
    return lines;
}

const db::SettlementTables &declarationTables()
{
    // Built once on the first call; the returned reference stays valid for the program's lifetime.
    static const db::SettlementTables tables{.catalogue = QStringLiteral("EBEVSZOV"),
                                             .lines = QStringLiteral("EBEV"),
                                             .lineField = QStringLiteral("EBEVSZOV_ID"),
                                             .findings = QStringLiteral("MEGALLAP"),
                                             .reasonField = QStringLiteral("MEGALLAPMOD_ID")};
    return tables;
}

QString headcountExplanation(double declared, double computed)
{
    return db::headcountFindingText(declared, computed);
}

Result<HeadcountGeneration> generateHeadcountFindings(db::Database &database, int institutionId, bool flatRate)
{
    QList<GeneratedFinding> findings;
    // ALELTERES, then DALELTERES, then DELSZLETSZAM only when not flat rate; the first failure
    // returns before anything is replaced.
    if (Status s = readDifferences(database, QStringLiteral("ALELTERES"), institutionId, findings); !s)
        return s.error();
    if (Status s = readDifferences(database, QStringLiteral("DALELTERES"), institutionId, findings); !s)
        return s.error();
    if (!flatRate)
        if (Status s = readDifferences(database, QStringLiteral("DELSZLETSZAM"), institutionId, findings); !s)
            return s.error();
    // The same lines as generatedFindingLines() without the pay line, so the pay finding survives
    // a headcount generation.
    QList<int> cleared = range(54, 66);
    cleared << 68 << 71 << 72 << 73 << 75 << 76 << 77;
    if (Status s = db::replaceGeneratedFindings(database, declarationTables(), institutionId, cleared, findings, generatedFindingLines()); !s)
        return s.error();
    HeadcountGeneration result;
    // Five rows of which two have a zero difference give inserted 5 and nonZero 3.
    result.inserted = int(findings.size());
    for (const GeneratedFinding &f : findings)
        if (f.objected != 0)
            ++result.nonZero;
    return result;
}

Status recomputeCalculatedWages(db::Database &database, int institutionId)
{
    const QVariantMap id{{QStringLiteral("IntID"), institutionId}};
    // Each view is read once; the rows are then written one by one.
    QHash<int, double> wages;
    // V_DELSZLETSZAM adds and V_DELSZLETSZAM0 subtracts, so an employee found only in the second
    // gets a negative wage.
    for (const auto &[view, sign] : {std::pair{QStringLiteral("V_DELSZLETSZAM"), 1.0}, std::pair{QStringLiteral("V_DELSZLETSZAM0"), -1.0}}) {
        auto q = database.query(QStringLiteral("select DOLGOZO_ID, sum(ELSZOSSZEG) from %1 where INTEZM_ID=:IntID group by DOLGOZO_ID").arg(view), id);
        if (!q)
            return q.status();
        QSqlQuery &rows = q.value();
        // operator[] starts a new employee at 0.0, so both views accumulate into one total.
        while (rows.next())
            wages[rows.value(0).toInt()] += sign * rows.value(1).toDouble();
    }
    db::Dataset::finishPendingReads(database);
    // A failed update returns before commit(), so this function commits no partial set of writes.
    db::TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    // Hash order is arbitrary; one update per employee found in either view, every other row keeps
    // its SZAMOLTBER.
    for (auto it = wages.cbegin(); it != wages.cend(); ++it)
        if (Status s = database.execute(QStringLiteral("update DOLGDIJAZAS set SZAMOLTBER=:B where INTEZM_ID=:IntID and DOLGOZO_ID=:D"),
                                        {{QStringLiteral("B"), it.value()}, {QStringLiteral("IntID"), institutionId}, {QStringLiteral("D"), it.key()}});
            !s)
            return s;
    return guard.commit();
}

QString payExplanation(double declared, double objected)
{
    // The declared amount carries " eFt" inside its format string, the objected one gets it
    // appended after formatting.
    return QStringLiteral("Bevallásban beállított összeg: ") + formats::formatFloat(declared, QStringLiteral(",0 eFt")) + crlf
        + QStringLiteral("Ebből kifogásolt: ") + formats::formatFloat(objected, QStringLiteral(",0")) + QStringLiteral(" eFt");
}

Result<PayCheck> generatePayFinding(db::Database &database, int institutionId)
{
    // Only rows with ELLENORZOTT = 1 count; coalesce turns the sums over no such rows into 0.
    auto q = database.query(QStringLiteral("select coalesce(sum(BEVALLBER), 0), coalesce(sum(ELTEROBER), 0) + coalesce(sum(ELTEROJARULEK), 0) "
                                           "from DOLGDIJAZAS where INTEZM_ID=:IntID and ELLENORZOTT=1"),
                            {{QStringLiteral("IntID"), institutionId}});
    if (!q)
        return q.error();
    PayCheck check;
    QSqlQuery &row = q.value();
    // An aggregate without group by gives one row; if none comes, both amounts stay 0.
    if (row.next()) {
        // Both sums go through roundToThousands, so the zero test below is made on the rounded
        // objected amount.
        check.declared = roundToThousands(row.value(0).toDouble());
        check.objected = roundToThousands(row.value(1).toDouble());
    }
    QList<GeneratedFinding> findings;
    // With a zero objected amount the list stays empty, yet replaceGeneratedFindings still runs
    // for the pay line, so an empty list replaces that line's generated findings.
    if (check.objected != 0)
        findings << GeneratedFinding{.line = line::instructorsPay, .reason = reason::pay, .explanation = payExplanation(check.declared, check.objected), .objected = check.objected};
    if (Status s = db::replaceGeneratedFindings(database, declarationTables(), institutionId, {line::instructorsPay}, findings, generatedFindingLines()); !s)
        return s.error();
    // True exactly when a finding was handed over.
    check.inserted = !findings.isEmpty();
    return check;
}

} // namespace zorvat::p1volt
