#pragma once

#include <core/Result.h>

#include <QVariantMap>

namespace zorvat::db {

class Database;

/// NextID's rule on its own: the first ID of an institution's block (ID × 10000 + 1)
/// when it has no rows yet, else the maximum + 1 (gaps are not reused).
int nextIdAfter(int institutionId, int currentMaximum);

/// The next free ID of a findings table for an institution. Only tables declared in the
/// database's catalogue with an INTEZM_ID column are accepted, since the name is SQL text.
Result<int> nextId(Database &database, const QString &table, int institutionId);

/// Allocates the next ID and inserts the row in one transaction. When another client
/// took the same ID meanwhile (the insert hits the key), it takes the next one and tries
/// again, so findings saved at the same moment by two inspectors are both kept.
Result<int> insertWithNextId(Database &database, const QString &table, int institutionId, QVariantMap values);

} // namespace zorvat::db
