#pragma once

#include "SchemaCatalog.h"

namespace zorvat::db {

/// The shared tables: institutions (INTEZM with every scheme's column family), inspecting
/// firms, users, the small lookups and the task tables that decide the scheme menus.
SchemaModule coreSchemaModule();

} // namespace zorvat::db
