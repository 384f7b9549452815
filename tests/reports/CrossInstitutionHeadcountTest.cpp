// The headcount, per-asset and register summaries over every institution ("Összesítés"):
// the change in per cent (VALT) in decimal arithmetic, the headcount sums and groupings with
// the two walks of the per-institution document, the six per-asset amounts with the empty
// NULL and the rows left out, the per-institution and grand totals, two clients making the
// per-asset document at once, the Program #3 headcounts per reference date, the register of
// inspections with its Program #3 rows, and the Program #1Volt average
// headcount views against hand-computed rows. (Each member's document on the demo data is
// compared with its reference by CrossInstitutionSummaryTest.)
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <docgen/ReportProvider.h>
#include <program/ProgramCatalog.h>
#include <summaries/OEllenorzesReport.h>
#include <summaries/OLetszamReport.h>
#include <summaries/OReszlEszkozReport.h>

#include <QSqlQuery>

using namespace zorvat;
using namespace zorvat::docgen;
using namespace zorvat::summaries;

namespace {

// With these defaults an asset is found, in use and at its site, and it yields no per-asset row at
// an institution whose group 5 has a supported headcount (case 01). Each field feeds exactly one
// DT_AVB column in addAsset. The QVariant fields let a case store NULL.
struct Asset {
    int found = 1;             // ELOTALALT
    int presented = 0;         // ESZKBEMUT
    int inUse = 1;             // HASZNALATBAN
    int relation = 1401;       // DT_SZKHASZN_ID
    // Left null by default. The totals test shows that a not-found asset with this empty reason
    // keeps its institution viewable but not checked.
    QVariant reason;           // ESZKHIANY_ID
    // A non-zero value puts the asset's value under NEMBHKONYV (case 07).
    int bookedElsewhere = 0;   // FOKSZLAMAS
    // addAsset writes the site's own city when true and another city when false. The false case
    // lands the value under NEMBHELY (case 06).
    bool atSite = true;        // BHVAROS equals the declared site's
    // A QVariant so that case 11 can store NULL. Like the value 0 of case 10, a NULL here leaves
    // the asset out of the per-asset list.
    QVariant value = 1000.0;   // TELJFIGYERTEK
    QVariant group = 5;        // SZMCSOP_ID
    // NULL by default. NULLATL is the value minus this shortage, so a NULL shortage makes NULLATL
    // NULL and the row drops out (case 09). A shortage of 200 on a value of 1000 gives 800 (case
    // 08).
    QVariant shortage;         // HIANYBRERTEK
    // Only the register test changes this. There, gross 0 on A3 makes an otherwise not-in-use
    // asset add no finding.
    double gross = 1000.0;     // BRERTEK
};

// One DT_LETSZ row. Tests fill it positionally as {tam1, tam3, group, trade, volt}, so tam2 stays
// 0. tam1 and tam3 are QVariants so the percent cases can store NULL.
struct Headcount {
    QVariant tam1;
    QVariant tam3;
    int group = 5;
    QString trade = QStringLiteral("31 5211 09");
    // Written to VOLTTAMLETSZ. The per-institution walk prints 1 as "Igen" and 0 as "Nem" under
    // VTL. The totals' VTLDB counts the rows where it is 1.
    int volt = 1;
    int tam2 = 0;
};

// Each test starts from the fixture's database, inserts only the rows it needs through the helpers
// below, and reads the summaries through a ReportProvider. Every helper asserts that its insert
// succeeded, so a schema mismatch stops the test at the insert.
class CrossInstitutionHeadcountTest : public test::DatabaseTest {
protected:
    // The tests read tables and views from this schema, such as OKJATLAGLETSZAM and the EBEVSZOV
    // rows looked up in the Program #1Volt test.
    const db::SchemaCatalog *catalog() const override { return &program::programCatalog(); }

    // The database defaults to the fixture's own connection. The two-client test passes a second
    // connection here. today is fixed, so nothing printed depends on the day the test runs.
    ReportContext context(db::Database *database = nullptr)
    {
        ReportContext c;
        c.database = database ? database : &db();
        c.institutionId = -1;
        c.today = QDate(2011, 6, 30);
        return c;
    }

    // Each institution gets ID, NEV and VAROS. QVariantMap::insert(map) then adds the caller's
    // columns and overwrites a base key if one is repeated. Contract columns such as SZERZSZ4 or
    // SZERZSZ33 passed here decide which summaries include the institution; those without one
    // ("szerződés nélkül") never appear.
    void addInstitution(int id, const QString &name, const QVariantMap &columns = {})
    {
        QVariantMap row{{QStringLiteral("ID"), id}, {QStringLiteral("NEV"), name}, {QStringLiteral("VAROS"), QStringLiteral("Pécs")}};
        row.insert(columns);
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), row));
    }

    // All assets of an institution share one DT_BERHELY site, created on the first call. The
    // site's city equals the default BHVAROS, so only atSite = false makes an asset's place differ
    // from the declared one. The AVBSZAM is the given number, which the per-asset listing prints
    // back.
    void addAsset(int institution, const QString &number, const Asset &a)
    {
        // When the institution has no site yet the value is null, and the branch below creates
        // one.
        QVariant site = db().scalar(QStringLiteral("select ID from DT_BERHELY where INTEZM_ID=:I"), {{QStringLiteral("I"), institution}}).value();
        if (site.isNull()) {
            auto inserted = db().insert(QStringLiteral("DT_BERHELY"), {{QStringLiteral("INTEZM_ID"), institution},
                                                                       {QStringLiteral("IRSZ"), QStringLiteral("7621")},
                                                                       {QStringLiteral("VAROS"), QStringLiteral("Pécs")},
                                                                       {QStringLiteral("CIM"), QStringLiteral("Fő utca 1.")}});
            ASSERT_OK(inserted.status());
            // The insert's result is the new site's key, which becomes the asset's DT_BERHELY_ID.
            site = *inserted;
        }
        ASSERT_OK(db().insert(QStringLiteral("DT_AVB"), {{QStringLiteral("INTEZM_ID"), institution},
                                                         {QStringLiteral("DT_BERHELY_ID"), site},
                                                         {QStringLiteral("AVBSZAM"), number},
                                                         {QStringLiteral("ESZKOZNEV"), QStringLiteral("Eszköz ") + number},
                                                         {QStringLiteral("BRERTEK"), a.gross},
                                                         {QStringLiteral("TELJFIGYERTEK"), a.value},
                                                         {QStringLiteral("HIANYBRERTEK"), a.shortage},
                                                         {QStringLiteral("MENNYISEG"), 1},
                                                         {QStringLiteral("ELOTALALT"), a.found},
                                                         {QStringLiteral("ESZKBEMUT"), a.presented},
                                                         {QStringLiteral("HASZNALATBAN"), a.inUse},
                                                         {QStringLiteral("DT_SZKHASZN_ID"), a.relation},
                                                         {QStringLiteral("ESZKHIANY_ID"), a.reason},
                                                         {QStringLiteral("FOKSZLAMAS"), a.bookedElsewhere},
                                                         {QStringLiteral("SZMCSOP_ID"), a.group},
                                                         {QStringLiteral("BHIRSZ"), QStringLiteral("7621")},
                                                         {QStringLiteral("BHVAROS"), a.atSite ? QStringLiteral("Pécs") : QStringLiteral("Komló")},
                                                         {QStringLiteral("BHCIM"), QStringLiteral("Fő utca 1.")}})
                      .status());
    }

    // OSSZ1 mirrors TAM1. SZAKMANEV is derived from the trade, which is why the Program #3
    // listings print "Szakma X" for trade X.
    void addHeadcount(int institution, const Headcount &h)
    {
        ASSERT_OK(db().insert(QStringLiteral("DT_LETSZ"), {{QStringLiteral("INTEZM_ID"), institution},
                                                           {QStringLiteral("OKJ_ID"), h.trade},
                                                           {QStringLiteral("SZMCSOP_ID"), h.group},
                                                           {QStringLiteral("SZAKMANEV"), QStringLiteral("Szakma ") + h.trade},
                                                           {QStringLiteral("TAM1"), h.tam1},
                                                           {QStringLiteral("OSSZ1"), h.tam1},
                                                           {QStringLiteral("TAM2"), h.tam2},
                                                           {QStringLiteral("TAM3"), h.tam3},
                                                           {QStringLiteral("VOLTTAMLETSZ"), h.volt}})
                      .status());
    }

    // The ID is unique per institution and kind only while kinds differ in their last two digits.
    // For example, institution 2 with kind 1602 gets 2 × 10000 + 2 = 20002, and with kind 1601 it
    // gets 20001.
    void addContractKind(int institution, int kind, int l1, int l2, int l3)
    {
        ASSERT_OK(db().insert(QStringLiteral("DT_SZLETSZ"), {{QStringLiteral("ID"), institution * 10000 + kind % 100},
                                                             {QStringLiteral("INTEZM_ID"), institution},
                                                             {QStringLiteral("DT_SZFAJTA_ID"), kind},
                                                             {QStringLiteral("LETSZ1"), l1},
                                                             {QStringLiteral("LETSZ2"), l2},
                                                             {QStringLiteral("LETSZ3"), l3}})
                      .status());
    }

    // The register prints a task as "type.element". For example, type 1 with element 2 appears as
    // "1.2" in FELADAT.
    void addTask(int institution, int type, int element)
    {
        ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), institution},
                                                          {QStringLiteral("FLTIPUS_ID"), type},
                                                          {QStringLiteral("FLELEM_ID"), element}})
                      .status());
    }

    /// The printed values of fields of a source, one "a|b|…" text per record.
    static QStringList listed(ReportProvider &data, const QString &source, const QStringList &fields)
    {
        QStringList rows;
        while (data.rowCommand(source, QStringLiteral("NEXT")).value_or(false)) {
            QStringList values;
            for (const QString &f : fields)
                values << data.fieldValue(source + QLatin1Char('.') + f).value_or(QStringLiteral("?"));
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    /// The printed values of fields of a one-row source.
    static QString single(ReportProvider &data, const QString &source, const QStringList &fields)
    {
        QStringList values;
        for (const QString &f : fields)
            values << data.fieldValue(source + QLatin1Char('.') + f).value_or(QStringLiteral("?"));
        return values.join(QLatin1Char('|'));
    }

    // The provider collects messages while it produces fields. On failure they are printed joined,
    // so a wrong column or SQL error shows in the output.
    static void expectNoMessages(ReportProvider &data)
    {
        EXPECT_TRUE(data.messages().isEmpty()) << data.messages().join(QStringLiteral(", ")).toStdString();
    }

    // The Program #1 contract shared by several tests.
    const QVariantMap contract1{{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-1")}};

    /// A Program #3 settlement line of the institution.
    void addSettlementLine(int institution, int line, int checked, const QVariant &toCheck = {})
    {
        ASSERT_OK(db().insert(QStringLiteral("FT_EBEV"), {{QStringLiteral("INTEZM_ID"), institution},
                                                          {QStringLiteral("FT_EBEVSZOV_ID"), line},
                                                          {QStringLiteral("ELLENORZOTT"), checked},
                                                          {QStringLiteral("ELLENORZENDO"), toCheck}})
                      .status());
    }

    /// A Program #3 teaching group of a profession with its headcount at a reference date;
    /// the profession is added to OKJ when new.
    void addGroupHeadcount(int institution, int period, const QString &profession, const QString &group, const QVariant &all,
                           const QVariant &notEntitled)
    {
        const QVariant known = db().scalar(QStringLiteral("select count(*) from OKJ where ID=:Id"), {{QStringLiteral("Id"), profession}}).value();
        if (known.toInt() == 0)
            ASSERT_OK(db().insert(QStringLiteral("OKJ"), {{QStringLiteral("ID"), profession},
                                                          {QStringLiteral("MEGNEVEZES"), QStringLiteral("Szakma ") + profession}})
                          .status());
        auto inserted = db().insert(QStringLiteral("FT_OKTCSOP"), {{QStringLiteral("INTEZM_ID"), institution},
                                                                  {QStringLiteral("OKJ_ID"), profession},
                                                                  {QStringLiteral("FT_EVFOLY_ID"), 500 + period},
                                                                  {QStringLiteral("NEV"), group}});
        // The new group's key is needed below to tie the headcount row to it.
        ASSERT_OK(inserted.status());
        ASSERT_OK(db().insert(QStringLiteral("FT_LETSZ"), {{QStringLiteral("INTEZM_ID"), institution},
                                                           {QStringLiteral("IDOSZAK"), period},
                                                           {QStringLiteral("FT_OKTCSOP_ID"), *inserted},
                                                           {QStringLiteral("OSSZLETSZ"), all},
                                                           {QStringLiteral("NEMELFLETSZ"), notEntitled}})
                      .status());
    }

    /// A Program #3 institution; inspected when it has a contract and a checked line to check.
    void addProgram3Institution(int id, const QString &name, const QVariant &contract, bool checked)
    {
        addInstitution(id, name, {{QStringLiteral("SZERZSZ33"), contract}});
        addSettlementLine(id, 2, checked ? 1 : 0); // a line to check
        addSettlementLine(id, 6, checked ? 1 : 0); // cannot be inspected: not a line to check
    }
};

// --- The change in per cent --------------------------------------------------------------

struct ChangeCase {
    // QVariant so the empty-start cases can store NULL.
    QVariant tam1;
    QVariant tam3;
    // The printed VALT expected for this pair.
    const char *valt;
};

TEST_P(CrossInstitutionHeadcountTest, PercentChangeInDecimalArithmetic)
{
    const QList<ChangeCase> cases{
        {3, 4, "33"},   {4, 3, "-25"}, {0, 5, "-"},   {QVariant(), 5, "-"}, {40, 7, "-82"}, // binary floating point gives -83
        {8, 1, "-87"},  {2, 3, "50"},  {3, 0, "-100"}, {1, 1, "0"},         {200, 1, "-99"}, {7, 20, "186"},
        {3, QVariant(), ""},
    };
    // A default asset gives Alfa a checked asset. Without one it would drop out of the
    // per-institution walk, as Béta does in the totals test.
    addInstitution(1, QStringLiteral("Alfa"), contract1);
    addAsset(1, QStringLiteral("A-1"), {});
    // All rows share group and trade. The index-by-index comparison below relies on L1 listing
    // them in the order they were added.
    for (const ChangeCase &c : cases)
        addHeadcount(1, {c.tam1, c.tam3});
    OLetszamReport report(SummaryScheme::Program1, OLetszamReport::Scope::PerInstitution);
    ReportProvider data(report, context());
    // L1 follows the current INT1 record, so the walk must first step onto Alfa.
    ASSERT_TRUE(data.rowCommand(QStringLiteral("INT1"), QStringLiteral("NEXT")).value_or(false));
    const QStringList valt = listed(data, QStringLiteral("L1"), {QStringLiteral("VALT")});
    ASSERT_EQ(valt.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(valt[i], QString::fromUtf8(cases[i].valt)) << cases[i].tam1.toString().toStdString() << " → "
                                                              << cases[i].tam3.toString().toStdString();
    expectNoMessages(data);
}

// --- Headcount sums ------------------------------------------------------------------------

TEST_P(CrossInstitutionHeadcountTest, Program1HeadcountTotalsAndGroups)
{
    addInstitution(1, QStringLiteral("Alfa"), contract1);
    addInstitution(2, QStringLiteral("Béta"), {{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-2")}});
    addInstitution(3, QStringLiteral("Gamma – csak 7-es ok"), {{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-3")}});
    addInstitution(4, QStringLiteral("Delta – szerződés nélkül"));
    addAsset(1, QStringLiteral("A-1"), {});
    addAsset(2, QStringLiteral("B-1"), {.found = 0, .inUse = 0}); // not found, empty reason: viewable, not checked
    // Gamma's only asset has reason 7. Its headcount and contract kinds then count nowhere, even
    // though it has a contract.
    addAsset(3, QStringLiteral("C-1"), {.found = 0, .inUse = 0, .reason = 7});
    addAsset(4, QStringLiteral("D-1"), {});
    addHeadcount(1, {10, 12, 5, QStringLiteral("31 5211 09"), 1});
    addHeadcount(1, {4, 0, 7, QStringLiteral("54 4641 01"), 0});
    addHeadcount(2, {30, 27, 5, QStringLiteral("31 5211 09"), 1});
    addHeadcount(2, {6, 9, 5, QStringLiteral("33 5211 01"), 1});
    // If either excluded institution were counted, its 1000 would show up in the trade 31 5211 09
    // sums.
    for (int excluded : {3, 4})
        addHeadcount(excluded, {1000, 1, 5, QStringLiteral("31 5211 09"), 1});
    addContractKind(1, 1601, 5, 6, 7);
    addContractKind(2, 1601, 1, 1, 1);
    addContractKind(2, 1602, 2, 0, 3);
    // Gamma's 100s must not reach the L2 sums.
    addContractKind(3, 1601, 100, 100, 100);

    // Totals scope sums over the included institutions, Alfa and Béta only.
    OLetszamReport report(SummaryScheme::Program1, OLetszamReport::Scope::Totals);
    ReportProvider data(report, context());
    const QStringList fields{QStringLiteral("OKJ_ID"), QStringLiteral("SZMCSOP_ID"), QStringLiteral("TAM1"), QStringLiteral("TAM3"),
                             QStringLiteral("VALT")};
    // Grouped by trade and sorted by it. For 31 5211 09: 10 + 30 = 40 and 12 + 27 = 39. Then (39 −
    // 40) / 40 = −2.5, which prints "-2" with halves going up.
    EXPECT_EQ(listed(data, QStringLiteral("L1"), fields),
              (QStringList{QStringLiteral("31 5211 09|5|40|39|-2"), QStringLiteral("33 5211 01|5|6|9|50"),
                           QStringLiteral("54 4641 01|7|4|0|-100")}));
    // 10 + 4 + 30 + 6 = 50 and 12 + 0 + 27 + 9 = 48, giving −4. VTLDB counts the three rows with
    // volt 1, and DARAB counts all four rows.
    EXPECT_EQ(single(data, QStringLiteral("L1O"), {QStringLiteral("TAM1"), QStringLiteral("TAM3"), QStringLiteral("VALT"),
                                                   QStringLiteral("VTLDB"), QStringLiteral("DARAB")}),
              QStringLiteral("50|48|-4|3|4"));
    // Per trade group: group 5 gives 10 + 30 + 6 = 46 and 12 + 27 + 9 = 48. Then 2 / 46 ≈ 4.35
    // prints "4".
    EXPECT_EQ(listed(data, QStringLiteral("L1SZ"), {QStringLiteral("SZMCSOP_ID"), QStringLiteral("TAM1"), QStringLiteral("TAM3"),
                                                     QStringLiteral("VALT")}),
              (QStringList{QStringLiteral("5|46|48|4"), QStringLiteral("7|4|0|-100")}));
    // Kind 1601 sums Alfa's 5|6|7 and Béta's 1|1|1 into 6|7|8. Kind 1602 is Béta's alone.
    EXPECT_EQ(listed(data, QStringLiteral("L2"), {QStringLiteral("DT_SZFAJTA_ID"), QStringLiteral("LETSZ1"), QStringLiteral("LETSZ2"),
                                                   QStringLiteral("LETSZ3")}),
              (QStringList{QStringLiteral("1601|6|7|8"), QStringLiteral("1602|2|0|3")}));
    // 6 + 2 = 8, 7 + 0 = 7 and 8 + 3 = 11.
    EXPECT_EQ(single(data, QStringLiteral("L2O"), {QStringLiteral("LETSZ1"), QStringLiteral("LETSZ2"), QStringLiteral("LETSZ3")}),
              QStringLiteral("8|7|11"));
    expectNoMessages(data);

    // Per institution: the checked-asset count leaves Béta (nothing checked) out; the
    // template walks the list twice and the sources follow each walk.
    OLetszamReport perInstitution(SummaryScheme::Program1, OLetszamReport::Scope::PerInstitution);
    // One provider runs both walks, so its L1/L2 sources must follow whichever institution list is
    // currently being stepped.
    ReportProvider walks(perInstitution, context());
    QStringList first;
    while (walks.rowCommand(QStringLiteral("INT1"), QStringLiteral("NEXT")).value_or(false))
        first << walks.fieldValue(QStringLiteral("INT1.NEV")).value_or(QString()) + QLatin1Char(':')
                     + listed(walks, QStringLiteral("L1"), {QStringLiteral("TAM1"), QStringLiteral("VTL")}).join(QLatin1Char(','))
                     + QLatin1Char('/') + single(walks, QStringLiteral("L1O"), {QStringLiteral("TAM1"), QStringLiteral("VTLDB")});
    // Only Alfa is listed. Its rows print their TAM1 with VTL from volt, and its sum row gives 10
    // + 4 = 14 with one volt row.
    EXPECT_EQ(first, (QStringList{QStringLiteral("Alfa:10|Igen,4|Nem/14|1")}));
    QStringList second;
    // INT2 starts from its own beginning even though INT1 has already been walked to its end.
    while (walks.rowCommand(QStringLiteral("INT2"), QStringLiteral("NEXT")).value_or(false))
        second << walks.fieldValue(QStringLiteral("INT2.NEV")).value_or(QString()) + QLatin1Char(':')
                      + listed(walks, QStringLiteral("L2"), {QStringLiteral("LETSZ3")}).join(QLatin1Char(','))
                      + QLatin1Char('/') + single(walks, QStringLiteral("L2O"), {QStringLiteral("LETSZ3")});
    // Alfa's single contract kind has LETSZ3 7, so its L2O is 7 too.
    EXPECT_EQ(second, (QStringList{QStringLiteral("Alfa:7/7")}));
    expectNoMessages(walks);
}

// Program #3: the groups' headcounts at the two reference dates, over the inspected
// institutions, per profession and in total, with the change from the first to the second.
struct GroupHeadcount {
    int institution;
    int period;
    const char *profession;
    const char *group;
    QVariant all;
    QVariant notEntitled;
};

TEST_P(CrossInstitutionHeadcountTest, Program3HeadcountsPerPeriod)
{
    // Béta gets ID 1 and Alfa ID 2. Name order and ID order therefore differ, which tells the
    // totals listing, sorted by name within a profession, apart from the per-institution walk,
    // sorted by ID.
    addProgram3Institution(1, QStringLiteral("Béta"), QStringLiteral("FT-1"), true);
    addProgram3Institution(2, QStringLiteral("Alfa"), QStringLiteral("FT-2"), true);
    addProgram3Institution(3, QStringLiteral("Gamma – nem ellenőrzött"), QStringLiteral("FT-3"), false);
    addProgram3Institution(4, QStringLiteral("Delta – szerződés nélkül"), QVariant(), true);
    // Only a line that cannot be inspected is checked: nothing to check, not inspected.
    addInstitution(5, QStringLiteral("Epszilon – csak nem ellenőrizhető sor"), {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-5")}});
    addSettlementLine(5, 6, 1);
    const QList<GroupHeadcount> rows{
        {1, 1, "X", "1/A", 6, 1},  {2, 1, "X", "1/A", 4, 0}, {1, 2, "X", "1/B", 12, 2}, // X: 10 → 12, "20"
        {1, 1, "Y", "1/C", 4, 1},  {1, 2, "Y", "1/C", 3, 0},                            // Y: 4 → 3, "-25"
        {2, 2, "Z", "2/A", 5, 5},                                                       // Z: only the second, "-"
        {2, 1, "W", "3/A", 40, 3}, {2, 2, "W", "3/B", 7, 0},                            // W: 40 → 7, "-82"
        {2, 1, "V", "4/A", 3, QVariant()},                                              // V: 3 → 0, "-100"
        {3, 1, "X", "1/A", 100, 0}, {4, 1, "X", "1/A", 100, 0}, {5, 2, "X", "1/A", 100, 0}, // not counted
    };
    // Every row of an institution other than 1 or 2 must stay out of all the sums below.
    for (const GroupHeadcount &r : rows)
        addGroupHeadcount(r.institution, r.period, QString::fromUtf8(r.profession), QString::fromUtf8(r.group), r.all, r.notEntitled);

    // The totals count only Béta and Alfa. Rows of institutions 3, 4 and 5 carry 100 each, so
    // counting any of them would show at once.
    OLetszamReport report(SummaryScheme::Program3, OLetszamReport::Scope::Totals);
    ReportProvider data(report, context());
    // OSSZ/NELF 1 belong to the first period and 2 to the second.
    const QStringList figures{QStringLiteral("OSSZ1"), QStringLiteral("NELF1"), QStringLiteral("OSSZ2"), QStringLiteral("NELF2")};
    // Every row, by period, profession and institution; the other period's figures are 0.
    EXPECT_EQ(listed(data, QStringLiteral("L1"), QStringList{QStringLiteral("OKJ_ID"), QStringLiteral("INTNEV"), QStringLiteral("OKTCSOPNEV"),
                                                             QStringLiteral("EVFOLYNEV")} + figures),
              (QStringList{
                  QStringLiteral("V|Alfa|4/A|1. évfolyam I. félév|3||0|0"),
                  QStringLiteral("W|Alfa|3/A|1. évfolyam I. félév|40|3|0|0"),
                  QStringLiteral("X|Alfa|1/A|1. évfolyam I. félév|4|0|0|0"),
                  QStringLiteral("X|Béta|1/A|1. évfolyam I. félév|6|1|0|0"),
                  QStringLiteral("Y|Béta|1/C|1. évfolyam I. félév|4|1|0|0"),
                  QStringLiteral("W|Alfa|3/B|1. évfolyam II. félév|0|0|7|0"),
                  QStringLiteral("X|Béta|1/B|1. évfolyam II. félév|0|0|12|2"),
                  QStringLiteral("Y|Béta|1/C|1. évfolyam II. félév|0|0|3|0"),
                  QStringLiteral("Z|Alfa|2/A|1. évfolyam II. félév|0|0|5|5"),
              }));
    // Per profession across both periods. X: 6 + 4 = 10 → 12, (12 − 10) / 10 = 20. V's NELF1 is
    // empty because its only figure is NULL. Z has no first-period figure, so OSSZ1 0 gives "-".
    EXPECT_EQ(listed(data, QStringLiteral("L1SZ"), QStringList{QStringLiteral("OKJ_ID"), QStringLiteral("SZAKMANEV")} + figures
                                                       + QStringList{QStringLiteral("VALT")}),
              (QStringList{QStringLiteral("V|Szakma V|3||0|0|-100"), QStringLiteral("W|Szakma W|40|3|7|0|-82"),
                           QStringLiteral("X|Szakma X|10|1|12|2|20"), QStringLiteral("Y|Szakma Y|4|1|3|0|-25"),
                           QStringLiteral("Z|Szakma Z|0|0|5|5|-")}));
    // OSSZ1 = 6 + 4 + 4 + 40 + 3 = 57 and NELF1 = 1 + 0 + 1 + 3 = 5. OSSZ2 = 12 + 3 + 5 + 7 = 27
    // and NELF2 = 2 + 0 + 5 + 0 = 7. (27 − 57) / 57 ≈ −52.6 prints "-53".
    EXPECT_EQ(single(data, QStringLiteral("L1O"), figures + QStringList{QStringLiteral("VALT")}), QStringLiteral("57|5|27|7|-53"));
    expectNoMessages(data);

    // Per institution: the inspected ones by ID, each with its own rows and sums.
    OLetszamReport perInstitution(SummaryScheme::Program3, OLetszamReport::Scope::PerInstitution);
    // Each INT step restricts L1, L1SZ and L1O to that institution's rows.
    ReportProvider walk(perInstitution, context());
    QStringList seen;
    while (walk.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false))
        seen << walk.fieldValue(QStringLiteral("INT.NEV")).value_or(QString()) + QLatin1Char(':')
                    + listed(walk, QStringLiteral("L1"), {QStringLiteral("OKJ_ID"), QStringLiteral("OSSZ1"), QStringLiteral("OSSZ2")})
                          .join(QLatin1Char(','))
                    + QLatin1Char('/')
                    + listed(walk, QStringLiteral("L1SZ"), {QStringLiteral("OKJ_ID"), QStringLiteral("VALT")}).join(QLatin1Char(','))
                    + QLatin1Char('/') + single(walk, QStringLiteral("L1O"), figures + QStringList{QStringLiteral("VALT")});
    // For Béta, X goes 6 → 12 = 100 and the sums are 10 → 15 = 50. For Alfa, OSSZ1 = 3 + 40 + 4 =
    // 47 and NELF1 = 3, because V's NULL adds nothing. Its OSSZ2 = 7 + 5 = 12 and (12 − 47) / 47 ≈
    // −74.5 prints "-74".
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Béta:X|6|0,Y|4|0,X|0|12,Y|0|3/X|100,Y|-25/10|2|15|2|50"),
                                 QStringLiteral("Alfa:V|3|0,W|40|0,X|4|0,W|0|7,Z|0|5/V|-100,W|-82,X|-100,Z|-/47|3|12|5|-74")}));
    expectNoMessages(walk);
}

// --- Findings per asset --------------------------------------------------------------------

struct AmountCase {
    // Also the source of the AVBSZAM: its first two characters.
    const char *name;
    // Designated initialisers override only the fields that differ from the Asset defaults.
    Asset asset;
    const char *amounts; // NEMELOT|NEMTAMCEL|NINCSHASZN|NEMBHELY|NEMBHKONYV|NULLATL as printed; nullptr: left out
};

// Every amount prints with a space as thousands separator, for example 2000 as "2 000". A missing
// amount prints as an empty field.
TEST_P(CrossInstitutionHeadcountTest, PerAssetAmountsAndTotals)
{
    // Trade group 5 has a supported headcount at Alfa (TAM3 > 0), group 6 only a row without
    // one, group 7 none at all.
    const QList<AmountCase> cases{
        {"01 rendben", {}, nullptr},
        {"02 nem előtalált", {.found = 0, .inUse = 0}, "1 000|||||"},
        {"03 nem támogatott célra", {.relation = 1403}, "|1 000||||"},
        {"04 1404 nem számít", {.relation = 1404}, nullptr},
        {"05 nincs használatban", {.inUse = 0}, "||1 000|||"},
        {"06 bemutatott, máshol", {.found = 0, .presented = 1, .inUse = 0, .atSite = false}, "1 000|||1 000||"},
        {"07 máshol könyvelt", {.bookedElsewhere = 1}, "||||1 000|"},
        {"08 létszám nélküli csoport", {.group = 7, .shortage = 200.0}, "|||||800"},
        {"09 csoport létszám nélkül, hiány nélkül", {.group = 6}, nullptr}, // 1000 − NULL is NULL
        {"10 nulla érték", {.found = 0, .inUse = 0, .value = 0.0}, nullptr},
        {"11 üres érték", {.found = 0, .inUse = 0, .value = QVariant()}, nullptr},
    };
    addInstitution(1, QStringLiteral("Alfa"), contract1);
    addInstitution(2, QStringLiteral("Béta"), {{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-2")}});
    addInstitution(3, QStringLiteral("Gamma – szerződés nélkül"));
    // Group 5 with TAM3 12 > 0 is the supported group.
    addHeadcount(1, {10, 12, 5});
    // Group 6's row has TAM3 0, so group 6 counts as having no supported headcount.
    addHeadcount(1, {10, 0, 6, QStringLiteral("54 4641 01"), 0});
    for (const AmountCase &c : cases)
        addAsset(1, QString::fromUtf8(c.name).left(2), c.asset); // the case number as AVBSZAM
    // Béta has no headcount rows: its asset of group 5 counts, one without a trade group does not.
    addAsset(2, QStringLiteral("B"), {.found = 0, .inUse = 0, .value = 500.0, .group = 5, .shortage = 100.0});
    // With no trade group the asset has no NULLATL; only its 250 under NEMTAMCEL remains.
    addAsset(2, QStringLiteral("B2"), {.relation = 1403, .value = 250.0, .group = QVariant(), .shortage = 50.0});
    // Gamma has no contract, so this 9999 must appear in no sum.
    addAsset(3, QStringLiteral("C"), {.found = 0, .inUse = 0, .value = 9999.0});

    OReszlEszkozReport report;
    ReportProvider data(report, context());
    const QStringList amounts{QStringLiteral("NEMELOT"), QStringLiteral("NEMTAMCEL"), QStringLiteral("NINCSHASZN"),
                              QStringLiteral("NEMBHELY"), QStringLiteral("NEMBHKONYV"), QStringLiteral("NULLATL")};
    // Each INT step selects one institution for A1, AS and EM.
    ASSERT_TRUE(data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
    EXPECT_EQ(data.fieldValue(QStringLiteral("INT.NEV")).value_or(QString()), QStringLiteral("Alfa"));
    // Alfa has both checked and unchecked assets, so it prints the partial state produced by
    // inspectionState below.
    EXPECT_EQ(data.tokenValue(QStringLiteral("ELVEGZES")).value_or(QString()), QStringLiteral("Részben ellenőrízve"));
    QStringList expected;
    for (const AmountCase &c : cases)
        if (c.amounts)
            expected << QString::fromUtf8(c.name).left(2) + QLatin1Char('|') + QString::fromUtf8(c.amounts);
    EXPECT_EQ(listed(data, QStringLiteral("A1"), QStringList{QStringLiteral("AVBSZAM")} + amounts), expected);
    // NEMELOT = 1000 (case 02) + 1000 (case 06) = 2000. Every other column holds one case's
    // amount, and NULLATL holds case 08's 800.
    EXPECT_EQ(single(data, QStringLiteral("AS"), amounts), QStringLiteral("2 000|1 000|1 000|1 000|1 000|800"));
    // The categories of the inspection report: S1 presented but not identified, S3 1403 and 1404.
    EXPECT_EQ(single(data, QStringLiteral("EM"), {QStringLiteral("S1DB"), QStringLiteral("S1FT"), QStringLiteral("S3DB"),
                                                   QStringLiteral("S3FT"), QStringLiteral("S4DB")}),
              QStringLiteral("1|1 000|2|2 000|"));

    ASSERT_TRUE(data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
    EXPECT_EQ(data.fieldValue(QStringLiteral("INT.NEV")).value_or(QString()), QStringLiteral("Béta"));
    EXPECT_EQ(data.tokenValue(QStringLiteral("ELVEGZES")).value_or(QString()), QStringLiteral("Részben ellenőrízve"));
    EXPECT_EQ(listed(data, QStringLiteral("A1"), QStringList{QStringLiteral("AVBSZAM")} + amounts),
              (QStringList{QStringLiteral("B|500|||||400"), QStringLiteral("B2||250||||")}));
    // Béta's sum row prints zeros where it has no amounts, unlike the empty fields of its asset
    // rows.
    EXPECT_EQ(single(data, QStringLiteral("AS"), amounts), QStringLiteral("500|250|0|0|0|400"));
    // Gamma, without a contract, is not listed.
    EXPECT_FALSE(data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(true));

    // The grand total is the sum of the institutions' sum rows (F9.2-a), not the last one's.
    EXPECT_EQ(single(data, QStringLiteral("AO"), amounts), QStringLiteral("2 500|1 250|1 000|1 000|1 000|1 200"));
    expectNoMessages(data);

    // Equal non-zero counts give the full state, a smaller non-zero second count the partial one,
    // and a zero second count none, including 0 of 0.
    EXPECT_EQ(OReszlEszkozReport::inspectionState(3, 3), QStringLiteral("Teljeskörűen ellenőrízve"));
    EXPECT_EQ(OReszlEszkozReport::inspectionState(3, 1), QStringLiteral("Részben ellenőrízve"));
    EXPECT_EQ(OReszlEszkozReport::inspectionState(3, 0), QStringLiteral("Nem ellenőrízve"));
    EXPECT_EQ(OReszlEszkozReport::inspectionState(0, 0), QStringLiteral("Nem ellenőrízve"));
}

// Two clients make the per-asset document at the same moment, interleaved: each reads its
// own results (nothing is written to the shared database, so no right beyond reading is
// needed either).
TEST_P(CrossInstitutionHeadcountTest, TwoClientsMakeThePerAssetDocumentAtOnce)
{
    addInstitution(1, QStringLiteral("Alfa"), contract1);
    addInstitution(2, QStringLiteral("Béta"), {{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-2")}});
    addAsset(1, QStringLiteral("A"), {.found = 0, .inUse = 0, .value = 100.0});
    addAsset(2, QStringLiteral("B"), {.found = 0, .inUse = 0, .value = 700.0});
    // A separate connection, so each provider has its own session on the shared database.
    std::unique_ptr<db::Database> other = testDb().openAnotherConnection();
    ASSERT_NE(other, nullptr);
    OReszlEszkozReport mine;
    OReszlEszkozReport theirs;
    ReportProvider first(mine, context());
    // Each provider has its own report object and context, so no per-institution state is shared
    // between them.
    ReportProvider second(theirs, context(other.get()));
    ASSERT_TRUE(first.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
    ASSERT_TRUE(second.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
    // Moves the second client onto Béta while the first stays on Alfa. The reads below then show
    // each client's own current institution.
    ASSERT_TRUE(second.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
    EXPECT_EQ(single(second, QStringLiteral("AS"), {QStringLiteral("NEMELOT")}), QStringLiteral("700"));
    EXPECT_EQ(single(first, QStringLiteral("AS"), {QStringLiteral("NEMELOT")}), QStringLiteral("100"));
    // The grand total 100 + 700 = 800 is the same for both clients, whatever institution each is
    // on.
    EXPECT_EQ(single(second, QStringLiteral("AO"), {QStringLiteral("NEMELOT")}), QStringLiteral("800"));
    EXPECT_EQ(single(first, QStringLiteral("AO"), {QStringLiteral("NEMELOT")}), QStringLiteral("800"));
    expectNoMessages(first);
    expectNoMessages(second);
}

// --- Register of inspections ----------------------------------------------------------------

TEST_P(CrossInstitutionHeadcountTest, RegisterOfInspections)
{
    // DT_ELFOGOSSZ feeds TAMOSSZ and HELLHELY4 feeds HELLHELYSZIN in the E1 rows checked after the
    // rewind.
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-1")}, {QStringLiteral("DT_ELFOGOSSZ"), 5000.0},
                                              {QStringLiteral("HELLHELY4"), QStringLiteral("Pécs")}});
    addInstitution(2, QStringLiteral("Béta"), contract1);
    addInstitution(3, QStringLiteral("Gamma – szerződés nélkül"));
    // Alfa: not identified (1) and not at the declared site (5); an asset of value 0 adds nothing.
    addAsset(1, QStringLiteral("A1"), {.found = 0, .presented = 1, .inUse = 0});
    addAsset(1, QStringLiteral("A2"), {.atSite = false});
    // Not in use, but gross 0 keeps it from adding a finding row.
    addAsset(1, QStringLiteral("A3"), {.inUse = 0, .gross = 0});
    addAsset(2, QStringLiteral("B1"), {});
    addAsset(3, QStringLiteral("C1"), {.found = 0, .presented = 1, .inUse = 0});
    // Two tasks per institution give each of them a 1.1 and a 1.2 row. Gamma still gets none,
    // because it has no contract.
    for (int institution : {1, 2, 3}) {
        addTask(institution, 1, 1);
        addTask(institution, 1, 2);
    }
    OEllenorzesReport report;
    ReportProvider data(report, context());
    const QStringList fields{QStringLiteral("FELADAT"), QStringLiteral("NEV"), QStringLiteral("SORSZAM"), QStringLiteral("OK")};
    // Ordered by task, then institution, then finding number. Béta, with no findings, gets one row
    // with empty SORSZAM and OK per task.
    EXPECT_EQ(listed(data, QStringLiteral("E1"), fields),
              (QStringList{QStringLiteral("1.1|Alfa|1|nem beazonosított"), QStringLiteral("1.1|Alfa|5|nem a beruházás helyszínén előtalált"),
                           QStringLiteral("1.1|Béta||"), QStringLiteral("1.2|Alfa|1|nem beazonosított"),
                           QStringLiteral("1.2|Alfa|5|nem a beruházás helyszínén előtalált"), QStringLiteral("1.2|Béta||")}));
    // listed consumed E1. Closing it lets NEXT start again from the first row, Alfa's 1.1.
    data.closeSource(QStringLiteral("E1"));
    ASSERT_TRUE(data.rowCommand(QStringLiteral("E1"), QStringLiteral("NEXT")).value_or(false));
    // 5000.0 prints as "5 000".
    EXPECT_EQ(single(data, QStringLiteral("E1"), {QStringLiteral("SZERZSZ"), QStringLiteral("TAMOSSZ"), QStringLiteral("HELLHELYSZIN")}),
              QStringLiteral("DT-1|5 000|Pécs"));
    expectNoMessages(data);
}

// Program #2 rows come from tasks of type 2 (as the main window reads them; F9.2-c), the
// element choosing the sub-programme; Program #1Volt rows from type 4 with line 2 × 1000.
TEST_P(CrossInstitutionHeadcountTest, RegisterOfOtherSchemes)
{
    // Alfa has all three contracts: SZERZSZ2 for element 1, SZERZSZ31 for element 3 and SZERZSZ1
    // for the type-4 task.
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ2"), QStringLiteral("SZFP-1")},
                                              {QStringLiteral("SZERZSZ31"), QStringLiteral("MIN-1")},
                                              {QStringLiteral("SZERZSZ1"), QStringLiteral("V-1")}});
    addInstitution(2, QStringLiteral("Béta"), {{QStringLiteral("SZERZSZ2"), QStringLiteral("SZFP-2")}});
    addTask(1, 2, 1);
    addTask(1, 2, 3);
    addTask(1, 3, 1); // type 3 is not read
    addTask(1, 4, 1);
    addTask(2, 2, 4);
    addTask(2, 2, 3); // no SZERZSZ31: no row
    // A finding numbered 1 for Alfa; it appears on the 2.1 row.
    ASSERT_OK(db().insert(QStringLiteral("P21_MEGALL"), {{QStringLiteral("ID"), 10001}, {QStringLiteral("INTEZM_ID"), 1},
                                                         {QStringLiteral("P2_EBEVSZOV_ID"), 1}, {QStringLiteral("SORSZAM"), 1}})
                  .status());
    // A finding numbered 2 for Alfa; it appears on the 2.3 row.
    ASSERT_OK(db().insert(QStringLiteral("P22_MEGALL"), {{QStringLiteral("ID"), 10002}, {QStringLiteral("INTEZM_ID"), 1},
                                                         {QStringLiteral("P2_EBEVSZOV_ID"), 86}, {QStringLiteral("SORSZAM"), 2}})
                  .status());
    ASSERT_OK(db().insert(QStringLiteral("EBEV"), {{QStringLiteral("INTEZM_ID"), 1}, {QStringLiteral("EBEVSZOV_ID"), 2},
                                                   {QStringLiteral("ELLENORZENDO"), 12.5}})
                  .status());
    OEllenorzesReport report;
    ReportProvider data(report, context());
    // Béta's 2.4 row has no finding and prints an empty SORSZAM. Neither type 3 nor Béta's 2.3
    // yields a row.
    EXPECT_EQ(listed(data, QStringLiteral("E2"), {QStringLiteral("FELADAT"), QStringLiteral("NEV"), QStringLiteral("SZERZSZ"),
                                                   QStringLiteral("SORSZAM")}),
              (QStringList{QStringLiteral("2.1|Alfa|SZFP-1|1"), QStringLiteral("2.3|Alfa|MIN-1|2"), QStringLiteral("2.4|Béta|SZFP-2|")}));
    // Only the type-4 task yields a row here, with no finding number.
    EXPECT_EQ(listed(data, QStringLiteral("E3"), {QStringLiteral("FELADAT"), QStringLiteral("SZERZSZ"), QStringLiteral("TAMOSSZ"),
                                                   QStringLiteral("SORSZAM")}),
              (QStringList{QStringLiteral("4.1|V-1|12 500|")}));
    expectNoMessages(data);
}

// Program #3 rows come from tasks 2.5 with the contract SZERZSZ33: the support from line 16,
// the findings of FT_MEGALL with their kind; one row without a finding for an institution
// without findings.
TEST_P(CrossInstitutionHeadcountTest, RegisterOfProgram3)
{
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-1")},
                                              {QStringLiteral("HELLHELY33"), QStringLiteral("Szeged")},
                                              {QStringLiteral("HELLDAT33"), db().dialect().toDatabase(QDate(2011, 5, 18), db::ColumnType::DateTime)}});
    addInstitution(2, QStringLiteral("Béta – megállapítás nélkül"), {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-2")},
                                                                   {QStringLiteral("SZERZSZ2"), QStringLiteral("SZFP-2")}});
    addInstitution(3, QStringLiteral("Gamma – szerződés nélkül"));
    addTask(1, 2, 5);
    addTask(2, 2, 5);
    addTask(2, 2, 1);
    // Gamma has a 2.5 task and a finding but no SZERZSZ33, so it yields no row.
    addTask(3, 2, 5);
    addTask(1, 3, 5); // type 3 is not read
    addSettlementLine(1, 16, 1, 2606000.0);
    addSettlementLine(1, 6, 1, 75.0);
    // Two findings for Alfa. Each prints as its own row, numbered 1 and 2 and showing its kind's
    // text.
    for (const auto &[id, reason] : {std::pair{10001, 308}, std::pair{10002, 310}})
        ASSERT_OK(db().insert(QStringLiteral("FT_MEGALL"), {{QStringLiteral("ID"), id}, {QStringLiteral("INTEZM_ID"), 1},
                                                            {QStringLiteral("FT_EBEVSZOV_ID"), 17}, {QStringLiteral("FT_MEGALLMOD_ID"), reason}})
                      .status());
    ASSERT_OK(db().insert(QStringLiteral("FT_MEGALL"), {{QStringLiteral("ID"), 30001}, {QStringLiteral("INTEZM_ID"), 3},
                                                        {QStringLiteral("FT_EBEVSZOV_ID"), 17}, {QStringLiteral("FT_MEGALLMOD_ID"), 301}})
                  .status());
    OEllenorzesReport report;
    ReportProvider data(report, context());
    EXPECT_EQ(listed(data, QStringLiteral("E2"), {QStringLiteral("FELADAT"), QStringLiteral("NEV"), QStringLiteral("SZERZSZ"),
                                                   QStringLiteral("TAMOSSZ"), QStringLiteral("HELLDAT"), QStringLiteral("HELLHELYSZIN"),
                                                   QStringLiteral("SORSZAM"), QStringLiteral("OK")}),
              (QStringList{QStringLiteral("2.1|Béta – megállapítás nélkül|SZFP-2|0||||"),
                           QStringLiteral("2.5|Alfa|FT-1|2 606 000|2011.05.18|Szeged|1|Az arányosítás hiányzik vagy hibás"),
                           QStringLiteral("2.5|Alfa|FT-1|2 606 000|2011.05.18|Szeged|2|Létszámeltérés (a részletezők alapján számított létszám)"),
                           QStringLiteral("2.5|Béta – megállapítás nélkül|FT-2|0||||")}));
    expectNoMessages(data);
}

// --- Program #1Volt average headcounts --------------------------------------------------------

TEST_P(CrossInstitutionHeadcountTest, Program1VoltAverageHeadcounts)
{
    addInstitution(1, QStringLiteral("Alfa"), {{QStringLiteral("SZERZSZ1"), QStringLiteral("V-1")}});
    addInstitution(2, QStringLiteral("Béta – nem ellenőrzött"), {{QStringLiteral("SZERZSZ1"), QStringLiteral("V-2")}});
    // Alfa is inspected: a line to check (not computed) and a checked line.
    const QVariant notComputed = db().scalar(QStringLiteral("select min(ID) from EBEVSZOV where SZAMITOTT=0")).value();
    ASSERT_FALSE(notComputed.isNull());
    // Both institutions get the line, but only Alfa's is checked, so Béta stays uninspected.
    for (int id : {1, 2})
        ASSERT_OK(db().insert(QStringLiteral("EBEV"), {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("EBEVSZOV_ID"), notComputed},
                                                       {QStringLiteral("ELLENORZOTT"), id == 1 ? 1 : 0}})
                      .status());
    // One EBTANULOLETSZ2 row per call. Columns not given are left to their default.
    auto group = [&](int institution, const QString &trade, const QVariantMap &figures) {
        QVariantMap row{{QStringLiteral("INTEZM_ID"), institution}, {QStringLiteral("OKJ_ID"), trade}};
        row.insert(figures);
        ASSERT_OK(db().insert(QStringLiteral("EBTANULOLETSZ2"), row).status());
    };
    // Alfa, trade X: two groups. TANSZ (6 + 6 + 0) + (0 + 0 + 8) = 20 → 6.67; EM 3 → 1;
    // EGYEB SZAKMUNK 1 + 1, CSAKOSSZEF 2, HALLGATO 4, KIEGKEPZ 1 = 9 → 3; the shortage-trade
    // and special-training figures are not counted; OSSZ 32 → 10.67. Trade Y: 1 → 0.33.
    group(1, QStringLiteral("X"), {{QStringLiteral("TANSZERZ0"), 6}, {QStringLiteral("TANSZERZ1"), 6}, {QStringLiteral("HIANYSZAK0"), 5},
                                   {QStringLiteral("EMHALLGATO1"), 3}, {QStringLiteral("SZAKMUNK0"), 1}, {QStringLiteral("SZAKMUNK1"), 1},
                                   {QStringLiteral("CSAKOSSZEF0"), 2}, {QStringLiteral("SPECOKT2X0"), 9}});
    group(1, QStringLiteral("X"), {{QStringLiteral("TANSZERZ2"), 8}, {QStringLiteral("HALLGATO2"), 4}, {QStringLiteral("KIEGKEPZ2"), 1}});
    group(1, QStringLiteral("Y"), {{QStringLiteral("SZAKKOZEP2"), 1}});
    // 30 / 3 = 10 for Béta. This shows up only in the per-institution view, never in the
    // cross-institution one.
    group(2, QStringLiteral("X"), {{QStringLiteral("TANSZERZ0"), 30}});

    // Reads the view's rows as "trade|TANSZ|EM|EGYEB|OSSZ". A failed query returns an empty list,
    // so the comparison fails without reading from an invalid query.
    auto rows = [&](const QString &sql) {
        QStringList result;
        auto read = db().query(sql);
        EXPECT_OK(read.status());
        if (!read)
            return result;
        QSqlQuery q = *read;
        while (q.next())
            result << QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(q.value(QStringLiteral("OKJ_ID")).toString())
                          .arg(q.value(QStringLiteral("TANSZ")).toDouble())
                          .arg(q.value(QStringLiteral("EM")).toDouble())
                          .arg(q.value(QStringLiteral("EGYEB")).toDouble())
                          .arg(q.value(QStringLiteral("OSSZ")).toDouble());
        return result;
    };
    EXPECT_EQ(rows(QStringLiteral("select * from OKJATLAGLETSZAM where INTEZM_ID=1 order by OKJ_ID")),
              (QStringList{QStringLiteral("X|6.67|1|3|10.67"), QStringLiteral("Y|0|0|0.33|0.33")}));
    // Béta's row is there even though Béta is not inspected. Only the cross-institution view below
    // leaves it out.
    EXPECT_EQ(rows(QStringLiteral("select * from OKJATLAGLETSZAM where INTEZM_ID=2")), (QStringList{QStringLiteral("X|10|0|0|10")}));
    // Only the inspected institution counts in the cross-institution view.
    EXPECT_EQ(rows(QStringLiteral("select * from OI_OKJATLAGLETSZAM order by OKJ_ID")),
              (QStringList{QStringLiteral("X|6.67|1|3|10.67"), QStringLiteral("Y|0|0|0.33|0.33")}));

    OLetszamReport perInstitution(SummaryScheme::Program1Volt, OLetszamReport::Scope::PerInstitution);
    ReportProvider data(perInstitution, context());
    // Only the inspected institution, Alfa, is walked.
    EXPECT_EQ(listed(data, QStringLiteral("INT"), {QStringLiteral("NEV")}), (QStringList{QStringLiteral("Alfa")}));
    // Rewinds INT, because listed walked it to its end, so NEXT can land on Alfa again.
    data.closeSource(QStringLiteral("INT"));
    ASSERT_TRUE(data.rowCommand(QStringLiteral("INT"), QStringLiteral("NEXT")).value_or(false));
    // Sums Alfa's trades: TANSZ 6.67 + 0 = 6.67, EGYEB 3 + 0.33 = 3.33 and OSSZ 10.67 + 0.33 = 11.
    // The report prints two decimals, so 11 appears as "11.00".
    EXPECT_EQ(single(data, QStringLiteral("L1O"), {QStringLiteral("TANSZ"), QStringLiteral("EGYEB"), QStringLiteral("OSSZ")}),
              QStringLiteral("6.67|3.33|11.00"));
    expectNoMessages(data);
}

} // namespace

// TEST_P cases run only once instantiated. This line supplies the engines, so the decimal
// rounding, date handling and views are each checked on every engine it lists.
ZORVAT_INSTANTIATE_ENGINES(CrossInstitutionHeadcountTest);
