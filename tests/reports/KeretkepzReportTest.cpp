// The instructor frames table of Program #1Volt on the itemised demo institution: the
// rows of a qualification group (period rows and the instructor's total row), the totals,
// the number formats and NULL as empty (these on the group rows of P1VoltGroupRows.h), an empty group, the refusal under flat-rate
// accounting; the document against its stored reference (tests/data/reports/golden; after
// an intended change run once with ZORVAT_UPDATE_GOLDEN=1 and review the difference); and
// zorvat-cli.
#include "DocxFixture.h"
#include "P1VoltGroupRows.h"
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/HeadlessProgress.h>
#include <docgen/DocumentMaker.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <schemes/p1volt/KeretkepzReport.h>

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace zorvat;
using namespace zorvat::docgen;
using zorvat::p1volt::KeretkepzReport;

namespace {

// The build's real template folder, used by the reference test and copied by the command test.
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

class KeretkepzReportTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }

    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // Every test starts from the full demo data, and institution 11 is the default in
        // context() and fill().
        ASSERT_OK(program::DemoData(db()).write(20));
    }

    // The output goes to Doc inside the fixture's folder, which every document made in one test
    // shares.
    ReportContext context(const QString &templates, int institution = 11)
    {
        ReportContext c;
        c.database = &db();
        c.institutionId = institution;
        c.userName = QStringLiteral("Kovács Katalin");
        c.today = QDate(2008, 6, 30);
        c.templateDir = templates;
        c.documentDir = m_folder.filePath(QStringLiteral("Doc"));
        return c;
    }

    /// The document of a template of one paragraph per text, as layout text.
    QString fill(const QStringList &paragraphs, QString *error = nullptr, int institution = 11)
    {
        // The template folder is reused within a test, so each fill overwrites T/Keretkepz.docx
        // with the new paragraphs.
        QDir().mkpath(m_folder.filePath(QStringLiteral("T")));
        QString body;
        for (const QString &text : paragraphs)
            body += test::docx::p({text});
        test::docx::write(m_folder.filePath(QStringLiteral("T/Keretkepz.docx")), test::docx::document(body));
        DocumentMaker maker(context(m_folder.filePath(QStringLiteral("T")), institution), m_dialogs);
        KeretkepzReport report;
        const Result<QString> made = maker.makeDocument(report);
        m_messages = maker.messages();
        if (!made) {
            if (error)
                *error = made.message();
            return {};
        }
        // The file name ends in the institution id padded to three digits, 11 → 011 and 19 → 019.
        EXPECT_TRUE(made->endsWith(QStringLiteral("/Doc/11_%1_Keretkepz.docx").arg(institution, 3, 10, QLatin1Char('0'))));
        return test::docx::layout(test::docx::readPart(*made));
    }

    test::TempFolder m_folder;
    test::RecordingDialogs m_dialogs;
    QStringList m_messages;
};

TEST_P(KeretkepzReportTest, PeriodRowsThenTheInstructorsTotal)
{
    // Replaces institution 11's group rows with those from P1VoltGroupRows.h. The wrapper stops
    // the test if that helper hit a fatal failure.
    ASSERT_NO_FATAL_FAILURE(test::replaceP1VoltGroupRows(db(), 11));
    const QString row = QStringLiteral("{P A2 NEXT}{F A2.NEV}{F A2.NEV2}/{F A2.FOALL}/{F A2.IDOSZAK}/{F A2.ORAATLAG}/{F A2.TENYEZO3}/"
                                       "{F A2.FOSSZ}/{F A2.FOSSZ2}/{F A2.MINBER}/{F A2.SZORZO}");
    // Two period rows of one instructor come first, then the total row. Its FOSSZ2 is 156 990 +
    // 761 634 = 918 624, the per-period columns are empty, and O2.FOSSZ prints the same 918 624.
    EXPECT_EQ(fill({row, QStringLiteral("{F O2.FOSSZ}/{F O.FOSSZ}/{F O0.FOSSZ}/{F O20.FOSSZ}")}),
              QString::fromUtf8("Szabó Éva/I/1/0.75/4.00/156 990//65 500/4.00¶"
                                "Szabó Éva/I/2/0.75/4.00/761 634//65 500/4.00¶"
                                "Szabó Éva összesen//3////918 624//¶"
                                "918 624/2 071 392/722 292/162 475"));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

TEST_P(KeretkepzReportTest, FormatsNullsAndUnknownTokens)
{
    ASSERT_NO_FATAL_FAILURE(test::replaceP1VoltGroupRows(db(), 11));
    // Qualification 1: the multiplier 3.0; accounted headcounts with two decimals.
    EXPECT_EQ(fill({QStringLiteral("{F A1.SZORZO}/{F A1.ELSZLETSZAM}/{F A10.ELSZLETSZAM}/{F A10.FOSSZ}/{NINCS}/{INT_NEV}")}),
              QString::fromUtf8("3.00/3.60/5.58/182 797//Nyomdaipari Kft."));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
    // Without instructors of the third group: no rows, and empty totals.
    ASSERT_OK(db().execute(QStringLiteral("update DOLGOZO set VEGZETTSEG_ID=1 where VEGZETTSEG_ID=4")));
    // The group's repeating paragraph disappears entirely, and both totals print empty rather than
    // 0.
    EXPECT_EQ(fill({QStringLiteral("a"), QStringLiteral("{P A3 NEXT}{F A3.NEV}"), QStringLiteral("[{F O3.FOSSZ}][{F O30.FOSSZ}]")}),
              QStringLiteral("a¶[][]"));
}

TEST_P(KeretkepzReportTest, FlatRateAccountingIsRefused)
{
    QString error;
    // For institution 19 the report refuses before producing anything, so fill returns empty and
    // the error carries the message.
    EXPECT_TRUE(fill({QStringLiteral("x")}, &error, 19).isEmpty());
    EXPECT_EQ(error, KeretkepzReport::flatRateMessage());
    EXPECT_EQ(error, QString::fromUtf8("Átalány bevallás esetén a keretképzés nem értelemezett!"));
    // The refusal leaves no document behind under the expected name.
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("Doc/11_019_Keretkepz.docx"))));
}

TEST_P(KeretkepzReportTest, DemoInstitutionAgainstTheReference)
{
    // Uses the build's own template rather than a generated one.
    DocumentMaker maker(context(templateDir), m_dialogs);
    HeadlessProgress progress;
    maker.setProgress(&progress);
    KeretkepzReport report;
    const Result<QString> made = maker.makeDocument(report);
    ASSERT_OK(made);
    EXPECT_TRUE(maker.messages().isEmpty()) << maker.messages().join(QLatin1Char('\n')).toStdString();
    const QByteArray body = test::docx::readPart(*made);
    EXPECT_FALSE(test::docx::layout(body).contains(QLatin1Char('{')));
    const QString goldenPath = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden/keretkepz-11-011.xml");
    const QByteArray actual = test::docx::normalized(body);
    // With ZORVAT_UPDATE_GOLDEN=1 the reference is rewritten and the comparison skipped.
    if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
        QFile out(goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
        out.write(actual);
        return;
    }
    QFile in(goldenPath);
    // A missing reference is fatal and names the variable to set.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << goldenPath.toStdString() << " (run with ZORVAT_UPDATE_GOLDEN=1)";
    EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(in.readAll()));
}

ZORVAT_INSTANTIATE_ENGINES(KeretkepzReportTest);

// zorvat-cli document Keretkepz: made for the itemised institution, refused for the
// flat-rate one with the message.
TEST(KeretkepzCommand, MakesTheTableOrRefusesFlatRate)
{
    test::TempFolder home;
    QDir().mkpath(home.filePath(QStringLiteral("Template")));
    ASSERT_TRUE(QFile::copy(templateDir + QStringLiteral("/Keretkepz.docx"), home.filePath(QStringLiteral("Template/Keretkepz.docx"))));
    // The expected exit code is passed in, and stderr is handed back only when the caller asks for
    // it.
    auto run = [&](const QStringList &arguments, int exitCode, QString *errors = nullptr) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZORVAT_CLI), QStringList{QStringLiteral("--home"), home.path()} + arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        const QString stderrText = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), exitCode) << stderrText.toStdString();
        if (errors)
            *errors = stderrText;
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    // The demo command must run first on the same --home folder, so the document calls below find
    // institutions 11 and 19.
    run({QStringLiteral("demo")}, 0);
    EXPECT_EQ(run({QStringLiteral("document"), QStringLiteral("Keretkepz"), QStringLiteral("--institution"), QStringLiteral("11")}, 0),
              home.filePath(QStringLiteral("Doc/11_011_Keretkepz.docx")));
    QString errors;
    // The refusal exits with 1, leaves stdout empty and puts its message on stderr.
    EXPECT_TRUE(run({QStringLiteral("document"), QStringLiteral("Keretkepz"), QStringLiteral("--institution"), QStringLiteral("19")}, 1, &errors)
                    .isEmpty());
    EXPECT_TRUE(errors.contains(QString::fromUtf8("Átalány bevallás esetén a keretképzés nem értelemezett!"))) << errors.toStdString();
}

} // namespace
