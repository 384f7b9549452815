#include "StructureScripts.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorvat::db {

StructureScripts::StructureScripts(Database &database, UserDialogs &dialogs)
    : m_database(database), m_dialogs(dialogs)
{
}

QStringList StructureScripts::find(const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("StruChg??.sql")});
    dir.setFilter(QDir::Files);
    QStringList paths;
    for (const QString &name : dir.entryList())
        paths << dir.absoluteFilePath(name);
    paths.sort();
    return paths;
}

namespace {
bool isBatchSeparator(const QString &line)
{
    return line.trimmed().left(2).toUpper() == QLatin1String("GO");
}
} // namespace

QStringList StructureScripts::splitBatches(const QStringList &lines)
{
    QStringList batches;
    QStringList buffer;
    for (const QString &line : lines) {
        if (isBatchSeparator(line)) {
            batches << buffer.join(QLatin1Char('\n'));
            buffer.clear();
        } else {
            buffer << line;
        }
    }
    if (!buffer.isEmpty())
        batches << buffer.join(QLatin1Char('\n'));
    return batches;
}

Status StructureScripts::run(const QString &path)
{
    struct DeleteAfterwards {
        QString path;
        ~DeleteAfterwards() { QFile::remove(path); }
    } deleteAfterwards{path};

    int batchNumber = 1;
    auto failure = [&](const QString &text) {
        return Error{QStringLiteral("Ha itt hiba van, mindenképpen szólj nekem (%1:%2)!\n%3")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(batchNumber)
                         .arg(text)};
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return failure(file.errorString());
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);

    QStringList buffer;
    auto executeBuffer = [&]() -> Status {
        const QString sql = buffer.join(QLatin1Char('\n'));
        buffer.clear();
        if (sql.trimmed().isEmpty())
            return Status::ok();
        return m_database.executeScript(sql);
    };
    for (const QString &line : lines) {
        if (isBatchSeparator(line)) {
            if (Status s = executeBuffer(); !s)
                return failure(s.message());
            ++batchNumber;
        } else {
            buffer << line;
        }
    }
    if (Status s = executeBuffer(); !s)
        return failure(s.message());
    return Status::ok();
}

void StructureScripts::runAll(const QString &folder)
{
    for (const QString &path : find(folder)) {
        m_dialogs.showStatus(QStringLiteral("Adatbázis változás: ") + QFileInfo(path).fileName());
        Status s = run(path);
        m_dialogs.hideStatus();
        if (!s)
            m_dialogs.showError(s.message());
    }
}

} // namespace zorvat::db
