#pragma once

#include <core/Result.h>

namespace zorvat::db {
class Database;
}

namespace zorvat::p2 {

/// Creates the triggers with which the database keeps, on both engines:
/// - the totals of every itemised cost row (P2_SZEMKTG, P2_DOLKTG): OSSZKTG is the sum of
///   the declared components, ELFOSSZKTG the sum of the accepted ones, EMOSSZKTG =
///   ELFOSSZKTG − OSSZKTG, and for each component EM+X = ELF+X − X (an empty amount counts
///   as 0). Whatever writes a row, by a window, the demo data or a script, the totals
///   follow; the program never writes them.
/// - the sequence number SORSZAM of a new finding (P21_MEGALL, P22_MEGALL) that comes
///   without one: the next number within its settlement line.
/// SQLite: AFTER triggers that update the row written (recursive triggers are off, so
/// they do not fire themselves); PostgreSQL: BEFORE triggers that set the new row.
Status createTriggers(db::Database &database);

} // namespace zorvat::p2
