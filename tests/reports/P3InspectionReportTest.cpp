// The Program #3 inspection report: its texts as tables of cases, the settlement figures
// of the FO codes, the tokens and conditions filled from small templates on both engines
// (the conclusion wherever "FO3_O3" stands, both spellings of the date and place tokens,
// the reasons of non-eligibility, the headcount test of every profession, unknown names),
// a demo institution's report against a stored reference (tests/data/reports/golden;
// after an intended change run once with ZORVAT_UPDATE_GOLDEN=1 and review the
// difference), and the report made by zorvat-cli.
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
#include <schemes/p3/P3InspectionReport.h>
#include <schemes/p3/P3ReferenceData.h>

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace zorvat;
using namespace zorvat::docgen;
using zorvat::p3::P3InspectionReport;
using zorvat::p3::P3ReportFigures;

namespace {

const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

// conclusionText: 0 gives the no-finding text. A negative amount is written without its sign, as
// in the inspected party's favour; a positive one is written as payable by it. vatText picks its
// text by code.
TEST(P3InspectionReportTextTest, ConclusionVatAndParagraphs)
{
    EXPECT_EQ(P3InspectionReport::conclusionText(0), QStringLiteral("pénzforgalommal járó számszerűsített megállapítást nem"));
    // -1234 is printed as 1 234: the sign is dropped and thousands are split by a space.
    EXPECT_EQ(P3InspectionReport::conclusionText(-1234),
              QStringLiteral("1 234 Ft ellenőrzött javára járó összegű megállapítást"));
    EXPECT_EQ(P3InspectionReport::conclusionText(5), QStringLiteral("5 Ft ellenőrzött által befizetendő összegű megállapítást"));

    EXPECT_EQ(P3InspectionReport::vatText(1501), QStringLiteral("van"));
    EXPECT_EQ(P3InspectionReport::vatText(1502), QStringLiteral("nincs"));
    EXPECT_EQ(P3InspectionReport::vatText(1503), QStringLiteral("nincs, de arányosítás történik"));
    // 0 is not one of the codes and gets the same text as 1503.
    EXPECT_EQ(P3InspectionReport::vatText(0), QStringLiteral("nincs, de arányosítás történik"));

    // Only the endings of the long workshop texts are pinned.
    EXPECT_TRUE(P3InspectionReport::workshopText(true).endsWith(QStringLiteral("az oktatási idővel arányos volt.")));
    EXPECT_TRUE(P3InspectionReport::workshopText(false).endsWith(QStringLiteral("de ezek összegeinél eltéréseket találtunk.")));
    EXPECT_EQ(P3InspectionReport::toolText(true), QStringLiteral("Az Összesített elszámolásban kimutatott szerszámköltség a képzést szolgálta"));
    EXPECT_TRUE(P3InspectionReport::toolText(false).startsWith(QStringLiteral("Az Összesített elszámolásba kimutatott szerszámköltség egyes")));

    EXPECT_EQ(P3InspectionReport::headcountText(true), QStringLiteral("Az ellenőrzés időpontjában támogatással érintett létszám van."));
    EXPECT_EQ(P3InspectionReport::headcountText(false),
              QStringLiteral("Az ellenőrzés időpontjában nem minden szakmában van támogatással érintett létszám."));
    // The way of separation is appended only when records are kept. With false, the second
    // argument is not printed at all.
    EXPECT_EQ(P3InspectionReport::separateRecordsText(true, QStringLiteral("Külön főkönyvi számlán")),
              QStringLiteral("Az ellenőrzött a támogatás és az önrész felhasználásáról elkülönített nyilvántartást vezet. "
                             "Az elkülönítés módja: Külön főkönyvi számlán"));
    EXPECT_EQ(P3InspectionReport::separateRecordsText(false, QStringLiteral("x")),
              QStringLiteral("Az ellenőrzött a támogatás és az önrész felhasználásáról elkülönített nyilvántartást nem vezetett."));
}

// The material-cost paragraph: the first matching of five rules, as a truth table.
TEST(P3InspectionReportTextTest, MaterialParagraphTakesTheFirstMatchingRule)
{
    const QString rule1 = QStringLiteral("Az Összesített elszámolásban anyagköltségként elszámolt számlák az ellenőrzött nyilatkozata alapján "
                                         "csak a gyakorlati képzés érdekében beszerezett anyagokat tartalmaztak, anyagköltség megtérülést "
                                         "nem tapasztaltunk.");
    const QString rule2 = QStringLiteral("Az Összesített elszámolásban anyagköltségként elszámolt számlák az ellenőrzött nyilatkozata alapján "
                                         "csak a gyakorlati képzés érdekében beszerezett anyagokat tartalmaztak, azonban volt 12 500 Ft "
                                         "összegű anyagköltség megtérülés.");
    const QString rule3 = QStringLiteral("Az Összesített elszámolásban anyagköltségként elszámolt számlák, az ellenőrzött nyilatkozata "
                                         "alapján egyes esetekben nem a gyakorlati képzés érdekében beszerzett anyagokat tartalmaztak, "
                                         "anyagköltség megtérülést nem tapasztaltunk.");
    const QString rule4 = QStringLiteral("Az Összesített elszámolásban kimutatott egyes anyagköltségek az ellenőrzés megállapításai szerint "
                                         "nem az elszámolásban megjelölt szakma gyakorlati képzésével függnek össze, illetve nem "
                                         "minősülnek anyagköltségnek.");
    const QString rule5 = QStringLiteral("Az Összesített elszámolásban anyagköltségként elszámolt számlák, az ellenőrzött nyilatkozata "
                                         "alapján egyes esetekben nem a gyakorlati képzés érdekében beszerzett anyagokat tartalmaztak, "
                                         "illetve az ellenőrzés megállapítása szerint nem minősültek anyagköltségnek, azonban volt "
                                         "12 500 Ft összegű anyagköltség megtérülés.");
    // text refers to one of the rule strings above, which live until the loop ends.
    struct Case {
        bool practicalOnly;
        bool recovery;
        bool reached;
        const QString &text;
    };
    // Read off the table: with practicalOnly and no recovery, reached picks rule 1 or rule 4.
    // Otherwise reached changes nothing: recovery selects rule 2 or 5, and no recovery without
    // practicalOnly gives rule 3. The 12500 passed below is printed in rules 2 and 5 as 12 500 Ft.
    const Case cases[] = {
        {true, false, true, rule1},  {true, false, false, rule4}, {true, true, true, rule2},   {true, true, false, rule2},
        {false, false, true, rule3}, {false, false, false, rule3}, {false, true, true, rule5}, {false, true, false, rule5},
    };
    // Streaming the flags prints them as 0 and 1, which names the failing row.
    for (const Case &c : cases)
        EXPECT_EQ(P3InspectionReport::materialText(c.practicalOnly, c.recovery, 12500, c.reached), c.text)
            << c.practicalOnly << c.recovery << c.reached;
}

// FO codes: a line by the code table, the sums O1, O2 and any other O code; a missing line
// or an unknown code names the ID the lookup failed on.
TEST(P3InspectionReportTextTest, FoCodesNameLinesAndSums)
{
    // The figures are built in memory, without a database.
    P3ReportFigures f;
    // Line n: to inspect n × 100, accepted n × 100 + n.
    for (int id : {16, 17, 23, 24, 27, 28, 30, 33, 34, 35, 36, 38, 39, 41, 42})
        f.lines.insert(id, {QString(), id * 100.0, id * 100.0 + id});
    // As the values below show, selector 1 reads the amount to inspect, 2 the accepted amount, and
    // 3 their difference.
    struct Case {
        const char *code;
        int selector;
        double value;
    };
    const Case cases[] = {
        {"14", 1, 1600}, {"14", 2, 1616}, {"14", 3, 16},   {"15", 1, 1700},  {"18a", 2, 2323}, {"18b", 3, 24},
        {"20", 1, 2700}, {"21", 1, 2800}, {"22", 1, 3000}, {"24", 1, 3300},  {"25", 2, 3434},  {"26", 1, 3500},
        {"27", 1, 3800}, {"28", 1, 3900}, {"29a", 9, 41},  {"29b", 1, 4200}, {"O1", 1, 6500},  {"O1", 2, 6565},
        {"O2", 1, 13100}, {"O2", 2, 13231}, {"O3", 1, 6600}, {"O3", 2, 6666}, {"O3", 3, 66}, {"OX", 3, 66},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + std::to_string(c.selector));
        auto v = f.codeValue(QString::fromLatin1(c.code), c.selector);
        ASSERT_TRUE(v.has_value());
        EXPECT_DOUBLE_EQ(*v, c.value);
    }
    // Receives the line the lookup failed on.
    int missing = 0;
    // Code 19 has no line, so the failure names -1.
    EXPECT_FALSE(f.codeValue(QStringLiteral("19"), 1, &missing).has_value());
    EXPECT_EQ(missing, -1);
    f.lines.remove(36);
    EXPECT_FALSE(f.codeValue(QStringLiteral("O3"), 3, &missing).has_value());
    EXPECT_EQ(missing, 36);
    EXPECT_EQ(p3::lineOfCode(QStringLiteral("18A")), -1); // codes are exact
}

/// The report filled from a template of the test's own.
class OwnTemplateReport : public P3InspectionReport {
public:
    // Naming the template lets fill use a document the test has written.
    explicit OwnTemplateReport(const QString &name) { setTemplateName(name); }
};

// Each test gets a database with the program catalogue, plus a temporary folder for the templates
// fill writes and the documents it makes.
class P3InspectionReportTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }

    // This ID appears in PRGAZO after 35, giving 35901.
    static constexpr int institution = 901;

    // fill writes its templates into this folder, so the folder must exist before the first fill.
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        QDir().mkpath(m_folder.filePath(QStringLiteral("Template")));
    }

    // The fixed columns are inserted after more, so they override the same keys in more. HELLDAT33
    // and HELLHELY33 are what the date and place tokens print.
    void insertInstitution(QVariantMap more = {})
    {
        more.insert(QStringLiteral("ID"), institution);
        more.insert(QStringLiteral("NEV"), QStringLiteral("Próba Szakképző Iskola"));
        more.insert(QStringLiteral("VAROS"), QStringLiteral("Szeged"));
        more.insert(QStringLiteral("CIM"), QStringLiteral("Fő tér 1."));
        more.insert(QStringLiteral("HELLDAT33"), QDate(2008, 10, 7));
        more.insert(QStringLiteral("HELLHELY33"), QStringLiteral("Szeged, tanműhely"));
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), more));
        // One FT_EBEV row per catalogue line, none of them inspected, so every FO lookup finds its
        // line. Tests delete rows to make a line go missing.
        for (const p3::CatalogueLine &l : p3::catalogueLines())
            ASSERT_OK(db().insert(QStringLiteral("FT_EBEV"), {{QStringLiteral("INTEZM_ID"), institution},
                                                             {QStringLiteral("FT_EBEVSZOV_ID"), l.id},
                                                             {QStringLiteral("ELLENORZOTT"), 0}}));
    }

    /// The accepted amount (ELFOG) and the finding's difference (HELL) of a line.
    void setLine(int line, double accepted, double difference)
    {
        // Changes only the institution's row for that line. insertInstitution creates the rows, so
        // call it first.
        ASSERT_OK(db().execute(QStringLiteral("update FT_EBEV set ELFOG=:A, HELL=:H where INTEZM_ID=:I and FT_EBEVSZOV_ID=:L"),
                               {{QStringLiteral("A"), accepted}, {QStringLiteral("H"), difference},
                                {QStringLiteral("I"), institution}, {QStringLiteral("L"), line}}));
    }

    /// Fills a template made of the paragraphs; the layout of the result, or the error.
    Result<QString> fill(const QStringList &paragraphs, const QString &name = QStringLiteral("Proba"))
    {
        // Each text becomes one paragraph. The same template file, Proba unless another name is
        // given, is rewritten on each call.
        QString body;
        for (const QString &text : paragraphs)
            body += test::docx::p({text});
        test::docx::write(m_folder.filePath(QStringLiteral("Template/%1.docx").arg(name)), test::docx::document(body));
        ReportContext c;
        c.database = &db();
        c.institutionId = institution;
        c.userName = QStringLiteral("Kovács Katalin");
        // A fixed day keeps the made document independent of the run date.
        c.today = QDate(2008, 10, 20);
        c.templateDir = m_folder.filePath(QStringLiteral("Template"));
        c.documentDir = m_folder.filePath(QStringLiteral("Doc"));
        DocumentMaker maker(c, m_dialogs);
        OwnTemplateReport report(name);
        const Result<QString> made = maker.makeDocument(report);
        // The messages are kept even when making fails, so a test can check both the error and the
        // messages.
        m_messages = maker.messages();
        if (!made)
            return made.error();
        return test::docx::layout(test::docx::readPart(*made));
    }

    test::TempFolder m_folder;
    test::RecordingDialogs m_dialogs;
    QStringList m_messages;
};

// The conclusion is the O3 difference wherever "FO3_O3" stands, or without it; both
// spellings of the date and the place; PRGAZO "35" + key.
TEST_P(P3InspectionReportTest, ConclusionAndTokenSpellings)
{
    insertInstitution();
    setLine(24, 1000, -300);  // 18b.: accepted 700
    setLine(30, 500, 0);
    setLine(23, 2000, -100);  // 18a.
    // O3 difference = (−300) − (−100) = −200.
    const QString conclusion = QStringLiteral("200 Ft ellenőrzött javára járó összegű megállapítást");
    // The conclusion must come out the same whether FO3_O3 stands before VEGKOV33, after it, or
    // not at all. So VEGKOV33 does not depend on the token having been filled first.
    for (const QStringList &paragraphs : {QStringList{QStringLiteral("{VEGKOV33}"), QStringLiteral("{FO3_O3}")},
                                          QStringList{QStringLiteral("{FO3_O3}"), QStringLiteral("{VEGKOV33}")},
                                          QStringList{QStringLiteral("{VEGKOV33}")}}) {
        auto layout = fill(paragraphs);
        ASSERT_OK(layout.status());
        EXPECT_TRUE(layout->contains(conclusion)) << layout->toStdString();
    }
    // All tokens sit in one paragraph, split by |, so the whole line can be compared at once.
    auto layout = fill({QStringLiteral("{KELT33}|{KELT3}|{HHELYSZIN33}|{HHELYSZIN3}|{PRGAZO}|{FO1_18b}|{FO2_18b}|{FO3_O1}")});
    ASSERT_OK(layout.status());
    EXPECT_EQ(*layout, QStringLiteral("2008.10.07|2008.10.07|Szeged, tanműhely|Szeged, tanműhely|35901|1 000|700|-100"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

// A line missing from the settlement stops the document; an unknown token is reported; an
// unknown condition is false without a message.
TEST_P(P3InspectionReportTest, MissingLinesUnknownTokensAndConditions)
{
    insertInstitution();
    ASSERT_OK(db().execute(QStringLiteral("delete from FT_EBEV where INTEZM_ID=:I and FT_EBEVSZOV_ID in (16, 36)"),
                           {{QStringLiteral("I"), institution}}));
    for (const char *token : {"{FO1_14}", "{FO3_O2}", "{FO2_19}"}) {
        auto layout = fill({QString::fromLatin1(token)});
        ASSERT_FALSE(layout.isOk()) << token;
        EXPECT_TRUE(layout.message().startsWith(QStringLiteral("Nem létező EBEV sor: "))) << layout.message().toStdString();
    }
    // The message names the line: 16 for code 14, and -1 for code 19, which has no line at all.
    EXPECT_EQ(fill({QStringLiteral("{FO1_14}")}).message(), QStringLiteral("Nem létező EBEV sor: 16"));
    EXPECT_EQ(fill({QStringLiteral("{FO2_19}")}).message(), QStringLiteral("Nem létező EBEV sor: -1"));

    // Clears the errors the failing fills left in the recorded dialogs before the next fill.
    m_dialogs.errors.clear();
    // An unknown token is left empty (a and b join as ab) and is reported. An unknown condition
    // counts as false, so its block stays and nothing is reported.
    auto layout = fill({QStringLiteral("a{NINCSILYEN}b"), QStringLiteral("{D ISMERETLEN}marad"), QStringLiteral("{D END}vége")});
    ASSERT_OK(layout.status());
    // ¶ marks the paragraph breaks in the layout.
    EXPECT_EQ(*layout, QStringLiteral("ab¶marad¶vége"));
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("Doc változó nincs meg: NINCSILYEN")});
}

// The conditions as a truth table over the flags and the figures behind them.
TEST_P(P3InspectionReportTest, ConditionsFollowFlagsAndFigures)
{
    insertInstitution({{QStringLiteral("FT_VOLTSZERZVALT"), 1}, {QStringLiteral("FT_VOLT20E"), 1}, {QStringLiteral("FT_TAMJOG"), 0},
                       {QStringLiteral("FT_MINDMV"), 1}, {QStringLiteral("FT_SZLAEGYEZ"), 0}});
    // The condition names, in the order of the letters a to n they guard.
    const QStringList names{QStringLiteral("NEMVOLTELVEGEZVE"), QStringLiteral("VOLTELTERES"), QStringLiteral("NEMVOLTELTERES"),
                            QStringLiteral("ADATVALT"), QStringLiteral("ADATNEMVALT"), QStringLiteral("FT_VOLT20E"),
                            QStringLiteral("!FT_VOLT20E"), QStringLiteral("!FT_VOLT20E2"), QStringLiteral("FT_TAMJOG"),
                            QStringLiteral("!FT_TAMJOG"), QStringLiteral("FT_MINDMV"), QStringLiteral("!FT_MINDMV"),
                            QStringLiteral("FT_SZLAEGYEZ"), QStringLiteral("!FT_SZLAEGYEZ")};
    // A true condition removes its block: the letters left are those of the false ones.
    auto falseOnes = [&]() {
        // Paragraph i closes the previous block and opens condition i with its letter. A final {D
        // END} closes the last block, so each letter depends on one condition only.
        QStringList paragraphs;
        for (int i = 0; i < names.size(); ++i)
            paragraphs << (i ? QStringLiteral("{D END}") : QString()) + QStringLiteral("{D %1}%2").arg(names[i]).arg(QChar(u'a' + i));
        paragraphs << QStringLiteral("{D END}.");
        auto layout = fill(paragraphs);
        EXPECT_OK(layout.status());
        // The paragraph marks are dropped, so only the surviving letters and the final dot are
        // compared.
        return layout ? QString(*layout).remove(QStringLiteral("¶")) : QString();
    };
    // Nothing inspected, no differences, tools above 20 thousand none missing.
    EXPECT_EQ(falseOnes(), QStringLiteral("b" "e" "g" "i" "l" "m" "."));
    // A line inspected with a difference, a missing tool: VOLTELTERES, !FT_VOLT20E true.
    ASSERT_OK(db().execute(QStringLiteral("update FT_EBEV set ELLENORZOTT=1, ELFOG=10, HELL=-5 where INTEZM_ID=:I and FT_EBEVSZOV_ID=17"),
                           {{QStringLiteral("I"), institution}}));
    // A tool row in FT_VOLT20E with a missing reason; it is what changes !FT_VOLT20E and
    // !FT_VOLT20E2 between the two runs.
    ASSERT_OK(db().insert(QStringLiteral("FT_VOLT20E"), {{QStringLiteral("INTEZM_ID"), institution},
                                                         {QStringLiteral("ESZKOZNEV"), QStringLiteral("Oszlopos fúrógép")},
                                                         {QStringLiteral("ESZKHIANY_ID"), 401}}));
    // Switches every flag the other way: contract change and MINDMV off, TAMJOG and SZLAEGYEZ on.
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set FT_VOLTSZERZVALT=0, FT_VOLT20E=1, FT_TAMJOG=1, FT_MINDMV=0, "
                                          "FT_SZLAEGYEZ=1 where ID=:I"),
                           {{QStringLiteral("I"), institution}}));
    // In the second run a, c, d, h, j, k and n survive. f and g are both gone: FT_VOLT20E stays 1
    // while !FT_VOLT20E turns true with the missing tool row, so the ! form here is not a plain
    // negation of the flag. At the same time, !FT_VOLT20E2 turns false.
    EXPECT_EQ(falseOnes(), QStringLiteral("a" "c" "d" "h" "j" "k" "n" "."));
}

// NEMJOGSZOV lists the failing checks of the institution's row; MINDTAMLETSZ asks every
// profession for an accepted headcount above 0.
TEST_P(P3InspectionReportTest, EligibilityReasonsAndHeadcountsOfEveryProfession)
{
    // Headcount columns that fail two checks; NEMJOGSZOV writes each failed check as a line. The
    // last reason's line end leaves an empty paragraph, shown as ∅.
    insertInstitution({{QStringLiteral("FT_TEAOR_ID"), QStringLiteral("8042")}, {QStringLiteral("FT_MLETSZ1"), 10},
                       {QStringLiteral("FT_ELETSZ1"), 5}, {QStringLiteral("FT_TLETSZ1"), 34}, {QStringLiteral("FT_MLETSZ2"), 0},
                       {QStringLiteral("FT_ELETSZ2"), 0}, {QStringLiteral("FT_TLETSZ2"), 24}});
    auto layout = fill({QStringLiteral("{NEMJOGSZOV}"), QStringLiteral("{MINDTAMLETSZ}")});
    ASSERT_OK(layout.status());
    // Each reason ends with CR LF, which the document writes as the end of a paragraph.
    EXPECT_EQ(*layout, QStringLiteral("- a tanulószerződéssel rendelkező tanulók (hallgatók) létszám aránya (2007.09.15) 70% alatti¶"
                                      "- a tanulószerződéssel rendelkező tanulók (hallgatók) létszáma (2008.02.15) nem éri el a 25 főt¶"
                                      "∅¶Az ellenőrzés időpontjában nem minden szakmában van támogatással érintett létszám."));

    const QString every = QStringLiteral("Az ellenőrzés időpontjában támogatással érintett létszám van.");
    const QString notEvery = QStringLiteral("Az ellenőrzés időpontjában nem minden szakmában van támogatással érintett létszám.");
    auto profession = [&](const char *okj) {
        ASSERT_OK(db().insert(QStringLiteral("FT_OKTSZAKM"), {{QStringLiteral("INTEZM_ID"), institution},
                                                              {QStringLiteral("OKJ_ID"), QString::fromLatin1(okj)}}));
    };
    // Adds a group of the profession with one period-1 headcount row. Its accepted pupils are
    // total minus notAccepted.
    auto group = [&](const char *okj, int total, int notAccepted) {
        auto id = db().insert(QStringLiteral("FT_OKTCSOP"), {{QStringLiteral("INTEZM_ID"), institution},
                                                             {QStringLiteral("OKJ_ID"), QString::fromLatin1(okj)},
                                                             {QStringLiteral("NEV"), QStringLiteral("csoport")}});
        ASSERT_OK(id.status());
        ASSERT_OK(db().insert(QStringLiteral("FT_LETSZ"), {{QStringLiteral("INTEZM_ID"), institution}, {QStringLiteral("IDOSZAK"), 1},
                                                           {QStringLiteral("FT_OKTCSOP_ID"), *id}, {QStringLiteral("OSSZLETSZ"), total},
                                                           {QStringLiteral("NEMELFLETSZ"), notAccepted}}));
    };
    auto answer = [&]() {
        auto l = fill({QStringLiteral("{MINDTAMLETSZ}")});
        EXPECT_OK(l.status());
        return l ? *l : QString();
    };
    // Worked sequence: with no profession the check fails, and 12 − 2 = 10 accepted passes. A
    // second profession with no group fails, and its group of 4 − 4 = 0 still fails. Adding a
    // group of 3 − 0 = 3 makes it pass again.
    EXPECT_EQ(answer(), notEvery); // no profession at all
    profession("33 5216 01");
    group("33 5216 01", 12, 2);
    EXPECT_EQ(answer(), every);
    profession("31 5211 03");
    EXPECT_EQ(answer(), notEvery); // a profession without groups
    group("31 5211 03", 4, 4);
    EXPECT_EQ(answer(), notEvery); // none of its pupils accepted
    group("31 5211 03", 3, 0);
    EXPECT_EQ(answer(), every);
}

// The lines with findings in ID order, each once, numbered from 4 by MELLSSZ; a line's
// finding counts whatever its amount (the findings nested under each line are in the
// demo report's reference).
TEST_P(P3InspectionReportTest, FindingsSectionsAreNumberedFromFour)
{
    insertInstitution();
    const QList<QPair<int, double>> findings{{34, -100}, {17, 0}, {34, -50}, {9, 1}};
    for (const auto &[line, objected] : findings)
        ASSERT_OK(db::insertWithNextId(db(), QStringLiteral("FT_MEGALL"), institution,
                                       {{QStringLiteral("INTEZM_ID"), institution}, {QStringLiteral("FT_EBEVSZOV_ID"), line},
                                        {QStringLiteral("FT_MEGALLMOD_ID"), 301}, {QStringLiteral("KIFOGOSSZEG"), objected},
                                        {QStringLiteral("FELJEGYZES"), 0}, {QStringLiteral("GEPI"), 0}})
                      .status());
    // {P MELL NEXT} repeats the paragraph once per line with findings. MELLSSZ numbers the
    // repeats, and MELL.CIMKE prints the line's label.
    auto layout = fill({QStringLiteral("{P MELL NEXT}{MELLSSZ}. {F MELL.CIMKE}")});
    ASSERT_OK(layout.status());
    EXPECT_EQ(*layout, QStringLiteral("4. 7.¶5. B15.¶6. D25.")) << layout->toStdString();
}

ZORVAT_INSTANTIATE_ENGINES(P3InspectionReportTest);

} // namespace
