#pragma once

// The group headcount rows (EBTANULOLETSZ2) that the Program #1Volt rule tests reason
// about, in place of the demo institution's: the demo's rows grow with every window that
// shows them, these stay as they are. Groups and instructors are the institution's in ID
// order (the demo's "I/A", "II/B", "Felsőfokú" groups and Kovács Béla, Szabó Éva, Nagy
// István, Tóth Anna):
// - group I/A: 6 students under contract in periods 0 and 1, 2 of them in shortage trades,
//   2 and 1 with a contract only, 1 in supplementary training; Kovács Béla 30 and 40 days,
//   Szabó Éva 20 and 20 days;
// - group II/B: period 2 only, 10 under contract (3 in shortage trades); Szabó Éva 50 days,
//   Nagy István 40 days;
// - group Felsőfokú: students of higher education in periods 0 and 1, no contracts; Nagy
//   István 30 and 30 days.
#include "TestHelpers.h"

#include <db/Database.h>

#include <QSqlQuery>
#include <QVariantMap>

namespace zorvat::test {

inline void replaceP1VoltGroupRows(db::Database &database, int institutionId)
{
    const QVariantMap id{{QStringLiteral("I"), institutionId}};
    auto ids = [&](const QString &table) {
        QList<QVariant> list;
        auto q = database.query(QStringLiteral("select ID from %1 where INTEZM_ID=:I order by ID").arg(table), id);
        EXPECT_OK(q.status());
        if (q)
            while (q.value().next())
                list << q.value().value(0);
        return list;
    };
    const QList<QVariant> groups = ids(QStringLiteral("TANCSOP"));
    const QList<QVariant> staff = ids(QStringLiteral("DOLGOZO"));
    ASSERT_GE(groups.size(), 3);
    ASSERT_GE(staff.size(), 3);
    auto trade = database.scalar(QStringLiteral("select min(ID) from OKJ"));
    ASSERT_OK(trade.status());
    const QList<QVariantMap> rows{
        {{QStringLiteral("TANCSOP_ID"), groups[0]}, {QStringLiteral("TANSZERZ0"), 6}, {QStringLiteral("TANSZERZ1"), 6},
         {QStringLiteral("HIANYSZAK0"), 2}, {QStringLiteral("HIANYSZAK1"), 2}, {QStringLiteral("CSAKOSSZEF0"), 2},
         {QStringLiteral("CSAKOSSZEF1"), 1}, {QStringLiteral("KIEGKEPZ0"), 1}, {QStringLiteral("KIEGKEPZ1"), 1},
         {QStringLiteral("DOLGOZO1_ID"), staff[0]}, {QStringLiteral("GYAKORASZ10"), 30}, {QStringLiteral("GYAKORASZ11"), 40},
         {QStringLiteral("DOLGOZO2_ID"), staff[1]}, {QStringLiteral("GYAKORASZ20"), 20}, {QStringLiteral("GYAKORASZ21"), 20},
         {QStringLiteral("ASZELTERLETSZ"), 8}, {QStringLiteral("SPECOKTTIP_ID"), 1}},
        {{QStringLiteral("TANCSOP_ID"), groups[1]}, {QStringLiteral("TANSZERZ2"), 10}, {QStringLiteral("HIANYSZAK2"), 3},
         {QStringLiteral("SZAKMUNK2"), 4}, {QStringLiteral("SZAKKOZEP2"), 5}, {QStringLiteral("HALLGATO2"), 2},
         {QStringLiteral("EMHALLGATO2"), 2}, {QStringLiteral("DOLGOZO1_ID"), staff[1]}, {QStringLiteral("GYAKORASZ12"), 50},
         {QStringLiteral("DOLGOZO2_ID"), staff[2]}, {QStringLiteral("GYAKORASZ22"), 40}, {QStringLiteral("ASZELTERLETSZ"), 15},
         {QStringLiteral("SPECOKTTIP_ID"), 1}},
        {{QStringLiteral("TANCSOP_ID"), groups[2]}, {QStringLiteral("HALLGATO0"), 4}, {QStringLiteral("HALLGATO1"), 4},
         {QStringLiteral("EMHALLGATO0"), 3}, {QStringLiteral("EMHALLGATO1"), 3}, {QStringLiteral("SZAKMUNK0"), 2},
         {QStringLiteral("SZAKKOZEP0"), 2}, {QStringLiteral("DOLGOZO1_ID"), staff[2]}, {QStringLiteral("GYAKORASZ10"), 30},
         {QStringLiteral("GYAKORASZ11"), 30}, {QStringLiteral("ASZELTERLETSZ"), 15}, {QStringLiteral("SPECOKTTIP_ID"), 1}},
    };
    ASSERT_OK(database.execute(QStringLiteral("delete from EBTANULOLETSZ2 where INTEZM_ID=:I"), id));
    for (QVariantMap row : rows) {
        row.insert(QStringLiteral("INTEZM_ID"), institutionId);
        row.insert(QStringLiteral("OKJ_ID"), *trade);
        ASSERT_OK(database.insert(QStringLiteral("EBTANULOLETSZ2"), row).status());
    }
}

} // namespace zorvat::test
