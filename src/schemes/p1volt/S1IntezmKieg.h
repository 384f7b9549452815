#pragma once

#include <forms/DataEntryController.h>

#include <functional>

namespace zorvat::p1volt {

/// "Intézmény kiegészítő adatok" (TfrmS1IntezmKieg): the current institution's Program
/// #1Volt declaration data (period, kind of declaration, cost accounting method, contract
/// and inspection data) in its INTEZM row, a dialog edited from opening with "Rendben" and
/// "Mégsem". The follow-up questions of an objection are open only when an objection was
/// made. "Rendben" asks "Minden adat megfelelő?", then, for a partial-year declaration
/// still over the default period, whether the period is right, requires a cost accounting
/// method, and saves (a modification implies an answer).
class S1IntezmKieg : public forms::DataEntryController {
public:
    /// saved: run after the save, so that the program's copies of the row follow.
    S1IntezmKieg(db::Database &database, const Session &session, UserDialogs &dialogs, std::function<Status()> saved = {},
                 QObject *parent = nullptr);

    static const QString okButton;
    static const QString cancelButton;

    Status confirm();

private:
    static forms::DataEntryDeclaration declare();
    std::function<Status()> m_saved;
};

} // namespace zorvat::p1volt
