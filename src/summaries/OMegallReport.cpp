/*
 * Builds the SQL behind the added-up findings and the added-up accepted declarations, and
 * registers it as row sources. OMegallReport gives Program #1 one asset listing (A) and every
 * other scheme a per-line sum (EEB). OBevallReport gives each scheme a per-line sum of HELLELFOG
 * (EB06). Both walk lineSchemes(scheme), build one SELECT per part and join the parts with union
 * all. Each prints its amount column in the unit named by the row's own DSPFORMAT.
 */
#include "OMegallReport.h"

namespace zorvat::summaries {

namespace {

const QString lineUnit = QStringLiteral("DSPFORMAT");

// Maps the single amount field to the DSPFORMAT column, so each row's value prints in the unit its
// own line declares.
docgen::FieldFormats amountsInLineUnit(const QString &field)
{
    docgen::FieldFormats formats;
    formats.unitFields.insert(field, lineUnit);
    return formats;
}

// The line columns every line summary groups by; ID is the line's own.
QString lineColumns(const LineScheme &part)
{
    // The part's own line column comes first, so "order by 1" in a one-part query sorts by line.
    // The other three describe the line and carry its unit.
    return QStringLiteral("E.%1, S.CIMKE, S.SZOVEG, S.DSPFORMAT").arg(part.lineColumn);
}

} // namespace

OMegallReport::OMegallReport(SummaryScheme scheme) : CrossInstitutionReport(memberName(QStringLiteral("OMegall"), scheme))
{
    // Program #1 has no declaration lines, so it gets only the asset listing and no unit formats.
    if (scheme == SummaryScheme::Program1) {
        addRowSource(QStringLiteral("A"), assetsSql(), {},
                     {{QStringLiteral("MALL"), db::FieldType::Integer}, {QStringLiteral("SZKK"), db::FieldType::Integer}});
        return;
    }
    addRowSource(QStringLiteral("EEB"), linesSql(scheme), {}, {{QStringLiteral("HELL"), db::FieldType::Float}});
    setFieldFormats(amountsInLineUnit(QStringLiteral("HELL")));
}

QString OMegallReport::assetsSql()
{
    return QStringLiteral(
               "select A.*, I.NEV as INTNEV, A.TELJFIGYERTEK as ERTEK, "
               "case when A.ELOTALALT=1 then 'I' end as ELOTAL, "
               "case when A.FOKSZLAMAS=1 then 'I' when A.FOKSZLA5=1 then 'K' end as NBK, "
               "case when A.HASZNALATBAN=1 then 'I' end as HASZN, "
               "case when A.POTLO=1 then 'P' end as POT, "
               "(select K.SORSZAM from DT_KODOK K where K.ID=A.DT_MUSZAKIALL_ID) as MALL, "
               "(select K.SORSZAM from DT_KODOK K where K.ID=A.DT_SZKHASZN_ID) as SZKK, "
               "case when exists (select 1 from DT_HASZNALT H where H.INTEZM_ID=A.INTEZM_ID and H.AVBSZAM=A.AVBSZAM) "
               "then 'N' else 'I' end as UJ, "
               // The trade row with the lowest ID names the asset's trade. Found by its ID rather
               // than "order by ID limit 1": with stale statistics PostgreSQL walked every trade
               // row in ID order for each asset instead of using the DT_AVB_ID index.
               "(select coalesce(O.MEGNEVEZES, G.NEV) from DT_AVBOKJ T left join OKJ O on O.ID=T.OKJ_ID "
               "left join SZMCSOP G on G.ID=T.SZMCSOP_ID "
               "where T.ID=(select min(T1.ID) from DT_AVBOKJ T1 where T1.DT_AVB_ID=A.ID)) as SZAKMANEV "
               "from DT_AVB A join INTEZM I on I.ID=A.INTEZM_ID "
               "where A.INTEZM_ID in (select C.INTEZM_ID from (%1) C where C.ELL>0) "
               "order by A.INTEZM_ID, A.AVBSZAM, A.ID")
        .arg(assetCountsSql(AssetCount::Viewable));
}

QString OMegallReport::linesSql(SummaryScheme scheme)
{
    QStringList parts;
    for (const LineScheme &part : lineSchemes(scheme)) {
        const QString columns = lineColumns(part);
        // Only a part whose sub-programme number is above 0 gets an ALPRG column, and it is placed
        // before the line columns. That makes the line column column 2, which is why a multi-part
        // query orders by 2, 1: line first, then sub-programme.
        const QString subProgramme = part.subProgramme > 0 ? QStringLiteral("%1 as ALPRG, ").arg(part.subProgramme) : QString();
        // Example: a computed line (SZAMITOTT=1) with HELLELFOG 100 and ELLENORZENDO 80 adds 20,
        // while a line whose SZAMITOTT is NULL or 0 adds its HELL. The where clause keeps rows
        // with a non-zero HELL and computed rows whose two amounts differ.
        parts << QStringLiteral(
                             "select %4%1, sum(case when coalesce(S.SZAMITOTT, 0)=0 then E.HELL else E.HELLELFOG-E.ELLENORZENDO end) as HELL "
                             "from %2 where E.INTEZM_ID in (%3) "
                             "and (coalesce(E.HELL, 0)<>0 or (S.SZAMITOTT=1 and E.ELLENORZENDO<>E.HELLELFOG)) "
                             "group by %1")
                             .arg(columns, part.linesFrom(), part.inspectedIdsSql(), subProgramme);
    }
    return parts.join(QStringLiteral(" union all ")) +
           (parts.size() > 1 ? QStringLiteral(" order by 2, 1") : QStringLiteral(" order by 1"));
}

OBevallReport::OBevallReport(SummaryScheme scheme) : CrossInstitutionReport(memberName(QStringLiteral("OBevall"), scheme))
{
    addRowSource(QStringLiteral("EB06"), linesSql(scheme), {}, {{QStringLiteral("HELLELFOG"), db::FieldType::Float}});
    setFieldFormats(amountsInLineUnit(QStringLiteral("HELLELFOG")));
}

QString OBevallReport::linesSql(SummaryScheme scheme)
{
    QStringList parts;
    QString lineColumn;
    for (const LineScheme &part : lineSchemes(scheme)) {
        // Each pass overwrites lineColumn, so the outer grouping uses the last part's line column.
        // The union therefore lines up only when every part names its line column the same way.
        lineColumn = part.lineColumn;
        parts << QStringLiteral("select %1, sum(E.HELLELFOG) as HELLELFOG from %2 where E.INTEZM_ID in (%3) group by %1")
                     .arg(lineColumns(part), part.linesFrom(), part.inspectedIdsSql());
    }
    // A single part needs no second grouping, because its rows are already one per line.
    if (parts.size() == 1)
        return parts.first() + QStringLiteral(" order by 1");
    // The sub-programmes' sums added per line.
    return QStringLiteral("select P.%1, P.CIMKE, P.SZOVEG, P.DSPFORMAT, sum(P.HELLELFOG) as HELLELFOG from (%2) P "
                          "group by P.%1, P.CIMKE, P.SZOVEG, P.DSPFORMAT order by 1")
        .arg(lineColumn, parts.join(QStringLiteral(" union all ")));
}

} // namespace zorvat::summaries
