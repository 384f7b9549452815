#pragma once

#include <core/Result.h>

#include <QList>

namespace zorvat::db {
class Database;
}

namespace zorvat::p2 {

class P2Mode;

/// Writes the Program #2 demo rows for every institution with a Program #2 task (mode 1)
/// or a Program #2 (2.3) task (mode 2), read from the database's tasks, so it follows the
/// shared demo rows; the same rows give the same result:
/// - the catalogue and code lists as the layout step delivers them;
/// - development goals by the contract (SZFP: A1, A2, A3; OTV; MOB; MIN; others A1 and
///   A21 in mode 1) and the settlement lines they call for;
/// - partners of both types and one of type "E"; personnel and material cost rows per area
///   accepted in full, in part, not at all, with a correction (118) and with a difference
///   under half a forint; the generated findings they give; hand-made findings with the
///   reasons the reports treat specially (105, 109, 110, 113, 118) and a note;
/// - amounts on every line, recomputed; lines checked fully, partly or not at all by the
///   institution's ID;
/// - the scheme's INTEZM columns: inspection date and place, remarks, the settlement
///   amounts (for some institutions the accepted use value differs from line 88).
class P2DemoData {
public:
    explicit P2DemoData(db::Database &database) : m_database(database) {}

    /// Replaces the Program #2 rows, in one transaction.
    Status write();

    /// How many of an institution's lines to check it has checked: all, 4 or none.
    enum class Checked { All, Four, None };
    static Checked checkedLines(int institutionId, bool program23);

private:
    Status writeInstitution(const P2Mode &mode, int institutionId, const QString &contract);
    Status writeArea(const P2Mode &mode, int institutionId, const QString &area, int firstLine, int ordinal);
    Status writeInspection(const QString &suffix, int institutionId);

    db::Database &m_database;
    QList<qint64> m_personPartners;
    QList<qint64> m_invoicePartners;
    int m_nextFinding = 0;
};

} // namespace zorvat::p2
