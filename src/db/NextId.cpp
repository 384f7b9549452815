#include "NextId.h"

#include "Database.h"
#include "SchemaCatalog.h"

namespace zorvat::db {

int nextIdAfter(int institutionId, int currentMaximum)
{
    return currentMaximum == 0 ? institutionId * 10000 + 1 : currentMaximum + 1;
}

Result<int> nextId(Database &database, const QString &table, int institutionId)
{
    // The table name is part of the SQL text, so only declared tables are accepted.
    const TableDef *def = database.catalog() ? database.catalog()->table(table) : nullptr;
    if (!def || !def->column(QStringLiteral("INTEZM_ID")))
        return Error{QStringLiteral("Ismeretlen tábla: %1").arg(table)};
    auto maximum = database.scalar(QStringLiteral("SELECT max(ID) FROM %1 WHERE INTEZM_ID=:IntID").arg(def->name),
                                      {{QStringLiteral("IntID"), institutionId}});
    if (!maximum)
        return maximum.error();
    return nextIdAfter(institutionId, maximum->isNull() ? 0 : maximum->toInt());
}

Result<int> insertWithNextId(Database &database, const QString &table, int institutionId, QVariantMap values)
{
    constexpr int attempts = 20;
    Error last;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        int id = 0;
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
        auto taken = database.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ID=:ID").arg(table),
                                        {{QStringLiteral("ID"), id}});
        if (!taken || taken->toInt() == 0)
            break;
    }
    return last;
}

} // namespace zorvat::db
