#pragma once

#include <core/Result.h>

#include <QString>

namespace zorvat::db {
class Database;
}

/// The database objects behind the Program #1 inspection report, created by a step of the
/// "p1" schema module. Each is one SQL text that both engines run; the texts (and what
/// every row means) are documented in P1InspectionViews.cpp.
///
/// - V_DT_AVB_VIFIZ: one row per asset and repayment reason (INTEZM_ID, AVBID, AVBSZAM,
///   OK_ID, OK, SZAMITAS, VIFIZ): the part of the asset's accepted value that the
///   inspection does not accept, with the text of its computation.
/// - V_DT_FAJLTULLEP_VIFIZ: one row per institution (INTEZM_ID, SZAMITAS, VIFIZ): how far
///   the accepted support exceeds the maximum support per supported head.
/// - DT_BITKODOK: the reason lists as bit values (CSOPORT, ID = the bit value, NEV,
///   KOD_ID = the code's own ID, SORSZAM). A table function elsewhere; here a view that
///   is filtered on its group: "join DT_BITKODOK B on B.CSOPORT=6 and (X & B.ID) <> 0".
/// - On PostgreSQL, round(double precision, integer), rounding whole numbers exactly as
///   SQLite's built-in round does, so that "round(x, 0)" gives the same amounts on both.
namespace zorvat::p1 {

/// Creates (or re-creates) the objects above.
Status createInspectionViews(db::Database &database);

/// The SQL texts, for reading and for the tests.
QString assetRepaymentViewSql();
QString perHeadExcessViewSql();
QString bitCodesViewSql();
QString postgresRoundFunctionSql();

/// Reason IDs (OK_ID) of V_DT_AVB_VIFIZ, in the order a document lists them.
namespace repaymentReason {
inline constexpr int notViewable = 1;      ///< not viewable by the institution's fault
inline constexpr int shortage = 2;         ///< a shortage with a repayment obligation (not a sale)
inline constexpr int movedWithoutLeave = 3; ///< at another site, causing a repayment obligation
inline constexpr int purposeEnded = 4;     ///< the support's purpose ended by the supported party's fault
} // namespace repaymentReason

} // namespace zorvat::p1
