#pragma once

#include <core/Result.h>
#include <core/UserDialogs.h>

#include <QString>
#include <QStringList>

namespace zorvat::db {

class Database;

/// Runs the structure-change scripts delivered beside the program ("StruChg??.sql"),
/// once each per database: in the order of their names, each file in one transaction (all
/// its batches or none), recorded in the database by name and SHA-256 in the same
/// transaction (DeliveryRecord) and skipped when recorded; each file deleted afterwards
/// whether it ran cleanly or not. The caller holds the provisioning lock.
class StructureScripts {
public:
    /// What one script did.
    struct Outcome {
        bool alreadyRun = false; ///< recorded before: nothing executed
        int batchesExecuted = 0; ///< batches that held a statement
    };

    StructureScripts(Database &database, UserDialogs &dialogs);

    /// The scripts of a folder, sorted by name.
    static QStringList find(const QString &folder);
    /// The batches of a script's lines: a line whose first word, upper-cased, is "GO" ends
    /// a batch. Every batch is kept, empty ones too, so that the n-th is batch number n.
    static QStringList splitBatches(const QStringList &lines);
    /// A script file's text: UTF-8, or Windows-1250 when it is not valid UTF-8.
    static QStringList readLines(const QByteArray &bytes);

    /// Runs every script of the folder. Errors are shown to the user (with the script's
    /// path and the batch number) and do not stop the next file.
    void runAll(const QString &folder);
    /// Runs one script; on failure the error names the batch and nothing of the script
    /// stays. The file is deleted either way.
    Result<Outcome> run(const QString &path);

private:
    Database &m_database;
    UserDialogs &m_dialogs;
};

} // namespace zorvat::db
