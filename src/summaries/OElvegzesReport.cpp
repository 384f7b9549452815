/*
 * Builds the five institution lists and the open-items list of the inspection-progress report for
 * one scheme. prepare() drops and recreates a temporary work table from baseSql, and every list
 * source selects from that table, filtered by groupCondition. The open-items source is tied to
 * Ell4 and reads one institution through :IntID. The work table therefore has to exist before any
 * list is read.
 */
#include "OElvegzesReport.h"

#include <db/Database.h>
#include <db/Dataset.h>
#include <docgen/ReportProvider.h>

namespace zorvat::summaries {

namespace {

// One run's institutions with their counts; the five lists filter it, so the counts are
// computed once per run. Temporary: it belongs to the connection and goes with it.
const QString workTable = QStringLiteral("TMP_OELVEGZES");

const QHash<QString, db::FieldType> countTypes{{QStringLiteral("SZAM"), db::FieldType::Integer},
                                               {QStringLiteral("ELL"), db::FieldType::Integer}};

// The contract column is aliased SZSZ, so every scheme's rows carry the same column names; C is
// the counts subquery joined by the caller.
QString institutionColumns(const QString &contract)
{
    return QStringLiteral("I.ID, I.NEV, I.IRSZ, I.VAROS, I.CIM, I.%1 as SZSZ, C.SZAM, C.ELL").arg(contract);
}

} // namespace

OElvegzesReport::OElvegzesReport(SummaryScheme scheme) : CrossInstitutionReport(memberName(QStringLiteral("OElvegzes"), scheme)), m_scheme(scheme)
{
    // %1 is the work table and %2 an optional where clause. The ID and SZSZ keys order
    // institutions of equal name and the two sub-programme rows of one institution.
    const QString list = QStringLiteral("select * from %1 %2 order by NEV collate hu, ID, SZSZ");
    const QList<QPair<QString, Group>> lists{{QStringLiteral("INT"), Group::All},
                                             {QStringLiteral("Ell1"), Group::Full},
                                             {QStringLiteral("Ell2"), Group::Partly},
                                             {QStringLiteral("Ell3"), Group::None},
                                             {QStringLiteral("Ell4"), Group::Partly}};
    for (const auto &[name, group] : lists) {
        const QString condition = groupCondition(group);
        // All has an empty condition, so its statement carries no where clause.
        addRowSource(name, list.arg(workTable, condition.isEmpty() ? QString() : QStringLiteral("where ") + condition), {},
                     countTypes);
    }
    const bool assets = scheme == SummaryScheme::Program1;
    // The open-items source is tied to Ell4 by that source's name.
    addFollowingSource(assets ? QStringLiteral("NEE") : QStringLiteral("EEB"), openItemsSql(scheme), QStringLiteral("Ell4"));
    docgen::FieldFormats formats;
    // ELLENORZENDO is formatted by the unit held in the same row's DSPFORMAT column.
    formats.unitFields.insert(QStringLiteral("ELLENORZENDO"), QStringLiteral("DSPFORMAT"));
    setFieldFormats(formats);
}

// With SZAM 5: ELL 5 is Full, ELL 2 is Partly, ELL 0 is None. SZAM 0 with ELL 0 falls in no group
// but All, and SZAM 0 with ELL 3 counts as Partly.
QString OElvegzesReport::groupCondition(Group group)
{
    switch (group) {
    case Group::All:
        return {};
    case Group::Full:
        return QStringLiteral("SZAM>0 and SZAM=ELL");
    case Group::Partly:
        return QStringLiteral("SZAM<>ELL and ELL>0");
    case Group::None:
        return QStringLiteral("SZAM>0 and ELL=0");
    }
    return {};
}

QString OElvegzesReport::baseSql(SummaryScheme scheme)
{
    if (scheme == SummaryScheme::Program1)
        return QStringLiteral("select %1 from INTEZM I join (%2) C on C.INTEZM_ID=I.ID where I.SZERZSZ4 is not null")
            .arg(institutionColumns(QStringLiteral("SZERZSZ4")), assetCountsSql(AssetCount::Checked));
    QStringList parts;
    // One select per sub-programme, each with its own counts and contract column, united; an
    // institution with a contract in two parts gives two rows.
    for (const LineScheme &part : lineSchemes(scheme))
        parts << QStringLiteral("select %1 from INTEZM I join (%2) C on C.INTEZM_ID=I.ID where I.%3 is not null")
                     .arg(institutionColumns(part.contract), part.countsSql(), part.contract);
    return parts.join(QStringLiteral(" union all "));
}

QString OElvegzesReport::openItemsSql(SummaryScheme scheme)
{
    if (scheme == SummaryScheme::Program1)
        return QStringLiteral("select AVBSZAM, ESZKOZNEV, TIPUS, GYSZAM, LELTSZAM, BRERTEK from DT_AVB "
                              "where INTEZM_ID=:IntID and ESZKHIANY_ID=7 order by AVBSZAM, ID");
    const QList<LineScheme> parts = lineSchemes(scheme);
    QStringList selects;
    // Each part's lines are kept unless flagged in its notToCheck column or already checked; nulls
    // count as 0 in both.
    for (const LineScheme &part : parts)
        selects << QStringLiteral("select E.%1, S.CIMKE, S.SZOVEG, S.DSPFORMAT, E.ELLENORZENDO from %2 "
                                  "where E.INTEZM_ID=:IntID and coalesce(S.%3, 0)=0 and coalesce(E.ELLENORZOTT, 0)=0")
                       .arg(part.lineColumn, part.linesFrom(), part.notToCheck);
    // Column 1 is each part's line column, so the union is ordered by line across the parts.
    return selects.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1");
}

Status OElvegzesReport::prepare(docgen::ReportProvider &data)
{
    db::Database &database = data.database();
    // SQLite drops no table while a statement of the connection is still being read.
    db::Dataset::finishPendingReads(database);
    // Dropping first lets a second run on the same connection replace the previous run's table; a
    // failed drop returns before the create.
    if (Status s = database.executeRaw(QStringLiteral("DROP TABLE IF EXISTS %1").arg(workTable)); !s)
        return s;
    return database.executeRaw(QStringLiteral("CREATE TEMPORARY TABLE %1 AS %2").arg(workTable, baseSql(m_scheme)));
}

} // namespace zorvat::summaries
