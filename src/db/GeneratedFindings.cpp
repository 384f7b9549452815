/*
 * Rebuilds the machine-made findings of one line inside a single transaction. The table and column
 * names are first checked against the catalogue, because they are spliced into SQL text.
 * Explanations the user typed on the old findings are collected by source row, then carried onto
 * new findings from the same source.
 */
#include "GeneratedFindings.h"

#include "Database.h"
#include "NextId.h"
#include "SchemaCatalog.h"

#include <QHash>

namespace zorvat::db {

namespace {

Status checkNames(const Database &database, const GeneratedFindingsTarget &t)
{
    const TableDef *table = database.catalog() ? database.catalog()->table(t.table) : nullptr;
    // The table must exist and have both INTEZM_ID and ID, because insertWithNextId allocates IDs
    // per institution.
    if (!table || !table->column(QStringLiteral("INTEZM_ID")) || !table->column(QStringLiteral("ID")))
        return Error{QStringLiteral("Ismeretlen tábla: %1").arg(t.table)};
    QStringList fields{t.lineField, t.generatedField};
    if (!t.sourceField.isEmpty())
        fields << t.sourceField;
    fields << t.keptFields;
    for (const QString &f : std::as_const(fields))
        if (!table->column(f))
            return Error{QStringLiteral("Ismeretlen oszlop: %1.%2").arg(t.table, f)};
    return Status::ok();
}

bool isEmptyValue(const QVariant &v)
{
    // A whitespace-only text counts as empty, the same as null.
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

Status regenerateFindings(Database &database, const GeneratedFindingsTarget &t, const QList<GeneratedFinding> &findings)
{
    if (Status s = checkNames(database, t); !s)
        return s;
    TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    const QVariantMap where{{QStringLiteral("IntID"), t.institutionId}, {QStringLiteral("Line"), t.line}};
    const QString condition = QStringLiteral("INTEZM_ID=:IntID and %1=:Line and %2=1").arg(t.lineField, t.generatedField);

    // What the user added to the old generated findings, by the row they came from.
    QHash<QString, QVariantMap> kept;
    // Kept values are read only when findings have a source to match by and fields to keep. Keys
    // are the source's text form, so 42 and "42" match.
    if (!t.sourceField.isEmpty() && !t.keptFields.isEmpty()) {
        auto q = database.query(QStringLiteral("select %1, %2 from %3 where %4")
                                    .arg(t.sourceField, t.keptFields.join(QStringLiteral(", ")), t.table, condition),
                                where);
        if (!q)
            return q.status();
        while (q.value().next()) {
            QVariantMap values;
            for (int i = 0; i < t.keptFields.size(); ++i)
                if (const QVariant v = q.value().value(i + 1); !isEmptyValue(v))
                    values.insert(t.keptFields.at(i), v);
            // Rows with a null source, or with only empty kept fields, add nothing. A later row
            // with the same source replaces an earlier one.
            if (!q.value().value(0).isNull() && !values.isEmpty())
                kept.insert(q.value().value(0).toString(), values);
        }
    }
    // Only flagged rows of this institution and line are deleted, so hand-made findings survive.
    if (Status s = database.execute(QStringLiteral("delete from %1 where %2").arg(t.table, condition), where); !s)
        return s;

    for (const GeneratedFinding &f : findings) {
        QVariantMap values = f.values;
        // These overwrite any institution, line or flag set in the finding's own values.
        values.insert(QStringLiteral("INTEZM_ID"), t.institutionId);
        values.insert(t.lineField, t.line);
        values.insert(t.generatedField, 1);
        if (!t.sourceField.isEmpty()) {
            values.insert(t.sourceField, f.source);
            const QVariantMap old = kept.value(f.source.toString());
            // A kept value fills only an empty field. For example, an old finding from source 42
            // with ELTERESOKA "checked" passes "checked" on to a new finding from 42 that has no
            // ELTERESOKA of its own.
            for (auto it = old.cbegin(); it != old.cend(); ++it)
                if (isEmptyValue(values.value(it.key())))
                    values.insert(it.key(), it.value());
        }
        if (auto id = insertWithNextId(database, t.table, t.institutionId, values); !id)
            return id.status();
    }
    return guard.commit();
}

} // namespace zorvat::db
