#pragma once

#include "Result.h"

#include <QString>
#include <QStringList>

namespace zorvat {

/// A classic INI file: "[SECTION]" headers and "KEY=value" lines. Section and key
/// names compare case-insensitively; lines the program does not touch (comments,
/// other sections, other keys) are kept as they are when the file is written back.
/// Booleans are written "1"/"0"; any non-zero whole number reads as true.
class IniFile {
public:
    explicit IniFile(QString path);

    /// Reads the file; a missing file is an empty one.
    Status load();
    /// Writes the file atomically, readable and writable by its owner only.
    Status save() const;

    const QString &path() const { return m_path; }
    bool contains(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

private:
    qsizetype findSection(const QString &section) const;
    qsizetype findKey(qsizetype sectionLine, const QString &key) const;

    QString m_path;
    QStringList m_lines;
};

} // namespace zorvat
