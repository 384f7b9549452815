#pragma once

#include <core/Result.h>

#include <QList>
#include <QString>

#include <functional>

namespace zorvat::db {
class Database;
}

namespace zorvat::docgen {

/// One task of an institution (a FELADAT row): its type and element with their names.
struct TaskRow {
    int element = 0;     ///< FLELEM_ID
    int type = 0;        ///< FLTIPUS_ID
    QString typeName;    ///< RESZTER: NEV of the task type
    QString elementName; ///< FELADAT: NEV of the task element
};

/// The institution's tasks as the reports read them: the task query, ordered by element,
/// then type.
class TaskRows {
public:
    static Result<TaskRows> read(db::Database &database, int institutionId);
    /// The task query (FLELEM_ID, FLTIPUS_ID, RESZTER, FELADAT; parameter IntID), also for
    /// reports that list the tasks as a row source.
    static QString sql();
    explicit TaskRows(QList<TaskRow> rows = {}) : m_rows(std::move(rows)) {}

    const QList<TaskRow> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    /// The first row; an empty row when there is none.
    TaskRow first() const;
    /// The first row that matches, else the first row (an empty row when there is none).
    TaskRow firstWhere(const std::function<bool(const TaskRow &)> &matches) const;

private:
    QList<TaskRow> m_rows;
};

} // namespace zorvat::docgen
