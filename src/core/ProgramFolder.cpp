/*
 * Picks the program folder from the command line, the ZORVAT_HOME environment variable or the
 * executable's folder, in that order, and builds absolute, cleaned paths under it.
 */
#include "ProgramFolder.h"

#include <QFileInfo>

namespace zorvat {

ProgramFolder::ProgramFolder(const QString &root) : m_root(QFileInfo(root).absoluteFilePath()) {}

ProgramFolder ProgramFolder::fromArguments(const QStringList &arguments, const QString &executableDir)
{
    // Index 0 is the program itself. The first --home found wins, and a bare --home with nothing
    // after it is passed over.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--home") && i + 1 < arguments.size())
            return ProgramFolder(arguments.at(i + 1));
        if (a.startsWith(QLatin1String("--home=")))
            return ProgramFolder(a.mid(7));
    }
    const QString env = qEnvironmentVariable("ZORVAT_HOME");
    if (!env.isEmpty())
        return ProgramFolder(env);
    return ProgramFolder(executableDir);
}

QStringList ProgramFolder::withoutHomeArgument(const QStringList &arguments)
{
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // The value after --home is skipped as well, so "prog --home /x -v" becomes "prog -v".
        if (i > 0 && a == QLatin1String("--home")) {
            ++i;
            continue;
        }
        if (i > 0 && a.startsWith(QLatin1String("--home=")))
            continue;
        out << a;
    }
    return out;
}

QString ProgramFolder::path(const QString &relative) const
{
    return QDir::cleanPath(m_root.absoluteFilePath(relative));
}

bool ProgramFolder::ensureDir(const QString &dir)
{
    return QDir().mkpath(dir);
}

} // namespace zorvat
