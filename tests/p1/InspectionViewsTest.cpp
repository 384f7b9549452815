// The database objects behind the inspection report, on every engine: the repayable part
// of each asset per reason, the per-head excess, the reason lists as bit values, the
// database's rounding, and the assets counted in B with their five-year rule. Each test
// compares with literal rows, so both engines give the same rows.
#include "InspectionFixture.h"

#include <schemes/p1/P1InspectionReportSql.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace zorvat;
namespace inspectionsql = zorvat::p1::inspectionsql;

namespace {

class InspectionViewsTest : public test::P1InspectionTest {
protected:
    /// The rows of a query as texts, one "a|b|c" per row; numbers without decimals.
    QStringList rows(const QString &sql, const QVariantMap &parameters = {})
    {
        auto q = db().query(sql, parameters);
        EXPECT_TRUE(q.isOk()) << sql.toStdString() << ": " << q.message().toStdString();
        QStringList result;
        if (!q)
            return result;
        QSqlQuery query = std::move(q).value();
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant v = query.value(i);
                bool isNumber = false;
                const double d = v.toString().toDouble(&isNumber);
                fields << (isNumber && !v.toString().contains(QLatin1Char(' ')) ? QString::number(d, 'f', 0) : v.toString());
            }
            result << fields.join(QLatin1Char('|'));
        }
        return result;
    }
};

TEST_P(InspectionViewsTest, AssetRowsPerReasonWithTheirComputation)
{
    addInstitution(5);
    addInstitution(6);
    const QVariantMap missing{{QStringLiteral("ELOTALALT"), 0}};
    auto with = [](QVariantMap base, const QVariantMap &more) {
        base.insert(more);
        return base;
    };
    // Not viewable, 80 % accepted.
    const qint64 a1 = addAsset(5, QStringLiteral("AB/1"), with(missing, {{"ESZKHIANY_ID", 7}, {"BRERTEK", 200000.0},
                                                                          {"TELJFIGYERTEK", 160000.0}, {"HIANYBRERTEK", 200000.0}}));
    // Not replaced, with a repayment obligation; the same without one is not a finding.
    const qint64 a2 = addAsset(5, QStringLiteral("AB/2"), with(missing, {{"ESZKHIANY_ID", 2}, {"HIANYVIFIZ", 1}, {"BRERTEK", 300000.0},
                                                                          {"TELJFIGYERTEK", 300000.0}, {"HIANYBRERTEK", 300000.0}}));
    addAsset(5, QStringLiteral("AB/3"), with(missing, {{"ESZKHIANY_ID", 2}, {"HIANYVIFIZ", 0}, {"BRERTEK", 300000.0},
                                                        {"TELJFIGYERTEK", 300000.0}, {"HIANYBRERTEK", 300000.0}}));
    // Found, a part missing with an obligation, and moved with an obligation: two reasons.
    const qint64 a4 = addAsset(5, QStringLiteral("AB/4"), {{"ELOTALALT", 1}, {"ESZKHIANY_ID", 8}, {"HIANYVIFIZ", 1}, {"MENNYISEG", 4},
                                                           {"BRERTEK", 400000.0}, {"TELJFIGYERTEK", 300000.0}, {"HIANYBRERTEK", 100000.0},
                                                           {"ELTHELYSZVIFIZ", 1}});
    // Found, its training purpose ended by the supported party's fault.
    const qint64 a5 = addAsset(5, QStringLiteral("AB/5"), {{"ELOTALALT", 1}, {"DT_SZKHASZN_ID", 1403}, {"FELROHATO", 1},
                                                           {"BRERTEK", 123457.0}, {"TELJFIGYERTEK", 123457.0}});
    // Ended purpose, but not attributable; a sale (counted in B, not here).
    addAsset(5, QStringLiteral("AB/6"), {{"ELOTALALT", 1}, {"DT_SZKHASZN_ID", 1403}, {"FELROHATO", 0}, {"BRERTEK", 1000.0}});
    addAsset(5, QStringLiteral("AB/7"), with(missing, {{"ESZKHIANY_ID", 6}, {"HIANYVIFIZ", 1}, {"BRERTEK", 5000.0},
                                                        {"TELJFIGYERTEK", 5000.0}, {"HIANYBRERTEK", 5000.0}}));
    // No gross value: no accepted share. Halves round away from zero on both engines.
    const qint64 a8 = addAsset(5, QStringLiteral("AB/8"), with(missing, {{"ESZKHIANY_ID", 7}, {"BRERTEK", 0.0}, {"TELJFIGYERTEK", 0.0}}));
    const qint64 a9 = addAsset(5, QStringLiteral("AB/9"), with(missing, {{"ESZKHIANY_ID", 10}, {"HIANYVIFIZ", 1}, {"BRERTEK", 2.0},
                                                                          {"TELJFIGYERTEK", 1.0}, {"HIANYBRERTEK", 1.0}}));
    const qint64 a10 = addAsset(5, QStringLiteral("AB/10"), with(missing, {{"ESZKHIANY_ID", 10}, {"HIANYVIFIZ", 1}, {"BRERTEK", 2.0},
                                                                            {"TELJFIGYERTEK", 1.0}, {"HIANYBRERTEK", 5.0}}));
    // Another institution's asset stays out of institution 5.
    addAsset(6, QStringLiteral("AB/1"), with(missing, {{"ESZKHIANY_ID", 7}, {"BRERTEK", 1.0}, {"TELJFIGYERTEK", 1.0}}));

    auto row = [](qint64 asset, const char *receipt, int reason, const char *text, const char *computation, const char *amount) {
        return QStringLiteral("%1|%2|%3|%4|%5|%6").arg(asset).arg(QString::fromLatin1(receipt)).arg(reason)
            .arg(QString::fromUtf8(text), QString::fromLatin1(computation), QString::fromLatin1(amount));
    };
    const char *notViewable = "Az ellenőrzött hibájából nem megtekinthető eszköz";
    const char *shortage = "Visszafizetési kötelezettséggel járó hiány";
    EXPECT_EQ(rows(QStringLiteral("select AVBID, AVBSZAM, OK_ID, OK, SZAMITAS, VIFIZ from V_DT_AVB_VIFIZ "
                                  "where INTEZM_ID=5 order by AVBID, OK_ID")),
              QStringList({row(a1, "AB/1", 1, notViewable, "200000 * 0.8000", "160000"),
                           row(a2, "AB/2", 2, shortage, "300000 * 1.0000", "300000"),
                           row(a4, "AB/4", 2, shortage, "100000 * 0.7500", "75000"),
                           row(a4, "AB/4", 3, "Eltérő helyszín miatti visszafizetési kötelezettség", "400000 * 0.7500", "300000"),
                           row(a5, "AB/5", 4, "A támogatási cél megszűnése a támogatottnak felróható", "123457 * 1.0000", "123457"),
                           row(a8, "AB/8", 1, notViewable, "0 * 0.0000", "0"),
                           row(a9, "AB/9", 2, shortage, "1 * 0.5000", "1"),
                           row(a10, "AB/10", 2, shortage, "5 * 0.5000", "3")}));

    // A counts an asset once, with its largest amount; M5A2 names all its reasons.
    EXPECT_EQ(rows(inspectionsql::m5ao(), {{"IntID", 5}}), QStringList({"883461"}));
    EXPECT_EQ(rows(QStringLiteral("select AVBSZAM, OKOK, VIFIZ from (%1) X where AVBSZAM='AB/4'").arg(inspectionsql::m5a2()),
                   {{"IntID", 5}}),
              QStringList({QStringLiteral("AB/4|Visszafizetési kötelezettséggel járó hiány, "
                                          "Eltérő helyszín miatti visszafizetési kötelezettség|300000")}));
}

TEST_P(InspectionViewsTest, PerHeadExcessOfEveryInstitution)
{
    addInstitution(5, {{"DT_ELFOGOSSZ", 600000.0}, {"DT_MAXTAMFO", 50000.0}});
    addHeadcount(5, QStringLiteral("33 5211 01"), 6, 6);
    addHeadcount(5, QStringLiteral("54 5244 01"), 4, 0);
    addInstitution(6, {{"DT_ELFOGOSSZ", 600000.0}, {"DT_MAXTAMFO", 80000.0}});
    addHeadcount(6, QStringLiteral("33 5211 01"), 10, 10);
    addInstitution(7, {{"DT_ELFOGOSSZ", 100000.0}, {"DT_MAXTAMFO", 40000.0}}); // no headcount rows
    addInstitution(8, {{"DT_ELFOGOSSZ", 100000.0}});                            // no maximum

    EXPECT_EQ(rows(QStringLiteral("select INTEZM_ID, SZAMITAS, VIFIZ from V_DT_FAJLTULLEP_VIFIZ order by INTEZM_ID")),
              QStringList({QStringLiteral("5|600 000 Ft - 10 fő * 50 000 Ft/fő|100000"),
                           QStringLiteral("6|600 000 Ft - 10 fő * 80 000 Ft/fő|0"),
                           QStringLiteral("7|100 000 Ft - 0 fő * 40 000 Ft/fő|100000"),
                           QStringLiteral("8|nincs megadva az 1 támogatott létszámra adható maximális támogatás|0")}));
}

TEST_P(InspectionViewsTest, ReasonListsAsBitValues)
{
    // Group 6 has six codes: bits 0 to 5 in ID order.
    EXPECT_EQ(rows(QStringLiteral("select ID, KOD_ID from DT_BITKODOK where CSOPORT=6 order by ID")),
              QStringList({"1|601", "2|602", "4|603", "8|604", "16|605", "32|606"}));
    // A bit set unfolds into its reasons.
    addInstitution(5);
    ASSERT_OK(db().insert(QStringLiteral("DT_SZLAELT3"), {{QStringLiteral("INTEZM_ID"), 5}, {QStringLiteral("SZLASZAM"), QStringLiteral("SZ/1")},
                                                          {QStringLiteral("DT_SZLAELT"), 2 + 16}}));
    EXPECT_EQ(rows(QStringLiteral("select SZLASZAM, OK from (%1) X").arg(inspectionsql::b4()), {{"IntID", 5}}),
              QStringList({QStringLiteral("SZ/1|A számla kelte vagy teljesítési időpontja eltér"),
                           QStringLiteral("SZ/1|Hiányzik a vevő adószáma")}));
}

TEST_P(InspectionViewsTest, DatabaseRoundingIsTheSameOnBothEngines)
{
    // Half away from zero on the binary value, as SQLite's round(x, 0) computes it (the
    // last case is the double just below 0.5, which that computation takes up).
    const QList<QPair<double, double>> cases{{2.5, 3}, {-2.5, -3}, {0.5, 1}, {1.5, 2}, {-0.5, -1}, {1234567.5, 1234568},
                                             {6172.5, 6173}, {2.4, 2}, {-2.6, -3}, {0.49999999999999994, 1}};
    for (const auto &[value, rounded] : cases) {
        auto r = db().scalar(QStringLiteral("select round(cast(:X as double precision), 0)"), {{QStringLiteral("X"), value}});
        ASSERT_OK(r);
        EXPECT_EQ(r->toDouble(), rounded) << value;
    }
}

TEST_P(InspectionViewsTest, SalesCountedInBWithinFiveYearsOfActivation)
{
    addInstitution(9, {{"DT_TAMARANY", 50.0}, {"DT_UTAKTIVDAT", QDate(2008, 6, 20)}});
    const QVariantMap sold{{"ELOTALALT", 0}, {"ESZKHIANY_ID", 6}, {"HIANYVIFIZ", 1}};
    auto sale = [&](const char *receipt, double gross, const QVariantMap &more) {
        QVariantMap columns = sold;
        columns.insert(QStringLiteral("BRERTEK"), gross);
        columns.insert(more);
        addAsset(9, QString::fromLatin1(receipt), columns);
    };
    sale("S/1", 100000, {{"AKTIVALASDAT", QDate(2008, 3, 10)}, {"POTLASDATUM", QDate(2013, 3, 9)}});  // a day before: counted
    sale("S/2", 100000, {{"AKTIVALASDAT", QDate(2008, 3, 10)}, {"POTLASDATUM", QDate(2013, 3, 10)}}); // on the day: not
    sale("S/3", 100000, {{"AKTIVALASDAT", QDate(2008, 2, 29)}, {"POTLASDATUM", QDate(2013, 2, 28)}}); // 29 Feb + 5 years = 28 Feb
    sale("S/4", 12345, {{"POTLASDATUM", QDate(2013, 6, 19)}}); // no activation: the institution's last one
    sale("S/5", 1001, {{"AKTIVALASDAT", QDate(2008, 3, 10)}}); // no sale date: nothing to compare, not counted
    sale("S/6", 100000, {{"AKTIVALASDAT", QDate(2008, 3, 10)}, {"POTLASDATUM", QDate(2009, 1, 1)}, {"HIANYVIFIZ", 0}});
    addAsset(9, QStringLiteral("S/7"), {{"ELOTALALT", 1}, {"ESZKHIANY_ID", 6}, {"HIANYVIFIZ", 1}, {"BRERTEK", 100000.0},
                                       {"AKTIVALASDAT", QDate(2008, 3, 10)}, {"POTLASDATUM", QDate(2009, 1, 1)}});

    const QVariantMap institution{{"IntID", 9}};
    EXPECT_EQ(rows(QStringLiteral("select AVBSZAM, SZAMITAS, VIFIZ from (%1) X").arg(inspectionsql::m5b(QStringLiteral(" * "))), institution),
              QStringList({"S/1|100000 * 0.5000|50000", "S/4|12345 * 0.5000|6173"}));
    EXPECT_EQ(rows(inspectionsql::m5bo(), institution), QStringList({"56173"}));
}

ZORVAT_INSTANTIATE_ENGINES(InspectionViewsTest);

} // namespace
