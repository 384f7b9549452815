#pragma once

#include <core/Result.h>
#include <db/Dataset.h>

#include <QList>
#include <QPair>

namespace zorvat::session {

/// The user list and the user editor of the supervisors.
///
/// Passwords are stored as salted hashes, so the editor never shows a stored password:
/// its entries start empty, and leaving both empty while changing an existing user keeps
/// the stored password (a user without one must be given one).
class UserAdministration {
public:
    static constexpr int minimumPasswordLength = 4;
    static constexpr int maximumPasswordLength = 8;

    explicit UserAdministration(db::Database &database);

    Status open();
    void close();
    /// The users, in key order: ID, NEV, LOGINNEV, ENGEDELYEZETT, JOG, LOGIN_PWD, TMODOSITO, CEG_ID.
    db::Dataset &users() { return m_users; }
    /// The firms for the "Cég:" lookup: ID and NEV.
    Result<QList<QPair<int, QString>>> firms() const;

    /// "Új...": a new record with JOG 0, enabled, no master-data right.
    Status startNew();
    /// "Módosít...": the current record in edit state (a missing TMODOSITO becomes false).
    Status startEdit();
    /// "OK" of the editor: checks the password entries, the name and the login name (not
    /// empty, no other user's), stores the password hash and saves; afterwards the saved user is current. A refusal leaves the record
    /// in edit state.
    Status save(const QString &password, const QString &repeated);
    /// "Mégsem": the record is discarded.
    void cancel();
    /// Deletes the current user (the window asks first).
    Status remove();
    /// "Frissít": re-reads, keeping the current row (the last row when it is gone).
    Status refresh();

    /// The message of a refused password.
    static QString passwordRuleMessage();

    /// Incremental search of the list: the first user whose "Név" starts with the text
    /// (case-insensitive) becomes current. False when there is none.
    bool search(const QString &text);

private:
    Status checkLoginName() const;

    db::Database &m_database;
    db::Dataset m_users;
};

} // namespace zorvat::session
