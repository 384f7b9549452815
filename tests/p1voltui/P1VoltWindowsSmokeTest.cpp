// One offscreen window of each Program #1Volt declaration, built by the generic window on
// the demo declaration of an institution.
#include "../p1volt/P1VoltWindowTest.h"

#include <schemes/p1volt/MasterLists.h>
#include <schemes/p1volt/P1VoltDemoData.h>
#include <schemes/p1volt/S1DolgDijazas.h>
#include <schemes/p1volt/S1Dolgozo.h>
#include <schemes/p1volt/S1IntezmKieg.h>
#include <schemes/p1volt/SEBev.h>
#include <schemes/p1volt/SKapcsFejlMegall.h>
#include <schemes/p1volt/SMegallap.h>
#include <ui/DataEntryWindow.h>
#include <ui/DataGrid.h>

#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace zorvat;
using namespace zorvat::p1volt;

namespace {

class P1VoltWindowsSmokeTest : public test::P1VoltDatabaseTest {
protected:
    // Same setup as the statement tests but with one institution, 11, which the session selects
    // before any window opens.
    void SetUp() override
    {
        test::P1VoltDatabaseTest::SetUp();
        insertInstitution(11);
        for (int region = 1; region <= 4; ++region)
            ASSERT_OK(db().insert(QStringLiteral("REGIO"), {{QStringLiteral("ID"), region}, {QStringLiteral("NEV"), QStringLiteral("Régió %1").arg(region)}}));
        ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), 11}, {QStringLiteral("FLTIPUS_ID"), 4},
                                                         {QStringLiteral("FLELEM_ID"), 1}}));
        ASSERT_OK(P1VoltDemoData(db()).write());
        session.setInstitution(11);
    }

    // Every window is resized to 1100 x 760 and waited on until exposed. A screenshot goes to the
    // directory variable's folder whenever it is set.
    void show(ui::DataEntryWindow &window, const char *screenshot)
    {
        window.resize(1100, 760);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (const QString dir = qEnvironmentVariable("ZORVAT_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(QDir(dir).filePath(QString::fromLatin1(screenshot)));
    }

    Session session;
    test::RecordingDialogs dialogs;
    test::RecordingOpener opener{dialogs};
};

TEST_P(P1VoltWindowsSmokeTest, DeclarationShowsItsLinesWithMaximaAndAnExceedingLineInRed)
{
    // The demo declaration must leave at least one line drawn with a red background in column 1
    // once the window has opened.
    SEBev declaration(db(), session, dialogs, opener);
    ASSERT_OK(declaration.open());
    ui::DataEntryWindow window(declaration);
    ASSERT_NO_FATAL_FAILURE(show(window, "p1volt-declaration.png"));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Éves bevallások"));
    ASSERT_NE(window.grid(), nullptr);
    QAbstractItemModel *model = window.grid()->model();
    int red = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        red += model->index(row, 1).data(Qt::BackgroundRole).value<QBrush>().color() == QColor(Qt::red) ? 1 : 0;
    EXPECT_GE(red, 1);
    // All four buttons must exist. While the window is browsing, generate is enabled and findings
    // is not.
    for (const QString &b : {SEBev::generateButton, SEBev::allCheckedButton, SEBev::findingsButton, SEBev::payButton})
        ASSERT_NE(window.actionButton(b), nullptr) << b.toStdString();
    EXPECT_TRUE(window.actionButton(SEBev::generateButton)->isEnabled());
    EXPECT_FALSE(window.actionButton(SEBev::findingsButton)->isEnabled());
}

TEST_P(P1VoltWindowsSmokeTest, FindingsAndPayWindows)
{
    forms::DataEntryController findings(declareSMegallap(54), db(), session, dialogs);
    ASSERT_OK(findings.open());
    ui::DataEntryWindow findingsWindow(findings);
    ASSERT_NO_FATAL_FAILURE(show(findingsWindow, "p1volt-findings.png"));
    EXPECT_EQ(findingsWindow.windowTitle(), QString::fromUtf8("Kapcsolódó megállapítás részletezése"));
    EXPECT_EQ(findingsWindow.grid()->model()->rowCount(), 1);

    S1DolgDijazas pay(db(), session, dialogs);
    ASSERT_OK(pay.open());
    ui::DataEntryWindow payWindow(pay);
    ASSERT_NO_FATAL_FAILURE(show(payWindow, "p1volt-pay.png"));
    EXPECT_EQ(payWindow.windowTitle(), QString::fromUtf8("Oktatók"));
    EXPECT_EQ(payWindow.grid()->model()->rowCount(), 4);
    // Two of the four pay rows are selected in the demo data: 2 / 4 gives 50.00%.
    EXPECT_EQ(pay.totals().label(), QStringLiteral("Kijelölt: 2/4 -> 50.00%"));
}

TEST_P(P1VoltWindowsSmokeTest, MasterListsAndSupplementaryData)
{
    // Each entry owns its controller through a unique_ptr and names the screenshot file and the
    // expected window title.
    struct Shown {
        std::unique_ptr<forms::DataEntryController> controller;
        const char *file;
        const char *caption;
    };
    std::vector<Shown> windows;
    windows.push_back({std::make_unique<S1Dolgozo>(db(), session, dialogs), "p1volt-instructors.png", "Oktatók"});
    windows.push_back({std::make_unique<forms::DataEntryController>(declareS4TanCsop(), db(), session, dialogs), "p1volt-groups.png", "Tanulócsoportok"});
    windows.push_back({std::make_unique<forms::DataEntryController>(declareSTanmuhely(), db(), session, dialogs), "p1volt-workshops.png", "Tanműhelyek"});
    windows.push_back({std::make_unique<forms::DataEntryController>(declareSKapcsIntezm(), db(), session, dialogs), "p1volt-partners.png", "Kapcsolódó partnerek"});
    windows.push_back({std::make_unique<forms::DataEntryController>(declareS1HianyOKJ(), db(), session, dialogs), "p1volt-shortage-trades.png", "Hiányszakmák"});
    windows.push_back({std::make_unique<SKapcsFejlMegall>(db(), session, dialogs, opener), "p1volt-agreements.png", "Fejlesztési megállapodások kimutatása"});
    windows.push_back({std::make_unique<S1IntezmKieg>(db(), session, dialogs), "p1volt-supplementary.png", "Intézmény kiegészítő adatok"});
    // Each controller is opened and shown in its own window, which is destroyed at the end of the
    // pass. Windows without a grid skip the row check, and requestClose is called before moving
    // on, with its result ignored.
    for (Shown &s : windows) {
        SCOPED_TRACE(s.caption);
        ASSERT_OK(s.controller->open());
        ui::DataEntryWindow window(*s.controller);
        ASSERT_NO_FATAL_FAILURE(show(window, s.file));
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(s.caption));
        if (window.grid())
            EXPECT_GT(window.grid()->model()->rowCount(), 0);
        s.controller->requestClose();
    }
}

// Instantiates the parameterised cases of this suite.
ZORVAT_INSTANTIATE_ENGINES(P1VoltWindowsSmokeTest);

} // namespace
