/*
 * Computes an institution's report figures and the support due after inspection. readReportFigures
 * first recalculates the settlement. It then reads the completion counts, each settlement line's
 * accepted and after-check amounts, yes/no flags from report row sources, VAT findings, the INTEZM
 * totals and the cost difference. Those figures feed computeRepayment. recalcDueSupport runs the
 * whole chain and writes supportDue into the mode's due-support column of INTEZM. Reader binds the
 * institution parameter once for every query.
 */
#include "P2DueSupport.h"

#include "P2InspectionReportSql.h"
#include "P2Recalculation.h"
#include "P2ReferenceData.h"

#include <db/Database.h>

#include <QSqlQuery>

#include <algorithm>

namespace zorvat::p2 {

// Worked example: accepted support 1000000 and after-check support 900000 give vifizjav 100000,
// befizetendo 100000 and supportDue 900000. If the after-check support is higher, vifizjav is 0
// and all of the accepted support is due.
Repayment computeRepayment(const RepaymentInputs &in)
{
    Repayment r;
    r.vegkov = in.supportAfterCheck - in.supportAccepted;
    r.jarotam = in.supportAfterCheck;
    r.vifizjav = std::max(0.0, in.acceptedSupport - r.jarotam);
    r.befizetendo = std::min(in.acceptedSupport, r.vifizjav);
    r.ellelfogelszossz = in.acceptedUseValue + in.costDifferenceTotal;
    r.supportDue = std::max(0.0, in.acceptedSupport - r.befizetendo);
    // Becomes true only when befizetendo reaches the accepted support; with an after-check support
    // of 0 it is true.
    r.wholeSupportRepayable = in.acceptedSupport <= r.befizetendo;
    return r;
}

// Zero checked lines gives None, even with zero ordinary lines; equal counts give Full, and
// anything else Partial.
Completion completionOf(int checkedLines, int ordinaryLines)
{
    if (checkedLines == 0)
        return Completion::None;
    return checkedLines == ordinaryLines ? Completion::Full : Completion::Partial;
}

// Selector '1' gives ELFOG, '2' gives HELLELFOG, and any other character their difference: ELFOG
// 900000 and HELLELFOG 1000000 give 100000.
Result<double> P2ReportFigures::lineValue(int line, QChar selector) const
{
    const auto it = lines.constFind(line);
    if (it == lines.cend())
        return Error{QStringLiteral("Nem létező EBEV sor: %1").arg(line)};
    if (selector == QLatin1Char('1'))
        return it->elfog;
    if (selector == QLatin1Char('2'))
        return it->hellelfog;
    return it->hellelfog - it->elfog;
}

QString dueSupportColumn(const P2Mode &mode)
{
    return mode.column(QStringLiteral("P2_ELLALAPJANJAROTAM2"));
}

namespace {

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
        if (!query.next())
            if (Status s = db::Database::readEnd(query); !s)
                return s.error();
        return query;
    }
    Result<bool> hasRows(const QString &rowSourceSql)
    {
        // Runs a count over the row source, so a flag is true for one or more rows.
        auto v = m_database.scalar(reportsql::countOf(rowSourceSql), m_parameters);
        if (!v)
            return v.error();
        return v->toLongLong() > 0;
    }
    db::Database &database() { return m_database; }
    const QVariantMap &parameters() const { return m_parameters; }

private:
    db::Database &m_database;
    QVariantMap m_parameters;
};

} // namespace

Result<P2ReportFigures> readReportFigures(db::Database &database, const P2Mode &mode, int institutionId)
{
    // Recalculation runs first, so the lines and INTEZM values read below reflect the current
    // rows.
    if (Status s = recalcSettlement(database, mode, institutionId); !s)
        return s.error();

    Reader read(database, institutionId);
    P2ReportFigures f;
    {
        auto q = read.row(reportsql::elvegzes(mode));
        if (!q)
            return q.error();
        f.ordinaryLines = q->value(0).toInt();
        f.checkedLines = q->value(1).toInt();
        f.completion = completionOf(f.checkedLines, f.ordinaryLines);
    }
    {
        auto q = database.query(reportsql::ebev(mode), read.parameters());
        if (!q)
            return q.error();
        QSqlQuery &rows = q.value();
        // Lines are keyed by P2_EBEVSZOV_ID; a repeated ID keeps the last row read.
        while (rows.next())
            f.lines.insert(rows.value(QStringLiteral("P2_EBEVSZOV_ID")).toInt(),
                           {rows.value(QStringLiteral("ELFOG")).toDouble(), rows.value(QStringLiteral("HELLELFOG")).toDouble()});
        if (Status s = db::Database::readEnd(rows); !s)
            return s.error();
    }
    struct Flag {
        bool *into;
        QString sql;
    };
    QList<Flag> flags{{&f.differences, reportsql::eeb(mode)},
                      {&f.contributors, reportsql::tervk(mode)},
                      {&f.participants, reportsql::tervr(mode)}};
    // The training and programme-list flags are queried only outside the 2.3 mode; otherwise they
    // keep their initial values.
    if (!mode.isProgram23())
        flags << Flag{&f.training, reportsql::kepzes()} << Flag{&f.programmeList, reportsql::nj2()};
    for (const Flag &flag : std::as_const(flags)) {
        auto has = read.hasRows(flag.sql);
        if (!has)
            return has.error();
        *flag.into = *has;
    }
    {
        auto q = read.row(reportsql::afaViigMegall(mode));
        if (!q)
            return q.error();
        f.vatRefund = q->value(0).toLongLong() > 0;
        f.proportionalVatRefund = q->value(1).toLongLong() > 0;
    }

    RepaymentInputs &in = f.inputs;
    {
        auto q = read.row(QStringLiteral("select %1, %2 from INTEZM where ID=:IntID")
                              .arg(mode.column(QStringLiteral("P2_ELFOGOSSZ2")), mode.column(QStringLiteral("P2_ELFOGESZKERTEK2"))));
        if (!q)
            return q.error();
        // The INTEZM row is the only row whose absence is an error.
        if (!q->isValid())
            return Error{QStringLiteral("Nincs ilyen intézmény: %1").arg(institutionId)};
        in.acceptedSupport = q->value(0).toDouble();
        in.acceptedUseValue = q->value(1).toDouble();
    }
    {
        auto v = database.scalar(reportsql::ktgEltO(mode), read.parameters());
        if (!v)
            return v.error();
        in.costDifferenceTotal = v->toDouble();
    }
    // This first lookup reports a missing support line. After it succeeds, the second lookup of
    // the same line cannot fail, so its value() is taken directly.
    auto accepted = f.lineValue(lines::support, QLatin1Char('1'));
    if (!accepted)
        return accepted.error();
    in.supportAccepted = *accepted;
    in.supportAfterCheck = f.lineValue(lines::support, QLatin1Char('2')).value();
    f.repayment = computeRepayment(in);
    return f;
}

Status recalcDueSupport(db::Database &database, const P2Mode &mode, int institutionId)
{
    auto figures = readReportFigures(database, mode, institutionId);
    if (!figures)
        return figures.status();
    // Only supportDue is written back; the other repayment figures stay in memory.
    return database.execute(QStringLiteral("update INTEZM set %1=:Jarotam where ID=:IntID").arg(dueSupportColumn(mode)),
                            {{QStringLiteral("Jarotam"), figures->repayment.supportDue}, {QStringLiteral("IntID"), institutionId}});
}

} // namespace zorvat::p2
