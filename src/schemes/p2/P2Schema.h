#pragma once

#include <db/SchemaCatalog.h>

namespace zorvat::p2 {

/// The Program #2 and Program #2 (2.3) tables: the shared line catalogue P2_EBEVSZOV, code
/// lists P2_KODOK and development areas P2_FTER; per scheme (P21_ / P22_) the settlement
/// lines, their findings and the applied development goals; shared by both schemes the
/// partners, the itemised personnel and material costs, the programmes, the persons
/// reached and the statement's detail lists (kept apart by ALPRG); the training data of
/// Program #2; the scheme's INTEZM columns. The layout step fills the code lists and the
/// catalogue, and creates the triggers that keep the cost totals and the findings'
/// sequence numbers (P2Triggers.h).
db::SchemaModule p2SchemaModule();

} // namespace zorvat::p2
