// The Program #1 inspection report of demo institution 1, made from the program's own
// template, against a stored reference (tests/data/reports/golden; after an intended
// change run once with ZORVAT_UPDATE_GOLDEN=1 and review the difference); and the same
// report made by zorvat-cli.
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/HeadlessProgress.h>
#include <docgen/DocumentMaker.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <schemes/p1/P1InspectionReport.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>

using namespace zorvat;
using namespace zorvat::docgen;

namespace {

// The reference file read by the comparison and rewritten by the update branch below.
const QString goldenPath = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden/helyszelljk4-11-001.xml");
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

class P1InspectionReportTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }
    test::RecordingDialogs dialogs;
};

TEST_P(P1InspectionReportTest, DemoInstitutionAgainstTheReference)
{
    ASSERT_OK(program::DemoData(db()).write(20));
    test::TempFolder folder;
    ReportContext c;
    c.database = &db();
    c.institutionId = 1;
    c.userName = QStringLiteral("Kovács Katalin");
    c.today = QDate(2011, 6, 30);
    // is2005 is set by hand here, while the command test below relies on the institution's data
    // for the same flags.
    c.flags.is2005 = true; // DT-0012/2005
    c.templateDir = templateDir;
    c.documentDir = folder.filePath(QStringLiteral("Doc"));
    HeadlessProgress progress;
    DocumentMaker maker(c, dialogs);
    maker.setProgress(&progress);
    p1::P1InspectionReport report;
    // Besides filling the template, makeDocument writes figures back into the institution's row,
    // as the database check below shows.
    const Result<QString> made = maker.makeDocument(report);
    ASSERT_OK(made);
    EXPECT_TRUE(made->endsWith(QStringLiteral("/Doc/11_001_HelyszEllJk.docx"))) << made->toStdString();
    EXPECT_TRUE(maker.messages().isEmpty()) << maker.messages().join(QLatin1Char('\n')).toStdString();

    const QByteArray body = test::docx::readPart(*made);
    const QString layout = test::docx::layout(body);
    EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();
    // Spot checks on the header, the contract number, the partial-completion text, the C. line
    // with its amounts and the signer.
    for (const char *expected : {"Kossuth Lajos Szakközépiskola", "DT-0012/2005", "Az ellenőrzés csak részben volt elvégezhető",
                                 "C. Fajlagos támogatás túllépése: 88 866 120 Ft - 112 fő * 750 000 Ft/fő", "6 234 120",
                                 "Kovács Katalin", "Kelt: Budapest, 2011.06.30"})
        EXPECT_TRUE(layout.contains(QString::fromUtf8(expected))) << expected;
    // The institution's Program #1Volt findings, one numbered row each from 3, by line label.
    EXPECT_TRUE(layout.contains(QString::fromUtf8("<tbl><tr>|3.|A szakképzési hozzájárulás 2007. évi bevallásának 13.a. sorára"))) << layout.toStdString();
    // The two findings on 5.4. each get their own numbered row (4. and 5.), so the rows here are
    // per finding, not per line.
    EXPECT_TRUE(layout.contains(QString::fromUtf8("<tr>|4.|A szakképzési hozzájárulás 2007. évi bevallásának 5.4. sorára")));
    EXPECT_TRUE(layout.contains(QString::fromUtf8("<tr>|5.|A szakképzési hozzájárulás 2007. évi bevallásának 5.4. sorára")));
    // The amounts the report printed are the ones it wrote into the institution's row.
    auto due = db().scalar(QStringLiteral("select ELLALAPJANJAROTAM from INTEZM where ID=1"));
    ASSERT_OK(due);
    EXPECT_DOUBLE_EQ(due->toDouble(), 82632000);
    EXPECT_DOUBLE_EQ(report.figures().chain.supportDue, 82632000);

    // The normalized XML is compared, so the reference depends only on what normalized keeps.
    const QByteArray actual = test::docx::normalized(body);
    // With ZORVAT_UPDATE_GOLDEN=1 the reference is rewritten and the test returns without
    // comparing.
    if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
        QFile out(goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
        out.write(actual);
        return;
    }
    QFile in(goldenPath);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << goldenPath.toStdString() << " (run with ZORVAT_UPDATE_GOLDEN=1)";
    EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(in.readAll()));
}

ZORVAT_INSTANTIATE_ENGINES(P1InspectionReportTest);

// zorvat-cli document HelyszEllJk4: a program folder with the demo data and the build's
// templates; the report takes its contract flags from the institution.
TEST(P1InspectionReportCommand, MakesTheReportHeadlessly)
{
    test::TempFolder home;
    QDir().mkpath(home.filePath(QStringLiteral("Template")));
    // Only the HelyszEllJk4 template is copied, yet the made file's name ends in HelyszEllJk, like
    // the Program #1Volt report's.
    ASSERT_TRUE(QFile::copy(templateDir + QStringLiteral("/HelyszEllJk4.docx"), home.filePath(QStringLiteral("Template/HelyszEllJk4.docx"))));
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
    // The demo command runs first on the same --home folder, so institution 1 exists for the
    // document call.
    run({QStringLiteral("demo")});
    const QString path = run({QStringLiteral("document"), QStringLiteral("HelyszEllJk4"), QStringLiteral("--institution"), QStringLiteral("1")});
    // The expected path is built from home.path(), the same folder passed as --home.
    EXPECT_EQ(path, QDir(home.path()).filePath(QStringLiteral("Doc/11_001_HelyszEllJk.docx")));
    const QString layout = test::docx::layout(test::docx::readPart(path));
    // No flag is given on the command line, yet the C. section appears.
    EXPECT_TRUE(layout.contains(QStringLiteral("C. Fajlagos támogatás túllépése:"))) << "flags of a contract of 2005";
    // Every token in the real template was replaced.
    EXPECT_FALSE(layout.contains(QLatin1Char('{')));
}

} // namespace
