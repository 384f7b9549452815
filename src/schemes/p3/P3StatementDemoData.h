#pragma once

#include <core/Result.h>

#include <QList>

namespace zorvat::db {
class Database;
}

namespace zorvat::p3 {

/// Writes the Program #3 statement's demo rows for the given institutions (those of
/// P3DemoData::institutions()), after the other schemes' demo rows:
/// - the last institution answers so that every detail list is open (some tools missing,
///   replaced with support, tools above 20 000 Ft, material costs partly not for practical
///   training and partly returned as revenue, workshops also rented out, invoice copies
///   that differ, tools booked as fixed assets, contract data changed, separate records)
///   and has rows in each list; its tools above 20 000 Ft are inspected: two found in
///   full, one with a shortage and its reason, one not yet looked at; it has two workshops
///   of its own for the days-of-use list;
/// - every other institution answers so that no list is needed and has no tools, so
///   that its "Helyszíni ellenőrzés" answers with the information message; beyond the
///   first 40 institutions (the demo at scale) each has three tools above 20 000 Ft, by
///   its ID all found, one missing with its reason, or none looked at yet (prepared
///   statements, one per row);
/// - the supplementary data of all: period, clerk, VAT status, main activity, headcounts
///   at both dates and the entitlement flags.
Status writeStatementDemo(db::Database &database, const QList<int> &institutions);

} // namespace zorvat::p3
