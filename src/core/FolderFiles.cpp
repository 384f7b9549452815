#include "FolderFiles.h"

#include <QDir>
#include <QFile>

namespace zorvat {

void deleteFolderFiles(const QString &folder)
{
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        // A read-only file is made writable first, as the classic "any attribute" delete does.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        QFile::remove(path);
    }
}

} // namespace zorvat
