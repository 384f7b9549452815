#pragma once

#include <core/Result.h>

#include <QString>

namespace zorvat::db {

class Database;

/// Creates (or re-creates) the trigger that gives a new row of a findings table that comes
/// without a SORSZAM the institution's highest SORSZAM + 1 in that table, on both engines
/// (SQLite: an AFTER trigger that updates the row; PostgreSQL: a BEFORE trigger and its
/// function). The trigger is named TABLE_SORSZAM. The table must be declared in the
/// database's catalogue with ID, INTEZM_ID and SORSZAM columns, since its name is SQL text.
Status createSerialNumberTrigger(Database &database, const QString &table);

} // namespace zorvat::db
