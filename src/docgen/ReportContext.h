#pragma once

#include <core/Session.h>

#include <QDate>
#include <QString>

namespace zorvat::db {
class Database;
class GlobalData;
} // namespace zorvat::db

namespace zorvat::docgen {

/// What a report knows of the run it is made in: the connection, the current
/// institution and user, the contract flags, today's date and the program's folders.
struct ReportContext {
    db::Database *database = nullptr;
    /// The current institution (-1: none, cross-institution documents only).
    int institutionId = -1;
    /// NEV of the logged-in user (SZEM_NEV).
    QString userName;
    ContractFlags flags;
    /// DATUM; fixed by tests for reproducible documents.
    QDate today = QDate::currentDate();
    /// Where the templates are ("Template") and where documents go ("Doc").
    QString templateDir;
    QString documentDir;

    /// The institution ID with at least three digits ("012").
    QString institutionKey() const;

    /// The context of the running program: its connection, session and folders. The user's
    /// name comes from the user table when it is positioned on the current user, else it
    /// is read.
    static ReportContext fromGlobal(db::GlobalData &global);
};

} // namespace zorvat::docgen
