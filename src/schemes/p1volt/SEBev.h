#pragma once

#include "MaximumRules.h"

#include <forms/SettlementWindow.h>
#include <forms/WindowOpener.h>

#include <QHash>
#include <map>
#include <memory>
#include <optional>

namespace zorvat::p1volt {

/// "Éves bevallások" (TfrmSEBev): the current institution's annual declaration, line by
/// line. The accepted amount, the self-revision and the checked flag are edited; after
/// every save recalcEBEV recomputes the declaration and the list is read again on the
/// same line. Computed lines cannot be edited, nor lines 21–23 with itemised and lines
/// 5–19 with flat-rate accounting. The maximum-value rules give MAXERTEK of their lines in
/// one ordered pass each time the list is read; a line above its maximum is drawn red,
/// computed lines bold.
///
/// Buttons: "Megállapítások részletezése" (the line's findings, TfrmSMegallap; afterwards
/// HELL is the sum of their objected amounts and the line stays in edit), "Oktatók szem.
/// kiad. ell." (line 18: the pay window and the pay finding), "Mind ellenőrzött", "Mind
/// NEM ellenőrzött" and "Létszám feljegyzések generálása". Cancelling an edit whose
/// findings changed HELL is refused: the findings are stored, so the line must be saved.
///
///     forms::WindowOpener &opener = ...;       // shows the findings and pay windows
///     SEBev window(db, session, dialogs, opener);
///     window.open();
///     window.edit();                            // on line "5.1.a.aa."
///     window.setEditorValue("ELFOG", 120);
///     window.post();                            // recalcEBEV, maxima, same line
class SEBev : public forms::SettlementWindow {
public:
    SEBev(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
          QObject *parent = nullptr);
    ~SEBev() override;

    static const QString findingsButton;  ///< btnReszl
    static const QString payButton;       ///< btnOktEll
    static const QString allCheckedButton; ///< btnMindEll
    static const QString noneCheckedButton; ///< btnMindNemEll
    static const QString generateButton;  ///< btnFeljGen

    /// What the rules read when the window opened.
    const MaximumInputs &maximumInputs() const;

    /// The shared state of the window's calculated fields (internal).
    struct State;

protected:
    Status opened() override;
    Status editStarted() override;
    /// recalcEBEV, then the compact line copy and the maxima.
    Status recalculate() override;

private:
    SEBev(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
          std::shared_ptr<State> state, std::shared_ptr<forms::SettlementMaxima> maxima, QObject *parent);
    static forms::DataEntryDeclaration declare(const std::shared_ptr<forms::SettlementMaxima> &maxima);

    Status readInputs();
    Status readLineValues();
    Status computeMaxima();

    Status openFindings();
    Status generateHeadcountFindings();
    Status checkInstructorsPay();

    std::shared_ptr<State> m_state;
};

} // namespace zorvat::p1volt
