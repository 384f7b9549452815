/*
 * Runs the data-entry controller through whole editing sessions against a real database and checks
 * what it shows, refuses and stores. Each test copies the declaration from sorWindow, or builds a
 * findings declaration over FX_MEGALL, changes what it studies, opens a controller through the
 * fixture and drives it the way a user would: navigator calls, typed editor values and close
 * requests. RecordingDialogs keeps every question and error shown and hands out the answers queued
 * in its answers list, so the tests can script those dialogs. The fixture's session fixes the
 * institution, and only that institution's rows are expected to appear. Every controller call in a
 * test comes after a successful open().
 */
#include "FormsTestSchema.h"
#include "RecordingDialogs.h"

#include <forms/CheckListBits.h>
#include <forms/DataEntryController.h>

#include <QDate>
#include <QSignalSpy>
#include <mutex>
#include <thread>

using namespace zorvat;
using namespace zorvat::forms;
using formats::DisplayFormat;

namespace {

// Institution of the fixture's session. Rows filed under kInstitution + 1 must stay out of the
// window, and findings keys are expected as kInstitution * 10000 + n, so the first is 70001 and
// the second 70002.
constexpr int kInstitution = 7;

// :IntID is bound to the session's institution. OKNEV comes from a sub-select, so it changes only
// when the row is read again, not when OK_ID is typed. The order SORREND, ID decides the row index
// a saved row lands on.
const QString kSorSql = QStringLiteral("select T.*, (select NEV from FX_KOD where ID=T.OK_ID) as OKNEV "
                                       "from FX_SOR T where INTEZM_ID=:IntID order by SORREND, ID");

/// A window over FX_SOR with every editor kind and no rules.
DataEntryDeclaration sorWindow()
{
    // Three grid columns (ID, NEV, OSSZEG) against nine editors. MEGJ, DATUM and OKOK sit on the
    // page "Egyéb", which the page test hides by rule. The OK_ID lookup editor and the OKOK
    // check-list editor both read the "okok" lookup, which holds FX_KOD group 1 only.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Próba sorok"),
        .sql = kSorSql,
        .updateTable = QStringLiteral("FX_SOR"),
        .columns = {{QStringLiteral("ID")},
                    {QStringLiteral("NEV"), QStringLiteral("Név")},
                    {QStringLiteral("OSSZEG"), QStringLiteral("Összeg"), DisplayFormat::Forint}},
        .searchField = QStringLiteral("NEV"),
        .editors = {textEditor(QStringLiteral("NEV"), QStringLiteral("Név:")),
                    numericEditor(QStringLiteral("SORREND"), QStringLiteral("Sorrend:"), DisplayFormat::Whole),
                    numericEditor(QStringLiteral("OSSZEG"), QStringLiteral("Összeg:"), DisplayFormat::Forint, ranges::amount),
                    checkEditor(QStringLiteral("VAN"), QStringLiteral("Van?")),
                    checkEditor(QStringLiteral("KESZ"), QStringLiteral("Kész?")),
                    lookupEditor(QStringLiteral("OK_ID"), QStringLiteral("Ok:"), QStringLiteral("okok")),
                    memoEditor(QStringLiteral("MEGJ"), QStringLiteral("Megjegyzés:")).onPage(QStringLiteral("Egyéb")),
                    dateEditor(QStringLiteral("DATUM"), QStringLiteral("Dátum:")).onPage(QStringLiteral("Egyéb")),
                    checkListEditor(QStringLiteral("OKOK"), QStringLiteral("Okok:"), QStringLiteral("okok"))
                        .onPage(QStringLiteral("Egyéb"))},
        .lookups = {codeGroupLookup(QStringLiteral("okok"), QStringLiteral("FX_KOD"), 1)},
    };
}

// Fixture shared by every test. It owns the session and the recording dialogs that each controller
// made by window() refers to, so no controller may outlive the fixture.
class DataEntryControllerTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &test::formsTestCatalog(); }

    // The base SetUp must run first, because db() is used just after it. The institution has to be
    // set before any controller opens, because opening binds it into :IntID.
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        session.setInstitution(kInstitution);
        // The inserted codes make up the lookup items: three in group 1, and in group 1 the code
        // 102 is expected to read "Második".
        ASSERT_OK(test::insertCodes(db()));
    }

    // With no argument, a fresh sorWindow declaration is built. All controllers share the
    // fixture's database, session and dialogs, so their questions pile up in one list.
    std::unique_ptr<DataEntryController> window(DataEntryDeclaration declaration = sorWindow())
    {
        return std::make_unique<DataEntryController>(std::move(declaration), db(), session, dialogs);
    }

    // Inserts straight into FX_SOR, without going through a controller. A failed insert is a
    // non-fatal test failure and returns -1, so a caller that keeps the ID should check it.
    qint64 addRow(const QString &name, int order, QVariantMap more = {})
    {
        auto id = test::insertSor(db(), kInstitution, name, order, std::move(more));
        EXPECT_TRUE(id.isOk()) << id.message().toStdString();
        return id.isOk() ? *id : -1;
    }


    // Counts rows of every institution, not only kInstitution's.
    int rowsInTable() { return scalar(QStringLiteral("select count(*) from FX_SOR")).toInt(); }

    Session session;
    test::RecordingDialogs dialogs;
};

// --- Opening ----------------------------------------------------------------------------------

TEST_P(DataEntryControllerTest, OpensTheCurrentInstitutionsRowsAndItsLookups)
{
    addRow(QStringLiteral("B"), 2);
    addRow(QStringLiteral("A"), 1);
    // Filed under institution 8, so :IntID keeps this row out, and the count below is 2, not 3.
    ASSERT_TRUE(test::insertSor(db(), kInstitution + 1, QStringLiteral("Másé"), 0).isOk());

    auto w = window();
    ASSERT_OK(w->open());
    EXPECT_EQ(w->dataset().rowCount(), 2);
    // A was inserted second but has SORREND 1, so the query order puts it first, and the current
    // row after opening is row 0.
    EXPECT_EQ(w->value(QStringLiteral("NEV")).toString(), QStringLiteral("A"));
    EXPECT_EQ(w->state(), db::DatasetState::Browse);
    // The test expects the dataset to be found whether asked for as "OKOK" or "okok".
    ASSERT_NE(w->lookupDataset(QStringLiteral("OKOK")), nullptr);
    EXPECT_EQ(w->lookupDataset(QStringLiteral("okok"))->rowCount(), 3); // group 1 only
    // The check-list editor's items are the lookup rows' names in their stored order.
    EXPECT_EQ(w->checkListItems(QStringLiteral("OKOK")),
              (QStringList{QStringLiteral("Első"), QStringLiteral("Második"), QStringLiteral("Harmadik")}));
}

TEST_P(DataEntryControllerTest, GridHidesIdAndInstitutionWhateverTheDeclarationSays)
{
    auto w = window();
    ASSERT_OK(w->open());
    const QList<GridColumn> declared = w->gridColumns();
    // The declaration names three columns, and ID is hidden even though it is declared.
    ASSERT_EQ(declared.size(), 3);
    EXPECT_TRUE(declared.at(0).hidden);
    EXPECT_FALSE(declared.at(1).hidden);

    DataEntryDeclaration d = sorWindow();
    // With no columns declared, every field of the query becomes a column. Only ID and INTEZM_ID
    // are expected hidden, whatever else the query returns.
    d.columns.clear(); // every field
    auto all = window(d);
    ASSERT_OK(all->open());
    for (const GridColumn &c : all->gridColumns())
        EXPECT_EQ(c.hidden, c.field == QLatin1String("ID") || c.field == QLatin1String("INTEZM_ID")) << c.field.toStdString();
}

TEST_P(DataEntryControllerTest, ADeclarationNamingWhatDoesNotExistIsRefusedAtOpening)
{
    // Each case breaks one reference in an otherwise good declaration. Opening must fail, name the
    // unknown item in its message and leave the window closed, so no declaration is half-checked.
    const struct {
        const char *name;
        std::function<void(DataEntryDeclaration &)> spoil;
        const char *named;
    } cases[] = {
        {"editor field", [](DataEntryDeclaration &d) { d.editors << textEditor(QStringLiteral("NEVV"), {}); }, "NEVV"},
        {"lookup", [](DataEntryDeclaration &d) { d.editors << lookupEditor(QStringLiteral("OK_ID"), {}, QStringLiteral("nincs")); },
         "nincs"},
        {"rule control", [](DataEntryDeclaration &d) { d.rules << DependentRule{.controls = {QStringLiteral("MEGJJ")}}; },
         "MEGJJ"},
        {"validation focus",
         [](DataEntryDeclaration &d) { d.validations << refuseWhen(false, QStringLiteral("x"), QStringLiteral("OSZEG")); },
         "OSZEG"},
        {"grid column", [](DataEntryDeclaration &d) { d.columns << GridColumn{QStringLiteral("ERTEK")}; }, "ERTEK"},
        {"search field", [](DataEntryDeclaration &d) { d.searchField = QStringLiteral("NAME"); }, "NAME"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DataEntryDeclaration d = sorWindow();
        c.spoil(d);
        auto w = window(d);
        const Status s = w->open();
        EXPECT_FALSE(s.isOk());
        EXPECT_TRUE(s.message().contains(QString::fromLatin1(c.named))) << s.message().toStdString();
        EXPECT_FALSE(w->isOpen());
    }
}

TEST_P(DataEntryControllerTest, AFailingLookupQueryFailsTheOpening)
{
    DataEntryDeclaration d = sorWindow();
    // The SQL names a table that does not exist. A lookup query that fails is expected to fail the
    // whole open().
    d.lookups << LookupSource{QStringLiteral("rossz"), QStringLiteral("select ID, NEV from NINCS_ILYEN_TABLA")};
    auto w = window(d);
    EXPECT_FALSE(w->open().isOk());
}

// --- States and navigator ----------------------------------------------------------------------

TEST_P(DataEntryControllerTest, NavigatorButtonsFollowTheStateAndTheInsertRule)
{
    // One row exists, so Edit and Delete can be enabled while browsing.
    addRow(QStringLiteral("A"), 1);
    using B = NavigatorButton;
    // Edit, Post and Cancel are always visible. In browse Post and Cancel show but are disabled,
    // and while editing only Post and Cancel are enabled.
    const NavigatorButtons always = B::Edit | B::Post | B::Cancel;
    const struct {
        const char *name;
        bool insertAllowed;
        Status (DataEntryController::*start)();
        db::DatasetState state;
        NavigatorButtons visible;
        // A null start member means the case stays in browse after open(). Otherwise the member
        // function is called through the pointer to reach Edit or Insert.
        NavigatorButtons enabled;
    } cases[] = {
        {"browse, adding allowed", true, nullptr, db::DatasetState::Browse,
         always | B::Insert | B::Append | B::Delete, B::Edit | B::Insert | B::Append | B::Delete},
        {"browse, adding not allowed", false, nullptr, db::DatasetState::Browse, always | B::Delete, B::Edit | B::Delete},
        {"edit", true, &DataEntryController::edit, db::DatasetState::Edit, always, B::Post | B::Cancel},
        {"edit, adding not allowed", false, &DataEntryController::edit, db::DatasetState::Edit, always, B::Post | B::Cancel},
        {"insert", true, &DataEntryController::insert, db::DatasetState::Insert, always, B::Post | B::Cancel},
        {"append", true, &DataEntryController::append, db::DatasetState::Insert, always, B::Post | B::Cancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DataEntryDeclaration d = sorWindow();
        d.insertAllowed = c.insertAllowed;
        auto w = window(d);
        ASSERT_OK(w->open());
        if (c.start)
            ASSERT_OK((w.get()->*c.start)());
        EXPECT_EQ(w->state(), c.state);
        EXPECT_EQ(w->visibleNavigatorButtons(), c.visible);
        EXPECT_EQ(w->enabledNavigatorButtons(), c.enabled);
        // Movement buttons never show in any state; moving between rows belongs to the grid.
        EXPECT_FALSE(w->visibleNavigatorButtons() & movementButtons);
    }
}

TEST_P(DataEntryControllerTest, AddingIsRefusedWhereTheWindowDoesNotAllowIt)
{
    DataEntryDeclaration d = sorWindow();
    d.insertAllowed = false;
    auto w = window(d);
    ASSERT_OK(w->open());
    EXPECT_FALSE(w->insert().isOk());
    EXPECT_FALSE(w->append().isOk());
    // Both refusals leave the dataset in browse, with no new row begun.
    EXPECT_EQ(w->state(), db::DatasetState::Browse);
}

TEST_P(DataEntryControllerTest, InsertAllowedCanBeARunTimeRule)
{
    addRow(QStringLiteral("A"), 1);
    DataEntryDeclaration d = sorWindow();
    bool fixedList = true;
    // The lambda captures fixedList by reference and is expected to be consulted on every query.
    // Flipping the flag below changes the buttons without opening again.
    d.insertAllowed = [&fixedList](const FormRecord &) { return !fixedList; };
    auto w = window(d);
    ASSERT_OK(w->open());
    EXPECT_FALSE(w->visibleNavigatorButtons() & NavigatorButton::Insert);
    fixedList = false;
    EXPECT_TRUE(w->visibleNavigatorButtons() & NavigatorButton::Insert);
    ASSERT_OK(w->insert());
}

TEST_P(DataEntryControllerTest, EmptyListCanOnlyBeAddedTo)
{
    auto w = window();
    ASSERT_OK(w->open());
    // With no rows, Edit and Delete have nothing to act on, so only the two adding buttons are
    // enabled.
    EXPECT_EQ(w->enabledNavigatorButtons(), NavigatorButton::Insert | NavigatorButton::Append);
    EXPECT_FALSE(w->edit().isOk());
    EXPECT_FALSE(w->remove().isOk());
    // The refused delete never reaches the confirmation question.
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_P(DataEntryControllerTest, CancelRestoresTheRowAndReturnsToBrowse)
{
    addRow(QStringLiteral("A"), 1);
    auto w = window();
    ASSERT_OK(w->open());
    // The spy starts after open(), so it counts only the edit and the cancel. Setting a value must
    // not emit stateChanged, and exactly two emissions are expected.
    QSignalSpy states(w.get(), &DataEntryController::stateChanged);
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("Átírt")));
    w->cancel();
    EXPECT_EQ(w->state(), db::DatasetState::Browse);
    EXPECT_EQ(w->value(QStringLiteral("NEV")).toString(), QStringLiteral("A"));
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.at(0).at(0).value<db::DatasetState>(), db::DatasetState::Edit);
    EXPECT_EQ(states.at(1).at(0).value<db::DatasetState>(), db::DatasetState::Browse);
}

TEST_P(DataEntryControllerTest, EditorsTakeInputOnlyWhileEditing)
{
    addRow(QStringLiteral("A"), 1);
    DataEntryDeclaration d = sorWindow();
    // OKNEV comes from a sub-select, so its editor is read-only and refuses values even while the
    // row is edited.
    d.editors << textEditor(QStringLiteral("OKNEV"), QStringLiteral("Ok neve:")).makeReadOnly();
    auto w = window(d);
    ASSERT_OK(w->open());
    // Typing never starts an edit: only the navigator does.
    EXPECT_FALSE(w->isEditable(QStringLiteral("NEV")));
    // In browse the value is refused and the state does not change, because autoEdit is left at
    // its declared value here.
    EXPECT_FALSE(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("B")).isOk());
    EXPECT_EQ(w->state(), db::DatasetState::Browse);
    ASSERT_OK(w->edit());
    EXPECT_TRUE(w->isEditable(QStringLiteral("NEV")));
    EXPECT_FALSE(w->isEditable(QStringLiteral("OKNEV")));
    EXPECT_FALSE(w->setEditorValue(QStringLiteral("OKNEV"), QStringLiteral("x")).isOk());
}

// --- New records --------------------------------------------------------------------------------

TEST_P(DataEntryControllerTest, NewRecordGetsInstitutionBooleansFalseAndDeclaredDefaults)
{
    DataEntryDeclaration d = sorWindow();
    d.defaults = {{QStringLiteral("SORREND"), 50}};
    // The newRecord hook writes MEGJ. The test expects it alongside the declared SORREND default
    // and the institution the controller fills in.
    d.hooks.newRecord = [](FormRecord &r) { r.setValue(QStringLiteral("MEGJ"), QStringLiteral("új")); };
    auto w = window(d);
    ASSERT_OK(w->open());
    ASSERT_OK(w->append());
    EXPECT_EQ(w->value(QStringLiteral("INTEZM_ID")).toInt(), kInstitution);
    for (const char *field : {"VAN", "KESZ"}) {
        const QVariant v = w->value(QString::fromLatin1(field));
        EXPECT_FALSE(v.isNull()) << field;
        // The check fields must hold a real Bool false, not NULL, so that the saved row matches
        // VAN=0 and KESZ=0 below.
        EXPECT_EQ(v.typeId(), QMetaType::Bool) << field;
        EXPECT_FALSE(v.toBool()) << field;
    }
    EXPECT_EQ(w->value(QStringLiteral("SORREND")).toInt(), 50);
    EXPECT_EQ(w->value(QStringLiteral("MEGJ")).toString(), QStringLiteral("új"));
    EXPECT_TRUE(w->value(QStringLiteral("OK_ID")).isNull());

    ASSERT_OK(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("Új sor")));
    ASSERT_OK(w->post());
    // The literal 7 is kInstitution. A count of 1 shows that the defaults, the hook's value and
    // the false check fields all reached the table.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FX_SOR where INTEZM_ID=7 and VAN=0 and KESZ=0 and SORREND=50"))
                  .toInt(),
              1);
    // The database assigned the ID, and the saved row is current.
    EXPECT_FALSE(w->value(QStringLiteral("ID")).isNull());
    EXPECT_EQ(w->value(QStringLiteral("NEV")).toString(), QStringLiteral("Új sor"));
}

// --- Closing ------------------------------------------------------------------------------------

TEST_P(DataEntryControllerTest, ClosingDiscardsAHalfTypedNewRowWithoutAsking)
{
    addRow(QStringLiteral("A"), 1);
    auto w = window();
    ASSERT_OK(w->open());
    ASSERT_OK(w->insert());
    ASSERT_OK(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("Félig")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("OSSZEG"), 1000));
    // A new row is discarded without a question, even though two fields were typed.
    EXPECT_TRUE(w->requestClose());
    // Destroying the controller must not save anything either; the table still holds only row A.
    w.reset();
    EXPECT_EQ(rowsInTable(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FX_SOR where NEV='Félig'")).toInt(), 0);
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_P(DataEntryControllerTest, ClosingDiscardsAnUnsavedEditBeforeTheWindowsOwnCloseCheck)
{
    addRow(QStringLiteral("A"), 1);
    DataEntryDeclaration d = sorWindow();
    int closedCalls = 0;
    // The hook runs after the pending edit has been discarded, so it sees the stored row. It
    // returns false, keeping the window open, when the user answers Yes.
    d.hooks.canClose = [](DataEntryController &c) {
        // The check sees the row as stored, not the discarded edit.
        EXPECT_FALSE(c.isEditing());
        return c.dialogs().ask(QStringLiteral("Az összegek eltérnek. Javítja most?")) != Answer::Yes;
    };
    // closed runs only when a close actually goes through, so it counts successful closes.
    d.hooks.closed = [&closedCalls](DataEntryController &) { ++closedCalls; };
    auto w = window(d);
    ASSERT_OK(w->open());
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("Átírt")));

    // One answer per close attempt. Yes keeps the window open, then No lets it close, which gives
    // two questions in all.
    dialogs.answers = {Answer::Yes, Answer::No};
    EXPECT_FALSE(w->requestClose()); // Yes: stays open to correct
    EXPECT_EQ(closedCalls, 0);
    // The window stayed open, yet the edit was discarded before the check and is not restored.
    EXPECT_EQ(w->value(QStringLiteral("NEV")).toString(), QStringLiteral("A"));
    EXPECT_TRUE(w->requestClose());
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select NEV from FX_SOR")).toString(), QStringLiteral("A"));
}

// --- Saving ---------------------------------------------------------------------------------------

TEST_P(DataEntryControllerTest, AfterAPostTheSavedRowIsCurrentAtItsNewPlace)
{
    // Four rows with SORREND 1 to 4 at indexes 0 to 3. For example, row 1 given SORREND 4 ties
    // with "Sor 4". The ID tie-break of the query puts it before "Sor 4", so it lands at index 2.
    const struct {
        const char *name;
        int startRow;
        int newOrder;
        int expectedRow;
    } cases[] = {
        {"first moves to the end", 0, 10, 3},
        {"last moves to the front", 3, 0, 0},
        {"middle stays", 1, 2, 1},
        {"middle moves one down", 1, 4, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from four fresh rows, because the previous case saved a changed
        // SORREND.
        ASSERT_OK(db().execute(QStringLiteral("delete from FX_SOR")));
        for (int i = 0; i < 4; ++i)
            addRow(QStringLiteral("Sor %1").arg(i + 1), i + 1);
        auto w = window();
        ASSERT_OK(w->open());
        ASSERT_TRUE(w->moveTo(c.startRow));
        // ID and NEV are kept so the test can confirm that the current row after the post is the
        // saved one and not whatever row now sits at the old index.
        const QVariant id = w->value(QStringLiteral("ID"));
        const QString name = w->value(QStringLiteral("NEV")).toString();
        ASSERT_OK(w->edit());
        ASSERT_OK(w->setEditorValue(QStringLiteral("SORREND"), c.newOrder));
        ASSERT_OK(w->post());
        EXPECT_EQ(w->state(), db::DatasetState::Browse);
        EXPECT_EQ(w->dataset().currentRow(), c.expectedRow);
        EXPECT_EQ(w->value(QStringLiteral("ID")), id);
        EXPECT_EQ(w->value(QStringLiteral("NEV")).toString(), name);
    }
}

TEST_P(DataEntryControllerTest, AfterAPostSubSelectsAreFreshAndTheAfterPostHookHasRun)
{
    addRow(QStringLiteral("A"), 1);
    addRow(QStringLiteral("B"), 2);
    DataEntryDeclaration d = sorWindow();
    // What a recalculating stored procedure does: the reread must show its result.
    d.hooks.afterPost = [](DataEntryController &c) {
        return c.database().execute(QStringLiteral("update FX_SOR set OSSZEG=SORREND*1000 where INTEZM_ID=:IntID"),
                                    {{QStringLiteral("IntID"), c.institutionId()}});
    };
    auto w = window(d);
    ASSERT_OK(w->open());
    ASSERT_OK(w->append());
    ASSERT_OK(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("C")));
    // SORREND 0 sorts C before A (1) and B (2), so after the post C is at index 0.
    ASSERT_OK(w->setEditorValue(QStringLiteral("SORREND"), 0));
    ASSERT_OK(w->setEditorValue(QStringLiteral("OK_ID"), 102));
    EXPECT_TRUE(w->value(QStringLiteral("OKNEV")).isNull()); // a sub-select is read, not typed
    ASSERT_OK(w->post());
    EXPECT_EQ(w->dataset().currentRow(), 0);
    EXPECT_EQ(w->value(QStringLiteral("NEV")).toString(), QStringLiteral("C"));
    // The sub-select is read again after the post, so OKNEV now shows the name of code 102.
    EXPECT_EQ(w->value(QStringLiteral("OKNEV")).toString(), QStringLiteral("Második"));
    EXPECT_EQ(w->value(QStringLiteral("OSSZEG")).toDouble(), 0.0);
    ASSERT_TRUE(w->moveTo(2));
    // B has SORREND 2 and sits at index 2, and the hook set it to 2 * 1000.
    EXPECT_EQ(w->value(QStringLiteral("OSSZEG")).toDouble(), 2000.0);
}

TEST_P(DataEntryControllerTest, ARefusedSaveKeepsTheStateAndTheTypedValues)
{
    DataEntryDeclaration d = sorWindow();
    // Validations are checked in the order listed, and the first refusal wins. The second needs
    // KESZ set and OSSZEG empty, so it can only be reached once NEV is filled.
    d.validations = {
        refuseWhen(isEmpty(QStringLiteral("NEV")), QStringLiteral("A név kitöltése kötelező!"), QStringLiteral("NEV")),
        checkRecord([](FormRecord &r) -> Status {
            if (r.isTrue(QStringLiteral("KESZ")) && r.isEmpty(QStringLiteral("OSSZEG")))
                return r.refuse(QStringLiteral("Kész sorhoz összeg kell!"), QStringLiteral("OSSZEG"));
            return {};
        }),
    };
    auto w = window(d);
    ASSERT_OK(w->open());
    ASSERT_OK(w->insert());
    ASSERT_OK(w->setEditorValue(QStringLiteral("KESZ"), true));
    ASSERT_OK(w->setEditorValue(QStringLiteral("SORREND"), 4));

    // The steps run on one inserted record. Each step types one more value and posts again,
    // checking the message and the editor that should take focus.
    const struct {
        const char *name;
        const char *field;
        QVariant value;
        const char *message;
        const char *focus;
    } steps[] = {
        {"name missing", nullptr, {}, "A név kitöltése kötelező!", "NEV"},
        {"amount missing", "NEV", QStringLiteral("Kész sor"), "Kész sorhoz összeg kell!", "OSSZEG"},
        {"accepted", "OSSZEG", 2500, nullptr, ""},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        if (s.field)
            ASSERT_OK(w->setEditorValue(QString::fromLatin1(s.field), s.value));
        const Status posted = w->post();
        // After the accepted post the refused editor is empty, so a refusal's focus does not
        // linger.
        EXPECT_EQ(w->refusedEditor(), QString::fromLatin1(s.focus));
        if (s.message) {
            EXPECT_EQ(posted.message(), QString::fromUtf8(s.message));
            EXPECT_EQ(w->state(), db::DatasetState::Insert);
            EXPECT_TRUE(w->value(QStringLiteral("KESZ")).toBool());
            EXPECT_EQ(w->value(QStringLiteral("SORREND")).toInt(), 4);
            // A refused post leaves the state, every typed value and the table unchanged.
            EXPECT_EQ(rowsInTable(), 0);
        } else {
            EXPECT_OK(posted);
            EXPECT_EQ(w->state(), db::DatasetState::Browse);
            EXPECT_EQ(rowsInTable(), 1);
        }
    }
}

TEST_P(DataEntryControllerTest, ADatabaseErrorDuringASaveKeepsTheRecordInEdit)
{
    addRow(QStringLiteral("A"), 1);
    auto w = window(); // no validation: the NOT NULL column refuses
    ASSERT_OK(w->open());
    ASSERT_OK(w->edit());
    // No validation is declared, so the empty NEV reaches the database, and its NOT NULL column
    // refuses it there.
    ASSERT_OK(w->setEditorValue(QStringLiteral("NEV"), QString()));
    ASSERT_OK(w->setEditorValue(QStringLiteral("SORREND"), 9));
    EXPECT_FALSE(w->post().isOk());
    // After the database refusal the record stays in Edit with SORREND 9 kept. Only the cancel
    // below returns it to the stored values.
    EXPECT_EQ(w->state(), db::DatasetState::Edit);
    EXPECT_EQ(w->value(QStringLiteral("SORREND")).toInt(), 9);
    w->cancel();
    EXPECT_EQ(scalar(QStringLiteral("select SORREND from FX_SOR")).toInt(), 1);
}

TEST_P(DataEntryControllerTest, PostHandsOverThePendingTypedValueFirst)
{
    auto w = window();
    ASSERT_OK(w->open());
    ASSERT_OK(w->insert());
    // post() is expected to call this flush before validating and saving, so a value still held by
    // an editor widget gets into the saved row.
    w->setPendingEditFlush([&w] { EXPECT_OK(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("Gépelt"))); });
    ASSERT_OK(w->post());
    EXPECT_EQ(scalar(QStringLiteral("select NEV from FX_SOR")).toString(), QStringLiteral("Gépelt"));
}

// --- Editor values ----------------------------------------------------------------------------------

TEST_P(DataEntryControllerTest, EditorValuesAreCheckedAndConverted)
{
    addRow(QStringLiteral("A"), 1);
    auto w = window();
    ASSERT_OK(w->open());
    ASSERT_OK(w->edit());
    // For each case: the value typed into the editor, whether it is accepted, and what the field
    // then holds. A refused value must leave the field as it was before.
    const struct {
        const char *editor;
        QVariant typed;
        bool accepted;
        QVariant stored;
    } cases[] = {
        {"OSSZEG", QStringLiteral("1 234 567 Ft"), true, 1234567.0},
        {"OSSZEG", 1, true, 1.0},
        {"OSSZEG", 999999999, true, 999999999.0},
        {"OSSZEG", 0, false, {}},          // amounts start at 1
        {"OSSZEG", 1000000000.0, false, {}},
        {"OSSZEG", 12.4, true, 12.0},      // whole numbers
        {"OSSZEG", QStringLiteral("sok"), false, {}},
        {"OSSZEG", QString(), true, {}},   // emptied: NULL
        {"DATUM", QStringLiteral("2011.03.05"), true, QDate(2011, 3, 5)},
        {"DATUM", QStringLiteral("2011.13.05"), false, {}},
        {"DATUM", QDate(2010, 1, 2), true, QDate(2010, 1, 2)},
        {"NEV", QStringLiteral("12345678901234567890"), true, QStringLiteral("12345678901234567890")},
        {"NEV", QStringLiteral("123456789012345678901"), false, {}}, // the column holds 20
        {"MEGJ", QString(), true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.editor) + " <- " + c.typed.toString().toStdString());
        const QVariant before = w->value(QString::fromLatin1(c.editor));
        const Status s = w->setEditorValue(QString::fromLatin1(c.editor), c.typed);
        EXPECT_EQ(s.isOk(), c.accepted) << s.message().toStdString();
        EXPECT_EQ(w->value(QString::fromLatin1(c.editor)), c.accepted ? c.stored : before);
    }
    // maxLength follows NEV's column width of 20. A numeric field has no length limit, so it
    // reports 0.
    EXPECT_EQ(w->maxLength(QStringLiteral("NEV")), 20);
    EXPECT_EQ(w->maxLength(QStringLiteral("OSSZEG")), 0);
}

TEST_P(DataEntryControllerTest, NumbersKeepTheDecimalsTheirDisplayFormatShows)
{
    addRow(QStringLiteral("A"), 1);
    const struct {
        // Each case rebuilds the window with OSSZEG's format replaced and its range removed, so
        // values below 1 such as 0.13 can be stored.
        std::optional<DisplayFormat> format;
        QVariant typed;
        double stored;
    } cases[] = {
        {DisplayFormat::Percent, QStringLiteral("33.333 %"), 33.33},
        {DisplayFormat::Percent, 12.5, 12.5},
        {DisplayFormat::Percent, QStringLiteral("0,125"), 0.13},
        {DisplayFormat::TwoDecimals, QStringLiteral("1 234.567"), 1234.57},
        {DisplayFormat::TwoDecimals, 2.675, 2.68},
        {DisplayFormat::Forint, QStringLiteral("1 234.5 Ft"), 1235.0},
        {DisplayFormat::Whole, 12.4, 12.0},
        {std::nullopt, 7.6, 8.0}, // whole numbers without a format
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toString().toStdString());
        DataEntryDeclaration d = sorWindow();
        for (Editor &e : d.editors)
            if (e.field == QLatin1String("OSSZEG")) {
                e.format = c.format;
                e.range.reset();
            }
        auto w = window(d);
        ASSERT_OK(w->open());
        ASSERT_OK(w->edit());
        ASSERT_OK(w->setEditorValue(QStringLiteral("OSSZEG"), c.typed));
        EXPECT_DOUBLE_EQ(w->value(QStringLiteral("OSSZEG")).toDouble(), c.stored);
        ASSERT_OK(w->post());
        // The database must hold the same rounded value as the record, so no further conversion
        // happens on save.
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select OSSZEG from FX_SOR")).toDouble(), c.stored);
    }
}

TEST_P(DataEntryControllerTest, CheckListItemsAreBitsOfTheStoredNumber)
{
    // The stored 8 sets bit 3, which no item of the three-item check list shows. Setting items
    // must keep that bit rather than rebuild the number from the items alone.
    addRow(QStringLiteral("A"), 1, {{QStringLiteral("OKOK"), 8}}); // bit 3: a code no longer in the group
    auto w = window();
    ASSERT_OK(w->open());
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setItemChecked(QStringLiteral("OKOK"), 0, true));
    ASSERT_OK(w->setItemChecked(QStringLiteral("OKOK"), 2, true));
    // Item 2 is checked and then unchecked again, so its bit 4 must be cleared. The final value is
    // 1 (item 0) + 2 (item 1) + 8 (the kept bit 3) = 11.
    ASSERT_OK(w->setItemChecked(QStringLiteral("OKOK"), 2, false));
    ASSERT_OK(w->setItemChecked(QStringLiteral("OKOK"), 1, true));
    // Item indexes run from 0 to maxCheckListItems - 1, so index maxCheckListItems is refused.
    EXPECT_FALSE(w->setItemChecked(QStringLiteral("OKOK"), maxCheckListItems, true).isOk());
    ASSERT_OK(w->post());
    EXPECT_EQ(scalar(QStringLiteral("select OKOK from FX_SOR")).toInt(), 1 + 2 + 8);
    const QList<bool> expected{true, true, false};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w->isItemChecked(QStringLiteral("OKOK"), i), expected.at(i)) << i;
}

// --- Dependent editors ------------------------------------------------------------------------------

/// The rules of the dependent-editor tests:
///  - NEV is enabled while OK_ID is filled (written before the rule that clears OK_ID, so
///    only a second pass notices);
///  - OK_ID is enabled while VAN, cleared when disabled, 102 when enabled and empty;
///  - MEGJ is enabled while OK_ID is 103, cleared when disabled;
///  - OSSZEG is enabled while KESZ is not set; disabled it becomes 0;
///  - DATUM follows MEGJ's enabled state and KESZ;
///  - SORREND is enabled while VAN (a later rule overriding an earlier one);
///  - a calculation writes OK_ID × 10 into OKOK.
DataEntryDeclaration dependentWindow()
{
    DataEntryDeclaration d = sorWindow();
    d.rules = {
        {.controls = {QStringLiteral("NEV")}, .enabledWhen = isFilled(QStringLiteral("OK_ID")), .clearWhenDisabled = true},
        {.controls = {QStringLiteral("SORREND")}, .enabledWhen = true},
        {.controls = {QStringLiteral("OK_ID")},
         .enabledWhen = isTrue(QStringLiteral("VAN")),
         .clearWhenDisabled = true,
         .defaultWhenEnabled = 102},
        {.controls = {QStringLiteral("MEGJ")}, .enabledWhen = equals(QStringLiteral("OK_ID"), 103), .clearWhenDisabled = true},
        {.controls = {QStringLiteral("OSSZEG")}, .enabledWhen = isFalse(QStringLiteral("KESZ")), .valueWhenDisabled = 0},
        {.controls = {QStringLiteral("DATUM")},
         .enabledWhen = isEnabled(QStringLiteral("MEGJ")) || isTrue(QStringLiteral("KESZ"))},
        {.controls = {QStringLiteral("SORREND")}, .enabledWhen = isTrue(QStringLiteral("VAN"))},
        calculationStep([](FormRecord &r) {
            // The calculation leaves OKOK alone while OK_ID is NULL, so clearing OK_ID later keeps
            // the last product (1030).
            if (!r.isNull(QStringLiteral("OK_ID")))
                r.setValue(QStringLiteral("OKOK"), r.integer(QStringLiteral("OK_ID")) * 10);
        }),
    };
    return d;
}

TEST_P(DataEntryControllerTest, DependentRulesEnableClearAndDefault)
{
    // The row starts with values its rules do not allow: editing puts them right at once.
    addRow(QStringLiteral("Régi"), 1,
           {{QStringLiteral("VAN"), 0}, {QStringLiteral("OK_ID"), 103}, {QStringLiteral("MEGJ"), QStringLiteral("régi")},
            {QStringLiteral("OSSZEG"), 500.0}});
    // The stored row breaks the rules on purpose: VAN is 0 while OK_ID, MEGJ and OSSZEG are
    // filled.
    auto w = window(dependentWindow());
    ASSERT_OK(w->open());
    EXPECT_EQ(w->value(QStringLiteral("OK_ID")).toInt(), 103); // browsing changes nothing
    EXPECT_TRUE(w->isEnabled(QStringLiteral("OK_ID")));

    // Each step checks only the fields it lists. On "edit begins", VAN 0 disables and clears
    // OK_ID, which disables and clears MEGJ; NEV then loses its filled OK_ID on the next pass and
    // is cleared. OSSZEG stays 500 because KESZ is unset.
    const struct {
        const char *name;
        const char *field; // nullptr: the start of the edit
        QVariant value;
        QVariantMap values;
        QStringList enabled;
        QStringList disabled;
    } steps[] = {
        {"edit begins", nullptr, {},
         {{"OK_ID", QVariant()}, {"MEGJ", QVariant()}, {"NEV", QVariant()}, {"OSSZEG", 500.0}},
         {"OSSZEG"}, {"OK_ID", "MEGJ", "NEV", "DATUM", "SORREND"}},
        {"VAN on: OK_ID gets its default", "VAN", true,
         {{"OK_ID", 102}, {"OKOK", 1020}, {"MEGJ", QVariant()}},
         {"OK_ID", "NEV", "SORREND"}, {"MEGJ", "DATUM"}},
        {"OK_ID 103 enables MEGJ and so DATUM", "OK_ID", 103,
         {{"OKOK", 1030}},
         {"MEGJ", "DATUM"}, {}},
        {"typed MEGJ", "MEGJ", QStringLiteral("új megjegyzés"),
         {{"MEGJ", QStringLiteral("új megjegyzés")}},
         {}, {}},
        {"VAN off clears the chain, NEV on a second pass", "VAN", false,
         {{"OK_ID", QVariant()}, {"MEGJ", QVariant()}, {"NEV", QVariant()}, {"OKOK", 1030}},
         {}, {"OK_ID", "MEGJ", "DATUM", "NEV", "SORREND"}},
        {"KESZ on: OSSZEG disabled and 0, DATUM enabled", "KESZ", true,
         {{"OSSZEG", 0.0}},
         {"DATUM"}, {"OSSZEG"}},
        {"KESZ off: OSSZEG enabled again, stays 0", "KESZ", false,
         {{"OSSZEG", 0.0}},
         {"OSSZEG"}, {"DATUM"}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        if (s.field)
            ASSERT_OK(w->setEditorValue(QString::fromLatin1(s.field), s.value));
        else
            ASSERT_OK(w->edit());
        for (auto it = s.values.cbegin(); it != s.values.cend(); ++it)
            EXPECT_EQ(w->value(it.key()), it.value()) << it.key().toStdString();
        for (const QString &c : s.enabled)
            EXPECT_TRUE(w->isEnabled(c)) << c.toStdString();
        for (const QString &c : s.disabled) {
            EXPECT_FALSE(w->isEnabled(c)) << c.toStdString();
            // A disabled editor is never editable, even while the record is in Edit.
            EXPECT_FALSE(w->isEditable(c)) << c.toStdString();
        }
    }
    // A disabled editor takes nothing.
    EXPECT_FALSE(w->setEditorValue(QStringLiteral("OK_ID"), 101).isOk());

    // Back in browse every editor shows enabled again (and none is editable).
    w->cancel();
    // In browse nothing is editable, so disabled looks are not kept.
    for (const char *c : {"OK_ID", "MEGJ", "NEV", "DATUM", "SORREND"}) {
        EXPECT_TRUE(w->isEnabled(QString::fromLatin1(c))) << c;
        EXPECT_FALSE(w->isEditable(QString::fromLatin1(c))) << c;
    }
}

TEST_P(DataEntryControllerTest, ReactionsToATypedValueComeBeforeTheRules)
{
    addRow(QStringLiteral("A"), 1);
    DataEntryDeclaration d = sorWindow();
    // Reactions are attached to one field. accept can refuse a typed value before it is stored;
    // changed runs after the value is stored and before the rules.
    d.reactions = {
        // Code 103 only for rows ordered after the first.
        {.field = QStringLiteral("OK_ID"),
         .accept = [](FormRecord &r, const QVariant &v) -> Status {
             // The row's SORREND is 1, so the value 103 is refused here.
             if (v.toInt() == 103 && r.integer(QStringLiteral("SORREND")) <= 1)
                 return Error{QStringLiteral("Csak akkor választható ha a sorrend>1!")};
             return {};
         }},
        // Checking VAN also checks KESZ (which can be unchecked again on its own).
        {.field = QStringLiteral("VAN"), .changed = [](FormRecord &r) {
             if (r.isTrue(QStringLiteral("VAN")))
                 r.setValue(QStringLiteral("KESZ"), true);
         }},
    };
    int ruleRuns = 0;
    d.rules = {{.controls = {QStringLiteral("DATUM")}, .enabledWhen = isTrue(QStringLiteral("KESZ"))},
               calculationStep([&ruleRuns](FormRecord &) { ++ruleRuns; })};
    auto w = window(d);
    ASSERT_OK(w->open());
    ASSERT_OK(w->edit());

    EXPECT_EQ(w->setEditorValue(QStringLiteral("OK_ID"), 103).message(), QStringLiteral("Csak akkor választható ha a sorrend>1!"));
    // A refused value is not stored, so OK_ID stays NULL.
    EXPECT_TRUE(w->value(QStringLiteral("OK_ID")).isNull());
    ASSERT_OK(w->setEditorValue(QStringLiteral("OK_ID"), 102));

    EXPECT_FALSE(w->isEnabled(QStringLiteral("DATUM")));
    ruleRuns = 0;
    ASSERT_OK(w->setEditorValue(QStringLiteral("VAN"), true));
    EXPECT_TRUE(w->value(QStringLiteral("KESZ")).toBool());
    // The KESZ set by the reaction reaches the rules in the same round, so DATUM becomes enabled.
    EXPECT_TRUE(w->isEnabled(QStringLiteral("DATUM")));
    EXPECT_LE(ruleRuns, 2); // one round of passes for the typed value and its reaction together
    ASSERT_OK(w->setEditorValue(QStringLiteral("KESZ"), false));
    // Unchecking KESZ by itself leaves VAN as it is; the reaction fires only on VAN's change.
    EXPECT_TRUE(w->value(QStringLiteral("VAN")).toBool());
    EXPECT_FALSE(w->value(QStringLiteral("KESZ")).toBool());
    // Storing the value the field already has is no change: nothing reacts.
    ASSERT_OK(w->setEditorValue(QStringLiteral("VAN"), true));
    EXPECT_FALSE(w->value(QStringLiteral("KESZ")).toBool());
}

TEST_P(DataEntryControllerTest, RulesGiveANewRecordItsDependentDefaults)
{
    DataEntryDeclaration d = dependentWindow();
    // With VAN defaulted to true, the rules run on the new record: OK_ID is enabled and gets its
    // default 102, which leaves MEGJ disabled.
    d.defaults = {{QStringLiteral("VAN"), true}};
    auto w = window(d);
    ASSERT_OK(w->open());
    ASSERT_OK(w->insert());
    EXPECT_EQ(w->value(QStringLiteral("OK_ID")).toInt(), 102);
    EXPECT_TRUE(w->isEnabled(QStringLiteral("OK_ID")));
    EXPECT_FALSE(w->isEnabled(QStringLiteral("MEGJ")));
}

TEST_P(DataEntryControllerTest, RuleListsThatNeverSettleStillEnd)
{
    addRow(QStringLiteral("A"), 1);
    DataEntryDeclaration d = sorWindow();
    // Each pass flips VAN: the passes stop at their limit instead of running forever.
    d.rules = {calculationStep([](FormRecord &r) { r.setValue(QStringLiteral("VAN"), !r.isTrue(QStringLiteral("VAN"))); })};
    auto w = window(d);
    ASSERT_OK(w->open());
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("KESZ"), true));
    EXPECT_EQ(w->state(), db::DatasetState::Edit);
}

TEST_P(DataEntryControllerTest, PagesAndButtonsFollowTheirRules)
{
    addRow(QStringLiteral("A"), 1);
    DataEntryDeclaration d = sorWindow();
    int runs = 0;
    // The page "Egyéb" is visible only while VAN is set. Editors on a hidden page are expected not
    // to be editable.
    d.pages = {Page{.name = QStringLiteral("Egyéb"), .visibleWhen = isTrue(QStringLiteral("VAN"))}};
    d.actions = {
        Action{.name = QStringLiteral("reszletek"),
               .caption = QStringLiteral("Részletezés"),
               .enabledWhen = editing(),
               .run = [&runs](DataEntryController &) { ++runs; return Status::ok(); }},
        Action{.name = QStringLiteral("generalas"), .caption = QStringLiteral("Generálás"), .enabledWhen = browsing(),
               .run = [&runs](DataEntryController &) { runs += 10; return Status::ok(); }},
    };
    // A dependent rule can name an action as well as an editor, and both its own enabledWhen and
    // the rule must allow it.
    d.rules = {{.controls = {QStringLiteral("reszletek")}, .enabledWhen = isTrue(QStringLiteral("KESZ"))}};
    auto w = window(d);
    ASSERT_OK(w->open());
    EXPECT_FALSE(w->isPageVisible(QStringLiteral("Egyéb")));
    EXPECT_TRUE(w->isEnabled(QStringLiteral("generalas")));
    EXPECT_FALSE(w->isEnabled(QStringLiteral("reszletek")));
    // A disabled action refuses to run, so runs is still 0 here.
    EXPECT_FALSE(w->trigger(QStringLiteral("reszletek")).isOk());
    ASSERT_OK(w->trigger(QStringLiteral("generalas")));

    ASSERT_OK(w->edit());
    EXPECT_FALSE(w->isEnabled(QStringLiteral("generalas")));
    EXPECT_FALSE(w->isEnabled(QStringLiteral("reszletek"))); // the rule: KESZ is off
    EXPECT_FALSE(w->isEditable(QStringLiteral("MEGJ")));      // its page is hidden
    ASSERT_OK(w->setEditorValue(QStringLiteral("KESZ"), true));
    ASSERT_OK(w->setEditorValue(QStringLiteral("VAN"), true));
    EXPECT_TRUE(w->isPageVisible(QStringLiteral("Egyéb")));
    EXPECT_TRUE(w->isEditable(QStringLiteral("MEGJ")));
    // runs = 10 from "generalas" while browsing + 1 from "reszletek" now = 11.
    ASSERT_OK(w->trigger(QStringLiteral("reszletek")));
    EXPECT_EQ(runs, 11);
}

TEST_P(DataEntryControllerTest, AFailingEditStartEndsTheEdit)
{
    addRow(QStringLiteral("A"), 1);
    DataEntryDeclaration d = sorWindow();
    // The hook refuses only the row whose NEV is "A". Its error becomes the result of edit(), and
    // the record returns to browse.
    d.hooks.editStarted = [](DataEntryController &c) -> Status {
        if (c.value(QStringLiteral("NEV")).toString() == QLatin1String("A"))
            return Error{QStringLiteral("Ez a sor nem módosítható!")};
        return {};
    };
    auto w = window(d);
    ASSERT_OK(w->open());
    EXPECT_EQ(w->edit().message(), QStringLiteral("Ez a sor nem módosítható!"));
    EXPECT_EQ(w->state(), db::DatasetState::Browse);
}

// --- Deleting --------------------------------------------------------------------------------------

TEST_P(DataEntryControllerTest, DeletingAsksAndOnlyYesDeletes)
{
    addRow(QStringLiteral("A"), 1);
    addRow(QStringLiteral("B"), 2);
    DataEntryDeclaration d = sorWindow();
    // beforeDelete is consulted before the confirmation question. Its refusal, for the row named
    // A, ends remove() without asking.
    d.hooks.beforeDelete = [](DataEntryController &c) -> Status {
        if (c.value(QStringLiteral("NEV")).toString() == QLatin1String("A"))
            return Error{QStringLiteral("Ez a sor nem törölhető!")};
        return {};
    };
    auto w = window(d);
    ASSERT_OK(w->open());

    // The window's refusal comes first, without a question.
    EXPECT_EQ(w->remove().message(), QStringLiteral("Ez a sor nem törölhető!"));
    EXPECT_TRUE(dialogs.questions.isEmpty());

    ASSERT_TRUE(w->moveTo(1));
    dialogs.answers = {Answer::No};
    // Answering No is not an error: remove() succeeds and deletes nothing.
    ASSERT_OK(w->remove());
    EXPECT_EQ(rowsInTable(), 2);
    dialogs.answers = {Answer::Yes};
    ASSERT_OK(w->remove());
    EXPECT_EQ(rowsInTable(), 1);
    EXPECT_EQ(dialogs.questions, (QStringList{QStringLiteral("Törli a rekordot?"), QStringLiteral("Törli a rekordot?")}));
    EXPECT_EQ(w->dataset().rowCount(), 1);
    // After B is deleted, A is the only row left and becomes current.
    EXPECT_EQ(w->value(QStringLiteral("NEV")).toString(), QStringLiteral("A"));
}

// --- Search ---------------------------------------------------------------------------------------

TEST_P(DataEntryControllerTest, IncrementalSearchFindsTheFirstRowStartingWithTheText)
{
    // SORREND 0 to 3 keeps these names at indexes 0 to 3. "sz" finds "Szék" at index 1 before
    // "szekrény", so matching ignores letter case.
    const char *names[] = {"Asztal", "Szék", "szekrény", "Tábla"};
    for (int i = 0; i < 4; ++i)
        addRow(QString::fromUtf8(names[i]), i);
    DataEntryDeclaration d = sorWindow();
    auto w = window(d);
    // With a fetch size of 1, the rows sought later are not read when the window opens, so search
    // must fetch further rows itself.
    w->dataset().setFetchSize(1); // the searched row is not read yet
    ASSERT_OK(w->open());
    const struct {
        const char *text;
        bool found;
        int row;
    } cases[] = {{"sz", true, 1}, {"szekr", true, 2}, {"T", true, 3}, {"x", false, 3}, {"a", true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(w->search(QString::fromUtf8(c.text)), c.found);
        EXPECT_EQ(w->dataset().currentRow(), c.row);
    }
    ASSERT_OK(w->edit());
    EXPECT_FALSE(w->search(QStringLiteral("T"))); // the row cannot change while edited
}

// --- Findings windows ----------------------------------------------------------------------------

TEST_P(DataEntryControllerTest, FindingsTakeTheirIdFromNextIdAtTheFirstSave)
{
    // A findings window: its key is expected from NextID at the first save, not from the database.
    // Rows are ordered by BIZSZAM.
    DataEntryDeclaration d{
        .caption = QStringLiteral("Megállapítások"),
        .sql = QStringLiteral("select * from FX_MEGALL where INTEZM_ID=:IntID order by BIZSZAM"),
        .updateTable = QStringLiteral("FX_MEGALL"),
        .editors = {textEditor(QStringLiteral("BIZSZAM"), QStringLiteral("Bizonylatszám:")),
                    memoEditor(QStringLiteral("ELTERESOKA"), QStringLiteral("Indoklás:"))},
        .kind = WindowKind::Findings,
    };
    auto w = window(d);
    ASSERT_OK(w->open());
    // B is saved first and takes 70001, then A takes 70002. After each post the saved row is
    // current, and A sorts first.
    for (const char *number : {"B", "A"}) {
        ASSERT_OK(w->append());
        ASSERT_OK(w->setEditorValue(QStringLiteral("BIZSZAM"), QString::fromLatin1(number)));
        ASSERT_OK(w->post());
        EXPECT_EQ(w->value(QStringLiteral("BIZSZAM")).toString(), QString::fromLatin1(number));
    }
    EXPECT_EQ(w->dataset().currentRow(), 0);
    EXPECT_EQ(w->value(QStringLiteral("ID")).toInt(), kInstitution * 10000 + 2);
    EXPECT_EQ(scalar(QStringLiteral("select ID from FX_MEGALL where BIZSZAM='B'")).toInt(), kInstitution * 10000 + 1);

    // A key the window sets itself is kept.
    ASSERT_OK(w->append());
    ASSERT_OK(w->setEditorValue(QStringLiteral("BIZSZAM"), QStringLiteral("C")));
    // An ID set on the record before the post is kept instead of being replaced by a NextID value.
    ASSERT_TRUE(w->record().setValue(QStringLiteral("ID"), 79999));
    ASSERT_OK(w->post());
    EXPECT_EQ(scalar(QStringLiteral("select BIZSZAM from FX_MEGALL where ID=79999")).toString(), QStringLiteral("C"));
}

TEST_P(DataEntryControllerTest, AFindingsKeyThatFailedToSaveIsTakenAfreshNextTime)
{
    DataEntryDeclaration d{
        .sql = QStringLiteral("select * from FX_MEGALL where INTEZM_ID=:IntID order by ID"),
        .updateTable = QStringLiteral("FX_MEGALL"),
        .editors = {textEditor(QStringLiteral("BIZSZAM"), QStringLiteral("Bizonylatszám:"))},
        .kind = WindowKind::Findings,
    };
    auto w = window(d);
    ASSERT_OK(w->open());
    // Another inspector's finding holds 70001 already, but NextID did not see it when it
    // counted (here: it is still filed under another institution).
    ASSERT_OK(db().execute(QStringLiteral("insert into FX_MEGALL (ID, INTEZM_ID, BIZSZAM) values (70001, 8, 'másé')")));
    ASSERT_OK(w->append());
    ASSERT_OK(w->setEditorValue(QStringLiteral("BIZSZAM"), QStringLiteral("enyém")));
    EXPECT_FALSE(w->post().isOk());
    EXPECT_EQ(w->state(), db::DatasetState::Insert);
    // The key that failed is cleared, so the next post takes a fresh one, while the typed BIZSZAM
    // stays.
    EXPECT_TRUE(w->value(QStringLiteral("ID")).isNull());
    EXPECT_EQ(w->value(QStringLiteral("BIZSZAM")).toString(), QStringLiteral("enyém"));

    // Moving 70001 into institution 7 makes the next count see it, so the retry takes 70002.
    ASSERT_OK(db().execute(QStringLiteral("update FX_MEGALL set INTEZM_ID=7 where ID=70001")));
    ASSERT_OK(w->post());
    EXPECT_EQ(scalar(QStringLiteral("select BIZSZAM from FX_MEGALL where ID=70002")).toString(), QStringLiteral("enyém"));
}

TEST_P(DataEntryControllerTest, ARowSavedMeanwhileByAnotherClientIsShownWithTheTypedValuesKept)
{
    addRow(QStringLiteral("Eredeti"), 1, {{QStringLiteral("OSSZEG"), 100}});
    auto other = testDb().openAnotherConnection();
    test::RecordingDialogs otherDialogs;
    // A second controller on its own connection, sharing the session but with its own dialogs,
    // plays the other user.
    DataEntryController theirs(sorWindow(), *other, session, otherDialogs);
    auto mine = window();
    ASSERT_OK(theirs.open());
    ASSERT_OK(mine->open());
    ASSERT_OK(mine->edit());
    ASSERT_OK(mine->setEditorValue(QStringLiteral("OSSZEG"), 250));
    // Meanwhile the other inspector renames the row and saves.
    ASSERT_OK(theirs.edit());
    ASSERT_OK(theirs.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Átnevezett")));
    ASSERT_OK(theirs.post());

    // Both loaded the row with NEV "Eredeti". The other save changed it, so this post is expected
    // to be refused with a message about the other user's change.
    const Status refused = mine->post();
    ASSERT_FALSE(refused.isOk());
    EXPECT_TRUE(refused.message().contains(QStringLiteral("másik felhasználó módosította"))) << refused.message().toStdString();
    EXPECT_TRUE(mine->isEditing());
    // After the refusal the row shows the other user's NEV, the typed OSSZEG of 250 is kept, and
    // the table still holds 100. The second post then saves both together.
    EXPECT_EQ(mine->value(QStringLiteral("NEV")).toString(), QStringLiteral("Átnevezett"));
    EXPECT_EQ(mine->value(QStringLiteral("OSSZEG")).toDouble(), 250);
    EXPECT_EQ(scalar(QStringLiteral("select OSSZEG from FX_SOR")).toDouble(), 100);
    ASSERT_OK(mine->post());
    EXPECT_EQ(scalar(QStringLiteral("select NEV from FX_SOR")).toString(), QStringLiteral("Átnevezett"));
    EXPECT_EQ(scalar(QStringLiteral("select OSSZEG from FX_SOR")).toDouble(), 250);
}

TEST_P(DataEntryControllerTest, TwoClientsSavingFindingsOfOneInstitutionAtOnceLoseNone)
{
    const DataEntryDeclaration d{
        .sql = QStringLiteral("select * from FX_MEGALL where INTEZM_ID=:IntID order by ID"),
        .updateTable = QStringLiteral("FX_MEGALL"),
        .editors = {textEditor(QStringLiteral("BIZSZAM"), QStringLiteral("Bizonylatszám:"))},
        .kind = WindowKind::Findings,
    };
    // Two clients save 15 findings each into one institution, so 30 rows and a highest ID of 70000
    // + 30 = 70030 are expected.
    constexpr int perClient = 15;
    std::mutex errorsMutex;
    QStringList errors;
    auto client = [&](const QString &who) {
        // Each client has its own connection, window and session, as on another machine.
        auto connection = testDb().openAnotherConnection();
        Session own;
        own.setInstitution(kInstitution);
        test::RecordingDialogs ownDialogs;
        DataEntryController w(d, *connection, own, ownDialogs);
        Status s = w.open();
        // The loop stops at the first failed call. Only that status is collected, under the mutex
        // because both threads write errors.
        for (int i = 0; s && i < perClient; ++i) {
            s = w.append();
            if (s)
                s = w.setEditorValue(QStringLiteral("BIZSZAM"), QStringLiteral("%1%2").arg(who).arg(i));
            if (s)
                s = w.post();
        }
        if (!s) {
            const std::lock_guard<std::mutex> lock(errorsMutex);
            errors << s.message();
        }
    };
    std::thread a(client, QStringLiteral("a"));
    std::thread b(client, QStringLiteral("b"));
    a.join();
    b.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FX_MEGALL where INTEZM_ID=7")).toInt(), 2 * perClient);
    // A maximum of exactly 70030 means the 30 keys have no gaps, so no ID was taken twice or
    // skipped.
    EXPECT_EQ(scalar(QStringLiteral("select max(ID) from FX_MEGALL")).toInt(), kInstitution * 10000 + 2 * perClient);
}

// --- Windows whose rows come from elsewhere, windows without a navigator -------------------------

TEST_P(DataEntryControllerTest, AListWhoseRowsComeFromElsewhereOffersNoDelete)
{
    addRow(QStringLiteral("A"), 1);
    DataEntryDeclaration d = sorWindow();
    // With both adding and deleting disallowed, only editing is left. Delete is neither shown nor
    // run, and no question is asked.
    d.insertAllowed = false;
    d.deleteAllowed = false;
    auto w = window(d);
    ASSERT_OK(w->open());
    const NavigatorButtons editOnly = NavigatorButton::Edit | NavigatorButton::Post | NavigatorButton::Cancel;
    EXPECT_EQ(w->visibleNavigatorButtons(), editOnly);
    EXPECT_EQ(w->enabledNavigatorButtons(), NavigatorButtons(NavigatorButton::Edit));
    EXPECT_FALSE(w->remove().isOk());
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(rowsInTable(), 1);
}

TEST_P(DataEntryControllerTest, TypingStartsEditingOnlyWhereTheWindowSaysSo)
{
    addRow(QStringLiteral("A"), 1);
    // The same row is opened twice. Only with autoEdit does typing in browse start an edit; the
    // cancel returns the row to "A" for the next round.
    for (bool autoEdit : {false, true}) {
        SCOPED_TRACE(autoEdit);
        DataEntryDeclaration d = sorWindow();
        d.autoEdit = autoEdit;
        auto w = window(d);
        ASSERT_OK(w->open());
        EXPECT_EQ(w->isEditable(QStringLiteral("NEV")), autoEdit);
        EXPECT_EQ(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("B")).isOk(), autoEdit);
        EXPECT_EQ(w->isEditing(), autoEdit);
        EXPECT_EQ(w->value(QStringLiteral("NEV")).toString(), autoEdit ? QStringLiteral("B") : QStringLiteral("A"));
        w->cancel();
    }
    // Nothing to edit in an empty list.
    ASSERT_OK(db().execute(QStringLiteral("delete from FX_SOR")));
    DataEntryDeclaration d = sorWindow();
    d.autoEdit = true;
    auto w = window(d);
    ASSERT_OK(w->open());
    EXPECT_FALSE(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("B")).isOk());
    EXPECT_FALSE(w->isEditing());
}

TEST_P(DataEntryControllerTest, ARecordAndTheWritesThatGoWithItAreSavedTogetherOrNotAtAll)
{
    const qint64 id = addRow(QStringLiteral("A"), 1);
    auto w = window();
    ASSERT_OK(w->open());
    const QString codes = QStringLiteral("select count(*) from FX_KOD where CSOPORT=9");
    // Inserts FX_KOD ID 901 in group 9. Because the failing case's insert is rolled back, the
    // second case can insert the same ID without colliding.
    auto writeCode = [this] {
        return db().execute(QStringLiteral("insert into FX_KOD (ID, CSOPORT, SORSZAM, NEV) values (901, 9, 1, 'x')"));
    };
    const struct {
        const char *name;
        bool failAfter;
    } cases[] = {{"the write after the record fails", true}, {"everything succeeds", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_OK(w->edit());
        ASSERT_OK(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("B")));
        ASSERT_OK(w->setEditorValue(QStringLiteral("OSSZEG"), 1500));
        int afterRuns = 0;
        // The first callback runs inside the save's transaction. The second runs after the record
        // is written, and its failure is expected to roll back both the record and the code row.
        Status s = w->postInTransaction(writeCode, [&]() -> Status {
            ++afterRuns;
            return c.failAfter ? Status(Error{QStringLiteral("nem sikerült")}) : Status::ok();
        });
        EXPECT_EQ(s.isOk(), !c.failAfter);
        EXPECT_EQ(afterRuns, 1);
        EXPECT_EQ(scalar(codes).toInt(), c.failAfter ? 0 : 1);
        EXPECT_EQ(scalar(QStringLiteral("select NEV from FX_SOR where ID=%1").arg(id)).toString(),
                  c.failAfter ? QStringLiteral("A") : QStringLiteral("B"));
        // A failure leaves the record edited with what was typed.
        EXPECT_EQ(w->state(), c.failAfter ? db::DatasetState::Edit : db::DatasetState::Browse);
        // Whether the save succeeded or failed, the typed values stay in the record.
        EXPECT_EQ(w->value(QStringLiteral("NEV")).toString(), QStringLiteral("B"));
        EXPECT_EQ(w->value(QStringLiteral("OSSZEG")).toDouble(), 1500);
        if (c.failAfter)
            w->cancel();
    }

    // A new row goes the same way: after a failure it is still a new row, typed values kept.
    ASSERT_OK(w->append());
    ASSERT_OK(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("C")));
    // Empty callbacks are allowed. Here only the after-write callback fails, so the new row stays
    // in Insert with no ID, and nothing reaches the table.
    EXPECT_FALSE(w->postInTransaction({}, [] { return Status(Error{QStringLiteral("nem sikerült")}); }).isOk());
    EXPECT_EQ(w->state(), db::DatasetState::Insert);
    EXPECT_TRUE(w->value(QStringLiteral("ID")).isNull());
    EXPECT_EQ(w->value(QStringLiteral("NEV")).toString(), QStringLiteral("C"));
    EXPECT_EQ(rowsInTable(), 1);
    ASSERT_OK(w->postInTransaction({}, {}));
    EXPECT_EQ(rowsInTable(), 2);
}

TEST_P(DataEntryControllerTest, EditorsOfACalculatedFieldHearOfEveryChangeOfTheRecord)
{
    addRow(QStringLiteral("A"), 1);
    DataEntryDeclaration d = sorWindow();
    // NAGYNEV is computed from the row, its NEV in upper case, and is expected to follow every
    // change of NEV.
    d.calculatedFields << CalculatedField{QStringLiteral("NAGYNEV"), db::FieldType::Text, [](const db::DatasetRow &row) {
                                              return QVariant(row.value(QStringLiteral("NEV")).toString().toUpper());
                                          }};
    d.editors << textEditor(QStringLiteral("NAGYNEV"), QStringLiteral("Nagybetűvel:")).makeReadOnly();
    auto w = window(d);
    ASSERT_OK(w->open());
    ASSERT_OK(w->edit());
    QStringList changed;
    // Names are upper-cased in the slot, so the check below does not depend on the letter case the
    // signal uses.
    QObject::connect(w.get(), &DataEntryController::fieldChanged, w.get(), [&](const QString &f) { changed << f.toUpper(); });
    ASSERT_OK(w->setEditorValue(QStringLiteral("NEV"), QStringLiteral("bé")));
    // NAGYNEV was never set directly, yet fieldChanged reports it after NEV changes, so its
    // read-only editor can redraw.
    EXPECT_TRUE(changed.contains(QStringLiteral("NAGYNEV")));
    EXPECT_EQ(w->value(QStringLiteral("NAGYNEV")).toString(), QStringLiteral("BÉ"));
}

TEST_P(DataEntryControllerTest, AButtonBesideAnEditorThatDoesNotExistIsRefused)
{
    DataEntryDeclaration d = sorWindow();
    Action a;
    a.name = QStringLiteral("btnReszletek");
    a.caption = QStringLiteral("Részletek");
    // The action is placed beside an editor field that nothing declares. Opening must fail and
    // name it.
    a.editor = QStringLiteral("NINCS");
    a.run = [](DataEntryController &) { return Status::ok(); };
    d.actions << a;
    auto w = window(d);
    Status s = w->open();
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().contains(QStringLiteral("NINCS"))) << s.message().toStdString();
}

// Instantiates the parameterized suite; every TEST_P above runs once for each parameter this macro
// supplies.
ZORVAT_INSTANTIATE_ENGINES(DataEntryControllerTest);

} // namespace
