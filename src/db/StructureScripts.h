#pragma once

#include <core/Result.h>
#include <core/UserDialogs.h>

#include <QString>
#include <QStringList>

namespace zorvat::db {

class Database;

/// Runs the structure-change scripts delivered beside the program ("StruChg??.sql"),
/// once each: in the order of their names, split into batches on lines that begin with
/// "GO", each file deleted afterwards whether it ran cleanly or not.
class StructureScripts {
public:
    StructureScripts(Database &database, UserDialogs &dialogs);

    /// The scripts of a folder, sorted by name.
    static QStringList find(const QString &folder);
    /// The batches of a script's lines: a line whose first two characters, after trimming
    /// and upper-casing, are "GO" ends a batch; empty batches are dropped.
    static QStringList splitBatches(const QStringList &lines);

    /// Runs every script of the folder. Errors are shown to the user (with the script's
    /// path and the batch number) and do not stop the next file.
    void runAll(const QString &folder);
    /// Runs one script; on failure the error names the batch. The file is deleted either way.
    Status run(const QString &path);

private:
    Database &m_database;
    UserDialogs &m_dialogs;
};

} // namespace zorvat::db
