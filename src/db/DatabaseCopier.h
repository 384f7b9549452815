#pragma once

#include "SchemaCatalog.h"

#include <core/Result.h>

#include <functional>

namespace zorvat::db {

class Database;

/// Copies the rows of every declared table from one database to another, whatever the
/// two engines are. The target must already have the current layout; columns the source
/// lacks (an older layout) stay NULL, columns the catalogue does not know are skipped.
/// Backups are SQLite files written this way, so one format serves both engines.
class DatabaseCopier {
public:
    DatabaseCopier(Database &source, Database &target, const SchemaCatalog &catalog);

    /// Called before each table with its name, for progress display.
    void setProgress(std::function<void(const QString &table)> progress) { m_progress = std::move(progress); }

    /// Copies every table; runs in one transaction of the target.
    Status copyAll();

private:
    Status copyTable(const TableDef &table);

    Database &m_source;
    Database &m_target;
    const SchemaCatalog &m_catalog;
    std::function<void(const QString &)> m_progress;
};

} // namespace zorvat::db
