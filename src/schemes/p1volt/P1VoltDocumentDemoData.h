#pragma once

#include <core/Result.h>

namespace zorvat::db {
class Database;
}

namespace zorvat::p1volt {

/// The demo rows the Program #1Volt documents show beyond the declaration's own: findings
/// on several lines (one of them with nothing objected), a hand-entered note, inspected
/// lines, a change of representative (without written notice by the itemised variant;
/// the statement's rows, written first, hold the change of seat with notice and the
/// answers) and the signing representative; then the lines are computed again. Variant 0
/// (itemised) gets every kind, variant 1 (flat rate) a smaller set.
Status writeDocumentDemoRows(db::Database &database, int institutionId, int variant);

/// Findings of an earlier Program #1Volt declaration for the first institution with a
/// Program #1 task (type 1), which its Program #1 inspection report lists; nothing when
/// there is none.
Status writeProgram1InstitutionFindings(db::Database &database);

} // namespace zorvat::p1volt
