#include "P1InspectionViews.h"

#include "P1Codes.h"

#include <db/Database.h>

namespace zorvat::p1 {

namespace {

// One reason of V_DT_AVB_VIFIZ: the assets it concerns (`where`), the gross value it
// concerns (`gross`). The amount is that gross value times the asset's accepted share
// (accepted value / gross value), rounded to whole forints; the text shows the two
// factors as the document prints them ("145000 * 1.0000").
QString reasonBranch(int reason, const QString &text, const QString &gross, const QString &where)
{
    return QStringLiteral(
               "select A.INTEZM_ID, A.ID as AVBID, A.AVBSZAM, %1 as OK_ID, cast('%2' as varchar(100)) as OK,\n"
               "       FormatFloat(%3, '0') || ' * ' ||\n"
               "       FormatFloat(case when A.BRERTEK > 0 then coalesce(A.TELJFIGYERTEK, 0) / A.BRERTEK else 0 end, '0.0000') as SZAMITAS,\n"
               "       case when A.BRERTEK > 0 then round(%3 * coalesce(A.TELJFIGYERTEK, 0) / A.BRERTEK, 0) else 0 end as VIFIZ\n"
               "from DT_AVB A\n"
               "where %4")
        .arg(reason)
        .arg(text, gross, where);
}

} // namespace

// V_DT_AVB_VIFIZ: what the inspection does not accept of an asset, per reason.
//
// The report's amount A is the sum over the assets of the largest amount an asset has
// here, so an asset with two reasons counts once, with its larger one; A reduces the
// accepted asset value (DT_ELFOGESZKERTEK), so every amount is a part of the asset's
// accepted value (TELJFIGYERTEK), never more than it.
//
// | OK_ID | the asset                                                   | gross value concerned |
// |-------|-------------------------------------------------------------|-----------------------|
// | 1     | not found, shortage reason 7 (not viewable): the inspection  | the missing value     |
// |       | could not see it through the institution's fault             | (else the whole)      |
// | 2     | has a shortage reason other than a sale (6, counted in B      | the missing value     |
// |       | instead) or 7, with HIANYVIFIZ: the shortage causes a         | (else the whole)      |
// |       | repayment obligation (reason 10 always has it)                |                       |
// | 3     | found, at another site, ELTHELYSZVIFIZ: the move causes a     | the whole gross value |
// |       | repayment obligation                                          |                       |
// | 4     | found, its use for training ended (1403) through the          | the whole gross value |
// |       | supported party's fault (FELROHATO)                           |                       |
//
// An asset without a gross value (0 or empty) has no accepted share and gives 0.
QString assetRepaymentViewSql()
{
    const QString missing = QStringLiteral("case when A.HIANYBRERTEK > 0 then A.HIANYBRERTEK else coalesce(A.BRERTEK, 0) end");
    const QString whole = QStringLiteral("coalesce(A.BRERTEK, 0)");
    const QStringList branches{
        reasonBranch(repaymentReason::notViewable, QStringLiteral("Az ellenőrzött hibájából nem megtekinthető eszköz"), missing,
                     QStringLiteral("coalesce(A.ELOTALALT, 0) = 0 and A.ESZKHIANY_ID = %1").arg(shortage::notViewable)),
        reasonBranch(repaymentReason::shortage, QStringLiteral("Visszafizetési kötelezettséggel járó hiány"), missing,
                     QStringLiteral("A.ESZKHIANY_ID > 0 and A.ESZKHIANY_ID not in (%1, %2) and A.HIANYVIFIZ = 1")
                         .arg(shortage::sold)
                         .arg(shortage::notViewable)),
        reasonBranch(repaymentReason::movedWithoutLeave, QStringLiteral("Eltérő helyszín miatti visszafizetési kötelezettség"), whole,
                     QStringLiteral("A.ELOTALALT = 1 and A.ELTHELYSZVIFIZ = 1")),
        reasonBranch(repaymentReason::purposeEnded, QStringLiteral("A támogatási cél megszűnése a támogatottnak felróható"), whole,
                     QStringLiteral("A.ELOTALALT = 1 and A.DT_SZKHASZN_ID = %1 and A.FELROHATO = 1").arg(code::targetEnded)),
    };
    return QStringLiteral("create view V_DT_AVB_VIFIZ as\n") + branches.join(QStringLiteral("\nunion all\n"));
}

// V_DT_FAJLTULLEP_VIFIZ: the excess of the per-head support, per institution.
//
// The support per supported head may not exceed DT_MAXTAMFO (the maximum support per
// supported head, taken from the region). The supported headcount is the sum of TAM1 of
// headcount table I, the headcount the support was granted for. The excess is
//     DT_ELFOGOSSZ - headcount * DT_MAXTAMFO   when positive, else 0,
// rounded to whole forints. Without a maximum (empty or 0) there is nothing to exceed.
// SZAMITAS shows the computation ("30 000 000 Ft - 125 fő * 220 000 Ft/fő"). Every
// institution has a row; the report reads it for contracts of 2005 only.
QString perHeadExcessViewSql()
{
    return QStringLiteral(
        "create view V_DT_FAJLTULLEP_VIFIZ as\n"
        "select I.ID as INTEZM_ID,\n"
        "       case when I.DT_MAXTAMFO > 0\n"
        "            then FormatFloat(coalesce(I.DT_ELFOGOSSZ, 0), ',0') || ' Ft - ' || FormatFloat(coalesce(L.TAM1, 0), ',0') ||\n"
        "                 ' fő * ' || FormatFloat(I.DT_MAXTAMFO, ',0') || ' Ft/fő'\n"
        "            else cast('nincs megadva az 1 támogatott létszámra adható maximális támogatás' as varchar(100)) end as SZAMITAS,\n"
        "       case when I.DT_MAXTAMFO > 0 and coalesce(I.DT_ELFOGOSSZ, 0) > coalesce(L.TAM1, 0) * I.DT_MAXTAMFO\n"
        "            then round(coalesce(I.DT_ELFOGOSSZ, 0) - coalesce(L.TAM1, 0) * I.DT_MAXTAMFO, 0) else 0 end as VIFIZ\n"
        "from INTEZM I\n"
        "left join (select INTEZM_ID, sum(TAM1) as TAM1 from DT_LETSZ group by INTEZM_ID) L on L.INTEZM_ID = I.ID");
}

// DT_BITKODOK: the reason lists stored as bit sets (DT_ESZKBESELT, DT_AVBELTOK2,
// DT_AVBELTOK3, DT_SZLAELT). In a group, the code with the i-th smallest ID (from 0)
// stands for bit i, so its ID here is 2^i; KOD_ID is the code's own ID. SQLite has no
// table functions, so this is a view over DT_KODOK, filtered on its group by the caller;
// 2^i comes from a recursive CTE (neither engine needs a power function for it). Bit
// values are 32-bit integers on both engines: up to 31 codes a group.
QString bitCodesViewSql()
{
    return QStringLiteral(
        "create view DT_BITKODOK as\n"
        "with recursive BITEK(N, ERTEK) as (\n"
        "    select 0, 1\n"
        "    union all\n"
        "    select N + 1, ERTEK * 2 from BITEK where N < 30\n"
        ")\n"
        "select K.CSOPORT, B.ERTEK as ID, K.NEV, K.ID as KOD_ID, K.SORSZAM\n"
        "from DT_KODOK K\n"
        "join BITEK B on B.N = (select count(*) from DT_KODOK K2 where K2.CSOPORT = K.CSOPORT and K2.ID < K.ID)");
}

// The database's rounding of amounts, the same on both engines. SQLite's built-in
// round(x, 0) rounds the binary value half away from zero by truncating |x| + 0.5;
// PostgreSQL has no round for double precision with a count of decimals (its one-argument
// round rounds half to even). This function takes that place with SQLite's very
// computation, so whole-forint amounts agree to the last bit. With decimals it rounds the
// decimal value half away from zero; the program's SQL rounds to whole numbers only.
QString postgresRoundFunctionSql()
{
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION round(v double precision, n integer) RETURNS double precision\n"
        "LANGUAGE sql IMMUTABLE AS $fn$\n"
        "  SELECT CASE\n"
        "    WHEN n IS NULL THEN NULL\n"
        "    WHEN n <> 0 THEN pg_catalog.round(v::numeric, n)::double precision\n"
        "    WHEN v >= 0 THEN trunc(v + 0.5::double precision)\n"
        "    ELSE -trunc(-v + 0.5::double precision)\n"
        "  END\n"
        "$fn$");
}

Status createInspectionViews(db::Database &database)
{
    if (database.dialect().isPostgres())
        if (Status s = database.executeRaw(postgresRoundFunctionSql()); !s)
            return s;
    for (const char *view : {"V_DT_AVB_VIFIZ", "V_DT_FAJLTULLEP_VIFIZ", "DT_BITKODOK"})
        if (Status s = database.executeRaw(QStringLiteral("drop view if exists %1").arg(QString::fromLatin1(view))); !s)
            return s;
    for (const QString &sql : {assetRepaymentViewSql(), perHeadExcessViewSql(), bitCodesViewSql()})
        if (Status s = database.executeRaw(sql); !s)
            return s;
    return Status::ok();
}

} // namespace zorvat::p1
