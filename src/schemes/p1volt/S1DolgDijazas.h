#pragma once

#include <forms/DataEntryController.h>

#include <memory>

namespace zorvat::p1volt {

/// The selection totals of the pay window.
struct SelectionTotals {
    double differentWage = 0;          ///< sum of ELTEROBER
    double differentContributions = 0; ///< sum of ELTEROJARULEK
    int selected = 0;                  ///< S
    int all = 0;                       ///< A
    double percent = 0;                ///< round(S · 10000 / A) / 100, 0 without rows
    /// "Kijelölt: S/A -> p%".
    QString label() const;
    /// Lime when at least 10 rows or 40 % are selected.
    bool isLime() const { return selected >= 10 || percent >= 40; }
};

/// Computes the totals from the counts and sums.
SelectionTotals selectionTotals(int selected, int all, double differentWage = 0, double differentContributions = 0);

/// "Oktatók" (TfrmS1DolgDijazas): the institution's instructors' pay, opened only from the
/// declaration's pay check. Rows are edited (never added or deleted); a double-click
/// toggles a row's selection in the database (selecting sets the objected wage to the
/// computed difference, unselecting clears both objected amounts); "Mind" selects every
/// row and "Egy sem" clears every selection after a question. Every update is limited to
/// the current institution. The totals and the label "Kijelölt: ..." follow each change.
class S1DolgDijazas : public forms::DataEntryController {
public:
    S1DolgDijazas(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent = nullptr);
    ~S1DolgDijazas() override;

    static const QString toggleAction; ///< run by a double-click on a row
    static const QString allAction;    ///< "Mind"
    static const QString noneAction;   ///< "Egy sem"

    /// Toggles the current row's selection in the database.
    Status toggleSelection();
    Status selectAll();
    Status selectNone();
    /// The totals as last read (after opening and after each change).
    const SelectionTotals &totals() const;
    Status refreshTotals();

    struct State;

protected:
    Status opened() override;
    Status afterPost() override;

private:
    S1DolgDijazas(db::Database &database, const Session &session, UserDialogs &dialogs, std::shared_ptr<State> state,
                  QObject *parent);
    Status rereadKeepingRow();

    std::shared_ptr<State> m_state;
};

} // namespace zorvat::p1volt
