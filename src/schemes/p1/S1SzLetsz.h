#pragma once

#include <core/Result.h>
#include <forms/DataEntryDeclaration.h>

namespace zorvat::db {
class Database;
}

namespace zorvat::p1 {

/// "Támogatással érintett létszámok alakulása II. (csak gazd. szerv.)": headcount table II
/// (DT_SZLETSZ) of a business organisation, one row per kind of training contract (code
/// group 16) with the actual headcounts of three school years. The rows are created when
/// the window opens (seedHeadcountTableTwo), so none is added or deleted by hand; a row
/// cannot be saved with all three headcounts 0.
forms::DataEntryDeclaration declareS1SzLetsz();

/// Gives the institution a row of zeros for every kind of training contract it has no
/// row for yet; existing rows keep their headcounts. The key of a row is institution ×
/// 10000 + the ordinal of its kind.
Status seedHeadcountTableTwo(db::Database &database, int institutionId);

} // namespace zorvat::p1
