#pragma once

#include "DeviationLists.h"

#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

#include <functional>

namespace zorvat::p1 {

class P1DataModule;

/// The institution statement of Program #1 ("Intézmény nyilatkozata"): the institution's
/// answers to the procurement, documentation and bookkeeping questions, kept in its INTEZM
/// row, on the tabs "Közbeszerzés", "Bizonylatolás" and "Egyéb nyilatkozat".
///
/// The row is edited from the moment the window opens. Which follow-up questions and
/// buttons are open follows the answers through the declaration's rule list. "Rendben"
/// checks the answers (each refusal shows the tab of its field), asks "Minden adat
/// megfelelő?", then saves: the support targets' end dates are erased when training runs
/// in every direction, and turning on DT_FKVATVEZ marks every asset as booked in ledger
/// class 1; these writes and the row go to the database together or not at all. Closing
/// the window, by either button, recomputes the inspection amounts.
///
///     S4IntezmNyil statement(db, session, dialogs, module, opener, [&] { return global.tblIntezm().refresh(); });
///     ui::DataEntryWindow::runModal(statement, mainWindow);
class S4IntezmNyil : public forms::DataEntryController {
public:
    /// institutionSaved: run after the row was saved, so that the program's own copy of
    /// the institution's row follows.
    S4IntezmNyil(db::Database &database, const Session &session, UserDialogs &dialogs, P1DataModule &module,
                 forms::WindowOpener &opener, std::function<Status()> institutionSaved = {}, QObject *parent = nullptr);

    // Pages and buttons, by the names the rules use.
    static const QString procurementPage;
    static const QString documentsPage;
    static const QString otherPage;
    static const QString okButton;
    static const QString cancelButton;
    static const QString contractChangesButton; ///< "Változás"
    static const QString usedAssetsButton;      ///< "Használtan vásárolt eszközök"
    static const QString noTargetButton;        ///< "Nincs támogatási cél"
    /// The "Eltérés részletezése" button that opens a list of the "Bizonylatolás" tab (or
    /// the button of "Változás" and "Használtan vásárolt eszközök").
    static QString deviationButton(DeviationList list);

protected:
    Status opened() override;
    void closed() override;

private:
    static forms::DataEntryDeclaration declare(const ContractFlags &flags);

    Status confirm();
    Status showDeviationList(DeviationList list);
    Status showTrainingTargets();

    P1DataModule &m_module;
    forms::WindowOpener &m_opener;
    std::function<Status()> m_institutionSaved;
    bool m_postedToLedgerAtOpen = false;
};

} // namespace zorvat::p1
