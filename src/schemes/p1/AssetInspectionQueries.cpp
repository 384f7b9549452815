/*
 * Reads and writes the database for the asset inspection. Each function takes the Database and an
 * institution or asset key, runs parameterised SQL, and returns a Result or Status that holds
 * either the value or the database's error. Dates read from the engine go through the dialect's
 * DateTime conversion in dateOf. The two writers, insertReplacementAsset and
 * deleteReplacementAsset, first finish pending dataset reads, then do every step under one
 * TransactionGuard and commit only when all steps succeed. deleteReplacementReferences opens no
 * transaction of its own, so its two statements belong to whatever transaction the caller holds.
 */
#include "AssetInspectionQueries.h"

#include <db/Database.h>
#include <db/Dataset.h>
#include <db/SchemaCatalog.h>

#include <QStringList>

namespace zorvat::p1 {

namespace {

// The engine's value is read as a date-time through the dialect, and only its date part is kept,
// so any time of day stored with it is dropped.
QDate dateOf(db::Database &database, const QVariant &value)
{
    return database.dialect().fromDatabase(value, db::ColumnType::DateTime).toDate();
}

} // namespace

// Worked example: ("1051", " Budapest ", NULL) gives "1051 Budapest", and ("", "Budapest", "Fő u.
// 1") gives "Budapest Fő u. 1", with no leading blank.
QString siteText(const QVariant &postalCode, const QVariant &town, const QVariant &address)
{
    QStringList parts;
    for (const QVariant *part : {&postalCode, &town, &address}) {
        // NULL is tested before toString, and trimming runs before the emptiness test, so a part
        // made only of blanks is also left out.
        const QString text = part->isNull() ? QString() : part->toString().trimmed();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

// Both aggregates come back in one row. The inner join counts only trades that have a headcount
// row of this institution. For example, two matched trades whose VOLTTAMLETSZ sum to 0 give (2, 0)
// and so false; no matched trade gives (0, 0) and so true; one zero row and one row of 3 give (2,
// 3) and so true.
Result<bool> isTradeSupported(db::Database &database, int institutionId, int assetId)
{
    auto q = database.query(QStringLiteral("select count(*), coalesce(sum(L.VOLTTAMLETSZ), 0) from DT_AVBOKJ O "
                                           "join DT_LETSZ L on L.OKJ_ID=O.OKJ_ID and L.INTEZM_ID=:IntId "
                                           "where O.DT_AVB_ID=:AvbId"),
                            {{QStringLiteral("IntId"), institutionId}, {QStringLiteral("AvbId"), assetId}});
    if (!q)
        return q.error();
    QSqlQuery query = std::move(q).value();
    // An aggregate select yields a row even when nothing matches, so the no-row case is only a
    // guard, and it counts as supported.
    if (!query.next())
        return true;
    return query.value(0).toLongLong() == 0 || query.value(1).toLongLong() > 0;
}

Result<QDate> supportTargetEndOfAsset(db::Database &database, int institutionId, int assetId)
{
    // Any ended target of the asset's trades would do; the earliest one is taken, so that
    // the same data always give the same date.
    auto end = database.scalar(QStringLiteral("select min(K.MEGSZDAT) from DT_KEPZSZAK K "
                                              "where K.INTEZM_ID=:IntId and K.MEGSZDAT is not null and K.OKJ_ID in "
                                              "(select O.OKJ_ID from DT_AVBOKJ O where O.DT_AVB_ID=:AvbId)"),
                               {{QStringLiteral("IntId"), institutionId}, {QStringLiteral("AvbId"), assetId}});
    if (!end)
        return end.error();
    // min() over no ended target yields NULL, and that value goes through dateOf like any other.
    return dateOf(database, *end);
}

// An institution with no INTEZM row is not an error here: the result keeps its defaults,
// bookkeeping 0 and invalid dates.
Result<InspectionMasterData> readInspectionMasterData(db::Database &database, int institutionId)
{
    auto q = database.query(QStringLiteral("select KONYVVEZ_ID, PROJK4, DT_UTAKTIVDAT from INTEZM where ID=:IntId"),
                            {{QStringLiteral("IntId"), institutionId}});
    if (!q)
        return q.error();
    QSqlQuery query = std::move(q).value();
    InspectionMasterData data;
    if (query.next()) {
        data.bookkeeping = query.value(0).toInt();
        data.projectStart = dateOf(database, query.value(1));
        data.lastActivation = dateOf(database, query.value(2));
    }
    return data;
}

Result<AssetTotals> readAssetTotals(db::Database &database, int institutionId)
{
    AssetTotals totals;
    // Both queries bind the same single parameter, so one map serves both.
    const QVariantMap institution{{QStringLiteral("IntId"), institutionId}};
    {
        // coalesce(POTLO, 0)=0 leaves out replacements and treats a NULL POTLO as an ordinary
        // asset. The coalesced sums give 0 rather than NULL when the institution has no assets.
        auto q = database.query(QStringLiteral("select coalesce(sum(BRERTEK), 0), coalesce(sum(TELJFIGYERTEK), 0) from DT_AVB "
                                               "where INTEZM_ID=:IntId and coalesce(POTLO, 0)=0"),
                                institution);
        if (!q)
            return q.error();
        QSqlQuery query = std::move(q).value();
        if (query.next()) {
            totals.purchased = query.value(0).toDouble();
            totals.accepted = query.value(1).toDouble();
        }
    }
    auto q = database.query(QStringLiteral("select DT_BESZERZESZKERTEK, DT_ELFOGESZKERTEK from INTEZM where ID=:IntId"), institution);
    if (!q)
        return q.error();
    QSqlQuery query = std::move(q).value();
    // Without an INTEZM row, the master amounts stay at 0 while the asset sums are still filled.
    if (query.next()) {
        totals.masterPurchased = query.value(0).toDouble();
        totals.masterAccepted = query.value(1).toDouble();
    }
    return totals;
}

Result<int> insertReplacementAsset(db::Database &database, const QVariantMap &columns, int replacedAssetId)
{
    // Pending reads of open datasets are completed before the guard begins the transaction.
    db::Dataset::finishPendingReads(database);
    db::TransactionGuard guard(database);
    // When the transaction cannot be started, nothing has been written and its error is returned.
    if (!guard)
        return guard.status().error();
    // Values as the program holds them (booleans, dates) go in as the engine stores them.
    const db::SchemaCatalog *catalog = database.catalog();
    QVariantMap values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // The ID column is skipped whatever its case, so the row's key always comes from the
        // database.
        if (it.key().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            continue;
        // A column known to the catalog is converted to its stored form. Without a catalog, or for
        // a column the catalog does not know, the value goes in unchanged.
        const db::ColumnDef *column = catalog ? catalog->column(QStringLiteral("DT_AVB"), it.key()) : nullptr;
        values.insert(it.key(), column ? database.dialect().toDatabase(it.value(), column->type) : it.value());
    }
    auto id = database.insert(QStringLiteral("DT_AVB"), values);
    // Any return before commit leaves the guard uncommitted, so the asset row and the copied
    // trades are written together or not at all.
    if (!id)
        return id.error();
    // The columns are named: the database gives each copied trade its own ID.
    if (Status s = database.execute(QStringLiteral("insert into DT_AVBOKJ (INTEZM_ID, DT_AVB_ID, OKJ_ID, SZMCSOP_ID, SZAKMANEV) "
                                                   "select INTEZM_ID, :UjId, OKJ_ID, SZMCSOP_ID, SZAKMANEV from DT_AVBOKJ "
                                                   "where DT_AVB_ID=:RegiId order by ID"),
                                    {{QStringLiteral("UjId"), *id}, {QStringLiteral("RegiId"), replacedAssetId}});
        !s)
        return s.error();
    // The ID is returned only after a successful commit.
    if (Status s = guard.commit(); !s)
        return s.error();
    return int(*id);
}

Status deleteReplacementReferences(db::Database &database, int institutionId, int replacementId)
{
    const QVariantMap keys{{QStringLiteral("IntId"), institutionId}, {QStringLiteral("Id"), replacementId}};
    // Any asset of the institution whose POTLOAVB_ID points at the replacement loses that link.
    // The trade rows are deleted only when this update succeeds.
    if (Status s = database.execute(QStringLiteral("update DT_AVB set POTLOAVB_ID=null where INTEZM_ID=:IntId and POTLOAVB_ID=:Id"), keys);
        !s)
        return s;
    // The replacement's own trade rows go next. The status of this delete is the function's
    // result.
    return database.execute(QStringLiteral("delete from DT_AVBOKJ where INTEZM_ID=:IntId and DT_AVB_ID=:Id"), keys);
}

Status deleteReplacementAsset(db::Database &database, int institutionId, int replacementId)
{
    db::Dataset::finishPendingReads(database);
    db::TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    // The references are cleared before the row itself, inside the same guard.
    if (Status s = deleteReplacementReferences(database, institutionId, replacementId); !s)
        return s;
    // POTLO=1 restricts the delete to replacement rows, the flag that
    // AssetInspectionReplacementController sets on the rows it creates.
    if (Status s = database.execute(QStringLiteral("delete from DT_AVB where INTEZM_ID=:IntId and ID=:Id and POTLO=1"),
                                    {{QStringLiteral("IntId"), institutionId}, {QStringLiteral("Id"), replacementId}});
        !s)
        return s;
    // Every step's failure returns before this line, so the commit runs only when all three
    // statements have succeeded.
    return guard.commit();
}

} // namespace zorvat::p1
