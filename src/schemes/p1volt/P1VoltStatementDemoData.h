#pragma once

#include <core/Result.h>

namespace zorvat::db {
class Database;
}

namespace zorvat::p1volt {

/// The demo rows of one institution's statement and headcounts, written over its demo
/// declaration (P1VoltDemoData): answers that open every list of the statement with rows
/// in each, group headcounts of every category and period (a "2x" and a "3x" group, a
/// shortage trade, one group chosen twice, an instructor given more days by his groups
/// than he worked), partner headcounts and redirections. Variant 1 has nothing in lines
/// "3." and "12.", so its redirections cannot be filled.
Status writeStatementDemoRows(db::Database &database, int institutionId, int variant);

} // namespace zorvat::p1volt
