#pragma once

#include "P2Mode.h"

#include <core/Result.h>
#include <core/UserDialogs.h>

namespace zorvat::db {
class Database;
}

namespace zorvat::p2 {

/// Brings the institution's settlement lines of a mode in line with its development goals
/// (run when the goals window closes):
/// - lines below 86 whose area is no longer among the goals are dropped, with their
///   findings, and the itemised cost rows of the mode's areas that are no longer goals go
///   with them. When any of them holds entered values (amounts, findings, cost rows) the
///   user is asked first; on No, those lines and rows stay and only the empty lines go;
/// - the missing lines of every goal's area, and the missing lines from 86 on, are added
///   (ID = institution × 10000 + line, nothing else filled in);
/// - the lines are recomputed.
/// All in one transaction: a failure changes nothing.
Status syncSettlementLines(db::Database &database, const P2Mode &mode, int institutionId, UserDialogs &dialogs);

} // namespace zorvat::p2
