/*
 * Writes the demo statement of one institution. It first reads the institution's teaching group,
 * instructor, partner and workshop IDs, plus the trade IDs split by whether HIANYOKJ lists them,
 * and refuses to go on when too few exist. It then updates the institution's INTEZM answer columns
 * and inserts the statement's detail rows, more group headcounts and the partner headcounts.
 * Without variant 1 it also inserts redirection rows. Variant 1 instead zeroes two EBEV lines and
 * ends with recalcEBEV. The first failing query, update or insert stops the work, and its status
 * is returned.
 */
#include "P1VoltStatementDemoData.h"

#include "P1VoltDatabaseObjects.h"
#include "S1StatementLists.h"

#include <db/Database.h>

#include <QDate>
#include <QSqlQuery>

namespace zorvat::p1volt {

namespace {

// Binds the institution to :I, runs the query and collects the first column of each row in result
// order. A query error is passed back in place of the list.
Result<QList<QVariant>> ids(db::Database &database, const QString &sql, int institutionId)
{
    auto q = database.query(sql, {{QStringLiteral("I"), institutionId}});
    if (!q)
        return q.error();
    QList<QVariant> list;
    while (q.value().next())
        list << q.value().value(0);
    return list;
}

} // namespace

Status writeStatementDemoRows(db::Database &db, int id, int variant)
{
    const db::Dialect &dialect = db.dialect();
    // Turns a calendar date into the dialect's stored form for a DateTime column, so the detail
    // rows carry dates the database accepts.
    auto date = [&](int y, int m, int d) { return dialect.toDatabase(QDate(y, m, d), db::ColumnType::DateTime); };
    // Takes the values by copy and adds INTEZM_ID, so none of the row maps below names the
    // institution. Only the insert's status is kept.
    auto insert = [&](const QString &table, QVariantMap values) -> Status {
        values.insert(QStringLiteral("INTEZM_ID"), id);
        return db.insert(table, values).status();
    };
    auto groups = ids(db, QStringLiteral("select ID from TANCSOP where INTEZM_ID=:I order by ID"), id);
    auto staff = ids(db, QStringLiteral("select ID from DOLGOZO where INTEZM_ID=:I order by ID"), id);
    auto partners = ids(db, QStringLiteral("select ID from KAPCSINTEZM where INTEZM_ID=:I order by ID"), id);
    auto workshops = ids(db, QStringLiteral("select ID from TANMUHELY where INTEZM_ID=:I order by ID"), id);
    auto trades = ids(db, QStringLiteral("select ID from OKJ where ID not in (select OKJ_ID from HIANYOKJ) order by ID"), id);
    auto shortage = ids(db, QStringLiteral("select distinct OKJ_ID from HIANYOKJ order by OKJ_ID"), id);
    // Checks every lookup before any of them is dereferenced. Iterating over pointers tests each
    // Result without copying it.
    for (const auto *r : {&groups, &staff, &partners, &workshops, &trades, &shortage})
        if (!*r)
            return r->status();
    // The minimums match the indexes used below: at(2) of groups and staff, at(1) of partners, and
    // first() of workshops, trades and shortage. Failing them returns an error before anything is
    // written.
    if (groups->size() < 3 || staff->size() < 3 || partners->size() < 2 || workshops->isEmpty() || trades->isEmpty() || shortage->isEmpty())
        return Error{QStringLiteral("A nyilatkozat mintaadataihoz hiányoznak a törzsadatok.")};
    const QVariant plainTrade = trades->first();
    // A row is one group and trade: group A is chosen again with a shortage trade it has no row of.
    auto groupATrades = ids(db, QStringLiteral("select OKJ_ID from EBTANULOLETSZ2 where INTEZM_ID=:I and TANCSOP_ID=%1").arg(groups->first().toLongLong()), id);
    if (!groupATrades)
        return groupATrades.status();
    // Keeps the first shortage trade, in OKJ_ID order, that group A has no headcount row for. For
    // example, with shortage trades {5, 9} and group A already holding trade 5, trade 9 is chosen.
    // The group and trade pair is then new.
    QVariant shortageTrade;
    for (const QVariant &trade : *shortage)
        if (!shortageTrade.isValid() && !groupATrades->contains(trade))
            shortageTrade = trade;
    // When group A already has every shortage trade, it returns the same error as missing master
    // data.
    if (!shortageTrade.isValid())
        return Error{QStringLiteral("A nyilatkozat mintaadataihoz hiányoznak a törzsadatok.")};

    // The answers: every list of the statement has something to show.
    QVariantMap answers{{QStringLiteral("ETKMOD_ID"), 1},        {QStringLiteral("ELTEROTMSZEKH"), 1},   {QStringLiteral("VOLTVIFIZ"), 1},
                        {QStringLiteral("VIFIZOSSZ"), 35000},    {QStringLiteral("VOLTMPATAM"), 1},      {QStringLiteral("MPATAMOSSZ"), 120000},
                        {QStringLiteral("VOLTSZKTERIT"), 1},     {QStringLiteral("SZKTERITOSSZ"), 45000}, {QStringLiteral("VOLTSZINTVIZSGA"), 1},
                        {QStringLiteral("VOLTIDEIGLATIR"), 1},   {QStringLiteral("GYKSZOLGMOD_ID"), 1},  {QStringLiteral("ISKOLARENDSZGYK"), 1},
                        {QStringLiteral("ISKRGYKF_ID"), 4},      {QStringLiteral("SAJATMVKEPZ"), 1},     {QStringLiteral("SAJATMVKLETSZ"), 3},
                        {QStringLiteral("SAJATMVKNAP"), 5},      {QStringLiteral("VOLTSZERZVALT"), 1},   {QStringLiteral("VOLTKOZTART"), variant},
                        {QStringLiteral("KOZTART1"), variant ? QVariant(84000) : QVariant(0)},
                        {QStringLiteral("KOZTART2"), 0},         {QStringLiteral("KOZTART3"), 0},        {QStringLiteral("AGKGYK"), 0},
                        {QStringLiteral("ELTEROKA1"), QString::fromUtf8("A szintvizsgák időpontja a jelenléti ívek alapján javítva.")},
                        {QStringLiteral("ID"), id}};
    // Builds "KEY=:KEY" for every key but ID, in the map's key order. The whole map, ID included,
    // is then bound, so ID serves the where clause.
    QStringList sets;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        if (it.key() != QLatin1String("ID"))
            sets << QStringLiteral("%1=:%1").arg(it.key());
    if (Status s = db.execute(QStringLiteral("update INTEZM set %1 where ID=:ID").arg(sets.join(QStringLiteral(", "))), answers); !s)
        return s;

    // A list of pairs, not a map, so one table can take several rows: MPATAM, ISKRGYK and AGKGYK
    // each get two. Only the first ISKRGYK row is tied to group A, with LETSZFIGY 1.
    const QList<QPair<QString, QVariantMap>> details{
        {QStringLiteral("TANMLETSZ"), {{QStringLiteral("TANMUHELY_ID"), workshops->first()}, {QStringLiteral("LETSZAM"), 12},
                                       {QStringLiteral("SZALLMOD_ID"), 1}}},
        {QStringLiteral("MPATAM"), {{QStringLiteral("NEV"), QString::fromUtf8("Gépbeszerzés támogatása")}, {QStringLiteral("OSSZEG"), 80000}}},
        {QStringLiteral("MPATAM"), {{QStringLiteral("NEV"), QString::fromUtf8("Oktatók továbbképzése")}, {QStringLiteral("OSSZEG"), 40000}}},
        {QStringLiteral("SZKTERIT"), {{QStringLiteral("NEV"), QString::fromUtf8("Tanulók által készített termékek árbevétele")},
                                      {QStringLiteral("OSSZEG"), 45000}}},
        {QStringLiteral("IDEIGLATIR"), {{QStringLiteral("OKJ_ID"), plainTrade}, {QStringLiteral("HOVA"), QString::fromUtf8("Győri telephely")},
                                        {QStringLiteral("LETSZAM"), 4}, {QStringLiteral("KEZDDATUM"), date(2007, 3, 5)},
                                        {QStringLiteral("VEGDATUM"), date(2007, 3, 30)}}},
        {QStringLiteral("ISKRGYK"), {{QStringLiteral("OKJ_ID"), plainTrade}, {QStringLiteral("TIPUS"), iskrGyk::other}, {QStringLiteral("LETSZAM"), 6},
                                     {QStringLiteral("LETSZFIGY"), 1}, {QStringLiteral("TANCSOP_ID"), groups->at(0)}}},
        {QStringLiteral("ISKRGYK"), {{QStringLiteral("OKJ_ID"), plainTrade}, {QStringLiteral("TIPUS"), iskrGyk::adult}, {QStringLiteral("LETSZAM"), 9},
                                     {QStringLiteral("LETSZFIGY"), 0}}},
        {QStringLiteral("ADATVALT"), {{QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Székhely")},
                                      {QStringLiteral("ADAT"), QString::fromUtf8("9021 Győr, Kossuth utca 4.")}, {QStringLiteral("IRASBERT"), 1}}},
        {QStringLiteral("AGKGYK"), {{QStringLiteral("SZLASZAM"), QStringLiteral("AK-2007/031")}, {QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Irodaszer")},
                                    {QStringLiteral("OSSZEG"), 18500}, {QStringLiteral("OK"), QString::fromUtf8("Nem a gyakorlati képzéshez")}}},
        {QStringLiteral("AGKGYK"), {{QStringLiteral("SZLASZAM"), QStringLiteral("AK-2007/112")}, {QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Festék")},
                                    {QStringLiteral("OSSZEG"), 9200}, {QStringLiteral("OK"), QString::fromUtf8("Épületkarbantartás")}}},
    };
    // Inserts in list order and stops at the first failure.
    for (const auto &[table, values] : details)
        if (Status s = insert(table, values); !s)
            return s;

    // More group headcounts: the second half of period 0/1 categories in a "2x" group, a
    // "3x" group of period 2, and group A chosen again, which gives its first instructor
    // (40 days in period 0) 30 + 20 days.
    const QList<QVariantMap> headcounts{
        {{QStringLiteral("TANCSOP_ID"), groups->at(1)}, {QStringLiteral("OKJ_ID"), plainTrade}, {QStringLiteral("SPECOKTTIP_ID"), 2},
         {QStringLiteral("SZAKMUNK1"), 3}, {QStringLiteral("SZAKKOZEP1"), 2}, {QStringLiteral("EMHALLGATO1"), 1},
         {QStringLiteral("TANSZERZ1"), 2}, {QStringLiteral("SPECOKT2X1"), 2}, {QStringLiteral("DOLGOZO1_ID"), staff->at(2)},
         {QStringLiteral("GYAKORASZ10"), 0}, {QStringLiteral("GYAKORASZ11"), 20}, {QStringLiteral("GYAKORASZ12"), 0},
         {QStringLiteral("ASZELTERLETSZ"), 8}, {QStringLiteral("ALTSZABELTER"), 0}},
        {{QStringLiteral("TANCSOP_ID"), groups->at(2)}, {QStringLiteral("OKJ_ID"), plainTrade}, {QStringLiteral("SPECOKTTIP_ID"), 3},
         {QStringLiteral("KIEGKEPZ2"), 2}, {QStringLiteral("HALLGATO2"), 1}, {QStringLiteral("SPECOKT3X2"), 3},
         {QStringLiteral("DOLGOZO1_ID"), staff->at(2)}, {QStringLiteral("GYAKORASZ12"), 20}, {QStringLiteral("ASZELTERLETSZ"), 6},
         {QStringLiteral("ALTSZABELTER"), 1},
         {QStringLiteral("ASZELTEROK"), QString::fromUtf8("Munkavédelmi előírások miatt legfeljebb 6 fős csoport.")}},
        {{QStringLiteral("TANCSOP_ID"), groups->at(0)}, {QStringLiteral("OKJ_ID"), shortageTrade}, {QStringLiteral("SPECOKTTIP_ID"), 1},
         {QStringLiteral("TANSZERZ0"), 2}, {QStringLiteral("HIANYSZAK0"), 2}, {QStringLiteral("DOLGOZO1_ID"), staff->at(0)},
         {QStringLiteral("GYAKORASZ10"), 20}, {QStringLiteral("GYAKORASZ11"), 0}, {QStringLiteral("GYAKORASZ12"), 0},
         {QStringLiteral("ASZELTERLETSZ"), 8}, {QStringLiteral("ALTSZABELTER"), 0}},
    };
    // Each headcount row goes to EBTANULOLETSZ2 with the institution added by insert.
    for (const QVariantMap &h : headcounts)
        if (Status s = insert(QStringLiteral("EBTANULOLETSZ2"), h); !s)
            return s;

    // Partners' headcounts.
    const QList<QVariantMap> partnerRows{
        {{QStringLiteral("KAPCSINTEZM_ID"), partners->at(0)}, {QStringLiteral("TANSZERZ1"), 5}, {QStringLiteral("TANSZERZ2"), 6},
         {QStringLiteral("HIANYSZAK1"), 1}, {QStringLiteral("SZAKMUNK1"), 2}, {QStringLiteral("KIEGKEPZ1"), 1}, {QStringLiteral("CSAKOSSZEF"), 2}},
        {{QStringLiteral("KAPCSINTEZM_ID"), partners->at(1)}, {QStringLiteral("SZAKKOZEP1"), 4}, {QStringLiteral("SZAKKOZEP2"), 4},
         {QStringLiteral("HALLGATO2"), 2}, {QStringLiteral("EMHALLGATO2"), 1}},
    };
    // Partner headcounts go to EBTANULOLETSZ, keyed by the partner instead of a group.
    for (const QVariantMap &p : partnerRows)
        if (Status s = insert(QStringLiteral("EBTANULOLETSZ"), p); !s)
            return s;

    if (variant == 1) {
        // Nothing handed over or taken over: the redirections cannot be filled.
        if (Status s = db.execute(QStringLiteral("update EBEV set ELFOG=0, ONELL=0 where INTEZM_ID=:I and EBEVSZOV_ID in (3, 29)"),
                                  {{QStringLiteral("I"), id}});
            !s)
            return s;
        return recalcEBEV(db, id);
    }
    // The totals are stored, not computed. For the first row, OSSZESKTG 75000 = 60000 + 15000. For
    // the second, 150000 = 90000 + 20000 + 10000 + 5000 + 20000 + 5000.
    const QList<QVariantMap> redirections{
        {{QStringLiteral("KAPCSINTEZM_ID"), partners->at(0)}, {QStringLiteral("KAPCSKOD"), 1}, {QStringLiteral("OKTATOKTG"), 60000},
         {QStringLiteral("ANYAGKTG"), 15000}, {QStringLiteral("OSSZESKTG"), 75000}, {QStringLiteral("LETSZAM"), 1}},
        {{QStringLiteral("KAPCSINTEZM_ID"), partners->at(1)}, {QStringLiteral("KAPCSKOD"), 2}, {QStringLiteral("OKTATOKTG"), 90000},
         {QStringLiteral("BEVALLKTG"), 20000}, {QStringLiteral("SZINTVKTG"), 10000}, {QStringLiteral("ORVOSIKTG"), 5000},
         {QStringLiteral("TANMKTG"), 20000}, {QStringLiteral("EGYEBKTG"), 5000}, {QStringLiteral("OSSZESKTG"), 150000},
         {QStringLiteral("LETSZAM"), 2}},
    };
    for (const QVariantMap &r : redirections)
        if (Status s = insert(QStringLiteral("KIEGATIR"), r); !s)
            return s;
    // Reached only by variants other than 1, after every redirection row is written.
    return Status::ok();
}

} // namespace zorvat::p1volt
