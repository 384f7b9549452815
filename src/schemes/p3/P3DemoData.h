#pragma once

#include <core/Result.h>

#include <QList>

namespace zorvat::db {
class Database;
}

namespace zorvat::p3 {

/// Writes the Program #3 demo rows for every institution with a Program #3 task (type 3, or
/// type 2 with element 5, whose contract is SZERZSZ33):
/// - the settlement values of the whole catalogue but one line (line 31, "23.", has no
///   row, so the settlement window lists it empty), with accepted amounts and
///   self-revisions; line "12." above its maximum (red), "13." at it; the inspectable lines
///   checked fully, partly (3) or not at all by the institution's ID;
/// - six professions, one of each training time (0.5 to 3 years), their teaching groups of
///   odd and even half-years, and the groups' headcounts at both reference dates; the
///   declared headcount of line "7." is one above the groups' entitled headcount (a
///   generated finding), that of "10." 0.4 above (none);
/// - four suppliers and invoices of all three groups, accepted in full, in part and not at
///   all, with the generated invoice findings; lines "B15." and "D25." agree with their
///   invoices, "C21." does not;
/// - the settlement recomputed as recalcFT_EBEV does, HELL from the findings;
/// - the scheme's INTEZM columns (contract number, inspection date and place, remarks,
///   reply, correction);
/// - the catalogues as delivered (FT_EBEVSZOV, FT_KODOK, TEAOR), which the demo set's
///   emptied tables lack.
/// It reads the tasks from the database; the same rows give the same result.
class P3DemoData {
public:
    explicit P3DemoData(db::Database &database) : m_database(database) {}

    /// Replaces the Program #3 rows, in one transaction.
    Status write();

    /// The institutions the demo writes for (a task of type 3), in ID order.
    Result<QList<int>> institutions() const;
    /// The catalogue line the demo leaves without a row.
    static int lineWithoutRow();
    /// How many of the inspectable lines an institution has checked: all, 3 or 0.
    static int checkedLines(int institutionId, int inspectable);

private:
    Status writeSettlement(int institutionId);
    Status writeProfessionsAndHeadcounts(int institutionId);
    Status writeInvoices(int institutionId);
    Status setLine(int institutionId, int line, const QString &column, const QVariant &value);

    db::Database &m_database;
};

} // namespace zorvat::p3
