// The Program #1 inspection report's answers, on every engine: each condition's truth
// table, the tokens whose wording depends on the data, the summary rows C2, the task that
// names the document, and the messages for names the report does not know.
#include "InspectionFixture.h"
#include "RecordingDialogs.h"

#include <docgen/ReportProvider.h>
#include <schemes/p1/P1InspectionReport.h>

#include <functional>

using namespace zorvat;
using namespace zorvat::docgen;
using zorvat::p1::P1InspectionReport;

namespace {

// Fixture for the report tests: addPlain writes a baseline institution, each case's setup changes
// it, and withReport prepares a fresh P1InspectionReport over it and hands the provider to the
// checks.
class InspectionReportTest : public test::P1InspectionTest {
public:
    // The case tables below set up their institutions through these.
    using P1InspectionTest::addAsset;
    using P1InspectionTest::addHeadcount;
    using P1InspectionTest::dateValue;
    using P1InspectionTest::setColumns;
    // Public access to the database for setups that run their own SQL.
    db::Database &database() { return db(); }

    /// A plain institution: one found asset in use, booked in class 1, at its declared
    /// site; a trade with supported headcount; support 600 000 of accepted 1 000 000.
    int addPlain(int id, const QVariantMap &columns = {})
    {
        // Baseline figures the expectations rest on: support of 600 000 out of an accepted 1 000
        // 000 gives ELLTAMARANY 60.00, and the 400 000 contributions give ELLSAJATFORRAS 400 000;
        // KONYVVEZ_ID 3 is the budget bookkeeping of the cases.
        QVariantMap all{{"SZERZSZ4", QStringLiteral("DT-0001/2008")}, {"DT_ELFOGOSSZ", 600000.0}, {"DT_ELFOGESZKERTEK", 1000000.0},
                        {"DT_SZERZONRESZOSSZ", 400000.0}, {"DT_ONRESZOSSZ", 400000.0}, {"KONYVVEZ_ID", 3}};
        // Caller columns override these, such as the DT_MAXTAMFO the summary test adds.
        all.insert(columns);
        addInstitution(id, all);
        // Site number 1 at the institution's own address, so found assets stand at their declared
        // site.
        auto site = db().insert(QStringLiteral("DT_BERHELY"), {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("SORSZAM_NUM"), 1},
                                                               {QStringLiteral("IRSZ"), QStringLiteral("6720")},
                                                               {QStringLiteral("VAROS"), QStringLiteral("Szeged")},
                                                               {QStringLiteral("CIM"), QStringLiteral("Fő tér 1.")}});
        EXPECT_TRUE(site.isOk());
        // found() reads this id; it is 0 if the insert failed.
        m_site = site ? int(*site) : 0;
        // Comes after the site insert because found() puts m_site into DT_BERHELY_ID.
        addAsset(id, QStringLiteral("AB/1"), found());
        // Ten in the trade and ten supported, so the headcount counts as kept; cases add rows on
        // top, e.g. 1200 more without a qualification gives OSSZ1 10 + 1200 = 1 210 and TAM3 10.
        addHeadcount(id, QStringLiteral("33 5211 01"), 10, 10);
        return id;
    }

public:
    // Columns of a found asset in use, booked in class 1, at the site of the latest addPlain, with
    // 1 000 000 gross and accepted; more replaces any of them. Called before addPlain, it would
    // carry site 0.
    QVariantMap found(const QVariantMap &more = {}) const
    {
        QVariantMap row{{"ELOTALALT", 1}, {"HASZNALATBAN", 1}, {"FOKSZLA1", 1}, {"DT_BERHELY_ID", m_site}, {"BHIRSZ", QStringLiteral("6720")},
                        {"BHVAROS", QStringLiteral("Szeged")}, {"BHCIM", QStringLiteral("Fő tér 1.")}, {"BRERTEK", 1000000.0},
                        {"TELJFIGYERTEK", 1000000.0}, {"DT_SZKHASZN_ID", 1401}};
        row.insert(more);
        return row;
    }

protected:
    // The context's date is pinned rather than taken from the clock, so every run sees the same
    // day.
    ReportContext context(int id, const ContractFlags &flags)
    {
        ReportContext c;
        c.database = &db();
        c.institutionId = id;
        c.flags = flags;
        c.today = QDate(2011, 6, 30);
        return c;
    }

    /// Prepares the report for an institution and answers with its provider.
    template <typename F>
    void withReport(int id, const ContractFlags &flags, F answer)
    {
        // A new report for every call, so prepared state is not shared between cases.
        P1InspectionReport report;
        ReportProvider provider(report, context(id, flags));
        // Messages go to the fixture's dialogs, which every call in a test shares; the tests check
        // the collected errors once at the end.
        provider.setDialogs(&dialogs);
        // prepare must succeed before the provider is asked anything.
        ASSERT_OK(report.prepare(provider));
        answer(report, provider);
    }

    int m_site = 0;
    test::RecordingDialogs dialogs;
};

// Flags of a 2005 contract; a default ContractFlags, written {}, sets no year.
ContractFlags of2005()
{
    ContractFlags f;
    f.is2005 = true;
    return f;
}

// Flags of a 2008 contract; KTFO is expected true only with these.
ContractFlags of2008()
{
    ContractFlags f;
    f.is2008 = true;
    return f;
}


// Asset columns of a not-viewable asset.
QVariantMap notViewable(int pieces = 1)
{
    // Not found, with shortage reason 7 and every piece missing; the "something to repay" case
    // expects VANVIFIZ true with such an asset.
    return {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 7}, {"MENNYISEG", pieces}, {"HIANYMENNYISEG", pieces}, {"BRERTEK", 1000.0},
            {"TELJFIGYERTEK", 1000.0}};
}

using Setup = std::function<void(InspectionReportTest &, int)>;

// A condition scenario: the setup run after addPlain, the contract flags, and each condition name
// with the answer expected; names starting with ! are asked for as written.
struct Case {
    const char *what;
    Setup setup;
    ContractFlags flags;
    QList<QPair<const char *, bool>> answers;
};

// The baseline alone.
const Setup nothing = [](InspectionReportTest &, int) {};

// Condition scenarios, each checked against its own fresh baseline institution.
QList<Case> conditionCases()
{
    // These build setups that capture receipt and columns by value, since the closures run later,
    // after conditionCases has returned.
    auto asset = [](const char *receipt, QVariantMap columns) {
        return [receipt, columns](InspectionReportTest &t, int id) { t.addAsset(id, QString::fromLatin1(receipt), columns); };
    };
    auto foundAsset = [](const char *receipt, QVariantMap more) {
        return [receipt, more](InspectionReportTest &t, int id) { t.addAsset(id, QString::fromLatin1(receipt), t.found(more)); };
    };
    // Updates the institution's own columns.
    auto columns = [](QVariantMap values) { return [values](InspectionReportTest &t, int id) { t.setColumns(id, values); }; };
    return {
        {"every asset viewable", nothing, {},
         {{"NEMTELJES", false}, {"!RESZBEN", true}, {"NEMELL", false}, {"!NEMELL", true}, {"NINCSNEO", true}}},
        {"one of two assets not viewable", asset("AB/2", notViewable()), {},
         {{"NEMTELJES", true}, {"!RESZBEN", false}, {"NEMELL", false}, {"!NEMELL", true}, {"NINCSNEO", false}}},
        {"the only asset not viewable, five pieces on its line: none could be seen",
         [](InspectionReportTest &t, int id) {
             // Removes the baseline AB/1 so the not-viewable asset is the only one; then both
             // NEMTELJES and !RESZBEN hold.
             ASSERT_OK(t.database().execute(QStringLiteral("delete from DT_AVB where INTEZM_ID=:ID"), {{"ID", id}}));
             t.addAsset(id, QStringLiteral("AB/2"), notViewable(5));
         },
         {}, {{"NEMTELJES", true}, {"!RESZBEN", true}, {"NEMELL", true}, {"!NEMELL", false}}},
        {"contract data changed", columns({{"DT_VOLTSZERZVALT", 1}}), {}, {{"ADATVALT", true}, {"ADATNEMVALT", false}}},
        {"contract data not changed", nothing, {}, {{"ADATVALT", false}, {"ADATNEMVALT", true}}},
        {"an asset at another address", foundAsset("AB/2", {{"BHCIM", QStringLiteral("Rákóczi út 2.")}}), {},
         {{"VANELTEROBH", true}, {"NINCSELTEROBH", false}}},
        {"all at their sites; a location never recorded counts as the declared one",
         foundAsset("AB/2", {{"BHIRSZ", QVariant()}, {"BHVAROS", QVariant()}, {"BHCIM", QVariant()}}), {},
         {{"VANELTEROBH", false}, {"NINCSELTEROBH", true}}},
        {"in another town, the postcode left empty", foundAsset("AB/2", {{"BHIRSZ", QVariant()}, {"BHVAROS", QStringLiteral("Makó")}}), {},
         {{"VANELTEROBH", true}, {"NINCSELTEROBH", false}}},
        {"no replacement", nothing, {}, {{"NINCSPOT", true}}},
        {"a replaced asset",
         [](InspectionReportTest &t, int id) {
             // The replacement goes in first so its id can be stored in POTLOAVB_ID of the asset
             // it replaces.
             const qint64 replacement = t.addAsset(id, QStringLiteral("AB/2P"), t.found({{"POTLO", 1}}));
             t.addAsset(id, QStringLiteral("AB/2"), {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 1}, {"POTLOAVB_ID", replacement}});
         },
         {}, {{"NINCSPOT", false}}},
        {"an asset serving a trade without supported headcount",
         [](InspectionReportTest &t, int id) {
             // The asset is tied through DT_AVBOKJ to trade 54 5244 01, whose headcount row has no
             // supported pupils (tam3 0).
             const qint64 a = t.addAsset(id, QStringLiteral("AB/2"), t.found());
             t.addHeadcount(id, QStringLiteral("54 5244 01"), 5, 0);
             ASSERT_OK(t.database().insert(QStringLiteral("DT_AVBOKJ"), {{"INTEZM_ID", id}, {"DT_AVB_ID", a}, {"OKJ_ID", QStringLiteral("54 5244 01")},
                                                                  {"SZMCSOP_ID", 6}}));
         },
         {}, {{"NINCS0TL", false}}},
        {"the same under a contract of 2005 (its assets have no trades to check)",
         [](InspectionReportTest &t, int id) {
             // The same link but no headcount row for that trade; under the 2005 flags the
             // condition stays true.
             const qint64 a = t.addAsset(id, QStringLiteral("AB/2"), t.found());
             ASSERT_OK(t.database().insert(QStringLiteral("DT_AVBOKJ"), {{"INTEZM_ID", id}, {"DT_AVB_ID", a}, {"OKJ_ID", QStringLiteral("54 5244 01")},
                                                                  {"SZMCSOP_ID", 6}}));
         },
         of2005(), {{"NINCS0TL", true}}},
        {"an idle asset", foundAsset("AB/2", {{"HASZNALATBAN", 0}}), {},
         {{"NEMMINDHASZNALATBAN", true}, {"MINDHASZNALATBAN", false}}},
        {"every asset in use", nothing, {}, {{"NEMMINDHASZNALATBAN", false}, {"MINDHASZNALATBAN", true}}},
        {"a school", nothing, {}, {{"NEMGAZDSZERV", true}}},
        {"a business organisation", columns({{"GFORMA_ID", 23}}), {}, {{"NEMGAZDSZERV", false}}},
        {"statement answered yes",
         columns({{"DT_AVBEGYEZ", 1}, {"DT_SZLAEGYEZ", 1}, {"DT_SZLAEGYEZ2", 1}, {"DT_SZLAEGYEZ3", 1}, {"DT_AVBEGYEZ2", 1},
                  {"DT_AVBKIALL", 1}, {"DT_AVBEGYEZ3", 1}, {"DT_VOLTKOZTART", 1}, {"DT_ESZKBESMEGF", 1}}),
         {},
         {{"DT_AVBEGYEZ", true}, {"!DT_AVBEGYEZ", false}, {"DT_SZLAEGYEZ", true}, {"!DT_SZLAEGYEZ", false},
          {"DT_SZLAEGYEZ2", true}, {"!DT_SZLAEGYEZ2", false}, {"DT_SZLAEGYEZ3", true}, {"!DT_SZLAEGYEZ3", false},
          {"DT_AVBEGYEZ2", true}, {"!DT_AVBEGYEZ2", false}, {"DT_AVBKIALL", true}, {"!DT_AVBKIALL", false},
          {"DT_AVBEGYEZ3", true}, {"!DT_AVBEGYEZ3", false}, {"DT_VOLTKOZTART", true}, {"!DT_VOLTKOZTART", false},
          {"DT_ESZKBESMEGF", true}, {"!DT_ESZKBESMEGF", false}}},
        {"statement not answered (empty)", nothing, {},
         {{"DT_AVBEGYEZ", false}, {"!DT_AVBEGYEZ", true}, {"DT_VOLTKOZTART", false}, {"!DT_VOLTKOZTART", true},
          {"DT_ESZKBESMEGF", false}, {"!DT_ESZKBESMEGF", true}}},
        {"all bought new, double-entry books", columns({{"DT_MINDUJ", 1}, {"KONYVVEZ_ID", 2}}), {},
         {{"DT_MINDUJ", true}, {"!DT_MINDUJ", false}}},
        {"some bought used, budget books", columns({{"DT_MINDUJ", 0}, {"KONYVVEZ_ID", 3}}), {},
         {{"DT_MINDUJ", false}, {"!DT_MINDUJ", true}}},
        {"bookkeeping 1 leaves both statements out", columns({{"DT_MINDUJ", 0}, {"KONYVVEZ_ID", 1}}), {},
         {{"DT_MINDUJ", true}, {"!DT_MINDUJ", true}}},
        {"bookkeeping 4 leaves both statements out", columns({{"DT_MINDUJ", 1}, {"KONYVVEZ_ID", 4}}), {},
         {{"DT_MINDUJ", true}, {"!DT_MINDUJ", true}}},
        {"training in every direction", columns({{"DT_FOLYIKTAMCELKEPZ", 1}}), {}, {{"FOLYIKGYK3", true}}},
        {"every support target ended",
         [](InspectionReportTest &t, int id) {
             // An end date before the context's 2011-06-30: the target ended, and FOLYIKGYK3 stays
             // true.
             ASSERT_OK(t.database().insert(QStringLiteral("DT_KEPZSZAK"), {{"INTEZM_ID", id}, {"OKJ_ID", QStringLiteral("33 5211 01")},
                                                                    {"SZMCSOP_ID", 5}, {"MEGSZDAT", t.dateValue(QDate(2010, 8, 31))}}));
         },
         {}, {{"FOLYIKGYK3", true}}},
        {"a support target still running",
         [](InspectionReportTest &t, int id) {
             // No MEGSZDAT: the target still runs, and FOLYIKGYK3 turns false.
             ASSERT_OK(t.database().insert(QStringLiteral("DT_KEPZSZAK"), {{"INTEZM_ID", id}, {"OKJ_ID", QStringLiteral("33 5211 01")},
                                                                    {"SZMCSOP_ID", 5}}));
         },
         {}, {{"FOLYIKGYK3", false}}},
        {"every asset in ledger class 1, all bought new, none ended by fault", nothing, {},
         {{"MIND1SZLA", true}, {"MINDUJKENTBESZ", true}, {"MINDTAMCELHASZN", true}, {"!MINDTAMCELHASZN", false}}},
        {"an asset without its class 1 flag (empty)", foundAsset("AB/2", {{"FOKSZLA1", QVariant()}}), {}, {{"MIND1SZLA", false}}},
        {"an asset bought used",
         [](InspectionReportTest &t, int id) {
             // Bought used is matched by the receipt number AB/1 of the baseline asset, not by its
             // id.
             ASSERT_OK(t.database().insert(QStringLiteral("DT_HASZNALT"), {{"INTEZM_ID", id}, {"AVBSZAM", QStringLiteral("AB/1")}}));
         },
         {}, {{"MINDUJKENTBESZ", false}}},
        {"a training purpose ended by the supported party's fault",
         foundAsset("AB/2", {{"DT_SZKHASZN_ID", 1403}, {"FELROHATO", 1}, {"BRERTEK", 1.0}, {"TELJFIGYERTEK", 1.0}}), {},
         {{"MINDTAMCELHASZN", false}, {"!MINDTAMCELHASZN", true}}},
        {"nothing to repay", nothing, {}, {{"VANVIFIZ", false}, {"!VANVIFIZ", true}}},
        {"something to repay", asset("AB/2", notViewable()), {}, {{"VANVIFIZ", true}, {"!VANVIFIZ", false}}},
        {"headcount kept", nothing, {}, {{"LETSZNEMCSOKK", true}}},
        {"headcount dropped in a trade",
         [](InspectionReportTest &t, int id) { t.addHeadcount(id, QStringLiteral("54 5244 01"), 12, 9); }, {},
         {{"LETSZNEMCSOKK", false}}},
        {"a contract of 2008", nothing, of2008(), {{"KTFO", true}}},
        {"a contract of 2005", nothing, of2005(), {{"KTFO", false}}},
    };
}

// Ids count up from 101, one new institution per case; addPlain must come before the setup because
// found() uses its site.
TEST_P(InspectionReportTest, ConditionTruthTables)
{
    int id = 100;
    for (const Case &c : conditionCases()) {
        SCOPED_TRACE(c.what);
        addPlain(++id);
        c.setup(*this, id);
        withReport(id, c.flags, [&](P1InspectionReport &, ReportProvider &provider) {
            // Each condition is asked by name; an unknown name would answer nullopt or false and
            // fail the comparison.
            for (const auto &[name, expected] : c.answers)
                EXPECT_EQ(provider.condition(QString::fromLatin1(name)), std::optional<bool>(expected)) << name;
        });
    }
    // The shared dialogs must hold no errors after all cases.
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(InspectionReportTest, UnknownNamesAreReported)
{
    addPlain(5);
    withReport(5, {}, [&](P1InspectionReport &, ReportProvider &provider) {
        // An unknown condition answers false and an unknown token an empty string, not nullopt;
        // both names end up in the provider's messages, condition first as they were asked.
        EXPECT_EQ(provider.condition(QStringLiteral("NINCSILYEN")), std::optional<bool>(false));
        EXPECT_EQ(provider.tokenValue(QStringLiteral("NINCSILYENSZO")), std::optional<QString>(QString()));
        EXPECT_EQ(provider.messages(), QStringList({QStringLiteral("Doc parancs nincs meg: NINCSILYEN"),
                                                    QStringLiteral("Doc változó nincs meg: NINCSILYENSZO")}));
    });
}

// A token scenario like Case, whose expected texts are UTF-8.
struct TokenCase {
    const char *what;
    Setup setup;
    ContractFlags flags;
    QList<QPair<const char *, const char *>> tokens;
};

// Token scenarios, each over its own fresh baseline institution.
QList<TokenCase> tokenCases()
{
    auto columns = [](QVariantMap values) { return [values](InspectionReportTest &t, int id) { t.setColumns(id, values); }; };
    // A not-viewable asset of the given gross and accepted value, with one piece missing.
    auto notViewableAsset = [](double accepted) {
        return [accepted](InspectionReportTest &t, int id) {
            t.addAsset(id, QStringLiteral("AB/2"), {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 7}, {"BRERTEK", accepted}, {"TELJFIGYERTEK", accepted},
                                                    {"HIANYMENNYISEG", 1}});
        };
    };
    // The full-repayment wording names the baseline's whole 600 000 support.
    const char *fullRepayment = "A végrehajtott helyszíni ellenőrzés alapján a későbbiekben részletezettek szerint a teljes kiutalt "
                                "támogatás, a 600 000 Ft visszafizetésére teszünk javaslatot.";
    // Worked through the expectations: a 150 000 not-viewable asset gives BEFIZETENDO 150 000,
    // JAROTAM 600 000 − 150 000 = 450 000, ELLELFOGELSZOSSZ 1 000 000 − 150 000 = 850 000 and
    // ELLTAMARANY 450 000 / 1 000 000 = 45.00. Contributions of 1 200 000, above the 1 000 000
    // accepted, make the whole 600 000 repayable and JAROTAM 0. Under 2005, 600 000 − 10 heads ×
    // 50 000 leaves a 100 000 excess, and 600 000 / 10 = 60000.00 per head.
    return {
        {"nothing to repay", nothing, {},
         {{"VIFIZJAVASLAT", "A végrehajtott helyszíni ellenőrzés alapján visszafizetési javaslatunk nincs."}, {"MINDVIFIZ", ""},
          {"BEFIZETENDO", "0"}, {"JAROTAM", "600 000"}, {"ELLTAMARANY", "60.00"}, {"ELLSAJATFORRAS", "400 000"},
          {"ELVEGZES", "Az ellenőrzött a támogatást döntő módon a támogatási szerződésben foglaltaknak megfelelően használta fel."}}},
        {"part of the support repaid", notViewableAsset(150000), {},
         {{"VIFIZJAVASLAT", "A végrehajtott helyszíni ellenőrzés alapján a későbbiekben részletezettek szerint 150 000 Ft "
                            "visszafizetési javaslatunk van."},
          {"MINDVIFIZ", ""}, {"BEFIZETENDO", "150 000"}, {"VIFIZJAV", "150 000"}, {"ELLELFOGELSZOSSZ", "850 000"},
          {"JAROTAM", "450 000"}, {"ELLTAMARANY", "45.00"},
          {"ELVEGZES", "Az ellenőrzött a támogatást a jegyzőkönyv B/1 rész szerinti korlátozás figyelembevételével döntő módon a "
                       "támogatási szerződésben foglaltaknak megfelelően használta fel. Az ellenőrzött hibájából nem ellenőrízhető "
                       "eszközök esetében visszafizetési kötelezettséget állapítottunk meg."}}},
        {"contributions above the accepted value: the whole support", columns({{"DT_SZERZONRESZOSSZ", 1200000.0}}), {},
         {{"VIFIZJAVASLAT", fullRepayment}, {"MINDVIFIZ", "a kiutalt teljes támogatási összegre "}, {"JAROTAM", "0"},
          {"BEFIZETENDO", "600 000"}}},
        {"no accepted asset value", columns({{"DT_ELFOGESZKERTEK", 0.0}}), {}, {{"ELLTAMARANY", "???"}}},
        {"nothing inspectable",
         [](InspectionReportTest &t, int id) {
             // Marks every asset of the institution not found, so none can be inspected and the
             // conclusion says no finding is possible.
             ASSERT_OK(t.database().execute(QStringLiteral("update DT_AVB set ELOTALALT=0, ESZKHIANY_ID=7 where INTEZM_ID=:ID"), {{"ID", id}}));
         },
         {}, {{"ELVEGZES", "Az ellenőrzés elmaradása miatt végköveztetés megfogalmazására nincs lehetőség."}}},
        {"two partial dates before the final one",
         columns({{"RESZHELLDAT1", QDate(2011, 2, 15)}, {"RESZHELLDAT2", QDate(2011, 2, 22)}, {"HELLDAT4", QDate(2011, 3, 1)}}), {},
         {{"HELLIDOK4", "2011.02.15, 2011.02.22, 2011.03.01"}, {"KELT4", "2011.03.01"}}},
        {"the final date only", columns({{"HELLDAT4", QDate(2011, 3, 1)}}), {}, {{"HELLIDOK4", "2011.03.01"}}},
        {"a contract of 2005: the per-head excess", columns({{"DT_MAXTAMFO", 50000.0}}), of2005(),
         {{"FAJLTULLEP", "C. Fajlagos támogatás túllépése: 600 000 Ft - 10 fő * 50 000 Ft/fő -> Visszafizetendő: 100 000 Ft"},
          {"FAJLTULLEPVIFIZ", "100 000"}, {"VIFIZJAV", "100 000"}, {"DT_ELLFAJLTAM", "60000.00"}}},
        {"not 2005: no per-head excess", columns({{"DT_MAXTAMFO", 50000.0}}), {},
         {{"FAJLTULLEP", ""}, {"FAJLTULLEPVIFIZ", "0"}, {"DT_ELLFAJLTAM", ""}}},
        {"separate insurance taken", columns({{"DT_ESZKBIZT", 1}}), {}, {{"ESZKBIZTOSITAS", "kötött"}}},
        {"general property insurance instead",
         columns({{"DT_ESZKBIZT", 0}, {"DT_ESZKBIZT_ID", 1801}}), {},
         {{"ESZKBIZTOSITAS", "nem kötött, de rendelkezett erre is kiterjedő általános vagyonbiztosítással"}}},
        {"no insurance for another reason", columns({{"DT_ESZKBIZT", 0}, {"DT_ESZKBIZT_ID", 1802}}), {},
         {{"ESZKBIZTOSITAS", "nem kötött"}}},
        {"capital reserve tied up and still there",
         columns({{"KONYVVEZ_ID", 2}, {"DT_TOKETART", 1}, {"DT_LEKOTTART", 1}, {"DT_LEKOTTART2", 1}}), {},
         {{"TOKETART", "A gazdálkodó szervezet a kapott támogatást tőketartalékba helyezte, majd a lekötött tartalékba átvezette. A "
                       "támogatás a bemutatott legutolsó főkönyvi kivonat szerint a helyszíni ellenőrzés időpontjában is lekötött "
                       "tartalékként, illetve tőketartalékként van lekönyvelve."}}},
        {"capital reserve, not tied up, still there",
         columns({{"KONYVVEZ_ID", 2}, {"DT_TOKETART", 1}, {"DT_LEKOTTART", 0}, {"DT_LEKOTTART2", 1}}), {},
         {{"TOKETART", "A gazdálkodó szervezet a kapott támogatást tőketartalékba helyezte, de azt nem vezette át a lekötött "
                       "tartalékba. A támogatás a bemutatott legutolsó főkönyvi kivonat szerint a helyszíni ellenőrzés időpontjában "
                       "is tőketartalékként van lekönyvelve."}}},
        {"capital reserve no longer there",
         columns({{"KONYVVEZ_ID", 2}, {"DT_TOKETART", 1}, {"DT_LEKOTTART", 1}, {"DT_LEKOTTART2", 0}}), {},
         {{"TOKETART", "A gazdálkodó szervezet a kapott támogatást tőketartalékba helyezte, de a helyszíni ellenőrzés  időpontjában "
                       "már nem szerepel a saját tőke egyik elemének összegében sem."}}},
        {"no capital reserve", columns({{"KONYVVEZ_ID", 2}, {"DT_TOKETART", 0}}), {},
         {{"TOKETART", "A gazdálkodó szervezet a kapott támogatást nem helyezte tőketartalékba."}}},
        {"not double-entry books", columns({{"DT_TOKETART", 1}, {"DT_LEKOTTART", 1}, {"DT_LEKOTTART2", 1}}), {}, {{"TOKETART", ""}}},
        {"maintenance shown", columns({{"DT_VOLTKARB", 1}, {"DT_VOLTKARB2", 1}}), {},
         {{"KARBANTART", "A támogatásból beszerzett eszközök rendszeres karbantartása, javítása megtörténik, az erre vonatkozó "
                         "analitikus nyilvántartás az ellenőrzés számára bemutatásra került."}}},
        {"maintenance not shown", columns({{"DT_VOLTKARB", 1}, {"DT_VOLTKARB2", 0}}), {},
         {{"KARBANTART", "A támogatásból beszerzett eszközök rendszeres karbantartása, javítása megtörténik, az erre vonatkozó "
                         "analitikus nyilvántartás az ellenőrzés számára nem került bemutatásra."}}},
        {"no maintenance", columns({{"DT_VOLTKARB", 0}}), {},
         {{"KARBANTART", "A támogatásból beszerzett eszközök nem rendszeresen kerülnek karbantartásra, javításra."}}},
        {"separate records", columns({{"DT_VANELKNYILV", 1}, {"DT_ELKNYILVMOD_ID", 1002}}), {},
         {{"ELKNYILV", "Az ellenőrzött a támogatás és az önrész felhasználásáról elkülönített nyilvántartást vezet. Az elkülönítés "
                       "módja: analitikus nyilvántartásban"}}},
        {"ledger", columns({{"DT_FKVATVEZ", 0}, {"DT_TAMIRANY_ID", 1701}}), {},
         {{"FKVATVEZ", "Az ellenőrzöttől kapott nyilatkozat alapján a tárgyi eszközök bruttó értékét és az értékcsökkenést nem "
                       "minden esetben vezették át a főkönyvben."},
          {"KEPZIRANY", "Szakma (képzési szak)"}}},
        {"training runs in every direction", columns({{"DT_FOLYIKTAMCELKEPZ", 1}, {"DT_TAMIRANY_ID", 1702}}), {},
         {{"FOLYIKGYK1", "valamennyi"}, {"FOLYIKGYK2", "folyik"}, {"FOLYIKGYK4", ""}, {"KEPZIRANY", "Szakmacsoport (képzési terület)"}}},
        {"training ended somewhere", columns({{"DT_FOLYIKTAMCELKEPZ", 0}}), {},
         {{"FOLYIKGYK1", "a következő"}, {"FOLYIKGYK2", "nem folyik"},
          {"FOLYIKGYK4", "A gyakorlati képzés megszűnésének oka: ..."}}},
        {"headcounts", [](InspectionReportTest &t, int id) { t.addHeadcount(id, QString(), 1200, 0); }, {},
         {{"OSSZ1", "1 210"}, {"TAM1", "1 210"}, {"TAM3", "10"}, {"UTINDTERV2", "0 fő"},
          {"VTL", "nincs, az alábbi szakmákban/szakmacsoportokban:"}}},
        {"SZFP contract", nothing, [] { ContractFlags f; f.isSZFP4 = true; return f; }(),
         {{"UTINDTERV2", "adatszolg. nem kötelezett"}, {"UTINDTAM2", "adatszolg. nem kötelezett"}, {"VTL", "van."}}},
        {"pieces",
         [](InspectionReportTest &t, int id) {
             // Four pieces, one of them missing, with the line itself found.
             t.addAsset(id, QStringLiteral("AB/2"), t.found({{"MENNYISEG", 4}, {"HIANYMENNYISEG", 1}, {"ESZKHIANY_ID", 8}}));
             // Two pieces of a replacement, counted apart as POTLOESZKDB 2; the expected ESZKOZDB
             // 8 fits 1 + 4 + 3 without them.
             t.addAsset(id, QStringLiteral("AB/2P"), t.found({{"POTLO", 1}, {"MENNYISEG", 2}}));
             // Three pieces, none found, which makes VANNEMELOTAL introduce a list of exceptions.
             t.addAsset(id, QStringLiteral("AB/3"), {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 2}, {"MENNYISEG", 3}, {"HIANYMENNYISEG", 3}});
         },
         {},
         {{"ESZKOZDB", "8"}, {"POTLOESZKDB", "2"}, {"BEAZESZKDB", "6"}, {"NBEAZESZKDB", "3"},
          {"VANNEMELOTAL", " a következő kivételekkel:"}, {"FOBERHELY", "6720 Szeged, Fő tér 1."}}},
        {"everything found", nothing, {}, {{"VANNEMELOTAL", "."}, {"DT_TAMARANY", ""}}},
    };
}

TEST_P(InspectionReportTest, TokensByTheData)
{
    // Same loop as the condition test, one new institution per case from 201.
    int id = 200;
    for (const TokenCase &c : tokenCases()) {
        SCOPED_TRACE(c.what);
        addPlain(++id);
        c.setup(*this, id);
        withReport(id, c.flags, [&](P1InspectionReport &, ReportProvider &provider) {
            for (const auto &[token, expected] : c.tokens)
                EXPECT_EQ(provider.tokenValue(QString::fromLatin1(token)), std::optional<QString>(QString::fromUtf8(expected))) << token;
        });
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(InspectionReportTest, SummaryRowsAndTheDocumentName)
{
    // DT_MAXTAMFO 50 000 matters only under 2005, where 600 000 support against 10 heads × 50 000
    // gives row D.
    addPlain(5, {{"DT_MAXTAMFO", 50000.0}});
    // Not viewable with reason 7 and worth 150 000: the amount of row C.
    addAsset(5, QStringLiteral("AB/2"), {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 7}, {"BRERTEK", 150000.0}, {"TELJFIGYERTEK", 150000.0}});
    // A task of another type comes first: the Program #1 task names the document.
    ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{"INTEZM_ID", 5}, {"FLTIPUS_ID", 2}, {"FLELEM_ID", 1}}));
    // Prepares a fresh report for each flag set and collects each C2 row as text|amount.
    auto summary = [&](const ContractFlags &flags) {
        QStringList rows;
        withReport(5, flags, [&](P1InspectionReport &report, ReportProvider &provider) {
            // The 12 prefix and PRGAZO 12005 follow type 1 and element 2 of the Program #1 task,
            // not the 2 and 1 of the task added above; PRGSZOVEG joins the element name and type
            // name written in SetUp.
            EXPECT_EQ(report.outputFileName(QStringLiteral("005")), QStringLiteral("12_005_HelyszEllJk.docx"));
            EXPECT_EQ(provider.tokenValue(QStringLiteral("PRGAZO")), std::optional<QString>(QStringLiteral("12005")));
            EXPECT_EQ(provider.tokenValue(QStringLiteral("PRGSZOVEG")), std::optional<QString>(QStringLiteral("Eszközbeszerzés, Beruházás")));
            // Steps through the C2 rows until NEXT answers false or nothing; each step exposes
            // that row's fields.
            while (provider.rowCommand(QStringLiteral("C2"), QStringLiteral("NEXT")).value_or(false))
                rows << *provider.fieldValue(QStringLiteral("C2.SZOVEG")) + QLatin1Char('|') + *provider.fieldValue(QStringLiteral("C2.OSSZEG"));
        });
        return rows;
    };
    // Without 2005 there is only row C; with it, rows D of 100 000 and E = 150 000 + 100 000 = 250
    // 000 follow.
    EXPECT_EQ(summary({}), QStringList({QStringLiteral("C. Megállapított összeg (A+B):|150 000")}));
    EXPECT_EQ(summary(of2005()), QStringList({QStringLiteral("C. Megállapított összeg (A+B):|150 000"),
                                              QStringLiteral("D. Fajlagos támogatás túllépése|100 000"),
                                              QStringLiteral("E. Mindösszesen megállapítás összege (C+D):|250 000")}));
}

ZORVAT_INSTANTIATE_ENGINES(InspectionReportTest);

} // namespace
