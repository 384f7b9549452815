#pragma once

#include <core/Result.h>

#include <QSqlDatabase>

namespace zorvat::db {

/// Registers on an open SQLite connection the scalar functions that the program's SQL
/// uses and that PostgreSQL gets as SQL functions from the schema: FormatFloat(value,
/// pattern), len(text) (length without trailing blanks) and getdate().
Status registerSqliteFunctions(QSqlDatabase &database);

} // namespace zorvat::db
