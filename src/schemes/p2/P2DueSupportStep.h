#pragma once

#include "P2Mode.h"

#include <core/Result.h>

#include <functional>

namespace zorvat::db {
class Database;
}

namespace zorvat::p2 {

/// The recalculation of the support due after inspection (ELLALAPJANJAROTAM) of one
/// scheme, as the statement and the supplementary data run it. The program passes the
/// scheme's routine; tests pass a recorder.
using DueSupportStep = std::function<Status(db::Database &, const P2Mode &, int institutionId)>;

} // namespace zorvat::p2
