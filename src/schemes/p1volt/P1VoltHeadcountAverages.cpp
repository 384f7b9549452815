/*
 * Builds the SQL text of the two headcount-average views from column stems, then drops and
 * re-creates the views. periodSum expands one stem into its period columns, categorySum adds
 * several stems inside parentheses, and average divides such a sum by 3 and rounds it.
 */
#include "P1VoltHeadcountAverages.h"

#include <db/Database.h>

#include <QStringList>

namespace zorvat::p1volt {

namespace {

// "coalesce(sum(L.X0), 0) + coalesce(sum(L.X1), 0) + …" over the periods the stem has.
QString periodSum(const char *stem)
{
    const QString s = QString::fromLatin1(stem);
    // CSAKOSSZEF has columns only for periods 0 and 1 in EBTANULOLETSZ2, while every other stem
    // has 0 to 2; so periodSum("CSAKOSSZEF") gives two terms and periodSum("TANSZERZ") three.
    const int periods = s == QLatin1String("CSAKOSSZEF") ? 2 : 3;
    QStringList parts;
    for (int p = 0; p < periods; ++p)
        parts << QStringLiteral("coalesce(sum(L.%1%2), 0)").arg(s).arg(p);
    return parts.join(QStringLiteral(" + "));
}

QString categorySum(std::initializer_list<const char *> stems)
{
    QStringList parts;
    for (const char *stem : stems)
        parts << periodSum(stem);
    return QStringLiteral("(") + parts.join(QStringLiteral(" + ")) + QStringLiteral(")");
}

// The average of a three-period sum, rounded to 2 decimals in decimal arithmetic.
QString average(const QString &sum)
{
    // The divisor stays 3 even for CSAKOSSZEF, so its two periods are spread over the whole year;
    // the numeric cast makes the rounding decimal before the result goes back to double.
    return QStringLiteral("cast(round(cast(%1 as numeric) / 3.0, 2) as double precision)").arg(sum);
}

} // namespace

QString headcountAveragesSql()
{
    const QString tansz = categorySum({"TANSZERZ"});
    const QString em = categorySum({"EMHALLGATO"});
    const QString egyeb = categorySum({"SZAKMUNK", "SZAKKOZEP", "CSAKOSSZEF", "HALLGATO", "KIEGKEPZ"});
    // OSSZ averages the three unrounded sums joined together, so it can differ in the last decimal
    // from TANSZ + EM + EGYEB.
    return QStringLiteral("create view OKJATLAGLETSZAM as\n"
                          "select L.INTEZM_ID, L.OKJ_ID,\n"
                          "       %1 as TANSZ,\n       %2 as EM,\n       %3 as EGYEB,\n       %4 as OSSZ\n"
                          "from EBTANULOLETSZ2 L\n"
                          "group by L.INTEZM_ID, L.OKJ_ID")
        .arg(average(tansz), average(em), average(egyeb), average(tansz + QStringLiteral(" + ") + em + QStringLiteral(" + ") + egyeb));
}

QString inspectedHeadcountAveragesSql()
{
    return QStringLiteral(
        "create view OI_OKJATLAGLETSZAM as\n"
        "select A.OKJ_ID, sum(A.TANSZ) as TANSZ, sum(A.EM) as EM, sum(A.EGYEB) as EGYEB, sum(A.OSSZ) as OSSZ\n"
        "from OKJATLAGLETSZAM A\n"
        "join INTEZM I on I.ID = A.INTEZM_ID and I.SZERZSZ1 is not null\n"
        "join (select E.INTEZM_ID, sum(abs(S.SZAMITOTT - 1)) as SZAM, sum(case when E.ELLENORZOTT = 1 then 1 else 0 end) as ELL\n"
        "      from EBEV E join EBEVSZOV S on S.ID = E.EBEVSZOV_ID group by E.INTEZM_ID) C\n"
        "  on C.INTEZM_ID = A.INTEZM_ID and C.SZAM > 0 and C.ELL > 0\n"
        "group by A.OKJ_ID");
}

Status createHeadcountAverageViews(db::Database &database)
{
    // OI_OKJATLAGLETSZAM reads OKJATLAGLETSZAM, so it is dropped first and created last.
    for (const char *view : {"OI_OKJATLAGLETSZAM", "OKJATLAGLETSZAM"})
        if (Status s = database.executeRaw(QStringLiteral("drop view if exists %1").arg(QString::fromLatin1(view))); !s)
            return s;
    if (Status s = database.executeRaw(headcountAveragesSql()); !s)
        return s;
    return database.executeRaw(inspectedHeadcountAveragesSql());
}

} // namespace zorvat::p1volt
