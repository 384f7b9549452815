#pragma once

#include "BackupPlan.h"
#include "CancelFlag.h"

#include <core/ProgramFolder.h>
#include <core/Result.h>
#include <core/ServiceSettings.h>
#include <core/UserDialogs.h>
#include <db/ConnectionConfig.h>
#include <db/SchemaCatalog.h>

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

class QThread;

namespace zorvat::service {

/// The logic of the window "Adatbázis mentés (és feltöltése az ftp szerverre ha van
/// internet)": "Ment" backs the database up into "Temp", packs it into "Save" and uploads
/// the archive; "Mégsem" stops the work at its next step, or closes the window when idle.
/// The work runs on a thread of its own with a connection of its own; the window follows
/// changed() and shows statusText(), isSaveEnabled(), the progress bar and the busy cursor.
/// Messages go through the injected dialogs.
class BackupUploadController : public QObject {
    Q_OBJECT
public:
    BackupUploadController(ProgramFolder folder, db::ConnectionConfig config, const db::SchemaCatalog &catalog,
                           FtpSettings ftp, UserDialogs &dialogs, QObject *parent = nullptr);
    ~BackupUploadController() override;

    static QString caption();

    /// On opening: "Temp" made if missing and emptied of files.
    void open();
    /// "Ment".
    void save();
    /// "Mégsem": true when the window may close (nothing was running).
    bool cancel();

    bool isBusy() const { return m_stage != Stage::Idle; }
    bool isSaveEnabled() const { return !isBusy(); }
    const QString &statusText() const { return m_status; }
    bool isProgressVisible() const { return m_progressVisible; }
    qint64 progressMaximum() const { return m_progressMaximum; }
    qint64 progressValue() const { return m_progressValue; }
    /// The archive of the last "Ment" that got one; empty before.
    const QString &archiveFile() const { return m_archiveFile; }

    /// The account's login name (the operating system's by default); for tests.
    void setAccountName(const QString &name) { m_accountName = name; }
    /// The clock of the file names (local time by default); for tests.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    static QString compressingText();
    static QString connectingText();
    static QString sendingText();
    static QString savedText(const QString &archivePath);
    static QString uploadedText(const QString &archiveName);
    static QString noFtpHostText();

signals:
    /// Any of the shown values changed.
    void changed();
    /// The work ended (success, failure or cancel) and the window is idle again.
    void finished();
    /// The upload completed: the window closes.
    void closeRequested();

private:
    enum class Stage { Idle, Archiving, Uploading };

    void setStage(Stage stage, const QString &status);
    void archiveDone(const Status &result);
    void uploadDone(const Status &result);
    void endWork();
    void startThread(std::function<Status()> work, void (BackupUploadController::*done)(const Status &));

    ProgramFolder m_folder;
    db::ConnectionConfig m_config;
    const db::SchemaCatalog &m_catalog;
    FtpSettings m_ftp;
    UserDialogs &m_dialogs;
    QString m_accountName;
    std::function<QDateTime()> m_clock;

    Stage m_stage = Stage::Idle;
    QString m_status;
    bool m_progressVisible = false;
    qint64 m_progressMaximum = 0;
    qint64 m_progressValue = 0;
    BackupPlan m_plan;
    QString m_archiveFile;
    CancelFlag m_cancel;
    QThread *m_thread = nullptr;
    std::shared_ptr<Status> m_result;
};

} // namespace zorvat::service
