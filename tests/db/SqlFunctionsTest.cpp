/*
 * Checks SQL functions the database provides on each engine: FormatFloat against the program's
 * formats::formatFloat, then len and getdate, and ordering with the hu collation. Every
 * FormatFloat case is compared with what formatFloat returns for the same value and pattern, not
 * with a fixed string. The test therefore holds the two formatters equal without fixing what
 * either one outputs.
 */
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/Formats.h>

using namespace zorvat;

namespace {

// One FormatFloat input: the number, and its pattern as UTF-8 text.
struct FormatCase {
    double value;
    const char *pattern;
};

class SqlFunctionsTest : public test::DatabaseTest {};

// FormatFloat in SQL gives on both engines exactly what the program's own formatter gives.
TEST_P(SqlFunctionsTest, FormatFloatMatchesTheProgramsFormats)
{
    // The patterns cover grouping, two decimals, optional digits, zero padding, suffixes, patterns
    // split by ';' and a quoted literal. Values such as 2.675, 999.999 and -0.4 sit close to a
    // rounding boundary.
    const FormatCase cases[] = {{0, ",0"},           {1234567, ",0"},         {-1234567, ",0"},        {1234.5, ",0"},
                                {-1234.5, ",0"},     {0.4, ",0"},             {-0.4, ",0"},            {1234.5, ",0.00"},
                                {2.675, ",0.00"},    {1234567.891, ",0.00"},  {0.5, "0.##"},           {1500, ",0 Ft;-,0 Ft"},
                                {-1500, ",0 Ft;-,0 Ft"}, {0, ",0 Ft;-,0 Ft"}, {12, ",0 fő;-,0 fő"},    {5, "000"},
                                {1234, "0"},         {-7, "0;(0);nulla"},     {0, "0;(0);nulla"},      {42, "\"Összesen: \",0"},
                                {999.999, ",0.00"},  {100, ",0.00 %"}};
    for (const FormatCase &c : cases) {
        // Decoded as UTF-8 because several patterns hold non-ASCII letters.
        const QString pattern = QString::fromUtf8(c.pattern);
        auto v = db().scalar(QStringLiteral("select FormatFloat(:V, :P)"), {{QStringLiteral("V"), c.value}, {QStringLiteral("P"), pattern}});
        ASSERT_OK(v);
        // The value and pattern are printed on failure so the failing case can be found.
        EXPECT_EQ(v->toString(), formats::formatFloat(c.value, pattern)) << c.value << " " << c.pattern;
    }
    // A NULL value is expected to give NULL, not an empty string.
    auto null = db().scalar(QStringLiteral("select FormatFloat(NULL, ',0')"));
    ASSERT_OK(null);
    EXPECT_TRUE(null->isNull());
}

TEST_P(SqlFunctionsTest, LenIgnoresTrailingBlanksAndGetdateIsNow)
{
    auto n = db().scalar(QStringLiteral("select len('abc  ')"));
    ASSERT_OK(n);
    // The two trailing blanks are not counted: 'abc  ' gives 3.
    EXPECT_EQ(n->toInt(), 3);
    auto now = db().scalar(QStringLiteral("select getdate()"));
    ASSERT_OK(now);
    // Only checked for being non-NULL; the time itself is not compared.
    EXPECT_FALSE(now->isNull());
}

ZORVAT_INSTANTIATE_ENGINES(SqlFunctionsTest);

} // namespace

namespace {

class CollationTest : public test::DatabaseTest {};

TEST_P(CollationTest, HungarianOrderPutsAccentedLettersInTheirPlace)
{
    // Equal names and a long one too: equal texts are told apart without the collator, and
    // the texts are decoded into buffers that must grow.
    const QString longName = QStringLiteral("Ugar Bt. ") + QString(16, QChar(0x151)); // as long as NEV takes
    for (const char *name : {"Új Intézmény", "Élelmiszeripari Zrt.", "Zala Kft.", "Egészségügyi Szakképző", "Autó Kft.", "Ürge Bt.", "Ugar Bt.", "Autó Kft."})
        ASSERT_OK(db().insert(QStringLiteral("CEG"), {{QStringLiteral("NEV"), QString::fromUtf8(name)}}));
    ASSERT_OK(db().insert(QStringLiteral("CEG"), {{QStringLiteral("NEV"), longName}}));
    auto rows = db().query(QStringLiteral("select NEV from CEG order by NEV collate hu"));
    ASSERT_OK(rows);
    QStringList names;
    while (rows.value().next())
        names << rows.value().value(0).toString();
    // Accented capitals follow their base letters: Élelmiszeripari comes after Egészségügyi, and
    // Új and Ürge come after both Ugar names. The two equal Autó rows come first, together.
    EXPECT_EQ(names, QStringList({QStringLiteral("Autó Kft."), QStringLiteral("Autó Kft."), QStringLiteral("Egészségügyi Szakképző"),
                                  QStringLiteral("Élelmiszeripari Zrt."), QStringLiteral("Ugar Bt."), longName, QStringLiteral("Új Intézmény"),
                                  QStringLiteral("Ürge Bt."), QStringLiteral("Zala Kft.")}));
}

ZORVAT_INSTANTIATE_ENGINES(CollationTest);

} // namespace
