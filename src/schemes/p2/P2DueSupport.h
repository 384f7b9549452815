#pragma once

#include "P2Mode.h"

#include <core/Result.h>

#include <QHash>
#include <QString>

namespace zorvat::db {
class Database;
}

namespace zorvat::p2 {

/// What the repayment of a Program #2 scheme starts from. Amounts in Ft; an empty database
/// value arrives here as 0.
struct RepaymentInputs {
    double acceptedSupport = 0;     ///< E: P2_ELFOGOSSZ2 / P2_ELFOGOSSZ31, support accepted at the settlement
    double acceptedUseValue = 0;    ///< P2_ELFOGESZKERTEK2 / 31: accepted use value
    double costDifferenceTotal = 0; ///< OSSZEG of KtgEltO
    double supportAccepted = 0;     ///< ELFOG of line 90
    double supportAfterCheck = 0;   ///< HELLELFOG of line 90
};

/// The repayment:
///
///     VEGKOV           = HELLELFOG(90) - ELFOG(90)
///     JAROTAM          = HELLELFOG(90)                  support due after the on-site check
///     VIFIZJAV         = max(0, E - JAROTAM)
///     BEFIZETENDO      = min(E, VIFIZJAV)               the amount to be repaid
///     ELLELFOGELSZOSSZ = accepted use value + cost difference total
///     supportDue       = max(0, E - BEFIZETENDO)        stored by recalcDueSupport
struct Repayment {
    double vegkov = 0;
    double jarotam = 0;
    double vifizjav = 0;
    double befizetendo = 0;
    double ellelfogelszossz = 0;
    double supportDue = 0;
    /// The whole support is to be repaid: E <= BEFIZETENDO (MINDVIFIZ).
    bool wholeSupportRepayable = false;
    bool operator==(const Repayment &) const = default;
};

Repayment computeRepayment(const RepaymentInputs &inputs);

/// How far the on-site check was carried out, from ELL (lines marked checked) and SZAM
/// (lines not computed). With no line checked it was not carried out, also when the
/// institution has no lines at all (ELVEGZES1 and NEMVOLTELVEGEZVE then agree).
enum class Completion { Full, Partial, None };
Completion completionOf(int checkedLines, int ordinaryLines);

/// The amounts of a settlement line the report prints (BSOR tokens).
struct LineFigures {
    double elfog = 0;
    double hellelfog = 0;
};

/// Everything the inspection report of a mode computes before it writes anything, read
/// with the SQL of the row sources that list it (reportsql). The report and the support
/// due both come from here, so neither needs a document.
struct P2ReportFigures {
    int ordinaryLines = 0;          ///< SZAM of ELVEGZES
    int checkedLines = 0;           ///< ELL of ELVEGZES
    Completion completion = Completion::None;
    bool differences = false;       ///< EEB has rows
    bool vatRefund = false;         ///< findings with reason 105
    bool proportionalVatRefund = false; ///< findings with reason 113
    bool contributors = false;      ///< TERVK has rows
    bool participants = false;      ///< TERVR has rows
    bool training = false;          ///< Program #2 only: KEPZES has rows
    bool programmeList = false;     ///< Program #2 only: NJ2 has rows
    QHash<int, LineFigures> lines;  ///< by line number
    RepaymentInputs inputs;
    Repayment repayment;

    /// A line's value: selector '1' ELFOG, '2' HELLELFOG, anything else HELLELFOG − ELFOG;
    /// "Nem létező EBEV sor: " + line for a line the institution does not have.
    Result<double> lineValue(int line, QChar selector) const;
};

/// Runs the mode's settlement recalculation for the institution (its own transaction),
/// then reads and computes its figures. Fails with "Nem létező EBEV sor: 90" when the
/// institution has no line 90.
Result<P2ReportFigures> readReportFigures(db::Database &database, const P2Mode &mode, int institutionId);

/// The INTEZM column holding the mode's support due after inspection:
/// "P2_ELLALAPJANJAROTAM2" or "P2_ELLALAPJANJAROTAM31" (Program #1 keeps ELLALAPJANJAROTAM).
QString dueSupportColumn(const P2Mode &mode);

/// The support due after inspection (RecalcDueSupport): computes the report's figures
/// without a document and writes max(0, E − BEFIZETENDO) into the mode's own column of the
/// institution. Nothing is written when the figures cannot be computed.
Status recalcDueSupport(db::Database &database, const P2Mode &mode, int institutionId);

} // namespace zorvat::p2
