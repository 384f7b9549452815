// The Program #2 notes window ("Feljegyzések") of both modes, offscreen over the demo rows:
// the declared columns, the mode's notes and the explanation under them.
#include "../p2/P2TestDatabase.h"
#include "RecordingPrinter.h"

#include <core/DocumentOpener.h>
#include <db/Dataset.h>
#include <db/DatasetModel.h>
#include <docgen/NotesListController.h>
#include <schemes/p2/S2Feljegy.h>
#include <schemes/p2/P2DemoData.h>
#include <ui/DataGrid.h>
#include <ui/NotesListWindow.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

// Discards every document-open request, so the window under test never launches an outside viewer.
class NoOpener : public DocumentOpener {
public:
    void openDocument(const QString &) override {}
};

class P2NotesWindowSmokeTest : public test::P2DatabaseTest {
protected:
    void SetUp() override
    {
        test::P2DatabaseTest::SetUp();
        // Two FELADAT rows for the institution are written before P2DemoData writes the demo rows
        // the window lists.
        for (int element : {1, 3})
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), kInstitution},
                                                              {QStringLiteral("FLTIPUS_ID"), 2},
                                                              {QStringLiteral("FLELEM_ID"), element}}));
        ASSERT_OK(P2DemoData(db()).write());
    }
};

TEST_P(P2NotesWindowSmokeTest, ShowsTheNotesOfEachMode)
{
    // Both modes go through the same checks. SCOPED_TRACE names the mode in any failure.
    for (const P2Mode &mode : {P2Mode::program2(), P2Mode::program23()}) {
        SCOPED_TRACE(mode.caption().toStdString());
        docgen::ReportContext context;
        context.database = &db();
        context.institutionId = kInstitution;
        docgen::NotesListController notes(p2NotesList(mode), context, dialogs);
        ASSERT_OK(notes.open());
        // Requires at least one note, so the row-count and explanation checks below test real
        // content.
        ASSERT_GT(notes.count(), 0);
        NoOpener opener;
        test::RecordingPrinter printer;
        ui::NotesListWindow window(notes, dialogs, opener, printer);
        window.show();
        QApplication::setActiveWindow(&window);
        // Waits until the window is actually exposed before reading the grid, so its model is
        // populated.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        db::DatasetModel *model = window.grid()->datasetModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->rowCount(), notes.count());
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers << model->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(headers, (QStringList{QStringLiteral("Bev. sor."), QStringLiteral("SSz."), QStringLiteral("Megállapítás oka"),
                                        QStringLiteral("Bizonylatszám"), QStringLiteral("Biz. érték"), QStringLiteral("Kifogásolt")}));
        EXPECT_EQ(window.explanationEditor()->toPlainText(), notes.notes().value(QStringLiteral("ELTERESOKA")).toString());
        EXPECT_FALSE(window.explanationEditor()->toPlainText().isEmpty());
        // A screenshot is saved only when ZORVAT_SCREENSHOT_DIR is set, on SQLite, and for
        // program2, so a single image is written.
        if (const QString dir = qEnvironmentVariable("ZORVAT_SCREENSHOT_DIR");
            !dir.isEmpty() && GetParam() == test::Engine::Sqlite && !mode.isProgram23())
            window.grab().save(QDir(dir).filePath(QStringLiteral("p2-notes.png")));
        // Opening and showing the window must not raise any error dialog. Any errors are listed in
        // the failure message.
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();
    }
}

} // namespace

ZORVAT_INSTANTIATE_ENGINES(P2NotesWindowSmokeTest);
