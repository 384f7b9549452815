/*
 * Brings a database up to the catalogue's layout, one module at a time, recording each module's
 * reached version in ZRV_SCHEMA. upgrade() opens one transaction, asks storedVersion for each
 * module and, for each module behind, calls upgradeModule to apply every version after the stored
 * one in ascending order. It then writes the new version, by insert when none was stored and by
 * update otherwise. isUpToDate only reads the table and compares.
 */
#include "SchemaManager.h"

#include "Database.h"

#include <QHash>
#include <QSqlQuery>

namespace zorvat::db {

SchemaManager::SchemaManager(Database &database, const SchemaCatalog &catalog)
    : m_database(database), m_catalog(catalog)
{
}

Status SchemaManager::ensureVersionTable()
{
    // IF NOT EXISTS lets this run before every read and inside upgrade without failing on an
    // existing table.
    return m_database.executeRaw(
        QStringLiteral("CREATE TABLE IF NOT EXISTS ZRV_SCHEMA (MODUL VARCHAR(40) NOT NULL PRIMARY KEY, VERZIO INTEGER NOT NULL)"));
}

Result<int> SchemaManager::storedVersion(const QString &module)
{
    if (Status s = ensureVersionTable(); !s)
        return s.error();
    auto v = m_database.scalar(QStringLiteral("SELECT VERZIO FROM ZRV_SCHEMA WHERE MODUL=:Modul"),
                               {{QStringLiteral("Modul"), module}});
    if (!v)
        return v.error();
    // No row for the module gives a null scalar, reported as 0, meaning never created.
    return v->isNull() ? 0 : v->toInt();
}

bool SchemaManager::isUpToDate() const
{
    // A missing ZRV_SCHEMA makes the query fail, which counts as not up to date.
    auto rows = m_database.query(QStringLiteral("SELECT MODUL, VERZIO FROM ZRV_SCHEMA"));
    if (!rows)
        return false;
    QSqlQuery &q = rows.value();
    QHash<QString, int> stored;
    while (q.next())
        stored.insert(q.value(0).toString(), q.value(1).toInt());
    for (const SchemaModule &module : m_catalog.modules())
        if (stored.value(module.name, 0) < module.version())
            return false;
    return true;
}

Status SchemaManager::upgrade()
{
    TransactionGuard guard(m_database);
    if (!guard)
        return guard.status();
    if (Status s = ensureVersionTable(); !s)
        return s;
    for (const SchemaModule &module : m_catalog.modules()) {
        auto stored = storedVersion(module.name);
        if (!stored)
            return stored.status();
        if (*stored >= module.version())
            continue;
        if (Status s = upgradeModule(module, *stored); !s)
            return Error{QStringLiteral("Az adatbázis szerkezetének frissítése nem sikerült (%1): %2")
                             .arg(module.name, s.message())};
        const QVariantMap params{{QStringLiteral("Modul"), module.name}, {QStringLiteral("Verzio"), module.version()}};
        // Version 0 means no row exists yet, so it is inserted; otherwise the existing row is
        // updated.
        Status saved = *stored == 0
            ? m_database.execute(QStringLiteral("INSERT INTO ZRV_SCHEMA (MODUL, VERZIO) VALUES (:Modul, :Verzio)"), params)
            : m_database.execute(QStringLiteral("UPDATE ZRV_SCHEMA SET VERZIO=:Verzio WHERE MODUL=:Modul"), params);
        if (!saved)
            return saved;
    }
    return guard.commit();
}

Status SchemaManager::upgradeModule(const SchemaModule &module, int from)
{
    const Dialect &dialect = m_database.dialect();
    // Example: stored 1 and module version 3 apply version 2 and then version 3. A table
    // introduced at 1 whose column has since 3 gets that column only in the version 3 pass.
    for (int version = from + 1; version <= module.version(); ++version) {
        for (const TableDef &table : module.tables) {
            // A table new in this version is created whole for that version, with its indexes; its
            // later columns come in later passes.
            if (table.since == version && !table.extension) {
                if (Status s = m_database.executeRaw(dialect.createTableSql(table, version)); !s)
                    return s;
                for (const IndexDef &index : table.indexes)
                    if (Status s = m_database.executeRaw(dialect.createIndexSql(table.name, index)); !s)
                        return s;
            } else if (table.since < version || table.extension) {
                for (const ColumnDef &column : table.columns)
                    if (column.since == version)
                        if (Status s = m_database.executeRaw(dialect.addColumnSql(table.name, column)); !s)
                            return s;
            }
        }
        // The steps run after the version's tables and columns, so they can use them; a step
        // without apply is skipped, and a failure is prefixed with the step's description.
        for (const MigrationStep &step : module.steps)
            if (step.version == version && step.apply)
                if (Status s = step.apply(m_database); !s)
                    return Error{step.description + QStringLiteral(": ") + s.message()};
    }
    return Status::ok();
}

} // namespace zorvat::db
