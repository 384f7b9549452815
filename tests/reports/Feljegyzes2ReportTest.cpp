// The notes of Program #2 and (2.3): the list of a mode's notes, one document per note
// with its name, printing one and all of them (in order, stoppable, refused where nothing
// can print), and the document of a demo note against a stored reference
// (tests/data/reports/golden; after an intended change run once with ZORVAT_UPDATE_GOLDEN=1
// and review the difference).
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "RecordingPrinter.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/DocumentOpener.h>
#include <core/HeadlessProgress.h>
#include <core/OfficeDocumentPrinter.h>
#include <db/Dataset.h>
#include <db/NextId.h>
#include <docgen/NotesListController.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <schemes/p2/Feljegyzes2Report.h>
#include <schemes/p2/S2Feljegy.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

using namespace zorvat;
using namespace zorvat::docgen;
using zorvat::p2::Feljegyzes2Report;
using zorvat::p2::P2Mode;

namespace {

// Tests the notes list of Program #2 and (2.3) against a database filled with demo data, once per
// database engine. The fixture builds a report context for one institution with its output folder
// inside a temporary folder. Recording dialogs, printer, progress and opener stand in for the
// desktop, so each action's effects can be read back afterwards. Each test opens a
// NotesListController for a mode, sometimes adds notes first, then views, prints one or prints
// all, and checks file names, printed paths, progress state and the current row. Name rules are
// also checked on Feljegyzes2Report directly, and one demo document is compared with a stored
// normalized reference.
const QString goldenDir = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden");
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

// Records each path handed to openDocument instead of opening it, so a test can tell whether an
// action opened a document and which one.
class Opened : public DocumentOpener {
public:
    QStringList paths;
    void openDocument(const QString &path) override { paths << path; }
};

// ZORVAT_INSTANTIATE_ENGINES at the end runs every TEST_P of this fixture once per engine, and
// SetUp fills the database with demo data before each test body.
class Feljegyzes2ReportTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }

    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // A failed demo write is a fatal failure in SetUp, so the test fails instead of running on
        // a half-filled database.
        ASSERT_OK(program::DemoData(db()).write(20));
    }

    // Every call builds a fresh context from the same fixed values, and the document folder does
    // not depend on the institution. Tests therefore call it again to rebuild expected paths, and
    // even context(0) points at the same folder.
    ReportContext context(int institutionId)
    {
        ReportContext c;
        c.database = &db();
        c.institutionId = institutionId;
        c.userName = QStringLiteral("Kovács Katalin");
        c.today = QDate(2011, 6, 30);
        c.templateDir = templateDir;
        // Output goes inside the per-test temporary folder, so counting its files shows exactly
        // what one test produced.
        c.documentDir = m_folder.filePath(QStringLiteral("Doc"));
        return c;
    }

    /// The first institution with a note in the mode.
    int institutionWithNotes(const P2Mode &mode)
    {
        // min over marked notes picks the lowest institution ID with at least one note in the
        // mode's own findings table.
        auto id = db().scalar(QStringLiteral("select min(INTEZM_ID) from %1 where FELJEGYZES=1").arg(mode.findingsTable()));
        EXPECT_OK(id.status());
        // A failed query gives -1, which no institution ID matches; the listing test asserts the
        // result is positive before using it.
        return id ? id->toInt() : -1;
    }

    /// "CIMKE/SORSZAM" of the notes as the controller lists them.
    static QStringList listed(NotesListController &notes)
    {
        QStringList result;
        db::Dataset &d = notes.notes();
        for (int row = 0; row < d.rowCount(); ++row) {
            const db::DatasetRow r = d.row(row);
            // Label and sequence are joined with "/", so label "1.a" with SORSZAM 3 gives "1.a/3".
            // Callers turn "." into "_" and drop "/" to get the name part "1_a3".
            result << r.value(QStringLiteral("CIMKE")).toString().trimmed() + QLatin1Char('/')
                          + r.value(QStringLiteral("SORSZAM")).toString();
        }
        return result;
    }

    /// Adds a note on a line of the institution's mode; its sequence number comes from the database.
    void addNote(const P2Mode &mode, int institutionId, int line, const QString &why)
    {
        // insertWithNextId draws the row's ID from the database for this table and institution.
        // FELJEGYZES=1 is what makes the row show up as a note, and ELTERESOKA becomes its
        // explanation. An ASSERT here leaves only this helper, so the calling test keeps running
        // after a failed insert.
        ASSERT_OK(db::insertWithNextId(db(), mode.findingsTable(), institutionId,
                                       {{QStringLiteral("INTEZM_ID"), institutionId},
                                        {QStringLiteral("P2_EBEVSZOV_ID"), line},
                                        {QStringLiteral("P2_MEGALLMOD_ID"), 110},
                                        {QStringLiteral("FELJEGYZES"), 1},
                                        {QStringLiteral("GEPI"), 0},
                                        {QStringLiteral("ELTERESOKA"), why},
                                        {QStringLiteral("KIFOGOSSZEG"), -1000}})
                      .status());
    }

    QString expectedName(const P2Mode &mode, int institutionId, const QString &labelAndNumber)
    {
        // The key is zero-padded to three digits. Suffix "2", institution 7 and "1_a3" give
        // "2_007_Feljegyzes_1_a3.docx".
        return mode.suffix() + QStringLiteral("_%1_Feljegyzes_").arg(institutionId, 3, 10, QLatin1Char('0')) + labelAndNumber
               + QStringLiteral(".docx");
    }

    test::TempFolder m_folder;
    test::RecordingDialogs m_dialogs;
    test::RecordingPrinter m_printer;
    // Reports the counting caption, step count, visible state and cancel requests of whatever the
    // controller runs under it.
    HeadlessProgress m_progress;
    Opened m_opened;
};

// Each mode lists the notes of its own findings table only, marked notes only, in the
// order of their sequence numbers; the explanation follows the current note.
TEST_P(Feljegyzes2ReportTest, NotesAreListedPerMode)
{
    // Both modes run in one test, and SCOPED_TRACE tags each failure with the caption of the mode
    // that failed.
    for (const P2Mode &mode : {P2Mode::program2(), P2Mode::program23()}) {
        SCOPED_TRACE(mode.caption().toStdString());
        const int institution = institutionWithNotes(mode);
        ASSERT_GT(institution, 0);
        NotesListController notes(p2::p2NotesList(mode), context(institution), m_dialogs);
        ASSERT_OK(notes.open());
        // The count uses the same table, institution and FELJEGYZES=1 filter, so equality shows
        // the controller lists neither other tables' rows nor unmarked ones.
        auto expected = db().scalar(QStringLiteral("select count(*) from %1 where INTEZM_ID=:I and FELJEGYZES=1")
                                        .arg(mode.findingsTable()),
                                    {{QStringLiteral("I"), institution}});
        ASSERT_OK(expected.status());
        EXPECT_EQ(notes.count(), expected->toInt());
        ASSERT_TRUE(notes.hasNote());
        // Starting at -1 lets the first row pass; EXPECT_GE allows equal sequence numbers, since
        // only the order is required.
        int previous = -1;
        for (int row = 0; row < notes.count(); ++row) {
            const db::DatasetRow r = notes.notes().row(row);
            EXPECT_EQ(r.value(QStringLiteral("FELJEGYZES")).toInt(), 1);
            EXPECT_GE(r.value(QStringLiteral("SORSZAM")).toInt(), previous);
            previous = r.value(QStringLiteral("SORSZAM")).toInt();
            // Each listed row must carry a non-empty MEGALLSZOV.
            EXPECT_FALSE(r.value(QStringLiteral("MEGALLSZOV")).toString().isEmpty());
        }
        // The explanation must match the current row's ELTERESOKA, not just any note's.
        EXPECT_EQ(notes.explanation(), notes.notes().value(QStringLiteral("ELTERESOKA")).toString());
        EXPECT_FALSE(notes.explanation().isEmpty());
    }
}

// One name case: the note's label, its sequence number and the document name expected for them.
struct NameCase {
    const char *label;
    int sequence;
    const char *name;
};

// The output name: the mode's suffix, the key, "_Feljegyzes_", the label with "_" for "."
// and the sequence number.
TEST(Feljegyzes2ReportNameTest, OutputNameFollowsTheNote)
{
    // The empty label shows that the sequence then follows "Feljegyzes_" directly: sequence 2
    // gives "Feljegyzes_2".
    const NameCase cases[] = {
        {"1.a", 3, "Feljegyzes_1_a3"},
        {"A1", 1, "Feljegyzes_A11"},
        {"2.1.b", 12, "Feljegyzes_2_1_b12"},
        {"", 2, "Feljegyzes_2"},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(Feljegyzes2Report::documentNameFor({1, 1, QString::fromUtf8(c.label), c.sequence}), QString::fromUtf8(c.name))
            << c.label;
    // The same note in the two modes differs only in the leading suffix, "2" or "31", and the key
    // "007" is inserted as given.
    EXPECT_EQ(Feljegyzes2Report(P2Mode::program2(), {70001, 5, QStringLiteral("1.a"), 3}).outputFileName(QStringLiteral("007")),
              QStringLiteral("2_007_Feljegyzes_1_a3.docx"));
    EXPECT_EQ(Feljegyzes2Report(P2Mode::program23(), {70001, 5, QStringLiteral("1.a"), 3}).outputFileName(QStringLiteral("007")),
              QStringLiteral("31_007_Feljegyzes_1_a3.docx"));
}

// "Megnéz": the current note's document, named after it, opened and not printed; the
// template reads the note through MR and the tasks give PRGAZO.
TEST_P(Feljegyzes2ReportTest, ViewMakesTheCurrentNotesDocumentAndOpensIt)
{
    const P2Mode mode = P2Mode::program2();
    const int institution = institutionWithNotes(mode);
    NotesListController notes(p2::p2NotesList(mode), context(institution), m_dialogs);
    notes.setOpener(&m_opened);
    notes.setPrinter(&m_printer);
    notes.setProgress(&m_progress);
    ASSERT_OK(notes.open());
    // The first listed note is taken as the one current after open, and viewCurrent makes that
    // note's document.
    const QString first = listed(notes).value(0);
    const Result<QString> made = notes.viewCurrent();
    ASSERT_OK(made.status());
    // A listed "1.a/3" is expected as the file name part "1_a3".
    EXPECT_EQ(QFileInfo(*made).fileName(), expectedName(mode, institution, QString(first).replace(QLatin1Char('.'), QLatin1Char('_')).remove(QLatin1Char('/'))));
    EXPECT_EQ(m_opened.paths, QStringList{*made});
    EXPECT_TRUE(m_printer.printed.isEmpty());
    // Viewing must neither print nor leave the progress shown.
    EXPECT_EQ(m_progress.state(), HeadlessProgress::State::Hidden);

    const QString layout = test::docx::layout(test::docx::readPart(*made));
    // No "{" left in the text means every template placeholder was filled.
    EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(notes.explanation())) << layout.toStdString();
    // The code is "2", then the smallest FLELEM_ID of this institution's type-2 tasks other than
    // 3, then the padded key. Element 5 and institution 7 give "25007".
    auto element = db().scalar(QStringLiteral("select min(FLELEM_ID) from FELADAT where INTEZM_ID=:I and FLTIPUS_ID=2 and FLELEM_ID<>3"),
                               {{QStringLiteral("I"), institution}});
    ASSERT_OK(element.status());
    const QString code = QStringLiteral("2%1%2").arg(element->toInt()).arg(institution, 3, 10, QLatin1Char('0'));
    EXPECT_TRUE(layout.contains(QStringLiteral("Azonosító: ") + code)) << layout.toStdString();
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

// "Nyomtat (MIND)": every note in list order, each printed once, under one counting
// progress; the first note is current afterwards.
TEST_P(Feljegyzes2ReportTest, PrintAllPrintsEveryNoteInOrder)
{
    const P2Mode mode = P2Mode::program23();
    const int institution = institutionWithNotes(mode);
    // The smallest line among the institution's findings. Two more notes are attached to it, so
    // with the one note already there the list has at least three.
    auto line = db().scalar(QStringLiteral("select min(P2_EBEVSZOV_ID) from %1 where INTEZM_ID=:I").arg(mode.findingsTable()),
                            {{QStringLiteral("I"), institution}});
    ASSERT_OK(line.status());
    addNote(mode, institution, line->toInt(), QStringLiteral("Második feljegyzés."));
    addNote(mode, institution, line->toInt(), QStringLiteral("Harmadik feljegyzés."));

    NotesListController notes(p2::p2NotesList(mode), context(institution), m_dialogs);
    notes.setOpener(&m_opened);
    notes.setPrinter(&m_printer);
    notes.setProgress(&m_progress);
    ASSERT_OK(notes.open());
    const QStringList order = listed(notes);
    ASSERT_GE(order.size(), 3);
    // Moving to the last row first shows that print-all still starts from the first note and
    // leaves row 0 current.
    notes.notes().moveTo(order.size() - 1);

    const Result<QStringList> printed = notes.printAll();
    ASSERT_OK(printed.status());
    EXPECT_FALSE(notes.wasCancelled());
    QStringList expected;
    // note is taken by value, so replace and remove change a copy and order stays as listed.
    for (QString note : order)
        expected << QDir(context(institution).documentDir)
                        .filePath(expectedName(mode, institution, note.replace(QLatin1Char('.'), QLatin1Char('_')).remove(QLatin1Char('/'))));
    // The returned paths and the printer's record must both follow list order, each note once.
    EXPECT_EQ(*printed, expected);
    EXPECT_EQ(m_printer.printed, expected);
    EXPECT_TRUE(m_opened.paths.isEmpty());
    EXPECT_EQ(m_progress.countingCaption(), QStringLiteral("Feljegyzések nyomtatása..."));
    // One progress step is counted per note.
    EXPECT_EQ(m_progress.count(), int(order.size()));
    EXPECT_EQ(m_progress.state(), HeadlessProgress::State::Hidden);
    EXPECT_EQ(notes.notes().currentRow(), 0);
}

// "Megszakít" during "Nyomtat (MIND)" stops after the document being printed: no error,
// the rest not made.
TEST_P(Feljegyzes2ReportTest, PrintAllCanBeStopped)
{
    const P2Mode mode = P2Mode::program2();
    const int institution = institutionWithNotes(mode);
    auto line = db().scalar(QStringLiteral("select min(P2_EBEVSZOV_ID) from %1 where INTEZM_ID=:I").arg(mode.findingsTable()),
                            {{QStringLiteral("I"), institution}});
    ASSERT_OK(line.status());
    addNote(mode, institution, line->toInt(), QStringLiteral("Még egy feljegyzés."));
    NotesListController notes(p2::p2NotesList(mode), context(institution), m_dialogs);
    notes.setPrinter(&m_printer);
    notes.setProgress(&m_progress);
    ASSERT_OK(notes.open());
    ASSERT_GE(notes.count(), 2);
    // afterPrint is called after each print with the running count. Asking to cancel after the
    // first print checks that the controller looks at cancellation between documents.
    m_printer.afterPrint = [this](int count) {
        if (count == 1)
            m_progress.requestCancel();
    };
    const Result<QStringList> printed = notes.printAll();
    ASSERT_OK(printed.status());
    EXPECT_TRUE(notes.wasCancelled());
    EXPECT_EQ(printed->size(), 1);
    EXPECT_EQ(m_printer.printed.size(), 1);
    // Exactly one file in the document folder shows the remaining notes were never made, not just
    // left unprinted.
    EXPECT_EQ(QDir(context(institution).documentDir).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(m_progress.state(), HeadlessProgress::State::Hidden);
    // The current row is reset to 0 even when print-all stops early.
    EXPECT_EQ(notes.notes().currentRow(), 0);
}

// Where nothing can print (no LibreOffice), "Nyomtat" and "Nyomtat (MIND)" give the
// message and make no document.
TEST_P(Feljegyzes2ReportTest, PrintingIsRefusedWithTheMessageWhereNothingPrints)
{
    const P2Mode mode = P2Mode::program2();
    NotesListController notes(p2::p2NotesList(mode), context(institutionWithNotes(mode)), m_dialogs);
    // Setting unavailable makes the recording printer refuse with this message, as a real printer
    // does where nothing can print.
    m_printer.unavailable = OfficeDocumentPrinter::noOfficeMessage();
    notes.setPrinter(&m_printer);
    notes.setProgress(&m_progress);
    ASSERT_OK(notes.open());
    ASSERT_TRUE(notes.hasNote());

    const Result<QString> one = notes.printCurrent();
    ASSERT_FALSE(one);
    EXPECT_EQ(one.message(), OfficeDocumentPrinter::noOfficeMessage());
    const Result<QStringList> all = notes.printAll();
    ASSERT_FALSE(all);
    EXPECT_EQ(all.message(), OfficeDocumentPrinter::noOfficeMessage());
    // The document folder must be either absent or empty, so neither refused action left a
    // document behind.
    EXPECT_FALSE(QDir(context(0).documentDir).exists() && !QDir(context(0).documentDir).isEmpty());
    EXPECT_TRUE(m_printer.printed.isEmpty());
}

// An institution without notes: an empty list, the document actions do nothing, and
// "Nyomtat (MIND)" prints nothing.
TEST_P(Feljegyzes2ReportTest, InstitutionWithoutNotesHasAnEmptyList)
{
    // The institution must have no marked note in P21_MEGALL; the null check fails the test if the
    // demo data has no such institution.
    auto id = db().scalar(QStringLiteral("select min(ID) from INTEZM where ID not in (select INTEZM_ID from P21_MEGALL where FELJEGYZES=1)"));
    ASSERT_OK(id.status());
    ASSERT_FALSE(id->isNull());
    NotesListController notes(p2::p2NotesList(P2Mode::program2()), context(id->toInt()), m_dialogs);
    notes.setOpener(&m_opened);
    notes.setPrinter(&m_printer);
    ASSERT_OK(notes.open());
    EXPECT_EQ(notes.count(), 0);
    EXPECT_FALSE(notes.hasNote());
    EXPECT_TRUE(notes.explanation().isEmpty());
    // On an empty list view and print-one succeed with an empty path rather than an error.
    EXPECT_EQ(notes.viewCurrent().value(), QString());
    EXPECT_EQ(notes.printCurrent().value(), QString());
    const Result<QStringList> all = notes.printAll();
    ASSERT_OK(all.status());
    EXPECT_TRUE(all->isEmpty());
    EXPECT_TRUE(m_opened.paths.isEmpty());
    EXPECT_TRUE(m_printer.printed.isEmpty());
}

// The first note of the first demo institution with notes, against the reference.
TEST_P(Feljegyzes2ReportTest, DemoNoteAgainstTheReference)
{
    const P2Mode mode = P2Mode::program2();
    const int institution = institutionWithNotes(mode);
    NotesListController notes(p2::p2NotesList(mode), context(institution), m_dialogs);
    ASSERT_OK(notes.open());
    const Result<QString> made = notes.viewCurrent();
    ASSERT_OK(made.status());

    // The docx part is normalized first, and the reference file is named after the made document's
    // base name.
    const QByteArray actual = test::docx::normalized(test::docx::readPart(*made));
    const QString goldenPath = goldenDir + QStringLiteral("/feljegyzes2ng-%1.xml").arg(QFileInfo(*made).completeBaseName());
    // With ZORVAT_UPDATE_GOLDEN=1 the reference is rewritten and the test returns without
    // comparing, so that run always passes.
    if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
        QFile out(goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
        out.write(actual);
        return;
    }
    QFile in(goldenPath);
    // A missing reference fails with a hint on how to create it.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << goldenPath.toStdString()
                                              << " (run with ZORVAT_UPDATE_GOLDEN=1)";
    EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(in.readAll()));
}

} // namespace

// Registers each TEST_P above once per supported database engine.
ZORVAT_INSTANTIATE_ENGINES(Feljegyzes2ReportTest);
