#pragma once

#include <db/SchemaCatalog.h>

namespace zorvat::p1volt {

/// The Program #1Volt tables: the declaration line catalogue EBEVSZOV and the
/// institution's lines EBEV, the findings MEGALLAP and their reasons MEGALLAPMOD, the
/// instructors (DOLGOZO) and their pay check (DOLGDIJAZAS), the headcount tables, the
/// master lists (teaching groups, workshops, related partners, shortage trades,
/// development agreements), the statement's detail lists, the small lookups, and the
/// calendar NAPTAR the period functions count on; plus the scheme's own INTEZM columns.
/// Every table has an identity (or program-assigned) ID, also where rows are identified
/// by another pair of columns. The module's steps seed the catalogues and lookups and
/// create the database objects (P1VoltDatabaseObjects.h).
db::SchemaModule p1voltSchemaModule();

} // namespace zorvat::p1volt
