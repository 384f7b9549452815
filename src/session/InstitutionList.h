#pragma once

#include <core/Result.h>
#include <core/Session.h>
#include <db/Dataset.h>

namespace zorvat::session {

/// The institution list: every institution by name, each marked whether the current user
/// may choose it (user 1 may choose any; every other user those of his own firm).
class InstitutionList {
public:
    /// firmId: the ID of the current user's firm (-1 when unknown).
    InstitutionList(db::Database &database, Session &session, int firmId);

    /// Opens the list and moves to the current institution.
    Status prepare();
    db::Dataset &institutions() { return m_institutions; }
    /// Whether the current row may be chosen (the calculated field "Enabled").
    bool isCurrentEnabled() const;
    /// "Kiválaszt": makes the current row the current institution, or refuses.
    Status choose();
    /// After the master data were changed: re-reads and keeps the highlighted row.
    Status refreshKeepingRow();

private:
    db::Database &m_database;
    Session &m_session;
    int m_firmId;
    db::Dataset m_institutions;
};

} // namespace zorvat::session
