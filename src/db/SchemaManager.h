#pragma once

#include "SchemaCatalog.h"

#include <core/Result.h>

namespace zorvat::db {

class Database;

/// Brings a database to the layout the catalogue declares. The table ZRV_SCHEMA holds each
/// module's layout version; every missing version is applied in order (new tables, new
/// columns, indexes, then the module's steps), all in one transaction, at start-up.
class SchemaManager {
public:
    SchemaManager(Database &database, const SchemaCatalog &catalog);

    /// Creates or upgrades everything; nothing changes when an error occurs.
    Status upgrade();
    /// Every module of the catalogue is at its version already: upgrade() would change
    /// nothing. Only reads; false when the version table is missing or cannot be read.
    bool isUpToDate() const;
    /// The stored layout version of a module (0: never created).
    Result<int> storedVersion(const QString &module);

private:
    Status ensureVersionTable();
    Status upgradeModule(const SchemaModule &module, int from);

    Database &m_database;
    const SchemaCatalog &m_catalog;
};

} // namespace zorvat::db
