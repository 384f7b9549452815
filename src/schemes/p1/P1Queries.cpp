/*
 * Runs the Program #1 SQL reads and writes through db::Database, each bound to one institution as
 * the :IntId parameter. Reads return a Result and hand back the query's error when a statement
 * fails. Writes return a Status. syncTrainingTargets opens a transaction, calls lockInstitution
 * inside it, runs its four statements and commits. lockInstitution relies on being called inside
 * such a transaction.
 */
#include "P1Queries.h"

#include <db/Database.h>

namespace zorvat::p1 {

namespace {

// The single parameter map of every institution-scoped statement here; each one names the
// parameter IntId.
QVariantMap institution(int institutionId)
{
    return {{QStringLiteral("IntId"), institutionId}};
}

} // namespace

Result<QList<Code>> readCodesOfGroup(db::Database &database, int group)
{
    auto q = database.query(QStringLiteral("select ID, CSOPORT, SORSZAM, NEV from DT_KODOK where CSOPORT=:Csoport order by ID"),
                            {{QStringLiteral("Csoport"), group}});
    if (!q)
        return q.error();
    // Takes the open query out of the Result so it can be stepped with next().
    QSqlQuery query = std::move(q).value();
    QList<Code> codes;
    while (query.next())
        codes << Code{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(), query.value(3).toString()};
    // A failure reported by readEnd is returned in place of the codes read so far, so a partial
    // list never passes as complete.
    if (Status s = db::Database::readEnd(query); !s)
        return s.error();
    return codes;
}

Result<QString> readCodeName(db::Database &database, int codeId)
{
    auto name = database.scalar(QStringLiteral("select NEV from DT_KODOK where ID=:Id"), {{QStringLiteral("Id"), codeId}});
    if (!name)
        return name.error();
    return name->toString();
}

Result<HeadcountTotals> readHeadcountTotals(db::Database &database, int institutionId)
{
    // Every field starts at zero and stays zero when a query yields no row.
    HeadcountTotals totals;
    {
        auto q = database.query(QStringLiteral("select coalesce(sum(TAM1), 0), coalesce(sum(TAM2), 0), coalesce(sum(TAM3), 0) "
                                               "from DT_LETSZ where INTEZM_ID=:IntId"),
                                institution(institutionId));
        if (!q)
            return q.error();
        QSqlQuery query = std::move(q).value();
        if (query.next()) {
            totals.tam1 = query.value(0).toLongLong();
            totals.tam2 = query.value(1).toLongLong();
            totals.tam3 = query.value(2).toLongLong();
        }
    }
    // Besides the sums, count(*) gives the number of table II rows for tableTwoRows.
    auto q = database.query(QStringLiteral("select coalesce(sum(LETSZ1), 0), coalesce(sum(LETSZ2), 0), coalesce(sum(LETSZ3), 0), "
                                           "count(*) from DT_SZLETSZ where INTEZM_ID=:IntId"),
                            institution(institutionId));
    if (!q)
        return q.error();
    QSqlQuery query = std::move(q).value();
    if (query.next()) {
        totals.letsz1 = query.value(0).toLongLong();
        totals.letsz2 = query.value(1).toLongLong();
        totals.letsz3 = query.value(2).toLongLong();
        totals.tableTwoRows = query.value(3).toInt();
    }
    return totals;
}

Result<bool> isBusinessOrganisation(db::Database &database, int institutionId)
{
    auto gt = database.scalar(QStringLiteral("select G.GT from INTEZM I join GFORMA G on G.ID=I.GFORMA_ID where I.ID=:IntId"),
                              institution(institutionId));
    if (!gt)
        return gt.error();
    // Any nonzero GT value counts as a business organisation.
    return gt->toInt() != 0;
}

Result<bool> allTrainingTargetsEnded(db::Database &database, int institutionId)
{
    // count(MEGSZDAT) counts only non-NULL end dates. For example, 3 targets with 3 dates gives
    // true, and 3 targets with 2 dates gives false.
    auto q = database.query(QStringLiteral("select count(*) as DB, count(MEGSZDAT) as MEGSZDB from DT_KEPZSZAK where INTEZM_ID=:IntId"),
                            institution(institutionId));
    if (!q)
        return q.error();
    QSqlQuery query = std::move(q).value();
    if (!query.next())
        return false;
    const qint64 targets = query.value(0).toLongLong();
    // Zero targets gives false, even though both counts are then equal.
    return targets >= 1 && targets == query.value(1).toLongLong();
}

Status syncTrainingTargets(db::Database &database, int institutionId)
{
    // A trade is its qualification when it has one, else its (trade group, name) pair.
    // The pair is compared with NULL-safe coalesce: a trade group or name left empty must
    // still find its target, or the target would be deleted (end date and all) and
    // inserted again at every run. An empty qualification text counts as none.
    static const QString statements[] = {
        QStringLiteral(
            "insert into DT_KEPZSZAK (INTEZM_ID, OKJ_ID, SZMCSOP_ID, SZAKMANEV) "
            "select L.INTEZM_ID, L.OKJ_ID, min(L.SZMCSOP_ID), min(L.SZAKMANEV) from DT_LETSZ L "
            "where L.INTEZM_ID=:IntId and coalesce(L.OKJ_ID, '')<>'' "
            "and not exists (select 1 from DT_KEPZSZAK K where K.INTEZM_ID=L.INTEZM_ID and K.OKJ_ID=L.OKJ_ID) "
            "group by L.INTEZM_ID, L.OKJ_ID"),
        QStringLiteral(
            "insert into DT_KEPZSZAK (INTEZM_ID, SZMCSOP_ID, SZAKMANEV) "
            "select L.INTEZM_ID, min(L.SZMCSOP_ID), min(L.SZAKMANEV) from DT_LETSZ L "
            "where L.INTEZM_ID=:IntId and coalesce(L.OKJ_ID, '')='' "
            "and not exists (select 1 from DT_KEPZSZAK K where K.INTEZM_ID=L.INTEZM_ID and coalesce(K.OKJ_ID, '')='' "
            "and coalesce(K.SZMCSOP_ID, -1)=coalesce(L.SZMCSOP_ID, -1) and coalesce(K.SZAKMANEV, '')=coalesce(L.SZAKMANEV, '')) "
            "group by L.INTEZM_ID, coalesce(L.SZMCSOP_ID, -1), coalesce(L.SZAKMANEV, '')"),
        QStringLiteral(
            "delete from DT_KEPZSZAK where INTEZM_ID=:IntId and coalesce(OKJ_ID, '')<>'' "
            "and not exists (select 1 from DT_LETSZ L where L.INTEZM_ID=DT_KEPZSZAK.INTEZM_ID and L.OKJ_ID=DT_KEPZSZAK.OKJ_ID)"),
        QStringLiteral(
            "delete from DT_KEPZSZAK where INTEZM_ID=:IntId and coalesce(OKJ_ID, '')='' "
            "and not exists (select 1 from DT_LETSZ L where L.INTEZM_ID=DT_KEPZSZAK.INTEZM_ID and coalesce(L.OKJ_ID, '')='' "
            "and coalesce(L.SZMCSOP_ID, -1)=coalesce(DT_KEPZSZAK.SZMCSOP_ID, -1) "
            "and coalesce(L.SZAKMANEV, '')=coalesce(DT_KEPZSZAK.SZAKMANEV, ''))"),
    };
    // All four statements run in one transaction. The commit is reached only when the lock and
    // every statement succeed; the first failing step returns its status at once.
    db::TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    // Two clients opening the window at once must not both find a target missing.
    if (Status s = lockInstitution(database, institutionId); !s)
        return s;
    // The same map binds :IntId in all four statements, which run in array order: the two inserts,
    // then the two deletes.
    for (const QString &sql : statements)
        if (Status s = database.execute(sql, institution(institutionId)); !s)
            return s;
    return guard.commit();
}

Status lockInstitution(db::Database &database, int institutionId)
{
    // On any dialect other than PostgreSQL, nothing is executed and the call succeeds.
    if (!database.dialect().isPostgres())
        return Status::ok();
    return database.execute(QStringLiteral("select ID from INTEZM where ID=:IntId for update"), institution(institutionId));
}

Status clearTrainingTargetEndDates(db::Database &database, int institutionId)
{
    // Afterwards allTrainingTargetsEnded is false for this institution, since no target has an end
    // date left.
    return database.execute(QStringLiteral("update DT_KEPZSZAK set MEGSZDAT=null where INTEZM_ID=:IntId"), institution(institutionId));
}

Result<int> unsettledAssetCount(db::Database &database, int institutionId)
{
    // Settled means a found flag of 1, or a flag of 0 or NULL together with a positive shortage
    // ID. Every other row is counted, including one with both columns NULL or with a flag value
    // other than 0 and 1.
    auto n = database.scalar(QStringLiteral("select count(*) from DT_AVB where INTEZM_ID=:IntId and not "
                                            "(coalesce(ELOTALALT, 0)=1 or (coalesce(ELOTALALT, 0)=0 and coalesce(ESZKHIANY_ID, 0)>0))"),
                             institution(institutionId));
    if (!n)
        return n.error();
    return n->toInt();
}

Status markAssetsPostedToClassOne(db::Database &database, int institutionId)
{
    // Every asset row of the institution is overwritten, whatever its flags were before.
    return database.execute(QStringLiteral("update DT_AVB set FOKSZLA1=1, FOKSZLA5=0, FOKSZLAMAS=0 where INTEZM_ID=:IntId"),
                            institution(institutionId));
}

} // namespace zorvat::p1
