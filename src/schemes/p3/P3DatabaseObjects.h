#pragma once

#include <core/Result.h>

#include <QString>

namespace zorvat::db {
class Database;
struct SettlementTables;
} // namespace zorvat::db

/// The database objects of Program #3, written once for both engines and created by a step
/// of the "p3" schema module.
///
/// V_FT_EBEV_7_10 (INTEZM_ID, FT_EBEVSZOV_ID, OSSZLETSZ, NEMELFLETSZ, ELFLETSZ, ELERTEK): one
/// row per institution for each of its headcount lines 9 ("7.") and 12 ("10.") that it has
/// in FT_EBEV. The line's reference date is IDOSZAK 1 for line 9 and 2 for line 12; over
/// the institution's FT_LETSZ rows of that date whose teaching group exists (FT_OKTCSOP),
/// OSSZLETSZ and NEMELFLETSZ are the sums of the two headcounts and ELFLETSZ the sum of
/// OSSZLETSZ − NEMELFLETSZ (an empty headcount as 0), so a note's list of its groups'
/// entitled headcounts adds up to ELFLETSZ. ELERTEK, the declared value, is the line's
/// ELLENORZENDO (empty as 0).
///
/// recalcFT_EBEV (recalcFT_EBEV()): ELLENORZENDO = ELFOG + ONELL and HELLELFOG =
/// ELLENORZENDO + HELL (empty as 0) for every line that is neither computed nor a caption;
/// then every computed line is the sum of its parts (lineTotals()), column by column.
/// Caption lines stay empty.
///
/// FT_SZLA.ELLMEGALL: a generated column, ELFOGERTEK − ERTEK (empty as 0).
///
/// FT_MEGALL.SORSZAM: a trigger gives a new finding without one the institution's maximum
/// + 1 (as MEGALLAP's).
///
/// FT_EBEV holds one row per institution and line (a unique index).
namespace zorvat::p3 {

/// The settlement tables of Program #3 (FT_EBEVSZOV, FT_EBEV, FT_MEGALL).
const db::SettlementTables &settlementTables();

/// Creates (or re-creates) the objects above.
Status createDatabaseObjects(db::Database &database);

/// The stored procedure recalcFT_EBEV: recomputes the institution's lines in one transaction.
Status recalcFT_EBEV(db::Database &database, int institutionId);

/// The view's SQL text.
QString headcountViewSql();

} // namespace zorvat::p3
