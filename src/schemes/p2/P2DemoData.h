#pragma once

#include <core/Result.h>

#include <QList>

namespace zorvat::db {
class Database;
}

namespace zorvat::p2 {

/// Writes the Program #2 demo rows: the line catalogue (ten lines to check and three
/// computed total lines), settlement lines for every institution with a Program #2 task
/// (P21_EBEV) or a Program #2 (2.3) task (P22_EBEV), checked fully, partly (4 of 10) or
/// not at all by the institution's ID, and the scheme's INTEZM columns: inspection date
/// and place, remarks made, reply given, report corrected. It reads the tasks from the
/// database, so it follows the shared demo rows; the same rows give the same result.
class P2DemoData {
public:
    explicit P2DemoData(db::Database &database) : m_database(database) {}

    /// Replaces the Program #2 rows, in one transaction.
    Status write();

    /// The catalogue's lines to check and its computed lines.
    static const QList<int> &linesToCheck();
    static const QList<int> &computedLines();
    /// How many of the ten lines an institution has checked: 10, 4 or 0.
    static int checkedLines(int institutionId, bool program23);

private:
    Status writeLines(const QString &table, int institutionId, int checked);
    Status writeInstitution(const QString &suffix, int institutionId);

    db::Database &m_database;
};

} // namespace zorvat::p2
