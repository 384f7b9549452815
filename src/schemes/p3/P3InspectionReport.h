#pragma once

#include <core/Result.h>
#include <docgen/Report.h>

#include <QHash>
#include <QString>

#include <optional>

namespace zorvat::db {
class Database;
}

namespace zorvat::p3 {

/// The values of one settlement line the report prints.
struct ReportLine {
    QString label;
    double toInspect = 0; ///< ELLENORZENDO
    double accepted = 0;  ///< HELLELFOG
};

/// What the Program #3 inspection report computes before the template is filled.
struct P3ReportFigures {
    /// The institution's lines by FT_EBEVSZOV_ID (lines without a row are missing).
    QHash<int, ReportLine> lines;
    int inspectable = 0; ///< SZAM: lines that can be inspected
    int inspected = 0;   ///< ELL: lines marked inspected
    bool differences = false; ///< EEB has rows
    int missingTools = 0;     ///< NET: tools above 20 thousand with a missing-asset reason
    double firstHeadcount = 0;  ///< L[1]: OSSZLETSZ of period 1
    double secondHeadcount = 0; ///< L[2]: OSSZLETSZ of period 2
    bool everyProfessionSupported = false; ///< the headcount flag of MINDTAMLETSZ
    double overallDifference = 0;          ///< D: the "O3" sum, HELLELFOG − ELLENORZENDO

    /// A column of a line (1: ELLENORZENDO, 2: HELLELFOG, other: their difference);
    /// nullopt when the institution has no such line.
    std::optional<double> lineValue(int id, int selector) const;
    /// A line code of the FO tokens ("14", "18a", "O1", "O3") in the same columns; the
    /// missing line's ID in `missing` when there is none (−1 for an unknown code).
    std::optional<double> codeValue(const QString &code, int selector, int *missing = nullptr) const;
};

/// The FT_EBEVSZOV_ID a line code of the FO tokens names ("15" → 17); −1 for a code that
/// names no line (codes beginning with "O" are sums, see P3ReportFigures::codeValue).
int lineOfCode(const QString &code);

/// The on-site inspection report of Program #3 (TwrdHEllJk3, "Helyszíni ell. jegyzőkönyv"):
/// how far the inspection went, the changed lines and the findings per line, the
/// settlement by the FO codes, the tools found missing, the headcounts per group and date,
/// the invoice mismatches, the contract changes, the ready-made paragraphs chosen by the
/// statement (material, workshop and tool costs, VAT, separate records), the reasons of
/// non-eligibility and the conclusion.
///
/// - Template "HelyszEllJk3.docx"; output "35_" + key + "_HelyszEllJk.docx"; PRGAZO "35" + key.
/// - prepare() runs recalcFT_EBEV and reads P3ReportFigures; D is the O3 difference from
///   the start, so VEGKOV33 may stand anywhere.
/// - Tokens "FO" + digit + "_" + code: the code (up to 4 characters from the fifth) names a
///   line or a sum; digit 1 ELLENORZENDO, 2 HELLELFOG, other the difference; a missing line
///   stops the document with "Nem létező EBEV sor: " + its ID.
/// - KELT33 and KELT3 print HELLDAT33, HHELYSZIN33 and HHELYSZIN3 HELLHELY33.
/// - A condition the report does not know is false without a message; an unknown token is
///   reported.
class P3InspectionReport : public docgen::Report {
public:
    P3InspectionReport();

    Status prepare(docgen::ReportProvider &data) override;
    const P3ReportFigures &figures() const { return m_figures; }

    /// Reads the figures (after recalcFT_EBEV has run).
    static Result<P3ReportFigures> readFigures(db::Database &database, int institutionId);

    /// VEGKOV33 for the overall difference.
    static QString conclusionText(double difference);
    /// EBV15 / EBV21: whether the accepted amount reaches the amount to inspect.
    static QString workshopText(bool reached);
    static QString toolText(bool reached);
    /// ANYAGKTG from FT_AGKGYK, FT_AGKARB, FT_AGKARBOSSZ and whether line 34 reaches its
    /// amount to inspect (the first matching of five rules).
    static QString materialText(bool practicalOnly, bool recovery, double recoveryAmount, bool reached);
    /// AFAVTJOG for FT_AFAVT_ID.
    static QString vatText(int entitlement);
    /// MINDTAMLETSZ.
    static QString headcountText(bool everyProfessionSupported);
    /// ELKNYILV; `method` is the name of FT_ELKNYILVMOD_ID.
    static QString separateRecordsText(bool kept, const QString &method);

private:
    void addRowSources();
    void addTokens();
    void addConditions();

    P3ReportFigures m_figures;
};

} // namespace zorvat::p3
