#pragma once

#include <db/SchemaCatalog.h>

namespace zorvat::p3 {

/// The Program #3 tables: the settlement line catalogue FT_EBEVSZOV and the
/// per-institution settlement values FT_EBEV, so far with the columns that tell which
/// lines can be checked and which are checked.
db::SchemaModule p3SchemaModule();

} // namespace zorvat::p3
