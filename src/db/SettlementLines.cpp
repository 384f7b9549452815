/*
 * Computes and writes an institution's settlement figures: the derived columns of value lines, the
 * totals of computed lines, checked marks, and regenerated findings with the HELL sums they feed.
 * Every statement is SQL built from the SettlementTables names, with the institution bound as
 * :IntID. The writers of several statements run inside a TransactionGuard whose commit is their
 * last step, so an error return skips the commit.
 */
#include "SettlementLines.h"

#include "Database.h"
#include "Dataset.h"
#include "GeneratedFindings.h"

#include <core/Formats.h>

#include <QStringList>

namespace zorvat::db {

namespace {

// Writes ids as an SQL list: {3, 5} gives "3, 5", and an empty list gives an empty string.
QString idList(const QList<int> &ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(QStringLiteral(", "));
}

} // namespace

Status recalculateSettlement(Database &database, const SettlementTables &t, int institutionId, const QList<LineTotal> &totals)
{
    const QVariantMap id{{QStringLiteral("IntID"), institutionId}};
    TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    const QString valueLines = QStringLiteral("INTEZM_ID=:IntID and %1 in (select ID from %2 where %3)").arg(t.lineField, t.catalogue, t.valueLines);
    // ELLENORZENDO must be written before the next statement reads it into HELLELFOG. With ELFOG
    // 100, ONELL empty and HELL 20, a line gets 100 and then 120.
    if (Status s = database.execute(QStringLiteral("update %1 set ELLENORZENDO=coalesce(ELFOG, 0)+coalesce(ONELL, 0) where ").arg(t.lines) + valueLines, id); !s)
        return s;
    if (Status s = database.execute(QStringLiteral("update %1 set HELLELFOG=coalesce(ELLENORZENDO, 0)+coalesce(HELL, 0) where ").arg(t.lines) + valueLines, id); !s)
        return s;
    // Totals run in list order, so a total whose parts include an earlier total sums that total's
    // freshly updated values.
    for (const LineTotal &total : totals) {
        QStringList sets;
        // One assignment per column. %2.INTEZM_ID in the subquery is the row being updated, so
        // parts are summed within its institution only. With parts {1, 2} holding ELFOG 100 and
        // 50, the total's ELFOG becomes 150.
        for (const char *column : {"ELFOG", "ONELL", "ELLENORZENDO", "HELL", "HELLELFOG"})
            sets << QStringLiteral("%1=(select coalesce(sum(P.%1), 0) from %2 P where P.INTEZM_ID=%2.INTEZM_ID and P.%3 in (%4))")
                        .arg(QString::fromLatin1(column), t.lines, t.lineField, idList(total.parts));
        // The first arg fills %1 to %3, and the %4 left over is then filled with the line number.
        if (Status s = database.execute(QStringLiteral("update %1 set %2 where INTEZM_ID=:IntID and %3=%4")
                                            .arg(t.lines, sets.join(QStringLiteral(", ")), t.lineField)
                                            .arg(total.line),
                                        id);
            !s)
            return s;
    }
    return guard.commit();
}

Status setAllLinesChecked(Database &database, const SettlementTables &t, int institutionId, bool checked, const QString &markable)
{
    // Pending dataset reads are finished before the update, as replaceGeneratedFindings does
    // before it writes.
    Dataset::finishPendingReads(database);
    return database.execute(QStringLiteral("update %1 set ELLENORZOTT=:V where INTEZM_ID=:IntID and %2 in (select ID from %3 where %4)")
                                .arg(t.lines, t.lineField, t.catalogue, markable),
                            {{QStringLiteral("V"), checked ? 1 : 0}, {QStringLiteral("IntID"), institutionId}});
}

Result<double> objectedTotal(Database &database, const SettlementTables &t, int institutionId, int line)
{
    // coalesce turns the NULL sum of a line without findings into 0.
    auto sum = database.scalar(QStringLiteral("select coalesce(sum(KIFOGOSSZEG), 0) from %1 where INTEZM_ID=:IntID and %2=:L")
                                   .arg(t.findings, t.lineField),
                               {{QStringLiteral("IntID"), institutionId}, {QStringLiteral("L"), line}});
    if (!sum)
        return sum.error();
    return sum->toDouble();
}

Status replaceGeneratedFindings(Database &database, const SettlementTables &t, int institutionId, const QList<int> &clearedLines,
                                const QList<SettlementFinding> &findings, const QList<int> &hellLines)
{
    // No open list may keep an old read snapshot while this writes.
    Dataset::finishPendingReads(database);
    TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    // Each cleared line through the shared regeneration (nested in this transaction), so a
    // failure in any line or in HELL leaves every old finding.
    for (int line : clearedLines) {
        QList<GeneratedFinding> ofLine;
        for (const SettlementFinding &f : findings) {
            if (f.line != line)
                continue;
            // Starts from the extra columns, so the fixed columns below overwrite any same-named
            // key in more.
            QVariantMap values = f.more;
            values.insert(t.reasonField, f.reason);
            values.insert(QStringLiteral("FELJEGYZES"), f.note ? 1 : 0);
            values.insert(QStringLiteral("ELTERESOKA"), f.explanation);
            values.insert(QStringLiteral("KIFOGOSSZEG"), f.objected);
            // Only findings whose line is in clearedLines are collected here; no other finding is
            // written.
            ofLine << GeneratedFinding{{}, values};
        }
        const GeneratedFindingsTarget target{.table = t.findings, .institutionId = institutionId, .lineField = t.lineField, .line = line};
        if (Status s = regenerateFindings(database, target, ofLine); !s)
            return s;
    }
    // Skipped for an empty list, which would leave an empty in (). The subquery gives each listed
    // line the same sum that objectedTotal reads.
    if (!hellLines.isEmpty())
        if (Status s = database.execute(QStringLiteral("update %1 set HELL=(select coalesce(sum(M.KIFOGOSSZEG), 0) from %2 M "
                                                       "where M.INTEZM_ID=%1.INTEZM_ID and M.%3=%1.%3) "
                                                       "where INTEZM_ID=:IntID and %3 in (%4)")
                                            .arg(t.lines, t.findings, t.lineField, idList(hellLines)),
                                        {{QStringLiteral("IntID"), institutionId}});
            !s)
            return s;
    return guard.commit();
}

QString headcountFindingText(double declared, double computed)
{
    const QString pattern = QStringLiteral("0 fő");
    // Each number is rounded before formatting, halves to even: 12.5 persons show as 12, and 13.5
    // as 14.
    return QStringLiteral("Bevallott: ") + formats::formatFloat(formats::roundHalfEven(declared), pattern) + QStringLiteral("\r\n")
        + QStringLiteral("Részletezők alapján számított: ") + formats::formatFloat(formats::roundHalfEven(computed), pattern);
}

} // namespace zorvat::db
