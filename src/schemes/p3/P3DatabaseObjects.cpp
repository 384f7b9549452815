/*
 * Creates Program #3's headcount view, line index and serial-number trigger, and hands the
 * scheme's settlement tables to the shared recalculation. createDatabaseObjects runs its steps in
 * order and stops at the first failure.
 */
#include "P3DatabaseObjects.h"

#include "P3ReferenceData.h"

#include <db/Database.h>
#include <db/SerialNumberTrigger.h>
#include <db/SettlementLines.h>

namespace zorvat::p3 {

const db::SettlementTables &settlementTables()
{
    // Built once, on the first call. valueLines selects the lines that are neither computed nor
    // captions.
    static const db::SettlementTables tables{.catalogue = QStringLiteral("FT_EBEVSZOV"),
                                             .lines = QStringLiteral("FT_EBEV"),
                                             .lineField = QStringLiteral("FT_EBEVSZOV_ID"),
                                             .findings = QStringLiteral("FT_MEGALL"),
                                             .reasonField = QStringLiteral("FT_MEGALLMOD_ID"),
                                             .valueLines = QStringLiteral("SZAMITOTT=0 and FELIRAT=0")};
    return tables;
}

QString headcountViewSql()
{
    // QString::arg fills every %1 with firstHeadcount before %2 takes secondHeadcount, so the case
    // expression and the in list name the same lines.
    return QStringLiteral(
               "create view V_FT_EBEV_7_10 as\n"
               "select E.INTEZM_ID, E.FT_EBEVSZOV_ID,\n"
               "       coalesce(L.OSSZLETSZ, 0) as OSSZLETSZ, coalesce(L.NEMELFLETSZ, 0) as NEMELFLETSZ,\n"
               "       coalesce(L.ELFLETSZ, 0) as ELFLETSZ,\n"
               "       cast(coalesce(E.ELLENORZENDO, 0) as double precision) as ELERTEK\n"
               "from FT_EBEV E\n"
               "left join (select F.INTEZM_ID, F.IDOSZAK, sum(coalesce(F.OSSZLETSZ, 0)) as OSSZLETSZ,\n"
               "                  sum(coalesce(F.NEMELFLETSZ, 0)) as NEMELFLETSZ,\n"
               "                  sum(coalesce(F.OSSZLETSZ, 0) - coalesce(F.NEMELFLETSZ, 0)) as ELFLETSZ\n"
               "           from FT_LETSZ F\n"
               "           join FT_OKTCSOP O on O.ID = F.FT_OKTCSOP_ID\n"
               "           group by F.INTEZM_ID, F.IDOSZAK) L\n"
               "  on L.INTEZM_ID = E.INTEZM_ID and L.IDOSZAK = case E.FT_EBEVSZOV_ID when %1 then 1 else 2 end\n"
               "where E.FT_EBEVSZOV_ID in (%1, %2)")
        .arg(line::firstHeadcount)
        .arg(line::secondHeadcount);
}

Status createDatabaseObjects(db::Database &database)
{
    // Dropping the view first lets the create succeed when the view already exists.
    if (Status s = database.executeRaw(QStringLiteral("drop view if exists V_FT_EBEV_7_10")); !s)
        return s;
    // A failure to create the view is reported with the view's name as a prefix.
    if (Status s = database.executeRaw(headcountViewSql()); !s)
        return Error{QStringLiteral("V_FT_EBEV_7_10: ") + s.message()};
    if (Status s = database.executeRaw(
            QStringLiteral("create unique index if not exists IX_FT_EBEV_SOR on FT_EBEV (INTEZM_ID, FT_EBEVSZOV_ID)"));
        !s)
        return s;
    // The trigger is created last, only after the view and the index exist.
    return db::createSerialNumberTrigger(database, QStringLiteral("FT_MEGALL"));
}

Status recalcFT_EBEV(db::Database &database, int institutionId)
{
    // Delegates to the shared settlement recalculation with this scheme's tables and line totals.
    return db::recalculateSettlement(database, settlementTables(), institutionId, lineTotals());
}

} // namespace zorvat::p3
