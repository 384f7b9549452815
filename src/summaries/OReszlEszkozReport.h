#pragma once

#include <docgen/CrossInstitutionReport.h>

namespace zorvat::summaries {

/// "Eszközönként részletezett megállapítások" (TwrdOReszlEszkoz4): Program #1's findings per
/// asset, one block per institution of INT (every institution with SZERZSZ4 and assets,
/// with SZAM and ELL by the checked-asset count, by name) and the grand total.
///
/// | source | rows                                                                          |
/// |--------|-------------------------------------------------------------------------------|
/// | A1     | the institution's assets with a finding amount: ID, AVBSZAM, ESZKOZNEV, TIPUS,  |
/// |        | MSTR, GYSZAM, LELTSZAM, HIANYOK and the six amounts (below), by ESZKOZNEV       |
/// | AS     | the six amounts added up for the institution (NULL as 0)                        |
/// | AO     | the six amounts added up over every institution of INT                          |
/// | EM     | S1DB, S1FT … S6DB, S6FT: quantity and value of the six finding categories       |
///
/// Each amount is the asset's TELJFIGYERTEK when its condition holds, else NULL: NEMELOT
/// not found; NEMTAMCEL training relation 1403; NINCSHASZN found and not in use; NEMBHELY
/// found or presented (ESZKBEMUT) and not at its declared site; NEMBHKONYV found or
/// presented and booked elsewhere; NULLATL (TELJFIGYERTEK − HIANYBRERTEK) when the
/// asset has a trade group and the institution has no headcount row (DT_LETSZ) of it with TAM3 > 0 or
/// VOLTTAMLETSZ. An asset whose six amounts are all 0 or empty is left out. Everything is
/// read by plain statements (nothing is written), so two users making the document at once
/// never meet, and no right beyond reading is needed. A1, AS and EM follow INT; amounts that
/// are NULL print empty. Own token "ELVEGZES": the inspection state of the current INT
/// institution.
class OReszlEszkozReport : public docgen::CrossInstitutionReport {
public:
    OReszlEszkozReport();

    static QString institutionsSql();
    /// The assets of one institution (:IntID) with a finding amount.
    static QString assetsSql();
    static QString institutionSumsSql();
    static QString grandTotalSql();
    static QString categorySumsSql();
    /// "Teljeskörűen ellenőrízve", "Részben ellenőrízve" or "Nem ellenőrízve".
    static QString inspectionState(qint64 szam, qint64 ell);
};

} // namespace zorvat::summaries
