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

QString OfficeDocumentPrinter::program() const
{
    for (const QString &candidate : m_programs) {
        if (candidate.contains(QLatin1Char('/'))) {
            const QFileInfo info(candidate);
            if (info.isFile() && info.isExecutable())
                return info.absoluteFilePath();
        } else if (const QString found = QStandardPaths::findExecutable(candidate); !found.isEmpty()) {
            return found;
        }
    }
    return {};
}

Status OfficeDocumentPrinter::checkAvailable()
{
    if (program().isEmpty())
        return Error{noOfficeMessage()};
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
        if (process.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            process.kill();
            process.waitForFinished(5000);
            return Error{QStringLiteral("A nyomtatás nem fejeződött be időben: %1").arg(QFileInfo(path).fileName())};
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
        return Error{QStringLiteral("A dokumentum nyomtatása nem sikerült: %1%2")
                         .arg(QFileInfo(path).fileName(), output.isEmpty() ? QString() : QStringLiteral(" (") + output + QLatin1Char(')'))};
    }
    return Status::ok();
}

} // namespace zorvat
