#pragma once

#include <core/Result.h>

#include <QSqlDatabase>

namespace zorvat::db {

/// Registers on an open SQLite connection the scalar functions that the program's SQL
/// uses and that PostgreSQL gets as SQL functions from the schema: FormatFloat(value,
/// pattern), len(text) (length without trailing blanks) and getdate(), and the collation
/// "hu" (Hungarian alphabetical order: "order by NEV collate hu").
Status registerSqliteFunctions(QSqlDatabase &database);

} // namespace zorvat::db

namespace zorvat::db {

/// Makes an open SQLite connection safe for a file from outside: defensive mode, views and
/// triggers off (a recursive view posing as a table cannot run), an untrusted schema (no
/// functions from generated columns), no writes through it (query_only), no cell of more
/// than 256 MiB.
Status makeSqliteDefensive(QSqlDatabase &database);

/// Runs every statement of an SQL text on an SQLite connection (Qt runs only the first).
Status executeSqliteScript(QSqlDatabase &database, const QString &sql);

} // namespace zorvat::db

namespace zorvat::db {

/// Copies an open SQLite database into a new file through SQLite's online backup, as one
/// consistent moment; the copy uses a rollback journal, so it is one self-contained file.
Status backupSqliteDatabase(QSqlDatabase &source, const QString &targetFile);

} // namespace zorvat::db
