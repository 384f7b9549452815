#pragma once

#include "P2Mode.h"

#include <forms/DataEntryController.h>

namespace zorvat::p2 {

/// "Pályázott fejlesztési célok" (TfrmS2Proj): the development areas the institution
/// applied for in the mode (P21_PROJ / P22_PROJ), with their project period. The areas
/// offered follow the contract: "A1", "A2", "A3" for an SZFP contract, "OTV", "MIN" or
/// else "MOB". A MIN or MOB institution has its one goal given: it cannot add or delete
/// one, and only the period can change. When the window closes the settlement lines
/// follow the goals (syncSettlementLines).
class S2Proj : public forms::DataEntryController {
public:
    S2Proj(const P2Mode &mode, db::Database &database, const Session &session, UserDialogs &dialogs,
           QObject *parent = nullptr);

    /// The areas a contract offers, as the filter of the area list.
    static QString areaFilter(const ContractFlags &flags);
    /// The outcome of the settlement line update at the close (ok before it).
    const Status &syncStatus() const { return m_syncStatus; }

protected:
    void closed() override;

private:
    static forms::DataEntryDeclaration declare(const P2Mode &mode, const ContractFlags &flags);

    P2Mode m_mode;
    Status m_syncStatus;
};

} // namespace zorvat::p2
