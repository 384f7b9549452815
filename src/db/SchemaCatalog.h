#pragma once

#include "TableDef.h"

#include <core/Result.h>

#include <QHash>
#include <QList>
#include <functional>
#include <optional>

namespace zorvat::db {

class Database;

/// A step of a module's upgrade that is not a table or column (data fixes, views,
/// routines). Runs inside the upgrade's transaction.
struct MigrationStep {
    int version = 1;
    QString description;
    std::function<Status(Database &)> apply;
};

/// One part of the schema with its own layout version: the shared tables, or one scheme's
/// tables. Tables and columns carry the version they appeared in, so the upgrade from any
/// older layout is derived from the declarations themselves.
struct SchemaModule {
    QString name;
    QList<TableDef> tables;
    QList<MigrationStep> steps;
    /// The newest layout version: the highest `since` of its tables, columns and steps.
    int version() const;
};

/// Every declared table, for creating and upgrading the schema and for knowing a
/// column's type (which integers are booleans, which texts are dates).
class SchemaCatalog {
public:
    void addModule(SchemaModule module);
    const QList<SchemaModule> &modules() const { return m_modules; }

    const TableDef *table(const QString &name) const;
    /// The column of a table; nullptr when either is unknown.
    const ColumnDef *column(const QString &table, const QString &column) const;
    /// The type of a column by name alone, when every table that has it agrees on the type.
    std::optional<ColumnType> columnTypeAnywhere(const QString &column) const;

private:
    QList<SchemaModule> m_modules;
    QHash<QString, QPair<int, int>> m_tableIndex; // upper-case name -> (module, table)
    QMultiHash<QString, QPair<int, int>> m_extensions; // columns other modules add
};

} // namespace zorvat::db
