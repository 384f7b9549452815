/*
 * Runs P1DataModule against a fresh test database on each engine that ZORVAT_INSTANTIATE_ENGINES
 * sets up. The tests cover opening and closing per institution, the single-asset query, the
 * institution row, code lookups and bit sets, the class-one booking update and the count of
 * unsettled assets. Every test builds its own module over db() and the fixture's RecordingDialogs.
 * SetUp writes the forms and institutions 7 and 8, and assets go straight into DT_AVB, so the
 * module only reads or updates them.
 */
#include "P1TestDatabase.h"
#include "RecordingDialogs.h"

#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/P1ReferenceData.h>

using namespace zorvat;
using namespace zorvat::db;
using namespace zorvat::p1;

namespace {

class P1DataModuleTest : public test::P1DatabaseTest {
protected:
    // Records the texts the module reports; statuses keeps their order, so index 0 is the first
    // status since the test began.
    test::RecordingDialogs dialogs;

    void SetUp() override
    {
        test::P1DatabaseTest::SetUp();
        insertForms();
        // Two institutions, so a test can put rows in the other one and show that the module
        // touches only the one it is given.
        insertInstitution(7);
        insertInstitution(8);
    }

    void insertAsset(int institution, const QString &receipt, const QVariantMap &more = {})
    {
        // Every asset gets an institution, a receipt number and a name; more is merged in
        // afterwards, so a key it repeats replaces the default.
        QVariantMap row{{QStringLiteral("INTEZM_ID"), institution}, {QStringLiteral("AVBSZAM"), receipt},
                        {QStringLiteral("ESZKOZNEV"), QStringLiteral("Eszköz %1").arg(institution)}};
        row.insert(more);
        ASSERT_OK(db().insert(QStringLiteral("DT_AVB"), row));
    }
};

TEST_P(P1DataModuleTest, OpeningForAnInstitutionOpensTheCodeListsAndBindsTheAssetQuery)
{
    insertAsset(7, QStringLiteral("AB/1"));
    insertAsset(8, QStringLiteral("AB/1"));
    P1DataModule module(db(), dialogs);
    ASSERT_OK(module.openForInstitution(8));
    EXPECT_EQ(module.institutionId(), 8);

    // Every group in the range except TrainingContractKind must have an open dataset holding only
    // its own group's rows. The IDs must rise strictly from above zero, since previous starts at
    // 0.
    for (int group = firstCodeGroup; group <= lastCodeGroup; ++group) {
        Dataset *codes = module.codeDataset(CodeGroup(group));
        if (group == int(CodeGroup::TrainingContractKind)) {
            EXPECT_EQ(codes, nullptr); // the rows of headcount table II have no list
            continue;
        }
        ASSERT_NE(codes, nullptr) << group;
        ASSERT_TRUE(codes->isOpen()) << group;
        codes->fetchAll();
        EXPECT_GT(codes->rowCount(), 0) << group;
        int previous = 0;
        for (int row = 0; row < codes->rowCount(); ++row) {
            const DatasetRow r = codes->row(row);
            EXPECT_EQ(r.value(QStringLiteral("CSOPORT")).toInt(), group);
            EXPECT_GT(r.value(QStringLiteral("ID")).toInt(), previous);
            previous = r.value(QStringLiteral("ID")).toInt();
        }
    }
    EXPECT_TRUE(module.tblESZKBEAZ().isOpen());
    ASSERT_TRUE(module.tblESZKHIANY().isOpen());
    module.tblESZKHIANY().fetchAll();
    // Opening for an institution also opens the shortage-reason table, which must then hold ten
    // rows.
    EXPECT_EQ(module.tblESZKHIANY().rowCount(), 10);

    // The single-asset query is the windows' to open, already bound to the institution.
    Dataset &asset = module.qryGetAVB();
    // Both institutions own a receipt AB/1, so INTEZM_ID shows which institution the query was
    // bound to when it opened.
    EXPECT_FALSE(asset.isOpen());
    asset.setParameter(QStringLiteral("AvbSzam"), QStringLiteral("AB/1"));
    ASSERT_OK(asset.open());
    EXPECT_EQ(asset.value(QStringLiteral("INTEZM_ID")).toInt(), 8);

    // Another institution: the asset query is closed and bound anew.
    ASSERT_OK(module.openForInstitution(7));
    // Reopening closes the query but keeps the AvbSzam parameter, so it opens again without
    // setting it and now finds institution 7's row.
    EXPECT_FALSE(asset.isOpen());
    ASSERT_OK(asset.open());
    EXPECT_EQ(asset.value(QStringLiteral("INTEZM_ID")).toInt(), 7);

    module.closeForInstitution();
    EXPECT_FALSE(module.codeDataset(CodeGroup::TechnicalCondition)->isOpen());
    EXPECT_FALSE(module.tblESZKHIANY().isOpen());
    EXPECT_EQ(dialogs.statuses.value(0), QStringLiteral("Intézmény törzsadatok megnyitása..."));
}

TEST_P(P1DataModuleTest, TheInstitutionRowCarriesTheSchemesColumns)
{
    P1DataModule module(db(), dialogs);
    // reopenIntezm reloads qryIntezm from the database, so the values read after the second call
    // are the posted ones, not the edit buffer.
    ASSERT_OK(module.reopenIntezm(7));
    Dataset &row = module.qryIntezm();
    ASSERT_OK(row.edit());
    row.setValue(QStringLiteral("DT_FOLYIKTAMCELKEPZ"), true);
    row.setValue(QStringLiteral("DT_UTAKTIVDAT"), QDate(2010, 6, 20));
    row.setValue(QStringLiteral("DT_ESZKBIZT_ID"), code::generalPropertyInsurance);
    ASSERT_OK(row.post());
    ASSERT_OK(module.reopenIntezm(7));
    EXPECT_EQ(row.value(QStringLiteral("DT_FOLYIKTAMCELKEPZ")), QVariant(true));
    EXPECT_EQ(row.value(QStringLiteral("DT_UTAKTIVDAT")).toDate(), QDate(2010, 6, 20));
    EXPECT_EQ(count(QStringLiteral("select DT_FOLYIKTAMCELKEPZ from INTEZM where ID=7")), 1);
}

TEST_P(P1DataModuleTest, CodesOfAGroupComeInAscendingIdOrder)
{
    // 102 written again after the others, and a new code written before them.
    ASSERT_OK(db().execute(QStringLiteral("delete from DT_KODOK where ID=102")));
    // Deleting 102 and writing it after 104 gives the insert order 101, 103, 104, 102, so the
    // expected list comes out only if codesOfGroup sorts by ID.
    ASSERT_OK(db().insert(QStringLiteral("DT_KODOK"), {{QStringLiteral("ID"), 104}, {QStringLiteral("CSOPORT"), 1},
                                                       {QStringLiteral("SORSZAM"), 4}, {QStringLiteral("NEV"), QStringLiteral("Negyedik")}}));
    ASSERT_OK(db().insert(QStringLiteral("DT_KODOK"), {{QStringLiteral("ID"), 102}, {QStringLiteral("CSOPORT"), 1},
                                                       {QStringLiteral("SORSZAM"), 2}, {QStringLiteral("NEV"), QStringLiteral("Második")}}));
    P1DataModule module(db(), dialogs);
    auto codes = module.codesOfGroup(CodeGroup::ProcurementCentralisation);
    ASSERT_OK(codes);
    QList<int> ids;
    for (const Code &c : *codes)
        ids << c.id;
    EXPECT_EQ(ids, (QList<int>{101, 102, 103, 104}));
    EXPECT_EQ(codes->at(1), (Code{102, 1, 2, QStringLiteral("Második")}));

    // Bit sets follow that order.
    EXPECT_EQ(*module.bitsFromCodes(CodeGroup::ProcurementCentralisation, {102, 104}), 10);
    // Bit positions follow that ID order: 101 is 1, 102 is 2, 103 is 4 and 104 is 8. So {102, 104}
    // gives 2 + 8 = 10, and 10 unfolds back to them.
    EXPECT_EQ(*module.codesFromBits(CodeGroup::ProcurementCentralisation, 10), (QList<int>{102, 104}));
    EXPECT_EQ(*module.bitsFromCodes(CodeGroup::ClassificationReason, {}), 0);
}

TEST_P(P1DataModuleTest, CodeNamesByIdAndNothingForAnUnknownCode)
{
    ASSERT_OK(db().execute(QStringLiteral("update DT_KODOK set NEV='A támogatási cél megszűnt' where ID=1403")));
    P1DataModule module(db(), dialogs);
    EXPECT_EQ(*module.codeName(1403), QStringLiteral("A támogatási cél megszűnt"));
    // An unknown ID is not an error: the call succeeds with an empty text.
    EXPECT_EQ(*module.codeName(9999), QString());
}

struct ClassOneCase {
    const char *name;
    int fokszla1, fokszla5, fokszlamas;
};

TEST_P(P1DataModuleTest, PostingToClassOneClearsTheOtherBookingsOfTheInstitutionOnly)
{
    // Whatever the three flags were, all zero included, afterwards every asset of institution 7 is
    // booked to class one only. The count must therefore equal n = 5, while institution 8's flags
    // stay as written.
    const ClassOneCase cases[] = {
        {"class 5", 0, 1, 0}, {"elsewhere", 0, 0, 1}, {"class 1 and 5", 1, 1, 0}, {"all three", 1, 1, 1}, {"none", 0, 0, 0}};
    int n = 0;
    for (const ClassOneCase &c : cases)
        insertAsset(7, QStringLiteral("AB/%1").arg(++n), {{QStringLiteral("FOKSZLA1"), c.fokszla1}, {QStringLiteral("FOKSZLA5"), c.fokszla5},
                                                           {QStringLiteral("FOKSZLAMAS"), c.fokszlamas}});
    insertAsset(8, QStringLiteral("AB/1"), {{QStringLiteral("FOKSZLA1"), 0}, {QStringLiteral("FOKSZLA5"), 1}, {QStringLiteral("FOKSZLAMAS"), 1}});

    P1DataModule module(db(), dialogs);
    ASSERT_OK(module.markAssetsPostedToClassOne(7));
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_AVB where INTEZM_ID=7 and FOKSZLA1=1 and FOKSZLA5=0 and FOKSZLAMAS=0")), n);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_AVB where INTEZM_ID=8 and FOKSZLA1=0 and FOKSZLA5=1 and FOKSZLAMAS=1")), 1);
}

TEST_P(P1DataModuleTest, UnsettledAssetsAreThoseNeitherFoundNorGivenAShortageReason)
{
    struct Case {
        QVariant found;
        QVariant reason;
        bool unsettled;
    };
    // An asset is unsettled when ELOTALALT is not 1 and ESZKHIANY_ID is null or 0; a null found
    // flag with a reason counts as settled. Three cases here are unsettled, and institution 8's
    // asset must not add to them.
    const Case cases[] = {
        {1, QVariant(), false}, {1, 5, false},      {0, QVariant(), true}, {0, 0, true},
        {0, 3, false},          {QVariant(), QVariant(), true}, // never inspected
        {QVariant(), 2, false},
    };
    int expected = 0;
    int n = 0;
    for (const Case &c : cases) {
        insertAsset(7, QStringLiteral("AB/%1").arg(++n), {{QStringLiteral("ELOTALALT"), c.found}, {QStringLiteral("ESZKHIANY_ID"), c.reason}});
        expected += c.unsettled ? 1 : 0;
    }
    insertAsset(8, QStringLiteral("AB/1"), {{QStringLiteral("ELOTALALT"), 0}});
    P1DataModule module(db(), dialogs);
    auto unsettled = module.unsettledAssetCount(7);
    ASSERT_OK(unsettled);
    EXPECT_EQ(*unsettled, expected);
}

ZORVAT_INSTANTIATE_ENGINES(P1DataModuleTest);

} // namespace
