#pragma once

#include "CancelFlag.h"

#include <core/Result.h>
#include <core/ServiceSettings.h>

#include <QString>

#include <functional>

namespace zorvat::service {

/// Uploads one file to an FTP server with libcurl: passive mode, login with the account's
/// user and password (never put into the URL, an error text or a log), CWD into the remote
/// folder as one command, DELE of the remote name with its failure ignored, STOR under the
/// name (replacing, not appending), QUIT. A connect time-out, an answer time-out and a
/// stalled-transfer limit keep a dead server from hanging the caller.
///
///     FtpUploader up(settings.service.ftp);
///     up.setProgress([](qint64 sent, qint64 total) { ... });
///     Status s = up.upload(archivePath, QStringLiteral("NAME.zip"));
class FtpUploader {
public:
    enum class Stage { Connecting, Sending };

    explicit FtpUploader(FtpSettings account, QString remoteFolder = QStringLiteral("HTML/upload"));

    /// Called from the transfer: bytes sent so far and the file's size.
    void setProgress(std::function<void(qint64 sent, qint64 total)> progress) { m_progress = std::move(progress); }
    /// Called when the connection stands and the data starts to flow.
    void setStageChanged(std::function<void(Stage)> stageChanged) { m_stageChanged = std::move(stageChanged); }
    /// Asked at every callback of the transfer; a request stops it there.
    void setCancelFlag(CancelFlag cancel) { m_cancel = std::move(cancel); }

    /// Uploads the file under the remote name. The error texts name neither the host nor
    /// the account.
    Status upload(const QString &localFile, const QString &remoteName);

    /// The text of an upload that was stopped by the cancel flag.
    static QString cancelledText();

private:
    FtpSettings m_account;
    QString m_remoteFolder;
    std::function<void(qint64, qint64)> m_progress;
    std::function<void(Stage)> m_stageChanged;
    CancelFlag m_cancel;
};

} // namespace zorvat::service
