/*
 * Creates the triggers that keep the difference and total columns of the itemised cost rows up to
 * date, and that give a finding the next SORSZAM of its institution and line when none is
 * supplied. totalAssignments builds the column and expression pairs once for both dialects.
 * createTriggers then takes one of two paths: on SQLite it creates AFTER triggers that update the
 * row again by ID, and on any other dialect it creates BEFORE triggers whose plpgsql function sets
 * the fields on NEW.
 */
#include "P2Triggers.h"

#include "P2CostColumns.h"
#include "P2Mode.h"

#include <db/Database.h>

#include <QStringList>

namespace zorvat::p2 {

namespace {

// column := expression pairs of a cost row's totals, over the values written (prefix
// "NEW." on PostgreSQL, nothing on SQLite, where the update reads the row itself).
QList<QPair<QString, QString>> totalAssignments(CostKind kind, const QString &row)
{
    // coalesce counts a missing component as 0; a single null would otherwise make the whole sum
    // null.
    auto amount = [&](const QString &column) { return QStringLiteral("coalesce(%1%2, 0)").arg(row, column); };
    QList<QPair<QString, QString>> assignments;
    QStringList declared;
    QStringList accepted;
    for (const CostComponent &c : costColumns(kind)) {
        // The difference is accepted minus declared: declared 1000 and accepted 800 give −200.
        // EMOSSZKTG does the same over the sums.
        assignments << qMakePair(c.difference(), amount(c.accepted()) + QStringLiteral(" - ") + amount(c.column));
        declared << amount(c.column);
        accepted << amount(c.accepted());
    }
    const QString declaredSum = declared.join(QStringLiteral(" + "));
    const QString acceptedSum = accepted.join(QStringLiteral(" + "));
    assignments << qMakePair(QStringLiteral("OSSZKTG"), declaredSum);
    assignments << qMakePair(QStringLiteral("ELFOSSZKTG"), acceptedSum);
    assignments << qMakePair(QStringLiteral("EMOSSZKTG"), QStringLiteral("(%1) - (%2)").arg(acceptedSum, declaredSum));
    return assignments;
}

Status sqliteTriggers(db::Database &database)
{
    for (CostKind kind : {CostKind::Personnel, CostKind::Material}) {
        const QString table = costTable(kind);
        QStringList set;
        for (const auto &[column, expression] : totalAssignments(kind, QString()))
            set << column + QStringLiteral(" = ") + expression;
        // The AFTER UPDATE trigger updates its own table. SQLite does not fire triggers
        // recursively unless recursive_triggers is on, so the inner update does not start it
        // again. IF NOT EXISTS leaves an existing trigger as it is.
        for (const char *event : {"INSERT", "UPDATE"})
            if (Status s = database.executeRaw(QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_%1_TOTALS_%2 AFTER %2 ON %1 "
                                                              "BEGIN UPDATE %1 SET %3 WHERE ID = NEW.ID; END")
                                                   .arg(table, QLatin1String(event), set.join(QStringLiteral(", "))));
                !s)
                return s;
    }
    // Only rows inserted without a number are numbered. The new row's own null is ignored by max,
    // so with 1 and 2 already present the new finding gets 3, and the first finding of a line gets
    // 1.
    for (const P2Mode mode : {P2Mode::program2(), P2Mode::program23()})
        if (Status s = database.executeRaw(
                QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_%1_SORSZAM AFTER INSERT ON %1 WHEN NEW.SORSZAM IS NULL "
                               "BEGIN UPDATE %1 SET SORSZAM = (SELECT coalesce(max(SORSZAM), 0) + 1 FROM %1 "
                               "WHERE INTEZM_ID = NEW.INTEZM_ID AND P2_EBEVSZOV_ID = NEW.P2_EBEVSZOV_ID) "
                               "WHERE ID = NEW.ID; END")
                    .arg(mode.findingsTable()));
            !s)
            return s;
    return Status::ok();
}

Status postgresTriggers(db::Database &database)
{
    // The function is named after the lowercased table. The trigger is dropped and created again
    // so the step can run more than once, and RETURN NEW makes the BEFORE trigger store the
    // changed row.
    auto create = [&](const QString &table, const QString &event, const QString &body) -> Status {
        const QString function = table.toLower() + QStringLiteral("_trigger");
        if (Status s = database.executeRaw(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger AS $zorvat$ "
                                                          "BEGIN %2 RETURN NEW; END $zorvat$ LANGUAGE plpgsql")
                                               .arg(function, body));
            !s)
            return s;
        if (Status s = database.executeRaw(QStringLiteral("DROP TRIGGER IF EXISTS tr_%1 ON %2").arg(function, table)); !s)
            return s;
        return database.executeRaw(QStringLiteral("CREATE TRIGGER tr_%1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                                       .arg(function, event, table));
    };
    for (CostKind kind : {CostKind::Personnel, CostKind::Material}) {
        QString body;
        for (const auto &[column, expression] : totalAssignments(kind, QStringLiteral("NEW.")))
            body += QStringLiteral("NEW.%1 := %2; ").arg(column, expression);
        if (Status s = create(costTable(kind), QStringLiteral("INSERT OR UPDATE"), body); !s)
            return s;
    }
    for (const P2Mode mode : {P2Mode::program2(), P2Mode::program23()}) {
        // Runs BEFORE INSERT, so the new row is not yet in the table when max is taken.
        const QString body = QStringLiteral("IF NEW.SORSZAM IS NULL THEN SELECT coalesce(max(SORSZAM), 0) + 1 INTO NEW.SORSZAM "
                                            "FROM %1 WHERE INTEZM_ID = NEW.INTEZM_ID AND P2_EBEVSZOV_ID = NEW.P2_EBEVSZOV_ID; "
                                            "END IF;")
                                 .arg(mode.findingsTable());
        if (Status s = create(mode.findingsTable(), QStringLiteral("INSERT"), body); !s)
            return s;
    }
    return Status::ok();
}

} // namespace

Status createTriggers(db::Database &database)
{
    // Every dialect other than SQLite takes the PostgreSQL path.
    return database.dialect().isSqlite() ? sqliteTriggers(database) : postgresTriggers(database);
}

} // namespace zorvat::p2
