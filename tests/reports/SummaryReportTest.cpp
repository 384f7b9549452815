// The summary document: its completion words, its statements by the institution's flags,
// the scheme settings of each menu tag, and the whole document for a demo institution
// against a stored reference (tests/data/reports/golden; after an intended change run once
// with ZORVAT_UPDATE_GOLDEN=1 and review the difference).
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/HeadlessProgress.h>
#include <docgen/DocumentMaker.h>
#include <docgen/ReportProvider.h>
#include <docgen/SummaryReport.h>
#include <docgen/TemplateEngine.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <schemes/p3/P3DatabaseObjects.h>
#include <schemes/p3/P3ReferenceData.h>
#include <db/SettlementLines.h>

#include <QFile>
#include <QSet>
#include <QSqlQuery>

using namespace zorvat;
using namespace zorvat::docgen;

namespace {

// Both paths come from compile-time macros, so the reference file and the template are found under
// the test data and program files folders of the build, not the working directory.
const QString goldenDir = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden");
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

// One FELADAT row: an FLTIPUS id in type and an FLELEM id in element. The same element id occurs
// under several types, so the pair picks the name: {1, 2} is element 2 of type 1, while {2, 1} is
// element 1 of type 2.
struct Task {
    int type;
    int element;
};

class SummaryReportTest : public test::DatabaseTest {
protected:
    // Tables come from the program's own schema catalogue, so FLTIPUS, FLELEM, INTEZM, FELADAT and
    // the settlement tables exist before SetUp starts inserting.
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }

    void SetUp() override
    {
        // The base class prepares the database first; every insert below needs it.
        DatabaseTest::SetUp();
        // Task names as the demo data has them.
        const QList<QPair<int, const char *>> types{{1, "Decentralizált szakképzési támogatás (beruházás)"},
                                                    {2, "Szakképzés-fejlesztési pályázatok"},
                                                    {3, "Főtevékenység keretében nyújtott támogatás"},
                                                    {4, "Gyakorlati képzés támogatása (korábbi részterület)"}};
        // Ids are given explicitly because FELADAT rows and the expected texts refer to these
        // exact numbers.
        for (const auto &[id, name] : types)
            ASSERT_OK(db().insert(QStringLiteral("FLTIPUS"), {{QStringLiteral("ID"), id}, {QStringLiteral("NEV"), QString::fromUtf8(name)}}));
        // Entries are {element id, type id, name}. The order of the fields differs from Task,
        // which is {type, element}.
        const QList<std::tuple<int, int, const char *>> elements{
            {1, 1, "Tárgyi eszköz beszerzés ellenőrzése"},
            {2, 1, "Eszközbeszerzés helyszíni ellenőrzése (második ütem)"},
            {1, 2, "Szakképzés-fejlesztési program (2.1)"},
            {2, 2, "Szakképzés-fejlesztési program (2.2)"},
            {3, 2, "Szakképzés-fejlesztési program (2.3)"},
            {1, 3, "Főtevékenység elszámolása"},
            {4, 2, "Szakképzés-fejlesztési program (2.4)"},
            {2, 4, "Éves bevallás utóellenőrzése"}};
        for (const auto &[id, type, name] : elements)
            ASSERT_OK(db().insert(QStringLiteral("FLELEM"), {{QStringLiteral("ID"), id}, {QStringLiteral("FLTIPUS_ID"), type},
                                                            {QStringLiteral("NEV"), QString::fromUtf8(name)}}));
        // Line catalogues: ten lines to check and three computed ones; eight lines that can
        // be inspected and two that cannot. (The layout's own catalogue is set aside.)
        ASSERT_OK(db().execute(QStringLiteral("delete from P2_EBEVSZOV")));
        for (int line = 1; line <= 10; ++line)
            ASSERT_OK(db().insert(QStringLiteral("P2_EBEVSZOV"), {{QStringLiteral("ID"), line}, {QStringLiteral("SZAMITOTT"), 0}}));
        for (int line : {86, 87, 88})
            ASSERT_OK(db().insert(QStringLiteral("P2_EBEVSZOV"), {{QStringLiteral("ID"), line}, {QStringLiteral("SZAMITOTT"), 1}}));
        // The FT catalogue is emptied for the same reason, so the NEMLEHETELL values below are the
        // only ones present.
        ASSERT_OK(db().execute(QStringLiteral("delete from FT_EBEVSZOV")));
        for (int line = 1; line <= 10; ++line)
            ASSERT_OK(db().insert(QStringLiteral("FT_EBEVSZOV"), {{QStringLiteral("ID"), line}, {QStringLiteral("NEMLEHETELL"), line > 8 ? 1 : 0}}));
    }

    // Inserts an INTEZM row and one FELADAT row for each task. An empty task list leaves the
    // institution without FELADAT rows, which the scheme test uses to get an empty task text.
    void addInstitution(int id, const QList<Task> &tasks, const QVariantMap &columns = {})
    {
        QVariantMap row{{QStringLiteral("ID"), id}, {QStringLiteral("NEV"), QStringLiteral("Intézmény %1").arg(id)},
                        {QStringLiteral("VAROS"), QStringLiteral("Kaposvár")}, {QStringLiteral("CIM"), QStringLiteral("Füredi utca 2.")}};
        // Extra columns are merged after the defaults, so a key given in columns, such as NEV,
        // replaces the default value.
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
            row.insert(it.key(), it.value());
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), row));
        for (const Task &t : tasks)
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("FLTIPUS_ID"), t.type},
                                                             {QStringLiteral("FLELEM_ID"), t.element}}));
    }

    /// Settlement lines of an institution: `lines` lines to check of which `checked` are
    /// marked, and the lines that do not count (computed, or not inspectable), marked when
    /// `othersChecked`.
    void addLines(const QString &table, int institutionId, int lines, int checked, bool othersChecked)
    {
        // The table name alone picks the layout: FT_EBEV rows use the program 3 catalogue, and
        // every other table is treated as a program 2 table.
        const bool program3 = table == QLatin1String("FT_EBEV");
        QList<int> others = program3 ? QList<int>{9, 10} : QList<int>{86, 87, 88};
        for (int line = 1; line <= lines; ++line)
            insertLine(table, institutionId, line, line <= checked);
        // With lines == 0 the others are skipped as well, so the institution has no rows at all in
        // that table; the no-lines completion cases depend on this.
        if (lines > 0)
            for (int line : others)
                insertLine(table, institutionId, line, othersChecked);
    }

    void insertLine(const QString &table, int institutionId, int line, bool checked)
    {
        QVariantMap row{{QStringLiteral("INTEZM_ID"), institutionId}, {QStringLiteral("ELLENORZOTT"), checked ? 1 : 0}};
        // FT_EBEV rows carry no ID here; only the catalogue reference is set.
        if (table == QLatin1String("FT_EBEV")) {
            row.insert(QStringLiteral("FT_EBEVSZOV_ID"), line);
        } else {
            row.insert(QStringLiteral("ID"), institutionId * 10000 + line);
            row.insert(QStringLiteral("P2_EBEVSZOV_ID"), line);
        }
        ASSERT_OK(db().insert(table, row));
    }

    // The user and today's date are fixed, so tokens such as DATUM and SZEM_NEV give the same
    // value on every run, as the token test and the reference document expect.
    ReportContext context(int institutionId)
    {
        ReportContext c;
        c.database = &db();
        c.institutionId = institutionId;
        c.userName = QStringLiteral("Kovács Katalin");
        c.today = QDate(2011, 6, 30);
        c.templateDir = templateDir;
        return c;
    }

    /// The answers of a prepared summary to the given tokens.
    QStringList answers(int tag, int institutionId, const QStringList &tokens, QStringList *messages = nullptr)
    {
        // Builds a fresh report and provider for each call, so no state carries over between
        // cases.
        SummaryReport report(tag);
        ReportProvider provider(report, context(institutionId));
        provider.setDialogs(&m_dialogs);
        // EXPECT rather than ASSERT records a failed prepare and still reads the tokens, so the
        // mismatching values also show in the output.
        EXPECT_OK(report.prepare(provider));
        QStringList result;
        for (const QString &token : tokens)
            result << provider.tokenValue(token).value_or(QStringLiteral("<nincs>"));
        if (messages)
            *messages = provider.messages();
        return result;
    }

    // Dialog calls are recorded instead of shown. The completion test checks after all its cases
    // that no error was recorded.
    test::RecordingDialogs m_dialogs;
};

// One completion case: tag selects the summary, and lines, checked and othersChecked are passed
// straight to addLines for that tag's table.
struct CompletionCase {
    const char *what;
    int tag;
    int lines;
    int checked;
    bool othersChecked;
    const char *expected;
};

const CompletionCase completionCases[] = {
    {"Program #2, all 10 lines checked", 21, 10, 10, false, "teljeskörűen elvégzett"},
    {"Program #2, 4 of 10 checked", 21, 10, 4, false, "részben elvégzett"},
    {"Program #2, none checked", 21, 10, 0, false, "nem elvégzett"},
    {"Program #2, a computed line marked too", 21, 10, 10, true, "teljeskörűen elvégzett"},
    {"Program #2, only computed lines marked", 21, 10, 0, true, "nem elvégzett"},
    {"Program #2 (2.3), 4 of 10 checked", 22, 10, 4, false, "részben elvégzett"},
    {"Program #2 (2.3), all checked", 22, 10, 10, false, "teljeskörűen elvégzett"},
    {"Program #3 without lines", 3, 0, 0, false, "teljeskörűen elvégzett"},
    {"Program #3, 3 of 8 inspectable lines", 3, 8, 3, false, "részben elvégzett"},
    {"Program #3, every inspectable line; the others unmarked", 3, 8, 8, false, "teljeskörűen elvégzett"},
    {"Program #1 covers every asset", 1, 0, 0, false, "teljeskörűen elvégzett"},
};

// The Program #3 summary over the delivered catalogue: captions, totals and lines that cannot
// be inspected do not count, so "Mind ellenőrzött" completes the inspection.
TEST_P(SummaryReportTest, Program3CompletionFromTheDeliveredCatalogue)
{
    // The reference rows are written first so that the delivered catalogue and its NEMLEHETELL
    // flags are in place for the lines below.
    ASSERT_OK(p3::writeReferenceRows(db()));
    addInstitution(300, {{3, 1}});
    // One unmarked FT_EBEV row for each line of the delivered catalogue, so the first answer is
    // the not-done word.
    for (const p3::CatalogueLine &l : p3::catalogueLines())
        insertLine(QStringLiteral("FT_EBEV"), 300, l.id, false);
    EXPECT_EQ(answers(3, 300, {QStringLiteral("ELVEGZES")}), QStringList({QStringLiteral("nem elvégzett")}));
    // Only rows whose catalogue line has NEMLEHETELL=0 are marked. Lines that cannot be inspected
    // stay unmarked, and the summary still reports the full word.
    ASSERT_OK(db::setAllLinesChecked(db(), p3::settlementTables(), 300, true, QStringLiteral("NEMLEHETELL=0")));
    EXPECT_EQ(answers(3, 300, {QStringLiteral("ELVEGZES")}), QStringList({QStringLiteral("teljeskörűen elvégzett")}));
    ASSERT_OK(db().execute(QStringLiteral("update FT_EBEV set ELLENORZOTT=0 where INTEZM_ID=300 and FT_EBEVSZOV_ID=17")));
    EXPECT_EQ(answers(3, 300, {QStringLiteral("ELVEGZES")}), QStringList({QStringLiteral("részben elvégzett")}));
}

TEST_P(SummaryReportTest, CompletionWordsFromTheCheckedLines)
{
    // Ids start at 101, and each case gets its own institution so that lines from earlier cases
    // never mix in.
    int institutionId = 100;
    for (const CompletionCase &c : completionCases) {
        SCOPED_TRACE(c.what);
        ++institutionId;
        addInstitution(institutionId, {});
        if (c.tag == 3) {
            addLines(QStringLiteral("FT_EBEV"), institutionId, c.lines, c.checked, c.othersChecked);
        } else if (c.tag != 1) {
            // The other mode's lines of the same institution must not count.
            const bool mode23 = c.tag == 22;
            addLines(mode23 ? QStringLiteral("P22_EBEV") : QStringLiteral("P21_EBEV"), institutionId, c.lines, c.checked, c.othersChecked);
            // The other mode's table gets ten lines: all marked when tag 22 is tested, none marked
            // when tag 21 is. A summary that read the wrong table would therefore report a
            // different word.
            addLines(mode23 ? QStringLiteral("P21_EBEV") : QStringLiteral("P22_EBEV"), institutionId, 10, mode23 ? 10 : 0, false);
        }
        EXPECT_EQ(answers(c.tag, institutionId, {QStringLiteral("ELVEGZES")}), QStringList({QString::fromUtf8(c.expected)}));
    }
    // Errors are collected across all cases and checked once at the end.
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

TEST_P(SummaryReportTest, StatementsFollowTheFlagsOfTheReportsOwnScheme)
{
    // Dates are converted through the engine's dialect, since the suite runs once per database
    // engine.
    const db::Dialect &d = db().dialect();
    // Token positions match whenSet and whenNot entry by entry.
    const QStringList tokens{"VOLTESZREVETEL", "VOLTVALASZ", "VOLTTENYMOD", "ESZREVETEL", "VALASZ", "TENYMOD",
                             "ELLMODDATUM", "HELLDATUMKELT", "SZERZSZAM"};
    const QStringList whenSet{"tett", "szükség volt", "szükség volt", "2. sz.: Az ellenőrzött észrevétele",
                              "3. sz.: Az ellenőrzött észrevételeire adott válasz",
                              "4. sz.: A módosított helyszíni ellenőrzési megállapításokkal korrigált jegyzőkönyv megfelelő oldalai",
                              "2011.05.09", "2011.04.09", "SZ-%1"};
    // When the flags are off, the three statements read the negative wording and every detail
    // token is empty.
    const QStringList whenNot{"nem tett", "nem volt szükség", "nem volt szükség", "", "", "", "", "", ""};
    // Each tag reads the columns with its own suffix: tag 1 reads '4', 3 reads '33', 21 reads '2'
    // and 22 reads '31'. Suffix '1' belongs to none of the tested tags.
    const QList<QPair<int, QString>> tagSuffixes{{1, "4"}, {3, "33"}, {21, "2"}, {22, "31"}};
    const QStringList allSuffixes{"1", "2", "31", "33", "4"};
    int institutionId = 200;
    for (const auto &[tag, suffix] : tagSuffixes) {
        for (bool set : {true, false}) {
            SCOPED_TRACE(QStringLiteral("tag %1, flags %2").arg(tag).arg(set ? "set" : "not set").toStdString());
            ++institutionId;
            // Every other scheme's columns say the opposite.
            QVariantMap columns;
            for (const QString &s : allSuffixes) {
                // The value is true for the own suffix when set is true, and for every other
                // suffix when it is false. For tag 21 with set false, VOLTESZR2 is 0 while
                // VOLTESZR1, VOLTESZR31, VOLTESZR33 and VOLTESZR4 are 1.
                const bool value = (s == suffix) == set;
                for (const char *flag : {"VOLTESZR", "VOLTVAL", "VOLTTMOD"})
                    columns.insert(QString::fromLatin1(flag) + s, value ? 1 : 0);
                // When the value is false the dates and SZERZSZ are null rather than blank.
                columns.insert(QStringLiteral("ELLMODD") + s, value ? d.toDatabase(QDate(2011, 5, 9), db::ColumnType::DateTime) : QVariant());
                columns.insert(QStringLiteral("HELLDAT") + s, value ? d.toDatabase(QDate(2011, 4, 9), db::ColumnType::DateTime) : QVariant());
                columns.insert(QStringLiteral("SZERZSZ") + s, value ? QStringLiteral("SZ-%1").arg(s) : QVariant());
            }
            addInstitution(institutionId, {}, columns);
            QStringList expected = set ? whenSet : whenNot;
            // Only the SZERZSZAM answer carries the suffix. For tag 22 the expected value becomes
            // SZ-31.
            if (set)
                expected.last() = expected.last().arg(suffix);
            EXPECT_EQ(answers(tag, institutionId, tokens), expected);
        }
    }
}

// Expected code, task text and output file name for one tag and institution.
struct SchemeCase {
    int tag;
    int institutionId;
    QList<Task> tasks;
    const char *prgazo;
    const char *taskText;
    const char *fileName;
};

TEST_P(SummaryReportTest, EachTagTakesItsSchemesCodeTaskAndFileName)
{
    // PRGAZO is the scheme's code followed by the institution id, padded to three digits: tag 3
    // with id 10 gives 35010, and id 1234 is not cut, giving 351234. Tag 21 takes 22 or 24 from
    // the institution's element: {2, 2} gives 22007, while {2, 3} with {2, 4} gives 24008. With no
    // task at all it gives 2030 and an empty text.
    const SchemeCase cases[] = {
        {22, 12, {{2, 3}}, "23012", "Szakképzés-fejlesztési program (2.3)", "23_012_Osszegzes.docx"},
        {22, 13, {{2, 1}, {2, 3}}, "23013", "Szakképzés-fejlesztési program (2.3)", "23_013_Osszegzes.docx"},
        {21, 7, {{1, 1}, {2, 2}}, "22007", "Szakképzés-fejlesztési program (2.2)", "22_007_Osszegzes.docx"},
        {21, 8, {{2, 3}, {2, 4}}, "24008", "Szakképzés-fejlesztési program (2.4)", "24_008_Osszegzes.docx"},
        // The first task row belongs to another scheme: Program #1 takes its own.
        {1, 14, {{2, 1}, {1, 2}}, "12014",
         "Eszközbeszerzés helyszíni ellenőrzése (második ütem), Decentralizált szakképzési támogatás (beruházás)",
         "12_014_Osszegzes.docx"},
        {1, 20, {{4, 2}}, "12020", "Éves bevallás utóellenőrzése, Gyakorlati képzés támogatása (korábbi részterület)",
         "12_020_Osszegzes.docx"},
        {3, 10, {{3, 1}}, "35010", "Főtevékenység elszámolása, Főtevékenység keretében nyújtott támogatás", "35_010_Osszegzes.docx"},
        {3, 1234, {{3, 1}}, "351234", "Főtevékenység elszámolása, Főtevékenység keretében nyújtott támogatás", "35_1234_Osszegzes.docx"},
        {21, 30, {}, "2030", "", "2_030_Osszegzes.docx"},
    };
    for (const SchemeCase &c : cases) {
        SCOPED_TRACE(c.fileName);
        addInstitution(c.institutionId, c.tasks);
        SummaryReport report(c.tag);
        ReportProvider provider(report, context(c.institutionId));
        // ASSERT ends the test at the first case whose prepare fails, since its token values would
        // mean nothing.
        ASSERT_OK(report.prepare(provider));
        EXPECT_EQ(provider.tokenValue(QStringLiteral("PRGAZO")).value_or(QString()).toStdString(), c.prgazo);
        EXPECT_EQ(provider.tokenValue(QStringLiteral("PRGSZOVEG")).value_or(QString()).toStdString(), c.taskText);
        // The file name follows the same code and padding as PRGAZO, split by underscores, while
        // the template name stays the same for every tag.
        EXPECT_EQ(report.outputFileName(context(c.institutionId).institutionKey()).toStdString(), c.fileName);
        EXPECT_EQ(report.templateFileName(), "Osszegzes.docx");
    }
}

TEST_P(SummaryReportTest, ATagOfNoMenuItemIsRefused)
{
    addInstitution(5, {{2, 3}});
    // Tag 5 is none of 1, 3, 21 or 22, so prepare must fail with a message that lists the allowed
    // tags.
    SummaryReport report(5);
    ReportProvider provider(report, context(5));
    EXPECT_EQ(report.prepare(provider).message(), "Az összegzésnek nincs ilyen változata: 5 (lehet 1, 3, 21 vagy 22).");
}

TEST_P(SummaryReportTest, OtherTokensAreLeftEmptyWithoutAMessage)
{
    addInstitution(5, {{2, 3}});
    QStringList messages;
    // An unknown token answers an empty string, not <nincs>. INT_CIM joins VAROS and CIM with a
    // comma and a space.
    EXPECT_EQ(answers(22, 5, {"NINCSILYEN", "INT_NEV", "CEG_NEV", "DATUM", "SZEM_NEV", "INT_CIM"}, &messages),
              QStringList({"", "Intézmény 5", "Nadirka Kft", "2011.06.30", "Kovács Katalin", "Kaposvár, Füredi utca 2."}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(", ").toStdString();
}

TEST_P(SummaryReportTest, TheDemoDataShowsEveryCompletionWord)
{
    // Demo data for 20 institutions.
    ASSERT_OK(program::DemoData(db()).write(20));
    // Lists each institution and tag pair that has settlement lines; union drops any duplicate
    // pairs.
    Result<QSqlQuery> lines = db().query(QStringLiteral(
        "select distinct INTEZM_ID, 21 from P21_EBEV union select distinct INTEZM_ID, 22 from P22_EBEV "
        "union select distinct INTEZM_ID, 3 from FT_EBEV"));
    ASSERT_OK(lines);
    QList<QPair<int, int>> summaries;
    while (lines.value().next())
        summaries.append({lines.value().value(0).toInt(), lines.value().value(1).toInt()});
    QSet<QString> words;
    for (const auto &[institutionId, tag] : summaries)
        words.insert(answers(tag, institutionId, {QStringLiteral("ELVEGZES")}).value(0));
    // The set must hold exactly these three words, so the demo data has to contain at least one
    // institution of each kind.
    EXPECT_EQ(words, QSet<QString>({"teljeskörűen elvégzett", "részben elvégzett", "nem elvégzett"}));
}

// The whole summary of demo institution 15 (Program #2 (2.3): four of ten lines checked,
// remarks made but no reply needed, the report corrected) from the program's own template.
TEST_P(SummaryReportTest, DemoInstitutionAgainstTheReference)
{
    // The demo data holds institution 15, whose tag-22 summary is checked here against fixed text
    // and the stored reference.
    ASSERT_OK(program::DemoData(db()).write(20));
    test::TempFolder folder;
    ReportContext c = context(15);
    // The documents go into a temporary folder that is removed with `folder`, and the output path
    // must end in /Doc.
    c.documentDir = folder.filePath(QStringLiteral("Doc"));
    HeadlessProgress progress;
    DocumentMaker maker(c, m_dialogs);
    maker.setProgress(&progress);
    SummaryReport report(22);
    const Result<QString> made = maker.makeDocument(report);
    ASSERT_OK(made);
    // 23_015 is the tag-22 code with institution 15 padded to three digits.
    EXPECT_TRUE(made->endsWith(QStringLiteral("/Doc/23_015_Osszegzes.docx")));
    EXPECT_TRUE(maker.messages().isEmpty()) << maker.messages().join(", ").toStdString();

    const QByteArray body = test::docx::readPart(*made);
    const QString layout = test::docx::layout(body);
    for (const char *expected : {"Ruhaipari Szakiskola", "Eger, Dobó tér 6.", "MIN-31-0120", "részben elvégzett",
                                 "észrevételt tett", "válaszra nem volt szükség", "módosítására szükség volt",
                                 "2. sz.: Az ellenőrzött észrevétele", "4. sz.: A módosított", "Kelt: 2011.06.30",
                                 "Kovács Katalin"})
        EXPECT_TRUE(layout.contains(QString::fromUtf8(expected))) << expected << " in " << layout.toStdString();
    // Any '{' left in the layout fails the test, so no brace-marked text may survive from the
    // template.
    EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();
    EXPECT_EQ(test::docx::layout(test::docx::readPart(*made, QStringLiteral("word/footer1.xml"))), "Összegzés – 23015→1. oldal");

    // The normalized body is what gets compared and stored, not the raw bytes.
    const QByteArray actual = test::docx::normalized(body);
    const QString goldenPath = goldenDir + QStringLiteral("/osszegzes-23-015.xml");
    // In update mode the reference is rewritten and the test returns without comparing.
    if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
        QFile out(goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
        out.write(actual);
        return;
    }
    QFile in(goldenPath);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << goldenPath.toStdString()
                                              << " (run with ZORVAT_UPDATE_GOLDEN=1)";
    EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(in.readAll()));
}

ZORVAT_INSTANTIATE_ENGINES(SummaryReportTest);

} // namespace
