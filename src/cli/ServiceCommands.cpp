/*
 * Implements the backup and expert-register commands. Each one checks its arguments (giving 2 on
 * error), opens the database through GlobalData with console dialogs, and hands the connection
 * settings to a service class; any later failure prints its message and gives 1. The backup plans
 * its archive from the database name, the operating-system user's tag and the current time. It
 * then prepares the folders, makes the archive, and can upload it over FTP.
 */
#include "ServiceCommands.h"

#include <core/ProgramFolder.h>
#include <core/UserDialogs.h>
#include <db/GlobalData.h>
#include <program/ProgramCatalog.h>
#include <service/BackupJob.h>
#include <service/BackupUploadController.h>
#include <service/ExpertRegisterDownload.h>
#include <service/FtpUploader.h>
#include <service/UserTag.h>

#include <QDateTime>
#include <QDir>

#include <cstdio>

namespace zorvat::cli {

namespace {

void printLine(FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
    std::fflush(stream);
}

int failure(const QString &text)
{
    printLine(stderr, text);
    return 1;
}

} // namespace

int runBackupCommand(const QStringList &arguments, const ProgramFolder &folder)
{
    bool upload = false;
    // --upload is the only option; any other word ends the run with 2.
    for (const QString &a : arguments) {
        if (a == QLatin1String("--upload")) {
            upload = true;
        } else {
            printLine(stderr, QStringLiteral("Ismeretlen kapcsoló: %1").arg(a));
            printLine(stderr, QStringLiteral("Használat: zorvat-cli [--home MAPPA] backup [--upload]"));
            return 2;
        }
    }
    ConsoleDialogs dialogs(Answer::Yes, true);
    db::GlobalData global(folder, dialogs, program::programCatalog());
    if (Status s = global.start(); !s)
        return failure(s.message());

    const service::BackupPlan plan =
        service::BackupPlan::make(folder, global.database().config().databaseName,
                                  service::userTag(service::operatingSystemUserName()), QDateTime::currentDateTime());
    // Folders are prepared before the archive is made, and a failure there stops the run before
    // any archiving.
    if (Status s = service::BackupJob::prepareFolders(plan); !s)
        return failure(s.message());
    service::BackupJob job(global.database().config(), global.catalog());
    if (Status s = job.makeArchive(plan); !s)
        return failure(s.message());
    // The archive path is printed before any upload. If only the upload fails, the caller still
    // knows where the archive is.
    printLine(stdout, QDir::toNativeSeparators(plan.archiveFile));
    if (!upload)
        return 0;

    const FtpSettings &ftp = global.settings().service.ftp;
    // An empty FTP host is refused before any connection, with the same text the window uses.
    if (ftp.host.isEmpty())
        return failure(service::BackupUploadController::noFtpHostText());
    service::FtpUploader uploader(ftp);
    if (Status s = uploader.upload(plan.archiveFile, plan.archiveName()); !s)
        return failure(s.message());
    printLine(stdout, service::BackupUploadController::uploadedText(plan.archiveName()));
    return 0;
}

int runExpertRegisterCommand(const QStringList &arguments, const ProgramFolder &folder)
{
    const QString usage = QStringLiteral("Használat: zorvat-cli [--home MAPPA] expert-register [--from N --to M]");
    int from = service::ExpertRegisterDownload::defaultFrom;
    int to = service::ExpertRegisterDownload::defaultTo;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        bool ok = false;
        // ok is set only by a number parsed after --from or --to. Any other argument, or one of
        // these options as the last argument, ends the run with 2.
        if ((a == QLatin1String("--from") || a == QLatin1String("--to")) && i + 1 < arguments.size()) {
            const int value = arguments.at(++i).toInt(&ok);
            if (ok && value >= 0)
                (a == QLatin1String("--from") ? from : to) = value;
        }
        if (!ok) {
            printLine(stderr, QStringLiteral("Hibás kapcsoló: %1").arg(a));
            printLine(stderr, usage);
            return 2;
        }
    }
    // The range is checked after all options are read, so "--to 5 --from 7" fails here as 7–5.
    if (from > to) {
        printLine(stderr, QStringLiteral("Hibás tartomány: %1–%2").arg(from).arg(to));
        return 2;
    }
    ConsoleDialogs dialogs(Answer::Yes, true);
    db::GlobalData global(folder, dialogs, program::programCatalog());
    if (Status s = global.start(); !s)
        return failure(s.message());
    service::ExpertRegisterDownload download(global.database().config(), global.settings().service.expertRegister);
    download.setRange(from, to);
    const auto summary = download.run();
    if (!summary)
        return failure(summary.message());
    printLine(stdout, summary->text());
    // A summary that is not clean gives 1 even though the run itself finished.
    return summary->isClean() ? 0 : 1;
}

} // namespace zorvat::cli
