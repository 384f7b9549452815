#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace zorvat::p2 {

/// One cost component of an itemised cost row: the declared amount X, the accepted
/// amount ELF+X, the difference EM+X (ELF+X − X, kept by the database) and the
/// acceptance SZLAK+X+_ID (201 in full, 202 not, 203 in part).
struct CostComponent {
    QString column;
    QString caption;
    /// The caption for the development area "OTV"; empty: the same.
    QString otvCaption;
    /// In use only for the area "OTV"; for any other area its editors are disabled.
    bool otvOnly = false;
    /// Kept in the sums, but its editors are not shown.
    bool hidden = false;

    QString accepted() const { return QStringLiteral("ELF") + column; }
    QString difference() const { return QStringLiteral("EM") + column; }
    QString acceptance() const { return QStringLiteral("SZLAK") + column + QStringLiteral("_ID"); }
    QString captionFor(const QString &area) const
    {
        return area == QLatin1String("OTV") && !otvCaption.isEmpty() ? otvCaption : caption;
    }
};

/// Acceptance codes of a cost component (P2_KODOK group 2).
namespace acceptance {
inline constexpr int full = 201;    ///< "igen"
inline constexpr int none = 202;    ///< "nem"
inline constexpr int partial = 203; ///< "részben"
} // namespace acceptance

/// The finding reason that marks a correction: no finding is generated for it.
inline constexpr int correctionReason = 118;

/// Which itemised cost table a window works on.
enum class CostKind { Personnel, Material };

/// The components of a personnel cost row (P2_SZEMKTG), in the order the window walks them.
const QList<CostComponent> &personnelCostColumns();
/// The components of a material cost row (P2_DOLKTG).
const QList<CostComponent> &materialCostColumns();
const QList<CostComponent> &costColumns(CostKind kind);
/// "P2_SZEMKTG" or "P2_DOLKTG".
QString costTable(CostKind kind);
/// The cost kind of a settlement line below 86: number modulo 10 of 1 or 6 is personnel,
/// 2 or 7 material; any other line has no itemised costs.
std::optional<CostKind> costKindOfLine(int line);

} // namespace zorvat::p2
