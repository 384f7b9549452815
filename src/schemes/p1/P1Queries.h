#pragma once

#include "Code.h"

#include <core/Result.h>

#include <QList>

namespace zorvat::db {
class Database;
}

/// The Program #1 reads and writes that are not a window's own: code lists, headcount
/// totals, support targets and the bulk updates of the statement. P1DataModule offers
/// them to the windows; the demo data writer uses them too. Every statement takes the
/// institution as a parameter.
namespace zorvat::p1 {

/// The column totals of headcount tables I (DT_LETSZ) and II (DT_SZLETSZ) of one
/// institution; NULL headcounts count as 0.
struct HeadcountTotals {
    qint64 tam1 = 0;
    qint64 tam2 = 0;
    qint64 tam3 = 0;
    qint64 letsz1 = 0;
    qint64 letsz2 = 0;
    qint64 letsz3 = 0;
    int tableTwoRows = 0;

    /// TAM1 + TAM2 + TAM3: the support-affected headcounts of table I.
    qint64 tableOne() const { return tam1 + tam2 + tam3; }
    /// LETSZ1 + LETSZ2 + LETSZ3 of table II.
    qint64 tableTwo() const { return letsz1 + letsz2 + letsz3; }
    /// True when a column total of table I differs from its pair in table II.
    bool tablesDiffer() const { return tam1 != letsz1 || tam2 != letsz2 || tam3 != letsz3; }
};

/// The codes of a DT_KODOK group in ascending ID order.
Result<QList<Code>> readCodesOfGroup(db::Database &database, int group);
/// The name of a code; an empty text when there is no such code.
Result<QString> readCodeName(db::Database &database, int codeId);

Result<HeadcountTotals> readHeadcountTotals(db::Database &database, int institutionId);
/// True when the institution's form of business (GFORMA.GT) is a business organisation.
Result<bool> isBusinessOrganisation(db::Database &database, int institutionId);

/// True when the institution has support targets (DT_KEPZSZAK) and every one has ended.
Result<bool> allTrainingTargetsEnded(db::Database &database, int institutionId);
/// Makes the support targets mirror the trades of headcount table I: a target for every
/// qualification, and for every (trade group, name) pair of a row without qualification,
/// that has none yet; targets whose trade is gone are deleted. Kept targets keep their
/// end date. One target per trade, however many table I rows name it.
Status syncTrainingTargets(db::Database &database, int institutionId);
/// Inside a transaction: holds the institution's row against other clients' work on the
/// same institution until the transaction ends, so that insert-if-absent and
/// read-then-write work of two clients on one institution runs one after the other
/// (PostgreSQL: the row locked FOR UPDATE; SQLite: the immediate transaction already holds
/// the database's write lock).
Status lockInstitution(db::Database &database, int institutionId);
/// Erases the end dates of every support target of the institution.
Status clearTrainingTargetEndDates(db::Database &database, int institutionId);

/// The assets not yet settled by the inspection: neither found nor given a shortage
/// reason. An asset whose found flag was never set counts as not found.
Result<int> unsettledAssetCount(db::Database &database, int institutionId);
/// Marks every asset of the institution as booked in ledger class 1 only (class 1 wins:
/// the class 5 and "elsewhere" flags are cleared).
Status markAssetsPostedToClassOne(db::Database &database, int institutionId);

} // namespace zorvat::p1
