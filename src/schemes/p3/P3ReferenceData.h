#pragma once

#include <core/Result.h>
#include <db/SettlementLines.h>

#include <QList>
#include <QString>

namespace zorvat::db {
class Database;
}

namespace zorvat::p3 {

/// Settlement lines the program refers to by ID (FT_EBEVSZOV).
namespace line {
inline constexpr int firstHeadcount = 9;    ///< "7.": trainees on the last day of the first half-year
inline constexpr int secondHeadcount = 12;  ///< "10.": trainees on 2008.06.01
inline constexpr int workshopInvoices = 17; ///< "B15.": invoice group 1
inline constexpr int toolInvoices = 28;     ///< "C21.": invoice group 2
inline constexpr int materialInvoices = 34; ///< "D25.": invoice group 4
} // namespace line

/// Codes of FT_KODOK the program refers to (group × 100 + ordinal).
namespace code {
inline constexpr int acceptedInFull = 201; ///< invoice accepted in full
inline constexpr int acceptedInPart = 203; ///< invoice accepted in part
inline constexpr int headcountFinding = 310; ///< reason of a generated headcount finding
} // namespace code

/// FT_KODOK groups.
namespace codeGroup {
inline constexpr int shortage = 1;   ///< reasons of missing tools
inline constexpr int acceptance = 2; ///< invoice acceptance
inline constexpr int finding = 3;    ///< finding reasons
inline constexpr int missingAsset = 4; ///< reasons of a shortage found on site
inline constexpr int schoolYear = 5; ///< school years; the last digit is the half-year
} // namespace codeGroup

/// One line of the catalogue as it is seeded.
struct CatalogueLine {
    int id;
    const char *label;
    const char *text;
    bool computed;
    bool caption;
    const char *unit;
    bool notInspectable;
};

/// The line catalogue FT_EBEVSZOV in ID order.
const QList<CatalogueLine> &catalogueLines();
/// The computed lines in the order recalcFT_EBEV sums them, each with the lines it adds up.
const QList<db::LineTotal> &lineTotals();

/// One code of FT_KODOK.
struct Code {
    int id;
    int group;
    int ordinal;
    QString name;
};
/// FT_KODOK as seeded, in ID order.
const QList<Code> &codes();

/// A main-activity code of TEAOR.
struct ActivityCode {
    const char *id;
    const char *name;
    const char *parent;
};
const QList<ActivityCode> &activityCodes();

/// Seeds FT_EBEVSZOV, FT_KODOK and TEAOR (their rows are replaced, so the step can run again).
Status writeReferenceRows(db::Database &database);

} // namespace zorvat::p3
