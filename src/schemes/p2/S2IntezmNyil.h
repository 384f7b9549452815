#pragma once

#include "P2DueSupportStep.h"
#include "P2Mode.h"
#include "S2StatementLists.h"

#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

#include <functional>

namespace zorvat::p2 {

class P2DataModule;

/// The institution statement of Program #2 and Program #2 (2.3) ("Intézmény
/// nyilatkozata", TfrmS2IntezmNyil): the inspector's answers in the institution's INTEZM
/// row, on the tabs "Bizonylatolás" and "Egyéb nyilatkozat", every column in the mode's
/// suffix ("P2_SZLAEGYEZ2" or "P2_SZLAEGYEZ31").
///
/// The row is edited from the moment the window opens; the follow-up questions and the
/// list buttons follow the answers through the declaration's rule list. "Rendben" asks
/// "Minden adat megfelelő?", checks the regrouping between programmes, saves (only the
/// changed columns are written), and has the module's and the program's copies of the row
/// read again. "Mégsem" discards the edit. Closing by either button then runs the due
/// support recalculation of the mode, under the status box "Arány újraszámítás...": it
/// reads the row as saved, never the discarded edit.
///
///     S2IntezmNyil statement(mode, db, session, dialogs, module, opener, dueSupport,
///                            [&] { return global.tblIntezm().refresh(); });
///     ui::DataEntryWindow::runModal(statement, mainWindow);
class S2IntezmNyil : public forms::DataEntryController {
public:
    S2IntezmNyil(const P2Mode &mode, db::Database &database, const Session &session, UserDialogs &dialogs,
                 P2DataModule &module, forms::WindowOpener &opener, DueSupportStep dueSupport,
                 std::function<Status()> institutionSaved = {}, QObject *parent = nullptr);

    static const QString documentsPage; ///< "Bizonylatolás"
    static const QString otherPage;     ///< "Egyéb nyilatkozat"
    static const QString okButton;
    static const QString cancelButton;
    static const QString goalsButton; ///< "Pályázott fejlesztési célok"
    /// The button that opens a detail list.
    static QString listButton(StatementList list);

    const P2Mode &mode() const { return m_mode; }
    /// The outcome of the due support recalculation at the close (ok before it).
    const Status &dueSupportStatus() const { return m_dueSupportStatus; }

protected:
    void closed() override;

private:
    static forms::DataEntryDeclaration declare(const P2Mode &mode, const ContractFlags &flags);

    Status confirm();
    Status showList(StatementList list);
    Status showGoals();

    P2Mode m_mode;
    P2DataModule &m_module;
    forms::WindowOpener &m_opener;
    DueSupportStep m_dueSupport;
    std::function<Status()> m_institutionSaved;
    Status m_dueSupportStatus;
};

} // namespace zorvat::p2
