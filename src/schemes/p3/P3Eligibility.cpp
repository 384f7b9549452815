/*
 * Decides whether a Program #3 institution is eligible from its activity code and two sets of
 * three headcounts, keeping the share and count checks of each date as a DateCheck. read() loads
 * the INTEZM columns into a map with upper-case keys, and fromRow() turns them into ints.
 * compute() trims the activity and runs checkDate for each date. reasons() and
 * switchedOffMessage() turn the resulting flags into Hungarian texts.
 */
#include "P3Eligibility.h"

#include <core/Formats.h>
#include <db/Database.h>

#include <QSqlQuery>
#include <QSqlRecord>

namespace zorvat::p3 {

namespace {

// The share T · 10000 / S in hundredths of a per cent, rounded half to even, in integers
// so that 70.00 % is exactly 7000.
qint64 hundredthsOfPercent(qint64 part, qint64 whole)
{
    // Also guards the division: with no pupils at all the share is 0, which fails the 70 %
    // minimum.
    if (whole <= 0)
        return 0;
    const qint64 numerator = part * 10000;
    qint64 quotient = numerator / whole;
    qint64 remainder = numerator % whole;
    // Turns truncation toward zero into floor division for negative parts, keeping the remainder
    // in [0, whole).
    if (remainder < 0) {
        remainder += whole;
        --quotient;
    }
    // Ties go to the even quotient. 1 of 3 gives 3333 with remainder 1, below half, so it stays
    // 3333. 2 of 3 gives 6666 with remainder 2, above half, so 6667. 3 of 20000 gives 1 with
    // remainder 10000, an exact half with an odd quotient, so 2.
    if (2 * remainder > whole || (2 * remainder == whole && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

// A missing or null column converts to 0.
int intOf(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toInt();
}

constexpr qint64 minimumRatio = 7000; // 70.00 %
constexpr int minimumContracts = 25;

// With only secondFails set, or with neither, it returns the second date.
QString failingDates(bool firstFails, bool secondFails)
{
    if (firstFails && secondFails)
        return Eligibility::firstDate + QStringLiteral(" és ") + Eligibility::secondDate;
    return firstFails ? Eligibility::firstDate : Eligibility::secondDate;
}

} // namespace

const QString Eligibility::firstDate = QStringLiteral("2007.09.15");
const QString Eligibility::secondDate = QStringLiteral("2008.02.15");
const QString Eligibility::notEligibleMessage =
    QStringLiteral("Az aktuális beállítás NEM JOGOSULT, így nincs szükség ellenőrzésre.");

QString DateCheck::ratioText() const
{
    return formats::formatFloat(ratio(), QStringLiteral("0.00")) + QStringLiteral(" %");
}

QString DateCheck::headcountText() const
{
    return QString::number(contracts) + QStringLiteral(" fő");
}

DateCheck Eligibility::checkDate(const DateHeadcounts &h)
{
    DateCheck c;
    // The whole is summed in qint64, so the three ints cannot overflow before the division; {10,
    // 5, 35} gives 35 × 10000 / 50 = 7000, which passes.
    c.ratioHundredths = hundredthsOfPercent(h.contracts, qint64(h.masters) + h.others + h.contracts);
    c.ratioPasses = c.ratioHundredths >= minimumRatio;
    c.contracts = h.contracts;
    c.headcountPasses = h.contracts >= minimumContracts;
    return c;
}

Eligibility Eligibility::compute(const QString &activity, const DateHeadcounts &first, const DateHeadcounts &second)
{
    Eligibility e;
    e.activity = activity.trimmed();
    // Compared after trimming, so "8042 " passes too.
    e.activityPasses = e.activity == QLatin1String("8042") || e.activity == QLatin1String("8532");
    e.first = checkDate(first);
    e.second = checkDate(second);
    return e;
}

Eligibility Eligibility::fromRow(const QVariantMap &row)
{
    return compute(row.value(QStringLiteral("FT_TEAOR_ID")).toString(),
                   {intOf(row, "FT_MLETSZ1"), intOf(row, "FT_ELETSZ1"), intOf(row, "FT_TLETSZ1")},
                   {intOf(row, "FT_MLETSZ2"), intOf(row, "FT_ELETSZ2"), intOf(row, "FT_TLETSZ2")});
}

Result<Eligibility> Eligibility::read(db::Database &database, int institutionId)
{
    auto query = database.query(QStringLiteral("select FT_TEAOR_ID, FT_MLETSZ1, FT_ELETSZ1, FT_TLETSZ1, FT_MLETSZ2, FT_ELETSZ2, "
                                               "FT_TLETSZ2 from INTEZM where ID=:I"),
                                {{QStringLiteral("I"), institutionId}});
    if (!query)
        return query.error();
    QVariantMap row;
    // An unknown ID leaves the map empty; fromRow then gives an empty activity and all-zero
    // headcounts, which fail every check.
    if (query.value().next()) {
        const QSqlRecord record = query.value().record();
        // Keys are upper-cased because fromRow looks columns up by their upper-case names,
        // whatever case the driver reports.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toUpper(), record.value(i));
    }
    if (Status s = db::Database::readEnd(query.value()); !s)
        return s.error();
    return fromRow(row);
}

QString Eligibility::reasons() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (!activityPasses)
        text += QStringLiteral("- főtevékenység TEÁOR nem 8042 vagy 8532") + crlf;
    // A single line covers both dates; when both fail, their dates are joined with " és ".
    if (!first.ratioPasses || !second.ratioPasses)
        text += QStringLiteral("- a tanulószerződéssel rendelkező tanulók (hallgatók) létszám aránya (")
            + failingDates(!first.ratioPasses, !second.ratioPasses) + QStringLiteral(") 70% alatti") + crlf;
    if (!first.headcountPasses || !second.headcountPasses)
        text += QStringLiteral("- a tanulószerződéssel rendelkező tanulók (hallgatók) létszáma (")
            + failingDates(!first.headcountPasses, !second.headcountPasses) + QStringLiteral(") nem éri el a 25 főt") + crlf;
    return text;
}

QString Eligibility::switchedOffMessage(bool firstOn, bool secondOn)
{
    QString which;
    if (!firstOn && !secondOn)
        which = QStringLiteral("mindkét időpont");
    else if (!firstOn)
        which = QStringLiteral("I. félév");
    else
        which = QStringLiteral("II. félév");
    return QStringLiteral("Támogatásra való jogosultság KIKAPCSOLVA (") + which + QStringLiteral(")!");
}

} // namespace zorvat::p3
