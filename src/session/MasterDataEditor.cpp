/*
 * Applies the rules of the institution master-data window to the current institution's row. The
 * contract flags decide which forms of business are offered and whether the region is required.
 * The editor puts the shared dataset row into edit state, validates it in a fixed order and asks
 * for confirmation. It then copies the region's maximum support rate, posts the row and calls
 * afterSave. Any pending edit is cancelled on destruction.
 */
#include "MasterDataEditor.h"

#include <db/Database.h>
#include <db/Dataset.h>

namespace zorvat::session {

MasterDataEditor::MasterDataEditor(db::Database &database, db::Dataset &intezm, const ContractFlags &flags,
                                   std::function<void()> afterSave)
    : m_database(database), m_intezm(intezm), m_flags(flags), m_afterSave(std::move(afterSave))
{
}

MasterDataEditor::~MasterDataEditor()
{
    // A window closed without "Rendben" leaves no half-edited row in the shared dataset.
    cancel();
}

QList<int> MasterDataEditor::formFilter() const
{
    if (m_flags.is2005)
        return {21, 22, 23};
    if (m_flags.is2008)
        return {21, 23};
    return {};
}

Result<QList<QPair<int, QString>>> MasterDataEditor::formChoices() const
{
    auto rows = m_database.query(QStringLiteral("select ID, NEV from GFORMA order by ID"));
    if (!rows)
        return rows.error();
    const QList<int> filter = formFilter();
    QList<QPair<int, QString>> out;
    while (rows.value().next()) {
        const int id = rows.value().value(0).toInt();
        // An empty filter (contracts neither of 2005 nor of 2008) lets every form through.
        if (filter.isEmpty() || filter.contains(id))
            out << qMakePair(id, rows.value().value(1).toString());
    }
    if (Status s = db::Database::readEnd(rows.value()); !s)
        return s.error();
    return out;
}

Status MasterDataEditor::begin()
{
    if (!m_intezm.isOpen() || m_intezm.isEmpty())
        return Error{QStringLiteral("Nincs kiválasztott intézmény.")};
    // A row already in edit state is left as it is, so calling begin twice keeps its changes.
    return m_intezm.isEditing() ? Status::ok() : m_intezm.edit();
}

Status MasterDataEditor::validate() const
{
    const QVariant region = m_intezm.value(QStringLiteral("REGIO_ID"));
    const int form = m_intezm.value(QStringLiteral("GFORMA_ID")).toInt();
    const int bookkeeping = m_intezm.value(QStringLiteral("KONYVVEZ_ID")).toInt();
    // For 2005 contracts, a region ID of 0 counts as missing just like NULL.
    if (isRegionEnabled() && (region.isNull() || region.toInt() == 0))
        return Error{QStringLiteral("A régiót kötelező kitölteni!")};
    if (m_flags.is2005 && form != 21 && form != 22 && form != 23)
        return Error{QStringLiteral("Nem választható gazdálkodási forma!")};
    // Example: form 22 with bookkeeping 2 passes the 2005 form check, then fails here.
    if ((form == 21 || form == 22) && bookkeeping != 3)
        return Error{QStringLiteral("Nem választható könyvvezetési mód!")};
    if (m_flags.is2008 && form != 21 && form != 23)
        return Error{QStringLiteral("Nem választható gazdálkodási forma!")};
    // The empty form (NULL reads as 0) is tested after the contract-specific checks, so under a
    // 2005 or 2008 contract it reports "Nem választható" first.
    if (form == 0)
        return Error{QStringLiteral("A gazdálkodási forma kitöltése kötelező!")};
    if (bookkeeping == 0)
        return Error{QStringLiteral("A könyvvezetési mód kitöltése kötelező!")};
    return Status::ok();
}

Status MasterDataEditor::confirm(UserDialogs &dialogs, bool *saved)
{
    *saved = false;
    if (Status s = validate(); !s)
        return s;
    // No and Cancel both return success with *saved false, and the row stays in edit state.
    if (dialogs.ask(QStringLiteral("Minden adat megfelelő?"), QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    // The region's maximum support rate goes with the institution; without a region the
    // stored rate stays as it was.
    const QVariant region = m_intezm.value(QStringLiteral("REGIO_ID"));
    if (!region.isNull()) {
        // A failed rate query returns before the post, leaving the row unsaved and still editing.
        auto rate = m_database.scalar(QStringLiteral("select DT_MAXTAMFO from REGIO where ID=:ID"), {{QStringLiteral("ID"), region}});
        if (!rate)
            return rate.status();
        m_intezm.setValue(QStringLiteral("DT_MAXTAMFO"), *rate);
    }
    if (m_intezm.isEditing())
        if (Status s = m_intezm.post(); !s)
            return s;
    // Runs only after a successful post, so the scheme modules re-read stored data.
    if (m_afterSave)
        m_afterSave();
    *saved = true;
    return Status::ok();
}

void MasterDataEditor::cancel()
{
    if (m_intezm.isEditing())
        m_intezm.cancel();
}

} // namespace zorvat::session
