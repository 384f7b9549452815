/*
 * Builds the headcount summaries of three schemes, either as totals over all inspected
 * institutions or per institution. Every statement builder takes an institution restriction,
 * either an ID-list statement or ":IntID", which restriction() turns into an in-list or an
 * equality, so the same builders serve both scopes. Program #1 reads DT_LETSZ and DT_SZLETSZ,
 * Program #3 reads FT_LETSZ by period, and Program #1Volt sums the averages of OKJATLAGLETSZAM or
 * OI_OKJATLAGLETSZAM. In per-institution scope the figure sources depend on institution lists:
 * Program #1 links to two copies of one list, and the other schemes follow a single list.
 */
#include "OLetszamReport.h"

namespace zorvat::summaries {

namespace {

// The Program #1 headcount columns, summed by headcountSums and listed raw per institution.
const QStringList headcounts{QStringLiteral("TAM1"), QStringLiteral("OSSZ1"), QStringLiteral("TAM2"), QStringLiteral("TERV2"),
                             QStringLiteral("OSSZ2"), QStringLiteral("TAM3"), QStringLiteral("OSSZ3")};
// Program #3's split figures, all read as integers.
const QStringList periodFigures{QStringLiteral("OSSZ1"), QStringLiteral("NELF1"), QStringLiteral("OSSZ2"), QStringLiteral("NELF2")};
// Program #1Volt's average columns, summed and read as floats with two decimals.
const QStringList averages{QStringLiteral("TANSZ"), QStringLiteral("EM"), QStringLiteral("EGYEB"), QStringLiteral("OSSZ")};

// "sum(L.TAM1) as TAM1, …, <change> as VALT"
QString headcountSums()
{
    QStringList columns;
    for (const QString &c : headcounts)
        columns << QStringLiteral("sum(L.%1) as %1").arg(c);
    // VALT is text: the rounded percent change from the TAM1 total to the TAM3 total, or "-" when
    // the TAM1 total is not above 0.
    columns << OLetszamReport::percentChangeSql(QStringLiteral("sum(L.TAM1)"), QStringLiteral("sum(L.TAM3)")) + QStringLiteral(" as VALT");
    return columns.join(QStringLiteral(", "));
}

QString averageSums()
{
    QStringList columns;
    for (const QString &c : averages)
        columns << QStringLiteral("sum(V.%1) as %1").arg(c);
    return columns.join(QStringLiteral(", "));
}

// Program #3: a headcount row's figures split by period: OSSZ1, NELF1 in period 1, OSSZ2, NELF2
// in any other; the other period's are 0.
QString periodColumns()
{
    // A row whose IDOSZAK is anything but 1, null included, counts as period 2.
    return QStringLiteral("case when L.IDOSZAK=1 then L.OSSZLETSZ else 0 end as OSSZ1, "
                          "case when L.IDOSZAK=1 then L.NEMELFLETSZ else 0 end as NELF1, "
                          "case when L.IDOSZAK=1 then 0 else L.OSSZLETSZ end as OSSZ2, "
                          "case when L.IDOSZAK=1 then 0 else L.NEMELFLETSZ end as NELF2");
}

// "sum(…) as OSSZ1, …, <change of OSSZ from period 1 to 2> as VALT"
QString periodSums()
{
    // These sums are also fed to percentChangeSql, so VALT compares the OSSZ of period 1 with that
    // of period 2.
    const QString osszI = QStringLiteral("sum(case when L.IDOSZAK=1 then L.OSSZLETSZ else 0 end)");
    const QString osszII = QStringLiteral("sum(case when L.IDOSZAK=1 then 0 else L.OSSZLETSZ end)");
    return QStringLiteral("%1 as OSSZ1, sum(case when L.IDOSZAK=1 then L.NEMELFLETSZ else 0 end) as NELF1, "
                          "%2 as OSSZ2, sum(case when L.IDOSZAK=1 then 0 else L.NEMELFLETSZ end) as NELF2, %3 as VALT")
        .arg(osszI, osszII, OLetszamReport::percentChangeSql(osszI, osszII));
}

// A headcount row with its group, the group's school year and its profession.
const QString groupRows = QStringLiteral("FT_LETSZ L join FT_OKTCSOP C on C.ID=L.FT_OKTCSOP_ID left join OKJ O on O.ID=C.OKJ_ID");

// The rows of the institutions named by `institutions`: an ID list statement or ":IntID".
QString restriction(const QString &alias, const QString &institutions)
{
    // ("L", ":IntID") gives "L.INTEZM_ID=:IntID"; ("Z", "select I.ID from …") gives "Z.INTEZM_ID
    // in (select I.ID from …)".
    if (institutions.startsWith(QLatin1Char(':')))
        return QStringLiteral("%1.INTEZM_ID=%2").arg(alias, institutions);
    return QStringLiteral("%1.INTEZM_ID in (%2)").arg(alias, institutions);
}

// Maps each name to Integer; integerTypes and floatTypes build the type table passed with a row
// source.
QHash<QString, db::FieldType> integerTypes(QStringList names)
{
    QHash<QString, db::FieldType> types;
    for (const QString &n : names)
        types.insert(n, db::FieldType::Integer);
    return types;
}

QHash<QString, db::FieldType> floatTypes(const QStringList &names)
{
    QHash<QString, db::FieldType> types;
    for (const QString &n : names)
        types.insert(n, db::FieldType::Float);
    return types;
}

// INT1 and INT2 carry the same Program #1 list; INT is the list of the other schemes.
const QString institutions1 = QStringLiteral("INT1");
const QString institutions2 = QStringLiteral("INT2");
const QString institutionList = QStringLiteral("INT");
// The parameter that every per-institution statement restricts by, bound from a list's ID.
const QString intId = QStringLiteral(":IntID");

} // namespace

OLetszamReport::OLetszamReport(SummaryScheme scheme, Scope scope)
    : CrossInstitutionReport(memberName(scope == Scope::Totals ? QStringLiteral("OLetszam") : QStringLiteral("OReszlLetszam"), scheme))
{
    if (scheme == SummaryScheme::Program1) {
        // VALT is left out because it is text.
        const auto sumTypes = integerTypes(headcounts + QStringList{QStringLiteral("VTLDB"), QStringLiteral("DARAB"),
                                                                     QStringLiteral("LETSZ1"), QStringLiteral("LETSZ2"),
                                                                     QStringLiteral("LETSZ3")});
        // Each source turns a restriction into its statement. L1 and L2 also take the scope; the
        // totals and trade-group sources are built the same in both scopes.
        const QList<QPair<QString, std::function<QString(const QString &)>>> sources{
            {QStringLiteral("L1"), [scope](const QString &i) { return tradesSql(i, scope); }},
            {QStringLiteral("L1O"), totalsSql},
            {QStringLiteral("L1SZ"), tradeGroupsSql},
            {QStringLiteral("L2"), [scope](const QString &i) { return contractKindsSql(i, scope); }},
            {QStringLiteral("L2O"), contractTotalsSql}};
        if (scope == Scope::Totals) {
            // Totals cover institutions counted with viewable assets, while the per-institution
            // lists below use those with checked ones.
            const QString ids = program1InstitutionIdsSql(AssetCount::Viewable);
            for (const auto &[name, sql] : sources)
                addRowSource(name, sql(ids), {}, sumTypes);
            return;
        }
        // The same institutions twice, so that the template can walk them twice.
        const QString list = QStringLiteral("select I.ID, I.NEV, I.SZERZSZ4 from INTEZM I where I.ID in (%1) order by I.ID")
                                 .arg(program1InstitutionIdsSql(AssetCount::Checked));
        addRowSource(institutions1, list);
        addRowSource(institutions2, list);
        // Each source binds IntID from the ID of either list.
        for (const auto &[name, sql] : sources)
            addRowSource(name, sql(intId),
                         {docgen::LinkedParameter{QStringLiteral("IntID"), institutions1, QStringLiteral("ID")},
                          docgen::LinkedParameter{QStringLiteral("IntID"), institutions2, QStringLiteral("ID")}},
                         sumTypes);
        return;
    }
    if (scheme == SummaryScheme::Program3) {
        const auto types = integerTypes(periodFigures);
        const LineScheme part = LineScheme::program3();
        if (scope == Scope::Totals) {
            // Totals restrict by the inspected-institution statement directly, so all inspected
            // institutions are summed in one set of rows.
            const QString ids = part.inspectedIdsSql();
            addRowSource(QStringLiteral("L1"), groupHeadcountsSql(ids, scope), {}, types);
            addRowSource(QStringLiteral("L1O"), periodTotalsSql(ids), {}, types);
            addRowSource(QStringLiteral("L1SZ"), periodsByProfessionSql(ids), {}, types);
            return;
        }
        addRowSource(institutionList, QStringLiteral("select I.ID, I.NEV, I.SZERZSZ33 from INTEZM I where I.ID in (%1) order by I.ID")
                                           .arg(part.inspectedIdsSql()));
        addFollowingSource(QStringLiteral("L1"), groupHeadcountsSql(intId, scope), institutionList, Reopen::OnUse, types);
        addFollowingSource(QStringLiteral("L1O"), periodTotalsSql(intId), institutionList, Reopen::OnUse, types);
        addFollowingSource(QStringLiteral("L1SZ"), periodsByProfessionSql(intId), institutionList, Reopen::OnUse, types);
        return;
    }
    // Program #1Volt: averages with two decimals.
    const auto types = floatTypes(averages);
    docgen::FieldFormats formats;
    formats.twoDecimalNames = averages;
    setFieldFormats(formats);
    if (scope == Scope::Totals) {
        // Totals read the OI_OKJATLAGLETSZAM table itself as the row set, with no restriction.
        const QString all = QStringLiteral("OI_OKJATLAGLETSZAM");
        addRowSource(QStringLiteral("L1"), averagesByQualificationSql(all), {}, types);
        addRowSource(QStringLiteral("L1O"), averagesTotalSql(all), {}, types);
        addRowSource(QStringLiteral("L1SZ"), averagesByTradeGroupSql(all), {}, types);
        return;
    }
    const LineScheme part = LineScheme::program1Volt();
    // This list is ordered by name, while the other schemes' lists are ordered by ID.
    addRowSource(institutionList, QStringLiteral("select I.ID, I.NEV, I.SZERZSZ1 from INTEZM I where I.ID in (%1) "
                                                  "order by I.NEV collate hu, I.ID")
                                       .arg(part.inspectedIdsSql()));
    // A subquery of one institution's rows stands where the totals put the table name, so the same
    // aggregate builders serve both scopes.
    const QString one = QStringLiteral("(select * from OKJATLAGLETSZAM where INTEZM_ID=:IntID)");
    addFollowingSource(QStringLiteral("L1"), averagesByQualificationSql(one), institutionList, Reopen::OnUse, types);
    addFollowingSource(QStringLiteral("L1O"), averagesTotalSql(one), institutionList, Reopen::OnUse, types);
    addFollowingSource(QStringLiteral("L1SZ"), averagesByTradeGroupSql(one), institutionList, Reopen::OnUse, types);
}

// With tam1 40 and tam3 50, (10000+40)/80 is 125 after the integer division, minus 100 gives '25'.
// With tam3 30, 6040/80 is 75, giving '-25'. A tam1 of 0 or null gives '-'.
QString OLetszamReport::percentChangeSql(const QString &tam1, const QString &tam3)
{
    // round(tam3 / tam1, 2) × 100 = round(100 × tam3 / tam1) = (200 × |tam3| + tam1) div (2 × tam1), signed.
    return QStringLiteral("case when coalesce(%1, 0)>0 then cast(case when %2>=0 then (200*%2+%1)/(2*%1) "
                          "else -((-200*%2+%1)/(2*%1)) end-100 as varchar(20)) else '-' end")
        .arg(tam1, tam3);
}

// An institution counts only with a Program #1 contract number and an ELL above 0 in the chosen
// asset count.
QString OLetszamReport::program1InstitutionIdsSql(AssetCount count)
{
    return QStringLiteral("select I.ID from INTEZM I join (%1) C on C.INTEZM_ID=I.ID where I.SZERZSZ4 is not null and C.ELL>0")
        .arg(assetCountsSql(count));
}

QString OLetszamReport::tradesSql(const QString &institutions, Scope scope)
{
    // A row without OKJ_ID shows its trade group ID as text in OKJ_ID.
    const QString trade = QStringLiteral("coalesce(L.OKJ_ID, cast(L.SZMCSOP_ID as varchar(13)))");
    if (scope == Scope::PerInstitution) {
        QStringList columns;
        for (const QString &c : headcounts)
            columns << QStringLiteral("L.") + c;
        // One row per DT_LETSZ row, with its own VALT and with VTL as "Igen" or "Nem".
        return QStringLiteral("select L.ID, %1 as OKJ_ID, L.SZMCSOP_ID, L.SZAKMANEV, %2, %3 as VALT, "
                              "case when L.VOLTTAMLETSZ=1 then 'Igen' else 'Nem' end as VTL "
                              "from DT_LETSZ L where %4 order by L.SZMCSOP_ID, L.ID")
            .arg(trade, columns.join(QStringLiteral(", ")), percentChangeSql(QStringLiteral("L.TAM1"), QStringLiteral("L.TAM3")),
                 restriction(QStringLiteral("L"), institutions));
    }
    // Grouping is by the stored OKJ_ID, so rows without one that share a trade group and name are
    // merged under the group ID.
    return QStringLiteral("select %1 as OKJ_ID, L.SZMCSOP_ID, L.SZAKMANEV, %2 from DT_LETSZ L where %3 "
                          "group by L.OKJ_ID, L.SZMCSOP_ID, L.SZAKMANEV order by L.SZMCSOP_ID, L.SZAKMANEV collate hu, L.OKJ_ID")
        .arg(trade, headcountSums(), restriction(QStringLiteral("L"), institutions));
}

QString OLetszamReport::totalsSql(const QString &institutions)
{
    // A single row: VTLDB counts the rows flagged VOLTTAMLETSZ=1 and DARAB counts all rows; with
    // no rows the sums are null and DARAB is 0.
    return QStringLiteral("select %1, sum(case when L.VOLTTAMLETSZ=1 then 1 else 0 end) as VTLDB, count(*) as DARAB "
                          "from DT_LETSZ L where %2")
        .arg(headcountSums(), restriction(QStringLiteral("L"), institutions));
}

QString OLetszamReport::tradeGroupsSql(const QString &institutions)
{
    // The left join keeps a trade group ID missing from SZMCSOP, with a null name.
    return QStringLiteral("select L.SZMCSOP_ID, G.NEV as SZMCSOPNEV, %1 from DT_LETSZ L left join SZMCSOP G on G.ID=L.SZMCSOP_ID "
                          "where %2 group by L.SZMCSOP_ID, G.NEV order by L.SZMCSOP_ID")
        .arg(headcountSums(), restriction(QStringLiteral("L"), institutions));
}

QString OLetszamReport::contractKindsSql(const QString &institutions, Scope scope)
{
    // Per institution each DT_SZLETSZ row is listed; the totals sum LETSZ1 to LETSZ3 per contract
    // kind.
    if (scope == Scope::PerInstitution)
        return QStringLiteral("select Z.ID, Z.DT_SZFAJTA_ID, K.NEV, Z.LETSZ1, Z.LETSZ2, Z.LETSZ3 from DT_SZLETSZ Z "
                              "left join DT_KODOK K on K.ID=Z.DT_SZFAJTA_ID where %1 order by Z.DT_SZFAJTA_ID, Z.ID")
            .arg(restriction(QStringLiteral("Z"), institutions));
    return QStringLiteral("select Z.DT_SZFAJTA_ID, K.NEV, sum(Z.LETSZ1) as LETSZ1, sum(Z.LETSZ2) as LETSZ2, sum(Z.LETSZ3) as LETSZ3 "
                          "from DT_SZLETSZ Z left join DT_KODOK K on K.ID=Z.DT_SZFAJTA_ID where %1 "
                          "group by Z.DT_SZFAJTA_ID, K.NEV order by Z.DT_SZFAJTA_ID")
        .arg(restriction(QStringLiteral("Z"), institutions));
}

QString OLetszamReport::contractTotalsSql(const QString &institutions)
{
    // One row of the three LETSZ totals over all restricted rows.
    return QStringLiteral("select sum(Z.LETSZ1) as LETSZ1, sum(Z.LETSZ2) as LETSZ2, sum(Z.LETSZ3) as LETSZ3 from DT_SZLETSZ Z where %1")
        .arg(restriction(QStringLiteral("Z"), institutions));
}

QString OLetszamReport::averagesByQualificationSql(const QString &rows)
{
    // `rows` is a table name or a parenthesized subquery, aliased V; its rows are summed per
    // qualification.
    return QStringLiteral("select V.OKJ_ID, O.MEGNEVEZES as SZAKMANEV, %1 from %2 V left join OKJ O on O.ID=V.OKJ_ID "
                          "group by V.OKJ_ID, O.MEGNEVEZES order by V.OKJ_ID")
        .arg(averageSums(), rows);
}

QString OLetszamReport::averagesTotalSql(const QString &rows)
{
    return QStringLiteral("select %1 from %2 V").arg(averageSums(), rows);
}

QString OLetszamReport::averagesByTradeGroupSql(const QString &rows)
{
    // The trade group comes from the qualification's OKJ record, so averages without a known
    // OKJ_ID fall in a null group.
    return QStringLiteral("select O.SZMCSOP_ID, G.NEV as SZMCSOPNEV, %1 from %2 V left join OKJ O on O.ID=V.OKJ_ID "
                          "left join SZMCSOP G on G.ID=O.SZMCSOP_ID group by O.SZMCSOP_ID, G.NEV order by O.SZMCSOP_ID")
        .arg(averageSums(), rows);
}

QString OLetszamReport::groupHeadcountsSql(const QString &institutions, Scope scope)
{
    // Per institution the rows are ordered by period, qualification and group name. The totals add
    // the institution's name and ID and order by them within a qualification.
    if (scope == Scope::PerInstitution)
        return QStringLiteral("select L.ID, L.IDOSZAK, C.OKJ_ID, O.MEGNEVEZES as SZAKMANEV, C.NEV as OKTCSOPNEV, E.NEV as EVFOLYNEV, %1 "
                              "from %2 left join FT_KODOK E on E.ID=C.FT_EVFOLY_ID where %3 "
                              "order by L.IDOSZAK, C.OKJ_ID, C.NEV collate hu, L.ID")
            .arg(periodColumns(), groupRows, restriction(QStringLiteral("L"), institutions));
    // The inner join on INTEZM drops headcount rows whose institution is missing there.
    return QStringLiteral("select L.ID, L.INTEZM_ID, I.NEV as INTNEV, L.IDOSZAK, C.OKJ_ID, O.MEGNEVEZES as SZAKMANEV, "
                          "C.NEV as OKTCSOPNEV, E.NEV as EVFOLYNEV, %1 "
                          "from %2 left join FT_KODOK E on E.ID=C.FT_EVFOLY_ID join INTEZM I on I.ID=L.INTEZM_ID where %3 "
                          "order by L.IDOSZAK, C.OKJ_ID, I.NEV collate hu, L.INTEZM_ID, C.NEV collate hu, L.ID")
        .arg(periodColumns(), groupRows, restriction(QStringLiteral("L"), institutions));
}

QString OLetszamReport::periodTotalsSql(const QString &institutions)
{
    // Always one row of period sums, even when no headcount rows match.
    return QStringLiteral("select %1 from %2 where %3").arg(periodSums(), groupRows, restriction(QStringLiteral("L"), institutions));
}

QString OLetszamReport::periodsByProfessionSql(const QString &institutions)
{
    // Grouped by the group's qualification; rows whose group has no OKJ_ID form one group with a
    // null OKJ_ID.
    return QStringLiteral("select C.OKJ_ID, O.MEGNEVEZES as SZAKMANEV, %1 from %2 where %3 "
                          "group by C.OKJ_ID, O.MEGNEVEZES order by C.OKJ_ID")
        .arg(periodSums(), groupRows, restriction(QStringLiteral("L"), institutions));
}

} // namespace zorvat::summaries
