/*
 * Recalculates an institution's settlement lines for one mode. recalcSettlement reads the mode's
 * lines joined to the catalogue into a SettlementLine list, with a parallel list holding each
 * row's ID and raw values. deriveSettlement then rewrites the amounts in memory, ordinary lines
 * first and computed lines after. Only the derived columns whose value changed or was null are
 * updated, all inside one transaction.
 */
#include "P2Recalculation.h"

#include "P2ReferenceData.h"

#include <db/Database.h>

#include <QHash>

namespace zorvat::p2 {

namespace {

// Adds all five amounts field by field; the sum lambda in deriveSettlement accumulates totals with
// it.
SettlementAmounts &operator+=(SettlementAmounts &a, const SettlementAmounts &b)
{
    a.elfog += b.elfog;
    a.onell += b.onell;
    a.ellenorzendo += b.ellenorzendo;
    a.hell += b.hell;
    a.hellelfog += b.hellelfog;
    return a;
}

SettlementAmounts operator-(SettlementAmounts a, const SettlementAmounts &b)
{
    a.elfog -= b.elfog;
    a.onell -= b.onell;
    a.ellenorzendo -= b.ellenorzendo;
    a.hell -= b.hell;
    a.hellelfog -= b.hellelfog;
    return a;
}

// Lines below 86 belong to an area block. Summary lines are kept out of every sum, so a total
// never counts itself.
bool isAreaLine(const SettlementLine &l)
{
    return l.line < lines::firstSummary;
}

} // namespace

void deriveSettlement(QList<SettlementLine> &all)
{
    for (SettlementLine &l : all) {
        if (l.computed)
            continue;
        // This pass must run before any sum, because the sums read these derived fields. For
        // example ELFOG 100, ONELL −10 and HELL −20 give ELLENORZENDO 90 and HELLELFOG 70.
        l.amounts.ellenorzendo = l.amounts.elfog + l.amounts.onell;
        l.amounts.hellelfog = l.amounts.ellenorzendo + l.amounts.hell;
    }
    auto sum = [&](const auto &include) {
        SettlementAmounts total;
        for (const SettlementLine &l : std::as_const(all))
            if (!l.computed && isAreaLine(l) && include(l))
                total += l.amounts;
        return total;
    };
    QHash<int, SettlementAmounts> summary;
    // Area blocks start at 11, 16, …, 51, so every personnel line leaves remainder 1 (26 % 5 = 1)
    // and every material line remainder 2 (27 % 5 = 2).
    summary.insert(lines::personnelTotal, sum([](const SettlementLine &l) { return l.line % 5 == 1; }));
    summary.insert(lines::materialTotal, sum([](const SettlementLine &l) { return l.line % 5 == 2; }));
    summary.insert(lines::grandTotal, sum([](const SettlementLine &) { return true; }));
    SettlementAmounts own;
    for (const SettlementLine &l : std::as_const(all))
        if (l.line == lines::ownContribution && !l.computed)
            own = l.amounts;
    summary.insert(lines::support, summary.value(lines::grandTotal) - own);

    for (SettlementLine &l : all) {
        if (!l.computed)
            continue;
        if (isAreaLine(l))
            l.amounts = sum([&](const SettlementLine &part) { return part.area == l.area; });
        else
            l.amounts = summary.value(l.line);
    }
}

Status recalcSettlement(db::Database &database, const P2Mode &mode, int institutionId)
{
    // All updates run inside the guard's transaction. Any early return below leaves it
    // uncommitted.
    db::TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    // coalesce makes a null SZAMITOTT count as an ordinary line. The mode's line filter restricts
    // the rows to that scheme's lines plus 86–90.
    auto q = database.query(QStringLiteral("select EB.ID, ESZ.ID, ESZ.CIMKE, coalesce(ESZ.SZAMITOTT, 0), EB.ELFOG, EB.ONELL, "
                                           "EB.ELLENORZENDO, EB.HELL, EB.HELLELFOG from %1 EB join P2_EBEVSZOV ESZ "
                                           "on ESZ.ID=EB.P2_EBEVSZOV_ID and %2 where EB.INTEZM_ID=:IntID")
                                .arg(mode.settlementTable(), mode.lineFilter()),
                            {{QStringLiteral("IntID"), institutionId}});
    if (!q)
        return q.status();
    struct Stored {
        qint64 id;
        QVariantList values; // ELFOG, ONELL, ELLENORZENDO, HELL, HELLELFOG as read
    };
    QList<SettlementLine> all;
    QList<Stored> stored;
    while (q.value().next()) {
        const QSqlQuery &r = q.value();
        SettlementLine l;
        l.line = r.value(1).toInt();
        l.area = r.value(2).toString().trimmed();
        l.computed = r.value(3).toInt() != 0;
        l.amounts = {r.value(4).toDouble(), r.value(5).toDouble(), r.value(6).toDouble(), r.value(7).toDouble(),
                     r.value(8).toDouble()};
        all << l;
        stored << Stored{r.value(0).toLongLong(), {r.value(4), r.value(5), r.value(6), r.value(7), r.value(8)}};
    }
    // Releases the result set before the updates run on the same database.
    q.value().finish();
    deriveSettlement(all);

    // all and stored were appended together, so index i refers to the same row in both lists.
    for (int i = 0; i < all.size(); ++i) {
        const SettlementLine &l = all.at(i);
        const SettlementAmounts &a = l.amounts;
        const QVariantList &was = stored.at(i).values;
        // An ordinary line keeps what the user entered; only its derived amounts are written.
        const QList<QPair<int, double>> derived = l.computed
            ? QList<QPair<int, double>>{{0, a.elfog}, {1, a.onell}, {2, a.ellenorzendo}, {3, a.hell}, {4, a.hellelfog}}
            : QList<QPair<int, double>>{{2, a.ellenorzendo}, {4, a.hellelfog}};
        bool changed = false;
        for (const auto &[index, value] : derived)
            changed = changed || was.at(index).isNull() || was.at(index).toDouble() != value;
        if (!changed)
            continue;
        // The indices in derived point into this array. Each name serves both as the column and as
        // the parameter, for example "ELLENORZENDO=:ELLENORZENDO".
        static const char *const columns[] = {"ELFOG", "ONELL", "ELLENORZENDO", "HELL", "HELLELFOG"};
        QStringList set;
        QVariantMap parameters{{QStringLiteral("ID"), stored.at(i).id}};
        for (const auto &[index, value] : derived) {
            set << QStringLiteral("%1=:%1").arg(QLatin1String(columns[index]));
            parameters.insert(QLatin1String(columns[index]), value);
        }
        // The first failing update ends the recalculation with its status, and nothing is
        // committed.
        if (Status s = database.execute(QStringLiteral("update %1 set %2 where ID=:ID").arg(mode.settlementTable(), set.join(QStringLiteral(", "))),
                                        parameters);
            !s)
            return s;
    }
    return guard.commit();
}

} // namespace zorvat::p2
