#pragma once

#include <db/SchemaCatalog.h>

namespace zorvat::p3 {

/// The Program #3 tables: the settlement line catalogue FT_EBEVSZOV, the institution's
/// settlement values FT_EBEV, the findings FT_MEGALL and the code table FT_KODOK; the
/// invoices FT_SZLA (its finding ELLMEGALL computed by the database) and suppliers FT_PNR;
/// the professions taught FT_OKTSZAKM, the teaching groups FT_OKTCSOP and their
/// headcounts FT_LETSZ; the statement's detail lists (FT_MINDMV, FT_VOLT20E with the
/// on-site inspection's figures, FT_AGKGYK, FT_CSAKISK, FT_SZLAELT, FT_MINDTE,
/// FT_SZERZVALT); and the main-activity register TEAOR. The scheme's INTEZM columns are
/// shared ones (suffix 33 and FT_). Every table has an ID: an identity, or NextID's for
/// the findings.
///
/// Layout 1 had the catalogue and the values with their checked flags only; layout 2 adds
/// the rest. The module's steps seed the catalogue, FT_KODOK and TEAOR and create the
/// database objects (P3DatabaseObjects.h).
db::SchemaModule p3SchemaModule();

} // namespace zorvat::p3
