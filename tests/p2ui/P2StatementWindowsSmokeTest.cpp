/*
 * Opens the Program #2 statement, its lists, the supplementary data and the programme, person,
 * training, participant, subject and language windows over demo rows, each in an offscreen generic
 * data-entry window. The fixture inserts two task rows for the test institution, writes the demo
 * data and sets two session flags before building the data module that the statement and
 * supplementary controllers borrow. show() builds a local window, waits until it is exposed,
 * checks its title, may save a screenshot, then runs and clears the one-shot checkShown hook while
 * the window still exists. Per-window assertions must therefore be set in checkShown before show()
 * is called.
 */
#include "../p2/P2TestDatabase.h"

#include <schemes/p2/P2DataModule.h>
#include <schemes/p2/P2DemoData.h>
#include <schemes/p2/S2IntezmKieg.h>
#include <schemes/p2/S2IntezmNyil.h>
#include <schemes/p2/S2Persons.h>
#include <schemes/p2/S2StatementLists.h>
#include <schemes/p2/S2TrainingData.h>
#include <ui/DataEntryWindow.h>
#include <ui/FieldEditor.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

// The statement, its lists, the supplementary data, the programmes, persons and training
// windows, each built by the generic window from its declaration over the demo rows.
class P2StatementWindowsSmokeTest : public test::P2DatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first, so db() is ready before any row is inserted.
        test::P2DatabaseTest::SetUp();
        // Two type 2 task rows for the test institution, elements 1 and 3; a failed insert stops
        // SetUp.
        for (int element : {1, 3})
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), kInstitution},
                                                              {QStringLiteral("FLTIPUS_ID"), 2},
                                                              {QStringLiteral("FLELEM_ID"), element}}));
        ASSERT_OK(P2DemoData(db()).write());
        // Both flags are set before any controller is built, because the programme, persons and
        // training declarations read session.flags when they are declared.
        session.flags.isSZFP2 = true;
        session.flags.isMOB2 = true;
        // Built last, over the populated database; the statement and supplementary controllers
        // hold it by reference, so it must outlive them.
        module = std::make_unique<P2DataModule>(db(), dialogs);
    }

    void TearDown() override
    {
        // Released before the base fixture's tear-down runs.
        module.reset();
        test::P2DatabaseTest::TearDown();
    }

    void show(forms::DataEntryController &controller, const char *screenshot, const char *title)
    {
        // The window is local and destroyed when show() returns, which is why checks that need it
        // go through checkShown.
        ui::DataEntryWindow window(controller);
        window.show();
        QApplication::setActiveWindow(&window);
        // An ASSERT here only leaves show(); callers wrap show() in ASSERT_NO_FATAL_FAILURE so
        // that the test stops too.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(title));
        grab(window, screenshot);
        if (checkShown)
            checkShown(window);
        // Cleared so that a hook set for one window never runs for the next show().
        checkShown = {};
    }

    void grab(ui::DataEntryWindow &window, const char *screenshot)
    {
        // Screenshots are saved only when the variable is non-empty and the engine is SQLite, so
        // each picture is written once rather than once per engine.
        if (const QString dir = qEnvironmentVariable("ZORVAT_SCREENSHOT_DIR"); !dir.isEmpty() && GetParam() == test::Engine::Sqlite)
            window.grab().save(QDir(dir).filePath(QString::fromLatin1(screenshot)));
    }

    // Recalculation step that does nothing and reports success, handed to controllers that expect
    // one.
    static DueSupportStep noRecalculation()
    {
        return [](db::Database &, const P2Mode &, int) { return Status::ok(); };
    }

    std::function<void(ui::DataEntryWindow &)> checkShown;
    std::unique_ptr<P2DataModule> module;
    // Opener that records the windows the controllers ask to open, passed to declarations that
    // take an opener.
    test::RecordingOpener opener{dialogs};
};

TEST_P(P2StatementWindowsSmokeTest, StatementOnBothTabsAndItsLists)
{
    S2IntezmNyil statement(P2Mode::program2(), db(), session, dialogs, *module, opener, noRecalculation());
    ASSERT_OK(statement.open());
    // The hook captures the statement by reference and runs inside show(), while the window is on
    // screen.
    checkShown = [&](ui::DataEntryWindow &window) {
        EXPECT_TRUE(window.actionButton(S2IntezmNyil::listButton(StatementList::SzlaEgyez))->isEnabled());
        EXPECT_TRUE(window.editor(QStringLiteral("P2_ATCSOPRG_ID12"))->widget()->isEnabled());
        // The second tab, with the regrouping and the substitution.
        statement.showPage(S2IntezmNyil::otherPage);
        // Lets the page switch be processed before the second tab is grabbed.
        QApplication::processEvents();
        grab(window, "p2-statement-other.png");
    };
    ASSERT_NO_FATAL_FAILURE(show(statement, "p2-statement.png", "Intézmény nyilatkozata"));
    // Closes the statement after its window has already been destroyed at the end of show().
    statement.requestClose();

    // Numbers the list screenshots 1, 2, … in the order of kStatementLists.
    int n = 0;
    for (StatementList list : kStatementLists) {
        forms::DataEntryController window(declareStatementList(list, P2Mode::program2()), db(), session, dialogs);
        ASSERT_OK(window.open());
        // Each statement list must have at least one demo row.
        EXPECT_GT(window.dataset().rowCount(), 0);
        const std::string file = "p2-statement-list-" + std::to_string(++n) + ".png";
        // The expected title is the declaration's own caption, so this checks that the window
        // takes its title from it.
        ASSERT_NO_FATAL_FAILURE(show(window, file.c_str(), window.declaration().caption.toUtf8().constData()));
    }
}

TEST_P(P2StatementWindowsSmokeTest, SupplementaryDataInMode2)
{
    S2IntezmKieg data(P2Mode::program23(), db(), session, dialogs, *module, noRecalculation());
    ASSERT_OK(data.open());
    checkShown = [](ui::DataEntryWindow &window) {
        EXPECT_NE(window.editor(QStringLiteral("P2_ELFOGOSSZ31")), nullptr);
        // In program23 mode this editor exists but is shown disabled.
        EXPECT_FALSE(window.editor(QStringLiteral("P2_SZERZONRESZOSSZ31"))->widget()->isEnabled());
    };
    ASSERT_NO_FATAL_FAILURE(show(data, "p2-supplementary.png", "Intézmény kiegészítő adatok"));
}

TEST_P(P2StatementWindowsSmokeTest, ProgrammesPersonsAndTrainingWindows)
{
    {
        // Each block scopes its controller, so it is destroyed before the next window is built.
        forms::DataEntryController w(declareS2Prg(P2Mode::program2(), session.flags), db(), session, dialogs);
        ASSERT_OK(w.open());
        EXPECT_EQ(w.dataset().rowCount(), 3);
        ASSERT_NO_FATAL_FAILURE(show(w, "p2-programmes.png", "Programok"));
    }
    {
        forms::DataEntryController w(declareS2Terv(P2Mode::program2(), session.flags, opener), db(), session, dialogs);
        ASSERT_OK(w.open());
        // Put into edit mode before showing; the edit is cancelled afterwards so no change is
        // posted.
        ASSERT_OK(w.edit());
        ASSERT_NO_FATAL_FAILURE(show(w, "p2-persons.png", "Támogatással érintett személyek részletezése"));
        w.cancel();
    }
    {
        forms::DataEntryController w(declareS2Kepzes(session.flags, opener), db(), session, dialogs);
        ASSERT_OK(w.open());
        EXPECT_EQ(w.dataset().rowCount(), 3);
        ASSERT_NO_FATAL_FAILURE(show(w, "p2-training.png", "Közismereti oktatás és szakmai alapképzés"));
    }
    {
        forms::DataEntryController w(declareS2Resztv(opener), db(), session, dialogs);
        ASSERT_OK(w.open());
        ASSERT_NO_FATAL_FAILURE(show(w, "p2-participants.png", "Képzéseken résztvevők"));
    }
    {
        forms::DataEntryController w(declareS2Tantargy(), db(), session, dialogs);
        ASSERT_OK(w.open());
        ASSERT_NO_FATAL_FAILURE(show(w, "p2-subjects.png", "Tantárgyak"));
    }
    {
        forms::DataEntryController w(declareS2OktNyelv(), db(), session, dialogs);
        ASSERT_OK(w.open());
        EXPECT_EQ(w.dataset().rowCount(), 2);
        ASSERT_NO_FATAL_FAILURE(show(w, "p2-languages.png", "Nyelvi csoportokban oktatott nyelvek"));
    }
}

// Runs every test once per database engine.
ZORVAT_INSTANTIATE_ENGINES(P2StatementWindowsSmokeTest);

} // namespace
