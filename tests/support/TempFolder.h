#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zorvat::test {

/// A throwaway program folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    /// Writes a UTF-8 text file under the folder; returns its path.
    QString write(const QString &name, const QByteArray &content) const;
    QByteArray read(const QString &name) const;
    bool exists(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace zorvat::test
