// The notes of Program #1Volt: the template and name of each kind of note, the titles, the
// computation texts, the notes list with its colours and print-all (only the notes with an
// objected amount, in order), the detail sources of each group (on the group rows of
// P1VoltGroupRows.h),
// the documents of one note per template against stored references
// (tests/data/reports/golden; after an intended change run once with ZORVAT_UPDATE_GOLDEN=1
// and review the difference), and zorvat-cli's notes.
#include "DocxFixture.h"
#include "P1VoltGroupRows.h"
#include "RecordingDialogs.h"
#include "RecordingPrinter.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/HeadlessProgress.h>
#include <db/Dataset.h>
#include <db/DatasetRow.h>
#include <docgen/NotesListController.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <schemes/p1volt/Feljegyzes1Report.h>
#include <schemes/p1volt/S1Feljegy.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace zorvat;
using namespace zorvat::docgen;
using zorvat::p1volt::Feljegyzes1Report;

namespace {

// The fixture's context reads templates directly from the build folder; the CLI test copies a
// chosen subset into its own home.
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

TEST(Feljegyzes1Names, TemplateAndOutputFollowTheNote)
{
    struct Case {
        const char *label;
        int line, sequence;
        bool generated;
        const char *templateName, *documentName;
    };
    // Generated notes pick their template by line group, and their document name is the label with
    // dots turned into underscores ("31.1.b." gives "Feljegyzes_31_1_b_"); hand-entered notes use
    // Feljegyzes1NG and append their sequence ("7.c." with 3 gives "Feljegyzes_7_c_3").
    const Case cases[] = {
        {"5.8.a.", 18, 22, true, "Feljegyzes1_5_8a", "Feljegyzes_5_8_a_"},
        {"31.1.b.", 55, 3, true, "Feljegyzes1_31", "Feljegyzes_31_1_b_"},
        {"32.2.", 72, 17, true, "Feljegyzes1_32", "Feljegyzes_32_2_"},
        {"33.3.", 77, 21, true, "Feljegyzes1_33", "Feljegyzes_33_3_"},
        {"7.c.", 23, 3, false, "Feljegyzes1NG", "Feljegyzes_7_c_3"},
        {"31.6.", 68, 15, false, "Feljegyzes1NG", "Feljegyzes_31_6_15"},
    };
    for (const Case &c : cases) {
        const Feljegyzes1Report::Note note{1, c.line, QString::fromLatin1(c.label), c.sequence, c.generated};
        EXPECT_EQ(Feljegyzes1Report::templateNameFor(note), QString::fromLatin1(c.templateName)) << c.label;
        EXPECT_EQ(Feljegyzes1Report::documentNameFor(note), QString::fromLatin1(c.documentName)) << c.label;
        Feljegyzes1Report report(note);
        // Adds the "11_" prefix and the given institution code, e.g. "009" gives
        // "11_009_Feljegyzes_31_1_b_.docx".
        EXPECT_EQ(report.outputFileName(QStringLiteral("009")),
                  QStringLiteral("11_009_") + QString::fromLatin1(c.documentName) + QStringLiteral(".docx"));
    }
}

TEST(Feljegyzes1Names, TitleOfTheLine)
{
    EXPECT_EQ(Feljegyzes1Report::titleFor(55),
              QString::fromUtf8("Tanulószerződéssel rendelkező tanulók 2007/2008. I. félév létszámának kiszámítása"));
    EXPECT_EQ(Feljegyzes1Report::titleFor(73), QString::fromUtf8("A munkaviszonyban lévő és felsőfokú végzettséggel rendelkezők létszámának kiszámítása"));
    EXPECT_EQ(Feljegyzes1Report::titleFor(77),
              QString::fromUtf8("A munkaviszonyban lévő és felsőfokú végzettséggel rendelkezőkből a csoportlétszámnak megfelelően "
                                "elszámolható létszám kiszámítása"));
    // Lines without a subject, the pay line among them, give the suffix only.
    EXPECT_EQ(Feljegyzes1Report::titleFor(56), QString::fromUtf8(" létszámának kiszámítása"));
    EXPECT_EQ(Feljegyzes1Report::titleFor(18), QString::fromUtf8(" létszámának kiszámítása"));
}

TEST(Feljegyzes1Names, HeadcountComputationTexts)
{
    struct Case {
        const char *column;
        QVariant v0, v1, v2;
        Feljegyzes1Report::Months months;
        const char *text, *result;
    };
    // The column picks the formula. TANSZERZ2 shows only v2 in parentheses, and a null v2 shows as
    // 0. The other "01" columns weight v0 and v1 by the first two months and divide by the third:
    // (6*2+6*4)/6 = 36/6 = 6.00, (3*4+1*4)/8 = 2.00, and with a null v1 (2.5*1+0*2)/3 = 0.83.
    // CSAKOSSZEF01 and EMHALLGATO01 add the two values: 2+1 = 3.00. Results have two decimals,
    // except the bare "0" cases.
    const Case cases[] = {
        {"TANSZERZ2", 1, 2, 7, {4, 4, 8}, "(7)", "7.00"},
        {"TANSZERZ2", 1, 2, QVariant(), {4, 4, 8}, "(0)", "0.00"},
        {"TANSZERZ01", 6, 6, 0, {2, 4, 6}, "(6*2+6*4)/6", "6.00"},
        {"SZAKMUNK01", 3, 1, 0, {4, 4, 8}, "(3*4+1*4)/8", "2.00"},
        {"HALLGATO01", 2.5, QVariant(), 0, {1, 2, 3}, "(2.5*1+0*2)/3", "0.83"},
        {"CSAKOSSZEF01", 2, 1, 0, {4, 4, 8}, "2+1", "3.00"},
        {"EMHALLGATO01", 3, 3, 0, {4, 4, 8}, "3+3", "6.00"},
        // Without months in the first two periods every "01" computation is "0" and "0".
        {"TANSZERZ01", 6, 6, 0, {0, 0, 0}, "0", "0"},
        {"CSAKOSSZEF01", 2, 1, 0, {0, 0, 0}, "0", "0"},
    };
    for (const Case &c : cases) {
        const auto computed = Feljegyzes1Report::headcountComputation(QString::fromLatin1(c.column), c.v0, c.v1, c.v2, c.months);
        EXPECT_EQ(computed.text, QString::fromLatin1(c.text)) << c.column;
        EXPECT_EQ(computed.result, QString::fromLatin1(c.result)) << c.column;
    }
}

// A database test run once per instantiated parameter (see ZORVAT_INSTANTIATE_ENGINES below), with
// the program's schema catalog and demo data.
class Feljegyzes1ReportTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }

    static constexpr int institution = 11; // the itemised demo institution

    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // Each test starts from a fresh database filled with the demo data.
        ASSERT_OK(program::DemoData(db()).write(20));
    }

    // The fixed user name and date keep the made documents comparable with the stored references;
    // documents go to Doc inside the test's temporary folder.
    ReportContext context()
    {
        ReportContext c;
        c.database = &db();
        c.institutionId = institution;
        c.userName = QStringLiteral("Kovács Katalin");
        c.today = QDate(2008, 6, 30);
        c.templateDir = templateDir;
        c.documentDir = m_folder.filePath(QStringLiteral("Doc"));
        return c;
    }

    /// The note of a line (its first one), made and read back as layout text.
    QString document(NotesListController &notes, const QString &label, QString *path = nullptr)
    {
        // Makes the first row with this CIMKE current, because viewCurrent makes the document of
        // the current row.
        EXPECT_TRUE(notes.notes().locate(QStringLiteral("CIMKE"), label)) << label.toStdString();
        const Result<QString> made = notes.viewCurrent();
        EXPECT_OK(made.status());
        // On failure it returns an empty string, so the caller's contains checks fail as well.
        if (!made)
            return {};
        if (path)
            *path = *made;
        return test::docx::layout(test::docx::readPart(*made));
    }

    test::TempFolder m_folder;
    test::RecordingDialogs m_dialogs;
};

TEST_P(Feljegyzes1ReportTest, ListColoursAndPrintAllSkipTheNotesWithoutObjectedAmount)
{
    NotesListController notes(p1volt::p1voltNotesList(), context(), m_dialogs);
    ASSERT_OK(notes.open());
    EXPECT_EQ(notes.declaration().printAllCaption, QStringLiteral("Nyomtat (MIND ami nem 0)"));
    QStringList open;
    for (int row = 0; row < notes.count(); ++row) {
        const db::DatasetRow r = notes.notes().row(row);
        const bool objected = r.value(QStringLiteral("KIFOGOSSZEG")).toDouble() != 0;
        // A non-zero KIFOGOSSZEG colours the row Open, anything else Settled; the open labels are
        // the ones print-all is expected to cover.
        EXPECT_EQ(notes.declaration().tone(r), objected ? NoteTone::Open : NoteTone::Settled);
        if (objected)
            open << r.value(QStringLiteral("CIMKE")).toString();
    }
    ASSERT_FALSE(open.isEmpty());
    // Both kinds must be present, or skipping the notes without an objected amount would go
    // untested.
    ASSERT_LT(open.size(), notes.count());

    test::RecordingPrinter printer;
    HeadlessProgress progress;
    // The progress and the recording printer must be set before printAll; the printer only records
    // the paths it is given.
    notes.setProgress(&progress);
    notes.setPrinter(&printer);
    const Result<QStringList> printed = notes.printAll();
    ASSERT_OK(printed.status());
    // printAll returns the same paths, in the same order, as the printer received.
    EXPECT_EQ(*printed, printer.printed);
    QStringList printedLabels;
    for (const QString &path : printer.printed) {
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        // completeBaseName drops ".docx", leaving names like "11_011_Feljegyzes_31_1_a_".
        printedLabels << QFileInfo(path).completeBaseName();
    }
    // The red notes in SORSZAM order; the hand-entered 5.1.b. carries its sequence number.
    QStringList expected;
    for (const char *name : {"31_1_a_", "31_1_c_", "31_2_a_", "31_4_b_", "31_5_a_", "31_6_", "33_1_", "33_2_", "33_3_", "5_8_a_", "5_1_b_26"})
        expected << QStringLiteral("11_011_Feljegyzes_") + QString::fromLatin1(name);
    // The open count matches the expected names, so each open note is printed once and no settled
    // note is printed.
    EXPECT_EQ(open.size(), expected.size());
    EXPECT_EQ(printedLabels, expected);
    // After printing, the list's current row is back at 0.
    EXPECT_EQ(notes.notes().currentRow(), 0);
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(Feljegyzes1ReportTest, GroupSourcesAreRestrictedByTheLine)
{
    // The notes compute their details from the group rows when they are made.
    ASSERT_NO_FATAL_FAILURE(test::replaceP1VoltGroupRows(db(), institution));
    NotesListController notes(p1volt::p1voltNotesList(), context(), m_dialogs);
    ASSERT_OK(notes.open());
    // 31.1.b. (TANSZERZ2): only the group with students under contract in the third period.
    QString doc = document(notes, QStringLiteral("31.1.b."));
    EXPECT_TRUE(doc.contains(QStringLiteral("II/B szakközépiskolai csoport"))) << doc.toStdString();
    EXPECT_FALSE(doc.contains(QStringLiteral("I/A szakmunkás csoport")));
    // The document shows the TANSZERZ2 text "(10)" and its result "10.00" on the following line.
    EXPECT_TRUE(doc.contains(QStringLiteral("|(10)¶= 10.00 fő"))) << doc.toStdString();
    // 31.1.a. (TANSZERZ01): the first group, weighted by the months from 1 March (2 and 4).
    doc = document(notes, QStringLiteral("31.1.a."));
    EXPECT_TRUE(doc.contains(QStringLiteral("(6*2+6*4)/6¶= 6.00 fő"))) << doc.toStdString();
    EXPECT_FALSE(doc.contains(QStringLiteral("II/B")));
    // 32.1.: the instructors of the first qualification, each with his own months.
    doc = document(notes, QStringLiteral("32.1."));
    // The months 8, 8 and 8 give (8*2+8*4+8*4) = 80 against 8*10.00 = 80, so the row's result is
    // 1.00.
    EXPECT_TRUE(doc.contains(QStringLiteral("|Kovács Béla|8|8|8|(8*2+8*4+8*4):(8*10.00)|1.00"))) << doc.toStdString();
    EXPECT_FALSE(doc.contains(QStringLiteral("Szabó Éva")));
    // 32.2.: the second and third qualification; Tóth Anna is not an instructor (3).
    doc = document(notes, QStringLiteral("32.2."));
    EXPECT_TRUE(doc.contains(QStringLiteral("Szabó Éva")));
    EXPECT_FALSE(doc.contains(QStringLiteral("Tóth Anna")));
    EXPECT_FALSE(doc.contains(QStringLiteral("Kovács Béla")));
    // 33.3.: the accounted headcount of the third qualification group.
    doc = document(notes, QStringLiteral("33.3."));
    EXPECT_TRUE(doc.contains(QStringLiteral("Nagy István"))) << doc.toStdString();
    EXPECT_FALSE(doc.contains(QStringLiteral("Kovács Béla")));
    EXPECT_TRUE(doc.contains(QStringLiteral("A munkaviszonyban lévő és felsőfokú végzettséggel rendelkezőkből a csoportlétszámnak")));
    // The pay note: every row of the pay check, the selected ones, their totals.
    doc = document(notes, QStringLiteral("5.8.a."));
    EXPECT_TRUE(doc.contains(QStringLiteral("a bevallásban 4 gyakorlati oktató"))) << doc.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral("ezek közül 2 oktató")));
    EXPECT_TRUE(doc.contains(QStringLiteral("összesen 6 100 000 Ft összegben")));
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(Feljegyzes1ReportTest, OneNotePerTemplateAgainstTheReference)
{
    NotesListController notes(p1volt::p1voltNotesList(), context(), m_dialogs);
    ASSERT_OK(notes.open());
    for (const char *label : {"31.1.a.", "32.1.", "33.1.", "5.8.a.", "5.1.b."}) {
        SCOPED_TRACE(label);
        QString path;
        const QString doc = document(notes, QString::fromLatin1(label), &path);
        // A leftover '{' would mean a token was not filled.
        EXPECT_FALSE(doc.contains(QLatin1Char('{'))) << doc.toStdString();
        const QString goldenPath = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden/feljegyzes1-%1.xml").arg(QFileInfo(path).completeBaseName());
        const QByteArray actual = test::docx::normalized(test::docx::readPart(path));
        if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
            QFile out(goldenPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
            out.write(actual);
            continue;
        }
        QFile in(goldenPath);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << goldenPath.toStdString() << " (run with ZORVAT_UPDATE_GOLDEN=1)";
        EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(in.readAll()));
    }
}

// The TEST_P cases of this fixture run through this instantiation.
ZORVAT_INSTANTIATE_ENGINES(Feljegyzes1ReportTest);

// zorvat-cli document Feljegyzes1: one note with --note, every printable note without it.
TEST(Feljegyzes1Command, MakesOneNoteOrEveryPrintableNote)
{
    test::TempFolder home;
    QDir().mkpath(home.filePath(QStringLiteral("Template")));
    // Only the five templates the Feljegyzes1 notes need are copied into this home.
    for (const char *name : {"Feljegyzes1_31", "Feljegyzes1_32", "Feljegyzes1_33", "Feljegyzes1_5_8a", "Feljegyzes1NG"})
        ASSERT_TRUE(QFile::copy(templateDir + QStringLiteral("/%1.docx").arg(QLatin1String(name)),
                                home.filePath(QStringLiteral("Template/%1.docx").arg(QLatin1String(name)))));
    // Like a plain CLI run with the same UTF-8 locale, but it checks the timeout and exit code 0
    // itself and returns only the trimmed stdout.
    auto run = [&](const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZORVAT_CLI), QStringList{QStringLiteral("--home"), home.path()} + arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    // The demo run has to come first, since it fills the home's database.
    run({QStringLiteral("demo")});
    // Without --note every printable note is made, one path per line.
    const QStringList all = run({QStringLiteral("document"), QStringLiteral("Feljegyzes1"), QStringLiteral("--institution"), QStringLiteral("11")})
                                .split(QLatin1Char('\n'));
    EXPECT_GE(all.size(), 3);
    EXPECT_TRUE(all.contains(home.filePath(QStringLiteral("Doc/11_011_Feljegyzes_5_8_a_.docx")))) << all.join(QLatin1Char(' ')).toStdString();
    // Institution 11's first note (ID 110002) is the 31.1.a. headcount note.
    const QString one = run({QStringLiteral("document"), QStringLiteral("Feljegyzes1"), QStringLiteral("--institution"), QStringLiteral("11"),
                             QStringLiteral("--note"), QStringLiteral("110002")});
    // With --note, only that note's document is made and printed.
    EXPECT_EQ(one, home.filePath(QStringLiteral("Doc/11_011_Feljegyzes_31_1_a_.docx")));
}

} // namespace
