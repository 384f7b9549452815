/*
 * Backs the institution picker with a dataset of all institutions ordered by Hungarian name
 * collation. Each row carries a calculated "Enabled" flag, and choose() checks it before it writes
 * the chosen ID into the session.
 */
#include "InstitutionList.h"

#include <db/DatasetRow.h>

namespace zorvat::session {

InstitutionList::InstitutionList(db::Database &database, Session &session, int firmId)
    : m_database(database), m_session(session), m_firmId(firmId), m_institutions(database)
{
    m_institutions.setSql(QStringLiteral(
        "select ID, NEV, VAROS, SZERZSZ1, SZERZSZ2, SZERZSZ31, SZERZSZ33, SZERZSZ4, CEG_ID from INTEZM order by NEV collate hu"));
    const int userId = session.user.id;
    // User and firm are captured by value at construction. Example: user 5 with firm 3 may choose
    // rows whose CEG_ID is 3, but not rows whose CEG_ID is NULL. User 1 may choose every row.
    m_institutions.addCalculatedField(QStringLiteral("Enabled"), db::FieldType::Bool, [userId, firmId](const db::DatasetRow &row) {
        return QVariant(userId == 1 || (!row.value(QStringLiteral("CEG_ID")).isNull() && row.value(QStringLiteral("CEG_ID")).toInt() == firmId));
    });
}

Status InstitutionList::prepare()
{
    if (!m_institutions.isOpen())
        if (Status s = m_institutions.open(); !s)
            return s;
    // Without a current institution (ID 0 or below) the cursor stays where open left it.
    if (m_session.institutionId > 0)
        m_institutions.locate(QStringLiteral("ID"), m_session.institutionId);
    return Status::ok();
}

bool InstitutionList::isCurrentEnabled() const
{
    return m_institutions.value(QStringLiteral("Enabled")).toBool();
}

Status InstitutionList::choose()
{
    // An empty list or a cursor off every row refuses before the rights check.
    if (m_institutions.isEmpty() || m_institutions.currentRow() < 0)
        return Error{QStringLiteral("Nincs kiválasztható intézmény.")};
    if (!isCurrentEnabled())
        return Error{QStringLiteral("Önnek nincs joga a választott intézmény ellenőrzéséhez!")};
    m_session.setInstitution(m_institutions.value(QStringLiteral("ID")).toInt());
    return Status::ok();
}

Status InstitutionList::refreshKeepingRow()
{
    return m_institutions.refresh();
}

} // namespace zorvat::session
