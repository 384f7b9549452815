#pragma once

#include <forms/DataEntryDeclaration.h>

namespace zorvat::p3 {

/// "Kapcsolódó megállapítás részletezése" (TfrmS3Megall): the findings of one settlement
/// line, the framework's findings window (forms::findingsDeclaration) over FT_MEGALL in
/// entry (ID) order, with the reasons of FT_KODOK group 3. A hand-entered finding needs an
/// objected amount other than 0; no document number is required, also for findings that
/// are not notes.
///
/// amountPattern: the display pattern of the two amounts (the line's unit).
forms::DataEntryDeclaration declareS3Megall(int line, const QString &caption = {}, const QString &amountPattern = {});

} // namespace zorvat::p3
