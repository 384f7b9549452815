/*
 * Copies the rows of every base (non-extension) table from one database into another, inside a
 * single transaction of the target. copyAll walks the catalogue's modules in order, hands each
 * base table to copyTable and prefixes any failure with the table's name. copyTable learns the
 * source's columns from an empty query, empties the target table, then pushes every source row
 * through one prepared insert. Each value goes through the source dialect's reading of its column
 * type and then the target dialect's writing of it.
 */
#include "DatabaseCopier.h"

#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zorvat::db {

DatabaseCopier::DatabaseCopier(Database &source, Database &target, const SchemaCatalog &catalog)
    : m_source(source), m_target(target), m_catalog(catalog)
{
}

Status DatabaseCopier::copyAll()
{
    // Any early return leaves the guard uncommitted, so its destructor rolls back every table
    // copied before the failing one.
    TransactionGuard guard(m_target);
    if (!guard)
        return guard.status();
    for (const SchemaModule &module : m_catalog.modules())
        for (const TableDef &table : module.tables)
            if (!table.extension)
                if (Status s = copyTable(table); !s)
                    return Error{QStringLiteral("%1: %2").arg(table.name, s.message())};
    return guard.commit();
}

Status DatabaseCopier::copyTable(const TableDef &table)
{
    if (m_progress)
        m_progress(table.name);

    // Which columns the source has: an older layout may lack some.
    auto probe = m_source.query(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table.name));
    if (!probe) {
        // A source that predates this table has nothing to give; any other failure is an error.
        auto exists = m_source.dialect().isSqlite()
            ? m_source.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE upper(name)=upper(:Name)"),
                              {{QStringLiteral("Name"), table.name}})
            : m_source.scalar(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema=current_schema() "
                                             "AND upper(table_name)=upper(:Name)"),
                              {{QStringLiteral("Name"), table.name}});
        // A failed existence check falls through to the probe's error; only a confirmed count of
        // zero skips the table.
        if (exists && exists->toInt() == 0)
            return Status::ok();
        return probe.status();
    }
    const QSqlRecord sourceRecord = probe->record();

    QList<const ColumnDef *> columns;
    QStringList names;
    // Skips generated columns, columns the source lacks and names already taken
    // (case-insensitive), so a column repeated by an extension is read once; columns and names
    // grow together, keeping select, marks and binds at the same positions.
    auto addColumn = [&](const ColumnDef &c) {
        if (!c.isGenerated() && sourceRecord.indexOf(c.name) >= 0 && !names.contains(c.name, Qt::CaseInsensitive)) {
            columns << &c;
            names << c.name;
        }
    };
    for (const ColumnDef &c : table.columns)
        addColumn(c);
    for (const SchemaModule &module : m_catalog.modules())
        for (const TableDef &ext : module.tables)
            if (ext.extension && ext.name.compare(table.name, Qt::CaseInsensitive) == 0)
                for (const ColumnDef &c : ext.columns)
                    addColumn(c);
    // With no column in common nothing is read, and any rows seeded in the target stay.
    if (columns.isEmpty())
        return Status::ok();

    // The target is freshly built, but its layout steps may have seeded reference rows
    // (code tables): the copied database's own rows replace them.
    if (Status s = m_target.executeRaw(QStringLiteral("DELETE FROM %1").arg(table.name)); !s)
        return s;
    auto rows = m_source.query(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), table.name));
    if (!rows)
        return rows.status();
    // One statement prepared on the connection itself, bound again by position for each row,
    // instead of building a map per row.
    QSqlQuery insert(m_target.connection());
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
        return Error{Database::errorText(insert.lastError())};

    QSqlQuery &source = rows.value();
    bool any = false;
    while (source.next()) {
        any = true;
        for (int i = 0; i < columns.size(); ++i) {
            const ColumnType type = columns.at(i)->type;
            const QVariant value = m_source.dialect().fromDatabase(source.value(i), type);
            insert.bindValue(i, m_target.dialect().toDatabase(value, type));
        }
        if (!insert.exec())
            return Error{Database::errorText(insert.lastError())};
    }
    // Rows that end in a read error are not all the rows.
    if (Status s = Database::readEnd(source); !s)
        return s;
    // The reset runs only when rows were copied into a table with an identity key; an empty reset
    // statement from the target dialect means nothing is run.
    if (any && table.hasIdentity()) {
        const QString reset = m_target.dialect().resetIdentitySql(table.name, table.keyColumn());
        if (!reset.isEmpty())
            if (Status s = m_target.executeRaw(reset); !s)
                return s;
    }
    return Status::ok();
}

} // namespace zorvat::db
