// The notes of Program #3: the template and name of each note, the reference date of the
// headcount list, the subject of the computation, printing every note (those with nothing
// objected too) and an empty list, the demo notes against stored references
// (tests/data/reports/golden; after an intended change run once with
// ZORVAT_UPDATE_GOLDEN=1 and review the difference), and both Program #3 documents made by
// zorvat-cli.
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "RecordingPrinter.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/DocumentOpener.h>
#include <core/HeadlessProgress.h>
#include <db/Dataset.h>
#include <db/NextId.h>
#include <docgen/DocumentMaker.h>
#include <docgen/NotesListController.h>
#include <docgen/ReportProvider.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <schemes/p3/Feljegyzes3Report.h>
#include <schemes/p3/P3DemoData.h>
#include <schemes/p3/P3InspectionReport.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace zorvat;
using namespace zorvat::docgen;
using zorvat::p3::Feljegyzes3Report;

namespace {

// Tests the notes of Program #3, first without a database: Feljegyzes3Report's template, output
// name, reference period and subject for given notes. Then, per engine on demo data, it checks the
// data a report gives its template, listing and printing through NotesListController, and made
// documents against stored normalized references. The fixture writes general and Program #3 demo
// data and keeps the Program #3 institutions, of which the second is the one with every kind of
// note. A final test runs zorvat-cli as a separate process in a temporary home and checks the
// documents it writes.
const QString goldenDir = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden");
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

TEST(Feljegyzes3ReportNameTest, TemplateNameAndReferenceDateFollowTheNote)
{
    // One case: the note's line, label, sequence and generated flag, then the expected template,
    // output name and reference period.
    struct Case {
        int line;
        const char *label;
        int sequence;
        bool generated;
        const char *templateName;
        const char *output;
        int period;
    };
    const Case cases[] = {
        {9, "7.", 4, true, "Feljegyzes3_7", "35_012_Feljegyzes_7_.docx", 1},
        {12, "10.", 5, true, "Feljegyzes3_7", "35_012_Feljegyzes_10_.docx", 2},
        {17, "B15.", 3, false, "Feljegyzes3NG", "35_012_Feljegyzes_B15_3.docx", 1},
        {17, "B15.", 4, false, "Feljegyzes3NG", "35_012_Feljegyzes_B15_4.docx", 1},
        {12, "10.", 7, false, "Feljegyzes3NG", "35_012_Feljegyzes_10_7.docx", 1},
    };
    for (const Case &c : cases) {
        const Feljegyzes3Report::Note note{1, c.line, QString::fromLatin1(c.label), c.sequence, c.generated};
        Feljegyzes3Report report(note);
        EXPECT_EQ(report.templateName(), QString::fromLatin1(c.templateName)) << c.output;
        // The key "012" goes into the name as given, after the suffix "35".
        EXPECT_EQ(report.outputFileName(QStringLiteral("012")), QString::fromLatin1(c.output));
        EXPECT_EQ(Feljegyzes3Report::referencePeriod(note), c.period) << c.output;
        // The period reaches the template as the "Idoszak" parameter and must equal
        // referencePeriod.
        EXPECT_EQ(report.parameters().value(QStringLiteral("Idoszak")).toInt(), c.period) << c.output;
    }
    const QString rest = QStringLiteral(" alapképzésben résztvevő tanulószerződéses tanulók átlaglétszámának kiszámítása");
    EXPECT_EQ(Feljegyzes3Report::subjectOf(9), QStringLiteral("I. félév utolsó napján") + rest);
    EXPECT_EQ(Feljegyzes3Report::subjectOf(12), QStringLiteral("2008. jun. 1.-i") + rest);
    EXPECT_EQ(Feljegyzes3Report::subjectOf(17), rest);
}

class Opened : public DocumentOpener {
public:
    QStringList paths;
    void openDocument(const QString &path) override { paths << path; }
};

class Feljegyzes3ReportTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }

    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        ASSERT_OK(program::DemoData(db()).write(20));
        // The institutions come from the Program #3 demo data, and at least two are required
        // because later tests use index 1.
        auto list = p3::P3DemoData(db()).institutions();
        ASSERT_OK(list.status());
        m_institutions = *list;
        ASSERT_GE(m_institutions.size(), 2);
    }

    ReportContext context(int institutionId)
    {
        ReportContext c;
        c.database = &db();
        c.institutionId = institutionId;
        c.userName = QStringLiteral("Kovács Katalin");
        c.today = QDate(2011, 6, 30);
        c.templateDir = templateDir;
        c.documentDir = m_folder.filePath(QStringLiteral("Doc"));
        return c;
    }

    QStringList fileNames(const QStringList &paths)
    {
        QStringList names;
        for (const QString &path : paths)
            names << QFileInfo(path).fileName();
        return names;
    }

    // Pads the institution to three digits: 10 gives "010", as in the output names.
    QString key(int institution) { return QStringLiteral("%1").arg(institution, 3, 10, QLatin1Char('0')); }

    QList<int> m_institutions;
    test::TempFolder m_folder;
    test::RecordingDialogs m_dialogs;
    test::RecordingPrinter m_printer;
    HeadlessProgress m_progress;
    Opened m_opened;
};

// The headcount list of a generated note is that of its line's date: line 9 the first,
// line 12 the second; the subject begins with the date of the line.
TEST_P(Feljegyzes3ReportTest, GeneratedNotesListTheHeadcountsOfTheirDate)
{
    const int institution = m_institutions.first();
    auto second = db::insertWithNextId(db(), QStringLiteral("FT_MEGALL"), institution,
                                       {{QStringLiteral("INTEZM_ID"), institution}, {QStringLiteral("FT_EBEVSZOV_ID"), 12},
                                        {QStringLiteral("FT_MEGALLMOD_ID"), 310}, {QStringLiteral("FELJEGYZES"), 1},
                                        {QStringLiteral("GEPI"), 1}, {QStringLiteral("KIFOGOSSZEG"), -1},
                                        {QStringLiteral("ELTERESOKA"), QStringLiteral("Bevallott: 25, számított: 24")}});
    ASSERT_OK(second.status());
    for (const auto &[line, label, period, subject] :
         {std::tuple{9, "7.", 1, "I. félév utolsó napján"}, std::tuple{12, "10.", 2, "2008. jun. 1.-i"}}) {
        SCOPED_TRACE(label);
        // The report is built from a note alone, so its data can be checked without the list
        // controller.
        Feljegyzes3Report report({0, line, QString::fromLatin1(label), 1, true});
        ReportProvider data(report, context(institution));
        // The "SZ" source must exist for the report; fetchAll is called before its rows are
        // counted.
        db::Dataset *groups = data.source(QStringLiteral("SZ"));
        ASSERT_NE(groups, nullptr);
        groups->fetchAll();
        auto expected = db().scalar(QStringLiteral("select count(*) from FT_LETSZ L join FT_OKTCSOP C on C.ID=L.FT_OKTCSOP_ID "
                                                   "where L.INTEZM_ID=:I and L.IDOSZAK=:P"),
                                    {{QStringLiteral("I"), institution}, {QStringLiteral("P"), period}});
        ASSERT_OK(expected.status());
        EXPECT_GT(expected->toInt(), 0);
        EXPECT_EQ(groups->rowCount(), expected->toInt());
        // value_or turns a missing token into an empty string, so the startsWith check fails
        // instead of dereferencing nothing.
        EXPECT_TRUE(data.tokenValue(QStringLiteral("KIKRE")).value_or(QString()).startsWith(QString::fromUtf8(subject)));
    }

    NotesListController notes(p3::p3NotesList(), context(institution), m_dialogs);
    notes.setOpener(&m_opened);
    notes.setProgress(&m_progress);
    ASSERT_OK(notes.open());
    // locate moves the current row to the inserted note by its ID, so viewCurrent makes that
    // note's document.
    ASSERT_TRUE(notes.notes().locate(QStringLiteral("ID"), *second));
    const Result<QString> made = notes.viewCurrent();
    ASSERT_OK(made.status());
    EXPECT_EQ(QFileInfo(*made).fileName(), QStringLiteral("35_%1_Feljegyzes_10_.docx").arg(key(institution)));
    const QString layout = test::docx::layout(test::docx::readPart(*made));
    EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("2008. jun. 1.-i alapképzésben résztvevő"))) << layout.toStdString();
    EXPECT_EQ(m_opened.paths, QStringList{*made});
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

// "Nyomtat (MIND)" prints every note in list order, the one with nothing objected too; two
// hand-entered notes of one line get their own names by SORSZAM; the first note is current.
TEST_P(Feljegyzes3ReportTest, PrintAllPrintsEveryNoteZeroOnesToo)
{
    const int institution = m_institutions.at(1); // two notes on D25., one of 0 Ft
    NotesListController notes(p3::p3NotesList(), context(institution), m_dialogs);
    notes.setPrinter(&m_printer);
    notes.setProgress(&m_progress);
    ASSERT_OK(notes.open());
    QStringList expected;
    bool zero = false;
    for (int row = 0; row < notes.count(); ++row) {
        const db::DatasetRow r = notes.notes().row(row);
        // zero records whether any listed note has KIFOGOSSZEG 0, and such a note must still be
        // printed.
        zero = zero || r.value(QStringLiteral("KIFOGOSSZEG")).toDouble() == 0;
        // Expected names come from each row through noteOf, in list order.
        expected << Feljegyzes3Report(Feljegyzes3Report::noteOf(r)).outputFileName(key(institution));
    }
    EXPECT_TRUE(zero);
    EXPECT_TRUE(expected.contains(QStringLiteral("35_%1_Feljegyzes_7_.docx").arg(key(institution))));
    // The two D25 notes share a line but differ in SORSZAM, and the set check shows no two notes
    // get the same file name.
    EXPECT_EQ(expected.filter(QStringLiteral("_Feljegyzes_D25_")).size(), 2);
    EXPECT_EQ(QSet<QString>(expected.cbegin(), expected.cend()).size(), expected.size());
    // Starting from the last row shows print-all begins at the first note and leaves row 0
    // current.
    notes.notes().moveTo(notes.count() - 1);
    const Result<QStringList> printed = notes.printAll();
    ASSERT_OK(printed.status());
    EXPECT_EQ(fileNames(*printed), expected);
    EXPECT_EQ(m_printer.printed, *printed);
    EXPECT_EQ(notes.notes().currentRow(), 0);
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

// Without notes "Nyomtat (MIND)" prints nothing and leaves the list as it was.
TEST_P(Feljegyzes3ReportTest, PrintAllOnAnEmptyListPrintsNothing)
{
    // An institution with no FT_MEGALL rows at all, so the Program #3 list must be empty.
    auto id = db().scalar(QStringLiteral("select min(ID) from INTEZM where ID not in (select INTEZM_ID from FT_MEGALL)"));
    ASSERT_OK(id.status());
    NotesListController notes(p3::p3NotesList(), context(id->toInt()), m_dialogs);
    notes.setPrinter(&m_printer);
    ASSERT_OK(notes.open());
    EXPECT_EQ(notes.count(), 0);
    const Result<QStringList> printed = notes.printAll();
    ASSERT_OK(printed.status());
    EXPECT_TRUE(printed->isEmpty());
    EXPECT_TRUE(m_printer.printed.isEmpty());
    // The list still has no rows after print-all.
    EXPECT_EQ(notes.count(), 0);
}

// A generated and a hand-entered demo note and a demo institution's report, against the
// references.
TEST_P(Feljegyzes3ReportTest, DemoDocumentsAgainstTheReference)
{
    // Checks that no placeholder brace is left, then compares the normalized part with its
    // reference or rewrites it under ZORVAT_UPDATE_GOLDEN=1. Its ASSERTs leave only the lambda, so
    // the loops below go on.
    auto compare = [](const QString &path, const QString &golden) {
        const QByteArray body = test::docx::readPart(path);
        EXPECT_FALSE(test::docx::layout(body).contains(QLatin1Char('{'))) << golden.toStdString();
        const QByteArray actual = test::docx::normalized(body);
        const QString goldenPath = goldenDir + QLatin1Char('/') + golden;
        if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
            QFile out(goldenPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
            out.write(actual);
            return;
        }
        QFile in(goldenPath);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << goldenPath.toStdString()
                                                  << " (run with ZORVAT_UPDATE_GOLDEN=1)";
        EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(in.readAll())) << golden.toStdString();
    };
    const int institution = m_institutions.at(1);
    NotesListController notes(p3::p3NotesList(), context(institution), m_dialogs);
    ASSERT_OK(notes.open());
    // Every note's document is made, but only the first two are compared with references.
    for (int row = 0; row < notes.count(); ++row) {
        notes.notes().moveTo(row);
        const Result<QString> made = notes.viewCurrent();
        ASSERT_OK(made.status());
        if (row < 2)
            compare(*made, QStringLiteral("feljegyzes3-%1.xml").arg(QFileInfo(*made).completeBaseName()));
    }
    // The inspection report of both institutions is made through DocumentMaker and must leave no
    // messages.
    for (int index : {0, 1}) {
        DocumentMaker maker(context(m_institutions.at(index)), m_dialogs);
        p3::P3InspectionReport report;
        const Result<QString> made = maker.makeDocument(report);
        ASSERT_OK(made.status());
        EXPECT_TRUE(maker.messages().isEmpty()) << maker.messages().join(QLatin1Char('\n')).toStdString();
        compare(*made, QStringLiteral("helyszelljk3-%1.xml").arg(QFileInfo(*made).completeBaseName()));
    }
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

ZORVAT_INSTANTIATE_ENGINES(Feljegyzes3ReportTest);

// zorvat-cli document HelyszEllJk3 and Feljegyzes3 (every note without --note, one path a
// line; one note with it).
TEST(P3DocumentsCommand, MakesTheReportAndTheNotesHeadlessly)
{
    // A temporary home gets only the three templates the Program #3 documents need.
    test::TempFolder home;
    QDir().mkpath(home.filePath(QStringLiteral("Template")));
    for (const char *name : {"HelyszEllJk3", "Feljegyzes3_7", "Feljegyzes3NG"})
        ASSERT_TRUE(QFile::copy(templateDir + QStringLiteral("/%1.docx").arg(QLatin1String(name)),
                                home.filePath(QStringLiteral("Template/%1.docx").arg(QLatin1String(name)))));
    // Runs the CLI with that home, returns its trimmed standard output and shows standard error
    // when the exit code is not 0.
    auto run = [&](const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child runs under a fixed UTF-8 locale whatever the host's, and its output is read as
        // UTF-8.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZORVAT_CLI), QStringList{QStringLiteral("--home"), home.path()} + arguments);
        // Waits at most 120 seconds for the process to finish.
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    // "demo" fills the home's database first, so later commands have institutions and notes.
    run({QStringLiteral("demo")});
    // Institution 10 is the demo's second Program #3 institution (the one with every kind of note).
    const QString report = run({QStringLiteral("document"), QStringLiteral("HelyszEllJk3"), QStringLiteral("--institution"), QStringLiteral("10")});
    EXPECT_TRUE(report.endsWith(QStringLiteral("Doc/35_010_HelyszEllJk.docx"))) << report.toStdString();
    EXPECT_TRUE(test::docx::layout(test::docx::readPart(report)).contains(QStringLiteral("Helyszíni ellenőrzési jegyzőkönyv")));
    // Without --note every note's path is printed, one a line; SkipEmptyParts drops blank lines.
    const QStringList all = run({QStringLiteral("document"), QStringLiteral("Feljegyzes3"), QStringLiteral("--institution"),
                                 QStringLiteral("10")})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(all.size(), 4); // the generated note of "7.", one on B15., two on D25.
    for (const QString &path : all)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // Paths lie in the home's Doc folder and carry the key "010".
    EXPECT_TRUE(all.first().contains(QStringLiteral("Doc/35_010_Feljegyzes_"))) << all.first().toStdString();
}

} // namespace
