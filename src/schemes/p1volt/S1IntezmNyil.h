#pragma once

#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

#include <functional>
#include <memory>

namespace zorvat::p1volt {

/// "Intézmény nyilatkozata" (TfrmS1IntezmNyil): the institution's answers to the Program
/// #1Volt inspection questions, kept in its INTEZM row and edited from the moment the
/// window opens until "Rendben" saves or "Mégsem" discards them.
///
/// A question opens only when the declaration line it belongs to has an amount to be
/// inspected (lines "13.a.", "16.", "5.4.", "5.5." and "15.", found by label; without one
/// of them the window does not open). The amounts and detail lists behind a question follow
/// its answer through the rule list. "Rendben" asks "Minden adat megfelelő?", requires the
/// open lookups and the repayment amount, saves (amounts of questions answered no become
/// 0) and has the program's copies of the row read again. The detail lists save their rows
/// on their own, whatever happens to the statement.
///
///     S1IntezmNyil statement(db, session, dialogs, opener, [&] { return global.tblIntezm().refresh(); });
///     ui::DataEntryWindow::runModal(statement, mainWindow);
class S1IntezmNyil : public forms::DataEntryController {
public:
    /// saved: run after the save, so that the program's copies of the row follow.
    S1IntezmNyil(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                 std::function<Status()> saved = {}, QObject *parent = nullptr);
    ~S1IntezmNyil() override;

    static const QString okButton;
    static const QString cancelButton;
    static const QString workshopsButton;     ///< "Székhelyek, érintett létszámok és szállítási módok részletezése"
    static const QString fundButton;          ///< "MPA támogatások részletezése"
    static const QString refundsButton;       ///< "SZK támogatások részletezése"
    static const QString examinationsButton;  ///< "Szintvizsgák részletezése"
    static const QString redirectionsButton;  ///< "Ideiglenes átirányítások szakmánkénti részletezése"
    static const QString otherTrainingButton; ///< "Egyéb képzések szakmánkénti részletezése"
    static const QString adultTrainingButton; ///< "Felnőttképzések szakmánkénti részletezése"
    static const QString changesButton;       ///< "Változás"
    static const QString materialsButton;     ///< "Eltérések részletezése"

    /// The labels of the declaration lines that open questions, in the order they are read.
    static const QStringList lineLabels;

    Status confirm();

    struct State;

protected:
    Status opened() override;
    Status beforePost(forms::FormRecord &record) override;

private:
    S1IntezmNyil(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                 std::function<Status()> saved, std::shared_ptr<State> state, QObject *parent);
    Status showList(forms::DataEntryDeclaration declaration);

    forms::WindowOpener &m_opener;
    std::function<Status()> m_saved;
    std::shared_ptr<State> m_state;
};

} // namespace zorvat::p1volt
