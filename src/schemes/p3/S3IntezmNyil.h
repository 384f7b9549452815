#pragma once

#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

#include <functional>

namespace zorvat::p3 {

/// "Intézmény nyilatkozata" (TfrmS3IntezmNyil): the institution's answers about the small
/// machines and hand tools bought with the Program #3 support, kept in its INTEZM row and
/// edited from the moment the window opens until "Rendben" saves or "Mégsem" discards them.
///
/// The detail list behind an answer opens only when the answer calls for detail (for most
/// questions a "no"); the replacement's support question and its amount, and the amount
/// of the material costs that came back as revenue, follow their answers through the rule
/// list and are cleared when disabled. "Rendben" asks "Minden adat megfelelő?", requires
/// the replacement amount while it is open, saves and has the program's copies of the row
/// read again. The detail lists save their rows on their own, whatever happens to the
/// statement.
///
///     S3IntezmNyil statement(db, session, dialogs, opener, [&] { return global.tblIntezm().refresh(); });
///     ui::DataEntryWindow::runModal(statement, mainWindow);
class S3IntezmNyil : public forms::DataEntryController {
public:
    /// saved: run after the save, so that the program's copies of the row follow.
    S3IntezmNyil(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                 std::function<Status()> saved = {}, QObject *parent = nullptr);

    static const QString okButton;
    static const QString cancelButton;
    static const QString missingButton;     ///< "Hiányzók részletezése"
    static const QString above20kButton;    ///< "Kisgépek és szerszámok részletezése"
    static const QString materialsButton;   ///< "Eltérések részletezése"
    static const QString workshopsButton;   ///< "Foglalkozási napok részletezése tanműhelyenként"
    static const QString invoicesButton;    ///< "Eltérés részletezése"
    static const QString fixedAssetsButton; ///< "Tárgyi eszközként könyveltek részletezése"
    static const QString changesButton;     ///< "Változás"

    Status confirm();

private:
    static forms::DataEntryDeclaration declare();
    Status showList(forms::DataEntryDeclaration declaration);

    forms::WindowOpener &m_opener;
    std::function<Status()> m_saved;
};

} // namespace zorvat::p3
