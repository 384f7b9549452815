#pragma once

#include "P3Eligibility.h"

#include <core/Result.h>
#include <core/UserDialogs.h>

#include <functional>
#include <optional>

namespace zorvat::db {
class Database;
class Dataset;
} // namespace zorvat::db

namespace zorvat::p3 {

/// "Támogatás igénybevételére való jogosultság ellenőrzés" (TfrmS3TamJogEll) without
/// widgets: the eligibility of the current institution, computed from its INTEZM row when
/// the window is made, shown in read-only boxes (green when a check passes, red when it
/// fails) laid out as a small table, and "Rendben".
///
/// "Rendben" (also Enter and Esc) closes the window when every check passes. Otherwise it
/// switches off the flags of the failing checks (both for the activity, else FT_TAMJOG for
/// the first date and FT_TAMJOG2 for the second) in the scheme data module's institution
/// row, saves that row, has the program re-read its other copies of the row (the shared
/// one), and says which flags are off. A pending edit of the module's row is cancelled when
/// the window goes.
///
///     S3TamJogEll window(database, institutionId, module.qryIntezm(), dialogs, reread);
///     if (Status s = window.open(); !s) ...
///     window.eligibility().first.ratioText();   // "70.00 %"
///     window.confirm();                         // "Támogatásra való jogosultság KIKAPCSOLVA (II. félév)!"
class S3TamJogEll {
public:
    static const QString caption;       ///< "Támogatás igénybevételére való jogosultság ellenőrzés"
    static const QString activityCaption; ///< "TEÁOR?"
    static const QString ratioRowCaption; ///< "Létszám arány:"
    static const QString headcountRowCaption; ///< "Létszám:"
    static const QString okCaption;       ///< "Rendben"

    /// reread: re-reads the program's other copies of the institution row after the save.
    S3TamJogEll(db::Database &database, int institutionId, db::Dataset &institutionRow, UserDialogs &dialogs,
                std::function<Status()> reread = {});
    ~S3TamJogEll();
    S3TamJogEll(const S3TamJogEll &) = delete;
    S3TamJogEll &operator=(const S3TamJogEll &) = delete;

    /// Computes the checks from the institution's row.
    Status open();
    const Eligibility &eligibility() const { return m_eligibility; }

    /// "Rendben": nothing to do when every check passes; else the failing dates' flags off,
    /// saved, re-read, and the message. An error leaves the row as it was stored.
    Status confirm();

    /// The menu item's message instead of the window when neither flag is on; nullopt when
    /// the window is to open.
    static std::optional<QString> menuMessage(bool firstOn, bool secondOn);

private:
    db::Database &m_database;
    int m_institutionId;
    db::Dataset &m_row;
    UserDialogs &m_dialogs;
    std::function<Status()> m_reread;
    Eligibility m_eligibility;
};

} // namespace zorvat::p3
