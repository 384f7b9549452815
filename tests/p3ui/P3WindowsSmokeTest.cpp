// One offscreen window of each Program #3 declaration, built by the generic window on the
// demo rows of an institution.
#include "../p3/P3WindowTest.h"

#include <schemes/p3/P3DemoData.h>
#include <schemes/p3/S3EBev.h>
#include <schemes/p3/S3Megall.h>
#include <schemes/p3/S3Pnr.h>
#include <schemes/p3/S3Professions.h>
#include <schemes/p3/S3Szla.h>
#include <schemes/p3/S3SzlaEll.h>
#include <ui/DataEntryWindow.h>
#include <ui/DataGrid.h>

#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace zorvat;
using namespace zorvat::p3;

namespace {

// A fixture that builds one window per declaration on institution 10, after writing a FELADAT row
// and the demo rows. Screenshots are optional, as in show().
class P3WindowsSmokeTest : public test::P3DatabaseTest {
protected:
    void SetUp() override
    {
        test::P3DatabaseTest::SetUp();
        insertInstitution(10);
        ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), 10}, {QStringLiteral("FLTIPUS_ID"), 3},
                                                         {QStringLiteral("FLELEM_ID"), 1}}));
        ASSERT_OK(P3DemoData(db()).write());
        session.setInstitution(10);
    }

    void show(ui::DataEntryWindow &window, const char *screenshot)
    {
        window.resize(1100, 760);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (const QString dir = qEnvironmentVariable("ZORVAT_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(QDir(dir).filePath(QString::fromLatin1(screenshot)));
    }

    // The opener is declared after dialogs because it takes them in its initializer, and members
    // are built in declaration order.
    Session session;
    test::RecordingDialogs dialogs;
    test::RecordingOpener opener{dialogs};
};

TEST_P(P3WindowsSmokeTest, SettlementShowsTheWholeCatalogueAndALineAboveItsMaximumInRed)
{
    S3EBev settlement(db(), session, dialogs, opener);
    ASSERT_OK(settlement.open());
    ASSERT_TRUE(settlement.dataset().locate(QStringLiteral("FT_EBEVSZOV_ID"), 10));
    ui::DataEntryWindow window(settlement);
    ASSERT_NO_FATAL_FAILURE(show(window, "p3-settlement.png"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Összesített elszámolás"));
    ASSERT_NE(window.grid(), nullptr);
    QAbstractItemModel *model = window.grid()->model();
    // One grid row for each catalogue line, so no catalogue line is missing from the settlement.
    EXPECT_EQ(model->rowCount(), int(catalogueLines().size()));
    int red = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        red += model->index(row, 1).data(Qt::BackgroundRole).value<QBrush>().color() == QColor(Qt::red) ? 1 : 0;
    EXPECT_EQ(red, 1);
    for (const QString &b : {S3EBev::generateButton, S3EBev::allCheckedButton, S3EBev::noneCheckedButton, S3EBev::findingsButton,
                             S3EBev::invoicesButton, S3EBev::invoiceCheckButton})
        ASSERT_NE(window.actionButton(b), nullptr) << b.toStdString();
    // The invoice check button is enabled on this record while the invoices button is not.
    EXPECT_TRUE(window.actionButton(S3EBev::invoiceCheckButton)->isEnabled());
    EXPECT_FALSE(window.actionButton(S3EBev::invoicesButton)->isEnabled());
}

TEST_P(P3WindowsSmokeTest, InvoiceWindowWhileAnInvoiceIsEdited)
{
    S3Szla invoices(28, 2, QStringLiteral("Tételes számlaellenőrzés (C21.)"), db(), session, dialogs);
    ASSERT_OK(invoices.open());
    // Moves to a part-accepted invoice (203) before editing, so the screenshot shows that state.
    ASSERT_TRUE(invoices.dataset().locate(QStringLiteral("FT_SZLAKAPCS_ID"), 203));
    ui::DataEntryWindow window(invoices);
    // Editing starts before show(), so the window is first drawn in edit mode.
    ASSERT_OK(invoices.edit());
    ASSERT_NO_FATAL_FAILURE(show(window, "p3-invoices.png"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tételes számlaellenőrzés (C21.)"));
    ASSERT_NE(window.actionButton(S3Szla::suppliersButton), nullptr);
    EXPECT_TRUE(window.actionButton(S3Szla::suppliersButton)->isEnabled());
    // Cancelling leaves the demo row unchanged.
    invoices.cancel();
}

TEST_P(P3WindowsSmokeTest, HeadcountsOfTheSecondDate)
{
    S3Letsz headcounts(2, QStringLiteral("Létszámok alakulása &II. (2008.06.01)"), db(), session, dialogs);
    ASSERT_OK(headcounts.open());
    ui::DataEntryWindow window(headcounts);
    ASSERT_NO_FATAL_FAILURE(show(window, "p3-headcounts.png"));
    // The '&' of the caption does not appear in the window title.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Létszámok alakulása II. (2008.06.01)"));
    EXPECT_GT(window.grid()->model()->rowCount(), 0);
}

TEST_P(P3WindowsSmokeTest, TheOtherWindows)
{
    forms::DataEntryController findings(declareS3Megall(17), db(), session, dialogs);
    S3Pnr suppliers(db(), session, dialogs);
    S3OktSzakm professions(db(), session, dialogs);
    S3OktCsop groups(db(), session, dialogs);
    S3SzlaEll check(0, 0, 0, db(), session, dialogs);
    // Each controller is paired with its screenshot name, and the name is also the scoped trace on
    // failure.
    const std::pair<forms::DataEntryController *, const char *> windows[] = {
        {&findings, "p3-findings.png"}, {&suppliers, "p3-suppliers.png"}, {&professions, "p3-professions.png"},
        {&groups, "p3-groups.png"},     {&check, "p3-invoice-check.png"}};
    for (const auto &[controller, screenshot] : windows) {
        SCOPED_TRACE(screenshot);
        ASSERT_OK(controller->open());
        // Each window is built and destroyed within its own iteration. Every controller needs at
        // least one demo row.
        ui::DataEntryWindow window(*controller);
        ASSERT_NO_FATAL_FAILURE(show(window, screenshot));
        EXPECT_GT(window.grid()->model()->rowCount(), 0);
    }
}

ZORVAT_INSTANTIATE_ENGINES(P3WindowsSmokeTest);

} // namespace
