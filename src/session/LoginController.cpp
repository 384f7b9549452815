/*
 * Runs the login against the FELHASZN table. open() lists the login names, check() re-reads the
 * chosen user and compares the password, and setNewPassword() completes a login that check() left
 * waiting. A password still stored in the old hexadecimal form is replaced by a salted hash at the
 * first successful check. A successful path copies the user's ID, login and right into the shared
 * session.
 */
#include "LoginController.h"

#include "UserAdministration.h"

#include <core/PasswordHash.h>
#include <core/TextHelpers.h>
#include <db/Database.h>

#include <QStringEncoder>

namespace zorvat::session {

QString legacyPasswordHex(const QString &password)
{
    // The old program kept the password's bytes in the Windows code page of Central Europe.
    QStringEncoder toWindows1250("windows-1250");
    // At most 255 characters are encoded. Without a Windows-1250 codec the bytes fall back to
    // Latin-1.
    const QByteArray bytes = toWindows1250.isValid() ? QByteArray(toWindows1250(password.left(255))) : password.toLatin1();
    // Example: "Ab1" gives "416231".
    return QString::fromLatin1(bytes.toHex().toUpper());
}

bool passwordMatches(const QString &stored, const QString &typed)
{
    if (PasswordHash::isHash(stored))
        return PasswordHash::verify(stored, typed);
    // The stored value is trimmed, so an empty typed password (hex "") matches a NULL or blank
    // stored one.
    return legacyPasswordHex(typed) == trimSpaces(stored);
}

LoginController::LoginController(db::Database &database, Session &session) : m_database(database), m_session(session) {}

Status LoginController::open()
{
    m_users.clear();
    m_names.clear();
    auto rows = m_database.query(QStringLiteral("select ID, LOGINNEV, JOG, LOGIN_PWD from FELHASZN order by ID"));
    if (!rows)
        return rows.status();
    QSqlQuery &q = rows.value();
    while (q.next()) {
        m_users << User{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()};
        m_names << q.value(1).toString();
    }
    return db::Database::readEnd(q);
}

int LoginController::preselectedIndex() const
{
    // indexOf gives -1 when the settings' login name is not in the list.
    return int(m_names.indexOf(m_session.user.loginName));
}

LoginController::Outcome LoginController::check(int selectedIndex, const QString &password)
{
    // The upgrade error and the pending user are reset on each check, so they describe this check
    // only.
    m_upgradeStatus = Status::ok();
    m_waitingForPassword.reset();
    if (selectedIndex < 0 || selectedIndex >= m_names.size())
        return Outcome::NoSelection;
    const QString &chosen = m_names.at(selectedIndex);
    // The first row with the chosen name, as it is now in the table.
    auto rows = m_database.query(
        QStringLiteral("select ID, LOGINNEV, JOG, LOGIN_PWD, ENGEDELYEZETT from FELHASZN where LOGINNEV=:Login order by ID"),
        {{QStringLiteral("Login"), chosen}});
    // A failed query and a name deleted since open() both refuse, without a message.
    if (!rows || !rows.value().next())
        return Outcome::Refused;
    QSqlQuery &q = rows.value();
    const User user{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()};
    // A disabled user is refused like a wrong password. (A flag never set does not
    // disable: the editor and zorvat-cli always write it.)
    if (!q.value(4).isNull() && !q.value(4).toBool())
        return Outcome::Refused;
    // A password longer than the field allows is refused before it is compared.
    if (password.size() > maximumPasswordLength || !passwordMatches(user.storedPassword, password))
        return Outcome::Refused;
    // No password stored yet: the empty one lets the user in only to set a real one.
    if (trimSpaces(user.storedPassword).isEmpty()) {
        m_waitingForPassword = user;
        return Outcome::NewPasswordRequired;
    }

    // A legacy match is re-stored as a hash. A failed hash or update is only recorded in
    // m_upgradeStatus, and the login still succeeds.
    if (!PasswordHash::isHash(user.storedPassword)) {
        const QString hash = PasswordHash::hash(password);
        m_upgradeStatus = hash.isEmpty()
            ? Status(Error{QStringLiteral("A jelszó titkosítása nem sikerült.")})
            : m_database.execute(QStringLiteral("update FELHASZN set LOGIN_PWD=:Pwd where ID=:ID"),
                                 {{QStringLiteral("Pwd"), hash}, {QStringLiteral("ID"), user.id}});
    }
    setCurrentUser(user);
    return Outcome::Accepted;
}

Status LoginController::setNewPassword(const QString &password, const QString &repeated)
{
    if (!m_waitingForPassword)
        return Error{QStringLiteral("Nincs bejelentkező felhasználó.")};
    // The same length and repetition rule as the user editor; a refusal keeps the user pending so
    // the form can be retried.
    if (password.size() < UserAdministration::minimumPasswordLength || password.size() > maximumPasswordLength
        || password != repeated)
        return Error{UserAdministration::passwordRuleMessage()};
    const QString hash = PasswordHash::hash(password);
    if (hash.isEmpty())
        return Error{QStringLiteral("A jelszó titkosítása nem sikerült.")};
    if (Status s = m_database.execute(QStringLiteral("update FELHASZN set LOGIN_PWD=:Pwd where ID=:ID"),
                                      {{QStringLiteral("Pwd"), hash}, {QStringLiteral("ID"), m_waitingForPassword->id}});
        !s)
        return s;
    // The session user is set only after the hash is stored, so a failed update leaves nobody
    // logged in.
    setCurrentUser(*m_waitingForPassword);
    m_waitingForPassword.reset();
    return Status::ok();
}

void LoginController::setCurrentUser(const User &user)
{
    m_session.user.id = user.id;
    m_session.user.loginName = user.login;
    m_session.user.right = user.right;
}

} // namespace zorvat::session
