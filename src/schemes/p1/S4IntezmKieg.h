#pragma once

#include <forms/DataEntryController.h>

#include <QVariant>
#include <functional>

namespace zorvat::p1 {

class P1DataModule;

/// The support ratio in percent with two decimals: accepted support × 10000 / accepted
/// asset value rounded to a whole number (halves to even), divided by 100. NULL when the
/// accepted asset value is 0.
QVariant supportRatio(double acceptedSupport, double acceptedAssetValue);
/// The support per supported head: accepted support / headcount rounded to a whole number
/// (halves to even). NULL unless the contract ends in "2005" and the headcount is not 0.
QVariant perHeadSupport(double acceptedSupport, double supportedHeadcount, bool is2005);

/// "Intézmény kiegészítő adatok": the financial frame of the current institution's
/// Program #1 support and the dates of its inspection, in its INTEZM row, with "Rendben"
/// and "Mégsem".
///
/// Opening recomputes the inspection amounts first, so that the headcount, the support due
/// and the per-head support shown are current; then the row is edited at once. The support
/// ratio and the per-head support follow the amounts as they are typed. "Rendben" checks
/// the last activation against the project period and the amounts against one another,
/// asks "Minden adat megfelelő?", saves, recomputes the inspection amounts from the saved
/// values and closes. "Mégsem" discards every change.
///
///     S4IntezmKieg window(db, session, dialogs, module, [&] { return global.tblIntezm().refresh(); });
///     ui::DataEntryWindow::runModal(window, mainWindow);
class S4IntezmKieg : public forms::DataEntryController {
public:
    /// institutionSaved: run after the row was saved and the amounts recomputed, so that
    /// the program's own copy of the institution's row follows.
    S4IntezmKieg(db::Database &database, const Session &session, UserDialogs &dialogs, P1DataModule &module,
                 std::function<Status()> institutionSaved = {}, QObject *parent = nullptr);

    static const QString okButton;
    static const QString cancelButton;

protected:
    Status opened() override;

private:
    static forms::DataEntryDeclaration declare(const ContractFlags &flags);

    Status confirm();

    P1DataModule &m_module;
    std::function<Status()> m_institutionSaved;
};

} // namespace zorvat::p1
