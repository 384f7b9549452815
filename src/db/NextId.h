#pragma once

#include <core/Result.h>

#include <QVariantMap>

namespace zorvat::db {

class Database;

/// Each institution owns a block of 9 999 findings IDs per table: ID × 10000 + 1 to
/// ID × 10000 + 9999.
inline constexpr qint64 kNextIdBlockSize = 10000;

/// NextID's rule on its own: the first ID of an institution's block (ID × 10000 + 1)
/// when it has no rows yet, else the maximum + 1 (gaps are not reused). 64-bit, so that
/// large institution IDs do not overflow.
qint64 nextIdAfter(qint64 institutionId, qint64 currentMaximum);

/// The next free ID of a findings table for an institution. Only tables declared in the
/// database's catalogue with an INTEZM_ID column are accepted, since the name is SQL text.
/// When the institution's block is full, an error says so (the next ID would belong to the
/// next institution).
Result<qint64> nextId(Database &database, const QString &table, qint64 institutionId);

/// True when a row of the table holds the ID (after a failed insert: another client took
/// it meanwhile, so a new ID is worth a try).
Result<bool> idTaken(Database &database, const QString &table, const QVariant &id);

/// How many times an insert with a freshly allocated ID is tried when other clients keep
/// taking the ID first.
inline constexpr int kNextIdAttempts = 20;

/// Allocates the next ID and inserts the row in one transaction. When another client
/// took the same ID meanwhile (the insert hits the key), it takes the next one and tries
/// again, so findings saved at the same moment by two inspectors are both kept.
Result<qint64> insertWithNextId(Database &database, const QString &table, qint64 institutionId, QVariantMap values);

} // namespace zorvat::db
