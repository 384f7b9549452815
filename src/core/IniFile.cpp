/*
 * Holds an INI file as its list of text lines and edits that list in place, so untouched lines
 * survive a round trip. load() fills the list, the read and write methods find a section header
 * and then a key inside it by case-insensitive comparison, and save() writes the list back in the
 * encoding load() detected, each line ending in CR LF.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace zorvat {

namespace {

bool isSectionHeader(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    return t.mid(1, t.size() - 2).trimmed();
}

QString keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Only the text before the first '=' is the key; a line without '=' has an empty key.
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

Status IniFile::load()
{
    m_lines.clear();
    m_modified = false;
    QFile file(m_path);
    // A missing file leaves an empty, unmodified list, so the first save() creates the file.
    if (!file.exists())
        return Status::ok();
    // The file may hold a password: it is made its owner's alone before it is read.
    if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther))
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Error{QStringLiteral("A beállítások nem olvashatók: %1 (%2)").arg(m_path, file.errorString())};
    const QString text = decodeLegacyText(file.readAll(), &m_encoding);
    // Lines are split on LF and a trailing CR is chopped, so CR LF files compare like LF files.
    m_lines = text.split(QLatin1Char('\n'));
    for (QString &line : m_lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Trailing empty lines are dropped because save() ends every line with CR LF: "a\nb\n" splits
    // into a, b and an empty line, which would otherwise add one more blank line on each load and
    // save.
    while (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    return Status::ok();
}

Status IniFile::save() const
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("A beállítások nem írhatók: %1 (%2)").arg(m_path, file.errorString())};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray data;
    for (const QString &line : m_lines) {
        data += encodeLegacyText(line, m_encoding);
        data += "\r\n";
    }
    file.write(data);
    if (!file.commit())
        return Error{QStringLiteral("A beállítások nem írhatók: %1 (%2)").arg(m_path, file.errorString())};
    // Owner-only permissions are set again on the committed file at the path.
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return Status::ok();
}

qsizetype IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (isSectionHeader(m_lines.at(i)) && sectionName(m_lines.at(i)).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype IniFile::findKey(qsizetype sectionLine, const QString &key) const
{
    // The search ends at the next section header, and the first matching key wins.
    for (qsizetype i = sectionLine + 1; i < m_lines.size() && !isSectionHeader(m_lines.at(i)); ++i) {
        const QString &line = m_lines.at(i);
        if (line.trimmed().startsWith(QLatin1Char(';')))
            continue;
        if (keyOf(line).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const qsizetype s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype s = findSection(section);
    const qsizetype k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return defaultValue;
    const QString &line = m_lines.at(k);
    // The value is everything after the first '=', not trimmed: "KEY= a " reads " a ".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    QString text = readString(section, key).trimmed();
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    int value = 0;
    // A leading '$' or "0x" marks hexadecimal: "$1F" and "0x1F" both read 31. Text that does not
    // parse gives the default.
    if (text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toInt(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // The default goes through as 1 or 0, so a missing or unparsable value keeps it, and "2" reads
    // true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return false;
    qsizetype s = findSection(section);
    const QString line = key + QLatin1Char('=') + value;
    // Only an identical line counts as already written: " KEY = v" is rewritten as "KEY=v" and
    // marks the file modified.
    if (const qsizetype k = s < 0 ? -1 : findKey(s, key); k >= 0 && m_lines.at(k) == line)
        return true; // already so
    m_modified = true;
    if (s < 0) {
        // A new section goes at the end, after a blank line unless the last line is already blank.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        s = m_lines.size() - 1;
    }
    if (const qsizetype k = findKey(s, key); k >= 0) {
        m_lines[k] = line;
        return true;
    }
    // Append after the section's last non-blank line.
    qsizetype insertAt = s + 1;
    // This keeps the blank line that separates this section from the next one in place; in an
    // empty section the line goes right after the header.
    for (qsizetype i = s + 1; i < m_lines.size() && !isSectionHeader(m_lines.at(i)); ++i)
        if (!m_lines.at(i).trimmed().isEmpty())
            insertAt = i + 1;
    m_lines.insert(insertAt, line);
    return true;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace zorvat
