#pragma once

#include <core/Result.h>

#include <QList>
#include <QString>

namespace zorvat::db {
class Database;
}

namespace zorvat::p2 {

/// A development area (P2_FTER) and the first line of its block in the catalogue.
struct DevelopmentArea {
    QString id;
    QString name;
    /// The area's lines are firstLine (personnel costs), +1 (material costs), +2
    /// (equipment), +3 (other costs) and +4 (the area's total, computed).
    int firstLine = 0;
};

/// A line of the settlement line catalogue (P2_EBEVSZOV).
struct CatalogueLine {
    int id = 0;
    QString label;     ///< CIMKE: the area below 86
    QString text;      ///< SZOVEG
    bool computed = false;
    QString unit;      ///< DSPFORMAT
};

/// A code of P2_KODOK (group × 100 + ordinal).
struct P2Code {
    int id = 0;
    int group = 0;
    QString name;
};

/// The summary lines every institution has in both schemes.
namespace lines {
inline constexpr int firstSummary = 86;
inline constexpr int personnelTotal = 86; ///< personnel cost lines of every area
inline constexpr int materialTotal = 87;  ///< material cost lines of every area
inline constexpr int grandTotal = 88;     ///< every line of every area: the use accepted
inline constexpr int ownContribution = 89;
inline constexpr int support = 90;        ///< 88 − 89: the support the use earns
} // namespace lines

/// The areas as delivered: A1, A2, A3, A21, A22, A24, OTV, MOB (Program #2) and MIN
/// (Program #2 (2.3)).
const QList<DevelopmentArea> &referenceAreas();
/// The catalogue as delivered: five lines per area, then lines 86 to 90.
const QList<CatalogueLine> &referenceLines();
/// The codes as delivered: group 1 finding reasons (101–118; 118 is a correction),
/// group 2 acceptance (201 "igen", 202 "nem", 203 "részben"), group 3 languages, group 4
/// deviations of the documents submitted.
const QList<P2Code> &referenceCodes();

/// Writes the delivered rows of P2_FTER, P2_EBEVSZOV and P2_KODOK that the database does
/// not have yet (by ID); rows already there are left alone, so running it again changes
/// nothing.
Status writeReferenceRows(db::Database &database);

} // namespace zorvat::p2
