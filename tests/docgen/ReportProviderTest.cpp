/*
 * Tests ReportProvider, which answers a TemplateEngine fill from a Report's declarations and a
 * ReportContext. The declarations are row sources as SQL, linked sources, conditions, tokens,
 * token families and calculated fields; the context supplies the database, the institution, the
 * user and today. ReportProviderTest fills a schema-built test database with one institution and
 * its RX_TETEL items, then fills small generated documents and compares layouts and messages. The
 * suite is instantiated once for each database engine, so every expectation has to hold on each
 * dialect.
 */
#include "DocxFixture.h"
#include "RecordingDialogs.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/HeadlessProgress.h>
#include <db/CoreSchema.h>
#include <db/Dataset.h>
#include <docgen/Report.h>
#include <docgen/ReportProvider.h>
#include <docgen/TemplateEngine.h>

using namespace zorvat;
using namespace zorvat::docgen;
using test::docx::p;
using test::docx::row;
using test::docx::table;

namespace {

// The institution the report fills for. It binds :IntID and, joined after the scheme's "35", gives
// PRGAZO "351234".
constexpr int kInstitution = 1234;

// The shared tables and one table of items per institution, declared so that the
// column types come from the catalogue as in the program.
const db::SchemaCatalog &reportCatalog()
{
    // Built once per process. The core schema plus RX_TETEL gives each column its type, and the
    // printed form of a field is chosen by that type.
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        db::SchemaModule items;
        items.name = QStringLiteral("reporttest");
        items.tables << db::TableBuilder(QStringLiteral("RX_TETEL"))
                            .identity()
                            .integer(QStringLiteral("INTEZM_ID"))
                            .text(QStringLiteral("NEV"), 60)
                            .real(QStringLiteral("OSSZEG"))
                            .real(QStringLiteral("ARANY_SZAZALEK"))
                            .integer(QStringLiteral("DARAB"))
                            .dateTime(QStringLiteral("DATUM"))
                            .boolean(QStringLiteral("KESZ"))
                            .build();
        c.addModule(items);
        return c;
    }();
    return catalog;
}

/// A report as a scheme would declare one.
class ItemsReport : public Report {
public:
    // PerInstitution is the default; CrossInstitution leaves :IntID unbound.
    explicit ItemsReport(ReportKind kind = ReportKind::PerInstitution)
    {
        setKind(kind);
        setTemplateName(QStringLiteral("Tetelek"));
        setDocumentName(QStringLiteral("Tetelek"));
        // "35" prefixes PRGAZO, the third part answers PRGSZOVEG, and the suffix "31" makes
        // SZERZSZAM, KELT and HHELYSZIN read SZERZSZ31, HELLDAT31 and HELLHELY31.
        setScheme({QStringLiteral("35"), QStringLiteral("31"), QStringLiteral("Főtevékenység elszámolása")});
        setCodeTable(QStringLiteral("KONYVVEZ"));
        FieldFormats formats;
        // DARAB prints grouped with a unit, so 1250 gives "1 250 db" and 0 gives "0 db".
        formats.displayFormats.insert(QStringLiteral("DARAB"), QStringLiteral(",0 db"));
        setFieldFormats(formats);
        addRowSource(QStringLiteral("Tetel"), QStringLiteral("select * from RX_TETEL where INTEZM_ID=:IntID order by ID"));
        // "1=0" makes a source that always has columns but no rows.
        addRowSource(QStringLiteral("Ures"), QStringLiteral("select * from RX_TETEL where INTEZM_ID=:IntID and 1=0"));
        // The table does not exist, so reading this source yields the database's own error text as
        // a message.
        addRowSource(QStringLiteral("Hibas"), QStringLiteral("select * from NINCS_ILYEN_TABLA"));
        // Follows the current item: each NEXT on Tetel starts it again.
        addRowSource(QStringLiteral("Reszlet"), QStringLiteral("select NEV, DARAB from RX_TETEL where ID=:ID"),
                     {{QStringLiteral("ID"), QStringLiteral("Tetel"), QStringLiteral("ID")}});
        // Three items exist, so VANTETEL is true and a {D VANTETEL} block is removed.
        addCondition(QStringLiteral("VANTETEL"), [](ReportProvider &data) { return data.source(QStringLiteral("Tetel"))->rowCount() > 0; });
        addToken(QStringLiteral("SAJAT"), [](ReportProvider &) { return QStringLiteral("saját"); });
        // A report may answer a common token its own way.
        addToken(QStringLiteral("INT_CIM"), [](ReportProvider &data) {
            return data.institutionValue(QStringLiteral("VAROS")).toString() + QStringLiteral(",  ")
                + data.institutionValue(QStringLiteral("CIM")).toString();
        });
    }

    using Report::addCalculatedField;
    using Report::addToken;
    using Report::setUnknownTokens;
};

class ReportProviderTest : public test::DatabaseTest {
protected:
    // Hands the base fixture this catalogue, so the test database gets the core tables and
    // RX_TETEL.
    const db::SchemaCatalog *catalog() const override { return &reportCatalog(); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        const db::Dialect &d = db().dialect();
        // Dates go through the dialect's toDatabase, so each engine stores them in its own form
        // and the provider must read each back as a date.
        auto date = [&](int y, int m, int day) { return d.toDatabase(QDate(y, m, day), db::ColumnType::DateTime); };
        // The KONYVVEZ row with ID 2 is what "I.KONYVVEZ_ID(" prints.
        ASSERT_OK(db().insert(QStringLiteral("KONYVVEZ"), {{QStringLiteral("ID"), 2}, {QStringLiteral("NEV"), QStringLiteral("Egyszeres könyvvitel")}}));
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"),
                              {{QStringLiteral("ID"), kInstitution},
                               {QStringLiteral("NEV"), QStringLiteral("Petőfi Sándor Szakképző Iskola")},
                               {QStringLiteral("IRSZ"), QStringLiteral("6720")},
                               {QStringLiteral("VAROS"), QStringLiteral("Szeged")},
                               {QStringLiteral("CIM"), QStringLiteral("Tisza Lajos krt. 4.")},
                               {QStringLiteral("KONYVVEZ_ID"), 2},
                               {QStringLiteral("REGIO_ID"), 9},
                               {QStringLiteral("SZERZSZ31"), QStringLiteral("MIN-31-0008")},
                               {QStringLiteral("SZERZSZ4"), QStringLiteral("DT-0107/2008")},
                               {QStringLiteral("HELLDAT31"), date(2011, 4, 9)},
                               {QStringLiteral("HELLDAT1"), date(2009, 1, 2)},
                               {QStringLiteral("HELLDAT2"), date(2010, 2, 3)},
                               {QStringLiteral("HELLDAT33"), date(2011, 5, 6)},
                               {QStringLiteral("HELLDAT4"), date(2011, 3, 1)},
                               {QStringLiteral("HELLHELY31"), QStringLiteral("Szeged, tanműhely")},
                               {QStringLiteral("HELLHELY1"), QStringLiteral("Makó")},
                               {QStringLiteral("HELLHELY4"), QStringLiteral("Hódmezővásárhely")},
                               {QStringLiteral("VOLTESZR31"), 1}}));
        struct Item {
            const char *name;
            QVariant amount;
            QVariant percent;
            int pieces;
            QVariant date;
            bool done;
        };
        // The second item has a NULL percent and date, and the third a NULL amount and a 0.0
        // percent. These NULLs print as "0.00", an empty cell and "0".
        const Item items[] = {{"Esztergagép", 1234567.4, 12.5, 3, date(2011, 3, 5), true},
                              {"Hegesztő \"A\"", 98000.0, QVariant(), 1250, QVariant(), false},
                              {"Fúrógép", QVariant(), 0.0, 0, date(2010, 12, 31), false}};
        for (const Item &item : items)
            ASSERT_OK(db().insert(QStringLiteral("RX_TETEL"), {{QStringLiteral("INTEZM_ID"), kInstitution},
                                                               {QStringLiteral("NEV"), QString::fromUtf8(item.name)},
                                                               {QStringLiteral("OSSZEG"), item.amount},
                                                               {QStringLiteral("ARANY_SZAZALEK"), item.percent},
                                                               {QStringLiteral("DARAB"), item.pieces},
                                                               {QStringLiteral("DATUM"), item.date},
                                                               {QStringLiteral("KESZ"), item.done ? 1 : 0}}));
        // Another institution's row never shows.
        ASSERT_OK(db().insert(QStringLiteral("RX_TETEL"), {{QStringLiteral("INTEZM_ID"), 7}, {QStringLiteral("NEV"), QStringLiteral("Idegen")}}));
    }

    // today answers DATUM and userName answers SZEM_NEV in the token table below.
    ReportContext context()
    {
        ReportContext c;
        c.database = &db();
        c.institutionId = kInstitution;
        c.userName = QStringLiteral("Kovács Katalin");
        c.today = QDate(2011, 6, 30);
        return c;
    }

    /// The layout of the filled body.
    QString fill(Report &report, const QString &body, QStringList *messages = nullptr)
    {
        // A new provider per call, so every fill starts each source at its first record with no
        // messages left over.
        ReportProvider provider(report, context());
        provider.setDialogs(&m_dialogs);
        TemplateEngine engine;
        const Result<QByteArray> filled = engine.fillPart(test::docx::document(body), provider);
        EXPECT_TRUE(filled.isOk()) << filled.message().toStdString();
        if (messages)
            *messages = provider.messages();
        return filled.isOk() ? test::docx::layout(*filled) : QString();
    }

    // Records the errors the provider shows. UnknownNamesAreReportedAndLeftEmpty shows that it
    // gets the same list as messages().
    test::RecordingDialogs m_dialogs;
};

TEST_P(ReportProviderTest, TwoBlocksOverOneSourceBothListEveryRecordOfTheInstitution)
{
    ItemsReport report;
    const QString body = table({row({"{T Tetel NEXT}{F Tetel.RECNO}", "{F Tetel.NEV}"})}) + p({"köz"})
        + table({row({"{T tetel NEXT}{F TETEL.nev}"})});
    // Source and field names ignore case, and the second block over the same source again lists
    // records 1 to 3 of this institution only.
    EXPECT_EQ(fill(report, body),
              "<tbl><tr>|1|Esztergagép</tr><tr>|2|Hegesztő \"A\"</tr><tr>|3|Fúrógép</tr></tbl>¶köz¶"
              "<tbl><tr>|Esztergagép</tr><tr>|Hegesztő \"A\"</tr><tr>|Fúrógép</tr></tbl>");
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

TEST_P(ReportProviderTest, AFieldBeforeAnyNextReadsTheFirstRecordAndAnEmptySourcePrintsNothing)
{
    ItemsReport report;
    const QString body = p({"[{F Tetel.NEV}][{F Tetel.RECNO}][{F Ures.NEV}][{F Ures.RECNO}]"})
        + table({row({"{T Ures NEXT}{F Ures.NEV}"})}) + p({"vége"});
    // Before any NEXT, Tetel answers its first record and RECNO 1. The empty Ures answers an empty
    // field and RECNO 0, and its T row is removed.
    EXPECT_EQ(fill(report, body), "[Esztergagép][1][][0]¶vége");
}

TEST_P(ReportProviderTest, FieldsPrintByTheirTypes)
{
    ItemsReport report;
    const QString body = table({row({"{T Tetel NEXT}{F Tetel.OSSZEG}", "{F Tetel.ARANY_SZAZALEK}", "{F Tetel.DARAB}",
                                     "{F Tetel.DATUM}", "{F Tetel.KESZ}"})});
    // Worked row 2: 98000.0 prints "98 000" and the NULL percent "0.00", while the NULL date
    // leaves the cell empty. The false KESZ prints "False".
    EXPECT_EQ(fill(report, body), "<tbl><tr>|1 234 567|12.50|3 db|2011.03.05|True</tr>"
                                  "<tr>|98 000|0.00|1 250 db|∅|False</tr>"
                                  "<tr>|0|0.00|0 db|2010.12.31|False</tr></tbl>");
}

TEST_P(ReportProviderTest, ALinkedSourceFollowsTheCurrentRecordOfItsSource)
{
    ItemsReport report;
    const QString body = table({row({"{T Tetel NEXT}{F Tetel.NEV}", "{F Reszlet.NEV}", "{F Reszlet.DARAB}"})});
    // Reszlet is re-queried on each NEXT of Tetel, so its single row always names the same item as
    // the row it sits in.
    EXPECT_EQ(fill(report, body), "<tbl><tr>|Esztergagép|Esztergagép|3 db</tr><tr>|Hegesztő \"A\"|Hegesztő \"A\"|1 250 db</tr>"
                                  "<tr>|Fúrógép|Fúrógép|0 db</tr></tbl>");
}

// A list is read forward; an answer of the report's own that counts its rows, reads a row
// left behind or searches it gets what it got from every row read at once, and the list
// goes on from its current record.
TEST_P(ReportProviderTest, AnswersThatCountOrLookBackDoNotDisturbTheList)
{
    ItemsReport report;
    const QString tetel = QStringLiteral("Tetel");
    report.addToken(QStringLiteral("DB"), [tetel](ReportProvider &data) { return QString::number(data.source(tetel)->rowCount()); });
    report.addToken(QStringLiteral("ELOZO"), [tetel](ReportProvider &data) {
        const db::Dataset *items = data.source(tetel);
        return items->row(items->currentRow() - 1).value(QStringLiteral("NEV")).toString();
    });
    report.addToken(QStringLiteral("FURO"), [tetel](ReportProvider &data) {
        return data.source(tetel)->lookup(QStringLiteral("NEV"), QStringLiteral("Fúrógép"), QStringLiteral("DARAB")).toString();
    });
    report.addCalculatedField(tetel, QStringLiteral("ELSO"), [](ReportProvider &, const db::Dataset &items) {
        return items.row(0).value(QStringLiteral("NEV")).toString();
    });
    const QString body = table({row({"{T Tetel NEXT}{F Tetel.NEV}", "{DB}", "{ELOZO}", "{F Tetel.ELSO}", "{FURO}", "{F Tetel.DARAB}"})})
        + p({"[{F Tetel.NEV}][{F Tetel.RECNO}]"});
    // DB counts 3 on every row. ELOZO reads currentRow()-1, which is empty on the first row and
    // the previous item after that. ELSO always gives row 0. FURO finds DARAB 0 and prints "0"
    // with no unit, because a token does not take a field format. The paragraph after the table
    // still reads the first record.
    EXPECT_EQ(fill(report, body), "<tbl><tr>|Esztergagép|3|∅|Esztergagép|0|3 db</tr>"
                                  "<tr>|Hegesztő \"A\"|3|Esztergagép|Esztergagép|0|1 250 db</tr>"
                                  "<tr>|Fúrógép|3|Hegesztő \"A\"|Esztergagép|0|0 db</tr></tbl>"
                                  "¶[Esztergagép][1]");
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

TEST_P(ReportProviderTest, UnknownNamesAreReportedAndLeftEmpty)
{
    ItemsReport report;
    QStringList messages;
    // I.NINCS adds a second "FieldNINCS not found.", and F PONTNELKUL again adds none. The failing
    // Hibas query adds a seventh message whose wording comes from the database.
    const QString body = p({"[{NINCS}][{F Tetel.NINCS}][{F QQ.NEV}][{F PONTNELKUL}][{I.NINCS}]{D ISMERETLEN}x{D END}"})
        + table({row({"{T QQ NEXT}sor"})}) + p({"[{F Hibas.NEV}]"});
    EXPECT_EQ(fill(report, body, &messages), "[][][][][]x¶[]");
    ASSERT_EQ(messages.size(), 7) << messages.join(" | ").toStdString();
    EXPECT_EQ(messages.mid(0, 6), QStringList({"Doc változó nincs meg: NINCS", "FieldNINCS not found.", "Query QQ not found.",
                                               "FieldNINCS not found.", "ISMERETLEN???", "Query QQ not found."}));
    EXPECT_FALSE(messages.at(6).isEmpty()); // the database's own text about the missing table
    // Every message is also shown as an error dialog, in the same order.
    EXPECT_EQ(m_dialogs.errors, messages);
}

TEST_P(ReportProviderTest, UnknownTokensCanBeLeftEmptyWithoutAMessage)
{
    ItemsReport report;
    // Empty answers unknown tokens with nothing and logs no message.
    report.setUnknownTokens(UnknownTokens::Empty);
    QStringList messages;
    EXPECT_EQ(fill(report, p({"[{NINCS}]{D ISMERETLEN}x{D END}"}), &messages), "[]x");
    EXPECT_EQ(messages, QStringList({"ISMERETLEN???"})); // conditions are still reported
}

TEST_P(ReportProviderTest, ConditionsAndOwnTokens)
{
    ItemsReport report;
    EXPECT_EQ(fill(report, p({"{SAJAT}{D VANTETEL} rejtett{D END}"})), "saját");
}

TEST_P(ReportProviderTest, TokenFamiliesAnswerByTheLongestPrefixAfterWholeNames)
{
    class Families : public Report {
    public:
        Families()
        {
            setTemplateName(QStringLiteral("X"));
            addTokenFamily(QStringLiteral("SOR"), [](ReportProvider &, const QString &token) { return QStringLiteral("sor:") + token.mid(3); });
            addTokenFamily(QStringLiteral("SORX"), [](ReportProvider &, const QString &token) { return QStringLiteral("x:") + token.mid(4); });
            addToken(QStringLiteral("SOR9"), [](ReportProvider &) { return QStringLiteral("saját"); });
            // A family may stop the fill, as a line the institution lacks does.
            addTokenFamily(QStringLiteral("HIBA"), [](ReportProvider &data, const QString &token) {
                data.fail(QStringLiteral("Nincs: ") + token);
                return QString();
            });
        }
    } report;
    QStringList messages;
    // SOR12 takes the SOR family and SORX7 the longer SORX prefix. SOR9 is a whole-name token, so
    // it wins over the family. "sor1" matches no family in its case and is reported as an unknown
    // token.
    EXPECT_EQ(fill(report, p({"[{SOR12}][{SORX7}][{SOR9}][{sor1}]"}), &messages), "[sor:12][x:7][saját][]");
    EXPECT_EQ(messages, QStringList({"Doc változó nincs meg: sor1"}));

    ReportProvider provider(report, context());
    TemplateEngine engine;
    // A family that calls fail ends fillPart with an error whose message is the text given to
    // fail.
    const Result<QByteArray> failed = engine.fillPart(test::docx::document(p({"{HIBA5}"})), provider);
    ASSERT_FALSE(failed.isOk());
    EXPECT_EQ(failed.message(), QStringLiteral("Nincs: HIBA5"));
}

struct TokenCase {
    const char *token;
    const char *expected;
};

// An I.-prefixed token prints that INTEZM column. A trailing "(" prints the name stored for the
// code instead: KONYVVEZ_ID 2 gives the KONYVVEZ row inserted in SetUp.
const TokenCase commonTokens[] = {
    {"DATUM", "2011.06.30"},
    {"SZEM_NEV", "Kovács Katalin"},
    {"CEG_NEV", "Nadirka Kft"},
    {"INT_NEV", "Petőfi Sándor Szakképző Iskola"},
    {"INT_CIM", "Szeged,  Tisza Lajos krt. 4."}, // the report's own answer
    {"INT_VAROS", "Szeged"},
    {"INT_IRSZ", "6720"},
    {"PRGAZO", "351234"}, // institution 1234 of Program #3
    {"PRGSZOVEG", "Főtevékenység elszámolása"},
    {"SZERZSZAM", "MIN-31-0008"}, // the report's suffix 31
    {"KELT", "2011.04.09"},
    {"KELT1", "2009.01.02"},
    {"KELT2", "2010.02.03"},
    {"KELT3", "2011.05.06"},
    {"KELT4", "2011.03.01"},
    {"HHELYSZIN", "Szeged, tanműhely"},
    {"HHELYSZIN1", "Makó"},
    {"HHELYSZIN4", "Hódmezővásárhely"},
    {"I.SZERZSZ4", "DT-0107/2008"},
    {"I.HELLDAT4", "2011.03.01"},
    {"I.VOLTESZR31", "True"},
    {"I.KONYVVEZ_ID", "2"},
    {"I.KONYVVEZ_ID(", "Egyszeres könyvvitel"},
    {"I.REGIO_ID(", "???"},   // no such code
    {"I.GFORMA_ID(", "???"},  // NULL
};

TEST_P(ReportProviderTest, CommonAndInstitutionTokens)
{
    ItemsReport report;
    ReportProvider provider(report, context());
    provider.setDialogs(&m_dialogs);
    for (const TokenCase &c : commonTokens)
        EXPECT_EQ(provider.tokenValue(QString::fromLatin1(c.token)).value_or(QStringLiteral("<nincs>")).toStdString(), c.expected)
            << c.token;
    EXPECT_TRUE(m_dialogs.errors.isEmpty()) << m_dialogs.errors.join(", ").toStdString();
}

TEST_P(ReportProviderTest, WithoutASchemeSuffixTheSchemeTokensAreUnknown)
{
    class NoScheme : public Report {
    public:
        NoScheme() { setTemplateName(QStringLiteral("X")); }
    } report;
    QStringList messages;
    // Without a scheme, SZERZSZAM and KELT are unknown. KELT4 names its column without the suffix
    // and still answers.
    EXPECT_EQ(fill(report, p({"[{SZERZSZAM}][{KELT}][{KELT4}]"}), &messages), "[][][2011.03.01]");
    EXPECT_EQ(messages, QStringList({"Doc változó nincs meg: SZERZSZAM", "Doc változó nincs meg: KELT"}));
}

TEST_P(ReportProviderTest, CrossInstitutionSourcesGetNoInstitution)
{
    ItemsReport report(ReportKind::CrossInstitution);
    QStringList messages;
    // No :IntID is bound, so the Tetel query fails with a message and the field prints empty.
    EXPECT_EQ(fill(report, p({"[{F Tetel.NEV}]"}), &messages), "[]");
    EXPECT_EQ(messages, QStringList({"A lekérdezés paramétere nincs megadva: IntID"}));
    // For this kind and document name, the call gives "OTetelek.docx".
    EXPECT_EQ(report.outputFileName(QStringLiteral("012")), "OTetelek.docx");
}

TEST_P(ReportProviderTest, EveryCommandTokenStepsTheProgressAndItsStopEndsTheFill)
{
    ItemsReport report;
    HeadlessProgress progress;
    progress.showProgress();
    ReportProvider provider(report, context());
    provider.setProgress(&progress);
    TemplateEngine engine;
    const QString body = table({row({"{T Tetel NEXT}{F Tetel.NEV}"})}) + p({"{INT_NEV}"});
    ASSERT_OK(engine.fillPart(test::docx::document(body), provider));
    // Four NEXTs (three records and the end) and three fields; plain tokens do not step.
    EXPECT_EQ(progress.stepCount(), 7);

    // After a cancel request the next fill fails and the engine reports that it was cancelled.
    progress.requestCancel();
    const Result<QByteArray> stopped = engine.fillPart(test::docx::document(body), provider);
    EXPECT_FALSE(stopped.isOk());
    EXPECT_TRUE(engine.wasCancelled());
}

// Runs every TEST_P above once per database engine.
ZORVAT_INSTANTIATE_ENGINES(ReportProviderTest);

} // namespace
