/*
 * Parameterised database tests that drive a DataEntryController over FX_SOR and check what hooks,
 * lookup filters, order fields and extra editors add to its generic behaviour. Each test copies
 * the sorWindow declaration, changes the parts it checks, and opens a controller on the fixture's
 * database, session and recording dialogs. Answers are queued in dialogs.answers before the step
 * that asks, and each answer is used up by one question. The results are read from the
 * controller's state, from row counts taken directly from the table, and from signals of its
 * dataset. The fixture sets the institution and loads the FX_KOD codes before every test.
 */
#include "FormsTestSchema.h"
#include "RecordingDialogs.h"

#include <forms/DataEntryController.h>
#include <forms/FormValues.h>

using namespace zorvat;
using namespace zorvat::forms;

namespace {

// What a window adds to the generic behaviour through its hooks: a close check that may keep
// an edit, rows deleted together with the deleted one, choices a record may not take, and
// a save that leaves the unread part of a long list unread.

constexpr int kInstitution = 7;

// Base declaration for every test: it lists FX_SOR rows of one institution, ordered by SORREND
// then ID, and edits NEV, SORREND and OK_ID. OK_ID picks from the group-1 codes, and a later test
// expects exactly three choices there, which are 101..103 from insertCodes.
DataEntryDeclaration sorWindow()
{
    return DataEntryDeclaration{
        .caption = QStringLiteral("Próba sorok"),
        .sql = QStringLiteral("select * from FX_SOR where INTEZM_ID=:IntID order by SORREND, ID"),
        .updateTable = QStringLiteral("FX_SOR"),
        .editors = {textEditor(QStringLiteral("NEV"), QStringLiteral("Név:")),
                    numericEditor(QStringLiteral("SORREND"), QStringLiteral("Sorrend:"), formats::DisplayFormat::Whole),
                    lookupEditor(QStringLiteral("OK_ID"), QStringLiteral("Ok:"), QStringLiteral("okok"))},
        .lookups = {codeGroupLookup(QStringLiteral("okok"), QStringLiteral("FX_KOD"), 1)},
    };
}

// ZORVAT_INSTANTIATE_ENGINES at the end runs this fixture once for each engine. The fixture gives
// the base class the forms catalog, so FX_SOR and FX_KOD exist in every run.
class DataEntryWindowHooksTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &test::formsTestCatalog(); }

    // The institution is set before any controller opens, and it matches kInstitution, which
    // addRow stores, so the declared query can find the added rows. If the codes cannot be
    // inserted, the test is stopped.
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        session.setInstitution(kInstitution);
        ASSERT_OK(test::insertCodes(db()));
    }

    // Returns the new ID. On failure it records a non-fatal error and returns -1, so the test goes
    // on and fails again at its own checks.
    qint64 addRow(const QString &name, int order, QVariantMap more = {})
    {
        auto id = test::insertSor(db(), kInstitution, name, order, std::move(more));
        EXPECT_TRUE(id.isOk()) << id.message().toStdString();
        return id.isOk() ? *id : -1;
    }

    // The condition is appended as raw SQL, and the default 1=1 counts every row. A failed query
    // is recorded and gives -1.
    int rows(const QString &where = QStringLiteral("1=1"))
    {
        auto n = db().scalar(QStringLiteral("select count(*) from FX_SOR where ") + where);
        EXPECT_TRUE(n.isOk()) << n.message().toStdString();
        return n ? n->toInt() : -1;
    }

    Session session;
    // Returns the queued answers in order and records each question text, which the tests compare
    // later.
    test::RecordingDialogs dialogs;
};

TEST_P(DataEntryWindowHooksTest, ACloseCheckBeforeTheDiscardKeepsTheEditWhenItKeepsTheWindowOpen)
{
    addRow(QStringLiteral("A"), 1);
    DataEntryDeclaration d = sorWindow();
    int canCloseCalls = 0;
    d.hooks.closeRequested = [](DataEntryController &c) {
        return c.dialogs().ask(QStringLiteral("Az összegek eltérnek. Javítja most?")) != Answer::Yes;
    };
    // canClose counts its calls and checks for itself that the edit is already gone when it runs.
    d.hooks.canClose = [&canCloseCalls](DataEntryController &c) {
        ++canCloseCalls;
        EXPECT_FALSE(c.isEditing());
        return true;
    };
    DataEntryController w(d, db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_OK(w.edit());
    ASSERT_OK(w.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Átírt")));

    // The first close uses up Yes, so closeRequested returns false and the close stops before the
    // edit is thrown away or canClose is called. The second close uses up No, and it discards the
    // edit and closes.
    dialogs.answers = {Answer::Yes, Answer::No};
    EXPECT_FALSE(w.requestClose());
    EXPECT_TRUE(w.isEditing());
    EXPECT_EQ(w.value(QStringLiteral("NEV")).toString(), QStringLiteral("Átírt"));
    EXPECT_EQ(canCloseCalls, 0);

    EXPECT_TRUE(w.requestClose());
    EXPECT_FALSE(w.isEditing());
    EXPECT_EQ(canCloseCalls, 1);
    // The discarded edit never reached the table.
    EXPECT_EQ(rows(QStringLiteral("NEV='A'")), 1);
}

TEST_P(DataEntryWindowHooksTest, RowsDeletedWithTheRowGoInItsTransactionOrNotAtAll)
{
    // A row "owns" the rows ordered right after it (SORREND + 100).
    const struct {
        const char *name;
        bool relatedFails;
    } cases[] = {{"deleted together", false}, {"a failure keeps both", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, so the expected counts of 3 or 1 depend only on
        // that case.
        ASSERT_OK(db().execute(QStringLiteral("delete from FX_SOR")));
        addRow(QStringLiteral("Fő"), 1);
        addRow(QStringLiteral("Tartozék"), 101);
        addRow(QStringLiteral("Más"), 2);
        DataEntryDeclaration d = sorWindow();
        QVariant deletedKey;
        // Deletes the owned row with SORREND 101 through the controller's own database. In the
        // failing case the hook first deletes that row and then returns an error. The expected
        // count of 3 shows that this delete was undone together with the main one.
        d.hooks.deleteRelated = [&](DataEntryController &w, const QVariant &key) -> Status {
            deletedKey = key;
            if (Status s = w.database().execute(QStringLiteral("delete from FX_SOR where SORREND=101")); !s)
                return s;
            if (c.relatedFails)
                return Error{QStringLiteral("A tartozék nem törölhető.")};
            return {};
        };
        DataEntryController w(d, db(), session, dialogs);
        ASSERT_OK(w.open());
        // The list opens on SORREND 1, which is the row named Fő, and that row owns the one with
        // SORREND 101.
        const QVariant key = w.value(QStringLiteral("ID"));
        // This one Yes confirms the delete.
        dialogs.answers = {Answer::Yes};
        const Status s = w.remove();
        EXPECT_EQ(deletedKey, key);
        EXPECT_EQ(s.isOk(), !c.relatedFails) << s.message().toStdString();
        EXPECT_EQ(rows(), c.relatedFails ? 3 : 1);
        EXPECT_EQ(w.dataset().rowCount(), c.relatedFails ? 3 : 2); // the list shows what is stored
        EXPECT_EQ(w.state(), db::DatasetState::Browse);
    }
}

TEST_P(DataEntryWindowHooksTest, AChoiceTheRecordMayNotTakeIsListedButRefused)
{
    addRow(QStringLiteral("A"), 1);
    addRow(QStringLiteral("B"), 2);
    DataEntryDeclaration d = sorWindow();
    // Code 103 only for rows ordered after the first.
    d.lookups[0].offeredWhen = [](const db::DatasetRow &choice, const FormRecord &r) {
        return choice.value(QStringLiteral("ID")).toInt() != 103 || r.integer(QStringLiteral("SORREND")) > 1;
    };
    DataEntryController w(d, db(), session, dialogs);
    ASSERT_OK(w.open());
    const struct {
        int row;
        QList<bool> offered; // codes 101, 102, 103
    } cases[] = {{0, {true, true, false}}, {1, {true, true, true}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(w.moveTo(c.row));
        ASSERT_OK(w.edit());
        // A refused code still appears in the lookup list. Only isChoiceOffered and setEditorValue
        // treat it differently.
        ASSERT_EQ(w.lookupDataset(QStringLiteral("okok"))->rowCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.isChoiceOffered(QStringLiteral("OK_ID"), i), c.offered.at(i)) << i;
        // A refused code gives an error and leaves OK_ID null, as the next check expects.
        const Status chosen = w.setEditorValue(QStringLiteral("OK_ID"), 103);
        EXPECT_EQ(chosen.isOk(), c.offered.at(2)) << chosen.message().toStdString();
        EXPECT_EQ(w.value(QStringLiteral("OK_ID")).isNull(), !c.offered.at(2));
        ASSERT_OK(w.setEditorValue(QStringLiteral("OK_ID"), QVariant())); // emptying is always allowed
        // Dropping the edit lets the next case start from the stored row.
        w.cancel();
    }
}

TEST_P(DataEntryWindowHooksTest, ASaveReadsTheListAgainOnlyUpToTheSavedRow)
{
    for (int i = 0; i < 700; ++i)
        addRow(QStringLiteral("Sor %1").arg(i), i);
    DataEntryController w(sorWindow(), db(), session, dialogs);
    ASSERT_OK(w.open());
    // 700 rows are more than open reads at first, so the dataset holds only part of the list.
    const int shown = w.dataset().rowCount();
    ASSERT_LT(shown, 700);
    int rowsRead = 0;
    // Counts the rows appended to the dataset, to show that saving row 5 did not read any more of
    // the list.
    QObject::connect(&w.dataset(), &db::Dataset::rowsInserted, [&rowsRead](int first, int last) { rowsRead += last - first + 1; });
    ASSERT_TRUE(w.moveTo(5));
    ASSERT_OK(w.edit());
    ASSERT_OK(w.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Átírt")));
    ASSERT_OK(w.post());
    EXPECT_EQ(w.dataset().currentRow(), 5);
    EXPECT_EQ(w.value(QStringLiteral("NEV")).toString(), QStringLiteral("Átírt"));
    EXPECT_EQ(rowsRead, 0);
    EXPECT_FALSE(w.dataset().isFullyFetched());
    // A row saved to the end of the list is found there.
    ASSERT_OK(w.edit());
    // SORREND 10000 is above every other value (0..699), so the saved row's place is the last,
    // index 699, beyond the rows read so far.
    ASSERT_OK(w.setEditorValue(QStringLiteral("SORREND"), 10000));
    ASSERT_OK(w.post());
    EXPECT_EQ(w.value(QStringLiteral("NEV")).toString(), QStringLiteral("Átírt"));
    EXPECT_EQ(w.dataset().currentRow(), 699);
}

TEST_P(DataEntryWindowHooksTest, AWindowOrderedByKnownFieldsReadsOnlyTheSavedRowWhenItCannotMove)
{
    for (int i = 0; i < 700; ++i)
        addRow(QStringLiteral("Sor %1").arg(i), i);
    DataEntryDeclaration d = sorWindow();
    // OKNEV is computed by the query, so only reading the row again can refresh it after OK_ID
    // changes.
    d.sql = QStringLiteral("select T.*, (select NEV from FX_KOD where ID=T.OK_ID) as OKNEV from FX_SOR T "
                           "where INTEZM_ID=:IntID order by SORREND, ID");
    d.orderFields = {QStringLiteral("SORREND"), QStringLiteral("ID")};
    // A window whose after-post step may change other rows of the list as well.
    struct Window : DataEntryController {
        using DataEntryController::DataEntryController;
        bool rereadAll = false;
        Status afterPost() override
        {
            if (rereadAll)
                rereadListAfterPost();
            return DataEntryController::afterPost();
        }
    } w(d, db(), session, dialogs);
    ASSERT_OK(w.open());
    int resets = 0;
    // Each wasReset counts as a read of the whole list, and the cases expect none when only the
    // row is read again.
    QObject::connect(&w.dataset(), &db::Dataset::wasReset, [&resets] { ++resets; });

    // The cases run one after another on the same row. The second case leaves SORREND at 100000,
    // so the third case also ends at index 699. OK_ID stays 102 from the first case, so OKNEV
    // shows the name of code 102 in every case.
    const struct {
        const char *name;
        const char *field;
        QVariant value;
        bool rereadAll;
        bool listRead;
        int row; // where the saved row is afterwards
    } cases[] = {
        {"a name: only the row, its sub-select fresh", "OK_ID", 102, false, false, 5},
        {"the order: the list, the row at its new place", "SORREND", 100000, false, true, 699},
        {"other rows changed by the window: the list", "NEV", QStringLiteral("Átírt"), true, true, 699},
    };
    ASSERT_TRUE(w.moveTo(5));
    const QVariant id = w.value(QStringLiteral("ID"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resets = 0;
        w.rereadAll = c.rereadAll;
        ASSERT_OK(w.edit());
        ASSERT_OK(w.setEditorValue(QString::fromLatin1(c.field), c.value));
        ASSERT_OK(w.post());
        EXPECT_EQ(resets > 0, c.listRead);
        EXPECT_EQ(w.dataset().currentRow(), c.row);
        EXPECT_EQ(w.value(QStringLiteral("ID")), id);
        EXPECT_EQ(w.value(QStringLiteral("OKNEV")).toString(), QStringLiteral("Második"));
    }
}

TEST_P(DataEntryWindowHooksTest, ASavedRowThatLeavesTheListIsNotLookedForInIt)
{
    for (int i = 0; i < 3; ++i)
        addRow(QStringLiteral("Sor %1").arg(i), i, {{QStringLiteral("VAN"), 0}});
    DataEntryDeclaration d = sorWindow();
    // VAN=0 in the query means that setting VAN drops the saved row from the list when it is read
    // again, leaving 2 of the 3 rows.
    d.sql = QStringLiteral("select * from FX_SOR where INTEZM_ID=:IntID and VAN=0 order by SORREND, ID");
    d.orderFields = {QStringLiteral("SORREND"), QStringLiteral("ID")};
    d.editors << checkEditor(QStringLiteral("VAN"), QStringLiteral("Van?"));
    DataEntryController w(d, db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_OK(w.edit());
    ASSERT_OK(w.setEditorValue(QStringLiteral("VAN"), true));
    ASSERT_OK(w.post());
    EXPECT_EQ(w.dataset().rowCount(), 2);
    EXPECT_EQ(w.dataset().currentRow(), 1); // the last row, as after any save of a row gone from the list
    EXPECT_EQ(w.value(QStringLiteral("NEV")).toString(), QStringLiteral("Sor 2"));
}

// A window may ask before a new row starts (a No abandons it silently), ask its own delete
// question, and refuse the user's Cancel while the edit must be saved.
TEST_P(DataEntryWindowHooksTest, InsertQuestionDeleteQuestionAndRefusedCancel)
{
    addRow(QStringLiteral("A"), 1);
    DataEntryDeclaration d = sorWindow();
    d.deleteQuestion = QStringLiteral("Biztos, hogy ezt mégis törli?");
    d.hooks.insertConfirmed = [](DataEntryController &c) {
        return c.dialogs().ask(QStringLiteral("Biztos, hogy újat visz fel?")) == Answer::Yes;
    };
    d.hooks.beforeCancel = [](DataEntryController &c) -> Status {
        if (c.value(QStringLiteral("NEV")).toString() == QStringLiteral("kötelező menteni"))
            return Error{QStringLiteral("Rögzítenie kell!")};
        return Status::ok();
    };
    DataEntryController window(d, db(), session, dialogs);
    ASSERT_OK(window.open());

    // Answering No to the insert question still returns ok, but no new row starts, and only that
    // one question was asked.
    dialogs.answers = {Answer::No};
    ASSERT_OK(window.insert());
    EXPECT_TRUE(window.isBrowsing());
    EXPECT_EQ(dialogs.questions, QStringList({QStringLiteral("Biztos, hogy újat visz fel?")}));

    ASSERT_OK(window.edit());
    ASSERT_OK(window.setEditorValue(QStringLiteral("NEV"), QStringLiteral("kötelező menteni")));
    // The error from beforeCancel is passed back to the caller and keeps the edit open.
    EXPECT_EQ(window.requestCancel().message(), QStringLiteral("Rögzítenie kell!"));
    EXPECT_TRUE(window.isEditing());
    ASSERT_OK(window.setEditorValue(QStringLiteral("NEV"), QStringLiteral("B")));
    ASSERT_OK(window.requestCancel());
    EXPECT_TRUE(window.isBrowsing());
    // The cancel restores the stored name.
    EXPECT_EQ(window.value(QStringLiteral("NEV")).toString(), QStringLiteral("A"));

    // Answering No to the window's own delete question leaves the row in the table.
    dialogs.answers = {Answer::No};
    ASSERT_OK(window.remove());
    EXPECT_EQ(dialogs.questions.last(), QStringLiteral("Biztos, hogy ezt mégis törli?"));
    EXPECT_EQ(rows(), 1);
}

// A numeric editor whose unit comes from a field of the record: ",0 U;-,0 U".
TEST_P(DataEntryWindowHooksTest, ANumericEditorTakesItsUnitFromTheRecord)
{
    addRow(QStringLiteral("A"), 1, {{QStringLiteral("MEGJ"), QStringLiteral(" eFt ")}});
    addRow(QStringLiteral("B"), 2);
    DataEntryDeclaration d = sorWindow();
    d.editors << numericEditor(QStringLiteral("OSSZEG"), QStringLiteral("Összeg:"), formats::DisplayFormat::Forint)
                     .withUnitFrom(QStringLiteral("MEGJ"));
    DataEntryController window(d, db(), session, dialogs);
    ASSERT_OK(window.open());
    // Row 0's MEGJ is " eFt ", and it appears trimmed in both the positive and the negative part
    // of the pattern.
    EXPECT_EQ(window.displayPattern(QStringLiteral("OSSZEG")), QStringLiteral(",0 eFt;-,0 eFt"));
    // An editor without withUnitFrom keeps the plain pattern of its format.
    EXPECT_EQ(window.displayPattern(QStringLiteral("SORREND")), QStringLiteral(",0"));
    ASSERT_TRUE(window.moveTo(1));
    // Row 1 has no MEGJ, so the unit is empty and only the spaces before it remain.
    EXPECT_EQ(window.displayPattern(QStringLiteral("OSSZEG")), QStringLiteral(",0 ;-,0 "));
}

ZORVAT_INSTANTIATE_ENGINES(DataEntryWindowHooksTest);

} // namespace
