#pragma once

#include <forms/DataEntryController.h>

namespace zorvat::p2 {

/// "Kapcsolódó partnerek" (TfrmS2Pnr): the institution's partners (P2_PNR), shared by both
/// schemes. Opened from the main menu the list can only be edited; the cost windows open
/// it with insertAllowed, so that a missing partner can be added. A new partner starts
/// with type "E", which belongs to neither cost window's picker until it is set to "S"
/// (personnel) or "D" (material).
class S2Pnr : public forms::DataEntryController {
public:
    S2Pnr(bool insertAllowed, db::Database &database, const Session &session, UserDialogs &dialogs,
          QObject *parent = nullptr);

private:
    static forms::DataEntryDeclaration declare(bool insertAllowed);
};

} // namespace zorvat::p2
