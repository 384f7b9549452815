/*
 * Finds a LibreOffice program among the configured candidates and uses it to print a file without
 * a window. checkAvailable() is meant to run before documents are made; outside Windows it also
 * checks that lpstat reports a default printer. printDocument() runs the program with the file as
 * a separate argument and waits under a deadline while letting events run.
 */
#include "OfficeDocumentPrinter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace zorvat {

OfficeDocumentPrinter::OfficeDocumentPrinter(QStringList programs) : m_programs(std::move(programs))
{
}

QString OfficeDocumentPrinter::noOfficeMessage()
{
    return QStringLiteral("A nyomtatáshoz LibreOffice szükséges, de ezen a gépen nincs telepítve. "
                          "Telepítse a LibreOffice-t, vagy nyissa meg a dokumentumot (Megnéz), és nyomtassa onnan.");
}

QString OfficeDocumentPrinter::noPrintingSystemMessage()
{
    return QStringLiteral("Ezen a gépen nincs nyomtatási szolgáltatás (CUPS) telepítve, ezért nem lehet nyomtatni. "
                          "Nyissa meg a dokumentumot (Megnéz), és nyomtassa onnan.");
}

QString OfficeDocumentPrinter::noDefaultPrinterMessage()
{
    return QStringLiteral("Nincs alapértelmezett nyomtató beállítva, ezért nem lehet nyomtatni. "
                          "Állítson be alapértelmezett nyomtatót, vagy nyissa meg a dokumentumot (Megnéz), és nyomtassa onnan.");
}

namespace {

// A program by name on the PATH or by a path; empty when it is not there.
QString findProgram(const QString &candidate)
{
    // A candidate holding '/' is taken as a path and must be an executable file; any other
    // candidate is looked up on the PATH.
    if (candidate.contains(QLatin1Char('/'))) {
        const QFileInfo info(candidate);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(candidate);
}

} // namespace

QString OfficeDocumentPrinter::program() const
{
    // The first candidate found wins, so the order of the list is the order of preference.
    for (const QString &candidate : m_programs)
        if (const QString found = findProgram(candidate); !found.isEmpty())
            return found;
    return {};
}

Status OfficeDocumentPrinter::checkAvailable()
{
    if (program().isEmpty())
        return Error{noOfficeMessage()};
#ifndef Q_OS_WIN
    // On Windows this block is left out, and only LibreOffice's presence is checked.
    const QString query = findProgram(m_printerQuery);
    if (query.isEmpty())
        return Error{noPrintingSystemMessage()};
    QProcess lpstat;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // its answer is read below
    lpstat.setProcessEnvironment(environment);
    // Standard error is merged in, so the default-printer text is searched for in everything
    // lpstat writes.
    lpstat.setProcessChannelMode(QProcess::MergedChannels);
    lpstat.start(query, {QStringLiteral("-d")});
    // An lpstat that runs for ten seconds is killed, and the result is reported as no printing
    // system.
    if (!lpstat.waitForFinished(10000)) {
        lpstat.kill();
        lpstat.waitForFinished(1000);
        return Error{noPrintingSystemMessage()};
    }
    // "system default destination: NAME" when there is one.
    const QString answer = QString::fromLocal8Bit(lpstat.readAll());
    // A crash, a non-zero exit or an answer without the default-destination text all mean no
    // default printer.
    if (lpstat.exitStatus() != QProcess::NormalExit || lpstat.exitCode() != 0
        || !answer.contains(QLatin1String("system default destination:")))
        return Error{noDefaultPrinterMessage()};
#endif
    return Status::ok();
}

Status OfficeDocumentPrinter::printDocument(const QString &path)
{
    const QString office = program();
    if (office.isEmpty())
        return Error{noOfficeMessage()};
    if (!QFileInfo(path).isFile())
        return Error{QStringLiteral("A nyomtatandó dokumentum nem található: %1").arg(path)};

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The file is one argument of its own: no shell reads it.
    process.start(office, {QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("-p"), path});
    if (!process.waitForStarted(10000))
        return Error{QStringLiteral("A LibreOffice nem indítható el a nyomtatáshoz: %1").arg(process.errorString())};

    // Wait for the print job in short slices, letting events through (the progress window).
    const QDeadlineTimer deadline(m_timeout);
    while (!process.waitForFinished(100)) {
        // waitForFinished() also returns false when the process has already ended, so the state is
        // checked to leave the loop instead of spinning until the deadline.
        if (process.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            process.kill();
            process.waitForFinished(5000);
            return Error{QStringLiteral("A nyomtatás nem fejeződött be időben: %1").arg(QFileInfo(path).fileName())};
        }
        // processEvents() needs an application object, so without one the loop only waits.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // The program's merged output, when there is any, is added in brackets to the error text.
        const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
        return Error{QStringLiteral("A dokumentum nyomtatása nem sikerült: %1%2")
                         .arg(QFileInfo(path).fileName(), output.isEmpty() ? QString() : QStringLiteral(" (") + output + QLatin1Char(')'))};
    }
    return Status::ok();
}

} // namespace zorvat
