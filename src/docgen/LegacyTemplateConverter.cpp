/*
 * Finds the .docx to use for a template path, turning an old Word .doc into .docx with LibreOffice
 * when no .docx stands beside it. resolve chooses between the path, its .docx twin and its .doc
 * twin. convert runs the office program headless in a temporary folder with its own profile, then
 * copies the result next to the .doc. Errors carry texts that name the template.
 */
#include "LegacyTemplateConverter.h"

#include "Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace zorvat::docgen {

namespace {

// Three minutes, after which the office process is killed.
constexpr int conversionTimeoutMs = 180000;

QString officeMissingText(const QString &docPath)
{
    return QStringLiteral("A(z) %1 sablon régi Word (.doc) formátumú. Az átalakításához LibreOffice szükséges, "
                          "de nincs telepítve. Mentse el a sablont .docx formátumban, vagy telepítse a LibreOffice-t.")
        .arg(docPath);
}

QString conversionFailedText(const QString &docPath, const QString &detail)
{
    return QStringLiteral("A(z) %1 sablon átalakítása .docx formátumra nem sikerült: %2").arg(docPath, detail);
}

} // namespace

LegacyTemplateConverter::LegacyTemplateConverter(const QString &officeProgram) : m_officeProgram(officeProgram) {}

// For "a.doc", it returns "a.docx" when that exists and otherwise converts "a.doc". Any other
// existing file is returned as it is, and a missing "a.docx" is converted from "a.doc" when that
// exists. Suffixes compare case-insensitively, but the twin names are built by adding or dropping
// the last character as written.
Result<QString> LegacyTemplateConverter::resolve(const QString &templatePath) const
{
    const QFileInfo info(templatePath);
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("doc")) {
        const QString docx = templatePath + QLatin1Char('x');
        if (QFileInfo(docx).isFile())
            return docx;
        if (info.isFile())
            return convert(templatePath);
        return Error{messages::templateMissing(templatePath)};
    }
    if (info.isFile())
        return templatePath;
    if (suffix == QLatin1String("docx")) {
        const QString doc = templatePath.left(templatePath.size() - 1);
        if (QFileInfo(doc).isFile())
            return convert(doc);
    }
    return Error{messages::templateMissing(templatePath)};
}

Result<QString> LegacyTemplateConverter::convert(const QString &docPath) const
{
    // An absolute program path is used as given; otherwise the program is looked up on PATH. If it
    // is not found or not executable, the "not installed" text is returned.
    const QString program = QFileInfo(m_officeProgram).isAbsolute() ? m_officeProgram
                                                                      : QStandardPaths::findExecutable(m_officeProgram);
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return Error{officeMissingText(docPath)};

    // Convert into a private folder with a private profile, so a LibreOffice the user has
    // open is not disturbed and a half-written file never appears beside the template.
    QTemporaryDir work;
    if (!work.isValid())
        return Error{conversionFailedText(docPath, work.errorString())};
    const QString outDir = work.filePath(QStringLiteral("out"));
    QDir().mkpath(outDir);
    const QStringList arguments{
        QStringLiteral("-env:UserInstallation=%1").arg(QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString()),
        QStringLiteral("--headless"),
        QStringLiteral("--convert-to"),
        QStringLiteral("docx"),
        QStringLiteral("--outdir"),
        outDir,
        QFileInfo(docPath).absoluteFilePath(),
    };
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A process that cannot start is also reported as a missing office program.
    if (!process.waitForStarted())
        return Error{officeMissingText(docPath)};
    if (!process.waitForFinished(conversionTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return Error{conversionFailedText(docPath, QStringLiteral("időtúllépés"))};
    }
    // The result is expected under the document's name up to its last dot: "terv.v2.doc" gives
    // "out/terv.v2.docx". On failure the merged output of the process becomes the error detail.
    const QString converted = QDir(outDir).filePath(QFileInfo(docPath).completeBaseName() + QStringLiteral(".docx"));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo(converted).isFile())
        return Error{conversionFailedText(docPath, QString::fromLocal8Bit(process.readAll()).trimmed())};

    const QString target = docPath + QLatin1Char('x');
    // QFile::copy does not overwrite, so an existing target makes this fail. The temporary folder
    // and everything in it are removed when work goes out of scope.
    if (!QFile::copy(converted, target))
        return Error{conversionFailedText(docPath, QStringLiteral("a(z) %1 nem írható").arg(target))};
    return target;
}

} // namespace zorvat::docgen
