/*
 * Applies delivered structure-change scripts. find lists them; run decodes one file, splits it
 * into GO-separated batches and executes them; runAll calls run for each file while showing status
 * and errors. In run, the DeliveryRecord check, the batches and the new record all share one
 * TransactionGuard. The record is keyed by file name and the SHA-256 of the raw bytes.
 */
#include "StructureScripts.h"

#include "Database.h"
#include "DeliveryRecord.h"

#include <core/LegacyText.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zorvat::db {

StructureScripts::StructureScripts(Database &database, UserDialogs &dialogs)
    : m_database(database), m_dialogs(dialogs)
{
}

QStringList StructureScripts::find(const QString &folder)
{
    // "StruChg??.sql" in any case, matched by hand: a name filter would compile a regular
    // expression at every start of every command.
    static const QString prefix = QStringLiteral("StruChg");
    static const QString suffix = QStringLiteral(".sql");
    const QDir dir(folder);
    QStringList paths;
    // Names must be exactly 13 characters: "StruChg", then any two characters, then ".sql", in any
    // case.
    for (const QString &name : dir.entryList(QDir::Files, QDir::NoSort))
        if (name.size() == prefix.size() + 2 + suffix.size() && name.startsWith(prefix, Qt::CaseInsensitive)
            && name.endsWith(suffix, Qt::CaseInsensitive))
            paths << dir.absoluteFilePath(name);
    // The sort is case-sensitive by UTF-16 code, so "STRUCHG02.sql" comes before "StruChg01.sql".
    paths.sort();
    return paths;
}

namespace {
bool isBatchSeparator(const QString &line)
{
    static const QRegularExpression firstWord(QStringLiteral("^\\s*(\\S+)"));
    const QRegularExpressionMatch m = firstWord.match(line);
    // Only the first word counts, in any case. "GO", "go 5" and "Go -- end" separate batches;
    // "GOTO" and a blank line do not.
    return m.hasMatch() && m.captured(1).compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0;
}
} // namespace

QStringList StructureScripts::splitBatches(const QStringList &lines)
{
    QStringList batches;
    QStringList buffer;
    for (const QString &line : lines) {
        if (isBatchSeparator(line)) {
            // The separator line itself is dropped. Two GO lines in a row leave an empty batch, so
            // "a", "GO", "GO", "b" gives "a", "", "b". A final GO adds no empty batch.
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

QStringList StructureScripts::readLines(const QByteArray &bytes)
{
    QStringList lines = decodeLegacyText(bytes).split(QLatin1Char('\n'));
    // Splitting on LF and then dropping a trailing CR handles both LF and CRLF files.
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

Result<StructureScripts::Outcome> StructureScripts::run(const QString &path)
{
    struct DeleteAfterwards {
        QString path;
        // The destructor removes the file on every return, including success and an already
        // recorded script.
        ~DeleteAfterwards() { QFile::remove(path); }
    } deleteAfterwards{path};

    // Counts every batch, empty ones too, so errors name the same number that splitBatches gives.
    // After the loop it is set to the last batch for errors from the record or the commit.
    int batchNumber = 1;
    auto failure = [&](const QString &text) {
        return Error{QStringLiteral("Ha itt hiba van, mindenképpen szólj nekem (%1:%2)!\n%3")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(batchNumber)
                         .arg(text)};
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(file.errorString());
    file.close();
    const QString name = QFileInfo(path).fileName();
    const QString sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());

    Outcome outcome;
    TransactionGuard guard(m_database);
    if (!guard)
        return failure(guard.status().message());
    auto recorded = DeliveryRecord::contains(m_database, DeliveryRecord::Kind::Script, sha256, name);
    if (!recorded)
        return failure(recorded.message());
    // A recorded script returns before anything runs, without committing.
    if (*recorded) {
        outcome.alreadyRun = true;
        return outcome;
    }
    const QStringList batches = splitBatches(readLines(bytes));
    for (const QString &batch : batches) {
        if (!batch.trimmed().isEmpty()) {
            if (Status s = m_database.executeScript(batch); !s)
                return failure(s.message());
            ++outcome.batchesExecuted;
        }
        ++batchNumber;
    }
    batchNumber = int(batches.size());
    if (Status s = DeliveryRecord::add(m_database, DeliveryRecord::Kind::Script, name, sha256); !s)
        return failure(s.message());
    if (Status s = guard.commit(); !s)
        return failure(s.message());
    return outcome;
}

void StructureScripts::runAll(const QString &folder)
{
    for (const QString &path : find(folder)) {
        // The status line is hidden before any error is shown, and a failure moves on to the next
        // file.
        m_dialogs.showStatus(QStringLiteral("Adatbázis változás: ") + QFileInfo(path).fileName());
        auto s = run(path);
        m_dialogs.hideStatus();
        if (!s)
            m_dialogs.showError(s.message());
    }
}

} // namespace zorvat::db
