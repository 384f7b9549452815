#pragma once

#include <summaries/SummaryScheme.h>

#include <docgen/CrossInstitutionReport.h>

namespace zorvat::summaries {

/// "Elvégzés" (TwrdOElvegzes4, …2, …1, …3): how far the inspections of a scheme have got. The
/// scheme's institutions with a contract number, each with SZAM (items to check) and ELL
/// (items checked), are read once per run into a temporary table; the lists filter it:
///
/// | source | institutions                                 |
/// |--------|----------------------------------------------|
/// | INT    | all                                          |
/// | Ell1   | fully inspected: SZAM > 0 and SZAM = ELL     |
/// | Ell2   | partly inspected: SZAM <> ELL and ELL > 0    |
/// | Ell3   | not yet inspected: SZAM > 0 and ELL = 0      |
/// | Ell4   | as Ell2; it drives the open items            |
///
/// each with ID, NEV, IRSZ, VAROS, CIM, SZSZ (the contract number), SZAM, ELL, by name.
/// Program #1 counts assets (checked-asset count) and lists the open items of the current
/// Ell4 institution in NEE (its assets with shortage reason 7); the other schemes count
/// declaration lines and list the unchecked lines in EEB (CIMKE, SZOVEG, DSPFORMAT,
/// ELLENORZENDO in the line's unit); Program #3 leaves out its lines not inspectable
/// (NEMLEHETELL) where the others leave out the computed ones. Program #2 is the union of both sub-programmes, so an
/// institution in both is listed twice.
class OElvegzesReport : public docgen::CrossInstitutionReport {
public:
    enum class Group { All, Full, Partly, None };

    explicit OElvegzesReport(SummaryScheme scheme);

    /// The base statement: one row per institution (and sub-programme) of the scheme.
    static QString baseSql(SummaryScheme scheme);
    /// The condition of a group over SZAM and ELL; empty for All.
    static QString groupCondition(Group group);
    /// The open items of one institution (:IntID).
    static QString openItemsSql(SummaryScheme scheme);

    Status prepare(docgen::ReportProvider &data) override;

private:
    SummaryScheme m_scheme;
};

} // namespace zorvat::summaries
