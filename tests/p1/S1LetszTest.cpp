/*
 * Tests the headcount window of the inspection report: a DataEntryController built from
 * declareS1Letsz over a P1DataModule, on the P1WindowTest fixture. SetUp replaces the trade groups
 * and qualifications with two groups and two qualifications, both in group 5, so lookups, naming
 * and list order are predictable. Each test opens a window with the session's contract flags as
 * they stand at that moment. It then inserts or edits a row through the window's editors and
 * checks what is editable, what a save refuses, or what is left in DT_LETSZ and DT_KEPZSZAK.
 */
#include "P1WindowTest.h"

#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/S1Letsz.h>

#include <QDate>
#include <QSqlQuery>

using namespace zorvat;
using namespace zorvat::p1;
using forms::DataEntryController;

namespace {

class S1LetszTest : public test::P1WindowTest {
protected:
    void SetUp() override
    {
        P1WindowTest::SetUp();
        // Only the trades of these cases.
        ASSERT_OK(db().execute(QStringLiteral("delete from OKJ")));
        ASSERT_OK(db().execute(QStringLiteral("delete from SZMCSOP")));
        ASSERT_OK(db().insert(QStringLiteral("SZMCSOP"), {{QStringLiteral("ID"), 5}, {QStringLiteral("NEV"), QStringLiteral("Gépészet")}}));
        // Group 4 has no qualification, so choosing it can name a row only by the group's own NEV.
        ASSERT_OK(db().insert(QStringLiteral("SZMCSOP"), {{QStringLiteral("ID"), 4}, {QStringLiteral("NEV"), QStringLiteral("Informatika")}}));
        ASSERT_OK(db().insert(QStringLiteral("OKJ"), {{QStringLiteral("ID"), QStringLiteral("33 5211 01")},
                                                      {QStringLiteral("MEGNEVEZES"), QStringLiteral("Gépi forgácsoló")},
                                                      {QStringLiteral("SZMCSOP_ID"), 5}}));
        ASSERT_OK(db().insert(QStringLiteral("OKJ"), {{QStringLiteral("ID"), QStringLiteral("31 5211 09")},
                                                      {QStringLiteral("MEGNEVEZES"), QStringLiteral("Hegesztő")},
                                                      {QStringLiteral("SZMCSOP_ID"), 5}}));
    }

    // declareS1Letsz receives session.flags here, so tests set the flags before calling this. The
    // module is replaced on each call, so an earlier controller built on it must already be gone;
    // the loops scope each window to one iteration.
    std::unique_ptr<DataEntryController> window()
    {
        module = std::make_unique<P1DataModule>(db(), dialogs);
        return std::make_unique<DataEntryController>(declareS1Letsz(session.flags, *module), db(), session, dialogs);
    }

    // Reads the ID column of the qryOKJ lookup row by row, in the lookup's current order. If the
    // controller has no such lookup, the list is empty.
    QStringList qualificationOrder(DataEntryController &w)
    {
        QStringList ids;
        db::Dataset *list = w.lookupDataset(QStringLiteral("qryOKJ"));
        for (int row = 0; list && row < list->rowCount(); ++row)
            ids << list->valueAt(row, list->fieldIndex(QStringLiteral("ID"))).toString();
        return ids;
    }

    std::unique_ptr<P1DataModule> module;
};

// What a save does with the row: the qualification required by a 2008 contract, and the
// "Volt" flag that follows the 2010/2011 headcount.
struct SaveCase {
    const char *name;
    bool is2008;
    QVariant qualification;
    // Typed into TAM3: 12 keeps Volt checked after the save, while 0 or an empty value unchecks
    // it.
    QVariant tam3;
    const char *refusal; // nullptr: saved
    bool voltAfter;
};

// Only a 2008 contract makes OKJ_ID mandatory; under any other contract the empty qualification
// saves.
const SaveCase saveCases[] = {
    {"2008 contract without a qualification", true, QVariant(), 12, "Kötelező szakmát választani!", true},
    {"2008 contract with a qualification", true, QStringLiteral("33 5211 01"), 12, nullptr, true},
    {"other contract without a qualification", false, QVariant(), 12, nullptr, true},
    {"no 2010/2011 headcount unchecks Volt", false, QStringLiteral("33 5211 01"), 0, nullptr, false},
    {"an empty 2010/2011 headcount counts as 0", false, QStringLiteral("33 5211 01"), QVariant(), nullptr, false},
};

TEST_P(S1LetszTest, SavingARowFollowsTheContractAndTheHeadcount)
{
    for (const SaveCase &c : saveCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, so the single-value selects below read the row
        // just saved.
        ASSERT_OK(db().execute(QStringLiteral("delete from DT_LETSZ")));
        // Flags are reset to their defaults before is2008 is set, so no flag leaks from an earlier
        // case into the declaration.
        session.flags = ContractFlags{};
        session.flags.is2008 = c.is2008;
        auto w = window();
        ASSERT_OK(w->open());
        ASSERT_OK(w->insert());
        EXPECT_TRUE(w->value(QStringLiteral("VOLTTAMLETSZ")).toBool()) << "a new row starts with Volt checked";
        EXPECT_FALSE(w->value(QStringLiteral("FELROHATO")).toBool());
        // A null qualification is not typed at all, leaving OKJ_ID as a new row has it.
        if (!c.qualification.isNull())
            ASSERT_OK(w->setEditorValue(QStringLiteral("OKJ_ID"), c.qualification));
        // The trade name is always filled, so the only refusal a case can trigger is the
        // qualification's.
        ASSERT_OK(w->setEditorValue(QStringLiteral("SZAKMANEV"), QStringLiteral("Szakma")));
        ASSERT_OK(w->setEditorValue(QStringLiteral("TAM3"), c.tam3));
        Status s = w->post();
        if (c.refusal) {
            EXPECT_EQ(s.message(), QString::fromUtf8(c.refusal));
            EXPECT_TRUE(w->isEditing());
            // The refusal points at OKJ_ID, and the count shows the refused row never reached the
            // table.
            EXPECT_EQ(w->refusedEditor(), QStringLiteral("OKJ_ID"));
            EXPECT_EQ(count(QStringLiteral("select count(*) from DT_LETSZ")), 0);
            continue;
        }
        ASSERT_OK(s);
        EXPECT_EQ(scalar(QStringLiteral("select VOLTTAMLETSZ from DT_LETSZ")).toBool(), c.voltAfter);
        // INTEZM_ID is never typed; the save fills it with the institution of the session.
        EXPECT_EQ(scalar(QStringLiteral("select INTEZM_ID from DT_LETSZ")).toInt(), kInstitution);
    }
}

// The indicator-report editors by contract.
struct IndicatorCase {
    const char *name;
    ContractFlags flags;
    bool editable;
};

TEST_P(S1LetszTest, IndicatorReportIsClosedFor2005AndSzfpContracts)
{
    // TERV2 and TAM2 close only for a 2005 or an SZFP contract. TAM1 stays editable in every case.
    const IndicatorCase cases[] = {
        {"no special contract", {}, true},
        {"2005", {.is2005 = true}, false},
        {"SZFP", {.isSZFP4 = true}, false},
        {"2008", {.is2008 = true}, true},
    };
    for (const IndicatorCase &c : cases) {
        SCOPED_TRACE(c.name);
        session.flags = c.flags;
        auto w = window();
        ASSERT_OK(w->open());
        ASSERT_OK(w->insert());
        EXPECT_EQ(w->isEditable(QStringLiteral("TERV2")), c.editable);
        EXPECT_EQ(w->isEditable(QStringLiteral("TAM2")), c.editable);
        EXPECT_TRUE(w->isEditable(QStringLiteral("TAM1")));
        // Cancelling drops the inserted row before the next case builds its own window.
        w->cancel();
    }
}

TEST_P(S1LetszTest, AttributableOnlyWithoutHeadcountAndItsDateOnlyWhenAttributable)
{
    auto w = window();
    ASSERT_OK(w->open());
    ASSERT_OK(w->insert());
    // Volt checked: the question of attributability is closed.
    EXPECT_FALSE(w->isEditable(QStringLiteral("FELROHATO")));
    EXPECT_FALSE(w->isEditable(QStringLiteral("FELROHATODAT")));

    ASSERT_OK(w->setEditorValue(QStringLiteral("VOLTTAMLETSZ"), false));
    EXPECT_TRUE(w->isEditable(QStringLiteral("FELROHATO")));
    // The date opens only once FELROHATO is ticked, not merely when the flag itself becomes
    // askable.
    EXPECT_FALSE(w->isEditable(QStringLiteral("FELROHATODAT")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("FELROHATO"), true));
    ASSERT_OK(w->setEditorValue(QStringLiteral("FELROHATODAT"), QStringLiteral("2010.09.01")));
    EXPECT_TRUE(w->value(QStringLiteral("FELROHATODAT")).isValid());

    // Checking Volt again clears the answer, and with it the date.
    ASSERT_OK(w->setEditorValue(QStringLiteral("VOLTTAMLETSZ"), true));
    EXPECT_FALSE(w->value(QStringLiteral("FELROHATO")).toBool());
    EXPECT_TRUE(w->value(QStringLiteral("FELROHATODAT")).isNull());
    EXPECT_FALSE(w->isEditable(QStringLiteral("FELROHATODAT")));
}

TEST_P(S1LetszTest, ChoosingATradeNamesTheRow)
{
    auto w = window();
    ASSERT_OK(w->open());
    ASSERT_OK(w->insert());
    // A qualification gives its trade group and name.
    ASSERT_OK(w->setEditorValue(QStringLiteral("OKJ_ID"), QStringLiteral("31 5211 09")));
    // Choosing 31 5211 09 copies its group 5 and its MEGNEVEZES from the OKJ row inserted in
    // SetUp.
    EXPECT_EQ(w->value(QStringLiteral("SZMCSOP_ID")).toInt(), 5);
    EXPECT_EQ(w->value(QStringLiteral("SZAKMANEV")).toString(), QStringLiteral("Hegesztő"));
    // A trade group does not overwrite a name already there...
    ASSERT_OK(w->setEditorValue(QStringLiteral("SZMCSOP_ID"), 4));
    EXPECT_EQ(w->value(QStringLiteral("SZAKMANEV")).toString(), QStringLiteral("Hegesztő"));
    // ...but names a row that has none.
    ASSERT_OK(w->setEditorValue(QStringLiteral("SZAKMANEV"), QString()));
    ASSERT_OK(w->setEditorValue(QStringLiteral("SZMCSOP_ID"), 5));
    EXPECT_EQ(w->value(QStringLiteral("SZAKMANEV")).toString(), QStringLiteral("Gépészet"));
}

TEST_P(S1LetszTest, QualificationListIsOrderedByCodeOrByName)
{
    auto w = window();
    ASSERT_OK(w->open());
    // By code, 31 5211 09 comes first. By name the order flips, because Gépi forgácsoló sorts
    // before Hegesztő.
    EXPECT_EQ(qualificationOrder(*w), (QStringList{QStringLiteral("31 5211 09"), QStringLiteral("33 5211 01")}));
    ASSERT_OK(w->trigger(qualificationsByNameButton));
    EXPECT_EQ(qualificationOrder(*w), (QStringList{QStringLiteral("33 5211 01"), QStringLiteral("31 5211 09")}));
    // Switching back restores the code order, so each button sets its order rather than toggling.
    ASSERT_OK(w->trigger(qualificationsByCodeButton));
    EXPECT_EQ(qualificationOrder(*w), (QStringList{QStringLiteral("31 5211 09"), QStringLiteral("33 5211 01")}));
}

TEST_P(S1LetszTest, ClosingBringsTheSupportTargetsInLineWithTheTrades)
{
    // A target for a qualification that has no headcount row, which closing must remove.
    insertRow(QStringLiteral("DT_KEPZSZAK"), {{QStringLiteral("OKJ_ID"), QStringLiteral("99 9999 99")},
                                              {QStringLiteral("SZAKMANEV"), QStringLiteral("Megszűnt szakma")}});
    auto w = window();
    ASSERT_OK(w->open());
    ASSERT_OK(w->insert());
    ASSERT_OK(w->setEditorValue(QStringLiteral("OKJ_ID"), QStringLiteral("33 5211 01")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("TAM3"), 10));
    // Only this row is complete and saved, so it is the one trade that should leave a target.
    ASSERT_OK(w->post());
    // A half-typed row is dropped on closing and makes no target.
    ASSERT_OK(w->insert());
    ASSERT_OK(w->setEditorValue(QStringLiteral("OKJ_ID"), QStringLiteral("31 5211 09")));
    // Closing succeeds with an insert still open, and raises no error dialog.
    EXPECT_TRUE(w->requestClose());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_LETSZ")), 1);
    auto targets = db().query(QStringLiteral("select OKJ_ID from DT_KEPZSZAK where INTEZM_ID=:IntId"), {{QStringLiteral("IntId"), kInstitution}});
    ASSERT_OK(targets);
    QSqlQuery q = std::move(targets).value();
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    // Only the saved row's qualification remains: the 99 9999 99 target is gone and none was made
    // for 31 5211 09.
    EXPECT_EQ(ids, QStringList{QStringLiteral("33 5211 01")});
}

// Registers the parameterised fixture; gtest runs no TEST_P case of a fixture that is never
// instantiated.
ZORVAT_INSTANTIATE_ENGINES(S1LetszTest);

} // namespace
