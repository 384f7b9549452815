// The Program #1Volt notes window ("Feljegyzések"), offscreen over the demo notes: the
// declared columns, red rows for notes with an objected amount and green for the others,
// the explanation under the list and the print-all button's caption.
#include "../p1volt/P1VoltWindowTest.h"
#include "RecordingDialogs.h"
#include "RecordingPrinter.h"

#include <core/DocumentOpener.h>
#include <db/Dataset.h>
#include <db/DatasetModel.h>
#include <docgen/NotesListController.h>
#include <schemes/p1volt/P1VoltDemoData.h>
#include <schemes/p1volt/S1Feljegy.h>
#include <ui/DataGrid.h>
#include <ui/NotesListWindow.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace zorvat;

namespace {

// Satisfies the DocumentOpener the notes window requires. openDocument ignores the path, so
// nothing is opened during the test.
class NoOpener : public DocumentOpener {
public:
    void openDocument(const QString &) override {}
};

class P1VoltNotesWindowSmokeTest : public test::P1VoltDatabaseTest {
protected:
    // Institution 11, regions 1 to 4 and one FELADAT row for institution 11 are written before
    // P1VoltDemoData. Any failing insert stops SetUp.
    void SetUp() override
    {
        test::P1VoltDatabaseTest::SetUp();
        insertInstitution(11);
        for (int region = 1; region <= 4; ++region)
            ASSERT_OK(db().insert(QStringLiteral("REGIO"), {{QStringLiteral("ID"), region}, {QStringLiteral("NEV"), QStringLiteral("Régió %1").arg(region)}}));
        ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), 11}, {QStringLiteral("FLTIPUS_ID"), 4},
                                                         {QStringLiteral("FLELEM_ID"), 1}}));
        ASSERT_OK(p1volt::P1VoltDemoData(db()).write());
    }

    test::RecordingDialogs dialogs;
};

TEST_P(P1VoltNotesWindowSmokeTest, ShowsTheNotesInTheirColours)
{
    // The controller reads the notes of institution 11 from the fixture database. ASSERT_GT ends
    // the test early if the demo data gave it no rows.
    docgen::ReportContext context;
    context.database = &db();
    context.institutionId = 11;
    docgen::NotesListController notes(p1volt::p1voltNotesList(), context, dialogs);
    ASSERT_OK(notes.open());
    ASSERT_GT(notes.count(), 0);
    NoOpener opener;
    test::RecordingPrinter printer;
    ui::NotesListWindow window(notes, dialogs, opener, printer);
    window.show();
    // Activating the window and waiting until it is exposed means it has been shown before its
    // title, button and model are read.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Feljegyzések"));
    EXPECT_EQ(window.printAllButton()->text(), QStringLiteral("Nyomtat (MIND ami nem 0)"));
    // datasetModel() may return null, hence the ASSERT before any rows or headers are read.
    db::DatasetModel *model = window.grid()->datasetModel();
    ASSERT_NE(model, nullptr);
    // The grid's model must hold one row per note the controller loaded.
    EXPECT_EQ(model->rowCount(), notes.count());
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Bev. sor."), QStringLiteral("SSz."), QStringLiteral("Megállapítás oka"),
                                    QStringLiteral("Bizonylatszám"), QStringLiteral("Biz. érték"), QStringLiteral("Kifogásolt")}));
    // Row colour depends only on KIFOGOSSZEG: nonzero is red and zero is dark green. Both counters
    // must end above 0, so the demo data has to cover each colour.
    int red = 0, green = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QColor colour = model->data(model->index(row, 0), Qt::ForegroundRole).value<QColor>();
        const bool objected = notes.notes().row(row).value(QStringLiteral("KIFOGOSSZEG")).toDouble() != 0;
        EXPECT_EQ(colour, objected ? QColor(Qt::red) : QColor(Qt::darkGreen)) << row;
        (objected ? red : green) += 1;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
    // The generated explanations break their lines as "\r\n"; the editor shows line breaks.
    EXPECT_EQ(window.explanationEditor()->toPlainText(),
              notes.notes().value(QStringLiteral("ELTERESOKA")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_FALSE(window.explanationEditor()->toPlainText().isEmpty());
    // A screenshot is saved only when the directory variable is set and the engine is Sqlite, so
    // one run writes one image.
    if (const QString dir = qEnvironmentVariable("ZORVAT_SCREENSHOT_DIR"); !dir.isEmpty() && GetParam() == test::Engine::Sqlite)
        window.grab().save(QDir(dir).filePath(QStringLiteral("p1volt-notes.png")));
    // Any dialog error raised while showing the window fails the test, and the errors are listed
    // in the failure message.
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();
}

} // namespace

ZORVAT_INSTANTIATE_ENGINES(P1VoltNotesWindowSmokeTest);
