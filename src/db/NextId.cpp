#include "NextId.h"

#include "Database.h"
#include "SchemaCatalog.h"

#include <limits>

namespace zorvat::db {

qint64 nextIdAfter(qint64 institutionId, qint64 currentMaximum)
{
    return currentMaximum == 0 ? institutionId * kNextIdBlockSize + 1 : currentMaximum + 1;
}

namespace {
const TableDef *findingsTable(Database &database, const QString &table)
{
    // The table name is part of the SQL text, so only declared tables are accepted.
    const TableDef *def = database.catalog() ? database.catalog()->table(table) : nullptr;
    return def && def->column(QStringLiteral("INTEZM_ID")) ? def : nullptr;
}
} // namespace

Result<qint64> nextId(Database &database, const QString &table, qint64 institutionId)
{
    const TableDef *def = findingsTable(database, table);
    if (!def)
        return Error{QStringLiteral("Ismeretlen tábla: %1").arg(table)};
    auto maximum = database.scalar(QStringLiteral("SELECT max(ID) FROM %1 WHERE INTEZM_ID=:IntID").arg(def->name),
                                   {{QStringLiteral("IntID"), institutionId}});
    if (!maximum)
        return maximum.error();
    const qint64 id = nextIdAfter(institutionId, maximum->isNull() ? 0 : maximum->toLongLong());
    // Past the block the IDs belong to the next institution: taking one would be for good.
    // The key columns are 32-bit: an ID beyond them cannot be stored either.
    if (id > institutionId * kNextIdBlockSize + (kNextIdBlockSize - 1) || id > std::numeric_limits<qint32>::max())
        return Error{QStringLiteral("Az intézménynek ebben a táblában (%1) nem vehető fel több megállapítás: "
                                    "a %2 azonosító már a következő intézményé. Vegye fel a kapcsolatot a programozóval!")
                         .arg(def->name)
                         .arg(id)};
    return id;
}

Result<bool> idTaken(Database &database, const QString &table, const QVariant &id)
{
    const TableDef *def = findingsTable(database, table);
    if (!def)
        return Error{QStringLiteral("Ismeretlen tábla: %1").arg(table)};
    auto taken = database.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ID=:ID").arg(def->name), {{QStringLiteral("ID"), id}});
    if (!taken)
        return taken.error();
    return taken->toInt() > 0;
}

Result<qint64> insertWithNextId(Database &database, const QString &table, qint64 institutionId, QVariantMap values)
{
    Error last;
    for (int attempt = 0; attempt < kNextIdAttempts; ++attempt) {
        qint64 id = 0;
        {
            TransactionGuard guard(database);
            if (!guard)
                return guard.status().error();
            auto next = nextId(database, table, institutionId);
            if (!next)
                return next.error();
            id = *next;
            values.insert(QStringLiteral("ID"), id);
            auto inserted = database.insert(table, values);
            if (inserted) {
                if (Status s = guard.commit(); !s)
                    return s.error();
                return id;
            }
            last = inserted.error();
        } // rolled back here: on PostgreSQL the failed insert aborted the transaction
        // Only a key taken by another client meanwhile is worth another try.
        auto taken = idTaken(database, table, id);
        if (!taken || !*taken)
            break;
    }
    return last;
}

} // namespace zorvat::db
