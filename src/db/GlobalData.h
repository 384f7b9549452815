#pragma once

#include "Database.h"
#include "SchemaCatalog.h"

#include <core/ProgramFolder.h>
#include <core/Result.h>
#include <core/Session.h>
#include <core/Settings.h>
#include <core/UserDialogs.h>

#include <QVariantMap>
#include <memory>

namespace zorvat::db {

/// The one object every window reaches: the settings, the connection, the session state,
/// the shared tables and the next-ID operation of the findings tables.
///
/// start() performs the start-up steps in their fixed order: settings, folders, version
/// text, provisioning from a delivered backup, connection, layout upgrade, structure-change
/// scripts. shutdown() (also run by the destructor) writes the settings back.
class GlobalData {
public:
    GlobalData(const ProgramFolder &folder, UserDialogs &dialogs, const SchemaCatalog &catalog);
    ~GlobalData();
    GlobalData(const GlobalData &) = delete;
    GlobalData &operator=(const GlobalData &) = delete;

    /// Runs the start-up steps. An error means the database could not be reached (or its
    /// layout could not be brought up to date): start-up stopped there.
    Status start();
    /// Writes the settings and closes the connection; safe to call twice.
    void shutdown();

    bool isConnected() const;
    const ProgramFolder &folder() const { return m_folder; }
    Settings &settings() { return m_settings; }
    Session &session() { return m_session; }
    const Session &session() const { return m_session; }
    Database &database() { return *m_database; }
    UserDialogs &dialogs() { return m_dialogs; }
    const SchemaCatalog &catalog() const { return m_catalog; }

    /// The next free ID of a findings table for the current institution: institution ID
    /// × 10000 + 1 for the first row, then the maximum + 1 (gaps are not reused).
    Result<int> nextId(const QString &table);
    /// Allocates the next ID and inserts the row in one transaction; when another client
    /// took the same ID meanwhile, takes the next one and tries again. Returns the ID.
    Result<int> insertWithNextId(const QString &table, QVariantMap values);

private:
    void provisionFromBackup();

    ProgramFolder m_folder;
    UserDialogs &m_dialogs;
    const SchemaCatalog &m_catalog;
    Settings m_settings;
    Session m_session;
    std::unique_ptr<Database> m_database;
    bool m_started = false;
    bool m_shutDown = false;
};

} // namespace zorvat::db
