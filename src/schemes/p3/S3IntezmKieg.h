#pragma once

#include <forms/DataEntryController.h>

#include <functional>

namespace zorvat::p3 {

/// "Intézmény kiegészítő adatok" (TfrmS3IntezmKieg): the current institution's Program #3
/// data besides the master record (settlement period, contract and registration numbers,
/// the on-site inspection, the objection and what followed, the clerk, the VAT status, the
/// main activity, the headcounts at 2007.09.15 and 2008.02.15, the entitlement flags) in
/// its INTEZM row, a dialog edited from opening with "Rendben" and "Mégsem". The follow-up
/// questions of an objection are open only when an objection was made. "Rendben" asks
/// "Minden adat megfelelő?" and saves (a modification implies an answer).
class S3IntezmKieg : public forms::DataEntryController {
public:
    /// saved: run after the save, so that the program's copies of the row follow.
    S3IntezmKieg(db::Database &database, const Session &session, UserDialogs &dialogs, std::function<Status()> saved = {},
                 QObject *parent = nullptr);

    static const QString okButton;
    static const QString cancelButton;

    Status confirm();

private:
    static forms::DataEntryDeclaration declare();
    std::function<Status()> m_saved;
};

} // namespace zorvat::p3
