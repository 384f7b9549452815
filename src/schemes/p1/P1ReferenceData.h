#pragma once

#include "Code.h"

#include <core/Result.h>

#include <QList>
#include <QString>

namespace zorvat::db {
class Database;
}

namespace zorvat::p1 {

/// A qualification of the OKJ register.
struct Qualification {
    QString id; ///< register number, e.g. "33 5211 01"
    QString name;
    int tradeGroup = 0;
};

/// A trade group of the SZMCSOP register.
struct TradeGroup {
    int id = 0;
    QString name;
    int field = 0; ///< SZAKTER_ID
};

/// The codes every database starts with: DT_KODOK groups 1 to 18, in ascending ID order.
const QList<Code> &referenceCodes();
/// The OKJ register as delivered.
const QList<Qualification> &referenceQualifications();
/// The SZMCSOP register as delivered.
const QList<TradeGroup> &referenceTradeGroups();

/// Writes the delivered rows of DT_KODOK, ESZKBEAZ, ESZKHIANY, SZAKTER, SZMCSOP and OKJ
/// that a database does not have yet (by ID). Rows already there, with texts a user may
/// have changed, are left alone, so running it again changes nothing.
Status writeReferenceRows(db::Database &database);

} // namespace zorvat::p1
