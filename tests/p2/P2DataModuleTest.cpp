/*
 * Checks, on each database engine, how P2DataModule opens and closes its code-list datasets for
 * one institution and how it reads institution columns by mode. The module is built on the
 * fixture's database and recording dialogs. The test reopens the INTEZM row with reopenIntezm
 * before openForInstitution, and closeForInstitution closes the datasets again. Column reads are
 * checked both with and without an open row, and with a name that must be refused.
 */
#include "P2TestDatabase.h"

#include <schemes/p2/P2DataModule.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

class P2DataModuleTest : public test::P2DatabaseTest {};

TEST_P(P2DataModuleTest, OpensItsCodeListsForTheInstitution)
{
    P2DataModule module(db(), dialogs);
    ASSERT_OK(module.reopenIntezm(kInstitution));
    ASSERT_OK(module.openForInstitution(kInstitution));
    EXPECT_EQ(module.institutionId(), kInstitution);
    // Each pair is a dataset name and the row count it must have after fetchAll. The three lists
    // in the next loop are only checked to be open, not counted.
    const QList<QPair<const char *, int>> lists{{"tblMEGALLMOD", 18}, {"tblFTER", 9}, {"tblNyelv", 6}, {"tblSZLAKAPCS", 3},
                                                {"tblBIZBESELT", 3}};
    for (const auto &[name, rows] : lists) {
        db::Dataset *d = module.dataset(QString::fromLatin1(name));
        ASSERT_NE(d, nullptr) << name;
        EXPECT_TRUE(d->isOpen()) << name;
        d->fetchAll();
        EXPECT_EQ(d->rowCount(), rows) << name;
    }
    for (const char *name : {"tblELKNYILVMOD", "tblSZLAELTOK", "tblAFAVT"})
        EXPECT_TRUE(module.dataset(QString::fromLatin1(name))->isOpen()) << name;
    module.closeForInstitution();
    // Closing is checked on one dataset only, tblFTER, which was open and counted above.
    EXPECT_FALSE(module.dataset(QStringLiteral("tblFTER"))->isOpen());
}

// A scheme-2 column read in either mode, from the open row or from the database.
TEST_P(P2DataModuleTest, ReadsTheInstitutionsColumnOfTheMode)
{
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set P2_ELFOGESZKERTEK2=100, P2_ELFOGESZKERTEK31=200, "
                                          "ELLALAPJANJAROTAM=300 where ID=7")));
    P2DataModule module(db(), dialogs);
    // The same four reads run first with no INTEZM row open and then with it reopened, so both
    // ways of reading must give the same values.
    for (const bool open : {false, true}) {
        if (open)
            ASSERT_OK(module.reopenIntezm(kInstitution));
        EXPECT_EQ(module.institutionValue(P2Mode::program2(), QStringLiteral("P2_ELFOGESZKERTEK2"), kInstitution).value().toInt(), 100);
        // Mode 2.3 maps the scheme-2 name to its 31 column, so the same name gives 200, not 100.
        // ELLALAPJANJAROTAM keeps its name, and SZERZSZ2 becomes SZERZSZ31, which the fixture sets
        // to MIN-31-7.
        EXPECT_EQ(module.institutionValue(P2Mode::program23(), QStringLiteral("P2_ELFOGESZKERTEK2"), kInstitution).value().toInt(), 200);
        EXPECT_EQ(module.institutionValue(P2Mode::program23(), QStringLiteral("ELLALAPJANJAROTAM"), kInstitution).value().toInt(), 300);
        EXPECT_EQ(module.institutionValue(P2Mode::program23(), QStringLiteral("SZERZSZ2"), kInstitution).value().toString(),
                  QStringLiteral("MIN-31-7"));
    }
    // A column name that carries SQL text must give a failed result, here asked for an institution
    // other than the open one.
    EXPECT_FALSE(module.institutionValue(P2Mode::program2(), QStringLiteral("NINCS; drop table INTEZM"), kOther).isOk());
}

ZORVAT_INSTANTIATE_ENGINES(P2DataModuleTest);

} // namespace
