#pragma once

#include "P2DueSupportStep.h"
#include "P2Mode.h"

#include <forms/DataEntryController.h>

#include <QVariant>
#include <functional>

namespace zorvat::p2 {

class P2DataModule;

/// The support rate in percent with two decimals: accepted support × 10000 / accepted use
/// value rounded to a whole number, halves to even, divided by 100 (700 000 of 800 000 is
/// 87.50). NULL when the accepted use value is 0.
QVariant supportRate(double acceptedSupport, double acceptedUseValue);

/// "Intézmény kiegészítő adatok" of Program #2 and Program #2 (2.3) (TfrmS2IntezmKieg):
/// the settlement amounts of the scheme in the institution's INTEZM row (the mode's
/// suffix; the support due and the partial on-site checks are one column for every
/// scheme), the VAT entitlement, the on-site check and the remarks on the inspection.
///
/// Opening runs the due support recalculation of the mode under the status box
/// "Arány újraszámítás..." (it writes ELLALAPJANJAROTAM), then reads the row and edits it.
/// The support rate follows the amounts. "Rendben" checks the four amount rules in order,
/// asks "Minden adat megfelelő?", saves and has the module's and the program's copies of
/// the row read again. "Mégsem" discards the edit.
class S2IntezmKieg : public forms::DataEntryController {
public:
    S2IntezmKieg(const P2Mode &mode, db::Database &database, const Session &session, UserDialogs &dialogs,
                 P2DataModule &module, DueSupportStep dueSupport, std::function<Status()> institutionSaved = {},
                 QObject *parent = nullptr);

    static const QString okButton;
    static const QString cancelButton;

    const P2Mode &mode() const { return m_mode; }

protected:
    Status opened() override;

private:
    static forms::DataEntryDeclaration declare(const P2Mode &mode, const ContractFlags &flags);

    Status confirm();

    P2Mode m_mode;
    P2DataModule &m_module;
    DueSupportStep m_dueSupport;
    std::function<Status()> m_institutionSaved;
};

} // namespace zorvat::p2
