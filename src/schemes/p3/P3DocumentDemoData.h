#pragma once

#include <core/Result.h>

namespace zorvat::db {
class Database;
}

namespace zorvat::p3 {

/// The demo rows behind the Program #3 documents, written after P3DemoData for its
/// institutions in ID order, by the institution's place i in that order (i mod 5):
///
/// | i | eligibility | material paragraph | VAT | other statement answers |
/// |---|---|---|---|---|
/// | 0 | eligible (8042, 40 and 38 pupils) | rule 1 | 1501 | separate records kept |
/// | 1 | the first date's share below 70 % (FT_TAMJOG off) | rule 2 (recovery 45 000 Ft) | 1502 | tools above 20 thousand, one missing; a note on B15. |
/// | 2 | the second date's headcount 24 (FT_TAMJOG2 off) | rule 3 | 1503 | tools above 20 thousand, none missing |
/// | 3 | activity 7412 (both flags off) | rule 4 (two notes on D25., one of 0 Ft) | 1501 | — |
/// | 4 | both shares below 70 % | rule 5 | 1502 | invoice mismatch, contract change, missing small tools |
///
/// The notes entered by hand lower their line (HELL) and the settlement is recomputed.
Status writeDocumentDemoData(db::Database &database);

} // namespace zorvat::p3
