/*
 * The tests cover InstitutionList, which orders institutions by name and checks the user's right
 * before writing the choice into the Session. They also cover MasterDataEditor, which edits an
 * open INTEZM Dataset and validates it in a fixed order. Saving asks a question through
 * RecordingDialogs, and destroying the editor discards the edit. The scripted answers and recorded
 * questions of RecordingDialogs let a test choose Cancel or Yes. Both fixtures receive their
 * parameters from the engine macro.
 */
#include "RecordingDialogs.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/Dataset.h>
#include <session/InstitutionList.h>
#include <session/MasterDataEditor.h>

using namespace zorvat;
using namespace zorvat::session;

namespace {

class InstitutionListTest : public test::DatabaseTest {
protected:
    Session session;
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // Beta has ID 1 and firm 1, while Alfa has ID 2 and firm 2, so the name order differs from
        // the id order.
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), 1}, {QStringLiteral("NEV"), QStringLiteral("Beta")}, {QStringLiteral("CEG_ID"), 1}}));
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), 2}, {QStringLiteral("NEV"), QStringLiteral("Alfa")}, {QStringLiteral("CEG_ID"), 2}}));
    }
};

TEST_P(InstitutionListTest, OnlyTheUsersFirmMayBeChosenExceptByUserOne)
{
    session.user.id = 5;
    // With 1 as the third argument, user 5 may choose only Beta, the firm 1 institution.
    InstitutionList list(db(), session, 1);
    ASSERT_OK(list.prepare());
    EXPECT_EQ(list.institutions().value(QStringLiteral("NEV")).toString(), QStringLiteral("Alfa")); // ordered by name
    const Status refused = list.choose();
    EXPECT_EQ(refused.message(), QStringLiteral("Önnek nincs joga a választott intézmény ellenőrzéséhez!"));
    // After the refused choice, the session still holds institution 9 rather than Alfa's 2.
    EXPECT_EQ(session.institutionId, 9);
    // next() moves the cursor from Alfa to Beta, which this user is allowed to choose.
    ASSERT_TRUE(list.institutions().next());
    ASSERT_OK(list.choose());
    EXPECT_EQ(session.institutionId, 1);
    EXPECT_EQ(session.institutionKeyText, QStringLiteral("001"));

    // User 1 may choose an institution of any firm, including Alfa of firm 2.
    session.user.id = 1;
    InstitutionList everything(db(), session, 1);
    ASSERT_OK(everything.prepare());
    ASSERT_TRUE(everything.institutions().locate(QStringLiteral("ID"), 2));
    ASSERT_OK(everything.choose());
    EXPECT_EQ(session.institutionId, 2);
}

TEST_P(InstitutionListTest, PrepareMovesToTheCurrentInstitution)
{
    session.user.id = 1;
    session.setInstitution(1);
    InstitutionList list(db(), session, 1);
    ASSERT_OK(list.prepare());
    // Alfa sorts first by name, so ID 1 here shows that prepare moved the cursor to the current
    // institution.
    EXPECT_EQ(list.institutions().value(QStringLiteral("ID")).toInt(), 1);
}

ZORVAT_INSTANTIATE_ENGINES(InstitutionListTest);

struct MasterDataCase {
    const char *label;
    bool is2005;
    bool is2008;
    // An invalid QVariant stands for an empty region. For form and bookkeeping, 0 is turned into a
    // null value at the setValue calls.
    QVariant region;
    int form;
    int bookkeeping;
    const char *message; // empty: accepted
};

class MasterDataTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // Region 3 has the rate 0.45 that saving copies into INTEZM.
        ASSERT_OK(db().insert(QStringLiteral("REGIO"), {{QStringLiteral("ID"), 3}, {QStringLiteral("NEV"), QStringLiteral("Dél")}, {QStringLiteral("DT_MAXTAMFO"), 0.45}}));
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), 7}, {QStringLiteral("NEV"), QStringLiteral("Régi név")}}));
        // The dataset covers only row 7, and its update table lets edits be written back to
        // INTEZM.
        intezm = std::make_unique<db::Dataset>(db());
        intezm->setSql(QStringLiteral("select * from INTEZM where ID=:IntID"));
        intezm->setUpdateTable(QStringLiteral("INTEZM"));
        intezm->setParameter(QStringLiteral("IntID"), 7);
        ASSERT_OK(intezm->open());
    }
    std::unique_ptr<db::Dataset> intezm;
    test::RecordingDialogs dialogs;
};

TEST_P(MasterDataTest, ChecksRunInTheirOrder)
{
    // The order of the checks decides which message wins. A 2005 contract without a region reports
    // the region even though form 21 is allowed, and a 2005 contract allows only forms 21 to 23.
    // Form 22 under 2005 rejects mode 2, while form 23 accepts it. A 2008 contract rejects form
    // 22. Without those flags, an empty form or bookkeeping is reported, and form 24 passes.
    const MasterDataCase cases[] = {
        {"2005 without region", true, false, QVariant(), 21, 3, "A régiót kötelező kitölteni!"},
        {"2005 form not allowed", true, false, 3, 24, 3, "Nem választható gazdálkodási forma!"},
        {"2005 form 22 with mode 2", true, false, 3, 22, 2, "Nem választható könyvvezetési mód!"},
        {"2005 form 23 any mode", true, false, 3, 23, 2, ""},
        {"2008 form 22", false, true, QVariant(), 22, 3, "Nem választható gazdálkodási forma!"},
        {"2008 form 23", false, true, QVariant(), 23, 1, ""},
        {"no form", false, false, QVariant(), 0, 1, "A gazdálkodási forma kitöltése kötelező!"},
        {"no bookkeeping", false, false, QVariant(), 23, 0, "A könyvvezetési mód kitöltése kötelező!"},
        {"no region needed without 2005", false, false, QVariant(), 24, 1, ""},
    };
    for (const MasterDataCase &c : cases) {
        ContractFlags flags;
        flags.is2005 = c.is2005;
        flags.is2008 = c.is2008;
        MasterDataEditor editor(db(), *intezm, flags);
        ASSERT_OK(editor.begin());
        intezm->setValue(QStringLiteral("REGIO_ID"), c.region);
        intezm->setValue(QStringLiteral("GFORMA_ID"), c.form == 0 ? QVariant() : QVariant(c.form));
        intezm->setValue(QStringLiteral("KONYVVEZ_ID"), c.bookkeeping == 0 ? QVariant() : QVariant(c.bookkeeping));
        EXPECT_EQ(editor.validate().message(), QString::fromUtf8(c.message)) << c.label;
        // The cancel returns the row to its unedited state before the next case begins.
        editor.cancel();
    }
}

TEST_P(MasterDataTest, SavingCopiesTheRegionsRateAndOnlyAYesSaves)
{
    ContractFlags flags;
    flags.is2005 = true;
    int reread = 0;
    // The callback counts how often the editor asks for a reread after a save.
    MasterDataEditor editor(db(), *intezm, flags, [&] { ++reread; });
    EXPECT_TRUE(editor.isRegionEnabled());
    EXPECT_EQ(editor.formFilter(), QList<int>({21, 22, 23}));
    ASSERT_OK(editor.begin());
    intezm->setValue(QStringLiteral("NEV"), QStringLiteral("Új név"));
    intezm->setValue(QStringLiteral("REGIO_ID"), 3);
    intezm->setValue(QStringLiteral("GFORMA_ID"), 23);
    intezm->setValue(QStringLiteral("KONYVVEZ_ID"), 1);

    bool saved = true;
    // Cancel makes confirm succeed while saving nothing, and the row stays in edit mode.
    dialogs.answers = {Answer::Cancel};
    ASSERT_OK(editor.confirm(dialogs, &saved));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(intezm->isEditing());
    EXPECT_EQ(dialogs.questions.value(0), QStringLiteral("Minden adat megfelelő?"));

    // No scripted answer is left, and the test expects this call to be answered Yes.
    ASSERT_OK(editor.confirm(dialogs, &saved)); // Yes
    EXPECT_TRUE(saved);
    EXPECT_EQ(reread, 1);
    auto row = db().query(QStringLiteral("select NEV, DT_MAXTAMFO from INTEZM where ID=7"));
    ASSERT_OK(row);
    ASSERT_TRUE(row.value().next());
    EXPECT_EQ(row.value().value(0).toString(), QStringLiteral("Új név"));
    // DT_MAXTAMFO was never set on the row, so 0.45 comes from region 3.
    EXPECT_DOUBLE_EQ(row.value().value(1).toDouble(), 0.45);
}

TEST_P(MasterDataTest, CancelDiscardsTheChanges)
{
    {
        MasterDataEditor editor(db(), *intezm, ContractFlags{});
        ASSERT_OK(editor.begin());
        intezm->setValue(QStringLiteral("NEV"), QStringLiteral("Elvetett"));
    } // closing the window discards
    EXPECT_FALSE(intezm->isEditing());
    EXPECT_EQ(intezm->value(QStringLiteral("NEV")).toString(), QStringLiteral("Régi név"));
}

ZORVAT_INSTANTIATE_ENGINES(MasterDataTest);

} // namespace
