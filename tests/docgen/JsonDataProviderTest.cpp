/*
 * Tests JsonDataProvider, which answers the template engine's tokens, record sources and
 * conditions from a JSON data file. Most tests load a JSON text with load and fill a small
 * generated document through TemplateEngine::fillPart. They then compare its layout string and the
 * messages the provider collected about names it could not answer. Parameterised suites check
 * three things: each field prints as formatValue prints the value Qt's JSON reader gives, how
 * formatValue prints single values, and which error message opens each kind of malformed file.
 */
#include "DocxFixture.h"
#include "TestHelpers.h"

#include <docgen/JsonDataProvider.h>
#include <docgen/Messages.h>
#include <docgen/TemplateEngine.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

using namespace zorvat;
using namespace zorvat::docgen;
using zorvat::test::docx::p;
using zorvat::test::docx::row;
using zorvat::test::docx::table;

namespace {

// A parse failure marks the test failed but still returns an empty provider built from "{}", so
// the later expectations report their own differences instead of calling value() on an error.
JsonDataProvider load(const QByteArray &json)
{
    Result<JsonDataProvider> provider = JsonDataProvider::fromJson(json);
    EXPECT_TRUE(provider.isOk()) << provider.message().toStdString();
    return provider.isOk() ? std::move(provider).value() : JsonDataProvider::fromJson("{}").value();
}

// Fills one document part in memory, with no file involved. On failure the result is an empty
// string, so the layout comparison fails as well.
QString fill(const QString &body, JsonDataProvider &provider)
{
    TemplateEngine engine;
    const Result<QByteArray> filled = engine.fillPart(test::docx::document(body), provider);
    EXPECT_TRUE(filled.isOk()) << filled.message().toStdString();
    return filled.isOk() ? test::docx::layout(*filled) : QString();
}

const QByteArray sample = R"({
  "tokens": {"INT_NEV": "Minta Iskola", "EV": 2011},
  "sources": {
    "MR": [{"NEV": "Első", "OSSZEG": 1234.5}, {"NEV": "Második", "OSSZEG": 20}, {"NEV": "Harmadik", "OSSZEG": null}],
    "URES": []
  },
  "conditions": {"NEMVOLT13": true, "VOLT": false}
})";

// Source names ignore case (MR, mr and Mr), and the second block starts again from record 1. RECNO
// counts from 1, 1234.5 rounds to "1 235", 20 stays "20", and the null OSSZEG leaves an empty cell
// (∅).
TEST(JsonDataProvider, TwoBlocksOverOneSourceBothListEveryRecord)
{
    JsonDataProvider provider = load(sample);
    const QString body = table({row({"{T MR NEXT}{F MR.NEV}", "{F MR.OSSZEG}"})}) + p({"köz"})
        + table({row({"{T mr NEXT}{F mr.RECNO}. {F Mr.nev}"})});
    EXPECT_EQ(fill(body, provider),
              "<tbl><tr>|Első|1 235</tr><tr>|Második|20</tr><tr>|Harmadik|∅</tr></tbl>¶köz¶"
              "<tbl><tr>|1. Első</tr><tr>|2. Második</tr><tr>|3. Harmadik</tr></tbl>");
    EXPECT_TRUE(provider.messages().isEmpty()) << provider.messages().join(", ").toStdString();
}

TEST(JsonDataProvider, SourceWithoutRecordsRemovesItsRow)
{
    JsonDataProvider provider = load(sample);
    // A T row over a source with no records is removed whole, so "a" and "b" end up as adjacent
    // paragraphs.
    EXPECT_EQ(fill(p({"a"}) + table({row({"{T URES NEXT}{F URES.X}"})}) + p({"b"}), provider), "a¶b");
}

TEST(JsonDataProvider, FieldBeforeAnyRowCommandReadsTheFirstRecord)
{
    JsonDataProvider provider = load(sample);
    // Without any NEXT, MR answers its first record and RECNO 1. The empty URES answers RECNO 0
    // and an empty field.
    EXPECT_EQ(fill(p({"{F MR.NEV} {F MR.RECNO} {F URES.RECNO} {F URES.NEV}|"}), provider), "Első 1 0 |");
}

TEST(JsonDataProvider, ConditionsAndTokens)
{
    JsonDataProvider provider = load(sample);
    // The numeric token EV prints as "2011". The true NEMVOLT13 drops " rejtett", and the false
    // VOLT keeps " látszik".
    EXPECT_EQ(fill(p({"{INT_NEV} {EV}{D NEMVOLT13} rejtett{D END}{D VOLT} látszik{D END}"}), provider),
              "Minta Iskola 2011 látszik");
}

TEST(JsonDataProvider, UnknownNamesAreReportedAndAnsweredEmpty)
{
    JsonDataProvider provider = load(sample);
    // Five messages arise, in document order: the unknown token, the unknown MR field, the unknown
    // source in a field, the unknown condition and the unknown source of the T row. F PONTNELKUL
    // answers empty without a message of its own. The unknown condition keeps its text x, and the
    // QQ row is removed.
    const QString body = p({"[{NINCS}][{F MR.NINCS}][{F QQ.NEV}][{F PONTNELKUL}]{D ISMERETLEN}x{D END}"})
        + table({row({"{T QQ NEXT}sor"})});
    EXPECT_EQ(fill(body, provider), "[][][][]x");
    EXPECT_EQ(provider.messages(), QStringList({"Doc változó nincs meg: NINCS", "FieldNINCS not found.",
                                                "Query QQ not found.", "ISMERETLEN???", "Query QQ not found."}));
}

TEST(JsonDataProvider, UnclosedTokenIsReportedToTheUser)
{
    JsonDataProvider provider = load(sample);
    // The unclosed "{F MR.NEV" stays as literal text, and the following paragraph's {INT_NEV} is
    // left as written too. Only one message is logged for both.
    EXPECT_EQ(fill(p({"{INT_NEV} {F MR.NEV"}) + p({"{INT_NEV}"}), provider), "Minta Iskola {F MR.NEV¶{INT_NEV}");
    ASSERT_EQ(provider.messages().size(), 1);
    // The expected text is built by messages::unclosedToken from the opening text, the closing
    // character it lacks and the part's name.
    EXPECT_EQ(provider.messages().first(), messages::unclosedToken("{F MR.NEV", QLatin1Char('}'), "word/document.xml"));
}

// The data file is read without Qt's JSON reader where it can be; every field answers as
// the value Qt's reader gives prints (the first name of the record in Qt's order when
// the case differs).
struct ReadCase {
    // The JSON text of one record, placed as the only record of source MR.
    const char *record;
    // Space-separated field names to print, in the case the template would use.
    const char *fields;
};

class JsonRecordRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonRecordRead, AsQtReadsIt)
{
    const QByteArray json = QByteArray(R"({"sources": {"MR": [)") + GetParam().record + "]}}";
    // Qt's reader gives the expected values. The assertion stops a case whose JSON Qt itself
    // rejects, since it would then compare nothing.
    const QJsonObject record = QJsonDocument::fromJson(json).object().value("sources").toObject().value("MR").toArray().at(0).toObject();
    ASSERT_FALSE(record.isEmpty()) << json.toStdString();
    QStringList expected;
    QString body;
    for (const QString &name : QString::fromUtf8(GetParam().fields).split(QLatin1Char(' '))) {
        QJsonValue value = record.value(name);
        // When the exact name is missing, the first key that matches it ignoring case is taken in
        // Qt's iteration order; the provider has to pick the same one.
        for (auto it = record.constBegin(); value.isUndefined() && it != record.constEnd(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                value = it.value();
        expected << JsonDataProvider::formatValue(value, name);
        body += QStringLiteral("{F MR.%1}|").arg(name);
    }
    JsonDataProvider provider = load(json);
    // Each field is followed by "|", so an empty value still keeps its place in the comparison.
    EXPECT_EQ(fill(p({body}), provider), expected.join(QLatin1Char('|')) + QLatin1Char('|'));
    EXPECT_TRUE(provider.messages().isEmpty()) << provider.messages().join(", ").toStdString();
}

// The cases cover string escapes with a surrogate pair, an integer beyond 64 bits, exponents, -0,
// duplicate keys, nested arrays and objects, names differing only in case, and tab, CR and LF
// whitespace.
INSTANTIATE_TEST_SUITE_P(
    JsonDataProvider, JsonRecordRead,
    ::testing::Values(ReadCase{R"({"A": "x\"y\\z\/\u00e9\ud83d\ude00 ő", "B": ""})", "A B"},
                      ReadCase{R"({"N": 1e3, "M": -0, "K": 12345678901234567890, "D": 1234.5, "E": -2.5E-1, "P_SZAZALEK": 12.5})",
                               "N M K D E P_SZAZALEK"},
                      ReadCase{R"({"A": 1, "A": 2, "B": true, "C": false, "D": null})", "A B C D"},
                      ReadCase{R"({"A": [1, "a"], "B": {"x": 1}})", "A B"},
                      ReadCase{R"({"nev": "kis", "NEV": "nagy", "Kod": 7})", "Nev KOD kod"},
                      ReadCase{"{ \"A\" :\t\"b\" \r\n}", "A"}));

TEST(JsonDataProvider, TextThatIsNotUtf8IsAnError)
{
    // The byte 0xff inside a string is not UTF-8, so loading fails instead of reading it.
    const Result<JsonDataProvider> provider = JsonDataProvider::fromJson("{\"sources\": {\"MR\": [{\"A\": \"\xff\"}]}}");
    ASSERT_FALSE(provider.isOk());
    EXPECT_TRUE(provider.message().startsWith(QStringLiteral("Az adatfájl nem érvényes JSON"))) << provider.message().toStdString();
}

struct FormatCase {
    const char *json;
    const char *field;
    const char *expected;
};

class JsonValueFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(JsonValueFormat, AsAReportPrintsIt)
{
    // The value is wrapped in an array so that a bare scalar such as 2011 or null parses as a JSON
    // document.
    const QJsonValue value = QJsonDocument::fromJson(QByteArray("[") + GetParam().json + "]").array().at(0);
    EXPECT_EQ(JsonDataProvider::formatValue(value, GetParam().field), QString::fromUtf8(GetParam().expected));
}

// An integral number prints ungrouped (-1234567), while a fractional one prints grouped and whole
// (1234567.4 gives "1 234 567"). _SZAZALEK gives two decimals and _DB gives a whole number. An
// array prints as compact JSON.
INSTANTIATE_TEST_SUITE_P(JsonDataProvider, JsonValueFormat,
                         ::testing::Values(FormatCase{"\"szöveg\"", "X", "szöveg"},
                                           FormatCase{"2011", "EV", "2011"},
                                           FormatCase{"-1234567", "OSSZEG", "-1234567"},
                                           FormatCase{"1234567.4", "OSSZEG", "1 234 567"},
                                           FormatCase{"12.5", "ARANY_SZAZALEK", "12.50"},
                                           FormatCase{"12.5", "TAN_DB", "13"},
                                           FormatCase{"true", "X", "True"},
                                           FormatCase{"false", "X", "False"},
                                           FormatCase{"null", "X", ""},
                                           FormatCase{"[1,\"a\"]", "X", "[1,\"a\"]"}));

struct LoadErrorCase {
    const char *json;
    const char *messageStart;
};

class JsonLoadErrors : public ::testing::TestWithParam<LoadErrorCase> {};

TEST_P(JsonLoadErrors, AreHungarianErrors)
{
    const Result<JsonDataProvider> provider = JsonDataProvider::fromJson(GetParam().json);
    ASSERT_FALSE(provider.isOk());
    EXPECT_TRUE(provider.message().startsWith(QString::fromUtf8(GetParam().messageStart))) << provider.message().toStdString();
}

// One case for each check: truncated text, a top-level array, a "tokens" that is not an object, a
// source that is an object or holds a non-object, and a condition that is not a boolean.
INSTANTIATE_TEST_SUITE_P(
    JsonDataProvider, JsonLoadErrors,
    ::testing::Values(LoadErrorCase{"{\"tokens\": ", "Az adatfájl nem érvényes JSON"},
                      LoadErrorCase{"[]", "Az adatfájl nem JSON objektum"},
                      LoadErrorCase{"{\"tokens\": []}", "Az adatfájl \"tokens\" része nem objektum"},
                      LoadErrorCase{"{\"sources\": {\"MR\": {}}}", "Az adatfájlban a(z) \"MR\" forrás nem rekordok"},
                      LoadErrorCase{"{\"sources\": {\"MR\": [1]}}", "Az adatfájlban a(z) \"MR\" forrás nem rekordok"},
                      LoadErrorCase{"{\"conditions\": {\"C\": 1}}", "Az adatfájlban a(z) \"C\" feltétel értéke nem true vagy false"}));

TEST(JsonDataProvider, MissingFileIsAnError)
{
    // The message repeats the path exactly as it was passed.
    EXPECT_EQ(JsonDataProvider::fromFile("/nincs/ilyen.json").message(), "Az adatfájl nem olvasható: /nincs/ilyen.json");
}

} // namespace
