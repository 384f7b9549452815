#pragma once

#include "P2DueSupport.h"
#include "P2Mode.h"

#include <docgen/Report.h>

namespace zorvat::p2 {

/// The on-site inspection report ("Helyszíni ellenőrzési jegyzőkönyv") of Program #2
/// (TwrdHEllJk21) and of Program #2 (2.3) (TwrdHEllJk22): how far the inspection could be
/// carried out, the settlement lines it changed with their findings, the cost
/// differences, deficiencies, data changes and planned persons, and the repayment
/// proposal computed from the accepted settlement.
///
/// | | Program #2 | Program #2 (2.3) |
/// |---|---|---|
/// | template | "HelyszEllJk21" (+ "M" for a MOB contract) | "HelyszEllJk22" |
/// | output | "2" + task element + "_" + key + "_HelyszEllJk" | "23_" + key + "_HelyszEllJk" |
/// | task of PRGAZO / PRGSZOVEG | its Program #2 task (type 2, element other than 3) | element 3 |
/// | sources only here | KEPZES, NJ1, NJ2, Atcsop, Szamfejt | — |
///
/// prepare() reads the figures without a document (readReportFigures(), which runs the
/// scheme's recalculation first, in its own transaction); the tokens and conditions then
/// print them. Row sources are in P2InspectionReportSql.h. Tokens "BSOR" + nn + x + s
/// print line nn's value (s: '1' accepted, '2' after the check, else the difference); a
/// missing line stops the document with "Nem létező EBEV sor: " + nn. Unknown conditions
/// are reported as "Doc parancs nincs meg: " + name.
///
///     P2InspectionReport report(P2Mode::program23());
///     DocumentMaker maker(context, dialogs);
///     Result<QString> path = maker.makeDocument(report);   // Doc/23_007_HelyszEllJk.docx
class P2InspectionReport : public docgen::Report {
public:
    explicit P2InspectionReport(const P2Mode &mode);

    Status prepare(docgen::ReportProvider &data) override;

    const P2Mode &mode() const { return m_mode; }
    /// The figures of the last prepare().
    const P2ReportFigures &figures() const { return m_figures; }

    /// The texts of the VAT rule (AFAVTOSSZHANG) for the VAT refund entitlement code and
    /// whether findings with reason 105 / 113 exist.
    static QString vatText(int entitlement, bool refund, bool proportionalRefund);
    /// The inspection-scope text (TAMELLMEGVAL) from the scheme's four scope flags.
    static QString scopeText(bool full, bool invoices, bool handling, bool documents);
    /// VEGKOV's text for the difference of line 90.
    static QString conclusionText(double difference);

private:
    void addRowSources();
    void addTokens();
    void addConditions();

    P2Mode m_mode;
    P2ReportFigures m_figures;
};

} // namespace zorvat::p2
