#pragma once

#include <core/Result.h>

#include <QList>
#include <QStringList>

namespace zorvat::db {
class Database;
}

namespace zorvat::p1volt {

/// The amounts to be inspected (ELLENORZENDO, empty as 0) of the institution's declaration
/// lines with these labels (EBEVSZOV.CIMKE), in the order of the labels. A label the
/// institution has no line for is refused with "Nem létező EBEV sor: " + the label.
///
///     auto v = linesToInspect(db, 7, {"5.4.", "15."}); // v->at(0): line 5.4.
Result<QList<double>> linesToInspect(db::Database &database, int institutionId, const QStringList &labels);

} // namespace zorvat::p1volt
