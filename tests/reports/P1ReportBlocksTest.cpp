// The Program #1 inspection report made from the program's own template, one small
// institution per block: each case sets up the rows one row source (or one sentence)
// answers and checks that its block is in the document with those rows, on every engine.
// The demo institution's reference document leaves several of these blocks out.
#include "../p1/InspectionFixture.h"
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "TempFolder.h"

#include <core/HeadlessProgress.h>
#include <docgen/DocumentMaker.h>
#include <program/ProgramCatalog.h>
#include <schemes/p1/P1InspectionReport.h>

#include <functional>

using namespace zorvat;
using namespace zorvat::docgen;

namespace {

// Built from a build-time directory, so the report comes from the program's shipped template
// rather than from one the test writes. document() points every ReportContext at it.
const QString templateDir = QStringLiteral(ZORVAT_PROGRAM_FILES_DIR "/Template");

// The fixture is parameterised by engine through ZORVAT_INSTANTIATE_ENGINES at the end. The using
// declarations make the base fixture's helpers public, so the setup lambdas of blockCases can call
// them through the fixture reference they are given.
class P1ReportBlocksTest : public test::P1InspectionTest {
public:
    // The report also lists the institution's Program #1Volt findings (MEGALLAP).
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }
    using P1InspectionTest::addAsset;
    using P1InspectionTest::addHeadcount;
    using P1InspectionTest::dateValue;
    using P1InspectionTest::setColumns;
    // Gives the setup lambdas direct access to the fixture's database, for tables the base helpers
    // do not fill.
    db::Database &database() { return db(); }

    /// An institution whose report leaves every optional block out: one found asset in use
    /// at its declared site, booked in class 1; a trade with supported headcount.
    void addPlain(int id)
    {
        // These are the defaults the cases flip. DT_VOLTKOZTART 0 gives the 'köztartozása nem
        // volt' sentence, which the public debt case must replace. DT_AVBEGYEZ 1 keeps the receipt
        // deviation block out until the B1 case sets it to 0.
        addInstitution(id, {{"SZERZSZ4", QStringLiteral("DT-0001/2008")}, {"DT_ELFOGOSSZ", 600000.0}, {"DT_ELFOGESZKERTEK", 1000000.0},
                            {"DT_SZERZONRESZOSSZ", 400000.0}, {"DT_ONRESZOSSZ", 400000.0}, {"KONYVVEZ_ID", 3}, {"DT_AVBEGYEZ", 1},
                            {"DT_VOLTKOZTART", 0}});
        // The declared site must exist before found() is first called, because found() copies its
        // ID from m_site. Its postcode, town and address match the ones found() writes, so by
        // default no asset counts as found elsewhere.
        auto site = db().insert(QStringLiteral("DT_BERHELY"), {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("SORSZAM_NUM"), 1},
                                                               {QStringLiteral("IRSZ"), QStringLiteral("6720")},
                                                               {QStringLiteral("VAROS"), QStringLiteral("Szeged")},
                                                               {QStringLiteral("CIM"), QStringLiteral("Fő tér 1.")}});
        // ASSERT_OK only returns from this function on failure, which is why callers wrap addPlain
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_OK(site);
        m_site = int(*site);
        // Every institution starts with this one asset. The cases add theirs beside it, so their
        // expected rows must not match AB/1.
        addAsset(id, QStringLiteral("AB/1"), found());
        // Equal counts keep the headcount drop sentence out. In the L1_2 case this trade shows as
        // the unchanged row ending |10|0|10.
        addHeadcount(id, QStringLiteral("33 5211 01"), 10, 10);
    }

    // Returns the columns of an asset found in use at the declared site, with m_site as its site,
    // so call it only after addPlain. Keys in more replace the defaults: in the EBH case, BHVAROS
    // Makó and an empty BHIRSZ move the asset off the site.
    QVariantMap found(const QVariantMap &more = {}) const
    {
        QVariantMap row{{"ELOTALALT", 1}, {"HASZNALATBAN", 1}, {"FOKSZLA1", 1}, {"DT_BERHELY_ID", m_site}, {"BHIRSZ", QStringLiteral("6720")},
                        {"BHVAROS", QStringLiteral("Szeged")}, {"BHCIM", QStringLiteral("Fő tér 1.")}, {"BRERTEK", 1000.0},
                        {"TELJFIGYERTEK", 1000.0}, {"DT_SZKHASZN_ID", 1401}};
        // Inserting a whole map overwrites keys that are already present, so a case replaces a
        // default value rather than adding a second one.
        row.insert(more);
        return row;
    }

    /// The document of the institution, as layout text (see test::docx::layout).
    QString document(int id, const ContractFlags &flags)
    {
        // The document is read back before this function returns, while the folder object is still
        // in scope.
        test::TempFolder folder;
        ReportContext c;
        c.database = &db();
        c.institutionId = id;
        // A fixed user and date keep the report texts the same whoever runs the test and whenever
        // it runs.
        c.userName = QStringLiteral("Kovács Katalin");
        c.today = QDate(2011, 6, 30);
        c.flags = flags;
        c.templateDir = templateDir;
        c.documentDir = folder.filePath(QStringLiteral("Doc"));
        HeadlessProgress progress;
        // Dialogs are recorded rather than shown, so the report is made without a user.
        test::RecordingDialogs dialogs;
        DocumentMaker maker(c, dialogs);
        maker.setProgress(&progress);
        p1::P1InspectionReport report;
        const Result<QString> made = maker.makeDocument(report);
        // EXPECT rather than ASSERT: on failure an empty string goes back, and the caller's
        // ASSERT_FALSE(layout.isEmpty()) ends the case under its SCOPED_TRACE label.
        EXPECT_TRUE(made.isOk()) << made.message().toStdString();
        if (!made)
            return QString();
        // A document that was made but produced messages from the maker still fails the case, and
        // the messages are printed.
        EXPECT_TRUE(maker.messages().isEmpty()) << maker.messages().join(QLatin1Char('\n')).toStdString();
        // Reads the made file's main part and turns it into layout text, with tables as
        // <tr>|cell|cell</tr> rows. The present and absent strings are matched against this text.
        return test::docx::layout(test::docx::readPart(*made));
    }

    // Looks up the name of a code in DT_KODOK by its ID, and returns an empty string when the
    // query yields nothing.
    QString codeName(int id)
    {
        auto name = db().scalar(QStringLiteral("select NEV from DT_KODOK where ID=:ID"), {{QStringLiteral("ID"), id}});
        return name ? name->toString() : QString();
    }

private:
    // Stays zero until addPlain stores the inserted site's ID.
    int m_site = 0;
};

using Setup = std::function<void(P1ReportBlocksTest &, int)>;

// Describes one block to check. what labels the failures, and setup adds rows to a plain
// institution. present and absent are substrings of the layout, and of2005 goes into
// ContractFlags::is2005.
struct BlockCase {
    const char *what;
    Setup setup;
    QStringList present; ///< texts the document holds (rows as "<tr>|a|b</tr>", an empty cell "∅")
    QStringList absent = {};
    bool of2005 = false;
};

// The expected texts hold accented letters, so the literals are decoded as UTF-8.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Each case gets its own plain institution, so its setup adds only what its block needs.
QList<BlockCase> blockCases()
{
    return {
        {"MELL: the Program #1Volt findings, one numbered row each by line label",
         [](P1ReportBlocksTest &t, int id) {
             // n numbers the findings. The ID id * 10000 + n keeps MEGALLAP IDs apart across
             // institutions: the first row of institution 301 gets 3010001.
             int n = 0;
             for (const auto &[line, amount] : {std::pair{30, -12.0}, std::pair{25, 0.0}, std::pair{30, -3.0}})
                 ASSERT_OK(t.database().insert(QStringLiteral("MEGALLAP"), {{"ID", id * 10000 + ++n}, {"INTEZM_ID", id}, {"EBEVSZOV_ID", line},
                                                                          {"KIFOGOSSZEG", amount}, {"SORSZAM", n},
                                                                          {"ELTERESOKA", QStringLiteral("Ok %1.").arg(n)}}));
         },
         {u8("<tr>|3.|A szakképzési hozzájárulás 2007. évi bevallásának 13.a. sorára (Gyakorlati képzést szolgáló tárgyi eszközök "
             "beszerzése) tett megállapítás: Ok 1. Kifogásolt összeg: -12 eFt.</tr>"),
          u8("<tr>|4.|A szakképzési hozzájárulás 2007. évi bevallásának 13.a. sorára"),
          u8("Ok 3. Kifogásolt összeg: -3 eFt.</tr><tr>|5.|A szakképzési hozzájárulás 2007. évi bevallásának 9. sorára")}},
        {"L1_3: an asset serving a trade without supported headcount",
         [](P1ReportBlocksTest &t, int id) {
             // addAsset returns the new asset's ID, which DT_AVBOKJ needs to tie the asset to the
             // trade. The trade's second count is 0, so it has no supported headcount, as the
             // case's label says.
             const qint64 a = t.addAsset(id, QStringLiteral("AB/2"), t.found());
             t.addHeadcount(id, QStringLiteral("54 5244 01"), 5, 0);
             ASSERT_OK(t.database().insert(QStringLiteral("DT_AVBOKJ"), {{"INTEZM_ID", id}, {"DT_AVB_ID", a},
                                                                       {"OKJ_ID", QStringLiteral("54 5244 01")}, {"SZMCSOP_ID", 6}}));
         },
         {u8("Az alábbi eszközök olyan szakmához (képzési szakhoz) vannak rendelve, amelyben az ellenőrzés időpontjában nincs "
             "támogatással érintett tanulói létszám:"),
          u8("<tr>|54 5244 01|Elektronikai technikus|AB/2|Eszköz AB/2|1 000</tr>")}},
        {"NTC: the training purpose of an asset ended by the supported party's fault",
         [](P1ReportBlocksTest &t, int id) {
             // A found asset with another DT_SZKHASZN_ID, FELROHATO set and a date. The row prints
             // the date as 2010.09.01, and the plain institution's 'felróható módon nem
             // következett be' sentence must disappear.
             t.addAsset(id, QStringLiteral("AB/2"),
                        t.found({{"DT_SZKHASZN_ID", 1403}, {"FELROHATO", 1}, {"FELROHATODAT", QDate(2010, 9, 1)}}));
         },
         {u8("Az alábbi eszközök esetében a támogatási cél megszűnése a támogatottnak vagy fenntartójának felróható (1 tétel):"),
          u8("<tr>|AB/2|Eszköz AB/2|1 000|2010.09.01</tr>")},
         {u8("felróható módon nem következett be")}},
        {"L2, L2O and SZL: a business organisation's headcount by contract kind",
         [](P1ReportBlocksTest &t, int id) {
             // Sets GFORMA_ID on the institution row before the headcount rows are added.
             t.setColumns(id, {{"GFORMA_ID", 23}});
             // Each row is {DT_SZFAJTA_ID, LETSZ1, LETSZ2, LETSZ3}, and the row IDs become id *
             // 10000 + 1, 2 and 3. The expected sum row |4|5|8 adds the columns (3+1+0, 4+1+0,
             // 5+2+1). The sentence's 5, 2 and 1 fő are the LETSZ3 of each kind.
             const int rows[][4] = {{1601, 3, 4, 5}, {1602, 1, 1, 2}, {1603, 0, 0, 1}};
             for (const auto &r : rows)
                 ASSERT_OK(t.database().insert(QStringLiteral("DT_SZLETSZ"),
                                               {{"ID", id * 10000 + r[0] - 1600}, {"INTEZM_ID", id}, {"DT_SZFAJTA_ID", r[0]},
                                                {"LETSZ1", r[1]}, {"LETSZ2", r[2]}, {"LETSZ3", r[3]}}));
         },
         {u8("A gazdálkodó szervezet gyakorlati képzésben részt vevő tanulóinak létszáma a szerződés fajtája szerint:"),
          u8("|3|4|5</tr>"), u8("|1|1|2</tr>"), u8("|0|0|1</tr>"), u8("|4|5|8</tr>"),
          u8("A 2010/2011. tanévben tanulószerződéssel 5 fő, együttműködési megállapodással 2 fő, egyéb jogviszonyban 1 fő vett "
             "részt gyakorlati képzésben.")}},
        {"the public debt sentence",
         [](P1ReportBlocksTest &t, int id) {
             // The zero VPOP amount is still printed, as 0 Ft. 120000 and 5000 come out with a
             // space as the thousands separator.
             t.setColumns(id, {{"DT_VOLTKOZTART", 1}, {"DT_KOZTART1", 120000.0}, {"DT_KOZTART2", 0.0}, {"DT_KOZTART3", 5000.0}});
         },
         {u8("Az elszámolás benyújtásának időpontjában az ellenőrzöttnek köztartozása volt: APEH: 120 000 Ft, VPOP: 0 Ft, "
             "államháztartásból elszámolatlan támogatás: 5 000 Ft.")},
         {u8("köztartozása nem volt")}},
        {"the repayment sentence",
         [](P1ReportBlocksTest &t, int id) {
             // An asset not found (ELOTALALT 0) with a missing reason. Its value of 150000 is the
             // repayment the sentence states as 150 000 Ft. It is built without found(), so it has
             // no site.
             t.addAsset(id, QStringLiteral("AB/2"), {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 7}, {"BRERTEK", 150000.0},
                                                     {"TELJFIGYERTEK", 150000.0}, {"HIANYMENNYISEG", 1}});
         },
         {u8("Az ellenőrzött visszafizetési kötelezettséggel tartozik. A visszafizetendő támogatás összege: 150 000 Ft.")}},
        {"EBH: a found asset in another town, its postcode left empty",
         [](P1ReportBlocksTest &t, int id) {
             // The empty BHIRSZ leaves a leading space before the town in the found-place cell ('
             // Makó, Fő tér 1.'), while the declared site cell keeps '6720 Szeged, Fő tér 1.'.
             t.addAsset(id, QStringLiteral("AB/2"), t.found({{"BHIRSZ", QVariant()}, {"BHVAROS", QStringLiteral("Makó")}}));
         },
         {u8("<tr>|AB/2|Eszköz AB/2|1 000|6720 Szeged, Fő tér 1.| Makó, Fő tér 1.|Nem|Nem</tr>")}},
        {"NEO: the missing assets by reason; one not inspected yet is no missing asset",
         [](P1ReportBlocksTest &t, int id) {
             // A missing asset with reason 2, which gives the one counted row.
             t.addAsset(id, QStringLiteral("AB/2"), {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 2}, {"HIANYMENNYISEG", 1}, {"BRERTEK", 1000.0},
                                                     {"TELJFIGYERTEK", 1000.0}});
             t.addAsset(id, QStringLiteral("AB/3"), {{"BRERTEK", 1000.0}});
         },
         {u8("<tr>|Nem pótolt (selejtezett, megsemmisült)|1</tr>")},
         {u8("<tr>|???|")}},
        {"M5B: a sale counted in B, with the supervising institute's permission",
         [](P1ReportBlocksTest &t, int id) {
             // DT_TAMARANY 50 is printed as the factor 0.5000, so the sale's amount in the last
             // cell is 100000 * 0.5000 = 50 000.
             t.setColumns(id, {{"DT_TAMARANY", 50.0}, {"DT_UTAKTIVDAT", QDate(2008, 6, 20)}});
             t.addAsset(id, QStringLiteral("S/1"), {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 6}, {"HIANYVIFIZ", 1}, {"NSZFIENGEDELY", 1},
                                                    {"BRERTEK", 100000.0}, {"TELJFIGYERTEK", 100000.0}, {"HIANYMENNYISEG", 1},
                                                    {"AKTIVALASDAT", QDate(2008, 3, 10)}, {"POTLASDATUM", QDate(2010, 3, 9)}});
         },
         {u8("<tr>|S/1|Eszköz S/1|Igen|100 000|100000 * 0.5000|50 000</tr>")}},
        {"M5A2: every reason of an asset, in reason order",
         [](P1ReportBlocksTest &t, int id) {
             // Found elsewhere with a repayment obligation, and its use ended by fault.
             t.addAsset(id, QStringLiteral("AB/2"), t.found({{"BHVAROS", QStringLiteral("Makó")}, {"ELTHELYSZVIFIZ", 1},
                                                             {"DT_SZKHASZN_ID", 1403}, {"FELROHATO", 1}}));
         },
         {u8("|AB/2|Eszköz AB/2|Eltérő helyszín miatti visszafizetési kötelezettség, A támogatási cél megszűnése a támogatottnak "
             "felróható|")}},
        {"B1: a deviation of a receipt of two lines is listed once, whatever the case of its letters",
         [](P1ReportBlocksTest &t, int id) {
             // Setting DT_AVBEGYEZ to 0 brings in the deviation block.
             t.setColumns(id, {{"DT_AVBEGYEZ", 0}});
             // Two lines on receipt KT/7 and two on KT/8. Only the first-added line of each
             // receipt is expected in the block.
             t.addAsset(id, QStringLiteral("KT/7"), t.found({{"ESZKOZNEV", QStringLiteral("Eszterga")}, {"BRERTEK", 200000.0}}));
             t.addAsset(id, QStringLiteral("KT/7"), t.found({{"ESZKOZNEV", QStringLiteral("Tokmány")}, {"BRERTEK", 5000.0}}));
             t.addAsset(id, QStringLiteral("KT/8"), t.found({{"ESZKOZNEV", QStringLiteral("Gép A")}, {"BRERTEK", 7000.0}}));
             t.addAsset(id, QStringLiteral("KT/8"), t.found({{"ESZKOZNEV", QStringLiteral("Gép B")}, {"BRERTEK", 8000.0}}));
             // The first deviation row names 'kt/7' in lower case, yet the block still lists
             // KT/7's asset, under the number as written in DT_AVBELT.
             for (const char *receipt : {"kt/7", "KT/8"})
                 ASSERT_OK(t.database().insert(QStringLiteral("DT_AVBELT"), {{"INTEZM_ID", id}, {"AVBSZAM", QString::fromLatin1(receipt)}}));
         },
         {u8("Az eredeti állománybavételi bizonylatok és az elszámolás során beküldött másolatok az alábbiakban eltérnek:"),
          u8("<tr>|kt/7|Eszterga|200 000|∅</tr>"), u8("<tr>|KT/8|Gép A|7 000|∅</tr>")},
         {u8("|Tokmány|5 000|∅</tr>"), u8("|Gép B|8 000|∅</tr>")}},
        {"L1_2: the headcounts of the trades, a drop in one of them",
         [](P1ReportBlocksTest &t, int id) { t.addHeadcount(id, QStringLiteral("54 5244 01"), 12, 9); },
         {u8("A támogatással érintett létszám a pályázat benyújtásához képest egyes szakmákban (szakmacsoportokban) csökkent."),
          u8("|Szakma 54 5244 01|12|0|9</tr>"), u8("|Szakma 33 5211 01|10|0|10</tr>")}},
    };
}

// All cases share one database. Institution IDs run from 301 upward, so rows from earlier cases
// belong to other institutions.
TEST_P(P1ReportBlocksTest, EachBlockWithItsRows)
{
    int id = 300;
    for (const BlockCase &c : blockCases()) {
        SCOPED_TRACE(c.what);
        // addPlain reports failures with ASSERT_OK, which only leaves addPlain. This wrapper turns
        // such a failure into the end of the test.
        ASSERT_NO_FATAL_FAILURE(addPlain(++id));
        c.setup(*this, id);
        ContractFlags flags;
        flags.is2005 = c.of2005;
        const QString layout = document(id, flags);
        ASSERT_FALSE(layout.isEmpty());
        // A brace left in the text means a template token was not replaced.
        EXPECT_FALSE(layout.contains(QLatin1Char('{'))) << layout.toStdString();
        for (const QString &text : c.present)
            EXPECT_TRUE(layout.contains(text)) << text.toStdString() << "\n" << layout.toStdString();
        for (const QString &text : c.absent)
            EXPECT_FALSE(layout.contains(text)) << text.toStdString() << "\n" << layout.toStdString();
    }
}

TEST_P(P1ReportBlocksTest, APlainInstitutionLeavesTheBlocksOut)
{
    // The plain institution on its own: none of the blocks' marker texts may appear, and both
    // sentences that the cases replace must appear.
    ASSERT_NO_FATAL_FAILURE(addPlain(1));
    const QString layout = document(1, {});
    for (const char *text : {"vannak rendelve, amelyben", "gazdálkodó szervezet gyakorlati képzésben részt vevő tanulóinak",
                             "köztartozása volt", "visszafizetési kötelezettséggel tartozik", "csökkent",
                             "A szakképzési hozzájárulás 2007. évi bevallásának"})
        EXPECT_FALSE(layout.contains(u8(text))) << text;
    for (const char *text : {"köztartozása nem volt", "felróható módon nem következett be"})
        EXPECT_TRUE(layout.contains(u8(text))) << text;
}

ZORVAT_INSTANTIATE_ENGINES(P1ReportBlocksTest);

} // namespace
