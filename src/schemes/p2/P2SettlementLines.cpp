/*
 * Keeps one mode's settlement lines for an institution in step with that institution's development
 * goals. The helpers build SQL fragments that all bind the institution as :IntID: the goal areas,
 * the lines below 86 whose catalogue label is not a goal area, whether such a line holds entered
 * values, and the cost rows of the mode's areas that are no longer goals. syncSettlementLines
 * first counts what would be lost and asks the user only when something is filled. Inside a single
 * transaction it then deletes, adds the missing lines, recomputes and commits.
 */
#include "P2SettlementLines.h"

#include "P2CostColumns.h"
#include "P2Recalculation.h"

#include <db/Database.h>

namespace zorvat::p2 {

namespace {

// The areas of the institution's goals in the mode.
QString goalAreas(const P2Mode &mode)
{
    // Goal areas are matched against the catalogue's CIMKE, so an area-bound line is tied to a
    // goal by its label being equal to the area ID.
    return QStringLiteral("(select P2_FTER_ID from %1 where INTEZM_ID=:IntID)").arg(mode.goalsTable());
}

// The lines below 86 whose area is not a goal; alias: the settlement table's alias with its
// dot, or empty.
QString droppedLines(const P2Mode &mode, const QString &alias = {})
{
    // The alias is put in front of every column. With "EB." it gives EB.INTEZM_ID=:IntID and so
    // on; left empty, it gives bare columns for queries that do not alias the settlement table.
    // Lines from 86 on are never dropped.
    return QStringLiteral("%1INTEZM_ID=:IntID and %1P2_EBEVSZOV_ID<86 and %1P2_EBEVSZOV_ID not in "
                          "(select ESZ.ID from P2_EBEVSZOV ESZ where ESZ.CIMKE in %2)")
        .arg(alias, goalAreas(mode));
}

// A dropped line that holds something the user entered.
QString holdsValues(const P2Mode &mode)
{
    // Refers to EB directly, so it only works in a query that aliases the settlement table as EB.
    // ELLENORZENDO and HELLELFOG are not looked at.
    return QStringLiteral("(coalesce(EB.ELFOG, 0)<>0 or coalesce(EB.ONELL, 0)<>0 or coalesce(EB.HELL, 0)<>0 "
                          "or exists (select 1 from %1 M where M.INTEZM_ID=EB.INTEZM_ID and M.P2_EBEVSZOV_ID=EB.P2_EBEVSZOV_ID))")
        .arg(mode.findingsTable());
}

// The cost rows of the mode's areas that are no longer goals.
QString droppedCostRows(const P2Mode &mode)
{
    // The cost tables are shared by both modes, so areaFilter limits the rows to this mode's areas
    // before the goal test.
    return QStringLiteral("INTEZM_ID=:IntID and %1 and P2_FTER_ID not in %2")
        .arg(mode.areaFilter(QStringLiteral("P2_FTER_ID")), goalAreas(mode));
}

} // namespace

Status syncSettlementLines(db::Database &database, const P2Mode &mode, int institutionId, UserDialogs &dialogs)
{
    const QVariantMap parameters{{QStringLiteral("IntID"), institutionId}};
    const QString table = mode.settlementTable();

    auto filledLines = database.scalar(QStringLiteral("select count(*) from %1 EB where %2 and %3")
                                           .arg(table, droppedLines(mode, QStringLiteral("EB.")), holdsValues(mode)),
                                       parameters);
    if (!filledLines)
        return filledLines.status();
    qint64 costRows = 0;
    for (CostKind kind : {CostKind::Personnel, CostKind::Material}) {
        auto rows = database.scalar(QStringLiteral("select count(*) from %1 where %2").arg(costTable(kind), droppedCostRows(mode)),
                                    parameters);
        if (!rows)
            return rows.status();
        costRows += rows->toLongLong();
    }
    bool dropFilled = true;
    // When nothing is filled no question is asked and dropFilled stays true, so the empty lines go
    // by the same delete path.
    if (filledLines->toLongLong() > 0 || costRows > 0) {
        const QString question =
            QStringLiteral("A megszűnt fejlesztési célok elszámolási soraiban adatok vannak (%1 sor, %2 tételes költség). "
                           "Törli a sorokat a megállapításaikkal és a tételes költségekkel együtt?")
                .arg(filledLines->toLongLong())
                .arg(costRows);
        dropFilled = dialogs.ask(question, QuestionButtons::YesNo) == Answer::Yes;
    }

    db::TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    if (dropFilled) {
        // Findings are deleted before their lines because the subquery reads the settlement table;
        // deleting the lines first would leave it empty and the findings would stay.
        if (Status s = database.execute(QStringLiteral("delete from %1 where P2_EBEVSZOV_ID in (select P2_EBEVSZOV_ID from %2 where %3) "
                                                       "and INTEZM_ID=:IntID")
                                            .arg(mode.findingsTable(), table, droppedLines(mode)),
                                        parameters);
            !s)
            return s;
        for (CostKind kind : {CostKind::Personnel, CostKind::Material})
            if (Status s = database.execute(QStringLiteral("delete from %1 where %2").arg(costTable(kind), droppedCostRows(mode)), parameters); !s)
                return s;
        if (Status s = database.execute(QStringLiteral("delete from %1 where %2").arg(table, droppedLines(mode)), parameters); !s)
            return s;
    } else {
        // Only the lines that hold nothing go; the others stay until the user decides.
        if (Status s = database.execute(QStringLiteral("delete from %1 where ID in (select EB.ID from %1 EB where %2 and not %3)")
                                            .arg(table, droppedLines(mode, QStringLiteral("EB.")), holdsValues(mode)),
                                        parameters);
            !s)
            return s;
    }
    if (Status s = database.execute(QStringLiteral("insert into %1 (ID, INTEZM_ID, P2_EBEVSZOV_ID) "
                                                   "select :IntID*10000+ESZ.ID, :IntID, ESZ.ID from P2_EBEVSZOV ESZ "
                                                   "where (ESZ.CIMKE in %2 or ESZ.ID>=86) and not exists "
                                                   "(select 1 from %1 EB where EB.INTEZM_ID=:IntID and EB.P2_EBEVSZOV_ID=ESZ.ID)")
                                        .arg(table, goalAreas(mode)),
                                    parameters);
        !s)
        return s;
    // The recalculation runs before the commit, so if it fails the deletes are undone with it.
    if (Status s = recalcSettlement(database, mode, institutionId); !s)
        return s;
    return guard.commit();
}

} // namespace zorvat::p2
