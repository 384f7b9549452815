#pragma once

#include <core/Result.h>

namespace zorvat::db {
class Database;
}

namespace zorvat::p1volt {

/// The Program #1Volt demo rows: the catalogues again (the demo data set clears every
/// table), the shortage trades, and for every institution with a task of type 4 a whole
/// declaration with its groups, instructors, pay check, level examinations, workshops,
/// partners and agreements, on which every maximum rule has a value and one line exceeds
/// it, the headcount generation gives findings with and without a difference, and the pay
/// check gives one. The institutions alternate between itemised cost accounting of a micro
/// enterprise over a period from 1 March, and flat-rate accounting over the whole year.
class P1VoltDemoData {
public:
    explicit P1VoltDemoData(db::Database &database) : m_database(database) {}
    Status write();
    /// One institution's rows; variant 0 itemised (micro, from 1 March), 1 flat rate.
    Status writeInstitution(int institutionId, int variant);
    /// One institution's findings: a hand-entered one, the generated headcount and pay
    /// findings of its headcount rows and pay check, and the recalculated declaration.
    Status writeFindings(int institutionId, int variant);

private:
    db::Database &m_database;
};

} // namespace zorvat::p1volt
