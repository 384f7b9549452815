#pragma once

#include <core/Result.h>
#include <db/SettlementLines.h>

#include <QList>
#include <QString>

namespace zorvat::db {
class Database;
}

namespace zorvat::p1volt {

/// Declaration lines the program refers to by ID (EBEVSZOV).
namespace line {
inline constexpr int firstItemised = 5;   ///< 5.1.a.aa.: first line of itemised costs (5–19)
inline constexpr int lastItemised = 19;   ///< 5.8.b.
inline constexpr int instructorsPay = 18; ///< 5.8.a.: the instructors' pay, checked by the pay window
inline constexpr int firstFlatRate = 21;  ///< 7.a.: flat-rate lines 21–23
inline constexpr int lastFlatRate = 23;
inline constexpr int agreementSchool = 41;     ///< 21.a.
inline constexpr int agreementHigher = 42;     ///< 21.b.
} // namespace line

/// Finding reasons the generators use (MEGALLAPMOD).
namespace reason {
inline constexpr int pay = 2;        ///< instructors' pay
inline constexpr int headcount = 10; ///< headcount difference
} // namespace reason

/// One line of the catalogue as it is seeded.
struct CatalogueLine {
    int id;
    const char *label;
    const char *text;
    bool computed;
    const char *unit;
};

/// The line catalogue EBEVSZOV in ID order.
const QList<CatalogueLine> &catalogueLines();

/// The computed lines in the order recalcEBEV sums them, each with the lines it adds up.
using LineTotal = db::LineTotal;
const QList<LineTotal> &lineTotals();

/// A row of a small ID/NEV list as it is seeded.
struct NamedRow {
    int id;
    const char *name;
};
const QList<NamedRow> &findingReasons(); ///< MEGALLAPMOD

/// Seeds EBEVSZOV, MEGALLAPMOD, the scheme's lookups and the calendar NAPTAR (rows are
/// replaced, so the step can run again).
Status writeReferenceRows(db::Database &database);

} // namespace zorvat::p1volt
