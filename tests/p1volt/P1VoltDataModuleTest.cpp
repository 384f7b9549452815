// The Program #1Volt data module: its lookups and the save rule of the institution's row.
#include "P1VoltWindowTest.h"

#include <schemes/p1volt/P1VoltDataModule.h>

namespace zorvat::test {
namespace {

using p1volt::P1VoltDataModule;

// Reuses the window fixture's database, recording dialogs and kInstitution. TEST_P runs each test
// once per engine registered by ZORVAT_INSTANTIATE_ENGINES.
class P1VoltDataModuleTest : public P1VoltWindowTest {};

// institutionId stays -1 until openForInstitution succeeds; reopenIntezm is called first.
// Afterwards only lookups tagged OnDemandLookup remain closed, and closeForInstitution closes the
// rest again.
TEST_P(P1VoltDataModuleTest, OpensItsLookupsForTheInstitutionAndClosesThem)
{
    P1VoltDataModule module(db(), dialogs);
    EXPECT_EQ(module.institutionId(), -1);
    ASSERT_OK(module.reopenIntezm(kInstitution));
    ASSERT_OK(module.openForInstitution(kInstitution));
    EXPECT_EQ(module.institutionId(), kInstitution);
    // The first status the module reports is the opening message of the institution's base data.
    EXPECT_EQ(dialogs.statuses.value(0), QString::fromUtf8("Intézmény törzsadatok megnyitása..."));
    for (const QString &name : P1VoltDataModule::lookupNames()) {
        const bool onDemand = module.tagOf(name) == db::DatasetTag::OnDemandLookup;
        EXPECT_EQ(module.dataset(name)->isOpen(), !onDemand) << name.toStdString();
    }
    EXPECT_TRUE(module.dataset(QStringLiteral("tblMEGALLAPMOD"))->locate(QStringLiteral("ID"), 10));
    module.closeForInstitution();
    EXPECT_FALSE(module.dataset(QStringLiteral("tblVEGZETTSEG"))->isOpen());
}

// The row is preset with all three amounts non-zero. Only VOLTVIFIZ is switched off here, yet
// posting also zeroes MPATAMOSSZ, whose flag VOLTMPATAM was already 0. SZKTERITOSSZ keeps 900
// because its flag VOLTSZKTERIT is 1.
TEST_P(P1VoltDataModuleTest, SavingTheInstitutionZeroesTheAmountsOfQuestionsAnsweredNo)
{
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set VOLTVIFIZ=1, VIFIZOSSZ=500, VOLTMPATAM=0, MPATAMOSSZ=700, "
                                          "VOLTSZKTERIT=1, SZKTERITOSSZ=900 where ID=7")));
    P1VoltDataModule module(db(), dialogs);
    ASSERT_OK(module.reopenIntezm(kInstitution));
    ASSERT_OK(module.qryIntezm().edit());
    module.qryIntezm().setValue(QStringLiteral("VOLTVIFIZ"), false);
    ASSERT_OK(module.qryIntezm().post());
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select VIFIZOSSZ from INTEZM where ID=7")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select MPATAMOSSZ from INTEZM where ID=7")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select SZKTERITOSSZ from INTEZM where ID=7")).toDouble(), 900);
}

// Registers the fixture for every database engine, so each test runs per engine.
ZORVAT_INSTANTIATE_ENGINES(P1VoltDataModuleTest);

} // namespace
} // namespace zorvat::test
