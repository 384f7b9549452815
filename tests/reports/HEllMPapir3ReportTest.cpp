// The Program #3 on-site working paper: its rows, its tokens and silence on unknown ones,
// NULL as nothing, its output name, the form without rows for an institution without
// tools, and the whole document of a demo institution against a stored reference
// (tests/data/reports/golden; after an intended change run once with
// ZORVAT_UPDATE_GOLDEN=1 and review the difference).
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/HeadlessProgress.h>
#include <docgen/DocumentMaker.h>
#include <docgen/ReportProvider.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <program/ProgramReports.h>
#include <schemes/p3/HEllMPapir3Report.h>


using namespace zorvat;
using namespace zorvat::docgen;
using zorvat::p3::HEllMPapir3Report;

namespace {

// Tests HEllMPapir3Report on a test database built from the program's schema catalog. The fixture
// inserts institution rows into INTEZM and tool rows into FT_VOLT20E, then either drives a
// ReportProvider directly or lets a DocumentMaker write a whole .docx into a temporary folder.
// When the provider is driven directly, report.prepare(data) is always called first, before any
// rowCommand, fieldValue or tokenValue read. Both paths share one ReportContext with a fixed user
// name and a fixed date, so the date and name tokens have known values. Any message the provider
// or maker collects fails the test.
const QString goldenDir = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden");
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

// The demo's Program #3 institution with tools, and the one without.
constexpr int kWithTools = 10;
constexpr int kWithoutTools = 9;

// TEST_P fixture, so each case runs once for each parameter that ZORVAT_INSTANTIATE_ENGINES
// supplies at the end of the file.
class HEllMPapir3ReportTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }

    // The fixed columns are what the token test expects: HELLDAT33 prints as KELT3 "2011.05.19",
    // SZERZSZ33 as "FT-7/2010" for id 7, and VAROS plus CIM join as "Sopron, Ady Endre utca 5.".
    void addInstitution(int id)
    {
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), id},
                                                         {QStringLiteral("NEV"), QStringLiteral("Intézmény %1").arg(id)},
                                                         {QStringLiteral("VAROS"), QStringLiteral("Sopron")},
                                                         {QStringLiteral("CIM"), QStringLiteral("Ady Endre utca 5.")},
                                                         {QStringLiteral("SZERZSZ33"), QStringLiteral("FT-%1/2010").arg(id)},
                                                         {QStringLiteral("HELLHELY33"), QStringLiteral("Sopron, tanműhely")},
                                                         {QStringLiteral("HELLDAT33"), QDate(2011, 5, 19)}}));
    }

    // Pieces and value are QVariant so a test can pass a default QVariant and store NULL in
    // MENNYISEG and ERTEK.
    void addTool(int institutionId, const QString &name, QVariant pieces, QVariant value)
    {
        ASSERT_OK(db().insert(QStringLiteral("FT_VOLT20E"), {{QStringLiteral("INTEZM_ID"), institutionId},
                                                            {QStringLiteral("ESZKOZNEV"), name},
                                                            {QStringLiteral("MENNYISEG"), pieces},
                                                            {QStringLiteral("ERTEK"), value}}));
    }

    // documentDir is left unset here; only makePaper sets it, because only a made document needs
    // an output folder.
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

    /// The rows as a template row {T A NEXT} reads them: "name|pieces|value".
    QStringList rows(int institutionId)
    {
        // A fresh report and provider per call, so each institution's rows are read from the
        // start.
        HEllMPapir3Report report;
        ReportProvider data(report, context(institutionId));
        data.setDialogs(&m_dialogs);
        EXPECT_OK(report.prepare(data));
        QStringList result;
        // Each NEXT moves to the next tool row and yields true while there is one; value_or(false)
        // also ends the loop when no value comes back. A field with no value shows as "?", so an
        // unknown field name cannot pass for an empty one. Example: Gérvágó, 5, 150000.0 with an
        // empty EMENNYISEG gives "Gérvágó|5|150000|".
        while (data.rowCommand(QStringLiteral("A"), QStringLiteral("NEXT")).value_or(false)) {
            QStringList fields;
            for (const char *f : {"A.ESZKOZNEV", "A.MENNYISEG", "A.ERTEK", "A.EMENNYISEG"})
                fields << data.fieldValue(QString::fromLatin1(f)).value_or(QStringLiteral("?"));
            result << fields.join(QLatin1Char('|'));
        }
        EXPECT_TRUE(data.messages().isEmpty()) << data.messages().join(", ").toStdString();
        return result;
    }

    // Returns the made file's path, or an empty string on failure so the caller's
    // ASSERT_FALSE(isEmpty) stops the test.
    QString makePaper(int institutionId, test::TempFolder &folder)
    {
        ReportContext c = context(institutionId);
        c.documentDir = folder.filePath(QStringLiteral("Doc"));
        HeadlessProgress progress;
        DocumentMaker maker(c, m_dialogs);
        maker.setProgress(&progress);
        HEllMPapir3Report report;
        const Result<QString> made = maker.makeDocument(report);
        EXPECT_OK(made);
        EXPECT_TRUE(maker.messages().isEmpty()) << maker.messages().join(", ").toStdString();
        return made ? *made : QString();
    }

    // Records the dialogs the provider or maker opens; the token test requires that no error was
    // recorded.
    test::RecordingDialogs m_dialogs;
};

// The institution's tools in entry order, another institution's left off; NULL prints as nothing.
TEST_P(HEllMPapir3ReportTest, TheToolsOfTheInstitutionInEntryOrder)
{
    // Two institutions with their tools entered alternately, so the expected lists check the
    // institution filter and entry order together. 150000.0 prints without decimals, 60000.5 keeps
    // its half, and the row with NULL pieces and value prints empty, not "?" or 0.
    addInstitution(7);
    addInstitution(8);
    addTool(7, QStringLiteral("Gérvágó"), 5, 150000.0);
    addTool(8, QStringLiteral("Flex"), 1, 30000.0);
    addTool(7, QStringLiteral("Fúrógép"), 2, 60000.5);
    addTool(7, QStringLiteral("Hiányos sor"), QVariant(), QVariant());
    EXPECT_EQ(rows(7), QStringList({"Gérvágó|5|150000|", "Fúrógép|2|60000.5|", "Hiányos sor|||"}));
    EXPECT_EQ(rows(8), QStringList({"Flex|1|30000|"}));
}

TEST_P(HEllMPapir3ReportTest, TokensAndSilenceOnUnknownOnes)
{
    // A known token's value comes from the context or from the INTEZM row; dates print as
    // yyyy.MM.dd. An unknown name, and the lowercase "kelt3", still give an engaged optional
    // holding "", with no message and no error dialog.
    addInstitution(7);
    HEllMPapir3Report report;
    ReportProvider data(report, context(7));
    data.setDialogs(&m_dialogs);
    ASSERT_OK(report.prepare(data));
    const QList<QPair<QString, QString>> cases{
        {"KELT3", "2011.05.19"},
        {"DATUM", "2011.06.30"},
        {"INT_NEV", "Intézmény 7"},
        {"INT_CIM", "Sopron, Ady Endre utca 5."},
        {"INT_VAROS", "Sopron"},
        {"SZEM_NEV", "Kovács Katalin"},
        {"SZERZSZAM", "FT-7/2010"},
        {"HHELYSZIN", "Sopron, tanműhely"},
        {"NINCS_ILYEN", ""},
        {"kelt3", ""},
    };
    for (const auto &[token, expected] : cases)
        EXPECT_EQ(data.tokenValue(token), std::optional<QString>(expected)) << token.toStdString();
    EXPECT_TRUE(data.messages().isEmpty()) << data.messages().join(", ").toStdString();
    EXPECT_TRUE(m_dialogs.errors.isEmpty());
}

TEST_P(HEllMPapir3ReportTest, TemplateOutputAndRegistry)
{
    // Id 12 gives the key part "012" of "35_012_HEllMPapir.docx". The registry lookup and
    // createReport(*entry, 0) must produce an object of this report type, which the dynamic_cast
    // checks.
    addInstitution(12);
    HEllMPapir3Report report;
    ReportProvider data(report, context(12));
    ASSERT_OK(report.prepare(data));
    EXPECT_EQ(report.templateFileName(), QStringLiteral("HEllMPapir3.docx"));
    EXPECT_EQ(report.outputFileName(data.context().institutionKey()), QStringLiteral("35_012_HEllMPapir.docx"));
    const program::ReportEntry *entry = program::findReport(QStringLiteral("HEllMPapir3"));
    ASSERT_NE(entry, nullptr);
    Result<std::shared_ptr<Report>> made = program::createReport(*entry, 0);
    ASSERT_OK(made);
    EXPECT_NE(dynamic_cast<HEllMPapir3Report *>(made->get()), nullptr);
}

// An institution without tools gets the form with its heading and no tool rows.
TEST_P(HEllMPapir3ReportTest, AnInstitutionWithoutToolsGetsTheFormWithoutRows)
{
    // The demo data must give kWithoutTools no rows at all. Its document must still come out with
    // no "{" left from a template command and with the form's fixed texts in place.
    ASSERT_OK(program::DemoData(db()).write(20));
    ASSERT_EQ(rows(kWithoutTools), QStringList());
    test::TempFolder folder;
    const QString made = makePaper(kWithoutTools, folder);
    ASSERT_FALSE(made.isEmpty());
    const QString layout = test::docx::layout(test::docx::readPart(made));
    EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("A hiány oka"))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("az intézmény képviselője"))) << layout.toStdString();
}

TEST_P(HEllMPapir3ReportTest, DemoInstitutionAgainstTheReference)
{
    // The path must end in "35_010_HEllMPapir.docx". The normalized body is then compared with the
    // stored reference that test::docx::golden returns; golden is also given the actual bytes.
    ASSERT_OK(program::DemoData(db()).write(20));
    test::TempFolder folder;
    const QString made = makePaper(kWithTools, folder);
    ASSERT_FALSE(made.isEmpty());
    EXPECT_TRUE(made.endsWith(QStringLiteral("35_010_HEllMPapir.docx"))) << made.toStdString();

    const QByteArray body = test::docx::readPart(made);
    const QString layout = test::docx::layout(body);
    EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("Szögcsiszoló készlet"))) << layout.toStdString();

    const QByteArray actual = test::docx::normalized(body);
    const QByteArray expected = test::docx::golden(goldenDir + QStringLiteral("/hellmpapir3-010.xml"), actual);
    EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(expected)) << "reference: hellmpapir3-010.xml (ZORVAT_UPDATE_GOLDEN=1 writes it)";
}

// Instantiates every TEST_P case of the fixture above; without it those cases do not run.
ZORVAT_INSTANTIATE_ENGINES(HEllMPapir3ReportTest);

} // namespace
