/*
 * Exercises SchemeDataModule, which keeps named datasets, each tagged with a DatasetTag, and opens
 * or closes them as a group for one institution, reporting progress through the recording dialogs.
 * The fixture seeds institutions 7 and 8, one FELADAT row for each with a different FLELEM_ID, and
 * one REGIO row. Which row a dataset shows therefore tells which institution its parameter
 * received. A last test runs the correlated-subquery task query straight through a Dataset, so
 * that both engines are held to the same rows.
 */
#include "RecordingDialogs.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/SchemeDataModule.h>

using namespace zorvat;
using namespace zorvat::db;

namespace {

class SchemeDataModuleTest : public test::DatabaseTest {
protected:
    // Collects the status texts the module shows, in the order they were shown.
    test::RecordingDialogs dialogs;

    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        for (int id : {7, 8})
            ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), id}, {QStringLiteral("NEV"), QStringLiteral("Intézmény %1").arg(id)}}));
        // The two FELADAT rows differ in FLELEM_ID (1 for institution 7, 3 for institution 8),
        // which the tests use to tell the institutions apart.
        ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), 7}, {QStringLiteral("FLTIPUS_ID"), 1}, {QStringLiteral("FLELEM_ID"), 1}}));
        ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), 8}, {QStringLiteral("FLTIPUS_ID"), 2}, {QStringLiteral("FLELEM_ID"), 3}}));
        ASSERT_OK(db().insert(QStringLiteral("REGIO"), {{QStringLiteral("NEV"), QStringLiteral("Dél-Alföld")}}));
    }
};

TEST_P(SchemeDataModuleTest, OpenAndCloseFollowTheTags)
{
    SchemeDataModule module(db(), dialogs);
    // The :IntId parameter is not set here; openForInstitution is expected to fill it with the
    // institution's ID.
    Dataset &tasks = module.addDataset(QStringLiteral("qryFeladat"), DatasetTag::Institution);
    tasks.setSql(QStringLiteral("select * from FELADAT where INTEZM_ID=:IntId"));
    Dataset &regions = module.addDataset(QStringLiteral("tblRegio"), DatasetTag::SchemeLookup);
    regions.setSql(QStringLiteral("select * from REGIO"));
    Dataset &onDemand = module.addDataset(QStringLiteral("qryKod"), DatasetTag::OnDemandLookup);
    onDemand.setSql(QStringLiteral("select * from REGIO"));
    Dataset &single = module.addDataset(QStringLiteral("qryEgyedi"), DatasetTag::Other);
    single.setSql(QStringLiteral("select * from REGIO"));

    ASSERT_OK(module.openForInstitution(8));
    EXPECT_TRUE(tasks.isOpen());
    // FLELEM_ID 3 is institution 8's row, so the parameter received 8 and not 7.
    EXPECT_EQ(tasks.value(QStringLiteral("FLELEM_ID")).toInt(), 3);
    EXPECT_TRUE(regions.isOpen());
    EXPECT_FALSE(onDemand.isOpen()); // opened by the window that needs it
    EXPECT_FALSE(single.isOpen());
    EXPECT_EQ(dialogs.statuses.value(0), QStringLiteral("Intézmény törzsadatok megnyitása..."));

    ASSERT_OK(onDemand.open());
    ASSERT_OK(single.open());
    // Closing is expected to cover the Institution, SchemeLookup and OnDemandLookup datasets,
    // including the on-demand one opened by hand above, but to leave the Other dataset alone.
    module.closeForInstitution();
    EXPECT_FALSE(tasks.isOpen());
    EXPECT_FALSE(regions.isOpen());
    EXPECT_FALSE(onDemand.isOpen());
    EXPECT_TRUE(single.isOpen()); // its own code closes it
    EXPECT_EQ(dialogs.statuses.value(1), QStringLiteral("Intézmény törzsadatok zárása..."));
}

TEST_P(SchemeDataModuleTest, ReopenIntezmReadsTheCurrentInstitutionsRow)
{
    SchemeDataModule module(db(), dialogs);
    // Each call is expected to replace the row that qryIntezm shows, with no close needed in
    // between.
    ASSERT_OK(module.reopenIntezm(7));
    EXPECT_EQ(module.qryIntezm().value(QStringLiteral("NEV")).toString(), QStringLiteral("Intézmény 7"));
    ASSERT_OK(module.reopenIntezm(8));
    EXPECT_EQ(module.qryIntezm().value(QStringLiteral("NEV")).toString(), QStringLiteral("Intézmény 8"));
    module.closeIntezm();
    EXPECT_FALSE(module.qryIntezm().isOpen());
}

TEST_P(SchemeDataModuleTest, TheTaskQueryGivesTheSameRowsOnBothEngines)
{
    ASSERT_OK(db().insert(QStringLiteral("FLTIPUS"), {{QStringLiteral("ID"), 2}, {QStringLiteral("NEV"), QStringLiteral("Fejlesztés")}}));
    ASSERT_OK(db().insert(QStringLiteral("FLELEM"), {{QStringLiteral("ID"), 3}, {QStringLiteral("FLTIPUS_ID"), 2}, {QStringLiteral("NEV"), QStringLiteral("Program (2.3)")}}));
    // A second task for institution 8 whose FLELEM_ID 1 has no matching FLELEM row, so its FELADAT
    // subquery yields NULL.
    ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), 8}, {QStringLiteral("FLTIPUS_ID"), 2}, {QStringLiteral("FLELEM_ID"), 1}}));
    Dataset tasks(db());
    // Ordered by FLELEM_ID, the FLELEM_ID 1 row comes first and the FLELEM_ID 3 row comes second;
    // only the second matches FLELEM ID 3 with FLTIPUS_ID 2.
    tasks.setSql(QStringLiteral(
        "select F.FLELEM_ID, F.FLTIPUS_ID, (select NEV from FLTIPUS where ID=F.FLTIPUS_ID) as RESZTER, "
        "(select NEV from FLELEM where ID=F.FLELEM_ID and FLTIPUS_ID=F.FLTIPUS_ID) as FELADAT "
        "from FELADAT F where INTEZM_ID=:IntID order by F.FLELEM_ID, F.FLTIPUS_ID"));
    tasks.setParameter(QStringLiteral("IntID"), 8);
    ASSERT_OK(tasks.open());
    // rowCount is read after fetchAll, so the count of 2 covers the whole result.
    tasks.fetchAll();
    ASSERT_EQ(tasks.rowCount(), 2);
    EXPECT_EQ(tasks.value(QStringLiteral("FLELEM_ID")).toInt(), 1);
    EXPECT_TRUE(tasks.value(QStringLiteral("FELADAT")).isNull());
    ASSERT_TRUE(tasks.next());
    EXPECT_EQ(tasks.value(QStringLiteral("FLELEM_ID")).toInt(), 3);
    EXPECT_EQ(tasks.value(QStringLiteral("RESZTER")).toString(), QStringLiteral("Fejlesztés"));
    EXPECT_EQ(tasks.value(QStringLiteral("FELADAT")).toString(), QStringLiteral("Program (2.3)"));
    EXPECT_TRUE(tasks.hasField(QStringLiteral("reszter"))); // names are case-insensitive on both engines
}

ZORVAT_INSTANTIATE_ENGINES(SchemeDataModuleTest);

} // namespace
