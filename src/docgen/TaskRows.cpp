/*
 * Reads an institution's FELADAT rows with one parameterised query into an ordered list, and picks
 * a row by a predicate, falling back to the first row.
 */
#include "TaskRows.h"

#include <db/Database.h>

#include <QSqlQuery>

namespace zorvat::docgen {

QString TaskRows::sql()
{
    // Ordering by element, then type, decides which row first and firstWhere return: a task of
    // element 1 comes before one of element 2.
    return QStringLiteral("select F.FLELEM_ID, F.FLTIPUS_ID, (select NEV from FLTIPUS where ID=F.FLTIPUS_ID) as RESZTER, "
                          "(select NEV from FLELEM where ID=F.FLELEM_ID and FLTIPUS_ID=F.FLTIPUS_ID) as FELADAT "
                          "from FELADAT F where INTEZM_ID=:IntID order by F.FLELEM_ID, F.FLTIPUS_ID");
}

Result<TaskRows> TaskRows::read(db::Database &database, int institutionId)
{
    Result<QSqlQuery> query = database.query(sql(), {{QStringLiteral("IntID"), institutionId}});
    if (!query)
        return query.error();
    QList<TaskRow> rows;
    QSqlQuery &q = query.value();
    while (q.next())
        rows.append(TaskRow{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    // When ending the read fails, the error is returned instead of the rows read so far.
    if (Status s = db::Database::readEnd(q); !s)
        return s.error();
    return TaskRows(rows);
}

TaskRow TaskRows::first() const
{
    return m_rows.isEmpty() ? TaskRow{} : m_rows.first();
}

TaskRow TaskRows::firstWhere(const std::function<bool(const TaskRow &)> &matches) const
{
    for (const TaskRow &row : m_rows)
        if (matches(row))
            return row;
    // With no match, the first row is returned, or a default TaskRow with zero ids and empty names
    // when there are no rows.
    return first();
}

} // namespace zorvat::docgen
