// The summaries over every institution ("Összesítés"): who counts as inspected (both ways
// Program #1 counts a checked asset), the Elvégzés groups and the Program #2 union, the
// asset categories with the declared-site test, the line sums (computed lines, the Program
// #2 per-line addition), the synthetic line 2 finding, the own tokens, the re-targeting of
// the per-institution sources, the missing-line message, and each member's document on the
// demo data against a stored reference (tests/data/reports/golden; after an intended
// change run once with ZORVAT_UPDATE_GOLDEN=1 and review the difference).
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/HeadlessProgress.h>
#include <db/Dataset.h>
#include <docgen/CrossInstitutionReport.h>
#include <docgen/DocumentMaker.h>
#include <docgen/ReportProvider.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <program/ProgramReports.h>
#include <summaries/OElvegzesReport.h>
#include <summaries/OMegallReport.h>
#include <summaries/OReszlMegallReport.h>
#include <summaries/SummaryReports.h>

#include <QFile>
#include <QFileInfo>

using namespace zorvat;
using namespace zorvat::docgen;
using namespace zorvat::summaries;

namespace {

// Exercises the cross-institution summary reports of each programme scheme against a test
// database. Each test inserts institutions, assets, declaration lines or findings through the
// fixture helpers, builds a report and opens it through a ReportProvider. It then steps the
// report's row sources with NEXT and compares listed fields, token replies and the collected
// messages. A following source shows whichever institution the driving INT or Ell4 source
// currently stands on, so the order of NEXT calls decides what a listing returns. The last test
// renders every summary member on demo data and compares the normalized body with a stored
// reference file.
const QString goldenDir = QStringLiteral(ZORVAT_TEST_DATA_DIR "/reports/golden");
// The templates the reports fill; context() hands this folder to every provider and DocumentMaker.
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

// One asset's flags. The defaults describe a found, in-use asset at its declared site with
// relation 1401 and quantity 1. A case therefore names only the fields it changes through
// designated initializers, e.g. {.found = 0, .inUse = 0} for an asset that was not found.
struct AssetRow {
    int found = 1;                  // ELOTALALT
    int inUse = 1;                  // HASZNALATBAN
    int relation = 1401;            // DT_SZKHASZN_ID
    // Null by default, meaning no reason. The cases set 2, 3 or 7, and reason 7 is what the tests
    // call notViewable.
    QVariant reason;                // ESZKHIANY_ID
    int bookedElsewhere = 0;        // FOKSZLAMAS
    // addAsset turns this into BHVAROS Pécs or Komló; only Pécs matches the city of the site that
    // addAsset creates.
    bool atSite = true;             // BHVAROS equals the declared site's
    int quantity = 1;               // MENNYISEG
};

// Parameterized fixture over test::DatabaseTest. catalog() hands the base the program's schema
// catalog, which the table inserts below rely on. ZORVAT_INSTANTIATE_ENGINES at the end runs every
// TEST_P here once per parameter it supplies.
class CrossInstitutionSummaryTest : public test::DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }

    // Builds the context every provider and DocumentMaker here receives. It holds the fixture's
    // database, institution ID -1 rather than one institution, a fixed user and date so token
    // replies such as DATUM stay stable, the program's template folder, and a Doc folder inside
    // the temporary folder.
    ReportContext context()
    {
        ReportContext c;
        c.database = &db();
        c.institutionId = -1;
        c.userName = QStringLiteral("Kovács Katalin");
        c.today = QDate(2011, 6, 30);
        c.templateDir = templateDir;
        c.documentDir = m_folder.filePath(QStringLiteral("Doc"));
        return c;
    }

    // Inserts an institution with a fixed postcode and city. The optional contracts map adds
    // contract-number columns. The tests rely on which column is present to put it into a scheme:
    // SZERZSZ4 for Program #1, SZERZSZ1 for Program #1Volt, SZERZSZ2 and SZERZSZ31 for Program #2,
    // SZERZSZ33 for Program #3.
    void addInstitution(int id, const QString &name, const QVariantMap &contracts = {})
    {
        QVariantMap row{{QStringLiteral("ID"), id},
                        {QStringLiteral("NEV"), name},
                        {QStringLiteral("IRSZ"), QStringLiteral("7621")},
                        {QStringLiteral("VAROS"), QStringLiteral("Pécs")},
                        {QStringLiteral("CIM"), QStringLiteral("Rét utca %1.").arg(id)}};
        // QVariantMap::insert replaces by key, so a contract entry that repeats a fixed column
        // would win over it.
        row.insert(contracts);
        // ASSERT_OK in a void helper returns only from this helper; the calling test carries on
        // with its next statement.
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), row));
    }

    /// An asset of an institution; its declared site is the institution's site 1 in Pécs.
    void addAsset(int institution, const QString &number, const AssetRow &a)
    {
        // Looks up an existing site of the institution, so all of its assets share one DT_BERHELY
        // row and one declared city.
        const QVariant site = db().scalar(QStringLiteral("select ID from DT_BERHELY where INTEZM_ID=:I"), {{QStringLiteral("I"), institution}}).value();
        QVariant siteId = site;
        // A null result means the institution has no site yet. The site is then created once, in
        // Pécs, which is the city atSite compares against.
        if (site.isNull()) {
            auto inserted = db().insert(QStringLiteral("DT_BERHELY"), {{QStringLiteral("INTEZM_ID"), institution},
                                                                       {QStringLiteral("SORSZAM"), QStringLiteral("1")},
                                                                       {QStringLiteral("IRSZ"), QStringLiteral("7621")},
                                                                       {QStringLiteral("VAROS"), QStringLiteral("Pécs")},
                                                                       {QStringLiteral("CIM"), QStringLiteral("Fő utca 1.")}});
            ASSERT_OK(inserted.status());
            // The insert result holds the new row's ID, which becomes the asset's DT_BERHELY_ID.
            siteId = *inserted;
        }
        // Every asset is worth 1000 (TELJFIGYERTEK) whatever its quantity, so value sums count
        // assets while count sums add quantities. For example, two not-found assets of quantity 3
        // and 2 give S1DB 5 but S1FT 2 000.
        ASSERT_OK(db().insert(QStringLiteral("DT_AVB"), {{QStringLiteral("INTEZM_ID"), institution},
                                                         {QStringLiteral("DT_BERHELY_ID"), siteId},
                                                         {QStringLiteral("AVBSZAM"), number},
                                                         {QStringLiteral("ESZKOZNEV"), QStringLiteral("Eszköz ") + number},
                                                         {QStringLiteral("TELJFIGYERTEK"), 1000.0},
                                                         {QStringLiteral("MENNYISEG"), a.quantity},
                                                         {QStringLiteral("ELOTALALT"), a.found},
                                                         {QStringLiteral("HASZNALATBAN"), a.inUse},
                                                         {QStringLiteral("DT_SZKHASZN_ID"), a.relation},
                                                         {QStringLiteral("ESZKHIANY_ID"), a.reason},
                                                         {QStringLiteral("FOKSZLAMAS"), a.bookedElsewhere},
                                                         {QStringLiteral("BHIRSZ"), QStringLiteral("7621")},
                                                         {QStringLiteral("BHVAROS"), a.atSite ? QStringLiteral("Pécs") : QStringLiteral("Komló")},
                                                         {QStringLiteral("BHCIM"), QStringLiteral("Fő utca 1.")}})
                      .status());
    }

    /// A declaration line of an institution (EBEV, P2x_EBEV or FT_EBEV).
    void addLine(const QString &table, int institution, int line, double toCheck, double accepted, QVariant finding = {},
                 int checked = 1, double declared = 0)
    {
        // The table prefix picks the line column: P21_EBEV and P22_EBEV use P2_EBEVSZOV_ID,
        // FT_EBEV uses FT_EBEVSZOV_ID, and EBEV uses EBEVSZOV_ID.
        const bool p2 = table.startsWith(QLatin1String("P2"));
        // HELL, the finding, is null unless given. ELFOG (declared) defaults to 0 and ELLENORZOTT
        // to 1, so a line counts as checked unless the caller passes 0.
        QVariantMap row{{QStringLiteral("INTEZM_ID"), institution},
                        {p2 ? QStringLiteral("P2_EBEVSZOV_ID") : table.startsWith(QLatin1String("FT_")) ? QStringLiteral("FT_EBEVSZOV_ID") : QStringLiteral("EBEVSZOV_ID"), line},
                        {QStringLiteral("ELLENORZENDO"), toCheck},
                        {QStringLiteral("HELLELFOG"), accepted},
                        {QStringLiteral("HELL"), finding},
                        {QStringLiteral("ELFOG"), declared},
                        {QStringLiteral("ELLENORZOTT"), checked}};
        if (p2)
            row.insert(QStringLiteral("ID"), institution * 10000 + line);
        ASSERT_OK(db().insert(table, row).status());
    }

    /// The values of a field of a source, as a template listing the source reads them.
    QStringList listed(ReportProvider &data, const QString &source, const QString &field)
    {
        // Steps the source with NEXT until it has no further row and collects the field as a
        // template listing would. A missing field yields "?", so it shows up in the compared list.
        // A source already at its end starts again on the next NEXT, as the re-targeting test
        // checks, so the same source can be listed more than once.
        QStringList result;
        while (data.rowCommand(source, QStringLiteral("NEXT")).value_or(false))
            result << data.fieldValue(source + QLatin1Char('.') + field).value_or(QStringLiteral("?"));
        return result;
    }

    QStringList listed(Report &report, const QString &source, const QString &field)
    {
        // Builds its own provider on a fresh context and prepares the report before listing.
        // EXPECT_OK is used because an ASSERT cannot return from a function that yields a
        // QStringList.
        ReportProvider data(report, context());
        EXPECT_OK(report.prepare(data));
        return listed(data, source, field);
    }

    // Per-fixture temporary folder; context() places documentDir inside it.
    test::TempFolder m_folder;
    // Records the dialogs a provider or DocumentMaker raises; the tests check that its errors list
    // stays empty.
    test::RecordingDialogs m_dialogs;
};

// --- Who is inspected ---------------------------------------------------------------------

struct InspectedCase {
    const char *name;
    bool contract;
    // The institution's assets, numbered id-1, id-2 … in this order.
    QList<AssetRow> assets;
    const char *group;   // the Elvégzés list that shows it; nullptr: none
    bool inAssetSummary; // OMegall4: viewable-asset count above 0, no contract test
};

// Program #1's two counts of checked assets, as a table of institutions.
TEST_P(CrossInstitutionSummaryTest, Program1InspectedAndBothCounts)
{
    // found keeps every default. notFound clears both flags without a reason. notViewable and
    // missingWithReason clear them with reasons 7 and 3. Only reason 7 keeps an institution out of
    // Ell1: missingWithReason still lands there, while two reason-7 assets give Ell3.
    const AssetRow found;
    const AssetRow notFound{.found = 0, .inUse = 0};
    const AssetRow notViewable{.found = 0, .inUse = 0, .reason = 7};
    const AssetRow missingWithReason{.found = 0, .inUse = 0, .reason = 3};
    // The mixed case lands in Ell2 and therefore also in Ell4. The case without assets is in no
    // group. The case without a contract is in no group but still in OMegall's list, which has no
    // contract test. The two Ell3 cases differ only in whether one asset is notFound rather than
    // notViewable, and that difference alone decides the asset summary.
    const QList<InspectedCase> cases{
        {"Mind előtalált", true, {found, found}, "Ell1", true},
        {"Egy sem, üres vagy 7-es ok", true, {notFound, notViewable}, "Ell3", true},
        {"Egy sem, csak 7-es ok", true, {notViewable, notViewable}, "Ell3", false},
        {"Vegyes", true, {found, notViewable}, "Ell2", true},
        {"Hiány okkal", true, {missingWithReason}, "Ell1", true},
        {"Eszköz nélkül", true, {}, nullptr, false},
        {"Szerződés nélkül", false, {found}, nullptr, true},
    };
    // IDs run from 101, so every asset number is unique, e.g. 104-2 for the mixed case's second
    // asset.
    int id = 100;
    for (const InspectedCase &c : cases) {
        ++id;
        addInstitution(id, QString::fromUtf8(c.name), c.contract ? QVariantMap{{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-%1").arg(id)}} : QVariantMap{});
        int n = 0;
        for (const AssetRow &a : c.assets)
            addAsset(id, QStringLiteral("%1-%2").arg(id).arg(++n), a);
    }
    OElvegzesReport progress(SummaryScheme::Program1);
    ReportProvider data(progress, context());
    ASSERT_OK(progress.prepare(data));
    QHash<QString, QStringList> groups;
    // Ell4 and INT are read too: Ell4 should mirror Ell2, and INT should hold every institution
    // that is in any group.
    for (const char *group : {"Ell1", "Ell2", "Ell3", "Ell4", "INT"})
        groups.insert(QString::fromUtf8(group), listed(data, QString::fromUtf8(group), QStringLiteral("NEV")));
    OMegallReport assets(SummaryScheme::Program1);
    // OMegall's source A lists institutions by INTNEV. It is opened through a separate provider by
    // the Report overload of listed.
    const QStringList assetInstitutions = listed(assets, QStringLiteral("A"), QStringLiteral("INTNEV"));
    for (const InspectedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        for (const char *group : {"Ell1", "Ell2", "Ell3"})
            EXPECT_EQ(groups.value(QString::fromUtf8(group)).contains(name), c.group && qstrcmp(c.group, group) == 0) << group;
        EXPECT_EQ(groups.value(QStringLiteral("Ell4")).contains(name), c.group && qstrcmp(c.group, "Ell2") == 0);
        EXPECT_EQ(groups.value(QStringLiteral("INT")).contains(name), c.group != nullptr);
        EXPECT_EQ(assetInstitutions.contains(name), c.inAssetSummary);
    }
    // Failing sources and missing lines are reported through messages, as later tests show, so an
    // empty list means none occurred here.
    EXPECT_TRUE(data.messages().isEmpty()) << data.messages().join(", ").toStdString();
}

// The open items of a partly inspected institution follow it: its reason-7 assets.
TEST_P(CrossInstitutionSummaryTest, OpenAssetsFollowThePartlyInspected)
{
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-1")}});
    addInstitution(2, QStringLiteral("Béta"), {{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-2")}});
    // Alfa gets one reason-7 asset and Béta two. A-1 and B-1 are ordinary found assets that must
    // not appear under Ell4.
    addAsset(1, QStringLiteral("A-1"), {});
    addAsset(1, QStringLiteral("A-2"), {.found = 0, .inUse = 0, .reason = 7});
    addAsset(2, QStringLiteral("B-1"), {});
    addAsset(2, QStringLiteral("B-2"), {.found = 0, .inUse = 0, .reason = 7});
    addAsset(2, QStringLiteral("B-3"), {.found = 0, .inUse = 0, .reason = 7});
    OElvegzesReport report(SummaryScheme::Program1);
    ReportProvider data(report, context());
    ASSERT_OK(report.prepare(data));
    QStringList seen;
    // At each Ell4 row NEE is listed, and it must follow the current institution: Alfa gives A-2,
    // and Béta gives B-2,B-3 in asset-number order.
    while (data.rowCommand(QStringLiteral("Ell4"), QStringLiteral("NEXT")).value_or(false))
        seen << data.fieldValue(QStringLiteral("Ell4.NEV")).value_or(QString()) + QLatin1Char(':')
                    + listed(data, QStringLiteral("NEE"), QStringLiteral("AVBSZAM")).join(QLatin1Char(','));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Alfa:A-2"), QStringLiteral("Béta:B-2,B-3")}));
}

// Program #2: both halves of the union get the group's filter; an institution in both
// sub-programmes is listed twice, and its open lines come from both tables.
TEST_P(CrossInstitutionSummaryTest, Program2UnionInEveryGroup)
{
    // Institution 1 holds contracts in both sub-programmes (SZERZSZ2 and SZERZSZ31); institution 2
    // holds SZERZSZ2 only.
    addInstitution(1, QStringLiteral("Mindkettő"), {{QStringLiteral("SZERZSZ2"), QStringLiteral("SZFP-1")}, {QStringLiteral("SZERZSZ31"), QStringLiteral("MIN-1")}});
    addInstitution(2, QStringLiteral("Csak kettes"), {{QStringLiteral("SZERZSZ2"), QStringLiteral("SZFP-2")}});
    // Institution 1: partly in both; institution 2: fully.
    addLine(QStringLiteral("P21_EBEV"), 1, 11, 100, 100, {}, 1);
    addLine(QStringLiteral("P21_EBEV"), 1, 12, 100, 100, {}, 0);
    addLine(QStringLiteral("P22_EBEV"), 1, 51, 100, 100, {}, 1);
    addLine(QStringLiteral("P22_EBEV"), 1, 52, 100, 100, {}, 0);
    addLine(QStringLiteral("P21_EBEV"), 2, 11, 100, 100, {}, 1);
    OElvegzesReport report(SummaryScheme::Program2);
    ReportProvider data(report, context());
    ASSERT_OK(report.prepare(data));
    // Institution 1 is in Ell2 once per sub-programme, shown by each half's contract number, MIN-1
    // before SZFP-1. Institution 2, whose single line is checked, is fully inspected.
    EXPECT_EQ(listed(data, QStringLiteral("Ell2"), QStringLiteral("SZSZ")), (QStringList{QStringLiteral("MIN-1"), QStringLiteral("SZFP-1")}));
    EXPECT_EQ(listed(data, QStringLiteral("Ell1"), QStringLiteral("SZSZ")), QStringList{QStringLiteral("SZFP-2")});
    EXPECT_TRUE(listed(data, QStringLiteral("Ell3"), QStringLiteral("SZSZ")).isEmpty());
    // Three INT rows: institution 1 twice and institution 2 once.
    EXPECT_EQ(listed(data, QStringLiteral("INT"), QStringLiteral("NEV")).size(), 3);
    QStringList open;
    while (data.rowCommand(QStringLiteral("Ell4"), QStringLiteral("NEXT")).value_or(false))
        open << listed(data, QStringLiteral("EEB"), QStringLiteral("P2_EBEVSZOV_ID")).join(QLatin1Char(','));
    // Both Ell4 rows of institution 1 show 12 and 52, one line from P21_EBEV and one from
    // P22_EBEV, so each row reads the open lines of both tables.
    EXPECT_EQ(open, (QStringList{QStringLiteral("12,52"), QStringLiteral("12,52")}));
}

// Program #3 counts the lines to check by NEMLEHETELL (not inspectable) and lists its open
// lines by it, where the other schemes leave out the computed lines; its findings sums still
// tell computed lines by SZAMITOTT. Lines 2 ("1.") and 10 ("8.") are inspectable, 4 ("3.")
// is not (nor computed), 16 ("14.") is computed and not inspectable.
struct Program3Case {
    const char *name;
    bool contract;
    QList<QPair<int, int>> lines; // line, checked
    const char *group;            // the Elvégzés list that shows it; nullptr: none
    bool listed;                  // in INT: a contract and lines
    const char *open;             // the open lines under it (Ell4)
};

// Each case is an institution with SZERZSZ33 and FT_EBEV lines that are all 100 to check, 100
// accepted and finding 0. They differ only in line number and checked flag, so the line's
// inspectable and computed marks alone decide the grouping.
TEST_P(CrossInstitutionSummaryTest, Program3InspectedByInspectableLines)
{
    const QList<Program3Case> cases{
        // Line 4 is unchecked but cannot be inspected: the institution is fully inspected.
        {"Teljes", true, {{2, 1}, {10, 1}, {4, 0}, {16, 0}}, "Ell1", true, nullptr},
        // Only line 10 is open; line 4, also unchecked, is not listed.
        {"Részben", true, {{2, 1}, {10, 0}, {4, 0}}, "Ell2", true, "8."},
        {"Nem kezdett", true, {{2, 0}, {10, 0}}, "Ell3", true, nullptr},
        // Checked lines that cannot be inspected count as checked but not as lines to check:
        // SZAM 0 differs from ELL 2, so the partly inspected list shows it, with nothing open.
        {"Csak nem ellenőrizhető", true, {{4, 1}, {16, 1}}, "Ell2", true, ""},
        {"Szerződés nélkül", false, {{2, 1}, {10, 1}}, nullptr, false, nullptr},
    };
    int id = 0;
    for (const Program3Case &c : cases) {
        addInstitution(++id, QString::fromUtf8(c.name),
                       c.contract ? QVariantMap{{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-%1").arg(id)}} : QVariantMap{});
        for (const auto &[line, checked] : c.lines)
            addLine(QStringLiteral("FT_EBEV"), id, line, 100, 100, 0, checked);
    }
    OElvegzesReport report(SummaryScheme::Program3);
    // Program #3 has its own template, unlike the other schemes' shared name.
    EXPECT_EQ(report.templateFileName(), QStringLiteral("OElvegzes3.docx"));
    ReportProvider data(report, context());
    ASSERT_OK(report.prepare(data));
    QHash<QString, QStringList> groups;
    for (const char *group : {"Ell1", "Ell2", "Ell3", "INT"})
        groups.insert(QString::fromUtf8(group), listed(data, QString::fromUtf8(group), QStringLiteral("NEV")));
    QHash<QString, QString> open;
    // Open lines are collected per Ell4 institution by label (CIMKE), keyed by the institution's
    // name.
    while (data.rowCommand(QStringLiteral("Ell4"), QStringLiteral("NEXT")).value_or(false))
        open.insert(data.fieldValue(QStringLiteral("Ell4.NEV")).value_or(QString()),
                    listed(data, QStringLiteral("EEB"), QStringLiteral("CIMKE")).join(QLatin1Char(',')));
    for (const Program3Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        for (const char *group : {"Ell1", "Ell2", "Ell3"})
            EXPECT_EQ(groups.value(QString::fromUtf8(group)).contains(name), c.group && qstrcmp(c.group, group) == 0) << group;
        EXPECT_EQ(groups.value(QStringLiteral("INT")).contains(name), c.listed);
        // nullptr expects no Ell4 row; an empty string expects an Ell4 row with no open lines.
        EXPECT_EQ(open.contains(name), c.open != nullptr);
        if (c.open) {
            EXPECT_EQ(open.value(name), QString::fromUtf8(c.open));
        }
    }
    // The counts: lines 4 and 16 are not counted, whatever their flags.
    EXPECT_EQ(listed(data, QStringLiteral("Ell1"), QStringLiteral("SZAM")), QStringList{QStringLiteral("2")});
    // An empty message list means no line or source was reported while the groups and open lines
    // were listed.
    EXPECT_TRUE(data.messages().isEmpty()) << data.messages().join(", ").toStdString();
}

// Program #3's sums: only inspected institutions; a line that cannot be inspected but is not
// computed adds its HELL, a computed one HELLELFOG − ELLENORZENDO.
TEST_P(CrossInstitutionSummaryTest, Program3SumsTellComputedLinesBySZAMITOTT)
{
    // Institution 3's only line is unchecked, so it is not inspected and its −30 is not added to
    // any sum.
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-1")}});
    addInstitution(2, QStringLiteral("Béta"), {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-2")}});
    addInstitution(3, QStringLiteral("Nem ellenőrzött"), {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-3")}});
    addLine(QStringLiteral("FT_EBEV"), 1, 2, 30, 28, -2);
    addLine(QStringLiteral("FT_EBEV"), 2, 2, 25, 24, -1);
    addLine(QStringLiteral("FT_EBEV"), 1, 4, 12, 12, -3, 0);        // not inspectable, entered
    addLine(QStringLiteral("FT_EBEV"), 1, 16, 480000, 456000, 0, 0); // computed
    addLine(QStringLiteral("FT_EBEV"), 2, 16, 240000, 240000, 0, 0); // computed, no difference
    addLine(QStringLiteral("FT_EBEV"), 2, 10, 20, 20, 0);           // no finding
    addLine(QStringLiteral("FT_EBEV"), 3, 2, 40, 10, -30, 0);
    OMegallReport findings(SummaryScheme::Program3);
    ReportProvider data(findings, context());
    EXPECT_EQ(listed(data, QStringLiteral("EEB"), QStringLiteral("CIMKE")),
              (QStringList{QStringLiteral("1."), QStringLiteral("3."), QStringLiteral("14.")}));
    EXPECT_EQ(listed(data, QStringLiteral("EEB"), QStringLiteral("HELL")),
              (QStringList{QStringLiteral("-3 fő"), QStringLiteral("-3 fő"), QStringLiteral("-24 000 Ft")}));
    OBevallReport accepted(SummaryScheme::Program3);
    EXPECT_EQ(accepted.templateFileName(), QStringLiteral("OBevall3.docx"));
    ReportProvider acceptedData(accepted, context());
    EXPECT_EQ(listed(acceptedData, QStringLiteral("EB06"), QStringLiteral("HELLELFOG")),
              (QStringList{QStringLiteral("52 fő"), QStringLiteral("12 fő"), QStringLiteral("20 fő"), QStringLiteral("696 000 Ft")}));
}

// --- Program #1 asset categories ------------------------------------------------------------

struct CategoryCase {
    const char *name;
    AssetRow asset;
    QList<int> lists; // A1 … A6 that list it
    bool listed;      // INT of OReszlMegall4
};

TEST_P(CrossInstitutionSummaryTest, AssetCategoriesAndDeclaredSite)
{
    // A not-found asset goes to A1 only, even when it is also away from its site. Reason 3 adds
    // A4. Relation 1403 gives A3. Relation 1404 lists the institution without any A list, although
    // EM.S3DB counts it. The ordinary asset keeps its institution out of INT.
    const QList<CategoryCase> cases{
        {"rendben", {}, {}, false},
        {"nem előtalált", {.found = 0, .inUse = 0}, {1}, true},
        {"nem használt", {.inUse = 0}, {2}, true},
        {"1403", {.relation = 1403}, {3}, true},
        {"1404", {.relation = 1404}, {}, true},
        {"hiány okkal", {.found = 0, .inUse = 0, .reason = 3}, {1, 4}, true},
        {"máshol", {.atSite = false}, {5}, true},
        {"nem előtalált, máshol", {.found = 0, .inUse = 0, .atSite = false}, {1}, true},
        {"máshol könyvelt", {.bookedElsewhere = 1}, {6}, false},
    };
    int id = 0;
    for (const CategoryCase &c : cases) {
        // Every case is its own institution, named after the case, so INT.NEV identifies the case.
        addInstitution(++id, QString::fromUtf8(c.name), {{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-%1").arg(id)}});
        addAsset(id, QStringLiteral("X-%1").arg(id), c.asset);
    }
    OReszlMegallReport report(SummaryScheme::Program1);
    ReportProvider data(report, context());
    QStringList institutions;
    QHash<QString, QList<int>> lists;
    // At each INT row all six A sources are listed; a source with any asset number adds its index
    // to that institution's entry.
    while (data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false)) {
        const QString name = data.fieldValue(QStringLiteral("INT.NEV")).value_or(QString());
        institutions << name;
        for (int n = 1; n <= 6; ++n)
            if (!listed(data, QStringLiteral("A%1").arg(n), QStringLiteral("AVBSZAM")).isEmpty())
                lists[name] << n;
        // For 1404 only: EM.S3DB counts the asset although no A list shows it.
        if (name == QLatin1String("1404")) {
            EXPECT_EQ(data.fieldValue(QStringLiteral("EM.S3DB")).value_or(QString()), QStringLiteral("1"));
        }
    }
    for (const CategoryCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(institutions.contains(QString::fromUtf8(c.name)), c.listed);
        if (c.listed) {
            EXPECT_EQ(lists.value(QString::fromUtf8(c.name)), c.lists);
        }
    }
    EXPECT_TRUE(data.messages().isEmpty()) << data.messages().join(", ").toStdString();
}

// F9.1-a: every qualifying institution, by ID (not ten in the server's order).
TEST_P(CrossInstitutionSummaryTest, EveryInstitutionWithFindingsByID)
{
    // Twelve institutions, inserted out of ID order, each with one not-found asset so that each
    // one qualifies.
    for (int id : {15, 3, 12, 1, 9, 14, 2, 7, 11, 5, 13, 4}) {
        addInstitution(id, QStringLiteral("Intézmény %1").arg(id), {{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-%1").arg(id)}});
        addAsset(id, QStringLiteral("N-%1").arg(id), {.found = 0, .inUse = 0});
    }
    OReszlMegallReport report(SummaryScheme::Program1);
    const QStringList ids = listed(report, QStringLiteral("INT"), QStringLiteral("ID"));
    // All twelve come back, ascending by numeric ID rather than in insertion order.
    EXPECT_EQ(ids, (QStringList{"1", "2", "3", "4", "5", "7", "9", "11", "12", "13", "14", "15"}));
}

// The sums in EM per category, with quantities; an empty category gives NULL.
TEST_P(CrossInstitutionSummaryTest, CategorySums)
{
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-1")}});
    // Assets 1 and 2 are both not found: S1DB adds quantities 3 + 2 = 5 and S1FT their values 1000
    // + 1000 = 2 000. Asset 2's reason 2 also gives S4DB 2 and S4FT 1 000.
    addAsset(1, QStringLiteral("1"), {.found = 0, .inUse = 0, .quantity = 3});
    addAsset(1, QStringLiteral("2"), {.found = 0, .inUse = 0, .reason = 2, .quantity = 2});
    // The relation-1404 asset gives S3DB 1.
    addAsset(1, QStringLiteral("3"), {.relation = 1404});
    OReszlMegallReport report(SummaryScheme::Program1);
    ReportProvider data(report, context());
    // EM is read after INT moves to the first and only institution.
    ASSERT_TRUE(data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
    const QList<QPair<const char *, const char *>> expected{{"S1DB", "5"}, {"S1FT", "2 000"}, {"S2DB", "0"}, {"S3DB", "1"},
                                                           {"S4DB", "2"}, {"S4FT", "1 000"}, {"S5FT", "0"}, {"S6DB", "0"}};
    for (const auto &[field, value] : expected)
        EXPECT_EQ(data.fieldValue(QStringLiteral("EM.") + QString::fromUtf8(field)).value_or(QString()), QString::fromUtf8(value)) << field;
    // S2DB reads "0" through fieldValue above, yet the raw value of the empty category is null.
    EXPECT_TRUE(data.value(QStringLiteral("EM"), QStringLiteral("S2DB")).isNull());
    // The quantity 3 of the not-found asset shows in A1's MSTR as "(3 db)".
    EXPECT_EQ(data.fieldValue(QStringLiteral("A1.MSTR")).value_or(QString()), QStringLiteral("(3 db)"));
}

// --- Line sums --------------------------------------------------------------------------------

// Program #1Volt: not computed lines add HELL, computed ones HELLELFOG − ELLENORZENDO;
// only lines with a finding, of inspected institutions.
TEST_P(CrossInstitutionSummaryTest, Program1VoltSumsWithComputedLines)
{
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ1"), QStringLiteral("V-1")}});
    addInstitution(2, QStringLiteral("Béta"), {{QStringLiteral("SZERZSZ1"), QStringLiteral("V-2")}});
    addInstitution(3, QStringLiteral("Nem ellenőrzött"), {{QStringLiteral("SZERZSZ1"), QStringLiteral("V-3")}});
    // Line 25 ("9.") is entered, line 27 ("11.a.") computed.
    addLine(QStringLiteral("EBEV"), 1, 25, 500, 450, -50);
    addLine(QStringLiteral("EBEV"), 2, 25, 300, 280, -20);
    addLine(QStringLiteral("EBEV"), 1, 27, 1000, 900, 0);
    addLine(QStringLiteral("EBEV"), 2, 27, 400, 400, 0); // no difference: left out
    addLine(QStringLiteral("EBEV"), 1, 26, 10, 10, 0);   // no finding: left out
    addLine(QStringLiteral("EBEV"), 3, 25, 700, 100, -600, 0);
    OMegallReport findings(SummaryScheme::Program1Volt);
    ReportProvider data(findings, context());
    EXPECT_EQ(listed(data, QStringLiteral("EEB"), QStringLiteral("CIMKE")), (QStringList{QStringLiteral("9."), QStringLiteral("11.a.")}));
    EXPECT_EQ(listed(data, QStringLiteral("EEB"), QStringLiteral("HELL")), (QStringList{QStringLiteral("-70 eFt"), QStringLiteral("-100 eFt")}));
    OBevallReport accepted(SummaryScheme::Program1Volt);
    ReportProvider acceptedData(accepted, context());
    EXPECT_EQ(listed(acceptedData, QStringLiteral("EB06"), QStringLiteral("HELLELFOG")),
              (QStringList{QStringLiteral("730 eFt"), QStringLiteral("10 eFt"), QStringLiteral("1 300 eFt")}));
}

// Program #2: per sub-programme in the findings (a shared line twice), added per line in
// the accepted totals.
TEST_P(CrossInstitutionSummaryTest, Program2SumsPerLine)
{
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ2"), QStringLiteral("SZFP-1")}, {QStringLiteral("SZERZSZ31"), QStringLiteral("MIN-1")}});
    addLine(QStringLiteral("P21_EBEV"), 1, 11, 100, 80, -20);
    addLine(QStringLiteral("P21_EBEV"), 1, 86, 100, 90, -10);
    addLine(QStringLiteral("P22_EBEV"), 1, 86, 200, 170, -30);
    addLine(QStringLiteral("P22_EBEV"), 1, 51, 100, 100); // a line to check in (2.3), without a finding
    OMegallReport findings(SummaryScheme::Program2);
    ReportProvider data(findings, context());
    QStringList rows;
    while (data.rowCommand(QStringLiteral("EEB"), QStringLiteral("NEXT")).value_or(false))
        rows << data.fieldValue(QStringLiteral("EEB.P2_EBEVSZOV_ID")).value_or(QString()) + QLatin1Char('/')
                    + data.fieldValue(QStringLiteral("EEB.ALPRG")).value_or(QString()) + QLatin1Char(':')
                    + data.fieldValue(QStringLiteral("EEB.HELL")).value_or(QString());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("11/1:-20 Ft"), QStringLiteral("86/1:-10 Ft"), QStringLiteral("86/2:-30 Ft")}));
    OBevallReport accepted(SummaryScheme::Program2);
    ReportProvider acceptedData(accepted, context());
    EXPECT_EQ(listed(acceptedData, QStringLiteral("EB06"), QStringLiteral("HELLELFOG")),
              (QStringList{QStringLiteral("80 Ft"), QStringLiteral("100 Ft"), QStringLiteral("260 Ft")}));
}

// --- Részletezett megállapítások ---------------------------------------------------------------

// A finding on line 1 brings a row for line 2 with its difference and the reason of the
// line 1 finding with the lowest ID.
TEST_P(CrossInstitutionSummaryTest, SyntheticLineTwoRow)
{
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ1"), QStringLiteral("V-1")}});
    addLine(QStringLiteral("EBEV"), 1, 1, 1000, 900, -100);
    addLine(QStringLiteral("EBEV"), 1, 2, 15, 13.5, 0);
    for (const auto &[id, reason] : {std::pair{10003, 5}, std::pair{10002, 1}})
        ASSERT_OK(db().insert(QStringLiteral("MEGALLAP"), {{QStringLiteral("ID"), id},
                                                           {QStringLiteral("INTEZM_ID"), 1},
                                                           {QStringLiteral("EBEVSZOV_ID"), 1},
                                                           {QStringLiteral("MEGALLAPMOD_ID"), reason},
                                                           {QStringLiteral("BIZSZAM"), QStringLiteral("B-%1").arg(id)},
                                                           {QStringLiteral("KIFOGOSSZEG"), 50.0}})
                      .status());
    OReszlMegallReport report(SummaryScheme::Program1Volt);
    ReportProvider data(report, context());
    ASSERT_TRUE(data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
    QStringList rows;
    while (data.rowCommand(QStringLiteral("MR"), QStringLiteral("NEXT")).value_or(false))
        rows << data.fieldValue(QStringLiteral("MR.CIMKE")).value_or(QString()) + QLatin1Char('|')
                    + data.fieldValue(QStringLiteral("MR.BIZSZAM")).value_or(QString()) + QLatin1Char('|')
                    + data.fieldValue(QStringLiteral("MR.KIFOGOSSZEG")).value_or(QString()) + QLatin1Char('|')
                    + data.fieldValue(QStringLiteral("MR.OK")).value_or(QString());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.at(2).startsWith(QStringLiteral("2.||-2|"))) << rows.at(2).toStdString();
    // The reason is the name of reason 1, carried by finding 10002.
    EXPECT_TRUE(rows.at(2).endsWith(QStringLiteral("|Bizonylattal nem alátámasztott költség"))) << rows.at(2).toStdString();
}

// One token check: the scheme to open, the token to ask for after moving to the first institution,
// and the expected reply text.
struct TokenCase {
    SummaryScheme scheme;
    const char *token;
    const char *reply;
};

// The own tokens of the Részletezett members, each example of their rules.
TEST_P(CrossInstitutionSummaryTest, OwnTokens)
{
    // Alfa holds both the Program #1Volt (SZERZSZ1) and the Program #2 (SZERZSZ2) contract, so INT
    // of either scheme stops on it.
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ1"), QStringLiteral("V-1")}, {QStringLiteral("SZERZSZ2"), QStringLiteral("SZFP-1")}});
    // Program #1Volt lines by label: 9. (25), 11.a. (27), 11.b. (28), 24. (37), 25. (38).
    addLine(QStringLiteral("EBEV"), 1, 25, 100, 90);
    addLine(QStringLiteral("EBEV"), 1, 27, 1000, 1500);
    addLine(QStringLiteral("EBEV"), 1, 28, 200, 260);
    addLine(QStringLiteral("EBEV"), 1, 37, 50, 80);
    addLine(QStringLiteral("EBEV"), 1, 38, 10, 5);
    ASSERT_OK(db().insert(QStringLiteral("MEGALLAP"), {{QStringLiteral("ID"), 10001}, {QStringLiteral("INTEZM_ID"), 1}, {QStringLiteral("EBEVSZOV_ID"), 25}}).status());
    // Program #2 line 7 in both sub-programmes.
    addLine(QStringLiteral("P21_EBEV"), 1, 7, 0, 900, {}, 1, 1000);
    addLine(QStringLiteral("P22_EBEV"), 1, 7, 0, 100, {}, 1, 300);
    ASSERT_OK(db().insert(QStringLiteral("P21_MEGALL"), {{QStringLiteral("ID"), 10001}, {QStringLiteral("INTEZM_ID"), 1},
                                                         {QStringLiteral("P2_EBEVSZOV_ID"), 7}, {QStringLiteral("SORSZAM"), 1}}).status());
    const TokenCase cases[] = {
        {SummaryScheme::Program1Volt, "HELL11a", "500"},
        {SummaryScheme::Program1Volt, "HELL11A", "500"},
        {SummaryScheme::Program1Volt, "HELL11b", "60"},
        {SummaryScheme::Program1Volt, "HELL9", "-10"},
        {SummaryScheme::Program1Volt, "HELL24", "30"},
        {SummaryScheme::Program1Volt, "HELL_O", "465"}, // (500 − 60) + 30 − 5
        {SummaryScheme::Program2, "BSOR07x1", "1 300"},
        {SummaryScheme::Program2, "BSOR07x2", "1 000"},
        {SummaryScheme::Program2, "BSOR07x9", "-300"},
        {SummaryScheme::Program2, "INT_NEV", ""},
        {SummaryScheme::Program2, "DATUM", "2011.06.30"},
        {SummaryScheme::Program2, "CEG_NEV", "Nadirka Kft"},
    };
    for (const TokenCase &c : cases) {
        SCOPED_TRACE(c.token);
        // A new report and provider for every token, so each messages check covers that token
        // alone.
        OReszlMegallReport report(c.scheme);
        ReportProvider data(report, context());
        ASSERT_TRUE(data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
        EXPECT_EQ(data.tokenValue(QString::fromUtf8(c.token)).value_or(QStringLiteral("?")), QString::fromUtf8(c.reply));
        EXPECT_TRUE(data.messages().isEmpty()) << data.messages().join(", ").toStdString();
    }
    // hellLabel adds a dot after the number and turns a trailing letter into a lowercase letter
    // with its own dot.
    EXPECT_EQ(OReszlMegallReport::hellLabel(QStringLiteral("10")), QStringLiteral("10."));
    EXPECT_EQ(OReszlMegallReport::hellLabel(QStringLiteral("31A")), QStringLiteral("31.a."));
}

// The "FO" tokens of Program #3: the code picks a line (or a combination), the selector
// ELLENORZENDO, HELLELFOG or their difference.
TEST_P(CrossInstitutionSummaryTest, Program3OwnTokens)
{
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-1")}});
    // The lines the tokens name, each with its own figures; 44 is not in the delivered catalogue.
    ASSERT_OK(db().insert(QStringLiteral("FT_EBEVSZOV"), {{QStringLiteral("ID"), 44}, {QStringLiteral("CIMKE"), QStringLiteral("31.")},
                                                          {QStringLiteral("NEMLEHETELL"), 0}, {QStringLiteral("SZAMITOTT"), 0}})
                  .status());
    const QList<std::tuple<int, double, double>> lines{{16, 1000, 900}, {23, 200, 150}, {24, 300, 300}, {30, 40, 10},
                                                       {37, 7, 9},      {38, 5000, 4000}, {44, 60, 61}};
    for (const auto &[line, toCheck, accepted] : lines)
        addLine(QStringLiteral("FT_EBEV"), 1, line, toCheck, accepted, 0, line == 23 ? 1 : 0);
    ASSERT_OK(db().insert(QStringLiteral("FT_MEGALL"), {{QStringLiteral("ID"), 10001}, {QStringLiteral("INTEZM_ID"), 1},
                                                        {QStringLiteral("FT_EBEVSZOV_ID"), 16}, {QStringLiteral("KIFOGOSSZEG"), -100.0}})
                  .status());
    const TokenCase cases[] = {
        {SummaryScheme::Program3, "FO1_14", "1 000"},
        {SummaryScheme::Program3, "FO2_14", "900"},
        {SummaryScheme::Program3, "FO3_14", "-100"},
        {SummaryScheme::Program3, "FO2_27a", "9"},
        {SummaryScheme::Program3, "FO1x18b", "300"},
        {SummaryScheme::Program3, "FO2_31", "61"},
        {SummaryScheme::Program3, "FOx_O1", "-1 050"},  // (150 + 4 000) − (200 + 5 000)
        {SummaryScheme::Program3, "FO1_O2", "407"},     // 300 + 40 + 7 + 60
        {SummaryScheme::Program3, "FO2_O2", "380"},     // 300 + 10 + 9 + 61
        {SummaryScheme::Program3, "FO3_O3", "1 023"},   // (380 − 407) − (−1 050)
        {SummaryScheme::Program3, "FO1_O3", "-4 793"},  // 407 − (200 + 5 000)
    };
    for (const TokenCase &c : cases) {
        SCOPED_TRACE(c.token);
        OReszlMegallReport report(c.scheme);
        ReportProvider data(report, context());
        ASSERT_TRUE(data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
        EXPECT_EQ(data.tokenValue(QString::fromUtf8(c.token)).value_or(QStringLiteral("?")), QString::fromUtf8(c.reply));
        EXPECT_TRUE(data.messages().isEmpty()) << data.messages().join(", ").toStdString();
    }
    // A code of no line names line 0; a line the institution lacks is reported by its number.
    const QList<std::tuple<const char *, const char *>> missing{{"FO1_99", "Nem létező EBEV sor: 0 (Alfa, azonosító: 1)"},
                                                               {"FO2_26", "Nem létező EBEV sor: 35 (Alfa, azonosító: 1)"}};
    for (const auto &[token, message] : missing) {
        SCOPED_TRACE(token);
        OReszlMegallReport report(SummaryScheme::Program3);
        ReportProvider data(report, context());
        ASSERT_TRUE(data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
        EXPECT_EQ(data.tokenValue(QString::fromUtf8(token)).value_or(QStringLiteral("?")), QString());
        EXPECT_EQ(data.messages(), QStringList{QString::fromUtf8(message)});
    }
    using Lines = QList<std::pair<int, double>>;
    // foLines returns each line with its sign: O7 is O2's lines added and O1's subtracted.
    EXPECT_EQ(OReszlMegallReport::foLines(QStringLiteral("O7")), (Lines{{24, 1}, {30, 1}, {37, 1}, {44, 1}, {23, -1}, {38, -1}}));
    EXPECT_EQ(OReszlMegallReport::foLines(QStringLiteral("18A")), (Lines{{0, 1}}));
}

// Program #3's per-institution findings: inspected institutions with a finding, by name; the
// findings by number with the reason's name.
TEST_P(CrossInstitutionSummaryTest, Program3FindingsPerInstitution)
{
    addInstitution(1, QStringLiteral("Zéta"), {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-1")}});
    addInstitution(2, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-2")}});
    addInstitution(3, QStringLiteral("Nem ellenőrzött"), {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-3")}});
    addInstitution(4, QStringLiteral("Megállapítás nélkül"), {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-4")}});
    for (int id : {1, 2, 3, 4})
        addLine(QStringLiteral("FT_EBEV"), id, 2, 30, 30, 0, id == 3 ? 0 : 1);
    // Zéta's findings are inserted with 10002 first; each tuple holds ID, institution, a number
    // and the reason.
    const QList<std::tuple<int, int, int, int>> findings{{10002, 1, 2, 304}, {10001, 1, 1, 310}, {20001, 2, 1, 301}, {30001, 3, 1, 301}};
    for (const auto &[id, institution, number, reason] : findings)
        ASSERT_OK(db().insert(QStringLiteral("FT_MEGALL"), {{QStringLiteral("ID"), id}, {QStringLiteral("INTEZM_ID"), institution},
                                                            {QStringLiteral("FT_EBEVSZOV_ID"), 2}, {QStringLiteral("FT_MEGALLMOD_ID"), reason},
                                                            {QStringLiteral("KIFOGOSSZEG"), -1.0}})
                      .status());
    OReszlMegallReport report(SummaryScheme::Program3);
    ReportProvider data(report, context());
    QStringList seen;
    // INT runs in name order, Alfa before Zéta, although Zéta has the lower ID.
    while (data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false))
        seen << data.fieldValue(QStringLiteral("INT.NEV")).value_or(QString()) + QLatin1Char(':')
                    + listed(data, QStringLiteral("MR"), QStringLiteral("ID")).join(QLatin1Char(','));
    // 10002 was entered first: it has number 1.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Alfa:20001"), QStringLiteral("Zéta:10002,10001")}));
    // After the listing ran out, NEXT starts INT again at Alfa: the single OK below belongs to
    // Alfa's reason-301 finding.
    ASSERT_TRUE(data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
    EXPECT_EQ(listed(data, QStringLiteral("MR"), QStringLiteral("OK")),
              QStringList{QStringLiteral("Nem a képzés érdekében merült fel")});
    EXPECT_EQ(data.fieldValue(QStringLiteral("EBEV.CIMKE")).value_or(QString()), QStringLiteral("1."));
    EXPECT_TRUE(data.messages().isEmpty()) << data.messages().join(", ").toStdString();
}

// F9.1-c: a line the institution lacks is reported with the institution, its token stays
// empty, and the fill goes on with the next institution.
TEST_P(CrossInstitutionSummaryTest, MissingLineIsReportedAndTheFillGoesOn)
{
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ2"), QStringLiteral("SZFP-1")}});
    addInstitution(2, QStringLiteral("Béta"), {{QStringLiteral("SZERZSZ2"), QStringLiteral("SZFP-2")}});
    for (int id : {1, 2})
        ASSERT_OK(db().insert(QStringLiteral("P21_MEGALL"), {{QStringLiteral("ID"), id * 10000 + 1}, {QStringLiteral("INTEZM_ID"), id},
                                                             {QStringLiteral("P2_EBEVSZOV_ID"), 1}, {QStringLiteral("SORSZAM"), 1}}).status());
    addLine(QStringLiteral("P21_EBEV"), 2, 7, 0, 40, {}, 1, 50);
    OReszlMegallReport report(SummaryScheme::Program2);
    ReportProvider data(report, context());
    // The recording dialogs are attached so that an error dialog raised while filling would be
    // caught.
    data.setDialogs(&m_dialogs);
    QStringList replies;
    while (data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false))
        replies << data.tokenValue(QStringLiteral("BSOR07x2")).value_or(QStringLiteral("?"));
    EXPECT_EQ(replies, (QStringList{QString(), QStringLiteral("40")}));
    ASSERT_EQ(data.messages().size(), 1);
    // The line number is shown as in the token, 07.
    EXPECT_EQ(data.messages().first(), QStringLiteral("Nem létező EBEV sor: 07 (Alfa, azonosító: 1)"));
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << "the messages come together at the end";
}

// --- Re-targeting ------------------------------------------------------------------------------

class RetargetingReport : public CrossInstitutionReport {
public:
    // A minimal CrossInstitutionReport named OProba. INT drives it; LATER follows INT with the
    // default reopening, and NOW and BROKEN reopen as soon as INT moves. BROKEN selects NINCS, and
    // the checks below expect it to be reported at each move.
    RetargetingReport() : CrossInstitutionReport(QStringLiteral("OProba"))
    {
        // Ordered by ID, so Alfa comes before Béta.
        addRowSource(QStringLiteral("INT"), QStringLiteral("select ID, NEV from INTEZM order by ID"));
        // :IntID is bound to the ID of INT's current row.
        addFollowingSource(QStringLiteral("LATER"), QStringLiteral("select AVBSZAM from DT_AVB where INTEZM_ID=:IntID order by AVBSZAM"),
                           QStringLiteral("INT"));
        addFollowingSource(QStringLiteral("NOW"), QStringLiteral("select count(*) as DB from DT_AVB where INTEZM_ID=:IntID"),
                           QStringLiteral("INT"), Reopen::AtOnce);
        addFollowingSource(QStringLiteral("BROKEN"), QStringLiteral("select NINCS from DT_AVB where INTEZM_ID=:IntID"),
                           QStringLiteral("INT"), Reopen::AtOnce);
    }
};

TEST_P(CrossInstitutionSummaryTest, RetargetingFollowsTheDrivingList)
{
    addInstitution(1, QStringLiteral("Alfa"));
    addInstitution(2, QStringLiteral("Béta"));
    addAsset(1, QStringLiteral("A-1"), {});
    addAsset(2, QStringLiteral("B-1"), {});
    addAsset(2, QStringLiteral("B-2"), {});
    RetargetingReport report;
    EXPECT_EQ(report.templateFileName(), QStringLiteral("OProba.docx"));
    // The output name is the template name whatever argument is given, here "012".
    EXPECT_EQ(report.outputFileName(QStringLiteral("012")), QStringLiteral("OProba.docx"));
    ReportProvider data(report, context());
    QStringList seen;
    while (data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false)) {
        // Opened at once with the new institution, before any field names it.
        auto *now = data.source(QStringLiteral("NOW"));
        // NOW is read through source() before any field names it, so it must already hold the
        // current institution's count.
        ASSERT_NE(now, nullptr);
        seen << now->value(QStringLiteral("DB")).toString() + QLatin1Char(':')
                    + listed(data, QStringLiteral("LATER"), QStringLiteral("AVBSZAM")).join(QLatin1Char(','));
        // A source read halfway is started again by the next institution.
        EXPECT_TRUE(data.rowCommand(QStringLiteral("LATER"), QStringLiteral("NEXT")).value_or(false));
    }
    // Alfa has one asset and Béta two.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1:A-1"), QStringLiteral("2:B-1,B-2")}));
    // The broken source was reported at each move and the fill went on with it closed.
    EXPECT_GE(data.messages().size(), 2);
    // The summary has no institution: INT_NEV and I. tokens are empty without a message.
    const qsizetype before = data.messages().size();
    EXPECT_EQ(data.tokenValue(QStringLiteral("INT_NEV")).value_or(QStringLiteral("?")), QString());
    EXPECT_EQ(data.tokenValue(QStringLiteral("I.NEV")).value_or(QStringLiteral("?")), QString());
    EXPECT_EQ(data.messages().size(), before);
}

// --- Documents ------------------------------------------------------------------------------------

// Every member's document on the demo data, against its reference.
TEST_P(CrossInstitutionSummaryTest, DemoDocumentsAgainstTheReference)
{
    ASSERT_OK(program::DemoData(db()).write(40));
    // Every summary member must resolve to a program report entry by its name.
    for (const SummaryMember &member : summaryMembers()) {
        SCOPED_TRACE(member.name.toStdString());
        const program::ReportEntry *entry = program::findReport(member.name);
        ASSERT_NE(entry, nullptr);
        Result<std::shared_ptr<Report>> report = program::createReport(*entry, 0);
        ASSERT_OK(report.status());
        HeadlessProgress progress;
        // Each member gets its own DocumentMaker with headless progress and the shared recording
        // dialogs.
        DocumentMaker maker(context(), m_dialogs);
        maker.setProgress(&progress);
        const Result<QString> made = maker.makeDocument(**report);
        ASSERT_OK(made.status());
        // The document is named after the member.
        EXPECT_EQ(QFileInfo(*made).fileName(), member.name + QStringLiteral(".docx"));
        EXPECT_TRUE(maker.messages().isEmpty()) << maker.messages().join(", ").toStdString();
        const QByteArray body = test::docx::readPart(*made);
        const QString layout = test::docx::layout(body);
        // No '{' may remain in the laid-out text of the filled document.
        EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();

        // The normalized body is both what the reference stores and what gets compared.
        const QByteArray actual = test::docx::normalized(body);
        // The reference of a member is its lower-cased name with .xml in goldenDir.
        const QString goldenPath = goldenDir + QStringLiteral("/%1.xml").arg(member.name.toLower());
        // With the variable at 1 the reference is overwritten and this member's comparison is
        // skipped, so a real check needs it unset.
        if (qEnvironmentVariableIntValue("ZORVAT_UPDATE_GOLDEN") == 1) {
            QFile out(goldenPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << goldenPath.toStdString();
            out.write(actual);
            continue;
        }
        QFile in(goldenPath);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << goldenPath.toStdString()
                                                  << " (run with ZORVAT_UPDATE_GOLDEN=1)";
        // The whole normalized body is compared as text, so any change in it fails.
        EXPECT_EQ(QString::fromUtf8(actual), QString::fromUtf8(in.readAll()));
    }
    // Error dialogs are checked once, over all members.
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

} // namespace

// Registers the fixture's TEST_P tests for each parameter this macro provides.
ZORVAT_INSTANTIATE_ENGINES(CrossInstitutionSummaryTest);
