#pragma once

#include <core/Result.h>

#include <QList>

namespace zorvat::db {
class Database;
}

namespace zorvat::p3 {

/// Writes the Program #3 demo rows: the line catalogue (eight lines that can be inspected,
/// two that cannot), settlement values for every institution with a task of type 3,
/// checked fully, partly (3 of 8) or not at all by the institution's ID, and the scheme's
/// INTEZM columns (contract number, inspection date and place, remarks, reply,
/// correction). It reads the tasks from the database; the same rows give the same result.
class P3DemoData {
public:
    explicit P3DemoData(db::Database &database) : m_database(database) {}

    /// Replaces the Program #3 rows, in one transaction.
    Status write();

    static const QList<int> &inspectableLines();
    static const QList<int> &otherLines();
    /// How many of the eight lines an institution has checked: 8, 3 or 0.
    static int checkedLines(int institutionId);

private:
    db::Database &m_database;
};

} // namespace zorvat::p3
