// The Program #1 on-site working paper: the assets grouped under their addresses, the
// plain numbers it prints, its silent unknown tokens, the layout of institution 1, its
// output name, and the whole document of a demo institution against a stored reference
// (tests/data/reports/golden; after an intended change run once with
// ZORVAT_UPDATE_GOLDEN=1 and review the difference).
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/HeadlessProgress.h>
#include <docgen/DocumentMaker.h>
#include <docgen/FieldFormats.h>
#include <docgen/ReportProvider.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <program/ProgramReports.h>
#include <schemes/p1/HEllMPapir4Report.h>

#include <QFile>
#include <QSqlQuery>

using namespace zorvat;
using namespace zorvat::docgen;
using zorvat::p1::HEllMPapir4Report;

namespace {

// Tests HEllMPapir4Report. The fixture inserts institutions into INTEZM, with their task rows in
// FELADAT, and assets into DT_AVB. groups() reads the nested BH and A row commands the way a
// template would. Two plain parameterized suites check formatFieldValue with FloatStyle::Plain
// without touching a database. The name cases show that the template depends on the institution id
// and the output prefix on its task rows. Here the golden comparison reads and writes the
// reference file itself through QFile.
const QString goldenDir = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden");
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

// Receipt is a C string that addAsset turns into a QString. The four address columns are QVariant
// so a case can give NULL (a default QVariant) or an empty text.
struct Asset {
    const char *receipt; ///< AVBSZAM
    QVariant postalCode, town, address, place;
};

class HEllMPapir4ReportTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }

    // The default single task, of type 1 and element 2, gives the output prefix "42" by the rule
    // the name test traces.
    void addInstitution(int id, const QList<QPair<int, int>> &tasks = {{1, 2}})
    {
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"),
                              {{QStringLiteral("ID"), id},
                               {QStringLiteral("NEV"), QStringLiteral("Intézmény %1").arg(id)},
                               {QStringLiteral("VAROS"), QStringLiteral("Kaposvár")},
                               {QStringLiteral("CIM"), QStringLiteral("Füredi utca 2.")},
                               {QStringLiteral("SZERZSZ4"), QStringLiteral("DSZ-4-0%1").arg(id)},
                               {QStringLiteral("HELLDAT4"), QDate(2011, 5, 17)}}));
        // One FELADAT row for each (type, element) pair, in the given order; that order decides
        // which task counts as the first.
        for (const auto &[type, element] : tasks)
            ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), id},
                                                             {QStringLiteral("FLTIPUS_ID"), type},
                                                             {QStringLiteral("FLELEM_ID"), element}}));
    }

    // The base row is built first and `more` is merged into it afterwards. QVariantMap::insert
    // replaces an existing key, so `more` can also override a base column.
    void addAsset(int institutionId, const Asset &a, const QVariantMap &more = {})
    {
        QVariantMap row{{QStringLiteral("INTEZM_ID"), institutionId},
                        {QStringLiteral("AVBSZAM"), QString::fromLatin1(a.receipt)},
                        {QStringLiteral("BHIRSZ"), a.postalCode},
                        {QStringLiteral("BHVAROS"), a.town},
                        {QStringLiteral("BHCIM"), a.address},
                        {QStringLiteral("PONTOSBERHELY"), a.place}};
        for (auto it = more.constBegin(); it != more.constEnd(); ++it)
            row.insert(it.key(), it.value());
        ASSERT_OK(db().insert(QStringLiteral("DT_AVB"), row));
    }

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

    /// The address groups as a template nesting {T A NEXT} in {T BH NEXT} reads them:
    /// "heading: receipt receipt ...".
    QStringList groups(int institutionId, const QString &assetField = QStringLiteral("AVBSZAM"))
    {
        // Each call starts a fresh report and provider, so both loops begin from the first group.
        HEllMPapir4Report report;
        ReportProvider data(report, context(institutionId));
        data.setDialogs(&m_dialogs);
        EXPECT_OK(report.prepare(data));
        QStringList result;
        // Outer NEXT moves to the next address group. Its heading is the postal code, town and
        // address joined by "|" and ended with ":", so a group without an address reads "||:". The
        // inner A loop is expected to yield only the current group's assets and to end at its last
        // one, giving for example "7400|Kaposvár|Füredi utca 2.: A06 A02 A01".
        while (data.rowCommand(QStringLiteral("BH"), QStringLiteral("NEXT")).value_or(false)) {
            QString line = data.fieldValue(QStringLiteral("BH.IRSZ")).value_or(QString()) + QLatin1Char('|')
                           + data.fieldValue(QStringLiteral("BH.VAROS")).value_or(QString()) + QLatin1Char('|')
                           + data.fieldValue(QStringLiteral("BH.CIM")).value_or(QString()) + QLatin1Char(':');
            while (data.rowCommand(QStringLiteral("A"), QStringLiteral("NEXT")).value_or(false))
                line += QLatin1Char(' ') + data.fieldValue(QStringLiteral("A.") + assetField).value_or(QStringLiteral("?"));
            result << line;
        }
        EXPECT_TRUE(data.messages().isEmpty()) << data.messages().join(", ").toStdString();
        return result;
    }

    test::RecordingDialogs m_dialogs;
};

// Assets of three addresses and without one; an address missing as NULL or as an empty
// text is the same missing address, and groups list before the given ones. Within an
// address the exact place orders the assets (none first on both engines), then the receipt.
TEST_P(HEllMPapir4ReportTest, AssetsAreGroupedUnderTheAddressWhereTheyStand)
{
    addInstitution(7);
    addInstitution(8);
    const QVariant none;
    // Entered out of order, so entry order cannot produce the expected lists. A03 (empty texts)
    // and A04 (NULL) share the first group and sort by receipt. In Füredi 7400, A06 has no place
    // and comes before "101. terem" (A02) and "201. terem" (A01). A05 and A08 share a place and
    // sort by receipt. A07 differs only in its postal code, 7401, and forms a group of its own.
    const Asset assets[] = {
        {"A05", "7400", "Kaposvár", "Petőfi utca 2.", "Tanműhely 1"},
        {"A01", "7400", "Kaposvár", "Füredi utca 2.", "201. terem"},
        {"A04", none, none, none, none},
        {"A02", "7400", "Kaposvár", "Füredi utca 2.", "101. terem"},
        {"A06", "7400", "Kaposvár", "Füredi utca 2.", none},
        {"A03", "", "", "", none},
        {"A07", "7401", "Kaposvár", "Füredi utca 2.", "101. terem"},
        {"A08", "7400", "Kaposvár", "Petőfi utca 2.", "Tanműhely 1"},
    };
    for (const Asset &a : assets)
        addAsset(7, a);
    // Another institution's asset at the same address stays off this paper.
    addAsset(8, {"B01", "7400", "Kaposvár", "Füredi utca 2.", "101. terem"});

    EXPECT_EQ(groups(7), QStringList({"||: A03 A04",
                                      "7400|Kaposvár|Füredi utca 2.: A06 A02 A01",
                                      "7400|Kaposvár|Petőfi utca 2.: A05 A08",
                                      "7401|Kaposvár|Füredi utca 2.: A07"}));
    EXPECT_EQ(groups(8), QStringList({"7400|Kaposvár|Füredi utca 2.: B01"}));
}

TEST_P(HEllMPapir4ReportTest, AnInstitutionWithoutAssetsHasNoGroups)
{
    // With no DT_AVB rows the outer NEXT is false at once, so no heading is produced.
    addInstitution(7);
    EXPECT_TRUE(groups(7).isEmpty());
}

// What the asset rows print: the accepted value as a plain number, the quantity as digits,
// the marks of the recorded inspection and the ordinals of the codes.
TEST_P(HEllMPapir4ReportTest, AssetColumnsPrintAsOnThePaper)
{
    addInstitution(7);
    // Two codes in group 99 whose SORSZAM (1 and 2) differs from their ID, so MALL and SZKK
    // printing 1 and 2 shows that the ordinal is printed, not the ID or the name.
    ASSERT_OK(db().insert(QStringLiteral("DT_KODOK"), {{QStringLiteral("ID"), 9901}, {QStringLiteral("CSOPORT"), 99},
                                                       {QStringLiteral("SORSZAM"), 1}, {QStringLiteral("NEV"), QStringLiteral("Működőképes")}}));
    ASSERT_OK(db().insert(QStringLiteral("DT_KODOK"), {{QStringLiteral("ID"), 9902}, {QStringLiteral("CSOPORT"), 99},
                                                       {QStringLiteral("SORSZAM"), 2}, {QStringLiteral("NEV"), QStringLiteral("Részben")}}));
    addAsset(7, {"A01", "7400", "Kaposvár", "Füredi utca 2.", "101. terem"},
             {{QStringLiteral("TELJFIGYERTEK"), 1234567.5}, {QStringLiteral("MENNYISEG"), 1200}, {QStringLiteral("ELOTALALT"), 1},
              {QStringLiteral("HASZNALATBAN"), 1}, {QStringLiteral("FOKSZLAMAS"), 1}, {QStringLiteral("DT_MUSZAKIALL_ID"), 9901},
              {QStringLiteral("DT_SZKHASZN_ID"), 9902}});
    addAsset(7, {"A02", "7400", "Kaposvár", "Füredi utca 2.", "102. terem"},
             {{QStringLiteral("TELJFIGYERTEK"), 0.1 + 0.2}, {QStringLiteral("ELOTALALT"), 0}, {QStringLiteral("HASZNALATBAN"), 0}});
    addAsset(7, {"A03", "7400", "Kaposvár", "Füredi utca 2.", "103. terem"});

    // Each pass prints one asset field for A01, A02 and A03 in place order, joined by spaces; an
    // empty value leaves a trailing space. "1200  " means only A01 has a quantity. For the marks,
    // A01's 1 prints "I", while A02's 0 prints empty, the same as A03's NULL. The report's field
    // names differ from the DT_AVB column names they read, for example ERTEK for TELJFIGYERTEK.
    for (const auto &[field, expected] : QList<QPair<QString, QString>>{{"ERTEK", "7400|Kaposvár|Füredi utca 2.: 1234567.5 0.3 "},
                                                                        {"MENNYISEG", "7400|Kaposvár|Füredi utca 2.: 1200  "},
                                                                        {"ELOTAL", "7400|Kaposvár|Füredi utca 2.: I  "},
                                                                        {"HASZN", "7400|Kaposvár|Füredi utca 2.: I  "},
                                                                        {"NBK", "7400|Kaposvár|Füredi utca 2.: I  "},
                                                                        {"MALL", "7400|Kaposvár|Füredi utca 2.: 1  "},
                                                                        {"SZKK", "7400|Kaposvár|Füredi utca 2.: 2  "}})
        EXPECT_EQ(groups(7, field), QStringList{expected}) << field.toStdString();
}

struct PlainCase {
    const char *what;
    double value;
    const char *expected;
};

// Plain TestWithParam with no database, so these cases run once for each value and not for each
// engine.
class PlainFloat : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainFloat, PrintsAPlainNumber)
{
    const PlainCase &c = GetParam();
    // ERTEK is neither a display-format nor a two-decimal name here, so only the Plain style
    // applies.
    FieldFormats formats;
    formats.floatStyle = FloatStyle::Plain;
    EXPECT_EQ(formatFieldValue(c.value, db::FieldType::Float, QStringLiteral("ERTEK"), formats).toStdString(), c.expected) << c.what;
}

// Traced cases: 999999999999999.9 rounds to fifteen significant digits as 1.00000000000000e15 and
// prints as "1000000000000000". -0.0 prints "0" with no sign, and 1e20 prints all 21 digits with
// no exponent.
INSTANTIATE_TEST_SUITE_P(
    WorkingPaper, PlainFloat,
    ::testing::Values(PlainCase{"whole amount, no thousands separator", 240000.0, "240000"},
                      PlainCase{"decimals kept, trailing zeros dropped", 1234567.50, "1234567.5"},
                      PlainCase{"binary noise stays out", 0.1 + 0.2, "0.3"},
                      PlainCase{"fifteen significant digits", 1.0 / 3.0, "0.333333333333333"},
                      PlainCase{"negative", -12.25, "-12.25"},
                      PlainCase{"zero", 0.0, "0"},
                      PlainCase{"negative zero", -0.0, "0"},
                      PlainCase{"large value without exponent", 1e20, "100000000000000000000"},
                      PlainCase{"small value without exponent", 0.0000125, "0.0000125"},
                      PlainCase{"rounding to fifteen digits carries", 999999999999999.9, "1000000000000000"}));

// The value is a QVariant so the NULL case can pass a default QVariant.
struct NamedCase {
    const char *what;
    QVariant value;
    const char *name;
    const char *expected;
};

class PlainFloatBesideNamedFormats : public ::testing::TestWithParam<NamedCase> {};

// Fields a report formats by name keep their format; NULL is no number at all (an amount
// would read as 0).
TEST_P(PlainFloatBesideNamedFormats, Prints)
{
    const NamedCase &c = GetParam();
    // The Plain style is on, but OSSZEG's ",0 Ft" format and ARANY's two decimals take precedence
    // for those exact names. Example: 1234567.4 under ",0 Ft" prints "1 234 567 Ft", grouped and
    // without decimals.
    FieldFormats formats;
    formats.floatStyle = FloatStyle::Plain;
    formats.displayFormats.insert(QStringLiteral("OSSZEG"), QStringLiteral(",0 Ft"));
    formats.twoDecimalNames << QStringLiteral("ARANY");
    EXPECT_EQ(formatFieldValue(c.value, db::FieldType::Float, QString::fromLatin1(c.name), formats).toStdString(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    WorkingPaper, PlainFloatBesideNamedFormats,
    ::testing::Values(NamedCase{"NULL", QVariant(), "ERTEK", ""},
                      NamedCase{"_SZAZALEK is no amount here", 12.5, "ARANY_SZAZALEK", "12.5"},
                      NamedCase{"own display format", 1234567.4, "OSSZEG", "1 234 567 Ft"},
                      NamedCase{"two-decimal name", 12.345, "ARANY", "12.35"}));

// The paper's tokens; any other plain token is left empty and nobody is told.
TEST_P(HEllMPapir4ReportTest, TokensAndSilenceOnUnknownOnes)
{
    // SZERZSZAM "DSZ-4-07" comes from "DSZ-4-0%1" with id 7, and INT_CIM is expected with two
    // spaces after the comma. CEG_NEV's value comes from no row this fixture inserts. "I(" stays
    // silent like any other unknown name.
    addInstitution(7);
    HEllMPapir4Report report;
    ReportProvider data(report, context(7));
    data.setDialogs(&m_dialogs);
    ASSERT_OK(report.prepare(data));
    const QList<QPair<QString, QString>> cases{
        {"KELT4", "2011.05.17"},
        {"DATUM", "2011.06.30"},
        {"INT_NEV", "Intézmény 7"},
        {"INT_CIM", "Kaposvár,  Füredi utca 2."},
        {"INT_VAROS", "Kaposvár"},
        {"SZEM_NEV", "Kovács Katalin"},
        {"CEG_NEV", "Nadirka Kft"},
        {"SZERZSZAM", "DSZ-4-07"},
        {"NINCS_ILYEN", ""},
        {"kelt4", ""},
        {"I(", ""},
    };
    for (const auto &[token, expected] : cases)
        EXPECT_EQ(data.tokenValue(token), std::optional<QString>(expected)) << token.toStdString();
    EXPECT_TRUE(data.messages().isEmpty()) << data.messages().join(", ").toStdString();
    EXPECT_TRUE(m_dialogs.errors.isEmpty());
}

// The tasks field gives the FELADAT rows for the case's institution, in the order they are
// entered.
struct NameCase {
    const char *what;
    int institutionId;
    QList<QPair<int, int>> tasks; ///< type, element
    const char *templateFile;
    const char *outputFile;
};

TEST_P(HEllMPapir4ReportTest, TemplateAndOutputNames)
{
    // The element of the type-1 task follows "4" (ids 1 and 12 give "41", id 3 gives "42" although
    // its type-1 task is second). Without one, the first-entered task's element is used (id 4
    // gives "43"). With no tasks only "4" remains. The id pads to three digits (001, 012), but
    // 1234 keeps all four. Only institution 1 gets the Tavrix template.
    const NameCase cases[] = {
        {"institution 1 has its own layout", 1, {{1, 1}}, "HEllMPapir4Tavrix.docx", "41_001_HEllMPapir.docx"},
        {"every other the common one", 12, {{1, 1}}, "HEllMPapir4.docx", "41_012_HEllMPapir.docx"},
        {"the element of the Program #1 task", 3, {{2, 1}, {1, 2}}, "HEllMPapir4.docx", "42_003_HEllMPapir.docx"},
        {"without one, of the first task", 4, {{2, 3}, {3, 4}}, "HEllMPapir4.docx", "43_004_HEllMPapir.docx"},
        {"without tasks, no element", 1234, {}, "HEllMPapir4.docx", "4_1234_HEllMPapir.docx"},
    };
    // All cases share one database; their institution ids differ, so the inserts do not collide.
    for (const NameCase &c : cases) {
        addInstitution(c.institutionId, c.tasks);
        HEllMPapir4Report report;
        ReportProvider data(report, context(c.institutionId));
        ASSERT_OK(report.prepare(data));
        EXPECT_EQ(report.templateFileName().toStdString(), c.templateFile) << c.what;
        EXPECT_EQ(report.outputFileName(data.context().institutionKey()).toStdString(), c.outputFile) << c.what;
    }
}

TEST_P(HEllMPapir4ReportTest, TheProgramKnowsThePaperByItsTemplateName)
{
    // Lookup by the lowercase template name must still find the entry, and it must have no tags.
    const program::ReportEntry *entry = program::findReport(QStringLiteral("hellmpapir4"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->tags.isEmpty());
    Result<std::shared_ptr<Report>> report = program::createReport(*entry, 0);
    ASSERT_OK(report);
    EXPECT_NE(dynamic_cast<HEllMPapir4Report *>(report->get()), nullptr);
}

/// Makes the paper of a demo institution from the program's own templates.
QString makeDemoPaper(DocumentMaker &maker, HEllMPapir4Report &report)
{
    // The caller owns the maker and the report. An empty return on failure lets the caller stop
    // with ASSERT_FALSE.
    const Result<QString> made = maker.makeDocument(report);
    EXPECT_OK(made);
    EXPECT_TRUE(maker.messages().isEmpty()) << maker.messages().join(", ").toStdString();
    return made ? *made : QString();
}

// Demo institution 3: its assets at its two sites, one moved to a third address and one
// not yet inspected, without an address.
TEST_P(HEllMPapir4ReportTest, DemoInstitutionAgainstTheReference)
{
    ASSERT_OK(program::DemoData(db()).write(20));
    test::TempFolder folder;
    // Demo institution 3; documentDir points into the temporary folder so the document is written
    // there.
    ReportContext c = context(3);
    c.documentDir = folder.filePath(QStringLiteral("Doc"));
    HeadlessProgress progress;
    DocumentMaker maker(c, m_dialogs);
    maker.setProgress(&progress);
    HEllMPapir4Report report;
    const QString made = makeDemoPaper(maker, report);
    ASSERT_FALSE(made.isEmpty());
    // Only the suffix is checked; the prefix comes from the demo institution's task element.
    EXPECT_TRUE(made.endsWith(QStringLiteral("_003_HEllMPapir.docx"))) << made.toStdString();

    const QByteArray body = test::docx::readPart(made);
    const QString layout = test::docx::layout(body);
    EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("nyilvántartott cím nélküli eszközök"))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("Rákóczi út"))) << layout.toStdString();

    // With ZORVAT_UPDATE_GOLDEN=1 the reference is overwritten and the test returns before any
    // comparison. qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number,
    // so a normal run compares against the reference and fails if the file cannot be opened.
    const QByteArray actual = test::docx::normalized(body);
    const QString goldenPath = goldenDir + QStringLiteral("/hellmpapir4-003.xml");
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

// Institution 1's paper comes from its own layout, which lists the rooms.
TEST_P(HEllMPapir4ReportTest, InstitutionOneGetsItsOwnLayout)
{
    ASSERT_OK(program::DemoData(db()).write(20));
    test::TempFolder folder;
    // Institution 1 picks the Tavrix template, so this checks for texts that only that layout and
    // its demo assets contain.
    ReportContext c = context(1);
    c.documentDir = folder.filePath(QStringLiteral("Doc"));
    HeadlessProgress progress;
    DocumentMaker maker(c, m_dialogs);
    maker.setProgress(&progress);
    HEllMPapir4Report report;
    const QString made = makeDemoPaper(maker, report);
    ASSERT_FALSE(made.isEmpty());
    const QString layout = test::docx::layout(test::docx::readPart(made));
    EXPECT_TRUE(layout.contains(QStringLiteral("Pontos hely (helyiség)"))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("3. telephely"))) << layout.toStdString();
    EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();
}

// Instantiates every TEST_P case of the fixture; the PlainFloat suites are instantiated on their
// own above.
ZORVAT_INSTANTIATE_ENGINES(HEllMPapir4ReportTest);

} // namespace
