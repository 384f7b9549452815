#pragma once

#include "DataEntryDeclaration.h"

#include <QString>

namespace zorvat::forms {

/// What differs between the findings windows of the schemes' settlements ("Kapcsolódó
/// megállapítás részletezése"): their table, order, reason list and document rule.
struct FindingsWindowOptions {
    QString caption = QStringLiteral("Kapcsolódó megállapítás részletezése");
    /// The list: the institution's findings of the line (parameters IntID and EbevszovID),
    /// with the reason's text as MEGALLSZOV.
    QString sql;
    QString table;
    QString lineField;
    QString reasonField;
    /// The reasons offered (ID, NEV).
    QString reasonSql;
    /// The settlement line (EbevszovID, and the line of a new finding).
    int line = 0;
    /// The display pattern of "Érték:" and "Ebből kifogásolt:"; ",0 Ft;-,0" when empty.
    QString amountPattern;
    /// Whether a finding that is not a note needs a document number.
    bool documentRequired = true;
};

/// A findings window of one settlement line, on the framework's findings window kind (a
/// new finding takes its ID from NextID at its first save):
/// - a new finding belongs to the line, is no note and not generated;
/// - a generated finding (GEPI) only has its explanation edited;
/// - "Feljegyzés?" can be set only on a new finding; a note or a generated finding has no
///   document (a new one's number and value are cleared);
/// - a hand-entered finding needs an objected amount other than 0 ("A kifogásolt összeg
///   nem lehet 0-a!") and, with `documentRequired` and unless it is a note, a document
///   number ("A bizonylatszám kitöltése kötelező!"). Generated findings may be saved with 0.
DataEntryDeclaration findingsDeclaration(const FindingsWindowOptions &options);

} // namespace zorvat::forms
