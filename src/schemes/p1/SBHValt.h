#pragma once

#include <forms/DataEntryController.h>

namespace zorvat::p1 {

/// "Beruházási helyszín megváltoztatás (adott BH és az összes odarendelt eszköz)": corrects
/// the address of one of the current institution's investment sites (DT_BERHELY) and moves
/// every asset assigned to the site to the new address.
///
/// Typing into the address starts editing the site; "Módosít" works only then. After the
/// question "Biztos, hogy módosítja a helyszínt és átvezeti az összes kapcsolódó
/// eszközön?" the site and its assets change in one transaction: a failure leaves both as
/// they were, and the site still edited with the typed address. "Mégsem" discards it.
class SBHValt : public forms::DataEntryController {
public:
    SBHValt(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent = nullptr);

    static const QString modifyButton; ///< "Módosít"
    static const QString cancelButton; ///< "Mégsem"

private:
    static forms::DataEntryDeclaration declare();
    Status modify();
};

} // namespace zorvat::p1
