// The database objects of the declaration against figures computed by hand.
#include "P1VoltTestDatabase.h"

#include <schemes/p1volt/P1VoltDatabaseObjects.h>

#include <QSqlQuery>
#include <QSqlRecord>

namespace zorvat::test {
namespace {

// The institution under test; several SQL strings below write 7 literally and must match it.
constexpr int inst = 7;

// Before each test, SetUp inserts the institution and its declaration lines, which the views and
// tables queried below read.
class P1VoltDatabaseObjectsTest : public P1VoltDatabaseTest {
protected:
    void SetUp() override
    {
        P1VoltDatabaseTest::SetUp();
        insertInstitution(inst);
        insertLines(inst);
    }

    // Returns the first result row as a map keyed by upper-cased column names, so lookups do not
    // depend on how an engine cases its column names. A failed query is reported non-fatally and
    // yields an empty map, so later value() checks read null or 0.
    QVariantMap row(const QString &sql, const QVariantMap &parameters = {})
    {
        auto q = db().query(sql, parameters);
        EXPECT_TRUE(q.isOk()) << q.message().toStdString();
        QVariantMap values;
        if (!q)
            return values;
        QSqlQuery &query = q.value();
        if (query.next())
            for (int i = 0; i < query.record().count(); ++i)
                values.insert(query.record().fieldName(i).toUpper(), query.value(i));
        return values;
    }

    // The BEVIDOHOMNAP row of one kind for the institution. Kind 0 counts whole months and kind 1
    // counts started months, as the mid-March test shows.
    QVariantMap monthsOf(int kind)
    {
        return row(QStringLiteral("select * from BEVIDOHOMNAP where INTEZM_ID=:I and TIPUS=:T"),
                   {{QStringLiteral("I"), inst}, {QStringLiteral("T"), kind}});
    }

    // Instructor 1: qualification 2 (group 2), 8, 6, 4 hours; instructor 2: qualification
    // 4 (group 3), 8 hours, employed 1 May to 15 October; instructor 3: qualification 3,
    // capacity 3. One group row taught by instructor 1.
    void insertInstructorsAndGroup()
    {
        // The returned IDs are kept in m_i1..m_i3 so the tests can query per instructor.
        m_i1 = insertRow(QStringLiteral("DOLGOZO"), {{QStringLiteral("INTEZM_ID"), inst}, {QStringLiteral("NEV"), QStringLiteral("Első")},
                                                     {QStringLiteral("VEGZETTSEG_ID"), 2}, {QStringLiteral("DOLGMINOS_ID"), 1},
                                                     {QStringLiteral("ORAKSZAMA0"), 8}, {QStringLiteral("ORAKSZAMA1"), 6},
                                                     {QStringLiteral("ORAKSZAMA2"), 4}});
        m_i2 = insertRow(QStringLiteral("DOLGOZO"), {{QStringLiteral("INTEZM_ID"), inst}, {QStringLiteral("NEV"), QStringLiteral("Második")},
                                                     {QStringLiteral("VEGZETTSEG_ID"), 4}, {QStringLiteral("DOLGMINOS_ID"), 1},
                                                     {QStringLiteral("ORAKSZAMA0"), 8}, {QStringLiteral("ORAKSZAMA1"), 8},
                                                     {QStringLiteral("ORAKSZAMA2"), 8},
                                                     {QStringLiteral("VALTOZASKEZD"), dateValue(QDate(2007, 5, 1))},
                                                     {QStringLiteral("VALTOZASVEG"), dateValue(QDate(2007, 10, 15))}});
        m_i3 = insertRow(QStringLiteral("DOLGOZO"), {{QStringLiteral("INTEZM_ID"), inst}, {QStringLiteral("NEV"), QStringLiteral("Harmadik")},
                                                     {QStringLiteral("VEGZETTSEG_ID"), 3}, {QStringLiteral("DOLGMINOS_ID"), 3},
                                                     {QStringLiteral("ORAKSZAMA0"), 8}, {QStringLiteral("ORAKSZAMA1"), 8},
                                                     {QStringLiteral("ORAKSZAMA2"), 8}});
        // Group row 1 carries period 0 and 1 headcounts and is taught by instructor 1. GYAKORASZ10
        // = 43 and GYAKORASZ11 = 20 become the day ratios 43/86 and 20/89. ASZELTERLETSZ = 8 caps
        // period 1's 9 pupils at 8.
        insertRow(QStringLiteral("EBTANULOLETSZ2"),
                  {{QStringLiteral("INTEZM_ID"), inst}, {QStringLiteral("TANCSOP_ID"), 1}, {QStringLiteral("OKJ_ID"), QStringLiteral("33 521 01")},
                   {QStringLiteral("TANSZERZ0"), 3}, {QStringLiteral("TANSZERZ1"), 6}, {QStringLiteral("HIANYSZAK0"), 1},
                   {QStringLiteral("HIANYSZAK1"), 2}, {QStringLiteral("CSAKOSSZEF0"), 2}, {QStringLiteral("CSAKOSSZEF1"), 1},
                   {QStringLiteral("EMHALLGATO0"), 1}, {QStringLiteral("EMHALLGATO1"), 2}, {QStringLiteral("ASZELTERLETSZ"), 8},
                   {QStringLiteral("DOLGOZO1_ID"), m_i1}, {QStringLiteral("GYAKORASZ10"), 43}, {QStringLiteral("GYAKORASZ11"), 20},
                   {QStringLiteral("SPECOKTTIP_ID"), 1}});
        // Group row 2 has only period 2 figures and no instructor, so it affects the period 2 sums
        // and averages but no instructor's accounted headcount.
        insertRow(QStringLiteral("EBTANULOLETSZ2"),
                  {{QStringLiteral("INTEZM_ID"), inst}, {QStringLiteral("TANCSOP_ID"), 2}, {QStringLiteral("OKJ_ID"), QStringLiteral("54 481 01")},
                   {QStringLiteral("TANSZERZ2"), 10}, {QStringLiteral("HALLGATO2"), 5}, {QStringLiteral("SPECOKTTIP_ID"), 1}});
    }

    int m_i1 = 0, m_i2 = 0, m_i3 = 0;
};

// The default period gives 4 months per period, so HOSZAM = 12 and HOSZAM0P1 = 4 + 4 = 8.
// MNAPSZAM2 is September–December 2007: 20 + 23 + 22 + 21 = 86, and the year is 86 + 89 + 86 =
// 261.
TEST_P(P1VoltDatabaseObjectsTest, DefaultPeriodHasFourMonthsAndTheWorkingDaysOfEachPeriod)
{
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const QVariantMap m = monthsOf(kind);
        EXPECT_EQ(m.value(QStringLiteral("HOSZAM0")).toInt(), 4);
        EXPECT_EQ(m.value(QStringLiteral("HOSZAM1")).toInt(), 4);
        EXPECT_EQ(m.value(QStringLiteral("HOSZAM2")).toInt(), 4);
        EXPECT_EQ(m.value(QStringLiteral("HOSZAM")).toInt(), 12);
        EXPECT_EQ(m.value(QStringLiteral("HOSZAM0P1")).toInt(), 8);
        // Monday to Friday: January–April 2007 23 + 20 + 22 + 21, May–August 23 + 21 + 22 + 23.
        EXPECT_EQ(m.value(QStringLiteral("MNAPSZAM0")).toInt(), 86);
        EXPECT_EQ(m.value(QStringLiteral("MNAPSZAM1")).toInt(), 89);
        EXPECT_EQ(m.value(QStringLiteral("MNAPSZAM2")).toInt(), 86);
        EXPECT_EQ(m.value(QStringLiteral("MNAPSZAM")).toInt(), 261);
    }
}

// With a 15 March start, kind 0 drops the partial March, giving 1 month in period 0 and 1 + 4 + 4
// = 9 in all, with HOSZAM0P1 = 1 + 4 = 5. Kind 1 counts March, giving 2 and 10. Working days come
// from actual dates in both kinds.
TEST_P(P1VoltDatabaseObjectsTest, APeriodStartingInMidMarchCountsWholeMonthsInKindZeroAndStartedOnesInKindOne)
{
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set BEVIDOKEZD=:K, BEVIDOVEG=:V where ID=:I"),
                           {{QStringLiteral("K"), dateValue(QDate(2007, 3, 15))},
                            {QStringLiteral("V"), dateValue(QDate(2007, 12, 31))},
                            {QStringLiteral("I"), inst}}));
    const QVariantMap whole = monthsOf(0);
    EXPECT_EQ(whole.value(QStringLiteral("HOSZAM0")).toInt(), 1); // April
    EXPECT_EQ(whole.value(QStringLiteral("HOSZAM")).toInt(), 9);
    EXPECT_EQ(whole.value(QStringLiteral("HOSZAM0P1")).toInt(), 5);
    const QVariantMap started = monthsOf(1);
    EXPECT_EQ(started.value(QStringLiteral("HOSZAM0")).toInt(), 2); // March and April
    EXPECT_EQ(started.value(QStringLiteral("HOSZAM")).toInt(), 10);
    // 15–30 March: 12 working days; April: 21.
    for (const QVariantMap &m : {whole, started}) {
        EXPECT_EQ(m.value(QStringLiteral("MNAPSZAM0")).toInt(), 33);
        EXPECT_EQ(m.value(QStringLiteral("MNAPSZAM")).toInt(), 33 + 89 + 86);
    }
}

TEST_P(P1VoltDatabaseObjectsTest, HeadcountAveragesPerLine)
{
    insertInstructorsAndGroup();
    setLine(inst, 54, QStringLiteral("ELLENORZENDO"), 4);
    struct Case {
        int line;
        const char *label;
        double average;
    };
    // (3·4 + 6·4) / 8; (1·4 + 2·4) / 8; 2 + 1 and 1 + 2 without months; period 2 alone.
    const Case cases[] = {{54, "31.1.a.", 4.5}, {55, "31.1.b.", 10}, {56, "31.1.c.", 1.5}, {57, "31.1.d.", 0},
                          {62, "31.3.", 3},     {63, "31.4.a.", 0},  {64, "31.4.b.", 5},   {65, "31.5.a.", 3},
                          {66, "31.5.b.", 0},   {68, "31.6.", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const QVariantMap r = row(QStringLiteral("select * from ALELTERES where INTEZM_ID=:I and EBEVSZOV_ID=:L"),
                                  {{QStringLiteral("I"), inst}, {QStringLiteral("L"), c.line}});
        EXPECT_EQ(r.value(QStringLiteral("BEVSOR")).toString(), QString::fromUtf8(c.label));
        EXPECT_DOUBLE_EQ(r.value(QStringLiteral("ALERTEK")).toDouble(), c.average);
        EXPECT_DOUBLE_EQ(r.value(QStringLiteral("ALERTEK2T")).toDouble(), c.average);
    }
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select EBERTEK from ALELTERES where INTEZM_ID=7 and EBEVSZOV_ID=54")).toDouble(), 4);
    // Line 67 has no column: no row; 14 rows in all.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ALELTERES where INTEZM_ID=7 and EBEVSZOV_ID=67")).toInt(), 0);
    // The loop checks 10 lines, but the table holds 14 rows for the institution.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ALELTERES where INTEZM_ID=7")).toInt(), 14);
}

// A 1 February start leaves 3 whole months in period 0 (February–April) and 4 in period 1, so the
// divisor is 7. ALERTEK keeps full precision, while ALERTEK2T is rounded to two decimals.
TEST_P(P1VoltDatabaseObjectsTest, AverageWithThirdsIsRoundedToTwoDecimalsInAlertek2T)
{
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set BEVIDOKEZD=:K where ID=:I"),
                           {{QStringLiteral("K"), dateValue(QDate(2007, 2, 1))}, {QStringLiteral("I"), inst}}));
    // Whole months 3 + 4: (1·3 + 2·4) / 7 = 1.571428...
    insertRow(QStringLiteral("EBTANULOLETSZ2"), {{QStringLiteral("INTEZM_ID"), inst}, {QStringLiteral("TANSZERZ0"), 1},
                                                 {QStringLiteral("TANSZERZ1"), 2}});
    const QVariantMap r = row(QStringLiteral("select * from ALELTERES where INTEZM_ID=7 and EBEVSZOV_ID=54"));
    EXPECT_NEAR(r.value(QStringLiteral("ALERTEK")).toDouble(), 11.0 / 7, 1e-9);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("ALERTEK2T")).toDouble(), 1.57);
}

// Per-period sums over both group rows: TANSZERZ2 = 10 and HALLGATO2 = 5 come from the second row
// alone. Columns that no row sets sum to 0, not null.
TEST_P(P1VoltDatabaseObjectsTest, SumOfAverageHeadcounts)
{
    insertInstructorsAndGroup();
    const QVariantMap r = row(QStringLiteral("select * from SUM_ATLAGLETSZ where INTEZM_ID=7"));
    EXPECT_EQ(r.value(QStringLiteral("TANSZERZ0")).toInt(), 3);
    EXPECT_EQ(r.value(QStringLiteral("TANSZERZ1")).toInt(), 6);
    EXPECT_EQ(r.value(QStringLiteral("TANSZERZ2")).toInt(), 10);
    EXPECT_EQ(r.value(QStringLiteral("HALLGATO2")).toInt(), 5);
    EXPECT_EQ(r.value(QStringLiteral("HIANYSZAK2")).toInt(), 0);
    EXPECT_EQ(r.value(QStringLiteral("SZAKMUNK2")).toInt(), 0);
}

// Instructor 1 has no change dates, so service covers the whole year: 4 months in period 0 and 12
// in all. Instructor 2 (1 May – 15 October) gets 0, 4 and 1 (September), 5 in all.
TEST_P(P1VoltDatabaseObjectsTest, ServiceMonthsAndHourAverages)
{
    insertInstructorsAndGroup();
    auto first = p1volt::dlgTeljHo(db(), m_i1);
    ASSERT_OK(first);
    EXPECT_EQ(first->months0, 4);
    EXPECT_EQ(first->months, 12);
    // 1 May – 15 October: May–August whole, September whole, October not.
    auto second = p1volt::dlgTeljHo(db(), m_i2);
    ASSERT_OK(second);
    EXPECT_EQ(second->months0, 0);
    EXPECT_EQ(second->months1, 4);
    EXPECT_EQ(second->months2, 1);
    EXPECT_EQ(second->months, 5);
    // (8·4 + 6·4 + 4·4) / (8·12) and (8·4 + 8·1) / (8·5).
    EXPECT_DOUBLE_EQ(*p1volt::dlgOraAtlag(db(), m_i1), 0.75);
    EXPECT_DOUBLE_EQ(*p1volt::dlgOraAtlag(db(), m_i2), 1.0);
    EXPECT_DOUBLE_EQ(*p1volt::dlgOraAtlag(db(), m_i3), 1.0);
    // Groups: 1 none; 2 the first instructor (the third has capacity 3); 3 the second.
    for (auto [group, hours] : {std::pair{1, 0.0}, {2, 0.75}, {3, 1.0}})
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select ORAATLAG from V_DATLLETSZ where INTEZM_ID=7 and VEGZETTSEG=:G"),
                                {{QStringLiteral("G"), group}})
                             .toDouble(),
                         hours)
            << group;
    setLine(inst, 72, QStringLiteral("ELLENORZENDO"), 2);
    const QVariantMap r72 = row(QStringLiteral("select * from DALELTERES where INTEZM_ID=7 and EBEVSZOV_ID=72"));
    EXPECT_EQ(r72.value(QStringLiteral("BEVSOR")).toString(), QStringLiteral("32.2."));
    EXPECT_DOUBLE_EQ(r72.value(QStringLiteral("ALERTEK")).toDouble(), 1); // 0.75 rounded
    EXPECT_DOUBLE_EQ(r72.value(QStringLiteral("ALERTEK2T")).toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(r72.value(QStringLiteral("EBERTEK")).toDouble(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from DALELTERES where INTEZM_ID=7")).toInt(), 3);
}

// Only instructor 1 teaches a group, so V_DELSZLETSZAM has one row. LSZ1 is period 1's 9 pupils
// capped at ASZELTERLETSZ = 8, and LSZ2 is 0 because group 1 has no period 2 pupils.
TEST_P(P1VoltDatabaseObjectsTest, AccountedHeadcountsPerInstructorAndPeriod)
{
    insertInstructorsAndGroup();
    // Group 1: period 0 3 + 2 + 1 = 6 pupils, period 1 6 + 1 + 2 = 9, at most 8. Days 43 of 86
    // and 20 of 89 (0.2247).
    const QVariantMap all = row(QStringLiteral("select * from V_DELSZLETSZAM where DOLGOZO_ID=:D"), {{QStringLiteral("D"), m_i1}});
    EXPECT_EQ(all.value(QStringLiteral("VEGZETTSEG")).toInt(), 2);
    EXPECT_EQ(all.value(QStringLiteral("LSZ0")).toInt(), 6);
    EXPECT_EQ(all.value(QStringLiteral("LSZ1")).toInt(), 8);
    EXPECT_EQ(all.value(QStringLiteral("LSZ2")).toInt(), 0);
    EXPECT_DOUBLE_EQ(all.value(QStringLiteral("GYAKNAPARANY0")).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(all.value(QStringLiteral("GYAKNAPARANY1")).toDouble(), 0.2247);
    EXPECT_EQ(all.value(QStringLiteral("TENYEZO30")).toInt(), 4);
    // (6·4·0.5 + 8·4·0.2247) / 12 = 1.5992
    EXPECT_DOUBLE_EQ(all.value(QStringLiteral("ALERTEK2T")).toDouble(), 1.6);
    // 3 · 4 · 65500 · 4.0 / 12 and 1.7976 · 4 · 65500 · 4.0 / 12 = 156 990.4
    const QVariantMap p0 = row(QStringLiteral("select * from V_DELSZLETSZAM0 where DOLGOZO_ID=:D"), {{QStringLiteral("D"), m_i1}});
    // Period 0: ELSZLETSZAM = 6 · 0.5 = 3. ELSZOSSZEG = 3 · 4 · 65500 · 4 / 12 = 3 144 000 / 12 =
    // 262 000.
    EXPECT_DOUBLE_EQ(p0.value(QStringLiteral("ELSZLETSZAM")).toDouble(), 3);
    EXPECT_EQ(p0.value(QStringLiteral("TENYEZO3")).toInt(), 4);
    EXPECT_DOUBLE_EQ(p0.value(QStringLiteral("ELSZOSSZEG")).toDouble(), 262000);
    EXPECT_DOUBLE_EQ(p0.value(QStringLiteral("ORAATLAG")).toDouble(), 0.75);
    const QVariantMap p1 = row(QStringLiteral("select * from V_DELSZLETSZAM1 where DOLGOZO_ID=:D"), {{QStringLiteral("D"), m_i1}});
    // Period 1: 8 · 0.2247 = 1.7976, and the amount 156 990.4 is stored as 156 990. Period 2
    // contributes 0, so the total is 262 000 + 156 990.
    EXPECT_NEAR(p1.value(QStringLiteral("ELSZLETSZAM")).toDouble(), 1.7976, 1e-9);
    EXPECT_DOUBLE_EQ(p1.value(QStringLiteral("ELSZOSSZEG")).toDouble(), 156990);
    const QVariantMap p2 = row(QStringLiteral("select * from V_DELSZLETSZAM2 where DOLGOZO_ID=:D"), {{QStringLiteral("D"), m_i1}});
    EXPECT_DOUBLE_EQ(p2.value(QStringLiteral("ELSZOSSZEG")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(all.value(QStringLiteral("ELSZOSSZEG")).toDouble(), 262000 + 156990);
    // Instructors who teach no group have no rows.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from V_DELSZLETSZAM where INTEZM_ID=7")).toInt(), 1);

    setLine(inst, 76, QStringLiteral("ELLENORZENDO"), 1);
    const QVariantMap r76 = row(QStringLiteral("select * from DELSZLETSZAM where INTEZM_ID=7 and EBEVSZOV_ID=76"));
    EXPECT_EQ(r76.value(QStringLiteral("BEVSOR")).toString(), QStringLiteral("33.2."));
    EXPECT_DOUBLE_EQ(r76.value(QStringLiteral("ALERTEK")).toDouble(), 1.6);
    EXPECT_DOUBLE_EQ(r76.value(QStringLiteral("ALERTEK2T")).toDouble(), 1.6);
    EXPECT_DOUBLE_EQ(r76.value(QStringLiteral("EBERTEK")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select ALERTEK from DELSZLETSZAM where INTEZM_ID=7 and EBEVSZOV_ID=75")).toDouble(), 0);
}

TEST_P(P1VoltDatabaseObjectsTest, RecalcEbevComputesLinesAndTotals)
{
    setLine(inst, 5, QStringLiteral("ELFOG"), 100);
    setLine(inst, 5, QStringLiteral("ONELL"), -10);
    setLine(inst, 5, QStringLiteral("HELL"), -5);
    setLine(inst, 6, QStringLiteral("ELFOG"), 50);
    setLine(inst, 21, QStringLiteral("ELFOG"), 7);
    setLine(inst, 41, QStringLiteral("ELFOG"), 30);
    setLine(inst, 25, QStringLiteral("ELFOG"), 3);
    // A computed line's own typed values are replaced.
    setLine(inst, 20, QStringLiteral("ELFOG"), 999);
    ASSERT_OK(p1volt::recalcEBEV(db(), inst));
    EXPECT_DOUBLE_EQ(lineValue(inst, 5, QStringLiteral("ELLENORZENDO")).toDouble(), 90);
    EXPECT_DOUBLE_EQ(lineValue(inst, 5, QStringLiteral("HELLELFOG")).toDouble(), 85);
    EXPECT_DOUBLE_EQ(lineValue(inst, 6, QStringLiteral("HELLELFOG")).toDouble(), 50);
    EXPECT_DOUBLE_EQ(lineValue(inst, 20, QStringLiteral("ELFOG")).toDouble(), 150);
    EXPECT_DOUBLE_EQ(lineValue(inst, 20, QStringLiteral("ELLENORZENDO")).toDouble(), 140);
    EXPECT_DOUBLE_EQ(lineValue(inst, 20, QStringLiteral("HELL")).toDouble(), -5);
    EXPECT_DOUBLE_EQ(lineValue(inst, 20, QStringLiteral("HELLELFOG")).toDouble(), 135);
    EXPECT_DOUBLE_EQ(lineValue(inst, 24, QStringLiteral("HELLELFOG")).toDouble(), 7);
    EXPECT_DOUBLE_EQ(lineValue(inst, 4, QStringLiteral("HELLELFOG")).toDouble(), 142);
    EXPECT_DOUBLE_EQ(lineValue(inst, 27, QStringLiteral("HELLELFOG")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(lineValue(inst, 28, QStringLiteral("HELLELFOG")).toDouble(), 142 + 3 + 30);
    // Another institution is untouched.
    insertInstitution(8);
    insertLines(8);
    setLine(8, 5, QStringLiteral("ELFOG"), 1);
    ASSERT_OK(p1volt::recalcEBEV(db(), inst));
    EXPECT_TRUE(lineValue(8, 5, QStringLiteral("ELLENORZENDO")).isNull());
}

// Registers the fixture for every database engine, so each test runs per engine.
ZORVAT_INSTANTIATE_ENGINES(P1VoltDatabaseObjectsTest);

} // namespace
} // namespace zorvat::test
