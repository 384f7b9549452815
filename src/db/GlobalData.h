#pragma once

#include "Database.h"
#include "Dataset.h"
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
///
/// Only the program's start and "zorvat-cli init" provision (StartMode::Provision); other
/// commands start with StartMode::UseOnly and refuse while a delivered file waits. The
/// restore, the layout upgrade and the scripts run under the provisioning lock of the
/// database: one process does the work, the others wait and go on with its result.
class GlobalData {
public:
    enum class StartMode { Provision, UseOnly };

    GlobalData(const ProgramFolder &folder, UserDialogs &dialogs, const SchemaCatalog &catalog,
               StartMode mode = StartMode::Provision);
    ~GlobalData();
    GlobalData(const GlobalData &) = delete;
    GlobalData &operator=(const GlobalData &) = delete;

    /// Whether start() opens the lookup tables (GFORMA, KONYVVEZ, REGIO); on by default.
    /// Headless commands show no window that looks values up in them and leave them closed.
    void setOpensLookupTables(bool open) { m_opensLookupTables = open; }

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

    /// The current institution's row, editable by the master-data window.
    Dataset &tblIntezm() { return *m_tblIntezm; }
    Dataset &tblCeg() { return *m_tblCeg; }
    Dataset &tblFelhaszn() { return *m_tblFelhaszn; }
    Dataset &tblGForma() { return *m_tblGForma; }
    Dataset &tblKonyvvez() { return *m_tblKonyvvez; }
    Dataset &tblRegio() { return *m_tblRegio; }

    /// Opens tblIntezm on the current institution (reopens it when it was open).
    Status positionIntezm();
    /// Opens the user table on the current user and the firm table on the user's firm.
    /// A missing row leaves the table where it was.
    Status locateCurrentUser();
    /// Closes the firm and user tables.
    void closeUserTables();

    /// The next free ID of a findings table for the current institution: institution ID
    /// × 10000 + 1 for the first row, then the maximum + 1 (gaps are not reused).
    Result<qint64> nextId(const QString &table);
    /// Allocates the next ID and inserts the row in one transaction; when another client
    /// took the same ID meanwhile, takes the next one and tries again. Returns the ID.
    Result<qint64> insertWithNextId(const QString &table, QVariantMap values);

private:
    void provisionFromBackup();
    /// UseOnly: an error naming a delivered file that was not applied yet.
    Status refuseWhileDeliveredFilesWait();
    void showWaiting();
    void createTables();

    ProgramFolder m_folder;
    UserDialogs &m_dialogs;
    const SchemaCatalog &m_catalog;
    StartMode m_mode;
    Settings m_settings;
    Session m_session;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<Dataset> m_tblIntezm;
    std::unique_ptr<Dataset> m_tblCeg;
    std::unique_ptr<Dataset> m_tblFelhaszn;
    std::unique_ptr<Dataset> m_tblGForma;
    std::unique_ptr<Dataset> m_tblKonyvvez;
    std::unique_ptr<Dataset> m_tblRegio;
    bool m_opensLookupTables = true;
    bool m_started = false;
    bool m_shutDown = false;
};

} // namespace zorvat::db
