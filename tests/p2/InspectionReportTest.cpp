/*
 * Tests P2InspectionReport, which fills the on-site inspection document for either program mode.
 * The text rules for VAT, scope and conclusion are called directly as static functions. Everything
 * else goes through a ReportProvider, which binds the report to a ReportContext and answers the
 * template's tokens, conditions, row sources and row commands. The provider keeps messages for
 * unknown names and a failure for a missing line. The fixture seeds task types and elements,
 * settlement lines and INTEZM columns, and most tests build a fresh report and provider after
 * changing data. Rows in the shared statement tables are split between the modes by ALPRG: 1 for
 * program 2 and 2 for program23.
 */
#include "P2TestDatabase.h"

#include <db/Dataset.h>
#include <docgen/ReportContext.h>
#include <docgen/ReportProvider.h>
#include <schemes/p2/P2InspectionReport.h>

using namespace zorvat;
using namespace zorvat::p2;
using docgen::ReportProvider;

namespace {

// --- Rules without a database ------------------------------------------------------------

TEST(VatRule, Cases)
{
    // The table pairs a code and the two flags with the expected sentence. Among the cases, 1501,
    // 1502 and 1511 without flags are consistent, while 1501 with the first flag and 0 even
    // without flags give the tételes variant. 1502 and 1504 with the second flag give the arányos
    // one, and 1503 is consistent unless the first flag is set, whatever the second holds.
    const QString consistent = QStringLiteral("Az elszámolás adattartalma összhangban van az ÁFA visszatérítési jogosultsággal");
    const QString refunded = QStringLiteral("Az elszámolás adattartalma nincs összhangban az ÁFA visszatérítési jogosultsággal, mert "
                                            "történt ÁFA visszaigénylés");
    auto other = [](const char *kind) {
        return QStringLiteral("Az elszámolás vagy adattartalma nincs összhangban az ÁFA visszatérítési jogosultsággal, mert történt ")
            + QString::fromUtf8(kind) + QStringLiteral(" ÁFA visszaigénylés");
    };
    struct Case {
        int code;
        bool f105, f113;
        QString expected;
    };
    const Case cases[] = {
        {1501, false, false, consistent},     {1502, false, false, consistent},   {1501, true, false, other("tételes")},
        {1502, false, true, other("arányos")}, {1503, false, false, consistent},  {1503, false, true, consistent},
        {1503, true, false, refunded},          {1503, true, true, refunded},       {0, false, false, other("tételes")},
        {1504, false, true, other("arányos")}, {1511, false, false, consistent},
    };
    for (const Case &c : cases)
        EXPECT_EQ(P2InspectionReport::vatText(c.code, c.f105, c.f113), c.expected) << c.code << " " << c.f105 << " " << c.f113;
}

TEST(ScopeRule, Cases)
{
    // Line endings are CRLF. The partial text is head, then the chosen items in the fixed order
    // invoices, handling, documents, then tail.
    const QString head = QStringLiteral("A támogatás felhasználásának ellenőrzése a következő bizonylatolási területeken valósult meg:\r\n");
    const QString invoices = QStringLiteral(" - az eredeti számlák és az elszámolás során beküldött számlamásolatok egyezősége\r\n");
    const QString handling = QStringLiteral(" - a támogatás és felhasználás kezelésének minősítése\r\n");
    const QString documents = QStringLiteral(" - a támogatás felhasználásának dokumentáltsága\r\n");
    const QString tail = QStringLiteral("\r\nA dokumentáltság csak részben volt ellenőrízhető, mert ...");
    struct Case {
        bool full, inv, hand, doc;
        QString expected;
    };
    // When the check was full, the other three flags are ignored. With nothing checked and not
    // full, a fixed sentence replaces head and tail.
    const Case cases[] = {
        {true, true, true, true, QStringLiteral("A támogatás felhasználásának ellenőrzése teljeskörűen megvalósult.")},
        {true, false, false, false, QStringLiteral("A támogatás felhasználásának ellenőrzése teljeskörűen megvalósult.")},
        {false, false, false, false, QStringLiteral("A támogatás felhasználásának ellenőrzése NEM megvalósult meg.")},
        {false, true, false, false, head + invoices + tail},
        {false, false, true, true, head + handling + documents + tail},
        {false, true, true, true, head + invoices + handling + documents + tail},
    };
    for (const Case &c : cases)
        EXPECT_EQ(P2InspectionReport::scopeText(c.full, c.inv, c.hand, c.doc), c.expected) << c.full << c.inv << c.hand << c.doc;
}

TEST(ConclusionText, Cases)
{
    // Amounts get a space every three digits. A positive and a negative amount pick different
    // sentences, and the negative one prints without its sign, -3000 as 3 000.
    EXPECT_EQ(P2InspectionReport::conclusionText(0), QStringLiteral("pénzforgalommal járó számszerűsített megállapítást nem tett"));
    EXPECT_EQ(P2InspectionReport::conclusionText(12500),
              QStringLiteral("12 500 Ft összegű olyan megállapítást tett, amely pénzforgalommal nem járt"));
    EXPECT_EQ(P2InspectionReport::conclusionText(-3000), QStringLiteral("3 000 Ft ellenőrzött által befizetendő összegű megállapítást tett"));
}

TEST(Declarations, TheMembersDifferAsTheirTableGivesThem)
{
    // Built without preparing, so these members depend only on the mode.
    P2InspectionReport one(P2Mode::program2());
    P2InspectionReport two(P2Mode::program23());
    EXPECT_EQ(one.templateName(), QStringLiteral("HelyszEllJk21"));
    EXPECT_EQ(two.templateName(), QStringLiteral("HelyszEllJk22"));
    // Before prepare, the program23 file name starts with 23 followed by the number passed in; the
    // program 2 name after prepare is checked in the fixture tests below.
    EXPECT_EQ(two.outputFileName(QStringLiteral("007")), QStringLiteral("23_007_HelyszEllJk.docx"));
    // These five row sources and nine conditions exist only in program 2 mode, and program23
    // returns nullptr for them. The list after them is present in both modes.
    for (const char *name : {"KEPZES", "NJ1", "NJ2", "Atcsop", "Szamfejt"}) {
        EXPECT_NE(one.rowSource(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_EQ(two.rowSource(QString::fromLatin1(name)), nullptr) << name;
    }
    for (const char *name : {"!VANKEPZES", "NEVJEGYZEK", "!NEVJEGYZEK", "P2_VOLTATCSOP", "!P2_VOLTATCSOP", "P2_VOLTHELYDIJ",
                             "!P2_VOLTHELYDIJ", "P2_VOLTHELYDIJESORA", "!P2_VOLTHELYDIJESORA"}) {
        EXPECT_NE(one.conditionAnswer(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_EQ(two.conditionAnswer(QString::fromLatin1(name)), nullptr) << name;
    }
    for (const char *name : {"ELVEGZES", "EBEV", "EEB", "MELL", "MR", "EB06", "AV", "B2", "B4", "B6", "KODOK", "FELADAT", "PNR",
                             "TERVK", "TERVR", "AfaViigMegall", "ElszHiany", "DokHiany", "TamKiut", "KtgElt", "KtgEltO"}) {
        EXPECT_NE(one.rowSource(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_NE(two.rowSource(QString::fromLatin1(name)), nullptr) << name;
    }
}

// --- On the database ---------------------------------------------------------------------

class InspectionReportTest : public test::P2DatabaseTest {
protected:
    // Adds task type 2 and its elements 1, 3 and 5, which the rows made by task() refer to.
    void SetUp() override
    {
        P2DatabaseTest::SetUp();
        ASSERT_OK(db().insert(QStringLiteral("FLTIPUS"), {{QStringLiteral("ID"), 2}, {QStringLiteral("NEV"), QStringLiteral("Program #2")}}));
        for (const auto &[element, name] : {std::pair{1, "Szakképzés-fejlesztés"}, std::pair{3, "Minőségirányítás"}, std::pair{5, "Mobilitás"}})
            ASSERT_OK(db().insert(QStringLiteral("FLELEM"), {{QStringLiteral("ID"), element},
                                                             {QStringLiteral("FLTIPUS_ID"), 2},
                                                             {QStringLiteral("NEV"), QString::fromUtf8(name)}}));
    }

    // A context on the fixture database for kInstitution with a fixed user and day; flags default
    // to none.
    docgen::ReportContext context(ContractFlags flags = {})
    {
        docgen::ReportContext c;
        c.database = &db();
        c.institutionId = kInstitution;
        c.userName = QStringLiteral("Kovács Katalin");
        c.today = QDate(2011, 6, 30);
        c.flags = flags;
        return c;
    }

    // Adds a FELADAT row for an element. The type defaults to 2, so passing 1 makes a task of
    // another program.
    void task(int element, int type = 2)
    {
        insertRow(QStringLiteral("FELADAT"), {{QStringLiteral("FLTIPUS_ID"), type}, {QStringLiteral("FLELEM_ID"), element}});
    }

    void lines(const P2Mode &mode, double elfog, double hell = 0)
    {
        const QString table = mode.settlementTable();
        const int first = mode.isProgram23() ? 51 : 11;
        insertLine(table, first, {{QStringLiteral("ELFOG"), elfog}, {QStringLiteral("HELL"), hell}});
        insertLine(table, first + 4);
        for (int line : {86, 87, 88, 89, 90})
            insertLine(table, line);
    }

    // Updates one INTEZM column of kInstitution. The column name is spliced into the SQL text, and
    // the value is bound as a parameter.
    void set(const QString &column, const QVariant &value)
    {
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set %1=:V where ID=:I").arg(column),
                               {{QStringLiteral("V"), value}, {QStringLiteral("I"), kInstitution}}));
    }

    // Reads one field of every row of a row source as text. The source is closed first so the read
    // starts on a fresh dataset, and closed again afterwards so later reads of the same source
    // also start fresh. A source the report lacks yields the single entry <nincs>, which no
    // expected list holds.
    QStringList column(ReportProvider &data, const QString &source, const QString &field)
    {
        QStringList out;
        data.closeSource(source);
        db::Dataset *d = data.source(source);
        if (!d)
            return {QStringLiteral("<nincs>")};
        d->fetchAll();
        for (int i = 0; i < d->rowCount(); ++i) {
            d->moveTo(i);
            out << d->value(field).toString();
        }
        data.closeSource(source);
        return out;
    }
};

TEST_P(InspectionReportTest, TaskNamesTheSchemeCodeTemplateAndOutput)
{
    // Tasks for elements 3 and 5 of type 2, plus one for element 1 of type 1. The program 2 report
    // takes Mobilitás (element 5) and the program23 report takes Minőségirányítás (element 3);
    // neither takes the type 1 task.
    task(3);
    task(5);
    task(1, 1); // a Program #1 task first
    lines(P2Mode::program2(), 100);
    lines(P2Mode::program23(), 100);
    {
        P2InspectionReport report(P2Mode::program2());
        ReportProvider data(report, context());
        ASSERT_OK(report.prepare(data));
        EXPECT_EQ(report.outputFileName(QStringLiteral("007")), QStringLiteral("25_007_HelyszEllJk.docx"));
        // PRGAZO shows the same prefix 25 as the file name, followed by 007.
        EXPECT_EQ(data.tokenValue(QStringLiteral("PRGAZO")).value(), QStringLiteral("25007"));
        EXPECT_EQ(data.tokenValue(QStringLiteral("PRGSZOVEG")).value(), QStringLiteral("Mobilitás"));
        EXPECT_EQ(report.templateName(), QStringLiteral("HelyszEllJk21"));
    }
    {
        P2InspectionReport report(P2Mode::program2());
        ContractFlags mob;
        mob.isMOB2 = true;
        ReportProvider data(report, context(mob));
        ASSERT_OK(report.prepare(data));
        // With isMOB2 the program 2 template gains the M suffix, while the program23 case below
        // keeps its plain name under the same flag.
        EXPECT_EQ(report.templateName(), QStringLiteral("HelyszEllJk21M"));
    }
    {
        P2InspectionReport report(P2Mode::program23());
        ContractFlags mob;
        mob.isMOB2 = true;
        ReportProvider data(report, context(mob));
        ASSERT_OK(report.prepare(data));
        EXPECT_EQ(report.templateName(), QStringLiteral("HelyszEllJk22"));
        EXPECT_EQ(report.outputFileName(QStringLiteral("007")), QStringLiteral("23_007_HelyszEllJk.docx"));
        EXPECT_EQ(data.tokenValue(QStringLiteral("PRGAZO")).value(), QStringLiteral("23007"));
        EXPECT_EQ(data.tokenValue(QStringLiteral("PRGSZOVEG")).value(), QStringLiteral("Minőségirányítás"));
    }
}

TEST_P(InspectionReportTest, WithoutLineNinetyNoDocumentIsPrepared)
{
    insertLine(QStringLiteral("P21_EBEV"), 11, {{QStringLiteral("ELFOG"), 10}});
    P2InspectionReport report(P2Mode::program2());
    ReportProvider data(report, context());
    Status s = report.prepare(data);
    ASSERT_FALSE(s.isOk());
    EXPECT_EQ(s.message(), QStringLiteral("Nem létező EBEV sor: 90"));
}

TEST_P(InspectionReportTest, TokensOfTheRepaymentAndTheLines)
{
    task(1);
    lines(P2Mode::program2(), 1500000, -600000);
    ASSERT_OK(db().execute(QStringLiteral("update P21_EBEV set ELFOG=300000 where P2_EBEVSZOV_ID=89")));
    set(QStringLiteral("P2_ELFOGOSSZ2"), 1000000);
    set(QStringLiteral("P2_ELFOGESZKERTEK2"), 1500000);
    set(QStringLiteral("P2_ONRESZOSSZ2"), 500000);
    set(QStringLiteral("P2_TAMARANY2"), 66.666);
    // A stale stored value does not change what the report prints.
    set(QStringLiteral("P2_ELLALAPJANJAROTAM2"), 1);
    P2InspectionReport report(P2Mode::program2());
    ReportProvider data(report, context());
    ASSERT_OK(report.prepare(data));
    struct Case {
        const char *token, *expected;
    };
    // BSOR tokens read a settlement line: the number names the line, and the part after it picks
    // the value. A bare trailing underscore gives the same as _3 here. Amounts print with space
    // thousand separators, and P2_TAMARANY rounds the stored 66.666 to 66.67.
    const Case cases[] = {
        {"BSOR90_1", "1 200 000"},
        {"BSOR90_2", "600 000"},
        {"BSOR90_3", "-600 000"},
        {"BSOR90_", "-600 000"}, // no selector
        {"BSOR11X2", "900 000"},
        {"VEGKOV", "600 000 Ft ellenőrzött által befizetendő összegű megállapítást tett"},
        {"JAROTAM", "600 000"},
        {"VIFIZJAV", "400 000"},
        {"BEFIZETENDO", "400 000"},
        {"ELLELFOGELSZOSSZ", "1 500 000"},
        {"ELLSAJATFORRAS", "900 000"},
        {"ELLTAMARANY", "40.00"},
        {"P2_TAMARANY", "66.67"},
        {"MINDVIFIZ", ""},
        {"VIFIZJAVASLAT", "A végrehajtott helyszíni ellenőrzés alapján a későbbiekben részletezettek szerint 400 000 Ft "
                          "visszafizetési javaslatunk van."},
        {"ELVEGZES1", "nem tudta elvégezni."},
        {"ELVEGZES2", "A helyszíni ellenőrzés meghiúsulásának okai: "},
        {"I.P2_ELFOGOSSZ2", "1 000 000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(data.tokenValue(QString::fromLatin1(c.token)).value_or(QStringLiteral("<nincs>")), QString::fromUtf8(c.expected))
            << c.token;
    EXPECT_TRUE(data.condition(QStringLiteral("VANVIFIZ")).value());
    EXPECT_FALSE(data.condition(QStringLiteral("!VANVIFIZ")).value());
    EXPECT_TRUE(data.condition(QStringLiteral("NEMVOLTELVEGEZVE")).value());
    EXPECT_TRUE(data.condition(QStringLiteral("VOLTELTERES")).value());

    // A line the institution does not have stops the document.
    EXPECT_EQ(data.tokenValue(QStringLiteral("BSOR45_1")).value(), QString());
    EXPECT_TRUE(data.hasFailed());
    EXPECT_EQ(data.takeFailure().message, QStringLiteral("Nem létező EBEV sor: 45"));

    // Unknown names.
    EXPECT_EQ(data.tokenValue(QStringLiteral("NINCSILYEN")).value(), QString());
    EXPECT_FALSE(data.condition(QStringLiteral("NINCSILYEN")).value());
    EXPECT_EQ(data.messages(), QStringList({QStringLiteral("Doc változó nincs meg: NINCSILYEN"), QStringLiteral("Doc parancs nincs meg: NINCSILYEN")}));
}

TEST_P(InspectionReportTest, WholeSupportRepaidAndNothingToRepay)
{
    lines(P2Mode::program23(), 100, -300);
    set(QStringLiteral("P2_ELFOGOSSZ31"), 1000);
    {
        P2InspectionReport report(P2Mode::program23());
        ReportProvider data(report, context());
        ASSERT_OK(report.prepare(data));
        EXPECT_EQ(data.tokenValue(QStringLiteral("MINDVIFIZ")).value(), QStringLiteral("a kiutalt teljes támogatási összegre "));
        EXPECT_EQ(data.tokenValue(QStringLiteral("VIFIZJAVASLAT")).value(),
                  QStringLiteral("A végrehajtott helyszíni ellenőrzés alapján a későbbiekben részletezettek szerint a teljes kiutalt "
                                 "támogatás, a 1 000 Ft visszafizetésére teszünk javaslatot."));
        EXPECT_EQ(data.tokenValue(QStringLiteral("ELLTAMARANY")).value(), QStringLiteral("???"));
    }
    set(QStringLiteral("P2_ELFOGOSSZ31"), 0);
    {
        // With P2_ELFOGOSSZ31 at 0, the same lines give the no-repayment text and VANVIFIZ turns
        // false.
        P2InspectionReport report(P2Mode::program23());
        ReportProvider data(report, context());
        ASSERT_OK(report.prepare(data));
        EXPECT_EQ(data.tokenValue(QStringLiteral("VIFIZJAVASLAT")).value(),
                  QStringLiteral("A végrehajtott helyszíni ellenőrzés alapján visszafizetési javaslatunk nincs."));
        EXPECT_FALSE(data.condition(QStringLiteral("VANVIFIZ")).value());
    }
}

// Each flag condition with its pair, for both modes (S = "2" / "31"), and the pairs that
// start with a contract type flag.
TEST_P(InspectionReportTest, ConditionTruthTables)
{
    lines(P2Mode::program2(), 100);
    lines(P2Mode::program23(), 100);
    for (const P2Mode mode : {P2Mode::program2(), P2Mode::program23()}) {
        SCOPED_TRACE(mode.caption().toStdString());
        // Each condition name comes with the column that drives it; mode.column turns the 2 suffix
        // into the mode's own.
        const char *pairs[][2] = {{"ADATVALT", "P2_VOLTSZERZVALT2"}, {"P2_SZLAEGYEZ", "P2_SZLAEGYEZ2"},
                                  {"P2_SZLAEGYEZ3", "P2_SZLAEGYEZ32"}, {"P2_BIZBESMEGF", "P2_BIZBESMEGF2"},
                                  {"P2_ELSZHIANY", "P2_ELSZHIANY2"},  {"P2_ELSZKVETES", "P2_ELSZKVETES2"},
                                  {"P2_KONYVKVETES", "P2_KONYVKVETES2"}, {"P2_VOLTTAMKIUT", "P2_VOLTTAMKIUT2"}};
        for (const auto &[name, column] : pairs) {
            // ADATVALT is negated by the separate name ADATNEMVALT, and every other condition by a
            // leading !.
            const QString negated = QString::fromLatin1(name) == QLatin1String("ADATVALT") ? QStringLiteral("ADATNEMVALT")
                                                                                            : QLatin1Char('!') + QString::fromLatin1(name);
            for (int v : {0, 1}) {
                set(mode.column(QString::fromLatin1(column)), v);
                // The other mode's column holds the opposite.
                set(P2Mode(mode.isProgram23() ? 1 : 2).column(QString::fromLatin1(column)), 1 - v);
                // A fresh report and provider for each value, so no answer from the previous
                // setting can carry over.
                P2InspectionReport report(mode);
                ReportProvider data(report, context());
                EXPECT_EQ(data.condition(QString::fromLatin1(name)).value(), v == 1) << name << "=" << v;
                EXPECT_EQ(data.condition(negated).value(), v == 0) << negated.toStdString() << " " << v;
            }
        }
        // DOKHIANY: with DOKELL not set both are true.
        struct Dok {
            int dokell, dokhiany;
            bool yes, no;
        };
        // With DOKELL 1 the pair follows DOKHIANY; with DOKELL 0 both answers are true whatever
        // DOKHIANY holds.
        for (const Dok &d : {Dok{0, 0, true, true}, Dok{0, 1, true, true}, Dok{1, 0, false, true}, Dok{1, 1, true, false}}) {
            set(mode.column(QStringLiteral("P2_DOKELL2")), d.dokell);
            set(mode.column(QStringLiteral("P2_DOKHIANY2")), d.dokhiany);
            P2InspectionReport report(mode);
            ReportProvider data(report, context());
            EXPECT_EQ(data.condition(QStringLiteral("P2_DOKHIANY")).value(), d.yes) << d.dokell << d.dokhiany;
            EXPECT_EQ(data.condition(QStringLiteral("!P2_DOKHIANY")).value(), d.no) << d.dokell << d.dokhiany;
        }
    }

    // Program #2 only: the pairs behind a contract type flag.
    struct Mob {
        bool szfp, mob;
        int atcsop, helydij, jogc, ora;
        bool atcsopYes, atcsopNo, helydijYes, helydijNo, oraYes, oraNo;
    };
    // Without SZFP2 and MOB2, all six answers are true whatever the columns hold. With both flags,
    // the VOLTATCSOP and VOLTHELYDIJ pairs follow their columns. The hours pair is decided by
    // MOBJOGCMEGJ only when VOLTHELYDIJ is 1 and MOBHELYORA is not 0: a value of 1 makes only the
    // ! form true, and 0 only the plain form. Otherwise both answers are true.
    const Mob cases[] = {
        {false, false, 0, 0, 0, 0, true, true, true, true, true, true},
        {false, false, 1, 1, 1, 5, true, true, true, true, true, true},
        {true, true, 1, 1, 1, 5, true, false, true, false, false, true},
        {true, true, 0, 1, 0, 5, false, true, true, false, true, false},
        {true, true, 0, 1, 0, 0, false, true, true, false, true, true},
        {true, true, 0, 0, 1, 5, false, true, false, true, true, true},
    };
    for (const Mob &c : cases) {
        set(QStringLiteral("P2_VOLTATCSOP2"), c.atcsop);
        set(QStringLiteral("P2_VOLTHELYDIJ2"), c.helydij);
        set(QStringLiteral("P2_MOBJOGCMEGJ2"), c.jogc);
        set(QStringLiteral("P2_MOBHELYORA2"), c.ora);
        ContractFlags flags;
        flags.isSZFP2 = c.szfp;
        flags.isMOB2 = c.mob;
        P2InspectionReport report(P2Mode::program2());
        ReportProvider data(report, context(flags));
        const std::string trace = std::to_string(c.szfp) + std::to_string(c.mob) + std::to_string(c.atcsop) + std::to_string(c.helydij)
            + std::to_string(c.jogc) + std::to_string(c.ora);
        EXPECT_EQ(data.condition(QStringLiteral("P2_VOLTATCSOP")).value(), c.atcsopYes) << trace;
        EXPECT_EQ(data.condition(QStringLiteral("!P2_VOLTATCSOP")).value(), c.atcsopNo) << trace;
        EXPECT_EQ(data.condition(QStringLiteral("P2_VOLTHELYDIJ")).value(), c.helydijYes) << trace;
        EXPECT_EQ(data.condition(QStringLiteral("!P2_VOLTHELYDIJ")).value(), c.helydijNo) << trace;
        EXPECT_EQ(data.condition(QStringLiteral("P2_VOLTHELYDIJESORA")).value(), c.oraYes) << trace;
        EXPECT_EQ(data.condition(QStringLiteral("!P2_VOLTHELYDIJESORA")).value(), c.oraNo) << trace;
    }
}

TEST_P(InspectionReportTest, StatementListsFollowTheReportsMode)
{
    lines(P2Mode::program2(), 100);
    lines(P2Mode::program23(), 100);
    // Each statement table gets one row per ALPRG. The program 2 report must list only the ALPRG 1
    // rows, and the program23 report only the ALPRG 2 ones.
    for (int alprg : {1, 2}) {
        const QString tag = QString::number(alprg);
        insertRow(QStringLiteral("P2_ELSZHIANY"), {{QStringLiteral("ALPRG"), alprg}, {QStringLiteral("BIZSZAM"), QStringLiteral("E") + tag}});
        insertRow(QStringLiteral("P2_DOKHIANY"), {{QStringLiteral("ALPRG"), alprg}, {QStringLiteral("BIZSZAM"), QStringLiteral("D") + tag},
                                                  {QStringLiteral("UTALVHIANY"), 1}, {QStringLiteral("NINCSSZERZSZ"), alprg == 1 ? 1 : 0}});
        insertRow(QStringLiteral("P2_TAMKIUT"), {{QStringLiteral("ALPRG"), alprg}, {QStringLiteral("KEDVEZMENYEZETT"), QStringLiteral("T") + tag},
                                                 {QStringLiteral("KTGTERVBEN"), 1}});
        insertRow(QStringLiteral("P2_SZAMFEJT"), {{QStringLiteral("ALPRG"), alprg}, {QStringLiteral("NEV"), QStringLiteral("S") + tag}});
        insertRow(QStringLiteral("P2_SZERZVALT"), {{QStringLiteral("ALPRG"), alprg}, {QStringLiteral("ADAT"), QStringLiteral("A") + tag}});
    }
    // A program 2 finding with reason 109 shows up in the program 2 DokHiany list, by its document
    // number, after the statement row.
    insertRow(QStringLiteral("P21_MEGALL"), {{QStringLiteral("ID"), kInstitution * 10000 + 1}, {QStringLiteral("P2_EBEVSZOV_ID"), 11},
                                             {QStringLiteral("P2_MEGALLMOD_ID"), 109}, {QStringLiteral("BIZSZAM"), QStringLiteral("M109")}});
    P2InspectionReport one(P2Mode::program2());
    ReportProvider first(one, context());
    EXPECT_EQ(column(first, QStringLiteral("ElszHiany"), QStringLiteral("BIZSZAM")), QStringList{QStringLiteral("E1")});
    EXPECT_EQ(column(first, QStringLiteral("DokHiany"), QStringLiteral("BIZSZAM")), QStringList({QStringLiteral("D1"), QStringLiteral("M109")}));
    // HIANYOK joins the texts of the row's set flags with a comma. D1 has both UTALVHIANY and
    // NINCSSZERZSZ, while D2 has only the first.
    EXPECT_EQ(column(first, QStringLiteral("DokHiany"), QStringLiteral("HIANYOK")).first(),
              QStringLiteral("hiányzott az utalványozás, A bizonylaton hiányzott a támogatási szerződés száma"));
    // TERVBEN prints Igen for KTGTERVBEN set to 1.
    EXPECT_EQ(column(first, QStringLiteral("TamKiut"), QStringLiteral("TERVBEN")), QStringList{QStringLiteral("Igen")});
    // Szamfejt exists only in program 2 mode, so it is not read for the second report.
    EXPECT_EQ(column(first, QStringLiteral("Szamfejt"), QStringLiteral("NEV")), QStringList{QStringLiteral("S1")});
    EXPECT_EQ(column(first, QStringLiteral("AV"), QStringLiteral("ADAT")), QStringList{QStringLiteral("A1")});

    P2InspectionReport two(P2Mode::program23());
    ReportProvider second(two, context());
    EXPECT_EQ(column(second, QStringLiteral("ElszHiany"), QStringLiteral("BIZSZAM")), QStringList{QStringLiteral("E2")});
    EXPECT_EQ(column(second, QStringLiteral("DokHiany"), QStringLiteral("BIZSZAM")), QStringList{QStringLiteral("D2")});
    EXPECT_EQ(column(second, QStringLiteral("DokHiany"), QStringLiteral("HIANYOK")), QStringList{QStringLiteral("hiányzott az utalványozás")});
    EXPECT_EQ(column(second, QStringLiteral("TamKiut"), QStringLiteral("KEDVEZMENYEZETT")), QStringList{QStringLiteral("T2")});
    EXPECT_EQ(column(second, QStringLiteral("AV"), QStringLiteral("ADAT")), QStringList{QStringLiteral("A2")});
}

TEST_P(InspectionReportTest, FindingsNestUnderTheirLinesWithoutCorrections)
{
    lines(P2Mode::program2(), 1000);
    insertLine(QStringLiteral("P21_EBEV"), 12, {{QStringLiteral("ELFOG"), 10}});
    // Adds a P21_MEGALL finding from an id offset, a line, a reason and a document number.
    auto finding = [&](int id, int line, int reason, const char *doc) {
        insertRow(QStringLiteral("P21_MEGALL"), {{QStringLiteral("ID"), kInstitution * 10000 + id}, {QStringLiteral("P2_EBEVSZOV_ID"), line},
                                                 {QStringLiteral("P2_MEGALLMOD_ID"), reason}, {QStringLiteral("BIZSZAM"), QString::fromLatin1(doc)}});
    };
    finding(1, 11, 101, "a");
    finding(2, 12, 102, "b");
    finding(3, 11, 103, "c");
    finding(4, 11, 118, "korrekció");
    finding(5, 16, 118, "csak korrekció");
    P2InspectionReport report(P2Mode::program2());
    ReportProvider data(report, context());
    QStringList seen;
    // NEXT on MELL steps to the next line and answers false after the last. MR is then walked to
    // its end for that line's findings, giving a before c.
    while (data.rowCommand(QStringLiteral("MELL"), QStringLiteral("NEXT")).value()) {
        seen << data.fieldValue(QStringLiteral("MELL.ID")).value() + QStringLiteral(":") + data.tokenValue(QStringLiteral("MELLSSZ")).value();
        while (data.rowCommand(QStringLiteral("MR"), QStringLiteral("NEXT")).value())
            seen << data.fieldValue(QStringLiteral("MR.BIZSZAM")).value();
    }
    EXPECT_EQ(seen, QStringList({"11:3", "a", "c", "12:4", "b"}));
}

TEST_P(InspectionReportTest, BitSetReasonsAndPartnerCounts)
{
    lines(P2Mode::program2(), 100);
    lines(P2Mode::program23(), 100);
    // Group 6 codes 601..606 are bits 1, 2, 4, ...; group 8 codes 801..804 likewise.
    insertRow(QStringLiteral("P2_SZLAELT3"), {{QStringLiteral("ALPRG"), 1}, {QStringLiteral("SZLASZAM"), QStringLiteral("S1")}, {QStringLiteral("P2_SZLAELT"), 5}});
    insertRow(QStringLiteral("P2_SZLAELT3"), {{QStringLiteral("ALPRG"), 2}, {QStringLiteral("SZLASZAM"), QStringLiteral("S2")}, {QStringLiteral("P2_SZLAELT"), 1}});
    set(QStringLiteral("P2_BIZBESELT2"), 3);
    set(QStringLiteral("P2_BIZBESELT31"), 8);
    // Three partners: E of type E with an FKNYTSZAM, K of type K with an IGSZAM, and N of type K
    // with neither.
    const qint64 e = insertRow(QStringLiteral("P2_PNR"), {{QStringLiteral("NEV"), QStringLiteral("E")}, {QStringLiteral("FKNYTSZAM"), QStringLiteral("F-1")}, {QStringLiteral("TIPUS"), QStringLiteral("E")}});
    const qint64 k = insertRow(QStringLiteral("P2_PNR"), {{QStringLiteral("NEV"), QStringLiteral("K")}, {QStringLiteral("IGSZAM"), QStringLiteral("I-1")}, {QStringLiteral("TIPUS"), QStringLiteral("K")}});
    const qint64 n = insertRow(QStringLiteral("P2_PNR"), {{QStringLiteral("NEV"), QStringLiteral("N")}, {QStringLiteral("TIPUS"), QStringLiteral("K")}});
    // Adds a cost row to the named table for an area and a partner.
    auto cost = [&](const char *table, const char *area, qint64 partner) {
        insertRow(QString::fromLatin1(table), {{QStringLiteral("P2_FTER_ID"), QString::fromLatin1(area)}, {QStringLiteral("P2_PNR_ID"), partner}});
    };
    cost("P2_DOLKTG", "A1", k);
    cost("P2_DOLKTG", "A1", k); // the same pair from material rows counts once
    cost("P2_DOLKTG", "A1", n);
    cost("P2_SZEMKTG", "A1", k); // personnel rows count once per row
    cost("P2_SZEMKTG", "A1", k);
    cost("P2_SZEMKTG", "A1", e); // a partner of type E: not in Program #2
    cost("P2_SZEMKTG", "MIN", e);

    P2InspectionReport one(P2Mode::program2());
    ReportProvider first(one, context());
    EXPECT_EQ(column(first, QStringLiteral("B4"), QStringLiteral("OK")),
              QStringList({QStringLiteral("A számla összege eltér a másolatétól"), QStringLiteral("A szállító adatai hiányosak")}));
    // P2_BIZBESELT2 at 3 is 1 + 2, giving two B6 texts in program 2. The program23 value 8 is the
    // fourth bit, code 804, giving one text.
    EXPECT_EQ(column(first, QStringLiteral("B6"), QStringLiteral("OK")),
              QStringList({QStringLiteral("Kis értékű eszközként egy összegben számolták el"),
                           QStringLiteral("Tárgyi eszköz helyett anyagként számolták el")}));
    EXPECT_EQ(column(first, QStringLiteral("PNR"), QStringLiteral("P2_FTER_ID")), QStringList{QStringLiteral("A1")});
    // The expected counts add up from the A1 rows: K counts once from its two material rows and
    // twice from its personnel rows, giving IGDB 3. N adds one more for OSSZDB 4, and JKNDB 1
    // matches N, the partner with neither number. E is left out in program 2.
    for (const auto &[field, expected] : {std::pair{"FKDB", 0}, std::pair{"IGDB", 3}, std::pair{"EGYEBDB", 0}, std::pair{"OSSZDB", 4}, std::pair{"JKNDB", 1}})
        EXPECT_EQ(column(first, QStringLiteral("PNR"), QString::fromLatin1(field)), QStringList{QString::number(expected)}) << field;

    P2InspectionReport two(P2Mode::program23());
    ReportProvider second(two, context());
    EXPECT_EQ(column(second, QStringLiteral("B4"), QStringLiteral("SZLASZAM")), QStringList{QStringLiteral("S2")});
    EXPECT_EQ(column(second, QStringLiteral("B6"), QStringLiteral("OK")), QStringList{QStringLiteral("Az aktiválás nem a számviteli politika szerint történt")});
    // In program23 only the MIN row is read, and its partner E shows in FKDB as 1.
    EXPECT_EQ(column(second, QStringLiteral("PNR"), QStringLiteral("P2_FTER_ID")), QStringList{QStringLiteral("MIN")});
    EXPECT_EQ(column(second, QStringLiteral("PNR"), QStringLiteral("FKDB")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(column(second, QStringLiteral("PNR"), QStringLiteral("JKNDB")), QStringList{QStringLiteral("0")});
}

ZORVAT_INSTANTIATE_ENGINES(InspectionReportTest);

} // namespace
