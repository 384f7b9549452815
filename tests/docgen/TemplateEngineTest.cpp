// Token grammar and document edits, filled in memory through TemplateEngine::fillPart.
#include "DocxFixture.h"
#include "ScriptedProvider.h"
#include "TestHelpers.h"

#include <docgen/Messages.h>
#include <docgen/TemplateEngine.h>

#include <functional>

using namespace zorvat;
using namespace zorvat::test;
using docx::p;
using docx::row;
using docx::table;

namespace {

// One table-driven fill: a name for failure output, the template body as body XML, an optional
// setup that scripts the provider's replies (left empty when nothing should be answered), and the
// expected layout.
struct FillCase {
    const char *name;
    QString body;
    std::function<void(ScriptedProvider &)> setup;
    QString expected; // docx::layout of the result
};

// GoogleTest finds this overload by argument-dependent lookup in the same anonymous namespace, so
// a failing parameter is reported by its name rather than as a byte dump of the struct.
void PrintTo(const FillCase &c, std::ostream *os) { *os << c.name; }

// Wraps the body into a whole document part and fills it with a default-constructed engine, so the
// default brace markers apply. A failed fill is recorded as a non-fatal failure carrying the
// engine's message. An empty byte array comes back so that the caller's later checks fail instead
// of dereferencing an error result.
QByteArray fillBody(const QString &body, ScriptedProvider &provider)
{
    docgen::TemplateEngine engine;
    const Result<QByteArray> filled = engine.fillPart(docx::document(body), provider);
    EXPECT_TRUE(filled.isOk()) << filled.message().toStdString();
    return filled.isOk() ? *filled : QByteArray();
}

// Shared check for every parameterised case: script the provider, fill, then require well-formed
// XML and the expected layout. It also requires no leftover text beginning with zorvat., which the
// failure message ties to an unsplit paragraph break. The provider's call log is appended to a
// layout mismatch so the questions asked can be compared with the result.
void expectFill(const FillCase &c)
{
    ScriptedProvider provider;
    // Cases with no replies pass {} here; calling an empty std::function would throw
    // std::bad_function_call.
    if (c.setup)
        c.setup(provider);
    const QByteArray xml = fillBody(c.body, provider);
    EXPECT_TRUE(docx::isWellFormed(xml));
    EXPECT_FALSE(xml.contains("zorvat.")) << "a paragraph break left unsplit";
    EXPECT_EQ(docx::layout(xml), c.expected) << "calls: " << provider.log.join(QStringLiteral(", ")).toStdString();
}

// Turns UTF-8 literal pairs into a reply map and returns a setup that replaces the provider's
// whole token table with it. The lambda holds its own copy of the map, so it stays valid after
// this call returns and can run for each case.
auto tokens(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QHash<QString, QString> map;
    for (const auto &[k, v] : pairs)
        map.insert(QString::fromUtf8(k), QString::fromUtf8(v));
    return [map](ScriptedProvider &provider) { provider.tokens = map; };
}

// ---- tokens inside a paragraph ------------------------------------------------------------

class InlineTokens : public ::testing::TestWithParam<FillCase> {};

TEST_P(InlineTokens, Fill) { expectFill(GetParam()); }

// In the expected layouts ¶ separates paragraphs, ↵ is a line break, → a tab, ∅ an empty paragraph
// and [PAGE] a page break. Worked case: "első\nmásodik\r\nharmadik\rnegyedik" gives four
// paragraphs because \r\n counts as one line end, while \v and U+2028 give line breaks and U+2029
// a paragraph. The literal "a\tb\x01" "c" is split so the hex escape does not swallow the c; the
// control character then drops out of the output.
INSTANTIATE_TEST_SUITE_P(
    TemplateEngine, InlineTokens,
    ::testing::Values(
        FillCase{"plain", p({"Kelt: {DATUM}."}), tokens({{"DATUM", "2024.01.02"}}), "Kelt: 2024.01.02."},
        FillCase{"field", p({"{F MR.NEV}"}), [](ScriptedProvider &s) { s.fields["MR.NEV"] = "Kovács"; }, "Kovács"},
        FillCase{"field argument loses the blanks around it", p({"<{F    MR.NEV   }>"}),
                 [](ScriptedProvider &s) { s.fields["MR.NEV"] = "Kovács"; }, "<Kovács>"},
        FillCase{"F alone is a plain token", p({"{F}"}), tokens({{"F", "ef"}}), "ef"},
        FillCase{"F without a blank is a plain token", p({"{Fx}"}), tokens({{"Fx", "fx"}}), "fx"},
        FillCase{"lower-case f is a plain token", p({"{f MR.NEV}"}), tokens({{"f MR.NEV", "kis"}}), "kis"},
        FillCase{"plain token keeps its blanks", p({"{ NEV }"}), tokens({{" NEV ", "blank"}}), "blank"},
        FillCase{"empty token is plain", p({"a{}b"}), tokens({{"", "-"}}), "a-b"},
        FillCase{"unanswered token stays", p({"a {NINCS} b"}), {}, "a {NINCS} b"},
        FillCase{"unanswered field stays", p({"{F MR.X}"}), {}, "{F MR.X}"},
        FillCase{"adjacent tokens after an empty reply", p({"{A}{B}{C}"}), tokens({{"A", ""}, {"B", "b"}, {"C", "c"}}), "bc"},
        FillCase{"reply is not scanned again", p({"{A}{B}"}), tokens({{"A", "{B}"}, {"B", "b"}}), "{B}b"},
        FillCase{"markers do not nest", p({"{A{B}"}), tokens({{"A{B", "x"}}), "x"},
        FillCase{"special characters are escaped", p({"{X}"}), tokens({{"X", "<a & \"b\" 'c'>"}}), "<a & \"b\" 'c'>"},
        FillCase{"line ends make paragraphs", p({"[{X}]"}), tokens({{"X", "első\nmásodik\r\nharmadik\rnegyedik"}}),
                 "[első¶második¶harmadik¶negyedik]"},
        FillCase{"empty lines are empty paragraphs", p({"a{X}b"}), tokens({{"X", "\r\n\r\n"}}), "a¶∅¶b"},
        FillCase{"vertical tab and line separator are line breaks", p({"[{X}]"}),
                 tokens({{"X", "a\vb\u2028c\u2029d"}}), "[a↵b↵c¶d]"},
        FillCase{"tokens after a multi-line reply are filled", p({"{X} {Y}|{X}"}), tokens({{"X", "1\n2"}, {"Y", "y"}}),
                 "1¶2 y|1¶2"},
        FillCase{"tab and control characters", p({"{X}"}), tokens({{"X", "a\tb\x01" "c"}}), "a→bc"},
        FillCase{"W writes only NOT FOUND", p({"{W KULCS}|{W MAS}"}), tokens({{"KULCS", "NOT FOUND"}, {"MAS", "x"}}),
                 "NOT FOUND|{W MAS}"},
        FillCase{"B makes a page break", p({"elő{B }után"}), {}, "elő[PAGE]után"},
        FillCase{"B with an argument", p({"{B  oldal }x"}), {}, "[PAGE]x"},
        FillCase{"B needs the blank", p({"{B}"}), {}, "{B}"},
        FillCase{"no markers", p({"Semmi különös"}), {}, "Semmi különös"},
        FillCase{"start marker without end marker stops the scan", p({"{A} és {B"}) + p({"{A}"}), tokens({{"A", "a"}}),
                 "a és {B¶{A}"},
        FillCase{"end marker alone is text", p({"a } {A}"}), tokens({{"A", "x"}}), "a } x"}));

// ---- rows, paragraphs and blocks -----------------------------------------------------------

auto records(std::initializer_list<std::pair<const char *, int>> counts)
{
    // Builds the setup for repeated blocks. It sets how many records each source yields and adds
    // fields whose reply holds {n}, which the expectations show replaced by the number of records
    // of that source read so far (n0 before the first NEXT). It also adds one true and one false
    // condition.
    QHash<QString, int> map;
    for (const auto &[k, v] : counts)
        map.insert(QString::fromUtf8(k), v);
    // Only recordCounts is replaced wholesale; fields and conditions are set key by key and tokens
    // are untouched, so a case can call this first and then add or override entries.
    return [map](ScriptedProvider &s) {
        s.recordCounts = map;
        s.fields["MR.N"] = "n{n}";
        s.fields["MELL.N"] = "m{n}";
        // A true condition removes the span from its D token to the matching D END; a false one
        // keeps the span and removes only the two tokens.
        s.conditions["IGAZ"] = true;
        s.conditions["HAMIS"] = false;
    };
}

// Builds a cell by hand for rows whose cell must hold several paragraphs or a nested table.
QString cell(const QString &content)
{
    return QStringLiteral("<w:tc>%1</w:tc>").arg(content);
}

class Blocks : public ::testing::TestWithParam<FillCase> {};

TEST_P(Blocks, Fill) { expectFill(GetParam()); }

// T repeats its table row, or its paragraph outside a table, once for each NEXT answered true, and
// removes the row (and a table left empty) when the first answer is false; P does the same for its
// paragraph. t copies each further record into a new one-row table after the table. Worked case:
// in "T token in a later cell" the first cell is filled before the T command asks for a record, so
// both copies show n0. A command other than NEXT, such as ELSO, counts as false.
INSTANTIATE_TEST_SUITE_P(
    TemplateEngine, Blocks,
    ::testing::Values(
        FillCase{"T repeats the row three times", table({row({"{T MR NEXT}{F MR.N}", "x"})}), records({{"MR", 3}}),
                 "<tbl><tr>|n1|x</tr><tr>|n2|x</tr><tr>|n3|x</tr></tbl>"},
        FillCase{"T token in a later cell", table({row({"{F MR.N}", "{T MR NEXT}y"})}), records({{"MR", 2}}),
                 // the cell before the token is filled once, before the first record is read
                 "<tbl><tr>|n0|y</tr><tr>|n0|y</tr></tbl>"},
        FillCase{"T without records removes the row and its table", p({"előtte"}) + table({row({"{T MR NEXT}x"})}) + p({"utána"}),
                 records({{"MR", 0}}), "előtte¶utána"},
        FillCase{"T keeps the header row", table({row({"Név", "Szám"}), row({"{T MR NEXT}{F MR.N}", "{F MR.N}!"})}),
                 records({{"MR", 2}}), "<tbl><tr>|Név|Szám</tr><tr>|n1|n1!</tr><tr>|n2|n2!</tr></tbl>"},
        FillCase{"header row stays when the T row has no records", table({row({"Név"}), row({"{T MR NEXT}x"})}) + p({"y"}),
                 records({{"MR", 0}}), "<tbl><tr>|Név</tr></tbl>¶y"},
        FillCase{"two T rows over one source list it twice",
                 table({row({"{T MR NEXT}{F MR.N}"}), row({"{T MR NEXT}b{F MR.N}"})}), records({{"MR", 2}}),
                 "<tbl><tr>|n1</tr><tr>|n2</tr><tr>|bn1</tr><tr>|bn2</tr></tbl>"},
        FillCase{"T outside a table repeats the paragraph", p({"{T MR NEXT}Sor {F MR.N}"}) + p({"vége"}),
                 records({{"MR", 2}}), "Sor n1¶Sor n2¶vége"},
        FillCase{"P repeats the paragraph", p({"- ", "{P MR NEXT}", "{F MR.N};"}), records({{"MR", 3}}),
                 "- n1;¶- n2;¶- n3;"},
        FillCase{"P without records removes the paragraph", p({"a"}) + p({"{P MR NEXT}x"}) + p({"b"}),
                 records({{"MR", 0}}), "a¶b"},
        FillCase{"P in a cell repeats the paragraph, not the row", table({row({"{P MR NEXT}{F MR.N}", "x"})}),
                 records({{"MR", 2}}), "<tbl><tr>|n1¶n2|x</tr></tbl>"},
        FillCase{"multi-line field in a repeated paragraph", p({"{P MR NEXT}{F MR.N};"}) + p({"vége"}),
                 [](ScriptedProvider &s) {
                     // records() assigns MR.N, so it has to run before this override or the
                     // multi-line value would be lost.
                     records({{"MR", 2}})(s);
                     // The line end splits the paragraph inside each copy, giving n1¶x; and n2¶x;.
                     s.fields["MR.N"] = "n{n}\nx";
                 },
                 "n1¶x;¶n2¶x;¶vége"},
        FillCase{"multi-line field in a repeated row", table({row({"{T MR NEXT}{F MR.N}", "{F MR.N}"})}),
                 [](ScriptedProvider &s) {
                     records({{"MR", 2}})(s);
                     // \r\n counts as one line end, so each cell of each copied row holds two
                     // paragraphs.
                     s.fields["MR.N"] = "n{n}\r\nx";
                 },
                 "<tbl><tr>|n1¶x|n1¶x</tr><tr>|n2¶x|n2¶x</tr></tbl>"},
        FillCase{"P after a multi-line reply in its paragraph", p({"{A}{P MR NEXT}{F MR.N}"}) + p({"vége"}),
                 [](ScriptedProvider &s) {
                     records({{"MR", 2}})(s);
                     // records() does not touch the token table, so setting A afterwards is
                     // enough.
                     s.tokens["A"] = "a\nb";
                 },
                 // the paragraph the reply ended is repeated with it
                 "a¶bn1¶a¶bn2¶vége"},
        FillCase{"T after a multi-line reply in its row", table({row({"{A}{T MR NEXT}{F MR.N}"})}),
                 [](ScriptedProvider &s) {
                     records({{"MR", 2}})(s);
                     // Same reply inside a table cell: the split stays within the cell of each
                     // copied row.
                     s.tokens["A"] = "a\nb";
                 },
                 "<tbl><tr>|a¶bn1</tr><tr>|a¶bn2</tr></tbl>"},
        FillCase{"P removing the last paragraph of a cell empties it", table({row({"{P MR NEXT}x"})}),
                 records({{"MR", 0}}), "<tbl><tr>|∅</tr></tbl>"},
        FillCase{"unanswered row command removes only the token", table({row({"{T XX NEXT}a"})}) + p({"{P XX}b"}),
                 records({}), "<tbl><tr>|a</tr></tbl>¶b"},
        FillCase{"other command than NEXT is false", table({row({"{T MR ELSO}a"})}) + p({"b"}), records({{"MR", 2}}), "b"},
        FillCase{"D false keeps the block and drops both tokens", p({"{D HAMIS}rejtett"}) + p({"x{D END}vége"}),
                 records({}), "rejtett¶xvége"},
        FillCase{"D true removes the block across paragraphs and tables",
                 p({"eleje{D IGAZ}a"}) + p({"b"}) + table({row({"c"})}) + p({"d{D END}vége"}) + p({"után"}),
                 records({}), "elejevége¶után"},
        FillCase{"D true inside one paragraph", p({"a{D IGAZ}b{D END}c{D END}d"}), records({}), "acd"},
        FillCase{"D true without END removes only the token", p({"a{D IGAZ}b"}) + p({"c"}), records({}), "ab¶c"},
        FillCase{"D with an unknown condition removes only the token", p({"a{D NINCS}b{D END}c"}), records({}), "abc"},
        FillCase{"D blocks one after another", p({"{D IGAZ}x{D END}1{D HAMIS}y{D END}2{D IGAZ}z{D END}3"}),
                 records({}), "1y23"},
        FillCase{"D in a cell ends in that cell",
                 table({row({"a{D IGAZ}b", "c{D END}d"})}) + p({"e{D END}f"}), records({}),
                 // the cell's own text flow has no closing token: only the token goes
                 "<tbl><tr>|ab|cd</tr></tbl>¶ef"},
        FillCase{"D across paragraphs of one cell",
                 table({QStringLiteral("<w:tr>") + cell(p({"a{D IGAZ}b"}) + p({"c"}) + p({"d{D END}e"})) + "</w:tr>"}),
                 records({}), "<tbl><tr>|ae</tr></tbl>"},
        FillCase{"D inside a repeated row", table({row({"{T MR NEXT}{F MR.N}{D IGAZ}x{D END}"})}), records({{"MR", 2}}),
                 "<tbl><tr>|n1</tr><tr>|n2</tr></tbl>"},
        FillCase{"D in a repeated paragraph reaching past it ends the repetition",
                 p({"{P MR NEXT}{F MR.N}{D IGAZ}x"}) + p({"y{D END}z"}), records({{"MR", 3}}), "n1z"},
        FillCase{"t puts each further record in a table after the last row", table({row({"{t MR NEXT}{F MR.N}"})}),
                 records({{"MR", 3}}), "<tbl><tr>|n1</tr></tbl>¶<tbl><tr>|n2</tr></tbl>¶<tbl><tr>|n3</tr></tbl>"},
        FillCase{"t puts the next record after the table, not into the following row",
                 table({row({"{t MR NEXT}{F MR.N}"}), row({"utolsó"})}), records({{"MR", 2}}),
                 "<tbl><tr>|n1</tr><tr>|utolsó</tr></tbl>¶<tbl><tr>|n2</tr></tbl>"},
        FillCase{"t in a repeated row does not copy earlier copies",
                 table({row({"{T MR NEXT}{t MELL NEXT}{F MR.N}{F MELL.N}"})}), records({{"MR", 2}, {"MELL", 2}}),
                 // each copy stands alone and asks MELL on from where it is
                 "<tbl><tr>|n1m1</tr><tr>|n2m2</tr></tbl>¶<tbl><tr>|n0m1</tr></tbl>¶<tbl><tr>|n0m2</tr></tbl>"},
        FillCase{"t without records removes the row", table({row({"{t MR NEXT}x"}), row({"y"})}), records({{"MR", 0}}),
                 "<tbl><tr>|y</tr></tbl>"},
        FillCase{"nested repetition: rows of a table inside a repeated row",
                 table({QStringLiteral("<w:tr>")
                        + cell(p({"{T MELL NEXT}{F MELL.N}"}) + table({row({"{T MR NEXT}{F MR.N}"})}) + p({""}))
                        + "</w:tr>"}),
                 records({{"MELL", 2}, {"MR", 2}}),
                 "<tbl><tr>|m1¶<tbl><tr>|n1</tr><tr>|n2</tr></tbl>¶∅</tr>"
                 "<tr>|m2¶<tbl><tr>|n1</tr><tr>|n2</tr></tbl>¶∅</tr></tbl>"},
        FillCase{"P nested in a T row",
                 table({row({"{T MELL NEXT}{P MR NEXT}{F MELL.N}{F MR.N}"})}), records({{"MELL", 2}, {"MR", 2}}),
                 "<tbl><tr>|m1n1¶m1n2</tr><tr>|m2n1¶m2n2</tr></tbl>"},
        FillCase{"B inside a repeated row", table({row({"{T MR NEXT}{F MR.N}{B }"})}), records({{"MR", 2}}),
                 "<tbl><tr>|n1[PAGE]</tr><tr>|n2[PAGE]</tr></tbl>"}));

// ---- order of calls -----------------------------------------------------------------------

TEST(TemplateEngine, AsksInDocumentOrderAndNotifiesBeforeCommandTokens)
{
    ScriptedProvider provider;
    // Two MR records, so the row command is asked three times: true, true, then false to end.
    records({{"MR", 2}})(provider);
    // A plain token, a repeated row, and a D block followed by a page break, each kind once, so
    // the log shows which calls get a notify.
    fillBody(p({"{A}"}) + table({row({"{T MR NEXT}{F MR.N}"})}) + p({"{D HAMIS}{D END}{B }"}), provider);
    // Expected log: notify precedes each command token (T, D, D END, B) but not plain tokens or
    // fields. D END and B are only notified and not asked anything, and the false row answer ends
    // the repetition without a further field question.
    const QStringList expected{
        "token:A",
        "notify", "row:MR NEXT=true", "notify", "field:MR.N",
        "notify", "row:MR NEXT=true", "notify", "field:MR.N",
        "notify", "row:MR NEXT=false",
        "notify", "cond:HAMIS", "notify", "notify",
    };
    EXPECT_EQ(provider.log, expected);
}

TEST(TemplateEngine, FailingHandlerStopsTheFillWithItsError)
{
    ScriptedProvider provider;
    provider.tokens = {{"A", "a"}, {"B", "b"}};
    // The scripted handler fails when asked for B; the fill must stop there.
    provider.failOnToken = "B";
    docgen::TemplateEngine engine;
    const Result<QByteArray> filled = engine.fillPart(docx::document(p({"{A}{B}{C}"})), provider);
    ASSERT_FALSE(filled.isOk());
    // The result carries the handler's own message unchanged.
    EXPECT_EQ(filled.message(), "hiba a(z) B tokennél");
    // C comes after the failing token and must not be asked.
    EXPECT_FALSE(provider.log.contains("token:C"));
}

TEST(TemplateEngine, RepetitionThatCopiesItselfStopsWithAnError)
{
    // The repeated paragraph grows its row, and the row repetition copies the grown row,
    // inside which both start again: the document would grow exponentially.
    ScriptedProvider provider;
    // A million records, so the engine's growth limit, not the end of the source, is what stops
    // the fill.
    provider.recordCounts = {{"MR", 1000000}};
    docgen::TemplateEngine engine;
    const Result<QByteArray> filled
        = engine.fillPart(docx::document(table({row({"{P MR NEXT}{T MR NEXT}x"})})), provider);
    ASSERT_FALSE(filled.isOk());
    // The failure uses the dedicated runaway-repetition message rather than a generic one.
    EXPECT_EQ(filled.message(), docgen::messages::runawayRepetition());
}

TEST(TemplateEngine, RowCopiedInPlaceKeepsTheLookOfATableWhoseFirstRowsAreWritten)
{
    // The table's properties and grid went out with its heading row before the t row was
    // reached; each further record's one-row table still has them.
    ScriptedProvider provider;
    provider.recordCounts = {{"MR", 3}};
    provider.fields = {{"MR.N", "n{n}"}};
    // A heading row followed by a t row over three records.
    const QByteArray filled = fillBody(table({row({"Fej"}), row({"{t MR NEXT}{F MR.N}"})}), provider);
    EXPECT_EQ(docx::layout(filled), "<tbl><tr>|Fej</tr><tr>|n1</tr></tbl>¶<tbl><tr>|n2</tr></tbl>¶<tbl><tr>|n3</tr></tbl>");
    // The fixture's table markup carries this style and an empty grid; three copies mean the
    // original table and both one-row tables have them.
    EXPECT_EQ(filled.count("<w:tblPr><w:tblStyle w:val=\"TableGrid\"/>"), 3);
    EXPECT_EQ(filled.count("<w:tblGrid/>"), 3);
}

TEST(TemplateEngine, OtherMarkers)
{
    ScriptedProvider provider;
    provider.tokens = {{"A", "a"}};
    docgen::TemplateEngine engine;
    // After replacing both markers, braces are ordinary text: {A} is left as typed and only «A» is
    // filled.
    engine.setStartMarker(QChar(0x00AB)); // «
    engine.setEndMarker(QChar(0x00BB));   // »
    const Result<QByteArray> filled = engine.fillPart(docx::document(p({"{A} «A»"})), provider);
    ASSERT_OK(filled);
    EXPECT_EQ(docx::layout(*filled), "{A} a");
}

// ---- tokens split over runs ---------------------------------------------------------------

TEST(TemplateEngine, TokenSplitOverRunsKeepsTheFormattingOfItsFirstCharacter)
{
    // The token {INT_NEV} is spread over a bold run, an italic run and a run with two w:t
    // elements, with proofing marks, a bookmark and a hyperlink between the pieces.
    const QString paragraph = QStringLiteral(
        R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">Név: {</w:t></w:r>)"
        R"(<w:proofErr w:type="spellStart"/><w:r><w:rPr><w:i/></w:rPr><w:t>INT_</w:t></w:r>)"
        R"(<w:bookmarkStart w:id="0" w:name="jel"/><w:r w:rsidR="00AB12CD"><w:t>N</w:t><w:t>EV</w:t></w:r>)"
        R"(<w:bookmarkEnd w:id="0"/><w:proofErr w:type="spellEnd"/>)"
        R"(<w:hyperlink r:id="rId9"><w:r><w:t xml:space="preserve">} vége</w:t></w:r></w:hyperlink></w:p>)");
    ScriptedProvider provider;
    provider.tokens = {{"INT_NEV", "Minta Iskola"}};
    const QByteArray xml = fillBody(paragraph, provider);
    EXPECT_EQ(docx::layout(xml), "Név: Minta Iskola vége");
    // The whole reply lands in the first run, with its bold formatting, together with the text
    // before the token.
    EXPECT_TRUE(xml.contains(R"(<w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">Név: Minta Iskola</w:t></w:r>)")) << xml.toStdString();
    // The bookmark between the pieces is kept.
    EXPECT_TRUE(xml.contains(R"(<w:bookmarkStart w:id="0" w:name="jel"/>)"));
}

TEST(TemplateEngine, TokensFoundWhereverTheRunsAreSplit)
{
    // Every way of cutting the text into three runs gives the same result.
    const QString text = QStringLiteral("a{A}b{F Q.BB}c{D IGAZ}x{D END}d{B }e");
    // i and j run so that all three pieces are non-empty: for this 36-character text that is
    // 35·34/2 = 595 cuts, each filled with a fresh provider.
    for (qsizetype i = 1; i < text.size(); ++i) {
        for (qsizetype j = i + 1; j < text.size(); ++j) {
            ScriptedProvider provider;
            provider.tokens = {{"A", "1"}};
            // \v in a reply becomes a line break, shown as ↵, not a new paragraph.
            provider.fields = {{"Q.BB", "2\v2"}};
            provider.conditions = {{"IGAZ", true}};
            const QByteArray xml = fillBody(p({text.left(i), text.mid(i, j - i), text.mid(j)}), provider);
            // ASSERT stops at the first failing cut, which the message names, instead of reporting
            // hundreds of failures.
            ASSERT_EQ(docx::layout(xml), "a1b2↵2cd[PAGE]e") << "cut at " << i << " and " << j;
        }
    }
}

TEST(TemplateEngine, MultiLineRepliesSplitTheParagraphWhereverTheRunsAreSplit)
{
    const QString text = QStringLiteral("a{A}b{F Q.BB}c{D IGAZ}x{D END}d{B }e");
    for (qsizetype i = 1; i < text.size(); ++i) {
        for (qsizetype j = i + 1; j < text.size(); ++j) {
            ScriptedProvider provider;
            // The trailing line end of A ends the paragraph right after 1, and \r\n in the field
            // counts as one break.
            provider.tokens = {{"A", "1\n"}};
            provider.fields = {{"Q.BB", "2\r\n2"}};
            provider.conditions = {{"IGAZ", true}};
            const QByteArray xml = fillBody(p({text.left(i), text.mid(i, j - i), text.mid(j)}), provider);
            ASSERT_EQ(docx::layout(xml), "a1¶b2¶2cd[PAGE]e") << "cut at " << i << " and " << j;
            // Splitting paragraphs across run boundaries must still close every element.
            ASSERT_TRUE(docx::isWellFormed(xml));
        }
    }
}

TEST(TemplateEngine, ParagraphsOfAReplyKeepTheFormattingAndTheSectionGoesLast)
{
    // The paragraph carries an rsid, centred justification and section properties; the reply's
    // line end splits it inside a bold run.
    const QString paragraph = QStringLiteral(
        R"(<w:p w:rsidR="00112233"><w:pPr><w:jc w:val="center"/><w:sectPr><w:pgSz w:w="11906"/></w:sectPr></w:pPr>)"
        R"(<w:r><w:rPr><w:b/></w:rPr><w:t>[{X}]</w:t></w:r><w:r><w:t>vége</w:t></w:r></w:p>)");
    ScriptedProvider provider;
    provider.tokens = {{"X", "a\nb"}};
    const QByteArray xml = fillBody(paragraph, provider);
    EXPECT_EQ(docx::layout(xml), "[a¶b]vége");
    // The first piece keeps the paragraph's attributes and justification but drops sectPr. The
    // second gets the justification plus the section properties, and both pieces repeat the bold
    // run properties.
    EXPECT_TRUE(xml.contains(R"(<w:p w:rsidR="00112233"><w:pPr><w:jc w:val="center"/></w:pPr>)"
                             R"(<w:r><w:rPr><w:b/></w:rPr><w:t>[a</w:t></w:r></w:p>)"
                             R"(<w:p><w:pPr><w:jc w:val="center"/><w:sectPr><w:pgSz w:w="11906"/></w:sectPr></w:pPr>)"
                             R"(<w:r><w:rPr><w:b/></w:rPr><w:t>b]</w:t></w:r><w:r><w:t>vége</w:t></w:r></w:p>)"))
        << xml.toStdString();
}

TEST(TemplateEngine, MultiLineReplyInAHyperlinkStaysOneParagraph)
{
    // The token sits inside a hyperlink.
    const QString paragraph = QStringLiteral(
        R"(<w:p><w:r><w:t>x</w:t></w:r><w:hyperlink w:anchor="jel"><w:r><w:t>{X}</w:t></w:r></w:hyperlink></w:p>)");
    ScriptedProvider provider;
    provider.tokens = {{"X", "a\nb"}};
    // There the line end becomes a line break (↵) instead of a paragraph split.
    EXPECT_EQ(docx::layout(fillBody(paragraph, provider)), "xa↵b");
}

TEST(TemplateEngine, TokenDoesNotJoinAcrossATabOrPicture)
{
    const QString paragraph = QStringLiteral(
        R"(<w:p><w:r><w:t>{A</w:t><w:tab/><w:t>B}</w:t></w:r><w:r><w:t>{C}</w:t></w:r></w:p>)");
    ScriptedProvider provider;
    // The provider answers both AB and A<tab>B; the reply "tab" shows the tab stays part of the
    // token name rather than its two text pieces being joined.
    provider.tokens = {{"AB", "rossz"}, {"A\tB", "tab"}, {"C", "c"}};
    EXPECT_EQ(docx::layout(fillBody(paragraph, provider)), "tabc");
}

TEST(TemplateEngine, RepliesTakeTheRunOfTheToken)
{
    const QString paragraph = QStringLiteral(
        R"(<w:p><w:r><w:rPr><w:u w:val="single"/></w:rPr><w:t xml:space="preserve">x{A}y</w:t></w:r></w:p>)");
    ScriptedProvider provider;
    // Blanks at both ends and a vertical tab in the reply.
    provider.tokens = {{"A", " két\vsor "}};
    const QByteArray xml = fillBody(paragraph, provider);
    // The reply is placed in the token's underlined run: the vertical tab becomes w:br between two
    // w:t elements, and the blanks stay next to x and y.
    EXPECT_TRUE(xml.contains(R"(<w:r><w:rPr><w:u w:val="single"/></w:rPr><w:t xml:space="preserve">x két</w:t><w:br/>)"
                             R"(<w:t>sor y</w:t></w:r>)"))
        << xml.toStdString();
}

TEST(TemplateEngine, WordprocessingPrefixIsReadFromTheDocument)
{
    // The WordprocessingML namespace is bound to the prefix x instead of w.
    const QByteArray xml = R"(<?xml version="1.0"?><x:document xmlns:x="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                           R"(<x:body><x:tbl><x:tr><x:tc><x:p><x:r><x:t>{T MR NEXT}{F MR.N}</x:t></x:r></x:p></x:tc></x:tr></x:tbl>)"
                           R"(<x:p><x:r><x:t>{B }</x:t></x:r></x:p></x:body></x:document>)";
    ScriptedProvider provider;
    records({{"MR", 2}})(provider);
    docgen::TemplateEngine engine;
    const Result<QByteArray> filled = engine.fillPart(xml, provider);
    ASSERT_OK(filled);
    // Two records give two rows, written with the document's prefix.
    EXPECT_EQ(filled->count("<x:tr>"), 2);
    // The page break from {B } also uses the x prefix.
    EXPECT_TRUE(filled->contains(R"(<x:br x:type="page"/>)")) << filled->toStdString();
}

TEST(TemplateEngine, UnclosedTokenIsNamedInAWarningAndTheRestStays)
{
    ScriptedProvider provider;
    provider.tokens = {{"A", "a"}};
    provider.fields = {{"MR.NEV", "x"}};
    // The unclosed field token stops the scan, so the {A} in the next paragraph is left as
    // written.
    const QByteArray xml = fillBody(p({"{A} és {F MR.NEV"}) + p({"{A}"}), provider);
    EXPECT_EQ(docx::layout(xml), "a és {F MR.NEV¶{A}");
    const QStringList warnings = provider.log.filter(QStringLiteral("warning:"));
    ASSERT_EQ(warnings.size(), 1) << provider.log.join(", ").toStdString();
    // Exactly one warning, built by messages::unclosedToken from the unclosed rest, the end marker
    // and the part name word/document.xml.
    EXPECT_EQ(warnings.first(), "warning:" + docgen::messages::unclosedToken("{F MR.NEV", QLatin1Char('}'), "word/document.xml"));
    // The rest is quoted between U+201E and U+201D.
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("\u201E{F MR.NEV\u201D"))) << warnings.first().toStdString();

    // A long rest is shortened.
    ScriptedProvider other;
    // A rest of { plus 60 x's is reported as { plus 39 x's and an ellipsis, 40 characters before
    // the ….
    fillBody(p({"eleje {" + QString(60, QLatin1Char('x'))}), other);
    ASSERT_EQ(other.log.filter("warning:").size(), 1);
    EXPECT_TRUE(other.log.filter("warning:").first().contains("{" + QString(39, QLatin1Char('x')) + QChar(0x2026)));

    // A closed template warns of nothing.
    ScriptedProvider closed;
    // Nothing is answered here, so {A} and {B} stay, yet no warning appears: an unanswered token
    // is not an unclosed one.
    fillBody(p({"{A} {B}"}), closed);
    EXPECT_TRUE(closed.log.filter("warning:").isEmpty());
}

TEST(TemplateEngine, BrokenXmlIsAnError)
{
    ScriptedProvider provider;
    docgen::TemplateEngine engine;
    // The body element is not closed, so the part cannot be parsed.
    const Result<QByteArray> filled = engine.fillPart("<w:document><w:body><w:p>", provider);
    ASSERT_FALSE(filled.isOk());
    // The error message contains the engine's broken-XML text.
    EXPECT_TRUE(filled.message().contains("hibás XML")) << filled.message().toStdString();
}

} // namespace
