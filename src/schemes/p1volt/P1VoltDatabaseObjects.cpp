/*
 * Builds the SQL of the scheme's views as strings and installs them in the database.
 * viewDefinitions() pairs each view name with its create statement, in dependency order. The chain
 * runs from calendar month counts per institution, through headcount and hour averages and
 * per-instructor bases, to the accounted amounts per period. createDatabaseObjects() drops the
 * views in reverse order, recreates them in list order, then adds the MEGALLAP serial-number
 * trigger. The remaining functions read one instructor's row from two of the views and pass EBEV
 * recalculation to the database layer.
 */
#include "P1VoltDatabaseObjects.h"

#include "FindingsGenerators.h"
#include "P1VoltReferenceData.h"

#include <db/Database.h>
#include <db/SerialNumberTrigger.h>

namespace zorvat::p1volt {

namespace {

// These two quoted bounds replace a null BEVIDOKEZD or BEVIDOVEG, so an institution without its
// own period uses this whole range.
const QString periodStart = QStringLiteral("'2007-01-01'");
const QString periodEnd = QStringLiteral("'2007-12-31'");

// Rounding to a count of decimals the same on both engines: through numeric, half away
// from zero, read back as a double.
QString roundTo(const QString &expression, int decimals)
{
    return QStringLiteral("cast(round(cast(%1 as numeric), %2) as double precision)").arg(expression).arg(decimals);
}

QString asDouble(const QString &expression)
{
    return QStringLiteral("cast(%1 as double precision)").arg(expression);
}

// The qualification group of a VEGZETTSEG_ID.
QString qualificationGroup(const QString &column)
{
    // VEGZETTSEG_ID 1 gives group 1, 2 or 3 give group 2, and 4 gives group 3. Any other value, or
    // null, gives null and so matches no group.
    return QStringLiteral("case when %1 = 1 then 1 when %1 in (2, 3) then 2 when %1 = 4 then 3 end").arg(column);
}

// Months of a period counted from per-month day counts M.NAPOK of M.HONAPNAPOK; with
// `started` every touched month counts, else only whole ones.
QString monthCount(const QString &periodCondition, const QString &started)
{
    // Counts the month rows of subquery M that satisfy the period condition. A null HONAP means
    // the left join found no calendar days, and coalesce turns an empty sum into 0. Example: a
    // month with 17 counted days against HONAPNAPOK 31 counts when started holds, and not
    // otherwise.
    return QStringLiteral("coalesce(sum(case when M.HONAP is not null and %1 and (%2 or M.NAPOK = M.HONAPNAPOK) then 1 else 0 end), 0)")
        .arg(periodCondition, started);
}

// Each institution gets two rows. TIPUS 1 counts every month its period touches, and TIPUS 0
// counts only whole months. HOSZAM0P1 is the months of periods 0 and 1 together, used as the
// divisor of the headcount averages. MNAPSZAM sums the working days MUNKANAP per period and
// overall.
QString bevidohomnapSql()
{
    const QString started = QStringLiteral("K.TIPUS = 1");
    QString columns;
    for (int p = 0; p <= 2; ++p)
        columns += QStringLiteral("       %1 as HOSZAM%2,\n").arg(monthCount(QStringLiteral("M.IDOSZAK = %1").arg(p), started)).arg(p);
    columns += QStringLiteral("       %1 as HOSZAM,\n").arg(monthCount(QStringLiteral("1 = 1"), started));
    columns += QStringLiteral("       %1 as HOSZAM0P1,\n").arg(monthCount(QStringLiteral("M.IDOSZAK in (0, 1)"), started));
    for (int p = 0; p <= 2; ++p)
        columns += QStringLiteral("       coalesce(sum(case when M.IDOSZAK = %1 then M.MNAP else 0 end), 0) as MNAPSZAM%1,\n").arg(p);
    columns += QStringLiteral("       coalesce(sum(M.MNAP), 0) as MNAPSZAM\n");
    // The left join keeps institutions whose period has no calendar days, with all counts 0.
    // Grouping on K.TIPUS is what splits each institution into the two rows.
    return QStringLiteral(
               "create view BEVIDOHOMNAP as\n"
               "select I.ID as INTEZM_ID, K.TIPUS,\n%1"
               "from INTEZM I\n"
               "cross join (select 0 as TIPUS union all select 1 as TIPUS) K\n"
               "left join (select I2.ID as INTEZM_ID, N.HONAP, N.IDOSZAK, N.HONAPNAPOK, count(*) as NAPOK, sum(N.MUNKANAP) as MNAP\n"
               "           from INTEZM I2\n"
               "           join NAPTAR N on N.DATUM >= coalesce(I2.BEVIDOKEZD, %2) and N.DATUM <= coalesce(I2.BEVIDOVEG, %3)\n"
               "           group by I2.ID, N.HONAP, N.IDOSZAK, N.HONAPNAPOK) M on M.INTEZM_ID = I.ID\n"
               "group by I.ID, K.TIPUS")
        .arg(columns, periodStart, periodEnd);
}

// Each stem gets a period digit appended to form an EBTANULOLETSZ2 column name, so the spelling
// must match those columns.
const char *const categoryStems[] = {"TANSZERZ", "HIANYSZAK", "SZAKMUNK", "SZAKKOZEP", "EMHALLGATO", "HALLGATO", "KIEGKEPZ"};

// Produces one row per institution: 7 stems × 3 periods = 21 sums, plus CSAKOSSZEF0 and
// CSAKOSSZEF1. An institution without headcount rows gets zeros through the left join.
QString sumAtlagletszSql()
{
    QStringList columns;
    for (const char *stem : categoryStems)
        for (int p = 0; p <= 2; ++p)
            columns << QStringLiteral("coalesce(sum(L.%1%2), 0) as %1%2").arg(QString::fromLatin1(stem)).arg(p);
    columns << QStringLiteral("coalesce(sum(L.CSAKOSSZEF0), 0) as CSAKOSSZEF0") << QStringLiteral("coalesce(sum(L.CSAKOSSZEF1), 0) as CSAKOSSZEF1");
    return QStringLiteral("create view SUM_ATLAGLETSZ as\nselect I.ID as INTEZM_ID, %1\nfrom INTEZM I\n"
                          "left join EBTANULOLETSZ2 L on L.INTEZM_ID = I.ID\ngroup by I.ID")
        .arg(columns.join(QStringLiteral(",\n       ")));
}

// The headcount lines and the column each averages (Part of the notes' column table).
struct HeadcountLine {
    int line;
    const char *column;
};
// Pairs each EBEV line id with the V_ATLAGLETSZ column it is checked against. A suffix of 01 joins
// periods 0 and 1, and 2 means period 2. Both alelteresSql and headcountColumn read this table.
const HeadcountLine headcountLines[] = {
    {54, "TANSZERZ01"}, {55, "TANSZERZ2"},  {56, "HIANYSZAK01"}, {57, "HIANYSZAK2"},   {58, "SZAKMUNK01"},
    {59, "SZAKMUNK2"},  {60, "SZAKKOZEP01"}, {61, "SZAKKOZEP2"}, {62, "CSAKOSSZEF01"}, {63, "HALLGATO01"},
    {64, "HALLGATO2"},  {65, "EMHALLGATO01"}, {66, "EMHALLGATO2"}, {68, "KIEGKEPZ01"},
};

// V_ATLAGLETSZ: per institution the average of every line column.
QString averageHeadcountsSql()
{
    QStringList columns;
    for (const HeadcountLine &h : headcountLines) {
        const QString column = QString::fromLatin1(h.column);
        QString expression;
        // A period-2 column is a plain sum with no month weighting.
        if (column.endsWith(QLatin1Char('2'))) {
            expression = QStringLiteral("coalesce(sum(L.%1), 0)").arg(column);
        } else {
            // Cutting the two-character suffix 01 gives the stem. CSAKOSSZEF and EMHALLGATO add
            // their two periods. The other stems weight each period by its whole months from the
            // TIPUS 0 row: 10 over 4 months and 20 over 2 months give (40 + 40) / 6 = 13.33. Zero
            // months give 0 instead of a division by zero, and * 1.0 keeps integer sums from
            // dividing as integers.
            const QString stem = column.left(column.size() - 2);
            if (stem == QLatin1String("CSAKOSSZEF") || stem == QLatin1String("EMHALLGATO"))
                expression = QStringLiteral("coalesce(sum(L.%1), 0) + coalesce(sum(L.%2), 0)").arg(stem + QLatin1Char('0'), stem + QLatin1Char('1'));
            else
                expression = QStringLiteral("case when B.HOSZAM0P1 = 0 then 0 else (coalesce(sum(L.%1), 0) * B.HOSZAM0 + "
                                            "coalesce(sum(L.%2), 0) * B.HOSZAM1) * 1.0 / B.HOSZAM0P1 end")
                                 .arg(stem + QLatin1Char('0'), stem + QLatin1Char('1'));
        }
        columns << QStringLiteral("%1 as %2").arg(asDouble(expression), column);
    }
    // The B columns are in the group by because they appear outside the aggregates. Every
    // institution has a TIPUS 0 row, so the inner join drops none.
    return QStringLiteral("create view V_ATLAGLETSZ as\nselect I.ID as INTEZM_ID, %1\nfrom INTEZM I\n"
                          "join BEVIDOHOMNAP B on B.INTEZM_ID = I.ID and B.TIPUS = 0\n"
                          "left join EBTANULOLETSZ2 L on L.INTEZM_ID = I.ID\n"
                          "group by I.ID, B.HOSZAM0, B.HOSZAM1, B.HOSZAM0P1")
        .arg(columns.join(QStringLiteral(",\n       ")));
}

// Produces one row per EBEV line listed in headcountLines. The CASE picks that line's average
// column: ALERTEK is the value as is, and ALERTEK2T is the same CASE rounded to two decimals,
// which MaximumRules reads by BEVSOR (the line's CIMKE). A null ELLENORZENDO reads as 0.
QString alelteresSql()
{
    QString cases = QStringLiteral("case E.EBEVSZOV_ID");
    QStringList ids;
    for (const HeadcountLine &h : headcountLines) {
        cases += QStringLiteral(" when %1 then A.%2").arg(h.line).arg(QString::fromLatin1(h.column));
        ids << QString::number(h.line);
    }
    cases += QStringLiteral(" end");
    return QStringLiteral("create view ALELTERES as\n"
                          "select E.INTEZM_ID, S.CIMKE as BEVSOR, E.EBEVSZOV_ID, coalesce(E.ELLENORZENDO, 0) as EBERTEK,\n"
                          "       %1 as ALERTEK, %2 as ALERTEK2T\n"
                          "from EBEV E\n"
                          "join EBEVSZOV S on S.ID = E.EBEVSZOV_ID\n"
                          "join V_ATLAGLETSZ A on A.INTEZM_ID = E.INTEZM_ID\n"
                          "where E.EBEVSZOV_ID in (%3)")
        .arg(cases, roundTo(cases, 2), ids.join(QStringLiteral(", ")));
}

// Per instructor, only whole months count, because the started condition 1 = 0 is never true. The
// calendar is clipped both to the institution's period and to his VALTOZASKEZD–VALTOZASVEG range,
// where a null bound leaves that side open. An instructor starting mid-month therefore loses that
// month, and one with no days keeps a row of zeros.
QString serviceMonthsSql()
{
    const QString whole = QStringLiteral("1 = 0");
    QString columns;
    for (int p = 0; p <= 2; ++p)
        columns += QStringLiteral("       %1 as HOSZAM%2,\n").arg(monthCount(QStringLiteral("M.IDOSZAK = %1").arg(p), whole)).arg(p);
    columns += QStringLiteral("       %1 as HOSZAM\n").arg(monthCount(QStringLiteral("1 = 1"), whole));
    return QStringLiteral(
               "create view V_DLGTELJHO as\n"
               "select D.ID as DOLGOZO_ID, D.INTEZM_ID,\n%1"
               "from DOLGOZO D\n"
               "left join (select D2.ID as DOLGOZO_ID, N.HONAP, N.IDOSZAK, N.HONAPNAPOK, count(*) as NAPOK\n"
               "           from DOLGOZO D2\n"
               "           join INTEZM I on I.ID = D2.INTEZM_ID\n"
               "           join NAPTAR N on N.DATUM >= coalesce(I.BEVIDOKEZD, %2) and N.DATUM <= coalesce(I.BEVIDOVEG, %3)\n"
               "                and (D2.VALTOZASKEZD is null or N.DATUM >= D2.VALTOZASKEZD)\n"
               "                and (D2.VALTOZASVEG is null or N.DATUM <= D2.VALTOZASVEG)\n"
               "           group by D2.ID, N.HONAP, N.IDOSZAK, N.HONAPNAPOK) M on M.DOLGOZO_ID = D.ID\n"
               "group by D.ID, D.INTEZM_ID")
        .arg(columns, periodStart, periodEnd);
}

// Computes average daily hours: each period's hours are weighted by its whole months, then divided
// by 8 × all months. Hours 4 and 8 over 6 months each give (24 + 48) / (8 × 12) = 0.75. No months
// give 0. V_DLGTELJHO has a row for every DOLGOZO, so the inner join drops none.
QString hourAverageSql()
{
    return QStringLiteral(
        "create view V_DLGORAATLAG as\n"
        "select D.ID as DOLGOZO_ID, D.INTEZM_ID, D.VEGZETTSEG_ID, D.DOLGMINOS_ID,\n"
        "       case when T.HOSZAM > 0 then (coalesce(D.ORAKSZAMA0, 0) * T.HOSZAM0 + coalesce(D.ORAKSZAMA1, 0) * T.HOSZAM1 +\n"
        "                                    coalesce(D.ORAKSZAMA2, 0) * T.HOSZAM2) * 1.0 / (8 * T.HOSZAM)\n"
        "            else 0 end as ORAATLAG\n"
        "from DOLGOZO D\n"
        "join V_DLGTELJHO T on T.DOLGOZO_ID = D.ID");
}

// Produces three rows per institution, one per qualification group. Each row sums ORAATLAG over
// the group's instructors whose average is positive and whose DOLGMINOS_ID is not 3; a null
// DOLGMINOS_ID counts as 0 and is kept. The filters sit in the join condition rather than in
// where, so a group without such instructors still has its row, with 0.
QString averageInstructorsSql()
{
    return QStringLiteral(
               "create view V_DATLLETSZ as\n"
               "select I.ID as INTEZM_ID, G.VEGZETTSEG,\n"
               "       %1 as ORAATLAG\n"
               "from INTEZM I\n"
               "cross join (select 1 as VEGZETTSEG union all select 2 union all select 3) G\n"
               "left join V_DLGORAATLAG O on O.INTEZM_ID = I.ID and O.ORAATLAG > 0 and coalesce(O.DOLGMINOS_ID, 0) <> 3\n"
               "     and %2 = G.VEGZETTSEG\n"
               "group by I.ID, G.VEGZETTSEG")
        .arg(asDouble(QStringLiteral("coalesce(sum(O.ORAATLAG), 0)")), qualificationGroup(QStringLiteral("O.VEGZETTSEG_ID")));
}

// A line-difference view over EBEV lines first..first+2, the group being line − offset.
QString groupLinesSql(const QString &name, int first, int offset, const QString &source, const QString &value,
                      const QString &alertek)
{
    return QStringLiteral("create view %1 as\n"
                          "select E.INTEZM_ID, S.CIMKE as BEVSOR, E.EBEVSZOV_ID, coalesce(E.ELLENORZENDO, 0) as EBERTEK,\n"
                          "       %2 as ALERTEK, %3 as ALERTEK2T\n"
                          "from EBEV E\n"
                          "join EBEVSZOV S on S.ID = E.EBEVSZOV_ID\n"
                          "left join (select INTEZM_ID, VEGZETTSEG, %4 as ERTEK from %5 group by INTEZM_ID, VEGZETTSEG) X\n"
                          "     on X.INTEZM_ID = E.INTEZM_ID and X.VEGZETTSEG = E.EBEVSZOV_ID - %6\n"
                          "where E.EBEVSZOV_ID between %7 and %8")
        .arg(name, alertek, roundTo(QStringLiteral("coalesce(X.ERTEK, 0)"), 2), value, source)
        .arg(offset)
        .arg(first)
        .arg(first + 2);
}

// One row per group an instructor teaches (as instructor 1, 2 or 3): the group's
// headcount per period, at most the group size, and his days.
QString groupInstructorsSql()
{
    // Computes one period's headcount from every stem but HIANYSZAK, plus CSAKOSSZEF for periods 0
    // and 1 only. The total is capped at ASZELTERLETSZ, or at 8 when that is null or 0, so a total
    // of 11 with ASZELTERLETSZ 0 gives 8.
    auto headcount = [](int p) {
        QStringList parts;
        for (const char *stem : categoryStems)
            if (QLatin1String(stem) != QLatin1String("HIANYSZAK"))
                parts << QStringLiteral("coalesce(L.%1%2, 0)").arg(QString::fromLatin1(stem)).arg(p);
        if (p < 2)
            parts << QStringLiteral("coalesce(L.CSAKOSSZEF%1, 0)").arg(p);
        const QString total = parts.join(QStringLiteral(" + "));
        const QString size = QStringLiteral("coalesce(nullif(L.ASZELTERLETSZ, 0), 8)");
        return QStringLiteral("case when %1 > %2 then %2 else %1 end").arg(total, size);
    };
    QStringList branches;
    // Builds one union branch per instructor slot 1–3 of a group row, kept only when that slot's
    // DOLGOZO id is above 0. Union all keeps each slot and each group as a separate row for the
    // same instructor. %1 is the slot, %2–%4 are the headcounts, and %5–%7 are the period digits
    // of the GYAKORASZ day columns.
    for (int n = 1; n <= 3; ++n)
        branches << QStringLiteral("select L.INTEZM_ID, L.DOLGOZO%1_ID as DOLGOZO_ID, %2 as LSZ0, %3 as LSZ1, %4 as LSZ2,\n"
                                   "       coalesce(L.GYAKORASZ%1%5, 0) as NAP0, coalesce(L.GYAKORASZ%1%6, 0) as NAP1, "
                                   "coalesce(L.GYAKORASZ%1%7, 0) as NAP2\n"
                                   "from EBTANULOLETSZ2 L where L.DOLGOZO%1_ID > 0")
                        .arg(n)
                        .arg(headcount(0), headcount(1), headcount(2))
                        .arg(0)
                        .arg(1)
                        .arg(2);
    return QStringLiteral("create view V_CSOPOKTATO as\n") + branches.join(QStringLiteral("\nunion all\n"));
}

// For each instructor, LSZ sums his groups' headcounts per period, and TENYEZO3 is the period's
// whole months. GYAKNAPARANY is the share of the period's working days his group days cover,
// capped at 1 and rounded to four decimals. For example, 30 days against 60 give 0.5, 70 against
// 60 give 1, and a period without working days gives 0.
QString instructorBaseSql()
{
    QStringList columns;
    for (int p = 0; p <= 2; ++p)
        columns << QStringLiteral("sum(C.LSZ%1) as LSZ%1").arg(p);
    for (int p = 0; p <= 2; ++p)
        columns << QStringLiteral("B.HOSZAM%1 as TENYEZO3%1").arg(p);
    for (int p = 0; p <= 2; ++p)
        columns << QStringLiteral("case when B.MNAPSZAM%1 > 0 then %2 else 0 end as GYAKNAPARANY%1")
                       .arg(p)
                       .arg(roundTo(QStringLiteral("case when sum(C.NAP%1) >= B.MNAPSZAM%1 then 1.0 else sum(C.NAP%1) * 1.0 / B.MNAPSZAM%1 end").arg(p), 4));
    // Only VEGZETTSEG_ID 1–4 pass, so the group is never null. The DOLGOZO join also requires the
    // instructor to belong to the group row's institution.
    return QStringLiteral("create view V_DELSZALAP as\n"
                          "select C.INTEZM_ID, C.DOLGOZO_ID, %1 as VEGZETTSEG, O.ORAATLAG,\n       %2\n"
                          "from V_CSOPOKTATO C\n"
                          "join DOLGOZO D on D.ID = C.DOLGOZO_ID and D.INTEZM_ID = C.INTEZM_ID\n"
                          "join BEVIDOHOMNAP B on B.INTEZM_ID = C.INTEZM_ID and B.TIPUS = 0\n"
                          "join V_DLGORAATLAG O on O.DOLGOZO_ID = D.ID\n"
                          "where D.VEGZETTSEG_ID between 1 and 4\n"
                          "group by C.INTEZM_ID, C.DOLGOZO_ID, D.VEGZETTSEG_ID, O.ORAATLAG, B.HOSZAM0, B.HOSZAM1, B.HOSZAM2,\n"
                          "         B.MNAPSZAM0, B.MNAPSZAM1, B.MNAPSZAM2")
        .arg(qualificationGroup(QStringLiteral("D.VEGZETTSEG_ID")), columns.join(QStringLiteral(",\n       ")));
}

// Gives the multiplier of a qualification group: 1 gives 3.0, 2 gives 4.0, and any other group
// 4.5.
const QString multiplier = QStringLiteral("case A.VEGZETTSEG when 1 then 3.0 when 2 then 4.0 else 4.5 end");

// One period's amount, rounded to a whole number, is headcount × day share × months × 65 500 ×
// multiplier / 12. For example, LSZ 8, share 0.5 and 4 months in group 1 give 16 × 65 500 × 3 / 12
// = 262 000.
QString periodAmount(int p)
{
    return roundTo(QStringLiteral("A.LSZ%1 * A.GYAKNAPARANY%1 * A.TENYEZO3%1 * 65500 * %2 / 12").arg(p).arg(multiplier), 0);
}

// Gives each instructor his accounted headcount for period p (headcount × day share), the period's
// months and its amount.
QString periodViewSql(int p)
{
    return QStringLiteral("create view V_DELSZLETSZAM%1 as\n"
                          "select A.INTEZM_ID, A.DOLGOZO_ID, A.VEGZETTSEG, A.ORAATLAG, %2 as ELSZLETSZAM,\n"
                          "       A.TENYEZO3%1 as TENYEZO3, %3 as ELSZOSSZEG\n"
                          "from V_DELSZALAP A")
        .arg(p)
        .arg(asDouble(QStringLiteral("A.LSZ%1 * A.GYAKNAPARANY%1").arg(p)), periodAmount(p));
}

// ELSZOSSZEG adds the three already rounded period amounts. ALERTEK2T is the accounted headcount
// averaged over the months: 8 × 4 × 0.5 + 6 × 6 × 1 = 52 over 10 months gives 5.2. No months in
// any period give 0.
QString accountedHeadcountSql()
{
    const QString weights = QStringLiteral("(A.TENYEZO30 + A.TENYEZO31 + A.TENYEZO32)");
    const QString weighted = QStringLiteral("(A.LSZ0 * A.TENYEZO30 * A.GYAKNAPARANY0 + A.LSZ1 * A.TENYEZO31 * A.GYAKNAPARANY1 + "
                                            "A.LSZ2 * A.TENYEZO32 * A.GYAKNAPARANY2)");
    return QStringLiteral("create view V_DELSZLETSZAM as\n"
                          "select A.INTEZM_ID, A.DOLGOZO_ID, A.VEGZETTSEG, A.ORAATLAG, A.LSZ0, A.LSZ1, A.LSZ2,\n"
                          "       A.TENYEZO30, A.TENYEZO31, A.TENYEZO32, A.GYAKNAPARANY0, A.GYAKNAPARANY1, A.GYAKNAPARANY2,\n"
                          "       %1 + %2 + %3 as ELSZOSSZEG,\n"
                          "       case when %4 > 0 then %5 else 0 end as ALERTEK2T\n"
                          "from V_DELSZALAP A")
        .arg(periodAmount(0), periodAmount(1), periodAmount(2), weights,
             roundTo(QStringLiteral("%1 * 1.0 / %2").arg(weighted, weights), 2));
}

} // namespace

// Returns the V_ATLAGLETSZ column of a headcount line, or an empty string for a line not in the
// table.
QString headcountColumn(int line)
{
    for (const HeadcountLine &h : headcountLines)
        if (h.line == line)
            return QString::fromLatin1(h.column);
    return {};
}

// DALELTERES shows its group sums of average hours rounded to whole numbers, while DELSZLETSZAM
// shows its accounted-headcount sums unrounded.
QList<QPair<QString, QString>> viewDefinitions()
{
    // In creation order: a view after the views it reads.
    return {
        {QStringLiteral("BEVIDOHOMNAP"), bevidohomnapSql()},
        {QStringLiteral("SUM_ATLAGLETSZ"), sumAtlagletszSql()},
        {QStringLiteral("V_ATLAGLETSZ"), averageHeadcountsSql()},
        {QStringLiteral("ALELTERES"), alelteresSql()},
        {QStringLiteral("V_DLGTELJHO"), serviceMonthsSql()},
        {QStringLiteral("V_DLGORAATLAG"), hourAverageSql()},
        {QStringLiteral("V_DATLLETSZ"), averageInstructorsSql()},
        {QStringLiteral("DALELTERES"),
         groupLinesSql(QStringLiteral("DALELTERES"), 71, 70, QStringLiteral("V_DATLLETSZ"), QStringLiteral("sum(ORAATLAG)"),
                       roundTo(QStringLiteral("coalesce(X.ERTEK, 0)"), 0))},
        {QStringLiteral("V_CSOPOKTATO"), groupInstructorsSql()},
        {QStringLiteral("V_DELSZALAP"), instructorBaseSql()},
        {QStringLiteral("V_DELSZLETSZAM0"), periodViewSql(0)},
        {QStringLiteral("V_DELSZLETSZAM1"), periodViewSql(1)},
        {QStringLiteral("V_DELSZLETSZAM2"), periodViewSql(2)},
        {QStringLiteral("V_DELSZLETSZAM"), accountedHeadcountSql()},
        {QStringLiteral("DELSZLETSZAM"),
         groupLinesSql(QStringLiteral("DELSZLETSZAM"), 75, 74, QStringLiteral("V_DELSZLETSZAM"), QStringLiteral("sum(ALERTEK2T)"),
                       asDouble(QStringLiteral("coalesce(X.ERTEK, 0)")))},
    };
}

Status createDatabaseObjects(db::Database &database)
{
    const auto views = viewDefinitions();
    // Views are dropped from last to first, so each view is dropped before the views it reads. "if
    // exists" lets a database that lacks some views pass this step.
    for (auto it = views.crbegin(); it != views.crend(); ++it)
        if (Status s = database.executeRaw(QStringLiteral("drop view if exists %1").arg(it->first)); !s)
            return s;
    // Creation follows list order. The first failure stops the loop, and its message is prefixed
    // with the view's name; the later views are left uncreated.
    for (const auto &[name, sql] : views)
        if (Status s = database.executeRaw(sql); !s)
            return Error{name + QStringLiteral(": ") + s.message()};
    // The trigger is created only after every view was created.
    return db::createSerialNumberTrigger(database, QStringLiteral("MEGALLAP"));
}

Status recalcEBEV(db::Database &database, int institutionId)
{
    // Hands one institution's recalculation to the database layer, together with the scheme's
    // declaration tables and line totals.
    return db::recalculateSettlement(database, declarationTables(), institutionId, lineTotals());
}

Result<ServiceMonths> dlgTeljHo(db::Database &database, int instructorId)
{
    // An instructor without a row yields a default ServiceMonths. The four values are read by
    // position, in the select's column order.
    auto q = database.query(QStringLiteral("select HOSZAM0, HOSZAM1, HOSZAM2, HOSZAM from V_DLGTELJHO where DOLGOZO_ID=:DlgID"),
                            {{QStringLiteral("DlgID"), instructorId}});
    if (!q)
        return q.error();
    ServiceMonths m;
    QSqlQuery &row = q.value();
    if (row.next())
        m = {row.value(0).toInt(), row.value(1).toInt(), row.value(2).toInt(), row.value(3).toInt()};
    return m;
}

Result<double> dlgOraAtlag(db::Database &database, int instructorId)
{
    auto v = database.scalar(QStringLiteral("select ORAATLAG from V_DLGORAATLAG where DOLGOZO_ID=:DlgID"),
                             {{QStringLiteral("DlgID"), instructorId}});
    if (!v)
        return v.error();
    return v->toDouble();
}

} // namespace zorvat::p1volt
