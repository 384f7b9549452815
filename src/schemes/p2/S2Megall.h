#pragma once

#include "P2Mode.h"

#include <forms/DataEntryController.h>

namespace zorvat::p2 {

/// "Kapcsolódó megállapítás részletezése" (TfrmS2Megall): the findings of one settlement
/// line of the mode's findings table (P21_MEGALL / P22_MEGALL).
///
/// A new finding belongs to the line, is no note and not generated; its ID comes from
/// NextID at its first save. A generated finding (GEPI) keeps its reason, document and
/// amounts: only its explanation can change. A note (FELJEGYZES, chosen only while
/// inserting) has no document number or value. The objected amount may not be 0. Enter
/// stays a line break in the explanation.
class S2Megall : public forms::DataEntryController {
public:
    /// unit: the line's DSPFORMAT, written after the amounts.
    S2Megall(const P2Mode &mode, int line, const QString &unit, db::Database &database, const Session &session,
             UserDialogs &dialogs, QObject *parent = nullptr);

    /// The query before the mode is applied, as the window is written for mode 1.
    static QString sql(const P2Mode &mode);
    /// The sum of the objected amounts of every finding of the line (manual and generated,
    /// notes included): the line's HELL.
    static Result<double> objectedTotal(db::Database &database, const P2Mode &mode, int institutionId, int line);

private:
    static forms::DataEntryDeclaration declare(const P2Mode &mode, int line, const QString &unit);
};

} // namespace zorvat::p2
