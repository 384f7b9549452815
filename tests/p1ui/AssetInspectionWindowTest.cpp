/*
 * Widget tests of the asset inspection shown by the generic DataEntryWindow over an on-site
 * AssetInspectionController, backed by an SQLite test database. SetUp seeds the institution and
 * four assets: two missing ones with the "replaced" shortage reason and two flagged as
 * replacements (POTLO), then links the first missing asset to AB/3P. It then builds the data
 * module, the controller and the window, opens the controller and waits until the window is
 * active. The window refers to the controller and the controller to the module, so TearDown
 * destroys them in the reverse order.
 */
#include "../p1/P1TestDatabase.h"
#include "RecordingDialogs.h"

#include <schemes/p1/AssetInspectionController.h>
#include <schemes/p1/P1Codes.h>
#include <schemes/p1/P1DataModule.h>
#include <ui/DataEntryWindow.h>
#include <ui/LookupFieldEditor.h>

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace zorvat;
using namespace zorvat::p1;
namespace page = zorvat::p1::assetInspection;

namespace {

constexpr int kInstitution = 7;

// The asset inspection shown by the generic window: its tabs, the reason pages under
// "Hiány/Pótlás", the first tab at every edit, the heading over the booking boxes and the
// replacement list that hides what the asset may not link to.
class AssetInspectionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test before any insert if the database failed to open.
        ASSERT_TRUE(database.error().isEmpty()) << database.error().toStdString();
        session.setInstitution(kInstitution);
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Iskola")}}));
        // lost and other are shortages marked as replaced; linked and AB/4P are the candidate
        // replacements.
        lost = insert({{QStringLiteral("AVBSZAM"), QStringLiteral("AB/1")}, {QStringLiteral("ESZKHIANY_ID"), shortage::replaced}});
        other = insert({{QStringLiteral("AVBSZAM"), QStringLiteral("AB/2")}, {QStringLiteral("ESZKHIANY_ID"), shortage::replaced}});
        linked = insert({{QStringLiteral("AVBSZAM"), QStringLiteral("AB/3P")}, {QStringLiteral("POTLO"), 1}});
        insert({{QStringLiteral("AVBSZAM"), QStringLiteral("AB/4P")}, {QStringLiteral("POTLO"), 1}});
        // The link is set by an update because it needs the ID that insert returned for the
        // replacement.
        ASSERT_OK(db().execute(QStringLiteral("update DT_AVB set POTLOAVB_ID=:P where ID=:Id"),
                               {{QStringLiteral("P"), linked}, {QStringLiteral("Id"), lost}}));
        module = std::make_unique<P1DataModule>(db(), dialogs);
        controller = std::make_unique<AssetInspectionController>(InspectionMode::OnSite, db(), session, dialogs, *module);
        // The controller must be open before the window is built over it.
        ASSERT_OK(controller->open());
        window = std::make_unique<ui::DataEntryWindow>(*controller);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        // Window first, then controller, then module, since each holds a reference to the next.
        window.reset();
        controller.reset();
        module.reset();
    }

    db::Database &db() { return database.db(); }

    // Adds the institution, name and both quantity columns to every asset row. It returns the new
    // ID, or -1 after a non-fatal failure, so later lookups of that asset fail visibly.
    int insert(QVariantMap row)
    {
        row.insert(QStringLiteral("INTEZM_ID"), kInstitution);
        row.insert(QStringLiteral("ESZKOZNEV"), QStringLiteral("Eszköz"));
        row.insert(QStringLiteral("ESZKMENNY1DB"), 1);
        row.insert(QStringLiteral("MENNYISEG"), 1);
        auto id = db().insert(QStringLiteral("DT_AVB"), row);
        EXPECT_TRUE(id.isOk()) << id.message().toStdString();
        return id ? int(*id) : -1;
    }

    // With visibleOnly set, hidden tabs are skipped; this is how the reason pages show which
    // single reason is on display.
    QStringList tabTexts(QTabWidget *tabs, bool visibleOnly)
    {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            if (!visibleOnly || tabs->isTabVisible(i))
                texts << tabs->tabText(i);
        return texts;
    }

    // Declared first, so it is constructed before and destroyed after the members that use it.
    test::TestDatabase database{test::Engine::Sqlite, &test::p1Catalog()};
    Session session;
    test::RecordingDialogs dialogs;
    std::unique_ptr<P1DataModule> module;
    std::unique_ptr<AssetInspectionController> controller;
    std::unique_ptr<ui::DataEntryWindow> window;
    int lost = 0;
    int other = 0;
    int linked = 0;
};

// Besides the fixed tab list, the test switches to the last tab and then starts an edit; the edit
// must bring the first tab back. Changing the shortage reason to "sold" must swap the visible
// reason page.
TEST_F(AssetInspectionWindowTest, SmokeShowsTheTabsTheReasonPageAndTheFirstTabAtEachEdit)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Helyszíni ellenőrzés"));
    QTabWidget *tabs = window->tabsOf(page::basePage);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabTexts(tabs, false), (QStringList{page::basePage, page::sitePage, page::bookingPage, page::otherDataPage,
                                                  page::viewingPage, page::shortagePage}));
    QTabWidget *reasons = window->tabsOf(page::reasonPage(shortage::replaced));
    ASSERT_NE(reasons, nullptr);
    EXPECT_EQ(tabTexts(reasons, true), QStringList{page::reasonPage(shortage::replaced)});
    EXPECT_NE(window->findChild<QPushButton *>(page::newReplacementAction), nullptr);
    // The heading has no object name, so it is found by scanning the text of every label.
    bool heading = false;
    for (const QLabel *label : window->findChildren<QLabel *>())
        heading = heading || label->text() == QStringLiteral("Főkönyvben a bruttó érték könyvelése:");
    EXPECT_TRUE(heading);

    ASSERT_TRUE(controller->dataset().locate(QStringLiteral("ID"), lost));
    tabs->setCurrentIndex(tabs->count() - 1);
    ASSERT_OK(controller->edit());
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), page::basePage);
    ASSERT_OK(controller->setEditorValue(QStringLiteral("ESZKHIANY_ID"), shortage::sold));
    EXPECT_EQ(tabTexts(reasons, true), QStringList{page::reasonPage(shortage::sold)});
    // Cancels the edit so the record is left unchanged.
    controller->cancel();
}

// The lost asset still sees AB/3P because it is the one linked to it. The other asset sees only
// AB/4P, since AB/3P is taken by lost.
TEST_F(AssetInspectionWindowTest, TheReplacementListHidesWhatAnotherAssetLinksTo)
{
    const struct {
        const char *name;
        int asset;
        QStringList offered;
    } cases[] = {{"the asset it is linked to", lost, {"AB/3P", "AB/4P"}}, {"another asset", other, {"AB/4P"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(controller->dataset().locate(QStringLiteral("ID"), c.asset));
        ASSERT_OK(controller->edit());
        auto *combo = dynamic_cast<ui::LookupFieldEditor *>(window->editor(QStringLiteral("POTLOAVB_ID")));
        ASSERT_NE(combo, nullptr);
        combo->showPopup();
        // Number and name: the list is a table.
        auto *list = qobject_cast<QTableView *>(combo->view());
        ASSERT_NE(list, nullptr);
        QStringList shown;
        // Rows hidden in the popup's table view are not offered.
        for (int row = 0; row < combo->count(); ++row)
            if (!list->isRowHidden(row))
                shown << combo->itemText(row);
        combo->hidePopup();
        EXPECT_EQ(shown, c.offered);
        // Cancels so the next case can locate and edit another record.
        controller->cancel();
    }
}

} // namespace
