#pragma once

#include <db/SchemaCatalog.h>

namespace zorvat::program {

/// The schema of the whole program: the shared tables and every scheme's tables.
const db::SchemaCatalog &programCatalog();

} // namespace zorvat::program
