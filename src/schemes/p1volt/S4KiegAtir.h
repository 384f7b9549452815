#pragma once

#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

namespace zorvat::p1volt {

/// What makes the redirections fillable: the amounts to be inspected of the declaration
/// lines "3." (handed over for supplementary training) and "12." (taken over), found by
/// label, added up. The menu item opens the redirection window only when it is above 0.
Result<double> redirectionLinesTotal(db::Database &database, int institutionId);

/// "Kiegészítő gyakorlati képzésre átirányítottak gazdálkodó szervezetenként"
/// (TfrmS4KiegAtir): the costs and headcount of trainees redirected to ("Átadás") or taken
/// over from ("Átvétel") a related partner for supplementary practical training. The total
/// "Mindösszesen:" follows the seven cost fields. A save needs the direction, for a take-over
/// supplementary trainees in the group headcounts, a cost and a headcount. A saved row is
/// read again in its place (by its ID) unless its partner changed.
class S4KiegAtir : public forms::DataEntryController {
public:
    S4KiegAtir(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
               QObject *parent = nullptr);

    /// redirectionLinesTotal() as it was when the window opened.
    double linesTotal() const { return m_linesTotal; }

protected:
    Status opened() override;

private:
    double m_linesTotal = 0;
};

} // namespace zorvat::p1volt
