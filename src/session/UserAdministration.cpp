/*
 * Edits the FELHASZN table through a dataset that posts to that table and re-reads after each
 * post. New rows get default right 0, enabled and TMODOSITO false. save() checks in order the
 * password (or keeps the stored one), the name and a login name unique among other users, then
 * posts. The password is always written as a salted hash.
 */
#include "UserAdministration.h"

#include <core/PasswordHash.h>
#include <core/TextHelpers.h>
#include <db/Database.h>

namespace zorvat::session {

UserAdministration::UserAdministration(db::Database &database) : m_database(database), m_users(database)
{
    m_users.setSql(QStringLiteral("select ID, NEV, LOGINNEV, ENGEDELYEZETT, JOG, LOGIN_PWD, TMODOSITO, CEG_ID from FELHASZN order by ID"));
    m_users.setUpdateTable(QStringLiteral("FELHASZN"));
    // Re-reading after the post brings back values the database assigns, such as a new row's ID.
    m_users.setRefreshAfterPost(true);
    m_users.setOnNewRecord([](db::Dataset &ds) {
        ds.setValue(QStringLiteral("JOG"), 0);
        ds.setValue(QStringLiteral("ENGEDELYEZETT"), true);
        ds.setValue(QStringLiteral("TMODOSITO"), false);
    });
}

QString UserAdministration::passwordRuleMessage()
{
    return QStringLiteral("A jelszó min. 4, max. 8 karakter és az \"ismétlés\" meg kell, hogy egyezzen az alap jelszóval!");
}

Status UserAdministration::open()
{
    return m_users.open();
}

void UserAdministration::close()
{
    m_users.close();
}

Result<QList<QPair<int, QString>>> UserAdministration::firms() const
{
    auto rows = m_database.query(QStringLiteral("select ID, NEV from CEG order by ID"));
    if (!rows)
        return rows.error();
    QList<QPair<int, QString>> out;
    while (rows.value().next())
        out << qMakePair(rows.value().value(0).toInt(), rows.value().value(1).toString());
    if (Status s = db::Database::readEnd(rows.value()); !s)
        return s.error();
    return out;
}

Status UserAdministration::startNew()
{
    return m_users.append();
}

Status UserAdministration::startEdit()
{
    if (Status s = m_users.edit(); !s)
        return s;
    // Older rows with NULL TMODOSITO get false, so the field edits as a plain boolean.
    if (m_users.isNull(QStringLiteral("TMODOSITO")))
        m_users.setValue(QStringLiteral("TMODOSITO"), false);
    return Status::ok();
}

Status UserAdministration::save(const QString &password, const QString &repeated)
{
    if (!m_users.isEditing())
        return Error{QStringLiteral("Nincs szerkesztett felhasználó.")};
    // Both entries left empty keep the stored password of an existing user, if there is one.
    const bool hasPassword = !trimSpaces(m_users.value(QStringLiteral("LOGIN_PWD")).toString()).isEmpty();
    // Only an existing user with a non-blank stored password may leave both entries empty.
    // Example: editing such a user with "" and "" keeps the hash, while a new user must type one.
    const bool keepStored = m_users.state() == db::DatasetState::Edit && hasPassword && password.isEmpty() && repeated.isEmpty();
    if (!keepStored) {
        if (password.size() < minimumPasswordLength || password.size() > maximumPasswordLength || password != repeated)
            return Error{passwordRuleMessage()};
        const QString hash = PasswordHash::hash(password);
        if (hash.isEmpty())
            return Error{QStringLiteral("A jelszó titkosítása nem sikerült.")};
        // The hash is set before the name checks, so a later refusal leaves it in the unposted row
        // until cancel.
        m_users.setValue(QStringLiteral("LOGIN_PWD"), hash);
    }
    // The user's name is tested untrimmed, unlike the login name below.
    if (m_users.value(QStringLiteral("NEV")).toString().isEmpty())
        return Error{QStringLiteral("Kötelező kitöltésű mező! (felhasználó megnevezése)")};
    if (Status s = checkLoginName(); !s)
        return s;
    return m_users.post();
}

Status UserAdministration::checkLoginName() const
{
    const QString login = m_users.value(QStringLiteral("LOGINNEV")).toString();
    if (trimSpaces(login).isEmpty())
        return Error{QStringLiteral("Kötelező kitöltésű mező! (login név)")};
    // The login uses the first row of a name, so a second user of the same name could
    // never log in.
    const QVariant id = m_users.value(QStringLiteral("ID"));
    // The row's own ID is excluded. A new row has a NULL ID and uses -1, so every existing row of
    // that name counts.
    auto others = m_database.scalar(QStringLiteral("select count(*) from FELHASZN where LOGINNEV=:Login and ID<>:ID"),
                                    {{QStringLiteral("Login"), login}, {QStringLiteral("ID"), id.isNull() ? -1 : id.toInt()}});
    if (!others)
        return others.error();
    if (others->toInt() > 0)
        return Error{QStringLiteral("Már van ilyen login nevű felhasználó: %1").arg(login)};
    return Status::ok();
}

void UserAdministration::cancel()
{
    m_users.cancel();
}

Status UserAdministration::remove()
{
    return m_users.remove();
}

bool UserAdministration::search(const QString &text)
{
    // The cursor moves to a row whose NEV starts with the text; the result tells whether one was
    // found.
    return m_users.locatePrefix(QStringLiteral("NEV"), text);
}

Status UserAdministration::refresh()
{
    return m_users.refresh();
}

} // namespace zorvat::session
