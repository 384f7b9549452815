#pragma once

#include <core/Result.h>
#include <core/Session.h>

#include <QList>
#include <optional>
#include <QStringList>

namespace zorvat::db {
class Database;
}

namespace zorvat::session {

/// The login: the list of login names, the preselected one, and the password check.
///
/// Passwords are stored as salted hashes. A value still in the old stored form (the
/// password's characters as hexadecimal digits) is accepted once and replaced by a hash
/// at that login.
class LoginController {
public:
    enum class Outcome {
        Accepted,            ///< the current user is set; the window closes with OK
        Refused,             ///< wrong password, a disabled user or the name is gone; the window
                             ///< closes, no message
        NoSelection,         ///< no name chosen; the window stays open
        NewPasswordRequired, ///< the user has no password yet: the empty one is accepted this
                             ///< once, and setNewPassword() must store a real one before the
                             ///< current user is set
    };

    LoginController(db::Database &database, Session &session);

    /// Reads the users. The login names come in the order the table returns them.
    Status open();
    const QStringList &loginNames() const { return m_names; }
    /// The entry equal to the login name of the settings file; -1 when there is none.
    int preselectedIndex() const;

    /// Checks the password typed for the chosen entry (-1: none chosen).
    Outcome check(int selectedIndex, const QString &password);
    /// Stores the new password of a user whose check asked for one (4 to 8 characters,
    /// typed twice alike) and then sets the current user. A refusal changes nothing.
    Status setNewPassword(const QString &password, const QString &repeated);
    /// True after a check answered NewPasswordRequired, until the password is stored.
    bool needsNewPassword() const { return m_waitingForPassword.has_value(); }

    /// The error of the last check when the stored hash could not be upgraded (the login
    /// is accepted all the same).
    const Status &upgradeStatus() const { return m_upgradeStatus; }

    /// The longest password the login field accepts.
    static constexpr int maximumPasswordLength = 8;

private:
    struct User {
        int id;
        QString login;
        int right;
        QString storedPassword;
    };

    db::Database &m_database;
    Session &m_session;
    void setCurrentUser(const User &user);

    QList<User> m_users;
    QStringList m_names;
    std::optional<User> m_waitingForPassword;
    Status m_upgradeStatus;
};

/// True when a typed password matches the stored value: a hash, or the old hexadecimal
/// form (compared case-sensitively; a NULL or blank stored value matches an empty password).
bool passwordMatches(const QString &stored, const QString &typed);
/// The old stored form of a password: its Windows-1250 bytes as two upper-case hexadecimal
/// digits each (the old program stored "ő" as "F5").
QString legacyPasswordHex(const QString &password);

} // namespace zorvat::session
