/*
 * Installs, for one table, a trigger that fills an empty SORSZAM on insert with the next number
 * within the row's institution, in PostgreSQL or SQLite syntax as the database's dialect says. The
 * table name is checked before any SQL is built. The statements then run through executeRaw, and
 * the first failing one ends the call with its status.
 */
#include "SerialNumberTrigger.h"

#include "Database.h"
#include "SchemaCatalog.h"

#include <QRegularExpression>

namespace zorvat::db {

Status createSerialNumberTrigger(Database &database, const QString &table)
{
    // The name is SQL text: a plain name, and a declared findings table where the database
    // knows its catalogue (a schema upgrade of a restored copy may run without one).
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const SchemaCatalog *catalog = database.catalog();
    const TableDef *def = catalog ? catalog->table(table) : nullptr;
    // Without a catalogue only the pattern guards the name. With one, the table must also be
    // declared and have a SORSZAM column, found case-insensitively by TableDef::column.
    if (!plainName.match(table).hasMatch() || (catalog && (!def || !def->column(QStringLiteral("SORSZAM")))))
        return Error{QStringLiteral("A(z) %1 táblának nincs sorszáma.").arg(table)};
    const QString name = table;
    const QString trigger = name + QStringLiteral("_SORSZAM");
    // %1 is the table and %2 the row alias (NEW or new). max ignores NULLs, so in SQLite the
    // inserted row's own empty SORSZAM does not count. An institution holding 3 and 7 gets 8; one
    // with no numbered rows gets coalesce(NULL, 0) + 1 = 1.
    const QString next = QStringLiteral("(SELECT coalesce(max(SORSZAM), 0) + 1 FROM %1 WHERE INTEZM_ID = %2.INTEZM_ID)");
    if (database.dialect().isPostgres()) {
        const QString function = name.toLower() + QStringLiteral("_sorszam");
        if (Status s = database.executeRaw(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $fn$\n"
                                                          "BEGIN\n"
                                                          "  IF NEW.SORSZAM IS NULL THEN\n"
                                                          "    NEW.SORSZAM := %2;\n"
                                                          "  END IF;\n"
                                                          "  RETURN NEW;\n"
                                                          "END\n"
                                                          "$fn$")
                                               .arg(function, next.arg(name, QStringLiteral("NEW"))));
            !s)
            return s;
        // The function exists before the trigger that names it, and dropping first lets a repeated
        // call replace an existing trigger.
        if (Status s = database.executeRaw(QStringLiteral("drop trigger if exists %1 on %2").arg(trigger, name)); !s)
            return s;
        return database.executeRaw(
            QStringLiteral("create trigger %1 before insert on %2 for each row execute function %3()").arg(trigger, name, function));
    }
    // This trigger runs after the insert, so it writes the number into the stored row found by ID,
    // and only when the insert left SORSZAM null.
    if (Status s = database.executeRaw(QStringLiteral("drop trigger if exists %1").arg(trigger)); !s)
        return s;
    return database.executeRaw(QStringLiteral("create trigger %1 after insert on %2 when new.SORSZAM is null\n"
                                              "begin\n"
                                              "  update %2 set SORSZAM = %3\n"
                                              "  where ID = new.ID;\n"
                                              "end")
                                   .arg(trigger, name, next.arg(name, QStringLiteral("new"))));
}

} // namespace zorvat::db
