#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace zorvat {

/// The program folder and the working folders under it. By default it is the folder of
/// the executable; "--home DIR" or the environment variable ZORVAT_HOME names another one,
/// so the program also runs when installed read-only.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString &root);

    /// The folder chosen by "--home DIR" in the arguments, else ZORVAT_HOME, else the
    /// executable's folder. The arguments are those of the process (argv).
    static ProgramFolder fromArguments(const QStringList &arguments, const QString &executableDir);
    /// Removes "--home DIR" / "--home=DIR" from the arguments.
    static QStringList withoutHomeArgument(const QStringList &arguments);

    QString root() const { return m_root.absolutePath(); }
    /// An absolute path under the program folder; the parts are joined with Qt's separator.
    QString path(const QString &relative) const;

    QString settingsFile() const { return path(QStringLiteral("ZRV2011.INI")); }
    QString backupFile() const { return path(QStringLiteral("Zrv2011DB.bck")); }
    QString tempDir() const { return path(QStringLiteral("Temp")); }
    QString loadedDir() const { return path(QStringLiteral("Loaded")); }
    QString documentDir() const { return path(QStringLiteral("Doc")); }
    QString templateDir() const { return path(QStringLiteral("Template")); }
    QString databaseDir() const { return path(QStringLiteral("DB")); }
    QString saveDir() const { return path(QStringLiteral("Save")); }
    QString picturesBaseDir() const { return path(QStringLiteral("Kepek")); }
    QString documentsBaseDir() const { return path(QStringLiteral("Doksik")); }

    /// Creates a folder with its missing parents; true when it exists afterwards.
    static bool ensureDir(const QString &dir);

private:
    QDir m_root;
};

} // namespace zorvat
