/*
 * Produces the SQL text of each row source of the inspection report. Every query is bound to the
 * institution through :IntID, and mr also through :EbevszovID. The mode supplies the settlement
 * table, findings table, line and area filters, column names and the ALPRG number. Shared
 * fragments keep related sources consistent: linesFrom for settlement lines, notComputed for line
 * kinds, ktgEltRows for both the cost-difference list and its total, and statementList for the
 * detail lists of the statement. countOf wraps any source's SQL so that its rows can be counted.
 */
#include "P2InspectionReportSql.h"

#include "P2CostColumns.h"

namespace zorvat::p2::reportsql {

namespace {

// The mode's settlement lines joined to the catalogue: "from P21_EBEV EB join P2_EBEVSZOV ESZ ...".
QString linesFrom(const P2Mode &mode)
{
    // Only %1 and %2 are replaced here. :IntID stays a named parameter, bound when the query runs.
    return QStringLiteral(" from %1 EB join P2_EBEVSZOV ESZ on ESZ.ID=EB.P2_EBEVSZOV_ID and %2 where EB.INTEZM_ID=:IntID")
        .arg(mode.settlementTable(), mode.lineFilter());
}

// A catalogue line whose SZAMITOTT is null counts as not computed.
const QString notComputed = QStringLiteral("coalesce(ESZ.SZAMITOTT, 0)=0");

// A planning row is kept when any of six measures is nonzero (planned or actual headcount, days or
// hours for the given role). Example: "KOZR" tests T.TERVKOZRLETSZ through T.MEGVKOZRORA. Rows are
// restricted to the mode's areas.
QString planned(const P2Mode &mode, const char *who)
{
    QStringList any;
    for (const char *when : {"TERV", "MEGV"})
        for (const char *measure : {"LETSZ", "NAP", "ORA"})
            any << QStringLiteral("coalesce(T.%1%2%3, 0)<>0").arg(QLatin1String(when), QLatin1String(who), QLatin1String(measure));
    return QStringLiteral("select T.*, P.NEV as PRGNEV from P2_TERV T left join P2_PRG P on P.ID=T.P2_PRG_ID "
                          "where T.INTEZM_ID=:IntID and %1 and (%2) order by T.P2_FTER_ID, coalesce(P.NEV, '') collate hu, T.ID")
        .arg(mode.areaFilter(QStringLiteral("T.P2_FTER_ID")), any.join(QStringLiteral(" or ")));
}

// Three branches are joined with union all: material costs, personnel costs, and findings marked
// FELJEGYZES. Rows with correctionReason are excluded from all three. The result columns take the
// names of the first branch.
QString ktgEltRows(const P2Mode &mode)
{
    const QString reason = QString::number(correctionReason);
    return QStringLiteral(
               "select D.SZLASZAM as BIZSZAM, PN.NEV as MEGBIZOTT, K.NEV as OK, D.EMOSSZKTG as OSSZEG from P2_DOLKTG D "
               "left join P2_PNR PN on PN.ID=D.P2_PNR_ID left join P2_KODOK K on K.ID=D.P2_MEGALLMOD_ID "
               "where D.INTEZM_ID=:IntID and D.P2_MEGALLMOD_ID<>%2 "
               "union all "
               "select S.MBIZSZERZ, PN.NEV, K.NEV, S.EMOSSZKTG from P2_SZEMKTG S "
               "left join P2_PNR PN on PN.ID=S.P2_PNR_ID left join P2_KODOK K on K.ID=S.P2_MEGALLMOD_ID "
               "where S.INTEZM_ID=:IntID and S.P2_MEGALLMOD_ID<>%2 "
               "union all "
               "select M.BIZSZAM, '', K.NEV, M.KIFOGOSSZEG from %1 M left join P2_KODOK K on K.ID=M.P2_MEGALLMOD_ID "
               "where M.INTEZM_ID=:IntID and coalesce(M.FELJEGYZES, 0)<>0 and M.P2_MEGALLMOD_ID<>%2")
        .arg(mode.findingsTable(), reason);
}

} // namespace

// Aggregates without grouping, so it always returns one row. coalesce turns the null sums of an
// institution with no lines into 0 and 0.
QString elvegzes(const P2Mode &mode)
{
    return QStringLiteral("select coalesce(sum(case when %1 then 1 else 0 end), 0) as SZAM, "
                          "coalesce(sum(case when coalesce(EB.ELLENORZOTT, 0)<>0 then 1 else 0 end), 0) as ELL")
               .arg(notComputed)
        + linesFrom(mode);
}

QString ebev(const P2Mode &mode)
{
    return QStringLiteral("select EB.*, ESZ.CIMKE") + linesFrom(mode) + QStringLiteral(" order by EB.P2_EBEVSZOV_ID");
}

// For lines that are not computed, the stored HELL is used. For computed lines, HELL is HELLELFOG
// − ELLENORZENDO. Example: a computed line with ELLENORZENDO 100 and HELLELFOG 80 is listed with
// -20, even when its HELL column is 0.
QString eeb(const P2Mode &mode)
{
    return QStringLiteral("select ESZ.CIMKE, ESZ.SZOVEG, ESZ.DSPFORMAT, case when %1 then EB.HELL "
                          "else coalesce(EB.HELLELFOG, 0)-coalesce(EB.ELLENORZENDO, 0) end as HELL")
               .arg(notComputed)
        + linesFrom(mode)
        + QStringLiteral(" and (coalesce(EB.HELL, 0)<>0 or (not %1 and coalesce(EB.ELLENORZENDO, 0)<>coalesce(EB.HELLELFOG, 0))) "
                         "order by EB.P2_EBEVSZOV_ID")
              .arg(notComputed);
}

// Lists each catalogue line that has at least one finding other than a correction. Its ID feeds
// the :EbevszovID of mr.
QString mell(const P2Mode &mode)
{
    return QStringLiteral("select distinct ESZ.CIMKE, ESZ.SZOVEG, ESZ.ID from %1 M join P2_EBEVSZOV ESZ on ESZ.ID=M.P2_EBEVSZOV_ID "
                          "where M.INTEZM_ID=:IntID and M.P2_MEGALLMOD_ID<>%2 order by ESZ.CIMKE, ESZ.ID")
        .arg(mode.findingsTable())
        .arg(correctionReason);
}

QString mr(const P2Mode &mode)
{
    return QStringLiteral("select M.*, ESZ.CIMKE, ESZ.SZOVEG from %1 M join P2_EBEVSZOV ESZ on ESZ.ID=M.P2_EBEVSZOV_ID "
                          "where M.INTEZM_ID=:IntID and M.P2_EBEVSZOV_ID=:EbevszovID and M.P2_MEGALLMOD_ID<>%2 "
                          "order by M.SORSZAM, M.ID")
        .arg(mode.findingsTable())
        .arg(correctionReason);
}

QString eb06(const P2Mode &mode)
{
    return QStringLiteral("select EB.*, ESZ.CIMKE, ESZ.SZOVEG, ESZ.DSPFORMAT") + linesFrom(mode)
        + QStringLiteral(" order by EB.P2_EBEVSZOV_ID");
}

// Always one row. Unlike mell, these counts do not exclude correctionReason findings.
QString afaViigMegall(const P2Mode &mode)
{
    return QStringLiteral("select coalesce(sum(case when P2_MEGALLMOD_ID=105 then 1 else 0 end), 0) as VOLTAFAVIIG, "
                          "coalesce(sum(case when P2_MEGALLMOD_ID=113 then 1 else 0 end), 0) as VOLTARAFAVIIG "
                          "from %1 where INTEZM_ID=:IntID")
        .arg(mode.findingsTable());
}

QString tervk(const P2Mode &mode)
{
    return planned(mode, "KOZR");
}

QString tervr(const P2Mode &mode)
{
    return planned(mode, "RESZV");
}

QString ktgElt(const P2Mode &mode)
{
    // Rows without a document number first, on both engines.
    return QStringLiteral("select * from (%1) X order by coalesce(X.BIZSZAM, '') collate hu, coalesce(X.OK, '') collate hu, X.OSSZEG")
        .arg(ktgEltRows(mode));
}

// Sums the same rows that ktgElt lists, and gives 0 when there are none.
QString ktgEltO(const P2Mode &mode)
{
    return QStringLiteral("select coalesce(sum(X.OSSZEG), 0) as OSSZEG from (%1) X").arg(ktgEltRows(mode));
}

// RESZTVDB counts training rows per area, programme and language.
QString kepzes()
{
    return QStringLiteral("select K.P2_FTER_ID, P.NEV as PRGNEV, count(*) as RESZTVDB, N.NEV as NYELV from P21_KEPZES K "
                          "left join P2_PRG P on P.ID=K.P2_PRG_ID left join P2_KODOK N on N.ID=K.P2_NYELV_ID "
                          "where K.INTEZM_ID=:IntID group by K.P2_FTER_ID, P.NEV, N.NEV order by K.P2_FTER_ID, coalesce(P.NEV, '') collate hu, coalesce(N.NEV, '') collate hu");
}

QString nj2()
{
    return QStringLiteral("select * from P2_PRG where INTEZM_ID=:IntID order by coalesce(NEV, '') collate hu, ID");
}

namespace {

// Only the value 1 gives 'Igen'; null and every other value give 'Nem'.
QString yesNo(const QString &column)
{
    return QStringLiteral("case when %1=1 then 'Igen' else 'Nem' end").arg(column);
}

// A detail list of the institution statement, kept apart per scheme by ALPRG.
QString statementList(const QString &table, const P2Mode &mode, const QString &extra = {}, const QString &order = QStringLiteral("ID"))
{
    // The order is appended after "S.", so "NEV collate hu, S.ID" becomes "S.NEV collate hu,
    // S.ID".
    return QStringLiteral("select S.*%1 from %2 S where S.INTEZM_ID=:IntID and S.ALPRG=%3 order by S.%4")
        .arg(extra, table)
        .arg(mode.number())
        .arg(order);
}

} // namespace

QString av(const P2Mode &mode)
{
    return statementList(QStringLiteral("P2_SZERZVALT"), mode, QStringLiteral(", ") + yesNo(QStringLiteral("S.IRASBERT")) + QStringLiteral(" as IE"));
}

QString b2(const P2Mode &mode)
{
    return QStringLiteral("select E.SZLASZAM, E.SZALLITONEV, E.BRERTEK, K.NEV as OK from P2_SZLAELT E "
                          "left join DT_KODOK K on K.ID=E.P2_AVBELTOK_ID where E.INTEZM_ID=:IntID and E.ALPRG=%1 "
                          "order by coalesce(E.SZLASZAM, '') collate hu, E.ID")
        .arg(mode.number());
}

QString b4(const P2Mode &mode)
{
    // The inner join with the bit codes of group 6 yields one row per set bit of P2_SZLAELT. An
    // invoice with no matching bit is not listed.
    return QStringLiteral("select E.SZLASZAM, E.SZALLITONEV, E.BRERTEK, E.P2_SZLAELT, K.NEV as OK from P2_SZLAELT3 E "
                          "join DT_BITKODOK K on K.CSOPORT=6 and (E.P2_SZLAELT & K.ID)<>0 "
                          "where E.INTEZM_ID=:IntID and E.ALPRG=%1 order by coalesce(E.SZLASZAM, '') collate hu, E.ID, K.KOD_ID")
        .arg(mode.number());
}

QString b6(const P2Mode &mode)
{
    // Yields one row per bit set in the mode's P2_BIZBESELT2 column that matches a code of group
    // 8.
    return QStringLiteral("select K.NEV as OK from INTEZM I join DT_BITKODOK K on K.CSOPORT=8 and (I.%1 & K.ID)<>0 "
                          "where I.ID=:IntID order by K.NEV collate hu, K.KOD_ID")
        .arg(mode.column(QStringLiteral("P2_BIZBESELT2")));
}

QString kodok()
{
    return QStringLiteral("select ID, CSOPORT, SORSZAM, NEV from DT_KODOK order by ID");
}

QString feladat()
{
    return QStringLiteral("select F.FLELEM_ID, F.FLTIPUS_ID, (select NEV from FLTIPUS where ID=F.FLTIPUS_ID) as RESZTER, "
                          "(select NEV from FLELEM where ID=F.FLELEM_ID and FLTIPUS_ID=F.FLTIPUS_ID) as FELADAT "
                          "from FELADAT F where INTEZM_ID=:IntID order by F.FLELEM_ID, F.FLTIPUS_ID");
}

QString pnr(const P2Mode &mode)
{
    // Material rows give each (area, partner) pair once, personnel rows once per cost row.
    const QString partnerFilter = mode.isProgram23() ? QString() : QStringLiteral(" and coalesce(PN.TIPUS, '')<>'E'");
    const QString pairs = QStringLiteral(
                              "select distinct D.P2_FTER_ID, D.P2_PNR_ID, D.P2_PNR_ID as KULCS from P2_DOLKTG D join P2_PNR PN on PN.ID=D.P2_PNR_ID "
                              "where D.INTEZM_ID=:IntID and %1%2 "
                              "union all "
                              "select S.P2_FTER_ID, S.P2_PNR_ID, S.ID from P2_SZEMKTG S join P2_PNR PN on PN.ID=S.P2_PNR_ID "
                              "where S.INTEZM_ID=:IntID and %3%2")
                              .arg(mode.areaFilter(QStringLiteral("D.P2_FTER_ID")), partnerFilter,
                                   mode.areaFilter(QStringLiteral("S.P2_FTER_ID")));
    // Counts the partners of each area by the kind of identifier they hold. JKNDB is the total
    // minus the three identifier counts. Example: 4 rows, 2 with FKNYTSZAM and 1 with EGYEBAZO,
    // give JKNDB 1.
    return QStringLiteral(
               "select F.NEV as FTERNEV, X.P2_FTER_ID, "
               "sum(case when coalesce(PN.FKNYTSZAM, '')<>'' then 1 else 0 end) as FKDB, "
               "sum(case when coalesce(PN.IGSZAM, '')<>'' then 1 else 0 end) as IGDB, "
               "sum(case when coalesce(PN.EGYEBAZO, '')<>'' then 1 else 0 end) as EGYEBDB, count(*) as OSSZDB, "
               "count(*)-sum(case when coalesce(PN.FKNYTSZAM, '')<>'' then 1 else 0 end)"
               "-sum(case when coalesce(PN.IGSZAM, '')<>'' then 1 else 0 end)"
               "-sum(case when coalesce(PN.EGYEBAZO, '')<>'' then 1 else 0 end) as JKNDB "
               "from (%1) X join P2_PNR PN on PN.ID=X.P2_PNR_ID left join P2_FTER F on F.ID=X.P2_FTER_ID "
               "group by X.P2_FTER_ID, F.NEV order by X.P2_FTER_ID")
        .arg(pairs);
}

QString elszHiany(const P2Mode &mode)
{
    return statementList(QStringLiteral("P2_ELSZHIANY"), mode);
}

QString dokHiany(const P2Mode &mode)
{
    auto flag = [](const char *column, const char *text) {
        return QStringLiteral("case when coalesce(D.%1, 0)<>0 then '%2' end").arg(QLatin1String(column), QString::fromUtf8(text));
    };
    // The texts of the set flags joined by ", ": each flag's text with a leading ", ", the
    // first two characters dropped.
    const QString joined = QStringLiteral("substr(coalesce(', ' || %1, '') || coalesce(', ' || %2, '') || coalesce(', ' || %3, ''), 3)")
                               .arg(flag("UTALVHIANY", "hiányzott az utalványozás"),
                                    flag("NINCSMEGVAL", "hiányzott a megvalósulás (igénybevétel, átvétel) igazolása"),
                                    flag("NINCSSZERZSZ", "A bizonylaton hiányzott a támogatási szerződés száma"));
    // Example: with UTALVHIANY and NINCSSZERZSZ set, the joined text loses its leading ", " and
    // starts with "hiányzott az utalványozás, …". With no flag set it is empty. Statement rows
    // (SORREND 0) come before findings with reasons 109 and 110, then rows are ordered by ID.
    return QStringLiteral("select D.BIZSZAM, D.OSSZEG, %1 as HIANYOK, 0 as SORREND, D.ID from P2_DOKHIANY D "
                          "where D.INTEZM_ID=:IntID and D.ALPRG=%2 "
                          "union all "
                          "select M.BIZSZAM, M.KIFOGOSSZEG, K.NEV, 1, M.ID from %3 M left join P2_KODOK K on K.ID=M.P2_MEGALLMOD_ID "
                          "where M.INTEZM_ID=:IntID and M.P2_MEGALLMOD_ID in (109, 110) "
                          "order by 4, 5")
        .arg(joined)
        .arg(mode.number())
        .arg(mode.findingsTable());
}

QString tamKiut(const P2Mode &mode)
{
    return statementList(QStringLiteral("P2_TAMKIUT"), mode, QStringLiteral(", ") + yesNo(QStringLiteral("S.KTGTERVBEN")) + QStringLiteral(" as TERVBEN"));
}

QString nj1()
{
    // Lists the same partners that pnr counts for Program #2, leaving out type 'E'.
    return QStringLiteral("select * from P2_PNR where INTEZM_ID=:IntID and coalesce(TIPUS, '')<>'E' order by coalesce(NEV, '') collate hu, ID");
}

QString atcsop()
{
    // Row k pairs the columns with index k and k+3, both with suffix 2. Example: row 1 reads
    // P2_ATCSOPRG_ID12 and P2_ATCSOPRG_ID42. A row appears only when at least one of its two
    // programmes is set.
    QStringList rows;
    for (int k = 1; k <= 3; ++k)
        rows << QStringLiteral("select %1 as SOR, (select NEV from P2_PRG where ID=I.P2_ATCSOPRG_ID%1%3) as NOVNEV, "
                               "I.P2_ATCSOP%1OSSZEG%3 as NEVOSSZ, (select NEV from P2_PRG where ID=I.P2_ATCSOPRG_ID%2%3) as CSOKKNEV, "
                               "I.P2_ATCSOP%2OSSZEG%3 as CSOKKKOSSZ from INTEZM I where I.ID=:IntID "
                               "and (I.P2_ATCSOPRG_ID%1%3 is not null or I.P2_ATCSOPRG_ID%2%3 is not null)")
                    .arg(k)
                    .arg(k + 3)
                    .arg(2);
    return rows.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1");
}

QString szamfejt(const P2Mode &mode)
{
    return statementList(QStringLiteral("P2_SZAMFEJT"), mode, {}, QStringLiteral("NEV collate hu, S.ID"));
}

QString countOf(const QString &rowSourceSql)
{
    // Wraps any row source's SQL, so it counts exactly the rows that source would list.
    return QStringLiteral("select count(*) from (%1) X").arg(rowSourceSql);
}

} // namespace zorvat::p2::reportsql
