#pragma once

#include <docgen/CrossInstitutionReport.h>

namespace zorvat::summaries {

/// "Összesítés az elvégzett ellenőrzésekről" (TwrdOEllenorzes): the register of every
/// inspection, one row per task of an institution and finding, in three sources:
///
/// | source | tasks                     | contract, support, inspection      | findings                   |
/// |--------|---------------------------|------------------------------------|----------------------------|
/// | E1     | type 1 (Program #1)       | SZERZSZ4, DT_ELFOGOSSZ, …4         | generated from the assets  |
/// | E2     | type 2, element 1, 2 or 4 | SZERZSZ2, P2_ELFOGOSSZ2, …2        | P21_MEGALL                 |
/// |        | type 2, element 3         | SZERZSZ31, P2_ELFOGOSSZ31, …31     | P22_MEGALL                 |
/// |        | type 2, element 5         | SZERZSZ33, line 16's ELLENORZENDO, …33 | FT_MEGALL              |
/// | E3     | type 4 (Program #1Volt)   | SZERZSZ1, line 2's ELLENORZENDO × 1000, …1 | MEGALLAP           |
///
/// Each row: FELADAT (type "." element), NEV, IRSZ, VAROS, CIM, TKVNEV, TKVBEOSZTAS,
/// TKVTELEFON, SZERZSZ, TAMOSSZ, HELLDAT, HELLHELYSZIN, the finding's SORSZAM and OK (its
/// kind), and the institution's ID; an institution without findings gives one row with
/// SORSZAM and OK empty. Only institutions with the scheme's contract number appear; by
/// FELADAT, NEV. Program #1's findings are one per asset category whose BRERTEK sum is above
/// 0 (assetFindingKinds()). The Program #2 and Program #3 rows read tasks of type 2, as the
/// main window does. Program #3's support is the amount to check of its settlement line 16
/// ("14.", the support claimed in total), in Ft; a finding's kind is its FT_KODOK code.
class OEllenorzesReport : public docgen::CrossInstitutionReport {
public:
    OEllenorzesReport();

    static QString program1Sql();
    static QString program2Sql();
    static QString program1VoltSql();
    /// The Program #3 part of program2Sql(), unordered.
    static QString program3Part();
    /// The Program #3 settlement line whose amount to check is the support of a register row.
    static int program3SupportLine();
    /// The five kinds of Program #1 finding with their texts, by number.
    static const QList<QPair<int, QString>> &assetFindingKinds();
};

} // namespace zorvat::summaries
