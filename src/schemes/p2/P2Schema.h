#pragma once

#include <db/SchemaCatalog.h>

namespace zorvat::p2 {

/// The Program #2 and Program #2 (2.3) tables: the shared settlement line catalogue
/// P2_EBEVSZOV and the per-institution settlement lines P21_EBEV (Program #2) and
/// P22_EBEV (Program #2 (2.3)), so far with the columns that tell which lines are to be
/// checked and which are checked.
db::SchemaModule p2SchemaModule();

} // namespace zorvat::p2
