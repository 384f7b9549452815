/*
 * Writes, reads and checks files by name under the folder's temporary directory. write creates any
 * missing subfolders first, and failures show up only as an empty read or a missing file.
 */
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorvat::test {

TempFolder::TempFolder() = default;

QString TempFolder::write(const QString &name, const QByteArray &content) const
{
    const QString p = filePath(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return p;
}

QByteArray TempFolder::read(const QString &name) const
{
    QFile f(filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TempFolder::exists(const QString &name) const
{
    return QFileInfo::exists(filePath(name));
}

} // namespace zorvat::test
