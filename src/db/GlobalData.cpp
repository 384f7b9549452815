#include "GlobalData.h"

#include "BackupFile.h"
#include "DeliveryRecord.h"
#include "NextId.h"
#include "ProvisioningLock.h"
#include "SchemaManager.h"
#include "StructureScripts.h"

#include <core/Version.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorvat::db {

GlobalData::GlobalData(const ProgramFolder &folder, UserDialogs &dialogs, const SchemaCatalog &catalog, StartMode mode)
    : m_folder(folder), m_dialogs(dialogs), m_catalog(catalog), m_mode(mode), m_settings(folder.settingsFile())
{
}

GlobalData::~GlobalData()
{
    shutdown();
}

bool GlobalData::isConnected() const
{
    return m_database && m_database->isOpen();
}

Status GlobalData::start()
{
    // An installed program may be pointed at a program folder that does not exist yet.
    if (!ProgramFolder::ensureDir(m_folder.root()))
        return Error{QStringLiteral("A program mappája nem hozható létre: %1").arg(m_folder.root())};
    // Steps 1 and 2: settings.
    if (Status s = m_settings.load(); !s)
        return s;
    m_started = true; // from here on the settings are written back at shutdown
    m_session.setInstitution(m_settings.intezmId);
    m_session.showLast = m_settings.showLast;
    m_session.formerSchemes = m_settings.formerSchemes;
    m_session.user.loginName = m_settings.userLoginName;
    m_database = std::make_unique<Database>(ConnectionConfig::fromSettings(m_settings, m_folder));
    m_database->setCatalog(&m_catalog);
    createTables();

    // Step 3: folders.
    ProgramFolder::ensureDir(m_folder.loadedDir());
    ProgramFolder::ensureDir(m_folder.tempDir());
    ProgramFolder::ensureDir(m_folder.documentDir());
    m_session.picturesDir = m_folder.picturesBaseDir();
    m_session.documentsDir = m_folder.documentsBaseDir();

    // Step 4: version text.
    m_session.versionText = fileVersionText();

    // Step 5: a delivered backup is restored once.
    if (m_mode == StartMode::Provision) {
        if (QFileInfo::exists(m_folder.backupFile()))
            provisionFromBackup();
    } else if (Status s = refuseWhileDeliveredFilesWait(); !s) {
        return s;
    }

    // Step 6: the connection, opened for the whole run.
    m_database->close();
    if (Status s = m_database->open(); !s)
        return s;

    // The usual start finds the layout up to date and no script delivered: nothing for the
    // lock to guard, and its file (written and synced to disk) is not made. A layout is
    // upgraded in one transaction and a script's file goes only after its commit, so a
    // start that looks while another process works sees work to do and waits below.
    const bool nothingToDo = StructureScripts::find(m_folder.root()).isEmpty() && SchemaManager(*m_database, m_catalog).isUpToDate();
    if (!nothingToDo) {
        // Several clients may start a new release at once: one upgrades the layout and runs
        // the scripts, the others wait here, then find the work done.
        auto lock = ProvisioningLock::acquire(*m_database, [this] { showWaiting(); });
        m_dialogs.hideStatus();
        if (!lock)
            return lock.status();

        // The layout is brought up to date before scripts or windows touch it.
        if (Status s = SchemaManager(*m_database, m_catalog).upgrade(); !s)
            return s;

        // Step 7: structure-change scripts.
        if (m_mode == StartMode::Provision)
            StructureScripts(*m_database, m_dialogs).runAll(m_folder.root());
        else if (Status s = refuseWhileDeliveredFilesWait(); !s)
            return s;
    }

    // Step 8: the lookup tables, open for the whole run.
    if (!m_opensLookupTables)
        return Status::ok();
    for (Dataset *lookup : {m_tblKonyvvez.get(), m_tblGForma.get(), m_tblRegio.get()})
        if (Status s = lookup->open(); !s)
            return s;
    return Status::ok();
}

void GlobalData::provisionFromBackup()
{
    ProgramFolder::ensureDir(m_folder.databaseDir());
    m_database->close();
    const ConnectionConfig target = m_database->config().withDatabase(QString::fromLatin1(Settings::defaultDatabase), m_folder);
    m_dialogs.showStatus(QStringLiteral("Adatbázis frissítés..."));
    const Result<bool> restored = BackupFile::restoreDelivered(m_folder.backupFile(), target, m_catalog, [this] { showWaiting(); });
    m_dialogs.hideStatus();
    if (restored) {
        // A file the database records as restored is never restored again, even when it
        // cannot be deleted (a read-only file or folder).
        QFile::remove(m_folder.backupFile());
        if (*restored)
            m_dialogs.showInformation(QStringLiteral("Adatbázis frissítés SIKERES!"));
    } else {
        m_dialogs.showError(QStringLiteral("Adatbázis frissítés SIKERTELEN! Vegye fel a kapcsolatot a programozóval!\n")
                            + restored.message());
    }
    // Either way the program goes on with the database of the fixed name.
    m_database->setConfig(target);
}

void GlobalData::showWaiting()
{
    m_dialogs.showStatus(QStringLiteral("Várakozás egy másik Zorvat programra, amely az adatbázist frissíti..."));
}

Status GlobalData::refuseWhileDeliveredFilesWait()
{
    auto waiting = [](const QString &file) {
        return Error{QStringLiteral("Betöltésre váró fájl: %1. Előbb indítsa el a programot, vagy futtassa a "
                                    "\"zorvat-cli init\" parancsot.")
                         .arg(QDir::toNativeSeparators(file))};
    };
    if (!m_database->isOpen() && QFileInfo::exists(m_folder.backupFile())) {
        // Before the connection opens: waiting unless the database of the fixed name records it as restored.
        auto sha = DeliveryRecord::fileSha256(m_folder.backupFile());
        if (!sha)
            return sha.status();
        const ConnectionConfig target = m_database->config().withDatabase(QString::fromLatin1(Settings::defaultDatabase), m_folder);
        if (target.driver == DatabaseDriver::Sqlite && !QFileInfo::exists(target.sqliteFile))
            return waiting(m_folder.backupFile());
        Database restoredInto(target);
        if (Status s = restoredInto.open(); !s)
            return s;
        auto recorded = DeliveryRecord::contains(restoredInto, DeliveryRecord::Kind::Backup, *sha);
        if (!recorded)
            return recorded.status();
        if (!*recorded)
            return waiting(m_folder.backupFile());
    }
    if (!m_database->isOpen())
        return Status::ok(); // the scripts are looked at once the connection is open, under the lock
    for (const QString &script : StructureScripts::find(m_folder.root())) {
        auto sha = DeliveryRecord::fileSha256(script);
        if (!sha)
            return sha.status();
        auto recorded = DeliveryRecord::contains(*m_database, DeliveryRecord::Kind::Script, *sha, QFileInfo(script).fileName());
        if (!recorded)
            return recorded.status();
        if (!*recorded)
            return waiting(script);
    }
    return Status::ok();
}

void GlobalData::createTables()
{
    auto make = [this](const QString &sql, const QString &table) {
        auto ds = std::make_unique<Dataset>(*m_database);
        ds->setSql(sql);
        ds->setUpdateTable(table);
        return ds;
    };
    m_tblIntezm = make(QStringLiteral("select * from INTEZM where ID=:IntID"), QStringLiteral("INTEZM"));
    m_tblCeg = make(QStringLiteral("select * from CEG where ID=:ID"), QStringLiteral("CEG"));
    m_tblFelhaszn = make(QStringLiteral("select * from FELHASZN where ID=:ID"), QStringLiteral("FELHASZN"));
    m_tblGForma = make(QStringLiteral("select * from GFORMA order by ID"), QStringLiteral("GFORMA"));
    m_tblKonyvvez = make(QStringLiteral("select * from KONYVVEZ order by ID"), QStringLiteral("KONYVVEZ"));
    m_tblRegio = make(QStringLiteral("select * from REGIO order by ID"), QStringLiteral("REGIO"));
}

Status GlobalData::positionIntezm()
{
    m_tblIntezm->close();
    m_tblIntezm->setParameter(QStringLiteral("IntID"), m_session.institutionId);
    return m_tblIntezm->open();
}

Status GlobalData::locateCurrentUser()
{
    // A missing row leaves the table where it was: only a found row replaces it.
    Dataset user(*m_database);
    user.setSql(m_tblFelhaszn->sql());
    user.setParameter(QStringLiteral("ID"), m_session.user.id);
    if (Status s = user.open(); !s)
        return s;
    if (!user.isEmpty()) {
        m_tblFelhaszn->close();
        m_tblFelhaszn->setParameter(QStringLiteral("ID"), m_session.user.id);
        if (Status s = m_tblFelhaszn->open(); !s)
            return s;
    }
    const QVariant firm = m_tblFelhaszn->isOpen() ? m_tblFelhaszn->value(QStringLiteral("CEG_ID")) : QVariant();
    if (firm.isNull())
        return Status::ok();
    Dataset firmRow(*m_database);
    firmRow.setSql(m_tblCeg->sql());
    firmRow.setParameter(QStringLiteral("ID"), firm);
    if (Status s = firmRow.open(); !s)
        return s;
    if (!firmRow.isEmpty()) {
        m_tblCeg->close();
        m_tblCeg->setParameter(QStringLiteral("ID"), firm);
        return m_tblCeg->open();
    }
    return Status::ok();
}

void GlobalData::closeUserTables()
{
    if (m_tblCeg)
        m_tblCeg->close();
    if (m_tblFelhaszn)
        m_tblFelhaszn->close();
}

void GlobalData::shutdown()
{
    if (m_shutDown || !m_started)
        return;
    m_shutDown = true;
    m_settings.intezmId = m_session.institutionId;
    m_settings.showLast = m_session.showLast;
    m_settings.userLoginName = m_session.user.loginName;
    if (Status s = m_settings.saveAtShutdown(); !s)
        m_dialogs.showError(s.message());
    for (auto *table : {&m_tblRegio, &m_tblKonyvvez, &m_tblGForma, &m_tblIntezm, &m_tblCeg, &m_tblFelhaszn})
        table->reset();
    if (m_database)
        m_database->close();
}

Result<qint64> GlobalData::nextId(const QString &table)
{
    return db::nextId(*m_database, table, m_session.institutionId);
}

Result<qint64> GlobalData::insertWithNextId(const QString &table, QVariantMap values)
{
    return db::insertWithNextId(*m_database, table, m_session.institutionId, std::move(values));
}

} // namespace zorvat::db
