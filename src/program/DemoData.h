#pragma once

#include <core/Result.h>
#include <schemes/p1/P1DemoData.h>

namespace zorvat::db {
class Database;
}

namespace zorvat::program {

/// Demo logins (also listed in the README): a supervisor and two operators.
struct DemoLogin {
    const char *login;
    const char *password;
    const char *name;
    int right;
};
inline constexpr DemoLogin demoLogins[] = {
    {"fonok", "fonok123", "Főnök Ferenc", 1},
    {"kovacs", "kovacs12", "Kovács Katalin", 0},
    {"nagy", "nagy1234", "Nagy Norbert", 0},
};

/// Writes the demo data set: firms, users, lookups, task types and institutions with
/// tasks of every type and element, so that every menu rule can be seen. The data are
/// deterministic: the same count gives the same rows. Every row of the declared tables
/// is replaced, in one transaction.
class DemoData {
public:
    explicit DemoData(db::Database &database) : m_database(database) {}

    /// institutions: how many institutions to write (at least the ~20 hand-made ones are
    /// written first; more are generated in the same patterns for benchmarks); program1:
    /// how many Program #1 assets they get.
    Status write(int institutions = 20, const p1::P1DemoOptions &program1 = {});

    /// True when the database holds rows that are not the demo data set's: users or
    /// institutions other than write() left there (counted; edits of the demo rows are not
    /// told apart).
    static Result<bool> holdsOtherData(db::Database &database);

private:
    /// "INTEZM=n;FELHASZN=m": the rows that tell somebody's own data.
    static Result<QString> ownRowCounts(db::Database &database);
    Status clear();
    Status writeLookups();
    Status writeUsers();
    Status writeInstitutions(int count);

    db::Database &m_database;
};

} // namespace zorvat::program
