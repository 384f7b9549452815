#pragma once

#include <db/SchemaCatalog.h>

namespace zorvat::p1 {

/// The Program #1 tables: assets (DT_AVB) with their sites, trades and shortage reasons,
/// headcount tables I and II, training targets, the nine deviation lists of the
/// institution statement, the code table DT_KODOK and the registers of qualifications,
/// trade groups and professional fields; plus the scheme's own INTEZM columns. The
/// module's steps fill the code tables, so every database starts with them.
db::SchemaModule p1SchemaModule();

} // namespace zorvat::p1
