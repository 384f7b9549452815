#pragma once

#include "P2Mode.h"

#include <forms/DataEntryController.h>

namespace zorvat::p2 {

/// "Személyi/Dologi költség összesenek és részletezők ellenőrzése" (TfrmS2KtgEll): each
/// personnel and material cost line of the mode below 86 (number modulo 5 of 1 or 2) with
/// its amount to be checked ("Bevallás") beside the total of its itemised rows
/// ("Részletező": declared totals, plus the difference of rows whose reason is 118, a
/// correction). Rows that differ are drawn bold and red. Read-only; "Bezár" closes it.
class S2KtgEll : public forms::DataEntryController {
public:
    S2KtgEll(const P2Mode &mode, db::Database &database, const Session &session, UserDialogs &dialogs,
             QObject *parent = nullptr);

    static const QString closeButton;
    static QString sql(const P2Mode &mode);

private:
    static forms::DataEntryDeclaration declare(const P2Mode &mode);
};

} // namespace zorvat::p2
