// The demo declaration: every rule of the declaration window has something to show.
#include "P1VoltWindowTest.h"

#include <schemes/p1volt/FindingsGenerators.h>
#include <schemes/p1volt/P1VoltDemoData.h>
#include <schemes/p1volt/SEBev.h>

namespace zorvat::test {
namespace {

using p1volt::SEBev;

// SetUp creates institutions 11 and 12, each with one FELADAT row (FLTIPUS_ID 4, FLELEM_ID 1), and
// then writes the demo data over them. `opener` is declared after `dialogs` because it is built
// from it, and members initialise in declaration order.
class P1VoltDemoDataTest : public P1VoltDatabaseTest {
protected:
    void SetUp() override
    {
        P1VoltDatabaseTest::SetUp();
        for (int id : {11, 12}) {
            insertInstitution(id);
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("FLTIPUS_ID"), 4},
                                                             {QStringLiteral("FLELEM_ID"), 1}}));
        }
        ASSERT_OK(p1volt::P1VoltDemoData(db()).write());
    }
    Session session;
    RecordingDialogs dialogs;
    RecordingOpener opener{dialogs};
};

TEST_P(P1VoltDemoDataTest, EveryMaximumHasAValueAndOneLineExceedsIt)
{
    // Labels whose MAXERTEK must be positive. Institution 12 is exempt for 5.8.a. because it is
    // the flat-rate institution (KTGELSZATALANY = 1 below), whose 5.8.a. maximum is 0.
    const QStringList rules{QStringLiteral("5.1.a.aa."), QStringLiteral("5.1.a.ab."), QStringLiteral("5.1.c."), QStringLiteral("5.2.a."),
                            QStringLiteral("5.2.b."), QStringLiteral("5.3.a."), QStringLiteral("5.3.b."), QStringLiteral("5.3.c."),
                            QStringLiteral("5.5."), QStringLiteral("5.7."), QStringLiteral("5.8.a."), QStringLiteral("7.a."),
                            QStringLiteral("7.c."), QStringLiteral("14."), QStringLiteral("15."), QStringLiteral("16.")};
    for (int id : {11, 12}) {
        SCOPED_TRACE(id);
        session.setInstitution(id);
        // Each institution opens its own declaration window through the session. Every row is
        // scanned, and at least one must have MAXTULLEP set.
        SEBev w(db(), session, dialogs, opener);
        ASSERT_OK(w.open());
        int exceeding = 0;
        for (int row = 0; row < w.dataset().rowCount(); ++row) {
            const db::DatasetRow r = w.dataset().row(row);
            const QString label = r.value(QStringLiteral("CIMKE")).toString();
            if (rules.contains(label) && !(id == 12 && label == QLatin1String("5.8.a.")))
                EXPECT_GT(r.value(QStringLiteral("MAXERTEK")).toDouble(), 0) << label.toStdString();
            exceeding += r.value(QStringLiteral("MAXTULLEP")).toBool() ? 1 : 0;
        }
        EXPECT_GE(exceeding, 1);
        // Generated findings with and without a difference, and the pay finding.
        const QVariantMap id_{{QStringLiteral("I"), id}};
        EXPECT_GT(scalar(QStringLiteral("select count(*) from MEGALLAP where INTEZM_ID=:I and GEPI=1 and KIFOGOSSZEG=0"), id_).toInt(), 0);
        EXPECT_GT(scalar(QStringLiteral("select count(*) from MEGALLAP where INTEZM_ID=:I and GEPI=1 and KIFOGOSSZEG<>0"), id_).toInt(), 0);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from MEGALLAP where INTEZM_ID=:I and GEPI=1 and EBEVSZOV_ID=18"), id_).toInt(), 1);
        // The hand-entered findings of the declaration and of the documents' demo rows, one of
        // them a note.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from MEGALLAP where INTEZM_ID=:I and GEPI=0"), id_).toInt(), id == 11 ? 6 : 5);
        EXPECT_GE(scalar(QStringLiteral("select count(*) from MEGALLAP where INTEZM_ID=:I and GEPI=0 and FELJEGYZES=1"), id_).toInt(), 1);
    }
    // The flat-rate institution has no accounted-headcount findings and no instructors' pay maximum.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from MEGALLAP where INTEZM_ID=12 and EBEVSZOV_ID between 75 and 77")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select KTGELSZATALANY from INTEZM where ID=12")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select MIKROVALL from INTEZM where ID=11")).toInt(), 1);
    EXPECT_GT(scalar(QStringLiteral("select count(*) from HIANYOKJ")).toInt(), 0);
}

// The demo parts written one after another agree: the generated findings are those of
// every group row and of the pay check (generating them again changes nothing), no group and
// trade has two rows, and no data change is entered twice.
TEST_P(P1VoltDemoDataTest, TheDemoPartsAgree)
{
    // Ordering by line and then ID makes two reads comparable as lists. Each row becomes
    // "line|amount|text".
    const QString findings = QStringLiteral("select EBEVSZOV_ID, KIFOGOSSZEG, ELTERESOKA from MEGALLAP where INTEZM_ID=:I and GEPI=1 "
                                            "order by EBEVSZOV_ID, ID");
    auto read = [&](int id) {
        QStringList rows;
        auto q = db().query(findings, {{QStringLiteral("I"), id}});
        EXPECT_OK(q.status());
        if (q)
            while (q.value().next())
                rows << QStringLiteral("%1|%2|%3").arg(q.value().value(0).toInt()).arg(q.value().value(1).toDouble()).arg(q.value().value(2).toString());
        return rows;
    };
    for (int id : {11, 12}) {
        SCOPED_TRACE(id);
        const QStringList written = read(id);
        ASSERT_FALSE(written.isEmpty());
        const QVariantMap id_{{QStringLiteral("I"), id}};
        const double wages = scalar(QStringLiteral("select sum(SZAMOLTBER) from DOLGDIJAZAS where INTEZM_ID=:I"), id_).toDouble();
        // Recomputing wages must leave the SZAMOLTBER sum unchanged, so the demo's stored wages
        // already equal the calculated ones.
        ASSERT_OK(p1volt::recomputeCalculatedWages(db(), id));
        EXPECT_EQ(scalar(QStringLiteral("select sum(SZAMOLTBER) from DOLGDIJAZAS where INTEZM_ID=:I"), id_).toDouble(), wages);
        // Generating findings again, with the flat-rate flag true for 12 only, plus the pay
        // finding, must yield exactly the same list. This means regeneration adds no duplicate
        // rows.
        ASSERT_OK(p1volt::generateHeadcountFindings(db(), id, id == 12).status());
        ASSERT_OK(p1volt::generatePayFinding(db(), id).status());
        EXPECT_EQ(read(id), written);
        // No group and trade pair (TANCSOP_ID, OKJ_ID) may appear in more than one EBTANULOLETSZ2
        // row.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from (select TANCSOP_ID, OKJ_ID from EBTANULOLETSZ2 where INTEZM_ID=:I "
                                        "group by TANCSOP_ID, OKJ_ID having count(*)>1) G"),
                         id_)
                      .toInt(),
                  0);
        // No ADATVALT entry may repeat its MEGNEVEZES within an institution.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from (select MEGNEVEZES from ADATVALT where INTEZM_ID=:I "
                                        "group by MEGNEVEZES having count(*)>1) G"),
                         id_)
                      .toInt(),
                  0);
    }
}

// Registers the fixture for every database engine, so each test runs per engine.
ZORVAT_INSTANTIATE_ENGINES(P1VoltDemoDataTest);

} // namespace
} // namespace zorvat::test
