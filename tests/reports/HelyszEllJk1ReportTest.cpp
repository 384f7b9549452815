// The Program #1Volt inspection report: the line codes, the completion and conclusion
// texts, every condition's truth table, MELL with MR nested and MELLSSZ, on small
// institutions filled through a test template; the demo institution's document against
// its stored reference (tests/data/reports/golden; after an intended change run once with
// ZORVAT_UPDATE_GOLDEN=1 and review the difference); and the report made by zorvat-cli.
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/HeadlessProgress.h>
#include <db/NextId.h>
#include <docgen/DocumentMaker.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <schemes/p1volt/HelyszEllJk1Report.h>
#include <schemes/p1volt/P1VoltReferenceData.h>

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace zorvat;
using namespace zorvat::docgen;
using zorvat::p1volt::HelyszEllJk1Report;

namespace {

const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

// lineLabel prints a digit code with a dot and turns a trailing letter of either case into lower
// case after a dot, so 13A and 13a both give 13.a. Codes in the second row look much like those in
// the first, such as 1, 11, 5A, 131 and A1B, but still give no label. The empty string and the
// overall code _O give none either.
TEST(HelyszEllJk1Codes, LineCodesNameTheirLines)
{
    const std::pair<const char *, const char *> cases[] = {
        {"9", "9."}, {"10", "10."}, {"24", "24."}, {"25", "25."}, {"13A", "13.a."}, {"13a", "13.a."}, {"31B", "31.b."},
        {"_O", nullptr}, {"1", nullptr}, {"11", nullptr}, {"5A", nullptr}, {"A1B", nullptr}, {"131", nullptr}, {"", nullptr},
    };
    for (const auto &[code, label] : cases) {
        const std::optional<QString> l = HelyszEllJk1Report::lineLabel(QString::fromLatin1(code));
        if (label)
            EXPECT_EQ(l.value_or(QStringLiteral("-")), QString::fromLatin1(label)) << code;
        else
            EXPECT_FALSE(l.has_value()) << code;
    }
    // _O has no line label yet is recognised as the overall figure, which
    // OverallFigureAndConclusionWhereverHellOStands shows is summed from several lines rather than
    // read from one.
    EXPECT_TRUE(HelyszEllJk1Report::isOverall(QStringLiteral("_O")));
}

TEST(HelyszEllJk1Codes, CompletionTexts)
{
    struct Case {
        int lines, inspected;
        const char *text, *detail;
    };
    // Each case is (lines, inspected). All inspected gives the complete text with an empty detail,
    // some gives the partial text with the list introduction, and none gives the failure text with
    // the reasons introduction. The last case, 0 of 0, counts as complete rather than failed.
    for (const Case &c : {Case{30, 30, "teljeskörűen elvégezte", ""},
                          Case{30, 12, "részben tudta elvégezni", "Nem kerültek ellenőrzésre a bevallás következőkben felsorolt sorai: "},
                          Case{30, 0, "nem tudta elvégezni.", "A helyszíni ellenőrzés meghiúsulásának okai: "},
                          Case{0, 0, "teljeskörűen elvégezte", ""}}) {
        EXPECT_EQ(HelyszEllJk1Report::completionText(c.lines, c.inspected), QString::fromUtf8(c.text));
        EXPECT_EQ(HelyszEllJk1Report::completionDetail(c.lines, c.inspected), QString::fromUtf8(c.detail));
    }
}

TEST(HelyszEllJk1Codes, ConclusionTexts)
{
    // The sign picks the wording. A negative figure prints its magnitude with a space as thousands
    // separator (−1234 → "1 234") in the first text, a positive one goes into the second, and zero
    // gives a text with no number at all.
    EXPECT_EQ(HelyszEllJk1Report::conclusionText(-1234), QString::fromUtf8("1 234 eFt ellenőrzött javára járó összegű megállapítást"));
    EXPECT_EQ(HelyszEllJk1Report::conclusionText(5), QString::fromUtf8("5 eFt ellenőrzött által befizetendő összegű megállapítást"));
    EXPECT_EQ(HelyszEllJk1Report::conclusionText(0), QString::fromUtf8("számszerűsített megállapítást nem"));
}

class HelyszEllJk1ReportTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }
    test::RecordingDialogs dialogs;

    // Every row the fixture writes uses this id, and it reappears zero-padded in the output file
    // name, 40 → 040.
    static constexpr int institution = 40;

    // Each test starts from one institution with an EBEV row per catalogue line, all zero and
    // uninspected. Any line a test does not set therefore exists and reads 0, and deleting a row
    // is what makes its tokens fail.
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), institution},
                                                         {QStringLiteral("NEV"), QStringLiteral("Próba Kft.")},
                                                         {QStringLiteral("VAROS"), QStringLiteral("Eger")},
                                                         {QStringLiteral("CIM"), QStringLiteral("Fő út 2.")},
                                                         {QStringLiteral("SZERZSZ1"), QStringLiteral("SZH-40")}}));
        for (const p1volt::CatalogueLine &l : p1volt::catalogueLines())
            ASSERT_OK(db().insert(QStringLiteral("EBEV"), {{QStringLiteral("INTEZM_ID"), institution},
                                                          {QStringLiteral("EBEVSZOV_ID"), l.id},
                                                          {QStringLiteral("ELLENORZOTT"), 0}}));
    }

    /// ELFOG and HELL of a line (recalcEBEV gives ELLENORZENDO = ELFOG, HELLELFOG = + HELL).
    void setLine(int line, double accepted, double difference = 0, bool inspected = false)
    {
        // Only the raw inputs are written, because ELLENORZENDO and HELLELFOG come from the
        // report's recalculation. Every call rewrites ELFOG, HELL and ELLENORZOTT together, so
        // calling it again without a difference resets HELL to 0 and unmarks the line.
        ASSERT_OK(db().execute(QStringLiteral("update EBEV set ELFOG=:E, HELL=:H, ELLENORZOTT=:C where INTEZM_ID=:I and EBEVSZOV_ID=:L"),
                               {{QStringLiteral("E"), accepted}, {QStringLiteral("H"), difference}, {QStringLiteral("C"), inspected ? 1 : 0},
                                {QStringLiteral("I"), institution}, {QStringLiteral("L"), line}}));
    }

    void setInstitution(const QString &column, const QVariant &value)
    {
        // The column name is pasted into the SQL text rather than bound, so only the fixed column
        // names used by these tests go through here.
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set %1=:V where ID=:I").arg(column),
                               {{QStringLiteral("V"), value}, {QStringLiteral("I"), institution}}));
    }

    void addFinding(int line, double objected, const QString &document, int sequence)
    {
        // BIZSZAM is what the nested findings table prints. KIFOGOSSZEG decides whether the line
        // gets a section: a line whose only finding is zero gets none.
        ASSERT_OK(db::insertWithNextId(db(), QStringLiteral("MEGALLAP"), institution,
                                       {{QStringLiteral("INTEZM_ID"), institution}, {QStringLiteral("EBEVSZOV_ID"), line},
                                        {QStringLiteral("MEGALLAPMOD_ID"), 1}, {QStringLiteral("BIZSZAM"), document},
                                        {QStringLiteral("KIFOGOSSZEG"), objected}, {QStringLiteral("SORSZAM"), sequence},
                                        {QStringLiteral("FELJEGYZES"), 0}, {QStringLiteral("GEPI"), 0}})
                      .status());
    }

    void addWorkshop(bool certified)
    {
        // VANKAMTAN 1 or 0 drives the KAMMEGVAN pair and the KAMHIANY figure in the conditions and
        // findings tests.
        ASSERT_OK(db().insert(QStringLiteral("TANMUHELY"), {{QStringLiteral("INTEZM_ID"), institution},
                                                            {QStringLiteral("NEV"), QStringLiteral("Műhely")},
                                                            {QStringLiteral("VANKAMTAN"), certified ? 1 : 0}}));
    }

    /// The document of a template made of one paragraph per text, as layout text; the
    /// messages and the error, if any, through the out-parameters.
    QString fill(const QStringList &paragraphs, QString *error = nullptr)
    {
        // Each text becomes its own paragraph, so the results come back joined by ¶ in the layout
        // text.
        QString body;
        for (const QString &text : paragraphs)
            body += test::docx::p({text});
        return fillBody(body, error);
    }

    QString fillBody(const QString &body, QString *error = nullptr)
    {
        // A fresh temporary folder per call means each document is made from exactly this
        // template, and the output lands in its Doc subfolder.
        test::TempFolder folder;
        QDir().mkpath(folder.filePath(QStringLiteral("Template")));
        test::docx::write(folder.filePath(QStringLiteral("Template/HelyszEllJk1.docx")), test::docx::document(body));
        ReportContext c;
        c.database = &db();
        c.institutionId = institution;
        c.userName = QStringLiteral("Ellenőr Elek");
        c.today = QDate(2008, 6, 2);
        c.templateDir = folder.filePath(QStringLiteral("Template"));
        c.documentDir = folder.filePath(QStringLiteral("Doc"));
        DocumentMaker maker(c, dialogs);
        HelyszEllJk1Report report;
        const Result<QString> made = maker.makeDocument(report);
        // Messages are saved before the failure check, so a test can read them whether or not the
        // document was made.
        m_messages = maker.messages();
        // On failure the result is an empty string and the message goes to error only when the
        // caller passed one. MissingLineStopsTheDocument checks that empty return.
        if (!made) {
            if (error)
                *error = made.message();
            return {};
        }
        // The name ends in the institution id padded to three digits. This check is non-fatal, so
        // a wrong name still lets the layout be compared.
        EXPECT_TRUE(made->endsWith(QStringLiteral("/Doc/11_040_HelyszEllJk.docx"))) << made->toStdString();
        return test::docx::layout(test::docx::readPart(*made));
    }

    QStringList m_messages;
};

TEST_P(HelyszEllJk1ReportTest, LineTokensReadTheirLinesAfterRecalculation)
{
    // ELFOG 300 with HELL −20 gives ELLENORZENDO 300 and HELLELFOG 280; the trailing comments are
    // the printed labels of these catalogue ids.
    setLine(25, 300, -20);  // 9.
    setLine(30, 40, 5);     // 13.a.
    setLine(37, 1000);      // 24.
    setLine(38, 100, 30);   // 25.
    // Upper- and lower-case suffixes read the same row, so HELLELFOG13A and HELLELFOG13a both give
    // 40 + 5 = 45.
    const QString doc = fill({QStringLiteral("{ELLENORZENDO9}|{HELLELFOG9}|{HELL9}"),
                              QStringLiteral("{HELLELFOG13A}|{HELLELFOG13a}|{HELL13A}|{ELLENORZENDO13a}"),
                              QStringLiteral("{ELLENORZENDO24}|{HELLELFOG25}|{HELL25}")});
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
    // Numbers print with a space as thousands separator (1000 → "1 000"), and negatives keep their
    // minus sign, as HELL9 shows.
    EXPECT_EQ(doc, QStringLiteral("300|280|-20¶45|45|5|40¶1 000|130|30"));
}

TEST_P(HelyszEllJk1ReportTest, OverallFigureAndConclusionWhereverHellOStands)
{
    // 11.b. is the sum of 4., 9., 10., 11.a.: 9. = 300 → 280 after the inspection.
    setLine(25, 300, -20);
    setLine(37, 1000);
    setLine(38, 100, 30);
    // Overall: −(11.b.) + 24. + 25. = −300 + 1000 + 100 = 800 before, −280 + 1000 + 130 = 850 after: D = 50.
    const QString expected = QStringLiteral("800|850|50¶50 eFt ellenőrzött által befizetendő összegű megállapítást");
    // The overall before, after and difference print first, and the conclusion in the next
    // paragraph is worded from that difference of 50.
    EXPECT_EQ(fill({QStringLiteral("{ELLENORZENDO_O}|{HELLELFOG_O}|{HELL_O}"), QStringLiteral("{VEGKOV1}")}), expected);
    // VEGKOV1 before HELL_O, and without it.
    EXPECT_EQ(fill({QStringLiteral("{VEGKOV1}"), QStringLiteral("{HELL_O}")}),
              QStringLiteral("50 eFt ellenőrzött által befizetendő összegű megállapítást¶50"));
    EXPECT_EQ(fill({QStringLiteral("{VEGKOV1}")}), QStringLiteral("50 eFt ellenőrzött által befizetendő összegű megállapítást"));
    setLine(38, 100, -1304); // after: −280 + 1000 − 1204 = −484: D = −1 284
    EXPECT_EQ(fill({QStringLiteral("{VEGKOV1}")}), QString::fromUtf8("1 284 eFt ellenőrzött javára járó összegű megállapítást"));
    // Setting 9. and 25. again without a difference clears HELL, so before and after agree, D is 0
    // and the conclusion drops the figure.
    setLine(25, 300);
    setLine(38, 100);
    EXPECT_EQ(fill({QStringLiteral("{VEGKOV1}")}), QString::fromUtf8("számszerűsített megállapítást nem"));
}

TEST_P(HelyszEllJk1ReportTest, MissingLineStopsTheDocument)
{
    // Removing the row of 9. (catalogue id 25) leaves that line with no data for this institution.
    ASSERT_OK(db().execute(QStringLiteral("delete from EBEV where INTEZM_ID=:I and EBEVSZOV_ID=25"), {{QStringLiteral("I"), institution}}));
    QString error;
    // The whole document is refused rather than printed with an empty cell: fill returns empty and
    // the error names the line's label.
    EXPECT_TRUE(fill({QStringLiteral("{HELLELFOG9}")}, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("Nem létező EBEV sor: 9."));
    error.clear();
    // A code with no catalogue line fails the same way, with its label built from the code, 77X →
    // 77.x. The error was cleared first, so the check sees only this call's message.
    fill({QStringLiteral("{HELLELFOG77X}")}, &error);
    EXPECT_EQ(error, QStringLiteral("Nem létező EBEV sor: 77.x."));
}

TEST_P(HelyszEllJk1ReportTest, CompletionFromTheInspectedLines)
{
    // Nothing inspected.
    EXPECT_EQ(fill({QStringLiteral("{ELVEGZES1}|{ELVEGZES2}"), QStringLiteral("{D NEMVOLTELVEGEZVE}x{D END}y")}),
              QString::fromUtf8("nem tudta elvégezni.|A helyszíni ellenőrzés meghiúsulásának okai: ¶y"));
    // One inspected line out of many makes the completion partial and NEMVOLTELVEGEZVE false, so x
    // is kept.
    setLine(1, 10, 0, true);
    EXPECT_EQ(fill({QStringLiteral("{ELVEGZES1}"), QStringLiteral("{D NEMVOLTELVEGEZVE}x{D END}y")}),
              QString::fromUtf8("részben tudta elvégezni¶xy"));
    // Only lines without SZAMITOTT are marked, yet the complete text follows. Lines with SZAMITOTT
    // set therefore do not count toward the completion, and ELVEGZES2 turns empty.
    ASSERT_OK(db().execute(QStringLiteral("update EBEV set ELLENORZOTT=1 where INTEZM_ID=:I and EBEVSZOV_ID in "
                                          "(select ID from EBEVSZOV where coalesce(SZAMITOTT, 0)=0)"),
                           {{QStringLiteral("I"), institution}}));
    EXPECT_EQ(fill({QStringLiteral("{ELVEGZES1}|{ELVEGZES2}")}), QString::fromUtf8("teljeskörűen elvégezte|"));
}

TEST_P(HelyszEllJk1ReportTest, ConditionsTruthTables)
{
    // Each condition as T or F: a true condition removes its block ("F"), a false one keeps it.
    QStringList names{QStringLiteral("NEMVOLTATIR"), QStringLiteral("NEMVOLT13"), QStringLiteral("NEMVOLT14"), QStringLiteral("NEMVOLT15"),
                      QStringLiteral("VOLTELTERES"), QStringLiteral("NEMVOLTELTERES"), QStringLiteral("KAMMEGVAN"), QStringLiteral("!KAMMEGVAN"),
                      QStringLiteral("ADATVALT"), QStringLiteral("ADATNEMVALT"), QStringLiteral("VOLTKOZTART"), QStringLiteral("!VOLTKOZTART")};
    // Each condition becomes {D name}F{D END}T|. A kept block yields FT, which truth() turns into
    // F, while a removed block leaves T, so T reads as a true condition. The twelve results stay
    // aligned by index for section().
    QString probe;
    for (const QString &name : names)
        probe += QStringLiteral("{D %1}F{D END}T").arg(name) + QLatin1Char('|');
    auto truth = [&] { return fill({probe}).replace(QStringLiteral("FT"), QStringLiteral("F")); };
    // Nothing declared, no workshops: 9. is 0, so the chamber certificates are not there.
    EXPECT_EQ(truth(), QStringLiteral("T|T|T|T|F|T|F|T|F|T|F|T|"));
    setLine(68, 3);             // 31.6.
    setLine(30, 0);             // 13.a. stays 0, 13.b. and 13.c. add up
    setLine(31, 5);
    setLine(32, -5);
    setLine(33, 7);             // 14.
    setLine(34, 2, 1);          // 15. with a difference
    setLine(25, 100);           // 9.
    setInstitution(QStringLiteral("VOLTSZERZVALT"), 1);
    setInstitution(QStringLiteral("VOLTKOZTART"), 1);
    // After these settings every value flips except NEMVOLT13, which stays T with 13.a. at 0 and 5
    // and −5 on its other two lines. Each complementary pair still reads opposite.
    EXPECT_EQ(truth(), QStringLiteral("F|T|F|F|T|F|T|F|T|F|T|F|"));
    // A workshop without a certificate; then 9. below half prints "0".
    addWorkshop(true);
    addWorkshop(false);
    // Fields 6 and 7 are KAMMEGVAN and !KAMMEGVAN. One uncertified workshop makes KAMMEGVAN false
    // even with a certified one beside it.
    EXPECT_EQ(truth().section(QLatin1Char('|'), 6, 7), QStringLiteral("F|T"));
    ASSERT_OK(db().execute(QStringLiteral("delete from TANMUHELY where VANKAMTAN=0")));
    // With only the certified workshop left and 9. at 100, the certificate condition holds again.
    EXPECT_EQ(truth().section(QLatin1Char('|'), 6, 7), QStringLiteral("T|F"));
    // 0.4 is below half and prints 0, and KAMMEGVAN turns false just as with 9. at 0 in the first
    // table.
    setLine(25, 0.4);
    EXPECT_EQ(truth().section(QLatin1Char('|'), 6, 7), QStringLiteral("F|T"));
    // The temporary redirection flag alone keeps NEMVOLTATIR false.
    setLine(68, 0);
    setInstitution(QStringLiteral("VOLTIDEIGLATIR"), 1);
    EXPECT_EQ(truth().section(QLatin1Char('|'), 0, 0), QStringLiteral("F"));
    setInstitution(QStringLiteral("VOLTIDEIGLATIR"), 0);
    EXPECT_EQ(truth().section(QLatin1Char('|'), 0, 0), QStringLiteral("T"));
}

TEST_P(HelyszEllJk1ReportTest, UnknownTokensAndConditionsAreReported)
{
    // An unknown token prints nothing and an unknown condition keeps its block (c stays), so the
    // document is still made. With no workshops KAMHIANY prints 0.
    EXPECT_EQ(fill({QStringLiteral("a{NINCS}b{D NINCSILYEN}c{D END}d|{KAMHIANY}")}), QStringLiteral("abcd|0"));
    // Both unknowns are reported in template order, each with its own message form.
    EXPECT_EQ(m_messages, QStringList({QStringLiteral("Doc változó nincs meg: NINCS"), QStringLiteral("NINCSILYEN???")}));
}

TEST_P(HelyszEllJk1ReportTest, FindingsSectionsNestTheirFindings)
{
    // Only a nonzero KIFOGOSSZEG opens a section: 13.a., 9. and 24. get one, while 14. with only a
    // zero finding does not.
    addFinding(30, -10, QStringLiteral("B2"), 2);   // 13.a.
    addFinding(30, 0, QStringLiteral("B1"), 1);
    addFinding(25, -5, QStringLiteral("C1"), 3);    // 9.
    addFinding(33, 0, QStringLiteral("Z1"), 4);     // 14.: only zero findings, no section
    addFinding(37, 7, QStringLiteral("D1"), 5);     // 24.
    addWorkshop(true);
    addWorkshop(false);
    // Sections are numbered by MELLSSZ from 3 and come out as 13.a., 24., 9., which is not numeric
    // line order. KAMHIANY prints 1 with one uncertified workshop of two.
    EXPECT_EQ(fill({QStringLiteral("{P MELL NEXT}{MELLSSZ}:{F MELL.CIMKE}"), QStringLiteral("{KAMHIANY}")}),
              QStringLiteral("3:13.a.¶4:24.¶5:9.¶1"));
    // A table row per line with every finding of the line, zero ones too, in its cell.
    const QString row = QStringLiteral("<w:tr><w:tc><w:p><w:r><w:t>{T MELL NEXT}{MELLSSZ}. {F MELL.CIMKE}</w:t></w:r></w:p></w:tc>"
                                       "<w:tc><w:p><w:r><w:t>{P MR NEXT}{F MR.BIZSZAM}</w:t></w:r></w:p></w:tc></w:tr>");
    // The row template yields one tr per section, and its second cell one paragraph per finding of
    // that section. The zero finding B1 therefore shows here although it opened no section on its
    // own, and it precedes B2 even though B2 was added first.
    EXPECT_EQ(fillBody(QStringLiteral("<w:tbl>") + row + QStringLiteral("</w:tbl>")),
              QStringLiteral("<tbl><tr>|3. 13.a.|B1¶B2</tr><tr>|4. 24.|D1</tr><tr>|5. 9.|C1</tr></tbl>"));
}

// Instantiates the parameterised tests for the database engines the macro names, so every
// expectation must hold on each of them.
ZORVAT_INSTANTIATE_ENGINES(HelyszEllJk1ReportTest);

} // namespace

namespace {

class HelyszEllJk1DemoTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }
    test::RecordingDialogs dialogs;
};

// The itemised demo institution (11): changed lines, findings on three lines, workshops
// with and without a certificate, data changes.
TEST_P(HelyszEllJk1DemoTest, DemoInstitutionAgainstTheReference)
{
    // The whole demo data set is written, and the report below reads institution 11 from it.
    ASSERT_OK(program::DemoData(db()).write(20));
    test::TempFolder folder;
    ReportContext c;
    c.database = &db();
    c.institutionId = 11;
    c.userName = QStringLiteral("Kovács Katalin");
    c.today = QDate(2008, 6, 30);
    c.templateDir = templateDir;
    c.documentDir = folder.filePath(QStringLiteral("Doc"));
    HeadlessProgress progress;
    DocumentMaker maker(c, dialogs);
    maker.setProgress(&progress);
    HelyszEllJk1Report report;
    const Result<QString> made = maker.makeDocument(report);
    ASSERT_OK(made);
    EXPECT_TRUE(made->endsWith(QStringLiteral("/Doc/11_011_HelyszEllJk.docx"))) << made->toStdString();
    EXPECT_TRUE(maker.messages().isEmpty()) << maker.messages().join(QLatin1Char('\n')).toStdString();

    const QByteArray body = test::docx::readPart(*made);
    const QString layout = test::docx::layout(body);
    // No opening brace left means every token in the real template was replaced.
    EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();
    // The spot checks give a readable failure before the whole-document comparison.
    for (const char *expected : {"Nyomdaipari Kft.", "SZH-2007/011", "teljeskörűen elvégezte", "3. 13.a. sor", "Kelt: Dunaújváros, 2008.05.14"})
        EXPECT_TRUE(layout.contains(QString::fromUtf8(expected))) << expected;

    const QString goldenPath = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden/helyszelljk1-11-011.xml");
    // The normalized XML, not the raw part, is compared, so the reference depends only on what
    // normalized keeps.
    const QByteArray actual = test::docx::normalized(body);
    // With ZORVAT_UPDATE_GOLDEN=1 the reference is overwritten and the test returns without
    // comparing, so such a run passes by construction.
    if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
        QFile out(goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
        out.write(actual);
        return;
    }
    QFile in(goldenPath);
    // A missing reference is a fatal failure whose message names the variable to set.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << goldenPath.toStdString() << " (run with ZORVAT_UPDATE_GOLDEN=1)";
    EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(in.readAll()));
}

ZORVAT_INSTANTIATE_ENGINES(HelyszEllJk1DemoTest);

// zorvat-cli document HelyszEllJk1: a program folder with the demo data and the build's
// template.
TEST(HelyszEllJk1Command, MakesTheReportHeadlessly)
{
    // The temporary home holds only a copy of the build's template, and the command writes Doc
    // under it.
    test::TempFolder home;
    QDir().mkpath(home.filePath(QStringLiteral("Template")));
    ASSERT_TRUE(QFile::copy(templateDir + QStringLiteral("/HelyszEllJk1.docx"), home.filePath(QStringLiteral("Template/HelyszEllJk1.docx"))));
    auto run = [&](const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child runs under a fixed UTF-8 locale, so non-ASCII output reads back intact through
        // fromUtf8.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZORVAT_CLI), QStringList{QStringLiteral("--home"), home.path()} + arguments);
        // Allows up to 120 seconds; on a non-zero exit the child's stderr is printed.
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        // The command prints the made path on stdout, and trimming drops the trailing newline.
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    // The demo command runs first on the same --home folder, so the document call then finds
    // institution 19 there.
    run({QStringLiteral("demo")});
    const QString path = run({QStringLiteral("document"), QStringLiteral("HelyszEllJk1"), QStringLiteral("--institution"), QStringLiteral("19")});
    // 19 appears padded to 019 in the file name.
    EXPECT_EQ(path, home.filePath(QStringLiteral("Doc/11_019_HelyszEllJk.docx")));
    EXPECT_TRUE(test::docx::layout(test::docx::readPart(path)).contains(QStringLiteral("Szociális Szakiskola")));
}

} // namespace
