#pragma once

#include <core/Result.h>

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zorvat::db {

class Database;

/// Where the generated findings of one settlement line live, and how they are told apart
/// from the hand-made ones. A scheme declares it once for its findings table:
///
///     GeneratedFindingsTarget target{.table = "P21_MEGALL", .institutionId = 7,
///                                    .lineField = "P2_EBEVSZOV_ID", .line = 11,
///                                    .sourceField = "KTG_ID", .keptFields = {"ELTERESOKA"}};
///     regenerateFindings(db, target, findings);
struct GeneratedFindingsTarget {
    /// The findings table: a declared table with ID (NextID) and INTEZM_ID columns.
    QString table;
    int institutionId = -1;
    /// The column naming the line the findings belong to, and the line.
    QString lineField;
    QVariant line;
    /// The flag of a generated finding; hand-made findings (flag not set) are never touched.
    QString generatedField = QStringLiteral("GEPI");
    /// The column naming the row a generated finding was made from; empty: none.
    QString sourceField;
    /// What the user may add to a generated finding (its explanation): kept when the same
    /// source row gives a finding again and the new finding brings no value of its own.
    QStringList keptFields;
};

/// A generated finding: the row it comes from and its values (the institution, the line,
/// the flag, the source and the ID are filled in).
struct GeneratedFinding {
    QVariant source;
    QVariantMap values;
};

/// Replaces the generated findings of one line by the given ones, in one transaction:
/// the old ones are deleted, each new one gets its ID through NextID's allocate-and-insert
/// path (db::insertWithNextId). When any statement fails nothing changes. Every name is
/// checked against the database's catalogue, since names are SQL text.
Status regenerateFindings(Database &database, const GeneratedFindingsTarget &target,
                          const QList<GeneratedFinding> &findings);

} // namespace zorvat::db
