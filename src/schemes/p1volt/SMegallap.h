#pragma once

#include <core/Formats.h>
#include <forms/DataEntryDeclaration.h>

namespace zorvat::p1volt {

/// "Kapcsolódó megállapítás részletezése" (TfrmSMegallap): the findings of one
/// declaration line of the current institution, on the framework's findings window kind
/// (a new finding takes its ID from NextID at its first save).
///
/// A generated finding (GEPI) only has its explanation edited; "Feljegyzés?" can be set
/// only on a new finding, and a note or a generated finding has no document (a new one's
/// number and value are cleared). A hand-entered finding needs an objected amount other
/// than 0 and, unless it is a note, a document number. Listed in reason order.
///
/// The query parameter EbevszovID is the line; caption and amount format come from the
/// declaration window (its line's label and maximum, its unit).
/// amountPattern: the display pattern of "Érték:" and "Ebből kifogásolt:" (the line's,
/// ",0 eFt;-,0 eFt" say); ",0 Ft;-,0" when empty.
forms::DataEntryDeclaration declareSMegallap(int line, const QString &caption = {}, const QString &amountPattern = {});

inline const QString findingsCaption = QStringLiteral("Kapcsolódó megállapítás részletezése");

} // namespace zorvat::p1volt
