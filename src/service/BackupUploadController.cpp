/*
 * Drives the backup window. save() builds a BackupPlan, prepares the folders and runs BackupJob on
 * a worker thread. archiveDone shows the saved message and then, unless the run was cancelled or
 * no FTP host is set, runs FtpUploader on a second worker. uploadDone reports the outcome and, on
 * success, asks the window to close. At most one worker is held in m_thread at a time, m_stage
 * tells what it is doing, and each run ends with one finished(). cancel() and the destructor set
 * the CancelFlag shared with the workers.
 */
#include "BackupUploadController.h"

#include "BackupJob.h"
#include "FtpUploader.h"
#include "UserTag.h"

#include <core/FolderFiles.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace zorvat::service {

BackupUploadController::BackupUploadController(ProgramFolder folder, db::ConnectionConfig config,
                                               const db::SchemaCatalog &catalog, FtpSettings ftp, UserDialogs &dialogs,
                                               QObject *parent)
    : QObject(parent),
      m_folder(std::move(folder)),
      m_config(std::move(config)),
      m_catalog(catalog),
      m_ftp(std::move(ftp)),
      m_dialogs(dialogs),
      m_accountName(operatingSystemUserName()),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

BackupUploadController::~BackupUploadController()
{
    // Disconnecting first keeps the finished handler from deleting the thread and calling back
    // into a half-destroyed object. The cancel request lets the worker stop early, and wait()
    // blocks until it ends.
    if (m_thread) {
        m_thread->disconnect(this);
        m_cancel.request();
        m_thread->wait();
        delete m_thread;
    }
}

QString BackupUploadController::caption()
{
    return QStringLiteral("Adatbázis mentés (és feltöltése az ftp szerverre ha van internet)");
}
QString BackupUploadController::compressingText() { return QStringLiteral("Adatbázis tömörítés..."); }
QString BackupUploadController::connectingText() { return QStringLiteral("Adatbázis feltöltése az ftp szerverre (kapcsolódás)..."); }
QString BackupUploadController::sendingText() { return QStringLiteral("Adatbázis feltöltése az ftp szerverre (adatküldés)..."); }
QString BackupUploadController::savedText(const QString &archivePath)
{
    return QStringLiteral("A mentés sikeresen megtörtént a %1 file-ba.").arg(QDir::toNativeSeparators(archivePath));
}
QString BackupUploadController::uploadedText(const QString &archiveName)
{
    return QStringLiteral("A(z) %1 sikeresen feltöltve az ftp szerverre.").arg(archiveName);
}
QString BackupUploadController::noFtpHostText()
{
    return QStringLiteral("Nincs megadva ftp szerver (FTPHOST a beállítások között): az archívum nem került feltöltésre.");
}

void BackupUploadController::open()
{
    // The result of ensureDir is not used here; save() checks the folders again through
    // prepareFolders.
    ProgramFolder::ensureDir(m_folder.tempDir());
    deleteFolderFiles(m_folder.tempDir());
}

void BackupUploadController::setStage(Stage stage, const QString &status)
{
    m_stage = stage;
    m_status = status;
    // Every visible change goes out through changed(), which the window follows to refresh itself.
    emit changed();
}

void BackupUploadController::endWork()
{
    m_stage = Stage::Idle;
    m_status.clear();
    // The progress values stay as they were but hidden; the next Sending stage resets the value to
    // 0 before showing the bar again.
    m_progressVisible = false;
    emit changed();
}

void BackupUploadController::startThread(std::function<Status()> work, void (BackupUploadController::*done)(const Status &))
{
    // The worker lambda and the finished handler share the status through a shared_ptr, and the
    // handler reads it only after the thread has ended.
    auto result = std::make_shared<Status>();
    m_thread = QThread::create([work = std::move(work), result] { *result = work(); });
    // With this as the context object, the handler runs on this object's thread. It deletes the
    // thread and clears m_thread before calling done, so done can start the next worker, as
    // archiveDone does for the upload.
    connect(m_thread, &QThread::finished, this, [this, result, done] {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        (this->*done)(*result);
    });
    m_thread->start();
}

void BackupUploadController::save()
{
    // A second click while a worker runs is ignored.
    if (isBusy())
        return;
    // Copies of the flag live on in earlier workers' captures; without the reset, a cancel from
    // the previous run would stop this one at once.
    m_cancel.reset();
    // The time is taken once here, so the backup and archive names share one stem.
    m_plan = BackupPlan::make(m_folder, m_config.databaseName, userTag(m_accountName), m_clock());
    if (Status s = BackupJob::prepareFolders(m_plan); !s) {
        m_dialogs.showError(s.message());
        emit finished();
        return;
    }
    setStage(Stage::Archiving, compressingText());
    // Config, plan and flag are copied into the worker, so it never reads members the window
    // thread may change. The catalog is captured by reference and must stay alive until the worker
    // ends.
    startThread([config = m_config, &catalog = m_catalog, plan = m_plan, cancel = m_cancel] {
        BackupJob job(config, catalog);
        return job.makeArchive(plan, cancel);
    }, &BackupUploadController::archiveDone);
}

void BackupUploadController::archiveDone(const Status &result)
{
    if (!result) {
        endWork();
        // A failure after a cancel request is shown as the cancel information instead of the error
        // text.
        if (m_cancel.isRequested())
            m_dialogs.showInformation(BackupJob::cancelledText());
        else
            m_dialogs.showError(result.message());
        emit finished();
        return;
    }
    // archiveFile changes only on success, so a failed run keeps the previous archive path, or
    // empty.
    m_archiveFile = m_plan.archiveFile;
    m_dialogs.showInformation(savedText(m_plan.archiveFile));
    // A cancel that came after the archive was finished skips the upload but keeps the archive.
    if (m_cancel.isRequested()) {
        endWork();
        m_dialogs.showInformation(FtpUploader::cancelledText());
        emit finished();
        return;
    }
    // Without a host, the archive stays in Save and the error says it was not uploaded.
    if (m_ftp.host.isEmpty()) {
        endWork();
        m_dialogs.showError(noFtpHostText());
        emit finished();
        return;
    }
    setStage(Stage::Uploading, connectingText());
    // The callbacks run on the worker and never touch members directly; they queue lambdas to this
    // object's thread.
    startThread([this, ftp = m_ftp, archive = m_plan.archiveFile, name = m_plan.archiveName(), cancel = m_cancel] {
        FtpUploader uploader(ftp);
        uploader.setCancelFlag(cancel);
        // Posted to the window's thread, at most every 50 ms (and the last one).
        auto timer = std::make_shared<QElapsedTimer>();
        uploader.setStageChanged([this](FtpUploader::Stage stage) {
            // Only the switch to Sending matters: it shows the progress bar from 0 with the
            // sending text.
            if (stage != FtpUploader::Stage::Sending)
                return;
            QMetaObject::invokeMethod(this, [this] {
                // Queued calls can arrive after uploadDone has gone Idle; this check drops them,
                // so a late update cannot show the bar or text again.
                if (m_stage != Stage::Uploading)
                    return;
                m_progressVisible = true;
                m_progressValue = 0;
                setStage(Stage::Uploading, sendingText());
            }, Qt::QueuedConnection);
        });
        uploader.setProgress([this, timer](qint64 sent, qint64 total) {
            // The first call always posts because the timer is not yet valid. Later calls within
            // 50 ms are dropped unless sent has reached total, so the final 100% update always
            // gets through.
            if (timer->isValid() && timer->elapsed() < 50 && sent < total)
                return;
            timer->start();
            QMetaObject::invokeMethod(this, [this, sent, total] {
                if (m_stage != Stage::Uploading)
                    return;
                m_progressMaximum = total;
                m_progressValue = sent;
                emit changed();
            }, Qt::QueuedConnection);
        });
        return uploader.upload(archive, name);
    }, &BackupUploadController::uploadDone);
}

void BackupUploadController::uploadDone(const Status &result)
{
    // Going Idle first makes any progress update still queued be ignored.
    endWork();
    if (result) {
        m_dialogs.showInformation(uploadedText(m_plan.archiveName()));
        emit finished();
        // closeRequested follows only a successful upload; a failure or cancel keeps the window
        // open.
        emit closeRequested();
        return;
    }
    // The archive and its message stand: it can be sent again or carried by hand.
    if (m_cancel.isRequested())
        m_dialogs.showInformation(FtpUploader::cancelledText());
    else
        m_dialogs.showError(result.message());
    emit finished();
}

bool BackupUploadController::cancel()
{
    // When idle, "Mégsem" may close the window. While busy it only asks the worker to stop, and
    // finished() follows when the worker returns.
    if (!isBusy())
        return true;
    m_cancel.request();
    return false;
}

} // namespace zorvat::service
