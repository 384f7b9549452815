#include "LoginController.h"

#include <core/PasswordHash.h>
#include <core/TextHelpers.h>
#include <db/Database.h>

namespace zorvat::session {

bool passwordMatches(const QString &stored, const QString &typed)
{
    if (PasswordHash::isHash(stored))
        return PasswordHash::verify(stored, typed);
    return strToHex(typed) == trimSpaces(stored);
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
    return int(m_names.indexOf(m_session.user.loginName));
}

LoginController::Outcome LoginController::check(int selectedIndex, const QString &password)
{
    m_upgradeStatus = Status::ok();
    if (selectedIndex < 0 || selectedIndex >= m_names.size())
        return Outcome::NoSelection;
    const QString &chosen = m_names.at(selectedIndex);
    // The first row with the chosen name, as it is now in the table.
    auto rows = m_database.query(QStringLiteral("select ID, LOGINNEV, JOG, LOGIN_PWD from FELHASZN where LOGINNEV=:Login order by ID"),
                                 {{QStringLiteral("Login"), chosen}});
    if (!rows || !rows.value().next())
        return Outcome::Refused;
    QSqlQuery &q = rows.value();
    const User user{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()};
    if (password.size() > maximumPasswordLength || !passwordMatches(user.storedPassword, password))
        return Outcome::Refused;

    if (!PasswordHash::isHash(user.storedPassword)) {
        const QString hash = PasswordHash::hash(password);
        m_upgradeStatus = hash.isEmpty()
            ? Status(Error{QStringLiteral("A jelszó titkosítása nem sikerült.")})
            : m_database.execute(QStringLiteral("update FELHASZN set LOGIN_PWD=:Pwd where ID=:ID"),
                                 {{QStringLiteral("Pwd"), hash}, {QStringLiteral("ID"), user.id}});
    }
    m_session.user.id = user.id;
    m_session.user.loginName = user.login;
    m_session.user.right = user.right;
    return Outcome::Accepted;
}

} // namespace zorvat::session
