#pragma once

#include <db/SchemaCatalog.h>

namespace zorvat::service {

/// The tables of the service commands: OKOKTSZNJ, the public-education expert register
/// (ID: the register's identifier; NEV, IGSZAM, LAKHELY, SZAKTER of at most 250 characters).
db::SchemaModule serviceSchemaModule();

} // namespace zorvat::service
