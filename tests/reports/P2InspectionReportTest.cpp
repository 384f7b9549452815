// The Program #2 inspection reports of demo institutions, made from the program's own
// templates, against stored references (tests/data/reports/golden; after an intended
// change run once with ZORVAT_UPDATE_GOLDEN=1 and review the difference), the same on both
// engines; and the reports made by zorvat-cli.
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/HeadlessProgress.h>
#include <docgen/DocumentMaker.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <schemes/p2/P2InspectionReport.h>

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace zorvat;
using namespace zorvat::docgen;

namespace {

// The program's shipped templates. The headless command test copies three of them into its own
// program folder.
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

// mode selects the report's P2Mode, and mob sets ContractFlags::isMOB2. output is the file name
// expected under documentDir, and expected lists substrings the layout must hold.
struct DemoCase {
    int mode;
    int institution;
    bool mob;
    const char *output;   // the document's file name
    const char *golden;   // the reference under tests/data/reports/golden
    std::vector<const char *> expected;
};

// One RecordingDialogs serves every case of a test, so no dialog is shown while the reports are
// made.
class P2InspectionReportTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }
    test::RecordingDialogs dialogs;
};

TEST_P(P2InspectionReportTest, DemoInstitutionsAgainstTheReference)
{
    // The demo institutions 4, 5 and 6 used below come from this data.
    ASSERT_OK(program::DemoData(db()).write(20));
    const DemoCase cases[] = {
        {1, 4, false, "21_004_HelyszEllJk.docx", "helyszelljk21-21-004.xml",
         {"Vasút Szakképző Központ", "SZFP-2-0031", "részben tudta elvégezni", "435 000 Ft ellenőrzött által befizetendő",
          "420 000 Ft visszafizetési javaslatunk van.", "Kovács Katalin", "Kelt: Debrecen, 2011.04.08"}},
        {1, 6, true, "21_006_HelyszEllJk.docx", "helyszelljk21m-21-006.xml",
         {"Építőipari Szakközépiskola", "MOB-2-0102", "helyettesítési díj"}},
        {2, 5, false, "23_005_HelyszEllJk.docx", "helyszelljk22-23-005.xml", {"Mezőgazdasági Szakiskola", "MIN-31-0008"}},
    };
    for (const DemoCase &d : cases) {
        SCOPED_TRACE(d.golden);
        test::TempFolder folder;
        ReportContext c;
        c.database = &db();
        c.institutionId = d.institution;
        c.userName = QStringLiteral("Kovács Katalin");
        c.today = QDate(2011, 6, 30);
        c.flags.isMOB2 = d.mob;
        c.templateDir = templateDir;
        c.documentDir = folder.filePath(QStringLiteral("Doc"));
        HeadlessProgress progress;
        DocumentMaker maker(c, dialogs);
        maker.setProgress(&progress);
        p2::P2InspectionReport report{p2::P2Mode(d.mode)};
        const Result<QString> made = maker.makeDocument(report);
        ASSERT_OK(made);
        // makeDocument returns the file's path. The file must sit in the Doc folder set in the
        // context, under the name the case gives.
        EXPECT_TRUE(made->endsWith(QStringLiteral("/Doc/") + QString::fromLatin1(d.output))) << made->toStdString();
        EXPECT_TRUE(maker.messages().isEmpty()) << maker.messages().join(QLatin1Char('\n')).toStdString();

        const QByteArray body = test::docx::readPart(*made);
        const QString layout = test::docx::layout(body);
        // A brace left in the text is a token the maker did not fill.
        EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();
        for (const char *expected : d.expected)
            EXPECT_TRUE(layout.contains(QString::fromUtf8(expected))) << expected;

        const QString goldenPath = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden/") + QString::fromLatin1(d.golden);
        // The normalized body is both what is compared and what update mode writes, so a rewritten
        // reference matches the next run.
        const QByteArray actual = test::docx::normalized(body);
        // With ZORVAT_UPDATE_GOLDEN=1, the reference is rewritten and the comparison is skipped
        // for this case.
        if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
            QFile out(goldenPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
            out.write(actual);
            continue;
        }
        QFile in(goldenPath);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << goldenPath.toStdString() << " (run with ZORVAT_UPDATE_GOLDEN=1)";
        // Compared as strings, so a failure shows a text difference rather than raw bytes.
        EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(in.readAll()));
    }
}

ZORVAT_INSTANTIATE_ENGINES(P2InspectionReportTest);

// zorvat-cli document HelyszEllJk21 / HelyszEllJk22: a program folder with the demo data
// and the build's templates; the MOB variant follows the institution's contract.
TEST(P2InspectionReportCommand, MakesBothReportsHeadlessly)
{
    // home stands in for the program folder passed with --home. The command finds its templates in
    // home's Template subfolder.
    test::TempFolder home;
    QDir().mkpath(home.filePath(QStringLiteral("Template")));
    // HelyszEllJk21M is copied although no command names it, because the MOB variant of
    // HelyszEllJk21 is chosen by the institution's contract, and institution 6 is the MOB case.
    for (const char *name : {"HelyszEllJk21", "HelyszEllJk21M", "HelyszEllJk22"})
        ASSERT_TRUE(QFile::copy(templateDir + QStringLiteral("/%1.docx").arg(QLatin1String(name)),
                                home.filePath(QStringLiteral("Template/%1.docx").arg(QLatin1String(name)))));
    auto run = [&](const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A UTF-8 locale, so the child's standard output can be read back as UTF-8.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZORVAT_CLI), QStringList{QStringLiteral("--home"), home.path()} + arguments);
        // Waits up to two minutes per command; a failure prints the child's standard error.
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        // Returns the trimmed standard output, which for the document command is the path of the
        // made file.
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    // demo must run first: it writes the demo data that the document commands read.
    run({QStringLiteral("demo")});
    struct Case {
        const char *name;
        int institution;
        const char *output;
        const char *mark;
    };
    for (const Case &c : {Case{"HelyszEllJk21", 6, "Doc/21_006_HelyszEllJk.docx", "helyettesítési díj"},
                          Case{"HelyszEllJk22", 5, "Doc/23_005_HelyszEllJk.docx", "MIN-31-0008"}}) {
        const QString path = run({QStringLiteral("document"), QString::fromLatin1(c.name), QStringLiteral("--institution"),
                                  QString::number(c.institution)});
        // The printed path must be the file in the home folder's Doc folder.
        EXPECT_EQ(path, home.filePath(QString::fromLatin1(c.output)));
        EXPECT_TRUE(test::docx::layout(test::docx::readPart(path)).contains(QString::fromUtf8(c.mark))) << c.name;
    }
}

} // namespace
