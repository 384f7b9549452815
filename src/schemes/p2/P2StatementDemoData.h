#pragma once

#include <core/Result.h>

#include <QStringList>

namespace zorvat::db {
class Database;
}

namespace zorvat::p2 {

class P2Mode;

/// The demo rows of the institution statement, the programmes, the persons reached and the
/// training data of one institution in one mode, chosen by the institution's ID so that
/// the institutions together show every rule:
/// - statement answers: a full check (odd IDs) with answers that open every detail list, a
///   partial one with the handling left unanswered and amounts that the rules clear, a
///   balanced regrouping, paid substitution hours; two rows in each detail list;
/// - programmes of the mode's area, person rows planned against realised;
/// - in mode 1: subjects, participants teaching them, participations and languages.
class P2StatementDemoData {
public:
    /// The tables the rows go into (emptied before the first institution is written).
    static const QStringList &tables();
    static Status write(db::Database &database, const P2Mode &mode, int institutionId);
};

} // namespace zorvat::p2
