/*
 * Checks the data-entry window built from a declaration against a DataEntryController over a
 * SQLite database that uses the forms test catalogue. The fixture seeds codes and three FX_SOR
 * rows for one institution. openWindow then creates the controller, opens it, and shows and
 * activates a window over it. Each test drives the real widgets through QTest and checks the
 * controller's state and values, the dataset's current row, the stored rows and the messages
 * RecordingDialogs collected. The window always has to be destroyed before the controller it
 * refers to.
 */
#include "../forms/FormsTestSchema.h"
#include "RecordingDialogs.h"

#include <forms/DataEntryController.h>
#include <ui/CheckFieldEditor.h>
#include <ui/DataEntryWindow.h>
#include <ui/DataGrid.h>
#include <ui/DateFieldEditor.h>
#include <ui/EnterKeyFilter.h>
#include <ui/LookupFieldEditor.h>
#include <ui/MemoFieldEditor.h>
#include <ui/NumericFieldEditor.h>
#include <ui/RecordNavigator.h>
#include <ui/TextFieldEditor.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QAction>
#include <QBrush>
#include <QCalendarWidget>
#include <QFont>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace zorvat;
using namespace zorvat::forms;
using formats::DisplayFormat;
using forms::NavigatorButton;

namespace {

// Used as the session's institution and given to every seeded row, so the three rows pass the
// INTEZM_ID=:IntID filter that the tests count on.
constexpr int kInstitution = 7;

// Builds the FX_SOR declaration that every test opens. The kind parameter is there so the
// Enter-key test can compare a Standard window with a Findings window.
DataEntryDeclaration sorWindow(WindowKind kind = WindowKind::Standard)
{
    // ID and INTEZM_ID have no caption and the smoke test expects them hidden. OKNEV is read by a
    // subquery. Editors given onPage go to tab pages, and the others stay on the main panel. The
    // rule enables OK_ID only while VAN is true and clears it when VAN is switched off. The
    // validation refuses a save when VAN is true and OK_ID is empty, and names OK_ID as the field
    // to focus.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Eszközök"),
        .sql = QStringLiteral("select T.*, (select NEV from FX_KOD where ID=T.OK_ID) as OKNEV "
                              "from FX_SOR T where INTEZM_ID=:IntID order by SORREND, ID"),
        .updateTable = QStringLiteral("FX_SOR"),
        .columns = {{QStringLiteral("ID")},
                    {QStringLiteral("INTEZM_ID")},
                    {QStringLiteral("NEV"), QStringLiteral("Megnevezés")},
                    {QStringLiteral("OKNEV"), QStringLiteral("Ok")},
                    {QStringLiteral("OSSZEG"), QStringLiteral("Érték"), DisplayFormat::Forint},
                    {QStringLiteral("VAN"), QStringLiteral("Van?")}},
        .searchField = QStringLiteral("NEV"),
        .editors = {textEditor(QStringLiteral("NEV"), QStringLiteral("Megnevezés:")),
                    numericEditor(QStringLiteral("OSSZEG"), QStringLiteral("Bruttó érték:"), DisplayFormat::Forint,
                                  ranges::amount),
                    checkEditor(QStringLiteral("VAN"), QStringLiteral("Előtalált?")),
                    lookupEditor(QStringLiteral("OK_ID"), QStringLiteral("Eltérés oka:"), QStringLiteral("okok")),
                    dateEditor(QStringLiteral("DATUM"), QStringLiteral("Aktiválás dátuma:")).onPage(QStringLiteral("Egyéb adatok")),
                    checkListEditor(QStringLiteral("OKOK"), QStringLiteral("Pontatlanság oka:"), QStringLiteral("okok"))
                        .onPage(QStringLiteral("Egyéb adatok")),
                    memoEditor(QStringLiteral("MEGJ"), QStringLiteral("Megjegyzés:")).onPage(QStringLiteral("Megjegyzés"))},
        .lookups = {codeGroupLookup(QStringLiteral("okok"), QStringLiteral("FX_KOD"), 1)},
        .rules = {{.controls = {QStringLiteral("OK_ID")}, .enabledWhen = isTrue(QStringLiteral("VAN")),
                   .clearWhenDisabled = true}},
        .validations = {refuseWhen(isTrue(QStringLiteral("VAN")) && isEmpty(QStringLiteral("OK_ID")),
                                   QStringLiteral("Az ok kitöltése kötelező"), QStringLiteral("OK_ID"))},
        .kind = kind,
    };
}

// Members are built before SetUp runs, with the database first. TearDown still releases the window
// and then the controller by hand, before the dialogs and session they use are destroyed.
class DataEntryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A database that failed to set up reports why in error(). Asserting here stops the test
        // before any seeding.
        ASSERT_TRUE(database.error().isEmpty()) << database.error().toStdString();
        session.setInstitution(kInstitution);
        // Codes for the okok lookups and the OKNEV column. The check list expects three entries
        // from them, and the lookup test expects its second entry.
        ASSERT_OK(test::insertCodes(db()));
        // SORREND 1 to 3 fixes the grid order. Row 0 is Szerszámgép at 1 234 567, row 1 is Asztal
        // at 25 000 and row 2 is Számítógép at 310 000. VAN is 0 on each, so OK_ID starts disabled
        // by the rule.
        for (const auto &[name, order, amount] : {std::tuple{"Szerszámgép", 1, 1234567.0}, std::tuple{"Asztal", 2, 25000.0},
                                                  std::tuple{"Számítógép", 3, 310000.0}})
            ASSERT_TRUE(test::insertSor(db(), kInstitution, QString::fromUtf8(name), order,
                                        {{QStringLiteral("OSSZEG"), amount}, {QStringLiteral("VAN"), 0}})
                            .isOk());
    }

    db::Database &db() { return database.db(); }

    /// An open controller and its shown, active window.
    void openWindow(DataEntryDeclaration declaration = sorWindow())
    {
        window.reset(); // the window goes before its controller
        // Assigning destroys any earlier controller. A test that opens several windows, such as
        // the Enter-key cases loop, depends on the reset just above.
        controller = std::make_unique<DataEntryController>(std::move(declaration), db(), session, dialogs);
        // A failed open aborts only this helper, so callers wrap openWindow in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_OK(controller->open());
        window = std::make_unique<ui::DataEntryWindow>(*controller);
        window->show();
        // The focus and key-click checks need this window to be the active one.
        // qWaitForWindowActive returns false if activation times out.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void click(NavigatorButton button)
    {
        // Asserts on the button before clicking, because click() on a disabled button does nothing
        // and the test would go on in the wrong state.
        QToolButton *b = window->navigator()->button(button);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible() && b->isEnabled());
        b->click();
    }

    // Looks up the editor of a declared field by field name. Callers cast the widget to the
    // concrete editor class they expect.
    QWidget *widgetOf(const char *name) { return window->editor(QString::fromLatin1(name))->widget(); }

    // Non-fatal query helper: on failure it records the error and returns an invalid QVariant, so
    // the comparison that follows fails instead of aborting the test.
    QVariant scalar(const QString &sql)
    {
        auto v = db().scalar(sql);
        EXPECT_TRUE(v.isOk()) << v.message().toStdString();
        return v.isOk() ? *v : QVariant();
    }

    void TearDown() override
    {
        window.reset();
        controller.reset();
    }

    // Always SQLite here, unlike the engine-parameterised DatabaseTest suites.
    test::TestDatabase database{test::Engine::Sqlite, &test::formsTestCatalog()};
    Session session;
    test::RecordingDialogs dialogs;
    std::unique_ptr<DataEntryController> controller;
    std::unique_ptr<ui::DataEntryWindow> window;
};

TEST_F(DataEntryWindowTest, SmokeBuildsTheWindowFromItsDeclaration)
{
    DataEntryDeclaration d = sorWindow();
    // Worked through the seeded rows: row 0 (order 1, 1 234 567) gets the background and no bold.
    // Row 1 (order 2, 25 000) is bold with no background. 0xC0DCC0 is checked below as RGB 192,
    // 220, 192.
    d.rowStyle = [](const db::DatasetRow &row) {
        GridRowStyle style;
        style.bold = row.value(QStringLiteral("SORREND")).toInt() == 2;
        if (row.value(QStringLiteral("OSSZEG")).toDouble() > 100000)
            style.background = 0xC0DCC0;
        return style;
    };
    ASSERT_NO_FATAL_FAILURE(openWindow(d));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Eszközök"));

    ui::DataGrid *grid = window->grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_TRUE(grid->isColumnHidden(0)); // ID
    EXPECT_TRUE(grid->isColumnHidden(1)); // INTEZM_ID
    EXPECT_FALSE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Megnevezés"));
    EXPECT_EQ(grid->model()->index(0, 4).data().toString(), QStringLiteral("1 234 567 Ft"));
    // The vertical header marks the current row with an arrow.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("▶"));
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_EQ(grid->model()->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 220, 192));
    // Cells with no background or font from rowStyle return no value for that role, not a default
    // brush or font.
    EXPECT_FALSE(grid->model()->index(1, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(grid->model()->index(1, 2).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(grid->model()->index(0, 2).data(Qt::FontRole).isValid());

    // The editors show the current row, read-only until Edit.
    auto *amount = qobject_cast<ui::NumericFieldEditor *>(widgetOf("OSSZEG"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), QStringLiteral("1 234 567 Ft"));
    EXPECT_TRUE(amount->isReadOnly());
    EXPECT_EQ(qobject_cast<ui::TextFieldEditor *>(widgetOf("NEV"))->text(), QStringLiteral("Szerszámgép"));
    EXPECT_EQ(qobject_cast<ui::TextFieldEditor *>(widgetOf("NEV"))->maxLength(), 20);
    auto *list = qobject_cast<QListWidget *>(widgetOf("OKOK"));
    ASSERT_NE(list, nullptr);
    // The check list shows the entries of the okok lookup.
    EXPECT_EQ(list->count(), 3);

    // The pages that share a name prefix sit in one tab widget, so DATUM and OKOK are on tab 0 and
    // MEGJ is on tab 1.
    QTabWidget *tabs = window->tabsOf(QStringLiteral("Egyéb adatok"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Megjegyzés"));

    ui::RecordNavigator *nav = window->navigator();
    // Editing buttons are shown and moving buttons are hidden, because the grid is used to move
    // between rows.
    for (NavigatorButton b : {NavigatorButton::Edit, NavigatorButton::Post, NavigatorButton::Cancel, NavigatorButton::Insert,
                              NavigatorButton::Append, NavigatorButton::Delete})
        EXPECT_TRUE(nav->button(b)->isVisible()) << unsigned(b);
    for (NavigatorButton b : {NavigatorButton::First, NavigatorButton::Prior, NavigatorButton::Next, NavigatorButton::Last})
        EXPECT_FALSE(nav->button(b)->isVisible()) << unsigned(b);
    EXPECT_EQ(nav->button(NavigatorButton::Post)->toolTip(), QStringLiteral("Mentés"));

    // Selecting another row in the grid shows it in the editors.
    grid->selectRow(2);
    EXPECT_EQ(controller->dataset().currentRow(), 2);
    EXPECT_EQ(amount->text(), QStringLiteral("310 000 Ft"));

    // Typing in the grid searches the declared column with the keys typed so far.
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("as"));
    EXPECT_EQ(controller->dataset().currentRow(), 1);
    EXPECT_EQ(qobject_cast<ui::TextFieldEditor *>(widgetOf("NEV"))->text(), QStringLiteral("Asztal"));

    // Screenshots are saved only when the variable names a directory. processEvents lets the
    // window repaint before each grab.
    if (const QString dir = qEnvironmentVariable("ZORVAT_SCREENSHOT_DIR"); !dir.isEmpty()) {
        grid->selectRow(0);
        QApplication::processEvents();
        window->grab().save(QDir(dir).filePath(QStringLiteral("data-entry-window.png")));
        click(NavigatorButton::Edit);
        QApplication::processEvents();
        window->grab().save(QDir(dir).filePath(QStringLiteral("data-entry-window-editing.png")));
    }
}

TEST_F(DataEntryWindowTest, DatesAreTypedOrChosenFromACalendar)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    auto *date = qobject_cast<ui::DateFieldEditor *>(widgetOf("DATUM"));
    ASSERT_NE(date, nullptr);
    ASSERT_EQ(date->actions().size(), 1); // the calendar button
    // Read-only while browsing: no button, no calendar.
    EXPECT_FALSE(date->actions().first()->isVisible());
    // While browsing, asking for the calendar opens nothing.
    date->openCalendar();
    EXPECT_EQ(date->calendar(), nullptr);

    click(NavigatorButton::Edit);
    EXPECT_TRUE(date->actions().first()->isVisible());
    // DATUM is on page 0 of the tabs, and that page must be current for the editor to take the
    // focus.
    window->tabsOf(QStringLiteral("Egyéb adatok"))->setCurrentIndex(0);
    date->setFocus();
    // The date is typed in year.month.day form. Tab leaves the editor, which hands the value to
    // the controller.
    QTest::keyClicks(date, QStringLiteral("2010.01.02"));
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(controller->value(QStringLiteral("DATUM")).toDate(), QDate(2010, 1, 2));

    // Alt+Down opens the calendar on the date shown; a day chosen there is handed over.
    date->setFocus();
    // The calendar opens preset to the date the editor shows.
    QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget *calendar = date->calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2010, 1, 2));
    // Emitting activated stands for choosing a day. After events are processed the calendar is
    // gone, and the editor and the controller hold the chosen day.
    emit calendar->activated(QDate(2011, 3, 5));
    QApplication::processEvents();
    EXPECT_EQ(date->calendar(), nullptr);
    EXPECT_EQ(date->text(), QStringLiteral("2011.03.05"));
    EXPECT_EQ(controller->value(QStringLiteral("DATUM")).toDate(), QDate(2011, 3, 5));
    click(NavigatorButton::Post);
    // Only the edited current row was posted, so exactly one row has a date.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FX_SOR where DATUM is not null")).toInt(), 1);
}

TEST_F(DataEntryWindowTest, GridIsDisabledWhileARowIsEditedAndNavigatorSwitches)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ui::DataGrid *grid = window->grid();
    click(NavigatorButton::Edit);
    EXPECT_EQ(controller->state(), db::DatasetState::Edit);
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(window->navigator()->button(NavigatorButton::Insert)->isVisible());
    EXPECT_FALSE(window->navigator()->button(NavigatorButton::Delete)->isVisible());
    EXPECT_FALSE(qobject_cast<ui::TextFieldEditor *>(widgetOf("NEV"))->isReadOnly());

    // Even a selection forced on the grid does not move the edited row.
    grid->selectionModel()->setCurrentIndex(grid->model()->index(2, 2), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(controller->dataset().currentRow(), 0);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(0, QModelIndex()));

    click(NavigatorButton::Cancel);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_TRUE(window->navigator()->button(NavigatorButton::Insert)->isVisible());
}

TEST_F(DataEntryWindowTest, EnterInTheLastEditorMovesTheFocusOnAndDoesNotPost)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    click(NavigatorButton::Edit);
    // The memo is the last editor of the panel, so Enter there has no next editor on the same page
    // to move to.
    QWidget *memo = widgetOf("MEGJ"); // the last editor of the panel
    window->showEditor(QStringLiteral("MEGJ"));
    ASSERT_EQ(QApplication::focusWidget(), memo);
    QTest::keyClicks(memo, QStringLiteral("Elso sor"));
    // Return moves the focus on and adds no line break. The value reaches the controller but is
    // not posted, so the stored MEGJ stays null.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), memo);
    EXPECT_EQ(qobject_cast<ui::MemoFieldEditor *>(memo)->toPlainText(), QStringLiteral("Elso sor"));
    EXPECT_EQ(controller->state(), db::DatasetState::Edit);
    EXPECT_EQ(controller->value(QStringLiteral("MEGJ")).toString(), QStringLiteral("Elso sor")); // handed over
    EXPECT_TRUE(scalar(QStringLiteral("select MEGJ from FX_SOR where SORREND=1")).isNull());

    // The same in a one-line editor: its text is handed over and the focus moves on.
    window->showEditor(QStringLiteral("NEV"));
    QTest::keyClick(widgetOf("NEV"), Qt::Key_End);
    QTest::keyClicks(widgetOf("NEV"), QStringLiteral(" 2"));
    // Keypad Enter is handled like Return.
    QTest::keyClick(widgetOf("NEV"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_NE(QApplication::focusWidget(), widgetOf("NEV"));
    EXPECT_EQ(controller->value(QStringLiteral("NEV")).toString(), QStringLiteral("Szerszámgép 2"));
    EXPECT_EQ(controller->state(), db::DatasetState::Edit);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(DataEntryWindowTest, EnterBecomesTabInTextBasedEditorsAndCheckBoxesOnly)
{
    // Expected Enter handling per editor: in Standard windows every editor except the check list
    // OKOK turns Enter into Tab. In Findings windows the memo keeps Enter while one-line editors
    // still move on.
    const struct {
        WindowKind kind;
        const char *editor;
        bool tab;
    } cases[] = {
        {WindowKind::Standard, "NEV", true},     {WindowKind::Standard, "OSSZEG", true},
        {WindowKind::Standard, "DATUM", true},   {WindowKind::Standard, "OK_ID", true},
        {WindowKind::Standard, "MEGJ", true},    {WindowKind::Standard, "VAN", true},
        {WindowKind::Standard, "OKOK", false},   {WindowKind::Findings, "MEGJ", false},
        {WindowKind::Findings, "NEV", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.editor << (c.kind == WindowKind::Findings ? " (findings)" : ""));
        // Each case reopens the window, and with it the filter, for that case's kind.
        ASSERT_NO_FATAL_FAILURE(openWindow(sorWindow(c.kind)));
        auto *filter = window->findChild<ui::EnterKeyFilter *>();
        ASSERT_NE(filter, nullptr);
        QWidget *w = widgetOf(c.editor);
        // For a check editor the filter is asked about the inner QCheckBox, which is the widget
        // that takes the focus.
        if (auto *check = qobject_cast<ui::CheckFieldEditor *>(w))
            w = check->checkBox();
        EXPECT_EQ(filter->entersAsTab(w), c.tab);
        // The grid and the navigator buttons never get the Tab behaviour, in either kind.
        EXPECT_FALSE(filter->entersAsTab(window->grid()));
        EXPECT_FALSE(filter->entersAsTab(window->navigator()->button(NavigatorButton::Post)));
    }
}

TEST_F(DataEntryWindowTest, EnterInADroppedDownLookupChoosesTheEntryAndKeepsTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    click(NavigatorButton::Edit);
    auto *check = qobject_cast<ui::CheckFieldEditor *>(widgetOf("VAN"));
    // The rule reacts to the click itself, so the lookup is enabled without leaving the check box.
    check->checkBox()->click(); // enables the lookup at once
    EXPECT_TRUE(controller->value(QStringLiteral("VAN")).toBool());
    auto *lookup = qobject_cast<ui::LookupFieldEditor *>(widgetOf("OK_ID"));
    ASSERT_TRUE(lookup->isEnabled());
    window->showEditor(QStringLiteral("OK_ID"));
    ASSERT_EQ(QApplication::focusWidget(), lookup);

    lookup->showPopup();
    QAbstractItemView *list = lookup->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // The popup shows 12 items and is at least as wide as the combo.
    EXPECT_EQ(lookup->maxVisibleItems(), 12);
    EXPECT_GE(list->width(), lookup->width());
    // Index 1 is taken in the lookup's display column. Return picks it, closes the popup, stores
    // ID 102 and keeps the focus on the lookup instead of moving on.
    list->setCurrentIndex(list->model()->index(1, lookup->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);

    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(lookup->currentText(), QStringLiteral("Második"));
    EXPECT_EQ(controller->value(QStringLiteral("OK_ID")).toInt(), 102);
    EXPECT_EQ(QApplication::focusWidget(), lookup);
    EXPECT_EQ(controller->state(), db::DatasetState::Edit);
}

TEST_F(DataEntryWindowTest, ARefusedSaveShowsItsMessageAndFocusesTheEditor)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    click(NavigatorButton::Edit);
    // Checking VAN while OK_ID is empty makes the validation refuse the next post.
    qobject_cast<ui::CheckFieldEditor *>(widgetOf("VAN"))->checkBox()->click();
    window->showEditor(QStringLiteral("OSSZEG"));
    auto *amount = qobject_cast<ui::NumericFieldEditor *>(widgetOf("OSSZEG"));
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("2500"));
    click(NavigatorButton::Post); // typed but not yet handed over: the post takes it

    // The refusal shows the validation's message, keeps the row in Edit, keeps and formats the
    // typed amount, and moves the focus to OK_ID, the field the validation names.
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Az ok kitöltése kötelező")});
    EXPECT_EQ(controller->state(), db::DatasetState::Edit);
    EXPECT_EQ(controller->value(QStringLiteral("OSSZEG")).toDouble(), 2500.0);
    EXPECT_EQ(amount->text(), QStringLiteral("2 500 Ft"));
    EXPECT_EQ(QApplication::focusWidget(), widgetOf("OK_ID"));
    EXPECT_FALSE(window->grid()->isEnabled());

    // An amount out of its range is refused where it is typed.
    window->showEditor(QStringLiteral("OSSZEG"));
    amount->selectAll();
    // 0 lies outside ranges::amount. Tab reports a second error, and the editor goes back to the
    // last accepted 2 500 Ft.
    QTest::keyClicks(amount, QStringLiteral("0"));
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_EQ(dialogs.errors.size(), 2);
    EXPECT_EQ(amount->text(), QStringLiteral("2 500 Ft"));
}

TEST_F(DataEntryWindowTest, ClosingWhileInsertingLeavesNoRowAndAsksNothing)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    click(NavigatorButton::Append);
    QTest::keyClicks(widgetOf("NEV"), QStringLiteral("Felig gepelt"));
    // Closing cancels the unsaved append without asking. The row count stays at the three seeded
    // rows.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(controller->isEditing());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FX_SOR")).toInt(), 3);
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

} // namespace
