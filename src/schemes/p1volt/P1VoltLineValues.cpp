/*
 * Reads one institution's ELLENORZENDO amounts keyed by trimmed line label and returns them in the
 * caller's label order, failing on the first label that has no line.
 */
#include "P1VoltLineValues.h"

#include <db/Database.h>

#include <QHash>
#include <QSqlQuery>

namespace zorvat::p1volt {

Result<QList<double>> linesToInspect(db::Database &database, int institutionId, const QStringList &labels)
{
    auto q = database.query(QStringLiteral("select S.CIMKE, E.ELLENORZENDO from EBEV E join EBEVSZOV S on S.ID=E.EBEVSZOV_ID "
                                           "where E.INTEZM_ID=:IntID"),
                            {{QStringLiteral("IntID"), institutionId}});
    if (!q)
        return q.error();
    QHash<QString, double> byLabel;
    QSqlQuery &rows = q.value();
    // Labels are trimmed so padded CIMKE values still match; if a label occurs twice,
    // QHash::insert keeps the last row read.
    while (rows.next())
        byLabel.insert(rows.value(0).toString().trimmed(), rows.value(1).toDouble());
    QList<double> values;
    for (const QString &label : labels) {
        auto it = byLabel.constFind(label);
        if (it == byLabel.constEnd())
            return Error{QString::fromUtf8("Nem létező EBEV sor: ") + label};
        values << *it;
    }
    return values;
}

} // namespace zorvat::p1volt
