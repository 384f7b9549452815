#pragma once

#include <QString>

namespace zorvat::db {

/// The SQL that creates on PostgreSQL the scalar functions SQLite gets from the program
/// (FormatFloat, len, getdate), with the same results.
QString postgresFunctionsSql();

} // namespace zorvat::db
