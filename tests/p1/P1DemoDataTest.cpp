/*
 * Checks, on each engine, the rows P1DemoData writes into a database seeded with the forms, one
 * region and the six institutions below, each with one FELADAT task. P1DemoData takes db() and
 * optional asset counts, the first institution's and every other's. write() fills assets, places,
 * headcounts, training targets, deviation lists and the institutions' statement columns. The tests
 * count rows per institution through forInstitution and run the module's own checks on the result.
 * They also test each rule of the on-site save check with a query that must find nothing, and
 * compare two writes row by row.
 */
#include "P1TestDatabase.h"
#include "RecordingDialogs.h"

#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/P1DemoData.h>

using namespace zorvat;
using namespace zorvat::p1;

namespace {

// form is stored as GFORMA_ID and compared with businessForm; contract goes to SZERZSZ4; taskType
// becomes FLTIPUS_ID, and only type 1 is expected to get demo rows.
struct DemoInstitution {
    int id;
    int form;
    const char *contract;
    int taskType;
};

// Schools and business organisations with 2005, 2008 and SZFP contracts, and one
// institution without a Program #1 task.
const DemoInstitution institutions[] = {
    {1, 21, "DT-0012/2005", 1},
    {2, 23, "SZFP-DT-044/2008", 1},
    {3, 21, "DT-0107/2008", 1},
    {4, 21, "", 2},
    {5, 23, "DT-0451/2008", 1},
    {6, 21, "SZFP-DT-202/2005", 1},
};

class P1DemoDataTest : public test::P1DatabaseTest {
protected:
    test::RecordingDialogs dialogs;

    void SetUp() override
    {
        test::P1DatabaseTest::SetUp();
        insertForms();
        // The only region; every institution points to it through REGIO_ID.
        ASSERT_OK(db().insert(QStringLiteral("REGIO"), {{QStringLiteral("ID"), 1}, {QStringLiteral("NEV"), QStringLiteral("Dél-Alföld")},
                                                        {QStringLiteral("DT_MAXTAMFO"), 0.5}}));
        for (const DemoInstitution &i : institutions) {
            ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), i.id},
                                                             {QStringLiteral("NEV"), QStringLiteral("Intézmény %1").arg(i.id)},
                                                             {QStringLiteral("IRSZ"), QStringLiteral("6720")},
                                                             {QStringLiteral("VAROS"), QStringLiteral("Szeged")},
                                                             {QStringLiteral("CIM"), QStringLiteral("Fő utca %1.").arg(i.id)},
                                                             {QStringLiteral("GFORMA_ID"), i.form},
                                                             {QStringLiteral("KONYVVEZ_ID"), i.form == businessForm ? 1 : 3},
                                                             {QStringLiteral("REGIO_ID"), 1},
                                                             {QStringLiteral("SZERZSZ4"), QString::fromLatin1(i.contract)}}));
            // One task per institution; institution 4's type 2 is what the tests expect to keep it
            // out of the demo.
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), i.id}, {QStringLiteral("FLTIPUS_ID"), i.taskType},
                                                              {QStringLiteral("FLELEM_ID"), 1}}));
        }
    }

    // Binds id to :IntId, the parameter name every per-institution query here uses.
    qint64 forInstitution(const QString &sql, int id) { return count(sql, {{QStringLiteral("IntId"), id}}); }

    /// Every row the demo wrote, as text, to compare two runs.
    QStringList dump()
    {
        QStringList rows;
        // Each query orders by ID, so two dumps line up row by row and a difference in any listed
        // column fails the comparison.
        for (const char *sql : {"select ID, INTEZM_ID, AVBSZAM, BRERTEK, TELJFIGYERTEK, ESZKHIANY_ID, POTLOAVB_ID, DT_BERHELY_ID from DT_AVB order by ID",
                                "select ID, DT_AVB_ID, OKJ_ID, SZMCSOP_ID from DT_AVBOKJ order by ID",
                                "select ID, INTEZM_ID, OKJ_ID, TAM1, TAM2, TAM3 from DT_LETSZ order by ID",
                                "select ID, LETSZ1, LETSZ2, LETSZ3 from DT_SZLETSZ order by ID",
                                "select ID, OKJ_ID, SZAKMANEV, MEGSZDAT from DT_KEPZSZAK order by ID",
                                "select ID, AVBSZAM, DT_AVBELTOK2 from DT_AVBELT2 order by ID",
                                "select ID, DT_ELFOGOSSZ, DT_ONRESZOSSZ, DT_ESZKBESELT, DT_KOZBTIP_ID from INTEZM order by ID"}) {
            auto q = db().query(QString::fromLatin1(sql));
            EXPECT_TRUE(q.isOk()) << q.message().toStdString();
            // A failing query records a failure and is skipped, so the rest of the dump is still
            // compared.
            if (!q)
                continue;
            QSqlQuery query = std::move(q).value();
            while (query.next()) {
                QStringList values;
                for (int c = 0; c < query.record().count(); ++c)
                    values << query.value(c).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
};

TEST_P(P1DemoDataTest, EveryProgramOneInstitutionGetsAssetsHeadcountsAndTargets)
{
    // Institution 1 gets 30 regular assets and the others 7 each; POTLO=0 leaves out replacement
    // assets, of which the first institution has one.
    ASSERT_OK(P1DemoData(db(), {30, 7}).write());
    for (const DemoInstitution &i : institutions) {
        const int id = i.id;
        const qint64 assets = forInstitution(QStringLiteral("select count(*) from DT_AVB where INTEZM_ID=:IntId and POTLO=0"), id);
        // Institution 4 has no type 1 task, so it gets neither assets nor headcounts.
        if (i.taskType != 1) {
            EXPECT_EQ(assets, 0);
            EXPECT_EQ(forInstitution(QStringLiteral("select count(*) from DT_LETSZ where INTEZM_ID=:IntId"), id), 0);
            continue;
        }
        EXPECT_EQ(assets, id == 1 ? 30 : 7) << id;
        // At least two places of its own per institution.
        EXPECT_GE(forInstitution(QStringLiteral("select count(*) from DT_BERHELY where INTEZM_ID=:IntId"), id), 2) << id;
        EXPECT_GT(forInstitution(QStringLiteral("select count(*) from DT_LETSZ where INTEZM_ID=:IntId"), id), 0) << id;
        // Training targets must exist. Table II rows are then looked up by ID, from the
        // institution id × 10000 + 1 to + 3, so institution 2's are 20001 to 20003.
        EXPECT_GT(forInstitution(QStringLiteral("select count(*) from DT_KEPZSZAK where INTEZM_ID=:IntId"), id), 0) << id;
        // Table II belongs to business organisations, one row per kind of contract.
        EXPECT_EQ(forInstitution(QStringLiteral("select count(*) from DT_SZLETSZ where INTEZM_ID=:IntId and ID between :IntId*10000+1 and :IntId*10000+3"), id),
                  i.form == businessForm ? 3 : 0) << id;
    }
    // The first institution shows every deviation list and several shortage reasons.
    for (const char *table : {"DT_AVBELT", "DT_AVBELT2", "DT_AVBELT3", "DT_AVBKIALL", "DT_HASZNALT", "DT_SZLAELT", "DT_SZLAELT2",
                              "DT_SZLAELT3", "DT_SZERZVALT"})
        EXPECT_GT(forInstitution(QStringLiteral("select count(*) from %1 where INTEZM_ID=:IntId").arg(QLatin1String(table)), 1), 0) << table;
    // count(distinct) skips nulls, so six different shortage reasons must actually be set among
    // institution 1's assets.
    EXPECT_GE(forInstitution(QStringLiteral("select count(distinct ESZKHIANY_ID) from DT_AVB where INTEZM_ID=:IntId"), 1), 6);
    // Exactly one replacement asset, POTLO=1, for the first institution.
    EXPECT_EQ(forInstitution(QStringLiteral("select count(*) from DT_AVB where INTEZM_ID=:IntId and POTLO=1"), 1), 1);
}

TEST_P(P1DemoDataTest, TheDemoRowsPassTheChecksOfTheWindows)
{
    ASSERT_OK(P1DemoData(db(), {40, 6}).write());
    P1DataModule module(db(), dialogs);
    for (const DemoInstitution &i : institutions) {
        if (i.taskType != 1)
            continue;
        auto check = module.checkHeadcountTotals(i.id);
        ASSERT_OK(check);
        EXPECT_TRUE(check->proceed) << i.id;
        EXPECT_GT(check->tableOneTotal, 0) << i.id;
        // The targets already mirror headcount table I.
        const qint64 before = forInstitution(QStringLiteral("select count(*) + count(MEGSZDAT) from DT_KEPZSZAK where INTEZM_ID=:IntId"), i.id);
        // The sum count(*) + count(MEGSZDAT) changes if the sync adds, removes or ends a single
        // target: five targets with two end dates give 7. An equal sum means the sync found
        // nothing to do.
        ASSERT_OK(module.syncTrainingTargets(i.id));
        EXPECT_EQ(forInstitution(QStringLiteral("select count(*) + count(MEGSZDAT) from DT_KEPZSZAK where INTEZM_ID=:IntId"), i.id), before);
    }
    // No check or sync may have reported an error; institution 1 is then expected to still have
    // unsettled assets.
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    // The first institution's inspection is still in progress.
    EXPECT_GT(*module.unsettledAssetCount(1), 0);

    // Master data agree with the assets and with each other.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INTEZM I where exists (select 1 from DT_AVB A where A.INTEZM_ID=I.ID) and ("
                                   "I.DT_BESZERZESZKERTEK<>(select sum(BRERTEK) from DT_AVB where INTEZM_ID=I.ID and POTLO=0) "
                                   "or I.DT_ELFOGESZKERTEK<>(select sum(TELJFIGYERTEK) from DT_AVB where INTEZM_ID=I.ID and POTLO=0) "
                                   "or I.DT_BESZERZESZKERTEK<>I.DT_ELFOGOSSZ+I.DT_ONRESZOSSZ "
                                   "or I.DT_BESZERZESZKERTEK-I.DT_ELFOGESZKERTEK>I.DT_ONRESZOSSZ-I.DT_SZERZONRESZOSSZ "
                                   "or I.DT_UTAKTIVDAT<I.PROJK4 or I.DT_UTAKTIVDAT>I.PROJV4)")), 0);
    // Training in every direction and an ended target exclude each other.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INTEZM I where I.DT_FOLYIKTAMCELKEPZ=1 and exists "
                                   "(select 1 from DT_LETSZ L where L.INTEZM_ID=I.ID and L.TAM3=0)")), 0);
    // The other side: an institution with DT_FOLYIKTAMCELKEPZ=0 needs at least one target with an
    // end date.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INTEZM I where I.DT_FOLYIKTAMCELKEPZ=0 and not exists "
                                   "(select 1 from DT_KEPZSZAK K where K.INTEZM_ID=I.ID and K.MEGSZDAT is not null)")), 0);
}

TEST_P(P1DemoDataTest, AssetsWouldPassTheOnSiteSaveCheck)
{
    // Each query counts the rows breaking one rule of the on-site save check, and each must find
    // none. For example, TELJFIGY=0 requires an accepted value strictly below the gross value,
    // TELJFIGY=1 an equal one, and reason 8 a quantity above one.
    ASSERT_OK(P1DemoData(db(), {48, 6}).write());
    const char *const violations[] = {
        // accepted value
        "select count(*) from DT_AVB where TELJFIGY=0 and TELJFIGYERTEK>=BRERTEK",
        "select count(*) from DT_AVB where TELJFIGY=1 and TELJFIGYERTEK<>BRERTEK",
        // found assets in use have a condition and a relation to the training goal
        "select count(*) from DT_AVB where ELOTALALT=1 and HASZNALATBAN=1 and (DT_MUSZAKIALL_ID is null or DT_SZKHASZN_ID is null)",
        // quantity
        "select count(*) from DT_AVB where (ESZKMENNY1DB=1 and MENNYISEG<>1) or (ESZKMENNY1DB=0 and MENNYISEG<=1)",
        // shortages
        "select count(*) from DT_AVB where ESZKHIANY_ID>0 and (HIANYMENNYISEG<=0 or HIANYMENNYISEG>MENNYISEG or HIANYBRERTEK<=0 or HIANYBRERTEK>BRERTEK)",
        "select count(*) from DT_AVB where ESZKHIANY_ID=8 and MENNYISEG<=1",
        "select count(*) from DT_AVB where ESZKHIANY_ID=6 and HIANYVIFIZ=0 and coalesce(POTLASBEFIZ, 0)=0",
        "select count(*) from DT_AVB where ELOTALALT=1 and ESZKMENNY1DB=1 and ESZKHIANY_ID is not null",
        // a booking mode
        "select count(*) from DT_AVB where FOKSZLA1+FOKSZLA5+FOKSZLAMAS<>1",
        // activation within the project, states not before the activation
        "select count(*) from DT_AVB A join INTEZM I on I.ID=A.INTEZM_ID where A.AKTIVALASDAT<I.PROJK4 or A.AKTIVALASDAT>I.DT_UTAKTIVDAT",
        "select count(*) from DT_AVB where NSZFIENGDAT<AKTIVALASDAT or FELROHATODAT<AKTIVALASDAT or POTLASDATUM<AKTIVALASDAT",
        // references
        "select count(*) from DT_AVB A where not exists (select 1 from DT_BERHELY B where B.ID=A.DT_BERHELY_ID and B.INTEZM_ID=A.INTEZM_ID)",
        "select count(*) from DT_AVB A where A.POTLOAVB_ID is not null and not exists "
        "(select 1 from DT_AVB P where P.ID=A.POTLOAVB_ID and P.INTEZM_ID=A.INTEZM_ID and P.POTLO=1)",
        "select count(*) from DT_AVB where DT_MUSZAKIALL_ID not in (select ID from DT_KODOK where CSOPORT=13)",
        "select count(*) from DT_AVB where DT_SZKHASZN_ID not in (select ID from DT_KODOK where CSOPORT=14)",
        "select count(*) from DT_AVB where ESZKHIANY_ID not in (select ID from ESZKHIANY)",
        "select count(*) from DT_AVBOKJ O where not exists (select 1 from DT_AVB A where A.ID=O.DT_AVB_ID and A.INTEZM_ID=O.INTEZM_ID)",
        "select count(*) from DT_LETSZ where OKJ_ID is not null and OKJ_ID not in (select ID from OKJ)",
        // deviation lists name receipts of their own institution
        "select count(*) from DT_AVBELT D where not exists (select 1 from DT_AVB A where A.INTEZM_ID=D.INTEZM_ID and A.AVBSZAM=D.AVBSZAM)",
        "select count(*) from DT_AVBELT3 D where not exists (select 1 from DT_AVB A where A.INTEZM_ID=D.INTEZM_ID and A.AVBSZAM=D.AVBSZAM)",
        "select count(*) from DT_HASZNALT D where not exists (select 1 from DT_AVB A where A.INTEZM_ID=D.INTEZM_ID and A.AVBSZAM=D.AVBSZAM)",
        "select count(*) from DT_AVBKIALL K where exists (select 1 from DT_AVBELT3 D where D.INTEZM_ID=K.INTEZM_ID and D.AVBSZAM=K.AVBSZAM)",
        // statement codes belong to their groups
        "select count(*) from INTEZM where DT_KOZBTIP_ID not in (select ID from DT_KODOK where CSOPORT=1) "
        "or DT_ELKNYILVMOD_ID not in (select ID from DT_KODOK where CSOPORT=10) "
        "or DT_TAMIRANY_ID not in (select ID from DT_KODOK where CSOPORT=17) "
        "or DT_ESZKBIZT_ID not in (select ID from DT_KODOK where CSOPORT=18)",
    };
    // The SQL text goes into the failure message, naming the broken rule.
    for (const char *sql : violations)
        EXPECT_EQ(count(QString::fromLatin1(sql)), 0) << sql;
}

TEST_P(P1DemoDataTest, TheSameDemoGivesTheSameRows)
{
    // Default counts; the second write must leave exactly the rows of the first, so it neither
    // appends nor writes different values.
    ASSERT_OK(P1DemoData(db()).write());
    const QStringList first = dump();
    // A non-empty first dump keeps the comparison from passing on two empty lists.
    ASSERT_FALSE(first.isEmpty());
    ASSERT_OK(P1DemoData(db()).write());
    EXPECT_EQ(dump(), first);
}

TEST_P(P1DemoDataTest, TheAssetCountScales)
{
    // Designated initialisers name the two counts the other tests pass by position.
    ASSERT_OK(P1DemoData(db(), {.firstInstitutionAssets = 400, .otherInstitutionAssets = 2}).write());
    EXPECT_EQ(forInstitution(QStringLiteral("select count(*) from DT_AVB where INTEZM_ID=:IntId and POTLO=0"), 1), 400);
    // 400 regular receipts plus the replacement asset's own receipt give 401 distinct numbers.
    EXPECT_EQ(forInstitution(QStringLiteral("select count(distinct AVBSZAM) from DT_AVB where INTEZM_ID=:IntId"), 1), 401);
    // count(*) without POTLO=0 gives 2 for institution 3, so it has no replacement asset.
    EXPECT_EQ(forInstitution(QStringLiteral("select count(*) from DT_AVB where INTEZM_ID=:IntId"), 3), 2);
}

ZORVAT_INSTANTIATE_ENGINES(P1DemoDataTest);

} // namespace
