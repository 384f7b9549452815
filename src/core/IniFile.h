#pragma once

#include "LegacyText.h"
#include "Result.h"

#include <QString>
#include <QStringList>

namespace zorvat {

/// A classic INI file: "[SECTION]" headers and "KEY=value" lines. Section and key
/// names compare case-insensitively; lines the program does not touch (comments,
/// other sections, other keys) are kept as they are when the file is written back.
/// Booleans are written "1"/"0"; any non-zero whole number reads as true.
/// The file is UTF-8 or, as older Windows programs wrote it, Windows-1250; it is written
/// back in the encoding it was read in. It may hold a password: load() makes it readable
/// by its owner only at once, and save() writes it so.
class IniFile {
public:
    explicit IniFile(QString path);

    /// Reads the file; a missing file is an empty one.
    Status load();
    /// Writes the file atomically, readable and writable by its owner only.
    Status save() const;
    TextEncoding encoding() const { return m_encoding; }

    const QString &path() const { return m_path; }
    bool contains(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    /// False, with nothing changed, for a value holding a line break (it would end the line
    /// and could add keys of its own).
    bool writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    /// A write changed the text since load(): save() has something to write.
    bool isModified() const { return m_modified; }

private:
    qsizetype findSection(const QString &section) const;
    qsizetype findKey(qsizetype sectionLine, const QString &key) const;

    QString m_path;
    QStringList m_lines;
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_modified = false;
};

} // namespace zorvat
