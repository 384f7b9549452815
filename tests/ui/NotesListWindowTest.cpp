// The generic notes window: the declared columns and the explanation of the current note,
// the buttons, a refused print shown as an error, and "Bezár".
#include "RecordingDialogs.h"
#include "RecordingPrinter.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/DocumentOpener.h>
#include <db/Dataset.h>
#include <db/DatasetModel.h>
#include <docgen/NotesListController.h>
#include <docgen/Report.h>
#include <ui/DataGrid.h>
#include <ui/NotesListWindow.h>

#include <QPlainTextEdit>
#include <QPushButton>

using namespace zorvat;

namespace {

// Ignores every request to open a document, so nothing opens during the test.
class NoOpener : public DocumentOpener {
public:
    void openDocument(const QString &) override {}
};

// The report handed out for any row; only its template and document names are set.
class NoteReport : public docgen::Report {
public:
    NoteReport()
    {
        setTemplateName(QStringLiteral("NincsIlyen"));
        setDocumentName(QStringLiteral("Feljegyzes"));
    }
};

// Uses the core catalogue and runs once for each available engine.
class NotesListWindowTest : public test::DatabaseTest {};

TEST_P(NotesListWindowTest, ShowsTheNotesAndTheirExplanation)
{
    // Three INTEZM rows with IDs 1 to 3. With institutionId 2 the filter ID>=:IntID keeps IDs 2
    // and 3, so the grid has 2 rows and starts on "Indoklás 2".
    for (int id : {1, 2, 3})
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), id},
                                                         {QStringLiteral("NEV"), QStringLiteral("Feljegyzés %1").arg(id)},
                                                         {QStringLiteral("TKVNEV"), QStringLiteral("Indoklás %1").arg(id)}}));
    docgen::NotesListDeclaration d;
    d.caption = QStringLiteral("Feljegyzések");
    d.sql = QStringLiteral("select ID, NEV, TKVNEV from INTEZM where ID>=:IntID order by ID");
    d.columns = {{QStringLiteral("ID"), QStringLiteral("SSz.")}, {QStringLiteral("NEV"), QStringLiteral("Megállapítás oka")}};
    d.explanationField = QStringLiteral("TKVNEV");
    d.report = [](const db::DatasetRow &) { return std::make_unique<NoteReport>(); };
    docgen::ReportContext context;
    context.database = &db();
    context.institutionId = 2;
    test::RecordingDialogs dialogs;
    docgen::NotesListController notes(d, context, dialogs);
    ASSERT_OK(notes.open());
    NoOpener opener;
    test::RecordingPrinter printer;
    // Setting unavailable makes the printer refuse with this text. Print and Print all each show
    // it as an error, so two clicks leave two errors.
    printer.unavailable = QStringLiteral("Nincs nyomtató.");

    ui::NotesListWindow window(notes, dialogs, opener, printer);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Feljegyzések"));
    ASSERT_NE(window.grid()->datasetModel(), nullptr);
    EXPECT_EQ(window.grid()->datasetModel()->rowCount(), 2);
    EXPECT_EQ(window.grid()->datasetModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Megállapítás oka"));
    EXPECT_EQ(window.explanationEditor()->toPlainText(), QStringLiteral("Indoklás 2"));
    EXPECT_TRUE(window.explanationEditor()->isReadOnly());
    // Row 1 is ID 3, so the explanation follows the selected row.
    window.grid()->selectRow(1);
    EXPECT_EQ(window.explanationEditor()->toPlainText(), QStringLiteral("Indoklás 3"));

    EXPECT_EQ(window.viewButton()->text(), QStringLiteral("Megnéz (nyomtatási kép)"));
    EXPECT_EQ(window.printButton()->text(), QStringLiteral("Nyomtat"));
    EXPECT_EQ(window.printAllButton()->text(), QStringLiteral("Nyomtat (MIND)"));
    window.printButton()->click();
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Nincs nyomtató.")});
    window.printAllButton()->click();
    EXPECT_EQ(dialogs.errors.size(), 2);

    window.closeButton()->click();
    EXPECT_FALSE(window.isVisible());
    // Closing with the close button accepts the dialog instead of rejecting it.
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace

// Creates one instance of the suite for each engine availableEngines returns.
ZORVAT_INSTANTIATE_ENGINES(NotesListWindowTest);
