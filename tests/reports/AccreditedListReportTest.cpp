// The accredited partner and programme lists of Program #2: what they list (partners other
// than type "E", every programme whatever its area), their names, their silent unknown
// tokens, and both documents of a demo institution against stored references
// (tests/data/reports/golden; after an intended change run once with ZORVAT_UPDATE_GOLDEN=1
// and review the difference).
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
#include <schemes/p2/AccreditedListReport.h>

#include <QFile>
#include <QFileInfo>

using namespace zorvat;
using namespace zorvat::docgen;
using zorvat::p2::AccreditedListReport;

namespace {

// Both folders come from compile-time definitions.
const QString goldenDir = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden");
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

class AccreditedListReportTest : public test::DatabaseTest {
protected:
    // Supplies the program's schema catalog to the base fixture, so the P2 tables used below are
    // available.
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }

    // Fixed user, date and template folder keep the generated documents stable against the stored
    // references. Documents are written under the temporary folder.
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

    // VAROS and CIM are joined by the reports into INT_CIM: "Pécs, Rét utca 4.".
    void addInstitution(int id)
    {
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), id},
                                                         {QStringLiteral("NEV"), QStringLiteral("Intézmény %1").arg(id)},
                                                         {QStringLiteral("VAROS"), QStringLiteral("Pécs")},
                                                         {QStringLiteral("CIM"), QStringLiteral("Rét utca 4.")}}));
    }

    /// The values of one field of A, in order, as a template listing A reads them.
    QStringList listed(AccreditedListReport::List list, int institutionId, const QString &field)
    {
        AccreditedListReport report(list);
        ReportProvider data(report, context(institutionId));
        data.setDialogs(&m_dialogs);
        QStringList result;
        // Steps with NEXT until it answers false or gives no answer at all. A field with no answer
        // is recorded as "?", which tells it apart from an empty value.
        while (data.rowCommand(QStringLiteral("A"), QStringLiteral("NEXT")).value_or(false))
            result << data.fieldValue(QStringLiteral("A.") + field).value_or(QStringLiteral("?"));
        return result;
    }

    test::TempFolder m_folder;
    test::RecordingDialogs m_dialogs;
};

// Partners of type S and D of every area, by name; type E and other institutions' not.
TEST_P(AccreditedListReportTest, PartnersOtherThanTypeE)
{
    // Worked case: institution 7 has four partners. Dropping the type E one leaves three, listed
    // by name as Alfa, Delta, Zeta. Institution 8's Gamma never appears.
    addInstitution(7);
    addInstitution(8);
    const QList<std::tuple<int, const char *, const char *>> partners{
        {7, "Zeta Oktató Kft.", "S"}, {7, "Alfa Képző Bt.", "D"}, {7, "Béta Szolgáltató", "E"},
        {8, "Gamma Kft.", "S"},       {7, "Delta Egyesület", "S"}};
    for (const auto &[institution, name, type] : partners)
        ASSERT_OK(db().insert(QStringLiteral("P2_PNR"), {{QStringLiteral("INTEZM_ID"), institution},
                                                         {QStringLiteral("NEV"), QString::fromUtf8(name)},
                                                         {QStringLiteral("FKNYTSZAM"), QStringLiteral("01-0%1").arg(institution)},
                                                         {QStringLiteral("TIPUS"), QString::fromUtf8(type)}}));
    EXPECT_EQ(listed(AccreditedListReport::List::Partners, 7, QStringLiteral("NEV")),
              (QStringList{QStringLiteral("Alfa Képző Bt."), QStringLiteral("Delta Egyesület"), QStringLiteral("Zeta Oktató Kft.")}));
    // "01-0%1" with institution 7 gives "01-07" for the first listed partner.
    EXPECT_EQ(listed(AccreditedListReport::List::Partners, 7, QStringLiteral("FKNYTSZAM")).value(0), QStringLiteral("01-07"));
    // Nothing in the listing may raise an error dialog.
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

// Every programme of the institution, whatever its development area, by name.
TEST_P(AccreditedListReportTest, ProgrammesOfEveryArea)
{
    addInstitution(7);
    const QList<std::tuple<const char *, const char *, const char *>> programmes{
        {"Számítógépes alapismeretek", "PL-1234", "A1"}, {"Angol nyelv", "PL-0042", "MIN"}, {"Minőségirányítás", nullptr, "OTV"}};
    for (const auto &[name, number, area] : programmes)
        ASSERT_OK(db().insert(QStringLiteral("P2_PRG"), {{QStringLiteral("INTEZM_ID"), 7},
                                                         {QStringLiteral("NEV"), QString::fromUtf8(name)},
                                                         {QStringLiteral("AKKRSZAM"), number ? QVariant(QString::fromUtf8(number)) : QVariant()},
                                                         {QStringLiteral("P2_FTER_ID"), QString::fromUtf8(area)}}));
    // By name the order is Angol, Minőségirányítás, Számítógépes. The null number reads back as an
    // empty string, not "?", so a null field still answers.
    EXPECT_EQ(listed(AccreditedListReport::List::Programmes, 7, QStringLiteral("AKKRSZAM")),
              (QStringList{QStringLiteral("PL-0042"), QString(), QStringLiteral("PL-1234")}));
}

struct ListCase {
    AccreditedListReport::List list;
    const char *entry;
    const char *output;
};

// The names, the common tokens (KELT2 from Program #2's inspection date) and an unknown
// token left empty without a message.
TEST_P(AccreditedListReportTest, NamesAndTokens)
{
    addInstitution(12);
    // The date goes through the dialect's DateTime conversion, as the application stores it. KELT2
    // is expected back as year, month and day separated by dots.
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set HELLDAT2=:D where ID=12"),
                           {{QStringLiteral("D"), db().dialect().toDatabase(QDate(2011, 4, 5), db::ColumnType::DateTime)}}));
    const ListCase cases[] = {{AccreditedListReport::List::Partners, "AkkrPartner", "21_012_AkkrPartner.docx"},
                              {AccreditedListReport::List::Programmes, "AkkrProgram", "21_012_AkkrProgram.docx"}};
    for (const ListCase &c : cases) {
        AccreditedListReport report(c.list);
        EXPECT_EQ(report.templateFileName(), QString::fromUtf8(c.entry) + QStringLiteral(".docx"));
        // The output name is "21_", the institution code "012", "_" and the template's base name.
        EXPECT_EQ(report.outputFileName(QStringLiteral("012")), QString::fromUtf8(c.output));
        ASSERT_NE(program::findReport(QString::fromUtf8(c.entry)), nullptr);
        ReportProvider data(report, context(12));
        data.setDialogs(&m_dialogs);
        EXPECT_EQ(data.tokenValue(QStringLiteral("KELT2")).value_or(QStringLiteral("?")), QStringLiteral("2011.04.05"));
        EXPECT_EQ(data.tokenValue(QStringLiteral("INT_CIM")).value_or(QStringLiteral("?")), QStringLiteral("Pécs, Rét utca 4."));
        EXPECT_EQ(data.tokenValue(QStringLiteral("CEG_NEV")).value_or(QStringLiteral("?")), QStringLiteral("Nadirka Kft"));
        // An unknown token answers with an empty string, not with no answer. The dialog check
        // after the loop shows it raises no error either.
        EXPECT_EQ(data.tokenValue(QStringLiteral("NINCS_ILYEN")).value_or(QStringLiteral("?")), QString());
    }
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

// Both lists of the first demo institution with Program #2 partners.
TEST_P(AccreditedListReportTest, DemoListsAgainstTheReference)
{
    ASSERT_OK(program::DemoData(db()).write(20));
    // Picks the lowest institution that has a partner of a type other than E. A null result means
    // the demo wrote none, and the test stops.
    auto id = db().scalar(QStringLiteral("select min(INTEZM_ID) from P2_PNR where TIPUS<>'E'"));
    ASSERT_OK(id.status());
    ASSERT_FALSE(id->isNull());
    // The demo rows have no programmes and no registration numbers: the reference shows some.
    const QList<std::tuple<const char *, const char *, const char *>> programmes{
        {"Számítógépes alapismeretek", "PL-1234", "A1"}, {"Angol nyelv kezdőknek", "PL-0042", "MIN"}, {"Minőségirányítás", nullptr, "A2"}};
    for (const auto &[name, number, area] : programmes)
        ASSERT_OK(db().insert(QStringLiteral("P2_PRG"), {{QStringLiteral("INTEZM_ID"), *id},
                                                         {QStringLiteral("NEV"), QString::fromUtf8(name)},
                                                         {QStringLiteral("AKKRSZAM"), number ? QVariant(QString::fromUtf8(number)) : QVariant()},
                                                         {QStringLiteral("EGYEBAZO"), QStringLiteral("E-%1").arg(QString::fromUtf8(area))},
                                                         {QStringLiteral("P2_FTER_ID"), QString::fromUtf8(area)}}));
    // Only type S partners of that institution get these two values, so the reference shows both
    // filled and empty cells.
    ASSERT_OK(db().execute(QStringLiteral("update P2_PNR set IGSZAM='IG-77/2009', EGYEBAZO='KSH 1234' where INTEZM_ID=:I and TIPUS='S'"),
                           {{QStringLiteral("I"), *id}}));
    for (const char *name : {"AkkrPartner", "AkkrProgram"}) {
        SCOPED_TRACE(name);
        const program::ReportEntry *entry = program::findReport(QString::fromUtf8(name));
        ASSERT_NE(entry, nullptr);
        // The report is created through the program's registry, as a user would run it, not by
        // constructing the class directly.
        Result<std::shared_ptr<Report>> report = program::createReport(*entry, 0);
        ASSERT_OK(report.status());
        HeadlessProgress progress;
        DocumentMaker maker(context(id->toInt()), m_dialogs);
        maker.setProgress(&progress);
        const Result<QString> made = maker.makeDocument(**report);
        ASSERT_OK(made.status());
        const QByteArray body = test::docx::readPart(*made);
        const QString layout = test::docx::layout(body);
        // The document's layout must contain no '{', so a brace left in the text fails the test.
        EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();

        const QByteArray actual = test::docx::normalized(body);
        // The reference is named after the made document's base name in lower case, with ".xml".
        const QString goldenPath = goldenDir + QStringLiteral("/%1.xml").arg(QFileInfo(*made).completeBaseName().toLower());
        // In update mode the reference is rewritten and the comparison is skipped for this
        // document.
        if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
            QFile out(goldenPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
            out.write(actual);
            continue;
        }
        QFile in(goldenPath);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << goldenPath.toStdString()
                                                  << " (run with ZORVAT_UPDATE_GOLDEN=1)";
        // Compares the normalized body as text, so a failure prints the difference.
        EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(in.readAll()));
    }
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

} // namespace

ZORVAT_INSTANTIATE_ENGINES(AccreditedListReportTest);
