/*
 * Smoke tests that open four kinds of Program #1 window offscreen on SQLite: the institution
 * statement, a deviation list, the site change and the qualification list. Each test checks layout
 * and basic behaviour. SetUp adds to the base fixture the statement answers, one asset with a
 * receipt row and one site, and creates the data module the statement needs. show() exposes a
 * window and saves a screenshot when a directory is given.
 */
#include "../p1/P1WindowTest.h"

#include <schemes/p1/DeviationLists.h>
#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/P1ReferenceLists.h>
#include <schemes/p1/S4IntezmNyil.h>
#include <schemes/p1/SBHValt.h>
#include <ui/CheckFieldEditor.h>
#include <ui/DataEntryWindow.h>
#include <ui/DataGrid.h>
#include <ui/RecordNavigator.h>
#include <ui/TextFieldEditor.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace zorvat;
using namespace zorvat::p1;

namespace {

// One offscreen window of each kind the Program #1 statement brings, built from its
// declaration by the generic window.
class P1WindowsSmokeTest : public test::P1WindowTest {
protected:
    void SetUp() override
    {
        test::P1WindowTest::SetUp();
        // DT_AVBEGYEZ is answered 0 and DT_AVBEGYEZ3 is answered 1. This is why the receipts
        // deviation button starts enabled and the cards button disabled.
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set DT_AVBEGYEZ=0, DT_AVBEGYEZ3=1, DT_VOLTKOZBESZ=1 where ID=:Id"),
                               {{QStringLiteral("Id"), kInstitution}}));
        insertAsset(QStringLiteral("AVB-1"), QStringLiteral("Esztergagép"), {{QStringLiteral("BRERTEK"), 1250000}});
        insertRow(QStringLiteral("DT_AVBELT3"), {{QStringLiteral("AVBSZAM"), QStringLiteral("AVB-1")}, {QStringLiteral("DT_AVBELTOK3"), 3}});
        insertRow(QStringLiteral("DT_BERHELY"), {{QStringLiteral("IRSZ"), QStringLiteral("3100")},
                                                 {QStringLiteral("VAROS"), QStringLiteral("Salgótarján")},
                                                 {QStringLiteral("CIM"), QStringLiteral("Fő út 1.")}});
        module = std::make_unique<P1DataModule>(db(), dialogs);
    }

    // Waits until the window is exposed. A screenshot is saved only when ZORVAT_SCREENSHOT_DIR is
    // set and non-empty, under the given file name in that directory.
    void show(ui::DataEntryWindow &window, const char *screenshot)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (const QString dir = qEnvironmentVariable("ZORVAT_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(QDir(dir).filePath(QString::fromLatin1(screenshot)));
    }

    std::unique_ptr<P1DataModule> module;
    // Records what the statement opens, through the same dialogs recorder.
    test::RecordingOpener opener{dialogs};
};

// The statement is a single-record form, so it has no grid and its navigator is hidden.
TEST_P(P1WindowsSmokeTest, StatementShowsItsThreeTabsWithTheButtonsBesideTheirQuestions)
{
    S4IntezmNyil statement(db(), session, dialogs, *module, opener);
    ASSERT_OK(statement.open());
    ui::DataEntryWindow window(statement);
    ASSERT_NO_FATAL_FAILURE(show(window, "p1-statement.png"));

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Intézmény nyilatkozata"));
    EXPECT_EQ(window.grid(), nullptr);
    EXPECT_FALSE(window.navigator()->isVisible());
    QTabWidget *tabs = window.tabsOf(S4IntezmNyil::procurementPage);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), S4IntezmNyil::procurementPage);
    EXPECT_EQ(tabs->tabText(1), S4IntezmNyil::documentsPage);
    EXPECT_EQ(tabs->tabText(2), S4IntezmNyil::otherPage);
    EXPECT_EQ(tabs->currentIndex(), 0);

    // "Eltérés részletezése" shares the row of its question, open only for a "no".
    QPushButton *receipts = window.actionButton(S4IntezmNyil::deviationButton(DeviationList::AvbEgyez));
    QPushButton *cards = window.actionButton(S4IntezmNyil::deviationButton(DeviationList::AvbEgyez3));
    ASSERT_NE(receipts, nullptr);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(receipts->text(), QStringLiteral("Eltérés részletezése"));
    QWidget *question = window.editor(QStringLiteral("DT_AVBEGYEZ"))->widget();
    // The question's vertical centre in window coordinates. The button's centre may differ from it
    // by up to one question height, and the button must start to the right of the question.
    const int rowOfQuestion = question->mapTo(&window, question->rect().center()).y();
    EXPECT_NEAR(receipts->mapTo(&window, receipts->rect().center()).y(), rowOfQuestion, question->height());
    EXPECT_GT(receipts->mapTo(&window, QPoint()).x(), question->mapTo(&window, QPoint()).x());
    EXPECT_TRUE(receipts->isEnabled());
    EXPECT_FALSE(cards->isEnabled());
    auto *answer = qobject_cast<ui::CheckFieldEditor *>(question);
    ASSERT_NE(answer, nullptr);
    // Clicking the checkbox turns the "no" answer into a "yes", which disables the receipts
    // button.
    answer->checkBox()->click();
    EXPECT_FALSE(receipts->isEnabled());

    // A refusal shows the tab of its field.
    ASSERT_OK(statement.setEditorValue(QStringLiteral("DT_FOLYIKTAMCELKEPZ"), true));
    tabs->setCurrentIndex(2);
    window.actionButton(S4IntezmNyil::okButton)->click();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors.first(), QStringLiteral("Hibás kitöltés!"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(window.isVisible());

    // The explanation sits under the tabs.
    QWidget *memo = window.editor(QStringLiteral("ELTEROKA4"))->widget();
    // tabs' top + height - 1 is the last pixel row of the tabs, so the memo must start below it.
    EXPECT_GT(memo->mapTo(&window, QPoint()).y(), tabs->mapTo(&window, QPoint()).y() + tabs->height() - 1);
}

// Only visible grid columns are compared. The name shown comes from the asset AVB-1 inserted in
// SetUp, and it stays read-only even after Edit is pressed.
TEST_P(P1WindowsSmokeTest, DeviationListShowsTheAssetOfEachReceipt)
{
    forms::DataEntryController list(declareDeviationList(DeviationList::AvbEgyez3), db(), session, dialogs);
    ASSERT_OK(list.open());
    ui::DataEntryWindow window(list);
    ASSERT_NO_FATAL_FAILURE(show(window, "p1-deviation-list.png"));
    ASSERT_NE(window.grid(), nullptr);
    QAbstractItemModel *model = window.grid()->model();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!window.grid()->isColumnHidden(c))
            headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Áll. bsz."), QStringLiteral("Eszköz"), QStringLiteral("Gyártási szám"),
                                    QStringLiteral("Leltári szám"), QStringLiteral("Érték")}));
    auto *name = qobject_cast<ui::TextFieldEditor *>(window.editor(receiptInfo::name)->widget());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Esztergagép"));
    window.navigator()->button(forms::NavigatorButton::Edit)->click();
    EXPECT_TRUE(name->isReadOnly());
}

// Typing into the address with the navigator hidden and pressing Return must start editing. That
// enables "modify" and disables the grid until the change is finished.
TEST_P(P1WindowsSmokeTest, SiteChangeStartsEditingWhenTheAddressIsTyped)
{
    SBHValt sites(db(), session, dialogs);
    ASSERT_OK(sites.open());
    ui::DataEntryWindow window(sites);
    ASSERT_NO_FATAL_FAILURE(show(window, "p1-site-change.png"));
    EXPECT_FALSE(window.navigator()->isVisible());
    QPushButton *modify = window.actionButton(SBHValt::modifyButton);
    ASSERT_NE(modify, nullptr);
    EXPECT_FALSE(modify->isEnabled());
    auto *address = qobject_cast<ui::TextFieldEditor *>(window.editor(QStringLiteral("CIM"))->widget());
    ASSERT_NE(address, nullptr);
    EXPECT_FALSE(address->isReadOnly());
    window.showEditor(QStringLiteral("CIM"));
    QTest::keyClicks(address, QStringLiteral(" B"));
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_TRUE(sites.isEditing());
    EXPECT_TRUE(modify->isEnabled());
    EXPECT_FALSE(window.grid()->isEnabled());
}

// The key column, headed OKJ, is visible; this test inserts no qualification rows, yet the grid
// must not be empty.
TEST_P(P1WindowsSmokeTest, QualificationListShowsItsTypedKey)
{
    forms::DataEntryController qualifications(declareSOKJKarb(), db(), session, dialogs);
    ASSERT_OK(qualifications.open());
    ui::DataEntryWindow window(qualifications);
    ASSERT_NO_FATAL_FAILURE(show(window, "p1-qualifications.png"));
    EXPECT_FALSE(window.grid()->isColumnHidden(0));
    EXPECT_EQ(window.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("OKJ"));
    EXPECT_GT(window.grid()->model()->rowCount(), 0);
}

// These windows are run on SQLite only.
INSTANTIATE_TEST_SUITE_P(Sqlite, P1WindowsSmokeTest, ::testing::Values(test::Engine::Sqlite), test::engineName);

} // namespace
