/*
 * Builds the SQL text of the inspection report's row sources. Each public function returns one
 * query, almost all filtered by the :IntID parameter; m5ar alone is bound to :AVBID, so it yields
 * the reasons of one asset at a time. The file-local helpers are shared fragments: yes/no texts,
 * dotted dates, the join that finds a deviation row's asset, the moved-asset condition and the
 * supported trades. saleRepaymentCondition and saleRepaymentAmount serve both m5b and m5bo, so the
 * listed repayments and their total can never disagree. countOf turns any row source into a count
 * of its rows.
 */
#include "P1InspectionReportSql.h"

#include "P1Codes.h"
#include "P1InspectionViews.h"

namespace zorvat::p1::inspectionsql {

namespace {

// "Igen"/"Nem" of a flag.
QString yesNo(const QString &column)
{
    // Only 1 gives 'Igen'; 0, null and any other value give 'Nem'.
    return QStringLiteral("case when %1 = 1 then 'Igen' else 'Nem' end").arg(column);
}

// A date as "yyyy.MM.dd" text (as the document prints dates).
QString dottedDay(const QString &dateExpression)
{
    // dayText yields e.g. '2005-03-14', which this turns into '2005.03.14'.
    return QStringLiteral("replace(%1, '-', '.')").arg(dayText(dateExpression));
}

// The qualification of a headcount row, or its trade group in brackets (as the windows
// show a row without qualification).
QString qualificationOrGroup(const QString &alias)
{
    // An empty or null qualification becomes the group in brackets, e.g. group 12 gives '(12)'.
    return QStringLiteral("case when coalesce(%1.OKJ_ID, '') = '' then '(' || cast(%1.SZMCSOP_ID as varchar(10)) || ')' "
                          "else %1.OKJ_ID end")
        .arg(alias);
}

// The asset of a deviation row, as the deviation windows show it: the first asset (in
// receipt order) whose receipt number equals the row's whatever the case of the letters.
// One asset per row, so a receipt of several lines does not repeat the deviation.
const QString assetOfReceipt = QStringLiteral(
    "left join DT_AVB A on A.ID = (select A2.ID from DT_AVB A2 where A2.INTEZM_ID = E.INTEZM_ID "
    "and upper(A2.AVBSZAM) = upper(E.AVBSZAM) order by A2.AVBSZAM, A2.ID limit 1)");

// A found asset (alias A) whose current location differs from its declared site (alias
// B) in any part: postcode, town or address. An asset whose location was never recorded
// (no part of it) stands at its declared site.
const QString movedCondition = QStringLiteral(
    "A.ELOTALALT = 1 and (A.BHIRSZ is not null or A.BHVAROS is not null or A.BHCIM is not null) "
    "and (coalesce(A.BHIRSZ, '') <> coalesce(B.IRSZ, '') "
    "or coalesce(A.BHVAROS, '') <> coalesce(B.VAROS, '') or coalesce(A.BHCIM, '') <> coalesce(B.CIM, ''))");

// Trades with supported headcount at the inspection (of headcount table I).
QString supportedQualifications()
{
    // OKJ_ID must not be null here: l1_3 uses this list in a "not in", and one null in such a list
    // makes the test unknown for every row, so nothing would be listed.
    return QStringLiteral("select L.OKJ_ID from DT_LETSZ L where L.INTEZM_ID = :IntID and L.OKJ_ID is not null "
                          "and (L.TAM3 > 0 or L.VOLTTAMLETSZ = 1)");
}

// The group counterpart of supportedQualifications, used by the S11 category of em.
QString supportedGroups()
{
    return QStringLiteral("select L.SZMCSOP_ID from DT_LETSZ L where L.INTEZM_ID = :IntID and L.SZMCSOP_ID is not null "
                          "and (L.TAM3 > 0 or L.VOLTTAMLETSZ = 1)");
}

// One reason list stored as a bit set: one row per reason set, with the reason's name.
QString bitSetRows(const QString &table, const QString &column, int group)
{
    // The inner join gives one row per set bit: a row whose column has the bits of two codes
    // appears twice, and a row with no bit set does not appear. The first arg fills %1 and %2, the
    // later ones fill %3 and then %4.
    return QStringLiteral("select E.*, A.ESZKOZNEV, A.BRERTEK, K.NEV as OK from %1 E %2 "
                          "join DT_BITKODOK K on K.CSOPORT = %3 and (E.%4 & K.ID) <> 0 "
                          "where E.INTEZM_ID = :IntID order by E.AVBSZAM, E.ID, K.KOD_ID")
        .arg(table, assetOfReceipt)
        .arg(group)
        .arg(column);
}

// Pieces and accepted values of a category of assets for the EM row.
QString category(const QString &name, const QString &condition, const QString &pieces, const QString &value)
{
    // Gives the columns name + "DB" and name + "FT", e.g. S2DB and S2FT. The coalesce makes them 0
    // when no asset matches, since a sum over no rows is null.
    return QStringLiteral("coalesce(sum(case when %2 then %3 else 0 end), 0) as %1DB, "
                          "coalesce(sum(case when %2 then %4 else 0 end), 0) as %1FT")
        .arg(name, condition, pieces, value);
}

} // namespace

// Keeps the first ten characters, e.g. '2005-03-14' of '2005-03-14 00:00:00'. These fixed-width
// texts compare in date order.
QString dayText(const QString &dateExpression)
{
    return QStringLiteral("substr(cast(%1 as varchar(19)), 1, 10)").arg(dateExpression);
}

// Adds five to the year of the day text, e.g. '2005-03-14' gives '2010-03-14'.
QString fiveYearsLaterText(const QString &dateExpression)
{
    const QString day = dayText(dateExpression);
    // substr(day, 5, 6) is '-MM-dd'. A leap day moves to 28 February, as the later year may have
    // none: '2004-02-29' gives '2009-02-28'.
    return QStringLiteral("(cast(cast(substr(%1, 1, 4) as integer) + 5 as varchar(4)) || "
                          "case when substr(%1, 5, 6) = '-02-29' then '-02-28' else substr(%1, 5, 6) end)")
        .arg(day);
}

QString saleRepaymentCondition()
{
    // The asset's own activation date, or the institution's when the asset has none.
    const QString activation = QStringLiteral("coalesce(A.AKTIVALASDAT, I.DT_UTAKTIVDAT)");
    // An asset not found, sold, flagged for repayment and with both dates, replaced before five
    // years passed. For example, activation 2005-03-14 and replacement 2010-03-13 give
    // '2010-03-14' > '2010-03-13', so it is repaid. Replacement on 2010-03-14 itself is not
    // repaid.
    return QStringLiteral("coalesce(A.ELOTALALT, 0) = 0 and A.ESZKHIANY_ID = %1 and A.HIANYVIFIZ = 1 and %2 is not null "
                          "and A.POTLASDATUM is not null and %3 > %4")
        .arg(shortage::sold)
        .arg(activation, fiveYearsLaterText(activation), dayText(QStringLiteral("A.POTLASDATUM")));
}

// Gross value times the support rate in percent, rounded to whole forints. For example, 200000 at
// rate 75 gives 150000. A null value or rate counts as 0.
QString saleRepaymentAmount()
{
    // Both nulls count as 0, so a missing rate gives a repayment of 0.
    return QStringLiteral("round(coalesce(A.BRERTEK, 0) * coalesce(I.DT_TAMARANY, 0) / 100, 0)");
}

// SZAM counts all assets. ELL counts those inspected.
QString elvegzes()
{
    // An asset counts as not inspected when it was not found and its shortage reason is
    // notViewable or absent; a null reason is treated as notViewable. Every other asset adds 1 to
    // ELL.
    return QStringLiteral("select count(*) as SZAM, coalesce(sum(1 - case when coalesce(ESZKHIANY_ID, %1) = %1 "
                          "and coalesce(ELOTALALT, 0) = 0 then 1 else 0 end), 0) as ELL "
                          "from DT_AVB where INTEZM_ID = :IntID")
        .arg(shortage::notViewable);
}

// Quantities net of shortages: POTLODB for replacements, BEAZDB for found assets, NEMBEAZDB the
// missing pieces of assets not found.
QString nemMegtek()
{
    // NEMMEGTEK counts assets whose shortage reason is notViewable. OSSZ is the total quantity and
    // ESZKSZAM the number of asset rows.
    return QStringLiteral(
               "select coalesce(sum(case when ESZKHIANY_ID = %1 then 1 else 0 end), 0) as NEMMEGTEK, "
               "coalesce(sum(coalesce(MENNYISEG, 0)), 0) as OSSZ, "
               "coalesce(sum(case when POTLO = 1 then coalesce(MENNYISEG, 0) - coalesce(HIANYMENNYISEG, 0) else 0 end), 0) as POTLODB, "
               "coalesce(sum(case when ELOTALALT = 1 then coalesce(MENNYISEG, 0) - coalesce(HIANYMENNYISEG, 0) else 0 end), 0) as BEAZDB, "
               "coalesce(sum(case when coalesce(ELOTALALT, 0) = 0 then coalesce(HIANYMENNYISEG, 0) else 0 end), 0) as NEMBEAZDB, "
               "count(*) as ESZKSZAM "
               "from DT_AVB where INTEZM_ID = :IntID")
        .arg(shortage::notViewable);
}

// The task element's name is looked up by both the element and the task type.
QString feladat()
{
    return QStringLiteral("select F.FLELEM_ID, F.FLTIPUS_ID, (select NEV from FLTIPUS where ID = F.FLTIPUS_ID) as RESZTER, "
                          "(select NEV from FLELEM where ID = F.FLELEM_ID and FLTIPUS_ID = F.FLTIPUS_ID) as FELADAT "
                          "from FELADAT F where INTEZM_ID = :IntID order by F.FLELEM_ID, F.FLTIPUS_ID");
}

// The assets with shortage reason notViewable.
QString nee()
{
    return QStringLiteral("select ID, AVBSZAM, ESZKOZNEV, TIPUS, GYSZAM, LELTSZAM, TELJFIGYERTEK from DT_AVB "
                          "where INTEZM_ID = :IntID and ESZKHIANY_ID = %1 order by AVBSZAM, ID")
        .arg(shortage::notViewable);
}

QString kodok()
{
    return QStringLiteral("select * from DT_KODOK order by ID");
}

// Left join, so a row whose kind has no code keeps a null NEV.
QString l2()
{
    return QStringLiteral("select S.*, K.NEV from DT_SZLETSZ S left join DT_KODOK K on K.ID = S.DT_SZFAJTA_ID "
                          "where S.INTEZM_ID = :IntID order by S.DT_SZFAJTA_ID");
}

// A single row even without headcount rows; the sums then are 0.
QString l2o()
{
    return QStringLiteral("select coalesce(sum(LETSZ1), 0) as LETSZ1, coalesce(sum(LETSZ2), 0) as LETSZ2, "
                          "coalesce(sum(LETSZ3), 0) as LETSZ3 from DT_SZLETSZ where INTEZM_ID = :IntID");
}

// VTC is the last MEGSZDAT of the matching targets as a dotted date. It is 'Igen' when no target
// matches or none has a date, as the max is then null.
QString l1()
{
    // The support target of a row: by qualification, or by trade group and name for a row
    // without one (as the targets are kept in step with the rows).
    return QStringLiteral(
               "select L.ID, %1 as OKJ_ID, L.SZMCSOP_ID, L.SZAKMANEV, L.TAM1, L.OSSZ1, L.TAM2, L.TERV2, L.TAM3, "
               "%2 as VTL, "
               "coalesce((select %3 from DT_KEPZSZAK K where K.INTEZM_ID = L.INTEZM_ID and "
               "(K.OKJ_ID = L.OKJ_ID or (coalesce(L.OKJ_ID, '') = '' and coalesce(K.OKJ_ID, '') = '' "
               "and K.SZMCSOP_ID = L.SZMCSOP_ID and K.SZAKMANEV = L.SZAKMANEV))), 'Igen') as VTC "
               "from DT_LETSZ L where L.INTEZM_ID = :IntID order by L.SZMCSOP_ID, L.ID")
        .arg(qualificationOrGroup(QStringLiteral("L")), yesNo(QStringLiteral("L.VOLTTAMLETSZ")),
             dottedDay(QStringLiteral("max(K.MEGSZDAT)")));
}

// VOLTDB counts the rows flagged VOLTTAMLETSZ and SORDB all rows.
QString l1o()
{
    return QStringLiteral("select coalesce(sum(OSSZ1), 0) as OSSZ1, coalesce(sum(TAM1), 0) as TAM1, "
                          "coalesce(sum(TERV2), 0) as TERV2, coalesce(sum(TAM2), 0) as TAM2, coalesce(sum(TAM3), 0) as TAM3, "
                          "coalesce(sum(case when VOLTTAMLETSZ = 1 then 1 else 0 end), 0) as VOLTDB, count(*) as SORDB "
                          "from DT_LETSZ where INTEZM_ID = :IntID");
}

// Rows with the flag unset or null, in Hungarian collation.
QString vtl()
{
    return QStringLiteral("select SZAKMANEV from DT_LETSZ where INTEZM_ID = :IntID and coalesce(VOLTTAMLETSZ, 0) = 0 "
                          "order by SZAKMANEV collate hu");
}

QString neo()
{
    // Assets not inspected yet (no shortage reason) are not missing ones: they are left out.
    return QStringLiteral("select coalesce(H.NEV, '?\?\?') as NEV, coalesce(sum(coalesce(A.HIANYMENNYISEG, 0)), 0) as DB "
                          "from DT_AVB A left join ESZKHIANY H on H.ID = A.ESZKHIANY_ID "
                          "where A.INTEZM_ID = :IntID and coalesce(A.ELOTALALT, 0) = 0 and coalesce(A.ESZKHIANY_ID, 0) > 0 "
                          "group by coalesce(H.NEV, '?\?\?') order by 1");
}

// IE shows the IRASBERT flag as Igen/Nem.
QString av()
{
    return QStringLiteral("select S.*, %1 as IE from DT_SZERZVALT S where S.INTEZM_ID = :IntID order by S.ID")
        .arg(yesNo(QStringLiteral("S.IRASBERT")));
}

// One row per finding, so the document numbers every finding (MELLSSZ); the line's text
// and the finding's amount and explanation come with the label.
QString mell()
{
    // The inner join drops a finding whose text id has no EBEVSZOV row. Findings come in label
    // order, then their own order.
    return QStringLiteral("select ESZ.CIMKE, ESZ.SZOVEG, M.KIFOGOSSZEG, M.ELTERESOKA from MEGALLAP M "
                          "join EBEVSZOV ESZ on ESZ.ID = M.EBEVSZOV_ID where M.INTEZM_ID = :IntID "
                          "order by ESZ.CIMKE, M.SORSZAM, M.ID");
}

// Found assets only. ELOTAL and HASZN are 'I' or null. NBK is 'I' for FOKSZLAMAS, otherwise 'K'
// for FOKSZLA5. UJ is 'N' when a DT_HASZNALT row has the same receipt number, compared exactly
// rather than case-blind as in assetOfReceipt.
QString foundAssets()
{
    return QStringLiteral(
               "select A.*, A.TELJFIGYERTEK as ERTEK, case when A.ELOTALALT = 1 then 'I' end as ELOTAL, "
               "case when A.FOKSZLAMAS = 1 then 'I' when A.FOKSZLA5 = 1 then 'K' end as NBK, "
               "case when A.HASZNALATBAN = 1 then 'I' end as HASZN, case when A.POTLO = 1 then 'P' end as POT, "
               "MA.SORSZAM as MALL, SZ.SORSZAM as SZKK, "
               "case when exists (select 1 from DT_HASZNALT H where H.INTEZM_ID = A.INTEZM_ID and H.AVBSZAM = A.AVBSZAM) "
               "then 'N' else 'I' end as UJ "
               "from DT_AVB A left join DT_KODOK MA on MA.ID = A.DT_MUSZAKIALL_ID left join DT_KODOK SZ on SZ.ID = A.DT_SZKHASZN_ID "
               "where A.INTEZM_ID = :IntID and A.ELOTALALT = 1 order by A.AVBSZAM, A.ID");
}

// Assets not found, including null ELOTALALT. Here POT comes from having a replacement asset
// (POTLOAVB_ID > 0), and MEGJ prefers the replacement note when it is not empty.
QString missingAssets()
{
    return QStringLiteral(
               "select A.*, A.TELJFIGYERTEK as ERTEK, case when A.ELOTALALT = 1 then 'I' end as ELOTAL, "
               "case when A.FOKSZLAMAS = 1 then 'I' when A.FOKSZLA5 = 1 then 'K' end as NBK, "
               "case when A.HASZNALATBAN = 1 then 'I' end as HASZN, case when A.POTLOAVB_ID > 0 then 'P' end as POT, "
               "MA.SORSZAM as MALL, SZ.SORSZAM as SZKK, H.NEV as HIANYNEV, "
               "case when coalesce(A.POTLASMEGJ, '') <> '' then A.POTLASMEGJ else A.MEGJEGYZES end as MEGJ "
               "from DT_AVB A left join DT_KODOK MA on MA.ID = A.DT_MUSZAKIALL_ID left join DT_KODOK SZ on SZ.ID = A.DT_SZKHASZN_ID "
               "left join ESZKHIANY H on H.ID = A.ESZKHIANY_ID "
               "where A.INTEZM_ID = :IntID and coalesce(A.ELOTALALT, 0) = 0 order by A.AVBSZAM, A.ID");
}

// The self-join lists only assets whose replacement pointer resolves to an asset.
QString pot()
{
    return QStringLiteral("select A.AVBSZAM, A.ESZKOZNEV, A.TELJFIGYERTEK, P.AVBSZAM as PAVB, P.ESZKOZNEV as PNEV, "
                          "P.TELJFIGYERTEK as PTELJFIGYERTEK "
                          "from DT_AVB A join DT_AVB P on P.ID = A.POTLOAVB_ID "
                          "where A.INTEZM_ID = :IntID order by A.AVBSZAM, A.ID");
}

// Only moved assets. The inner join to DT_BERHELY leaves out an asset with no declared site.
QString ebh()
{
    return QStringLiteral("select A.AVBSZAM, A.ESZKOZNEV, A.TELJFIGYERTEK, B.IRSZ, B.VAROS, B.CIM, A.BHIRSZ, A.BHVAROS, A.BHCIM, "
                          "%1 as NSZFIENG, %2 as VIFIZKOT "
                          "from DT_AVB A join DT_BERHELY B on B.ID = A.DT_BERHELY_ID "
                          "where A.INTEZM_ID = :IntID and %3 order by A.AVBSZAM, A.ID")
        .arg(yesNo(QStringLiteral("A.NSZFIENGEDELY")), yesNo(QStringLiteral("A.ELTHELYSZVIFIZ")), movedCondition);
}

// Found assets not in use; a null HASZNALATBAN counts as not in use.
QString nha()
{
    return QStringLiteral("select AVBSZAM, ESZKOZNEV, TELJFIGYERTEK from DT_AVB "
                          "where INTEZM_ID = :IntID and ELOTALALT = 1 and coalesce(HASZNALATBAN, 0) = 0 order by AVBSZAM, ID");
}

// Headcount rows with a positive figure in any of the three periods.
QString l1_2()
{
    return QStringLiteral("select L.ID, %1 as OKJ_ID, L.SZAKMANEV, L.TAM1, L.TAM2, L.TAM3 from DT_LETSZ L "
                          "where L.INTEZM_ID = :IntID and (L.TAM1 > 0 or L.TAM2 > 0 or L.TAM3 > 0) order by L.ID")
        .arg(qualificationOrGroup(QStringLiteral("L")));
}

// The third headcount summed by contract kind: apprenticeship, cooperation and other.
QString szl()
{
    return QStringLiteral("select coalesce(sum(case when DT_SZFAJTA_ID = %1 then LETSZ3 else 0 end), 0) as TANSZ, "
                          "coalesce(sum(case when DT_SZFAJTA_ID = %2 then LETSZ3 else 0 end), 0) as MEGALL, "
                          "coalesce(sum(case when DT_SZFAJTA_ID = %3 then LETSZ3 else 0 end), 0) as EGYEB "
                          "from DT_SZLETSZ where INTEZM_ID = :IntID")
        .arg(code::apprenticeshipContract)
        .arg(code::cooperationAgreement)
        .arg(code::otherContract);
}

// Qualifications tied to assets that have no supported headcount. The left join keeps a code
// missing from OKJ, whose OKJNEV is then null.
QString l1_3()
{
    return QStringLiteral("select O.OKJ_ID, K.MEGNEVEZES as OKJNEV, A.AVBSZAM, A.ESZKOZNEV, A.TELJFIGYERTEK "
                          "from DT_AVBOKJ O join DT_AVB A on A.ID = O.DT_AVB_ID left join OKJ K on K.ID = O.OKJ_ID "
                          "where O.INTEZM_ID = :IntID and coalesce(O.OKJ_ID, '') <> '' and O.OKJ_ID not in (%1) "
                          "order by O.OKJ_ID, K.MEGNEVEZES, A.AVBSZAM, A.ID")
        .arg(supportedQualifications());
}

// Receipt deviations, with the asset's name and gross value found through assetOfReceipt.
QString b1()
{
    return QStringLiteral("select E.*, A.ESZKOZNEV, A.BRERTEK, K.NEV as OK from DT_AVBELT E %1 "
                          "left join DT_KODOK K on K.ID = E.DT_AVBELTOK_ID where E.INTEZM_ID = :IntID order by E.AVBSZAM, E.ID")
        .arg(assetOfReceipt);
}

// Invoice deviations, keyed by invoice number; there is no asset join.
QString b2()
{
    return QStringLiteral("select E.SZLASZAM, E.SZALLITONEV, E.BRERTEK, K.NEV as OK from DT_SZLAELT E "
                          "left join DT_KODOK K on K.ID = E.DT_AVBELTOK_ID where E.INTEZM_ID = :IntID order by E.SZLASZAM, E.ID");
}

// Unpivots each DT_SZLAELT2 row into up to two rows: its asset name when not empty, then its gross
// value formatted with FormatFloat ',0' plus ' Ft'. SORREND keeps the name before the value.
QString b3()
{
    return QStringLiteral("select SZLASZAM, AVBSZAM, ELTFAJTA, ELTADAT from ("
                          "select ID, SZLASZAM, AVBSZAM, 1 as SORREND, cast('Eszköz megnevezés' as varchar(40)) as ELTFAJTA, "
                          "ESZKOZNEV as ELTADAT from DT_SZLAELT2 where INTEZM_ID = :IntID and coalesce(ESZKOZNEV, '') <> '' "
                          "union all "
                          "select ID, SZLASZAM, AVBSZAM, 2, cast('Eszköz bruttó érték' as varchar(40)), "
                          "FormatFloat(BRERTEK, ',0') || ' Ft' from DT_SZLAELT2 where INTEZM_ID = :IntID and BRERTEK is not null"
                          ") X order by SZLASZAM, AVBSZAM, ID, SORREND");
}

// The bitSetRows pattern for invoices: the same inner bit join, but no asset join.
QString b4()
{
    return QStringLiteral("select E.SZLASZAM, E.SZALLITONEV, E.BRERTEK, K.NEV as OK from DT_SZLAELT3 E "
                          "join DT_BITKODOK K on K.CSOPORT = %1 and (E.DT_SZLAELT & K.ID) <> 0 "
                          "where E.INTEZM_ID = :IntID order by E.SZLASZAM, E.ID, K.KOD_ID")
        .arg(int(CodeGroup::InvoiceDeviation));
}

// Receipt-content deviations, one row per reason set.
QString b5()
{
    return bitSetRows(QStringLiteral("DT_AVBELT2"), QStringLiteral("DT_AVBELTOK2"), int(CodeGroup::ReceiptContentDeviation));
}

// The classification reasons are a bit set on the institution row itself, so there is one row per
// set reason.
QString b6()
{
    return QStringLiteral("select K.NEV from INTEZM I join DT_BITKODOK K on K.CSOPORT = %1 and (I.DT_ESZKBESELT & K.ID) <> 0 "
                          "where I.ID = :IntID order by K.NEV collate hu")
        .arg(int(CodeGroup::ClassificationReason));
}

// Receipt-issue rows with the asset of their receipt.
QString b7()
{
    return QStringLiteral("select E.*, A.ESZKOZNEV, A.BRERTEK from DT_AVBKIALL E %1 where E.INTEZM_ID = :IntID "
                          "order by E.AVBSZAM, E.ID")
        .arg(assetOfReceipt);
}

// Asset-card deviations, one row per reason set.
QString b8()
{
    return bitSetRows(QStringLiteral("DT_AVBELT3"), QStringLiteral("DT_AVBELTOK3"), int(CodeGroup::AssetCardDeviation));
}

// Used-asset rows with the asset of their receipt.
QString b9()
{
    return QStringLiteral("select E.*, A.ESZKOZNEV, A.BRERTEK from DT_HASZNALT E %1 where E.INTEZM_ID = :IntID "
                          "order by E.AVBSZAM, E.ID")
        .arg(assetOfReceipt);
}

// One row of category totals over the institution's assets. An aggregate without group by returns
// a row even when there are no assets.
QString em()
{
    // What is left of an asset after its shortage, in pieces.
    const QString pieces = QStringLiteral("coalesce(A.MENNYISEG, 0) - coalesce(A.HIANYMENNYISEG, 0)");
    // The same in accepted value.
    const QString values = QStringLiteral("coalesce(A.TELJFIGYERTEK, 0) - coalesce(A.HIANYBRERTEK, 0)");
    const QString missingPieces = QStringLiteral("coalesce(A.HIANYMENNYISEG, 0)");
    const QString missingValues = QStringLiteral("coalesce(A.HIANYBRERTEK, 0)");
    // Null ELOTALALT counts as not found.
    const QString notFound = QStringLiteral("coalesce(A.ELOTALALT, 0) = 0");
    auto notFoundWith = [&](int reason) { return QStringLiteral("%1 and A.ESZKHIANY_ID = %2").arg(notFound).arg(reason); };
    // The moved condition needs the declared site B; exists keeps assets without a site in the
    // other categories.
    const QString moved = QStringLiteral("exists (select 1 from DT_BERHELY B where B.ID = A.DT_BERHELY_ID and %1)").arg(movedCondition);
    // S1 totals the gross quantity and value of all assets. S11 takes assets of a trade group with
    // no supported headcount; a null group is left out, as is the whole "not in" when the subquery
    // yields a null.
    const QStringList columns{
        category(QStringLiteral("S1"), QStringLiteral("1 = 1"), QStringLiteral("coalesce(A.MENNYISEG, 0)"),
                 QStringLiteral("coalesce(A.TELJFIGYERTEK, 0)")),
        category(QStringLiteral("S2"), QStringLiteral("A.ELOTALALT = 1"), pieces, values),
        category(QStringLiteral("S3"), notFoundWith(shortage::notReplaced), missingPieces, missingValues),
        category(QStringLiteral("S4"), notFoundWith(shortage::handedOver), missingPieces, missingValues),
        category(QStringLiteral("S5"), notFoundWith(shortage::sold), missingPieces, missingValues),
        // Not found: what is missing of them (what is left of a missing asset is nothing).
        category(QStringLiteral("S6"), notFound, missingPieces, missingValues),
        category(QStringLiteral("S7"), notFoundWith(shortage::notViewable), missingPieces, missingValues),
        category(QStringLiteral("S8"), notFoundWith(shortage::unlawfullySold), missingPieces, missingValues),
        category(QStringLiteral("S9"), moved, pieces, values),
        category(QStringLiteral("S10"), QStringLiteral("A.ELOTALALT = 1 and coalesce(A.HASZNALATBAN, 0) = 0"), pieces, values),
        category(QStringLiteral("S11"), QStringLiteral("A.SZMCSOP_ID is not null and A.SZMCSOP_ID not in (%1)").arg(supportedGroups()),
                 pieces, values),
        category(QStringLiteral("S12"), QStringLiteral("A.ELOTALALT = 1 and A.DT_MUSZAKIALL_ID = %1").arg(code::conditionUnusable),
                 pieces, values),
        category(QStringLiteral("S15"), QStringLiteral("A.DT_SZKHASZN_ID = %1").arg(code::usedPartly), pieces, values),
        category(QStringLiteral("S16"), QStringLiteral("A.DT_SZKHASZN_ID = %1").arg(code::targetEnded), pieces, values),
        category(QStringLiteral("S17"), QStringLiteral("A.ELOTALALT = 1 and A.FOKSZLAMAS = 1"), pieces, values),
        category(QStringLiteral("S18"), QStringLiteral("A.ESZKHIANY_ID = %1").arg(shortage::composite), missingPieces, missingValues),
    };
    // The headcount totals come from subqueries, since DT_LETSZ is not joined to the asset rows.
    return QStringLiteral("select %1, "
                          "(select coalesce(sum(TAM2), 0) from DT_LETSZ where INTEZM_ID = :IntID) as S13FO2, "
                          "(select coalesce(sum(TAM3), 0) from DT_LETSZ where INTEZM_ID = :IntID) as S13FO3 "
                          "from DT_AVB A where A.INTEZM_ID = :IntID")
        .arg(columns.join(QStringLiteral(", ")));
}

// Per trade group totals. VTC is the last target date of the group, or 'Igen' when none exists.
QString l1sz()
{
    return QStringLiteral("select L.SZMCSOP_ID, (select NEV from SZMCSOP where ID = L.SZMCSOP_ID) as NEV, "
                          "coalesce(sum(L.OSSZ1), 0) as OSSZ1, coalesce(sum(L.TAM1), 0) as TAM1, coalesce(sum(L.TERV2), 0) as TERV2, "
                          "coalesce(sum(L.TAM2), 0) as TAM2, coalesce(sum(L.TAM3), 0) as TAM3, "
                          "coalesce((select %1 from DT_KEPZSZAK K where K.INTEZM_ID = L.INTEZM_ID and K.SZMCSOP_ID = L.SZMCSOP_ID), "
                          "'Igen') as VTC "
                          "from DT_LETSZ L where L.INTEZM_ID = :IntID group by L.INTEZM_ID, L.SZMCSOP_ID order by L.SZMCSOP_ID")
        .arg(dottedDay(QStringLiteral("max(K.MEGSZDAT)")));
}

// SZAK is the qualification code with its catalogue name (or the row's trade name), or the group
// name with the trade name. Only targets with a date are listed.
QString kepzSzak()
{
    return QStringLiteral("select K.*, case when coalesce(K.OKJ_ID, '') <> '' "
                          "then K.OKJ_ID || ' ' || coalesce(O.MEGNEVEZES, K.SZAKMANEV, '') "
                          "else coalesce(G.NEV, '') || ' ' || coalesce(K.SZAKMANEV, '') end as SZAK "
                          "from DT_KEPZSZAK K left join OKJ O on O.ID = K.OKJ_ID left join SZMCSOP G on G.ID = K.SZMCSOP_ID "
                          "where K.INTEZM_ID = :IntID and K.MEGSZDAT is not null order by K.SZMCSOP_ID, K.OKJ_ID, K.ID");
}

// Declared sites in their own order.
QString bh()
{
    return QStringLiteral("select * from DT_BERHELY where INTEZM_ID = :IntID order by SORSZAM_NUM, ID");
}

// Counts assets without the FOKSZLA1 flag (null counts as unset); n1Szla lists the same assets.
QString mind1Szla()
{
    return QStringLiteral("select count(*) as DB from DT_AVB where INTEZM_ID = :IntID and coalesce(FOKSZLA1, 0) = 0");
}

// Counts the used-asset rows.
QString mindUjkentBesz()
{
    return QStringLiteral("select count(*) as DB from DT_HASZNALT where INTEZM_ID = :IntID");
}

// Counts assets whose use is targetEnded and that are flagged FELROHATO; ntc lists the same
// assets.
QString mindTamCelHaszn()
{
    return QStringLiteral("select count(*) as DB from DT_AVB where INTEZM_ID = :IntID and DT_SZKHASZN_ID = %1 and FELROHATO = 1")
        .arg(code::targetEnded);
}

// SZLAOSZT tells by FOKSZLA5 which way the asset was booked.
QString n1Szla()
{
    return QStringLiteral("select AVBSZAM, ESZKOZNEV, TELJFIGYERTEK, case when FOKSZLA5 = 1 "
                          "then 'kisértékűként az 5. szla. o.-ba' else 'nem kisértékűként nem az 5. szla. o.-ba' end as SZLAOSZT "
                          "from DT_AVB where INTEZM_ID = :IntID and coalesce(FOKSZLA1, 0) = 0 order by AVBSZAM, ID");
}

// Assets with a DT_HASZNALT row of the same receipt number, i.e. those foundAssets marks UJ = 'N'.
QString nmu()
{
    return QStringLiteral("select A.AVBSZAM, A.ESZKOZNEV, A.TELJFIGYERTEK from DT_AVB A where A.INTEZM_ID = :IntID and "
                          "exists (select 1 from DT_HASZNALT H where H.INTEZM_ID = A.INTEZM_ID and H.AVBSZAM = A.AVBSZAM) "
                          "order by A.AVBSZAM, A.ID");
}

// Also gives the date of each listed asset.
QString ntc()
{
    return QStringLiteral("select AVBSZAM, ESZKOZNEV, TELJFIGYERTEK, FELROHATODAT from DT_AVB "
                          "where INTEZM_ID = :IntID and DT_SZKHASZN_ID = %1 and FELROHATO = 1 order by AVBSZAM, ID")
        .arg(code::targetEnded);
}

// The arg order fills %1 with times, %2 with the amount, %3 with the condition and %4 with
// NSZFIENG. SZAMITAS shows the computation, e.g. '200000' + times + '0.7500' for rate 75, beside
// its result VIFIZ.
QString m5b(const QString &times)
{
    // NSZFIENG: whether the supervising institute's permission was obtained (the flag).
    return QStringLiteral("select A.AVBSZAM, A.ESZKOZNEV, %4 as NSZFIENG, A.BRERTEK, FormatFloat(coalesce(A.BRERTEK, 0), '0') || '%1' || "
                          "FormatFloat(coalesce(I.DT_TAMARANY, 0) / 100, '0.0000') as SZAMITAS, %2 as VIFIZ "
                          "from DT_AVB A join INTEZM I on I.ID = A.INTEZM_ID "
                          "where A.INTEZM_ID = :IntID and %3 order by A.AVBSZAM, A.ID")
        .arg(times, saleRepaymentAmount(), saleRepaymentCondition(), yesNo(QStringLiteral("A.NSZFIENGEDELY")));
}

// The same amount and condition as m5b, so VIFIZ equals the sum of m5b's VIFIZ column.
QString m5bo()
{
    return QStringLiteral("select coalesce(sum(%1), 0) as VIFIZ from DT_AVB A join INTEZM I on I.ID = A.INTEZM_ID "
                          "where A.INTEZM_ID = :IntID and %2")
        .arg(saleRepaymentAmount(), saleRepaymentCondition());
}

// The view may hold one row per reason for an asset; grouping with max keeps the asset once with
// its largest amount.
QString m5a()
{
    return QStringLiteral("select V.AVBSZAM, V.AVBID, A.ESZKOZNEV, max(V.VIFIZ) as VIFIZ "
                          "from V_DT_AVB_VIFIZ V join DT_AVB A on A.ID = V.AVBID where V.INTEZM_ID = :IntID "
                          "group by V.AVBSZAM, V.AVBID, A.ESZKOZNEV order by V.AVBSZAM, V.AVBID");
}

// Each piece gives ', ' plus the reason text, or '' when the asset lacks that reason.
QString m5a2()
{
    // M5A with the texts of the asset's reasons in reason order, joined by ", ": each
    // reason occurs once per asset, so one pass over the view gathers them.
    QStringList reasons;
    // The list order fixes the order of the texts in OKOK.
    for (int reason : {repaymentReason::notViewable, repaymentReason::shortage, repaymentReason::movedWithoutLeave,
                       repaymentReason::purposeEnded})
        reasons << QStringLiteral("coalesce(', ' || max(case when V.OK_ID = %1 then V.OK end), '')").arg(reason);
    // substr(..., 3) drops the leading ', '; e.g. ', A, B' becomes 'A, B', and an asset with none
    // of these reasons gets ''.
    return QStringLiteral("select V.AVBSZAM, V.AVBID, A.ESZKOZNEV, max(V.VIFIZ) as VIFIZ, "
                          "cast(substr(%1, 3) as text) as OKOK "
                          "from V_DT_AVB_VIFIZ V join DT_AVB A on A.ID = V.AVBID where V.INTEZM_ID = :IntID "
                          "group by V.AVBSZAM, V.AVBID, A.ESZKOZNEV order by V.AVBSZAM, V.AVBID")
        .arg(reasons.join(QStringLiteral(" || ")));
}

// Sums the per-asset maximum, so the total matches the rows of m5a and m5a2.
QString m5ao()
{
    return QStringLiteral("select coalesce(sum(X.VIFIZ), 0) as VIFIZ from "
                          "(select AVBID, max(VIFIZ) as VIFIZ from V_DT_AVB_VIFIZ where INTEZM_ID = :IntID group by AVBID) X");
}

// Bound by :AVBID, so it gives the reason rows of the one asset m5a or m5a2 supplies.
QString m5ar()
{
    return QStringLiteral("select OK_ID, OK, SZAMITAS, VIFIZ from V_DT_AVB_VIFIZ where AVBID = :AVBID order by OK_ID");
}

// The exceeded specific support and its repayment, from the view.
QString fTamVifiz()
{
    return QStringLiteral("select INTEZM_ID, SZAMITAS, VIFIZ from V_DT_FAJLTULLEP_VIFIZ where INTEZM_ID = :IntID");
}

// Accepted value of the sold assets that were not found.
QString ertFigyMind()
{
    return QStringLiteral("select coalesce(sum(TELJFIGYERTEK), 0) as ERTEK from DT_AVB "
                          "where INTEZM_ID = :IntID and coalesce(ELOTALALT, 0) = 0 and ESZKHIANY_ID = %1")
        .arg(shortage::sold);
}

// The sum of the replacement payments; assets without one add nothing.
QString nszfiBefizetett()
{
    return QStringLiteral("select coalesce(sum(POTLASBEFIZ), 0) as BEFIZ from DT_AVB where INTEZM_ID = :IntID");
}

// Wraps a row source as a derived table, e.g. countOf(nee()) counts the notViewable assets. The X
// alias names the derived table.
QString countOf(const QString &rowSourceSql)
{
    return QStringLiteral("select count(*) from (%1) X").arg(rowSourceSql);
}

} // namespace zorvat::p1::inspectionsql
