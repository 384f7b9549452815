/*
 * Builds the scheme's lookup datasets and hands recalculations on to the settlement and
 * due-support routines. The constructor registers eight SchemeLookup datasets and sets only their
 * SQL. institutionValue reads a mode column from the open qryIntezm row when it can; otherwise it
 * checks the column against the catalogue and queries INTEZM. recalcDueSupport shows a status box
 * around the due-support computation. It then re-reads institution rows, either through the
 * callback given to setAfterRecalculation or by refreshing qryIntezm.
 */
#include "P2DataModule.h"

#include "P2DueSupport.h"
#include "P2Recalculation.h"

#include <db/Database.h>
#include <db/SchemaCatalog.h>

namespace zorvat::p2 {

P2DataModule::P2DataModule(db::Database &database, UserDialogs &dialogs)
    : db::SchemeDataModule(database, dialogs), m_dialogs(dialogs)
{
    struct List {
        const char *name;
        const char *table;
        int group;
    };
    // Group 0 marks a table read whole; here only P2_FTER is. Any other group becomes a CSOPORT
    // filter, so {"tblNyelv","P2_KODOK",3} gives select * from P2_KODOK where CSOPORT=3 order by
    // ID.
    static const List lists[] = {
        {"tblMEGALLMOD", "P2_KODOK", 1}, {"tblFTER", "P2_FTER", 0},       {"tblNyelv", "P2_KODOK", 3},
        {"tblSZLAKAPCS", "P2_KODOK", 2}, {"tblBIZBESELT", "P2_KODOK", 4}, {"tblELKNYILVMOD", "DT_KODOK", 10},
        {"tblSZLAELTOK", "DT_KODOK", 6}, {"tblAFAVT", "DT_KODOK", 15},
    };
    for (const List &l : lists) {
        // Only the SQL is set here; the constructor opens none of the datasets.
        db::Dataset &d = addDataset(QString::fromLatin1(l.name), db::DatasetTag::SchemeLookup);
        d.setSql(l.group == 0 ? QStringLiteral("select * from %1 order by ID").arg(QLatin1String(l.table))
                              : codeListSql(QString::fromLatin1(l.table), l.group));
    }
}

P2DataModule::~P2DataModule() = default;

QString P2DataModule::codeListSql(const QString &table, int group)
{
    return QStringLiteral("select * from %1 where CSOPORT=%2 order by ID").arg(table).arg(group);
}

Status P2DataModule::recalculate(const P2Mode &mode, int institutionId)
{
    return recalcSettlement(database(), mode, institutionId);
}

Result<QVariant> P2DataModule::institutionValue(const P2Mode &mode, const QString &schemeTwoColumn, int institutionId)
{
    const QString column = mode.column(schemeTwoColumn);
    db::Dataset &row = qryIntezm();
    // The cached row serves only when it is open, not empty, on the requested institution and
    // holding the mode's column; any miss falls through to a direct query.
    if (row.isOpen() && !row.isEmpty() && row.value(QStringLiteral("ID")).toInt() == institutionId && row.hasField(column))
        return row.value(column);
    // The column name is SQL text: only a column of the declared INTEZM is read.
    const db::SchemaCatalog *catalog = database().catalog();
    // Without a catalogue the column check is skipped.
    if (catalog && !catalog->column(QStringLiteral("INTEZM"), column))
        return Error{QStringLiteral("Ismeretlen oszlop: %1").arg(column)};
    return database().scalar(QStringLiteral("select %1 from INTEZM where ID=:IntId").arg(column),
                             {{QStringLiteral("IntId"), institutionId}});
}

Status P2DataModule::recalcDueSupport(const P2Mode &mode, int institutionId)
{
    m_dialogs.showStatus(QStringLiteral("Arány újraszámítás..."));
    Status result = p2::recalcDueSupport(database(), mode, institutionId);
    if (result) {
        // The re-read runs only after a successful recalculation, and its status replaces the
        // result, so a failing refresh is what the caller gets back.
        if (m_afterRecalculation)
            result = m_afterRecalculation();
        else if (qryIntezm().isOpen())
            result = qryIntezm().refresh();
    }
    // Reached on success and failure alike, so the status box never stays open.
    m_dialogs.hideStatus();
    return result;
}

} // namespace zorvat::p2
