/*
 * Tests the number and date helpers. formatFloat takes pattern strings: ',' groups digits, zeros
 * give fixed decimals and '#' optional ones, literal suffixes and quoted text are allowed, and up
 * to three ';'-separated sections cover positive, negative and zero values. The file also covers
 * the display presets with their units, year-first dotted dates, parsing of typed numbers and
 * dates, and half-even rounding. Each parameterised case prints its inputs on failure.
 */
#include <core/Formats.h>

#include <gtest/gtest.h>

using namespace zorvat::formats;

namespace {

// One formatting case holds the value, the pattern passed to formatFloat and the exact expected
// text.
struct FloatCase {
    double value;
    const char *pattern;
    const char *expected;
};

class FormatFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloatTest, FormatsAsThePatternSays)
{
    const FloatCase &c = GetParam();
    EXPECT_EQ(formatFloat(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.expected)
        << c.value << " with " << c.pattern;
}

// Groups are separated by a space every three digits, and decimals round half away from zero on
// the written value (2.675 gives 2.68, 1234.5 gives 1 235). A negative that rounds to zero prints
// as 0 without a sign. With three sections a zero takes the third ("nulla") and a negative the
// second without its minus ("(7)").
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatFloatTest,
    ::testing::Values(
        FloatCase{0, ",0", "0"},
        FloatCase{999, ",0", "999"},
        FloatCase{1000, ",0", "1 000"},
        FloatCase{1234567, ",0", "1 234 567"},
        FloatCase{-1234567, ",0", "-1 234 567"},
        FloatCase{1234.5, ",0", "1 235"},       // half away from zero
        FloatCase{-1234.5, ",0", "-1 235"},
        FloatCase{0.4, ",0", "0"},
        FloatCase{-0.4, ",0", "0"},             // no "-0"
        FloatCase{1234.5, ",0.00", "1 234.50"},
        FloatCase{2.675, ",0.00", "2.68"},      // written value, not its binary neighbour
        FloatCase{1e12, ",0", "1 000 000 000 000"},            // large amounts are not nudged upwards
        FloatCase{1e10, ",0.00", "10 000 000 000.00"},
        FloatCase{-1e12, ",0 Ft;-,0 Ft", "-1 000 000 000 000 Ft"},
        FloatCase{123456789012.345, ",0.00", "123 456 789 012.35"},
        FloatCase{0.125, "0.00", "0.13"},        // an exact half, away from zero
        FloatCase{1e16 + 2, ",0.0", "10 000 000 000 000 002.0"},
        FloatCase{1234567.891, ",0.00", "1 234 567.89"},
        FloatCase{0.5, "0.##", "0.5"},
        FloatCase{1500, ",0 Ft;-,0 Ft", "1 500 Ft"},
        FloatCase{-1500, ",0 Ft;-,0 Ft", "-1 500 Ft"},
        FloatCase{0, ",0 Ft;-,0 Ft", "0 Ft"},
        FloatCase{12, ",0 fő;-,0 fő", "12 fő"},
        FloatCase{30, ",0 nap;-,0 nap", "30 nap"},
        FloatCase{9999, ",0 db;-,0 db", "9 999 db"},
        FloatCase{25000, ",0 eFt;-,0 eFt", "25 000 eFt"},
        FloatCase{5, "000", "005"},
        FloatCase{1234, "0", "1234"},           // no grouping without ","
        FloatCase{7, "0;(0);nulla", "7"},
        FloatCase{-7, "0;(0);nulla", "(7)"},
        FloatCase{0, "0;(0);nulla", "nulla"},
        FloatCase{42, "\"Összesen: \",0", "Összesen: 42"}));

// Each preset puts its unit after a space; Whole rounds 1234.567 to 1 235, TwoDecimals gives 1
// 234.57, and Years keeps the single decimal of 1.5.
TEST(DisplayFormatTest, EveryFormatHasItsUnit)
{
    EXPECT_EQ(display(1234567, DisplayFormat::Forint), QStringLiteral("1 234 567 Ft"));
    EXPECT_EQ(display(3, DisplayFormat::Persons), QStringLiteral("3 fő"));
    EXPECT_EQ(display(3, DisplayFormat::Days), QStringLiteral("3 nap"));
    EXPECT_EQ(display(3, DisplayFormat::Pieces), QStringLiteral("3 db"));
    EXPECT_EQ(display(3, DisplayFormat::ThousandForint), QStringLiteral("3 eFt"));
    EXPECT_EQ(display(1234.567, DisplayFormat::TwoDecimals), QStringLiteral("1 234.57"));
    EXPECT_EQ(display(1234.567, DisplayFormat::Whole), QStringLiteral("1 235"));
    EXPECT_EQ(display(1.5, DisplayFormat::Years), QStringLiteral("1.5 év"));
}

TEST(DateFormatTest, DatesAreWrittenYearFirstWithDots)
{
    // An invalid QDate gives an empty string, and the long form spells out the month and weekday
    // in Hungarian.
    EXPECT_EQ(formatDate(QDate(2011, 3, 5)), QStringLiteral("2011.03.05"));
    EXPECT_EQ(formatDate(QDate()), QString());
    EXPECT_EQ(formatLongDate(QDate(2011, 3, 5)), QStringLiteral("2011 március 05, szombat"));
    EXPECT_EQ(formatShortTime(QTime(9, 5, 7)), QStringLiteral("09:05"));
}

struct ParseCase {
    const char *text;
    std::optional<double> expected;
};

class ParseNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ReadsWhatUsersType)
{
    const ParseCase &c = GetParam();
    // parseNumber yields nullopt for text that is not a number. Spaces group digits, either '.' or
    // ',' is the decimal mark, and a trailing unit word is dropped, but two separators as in 1.2.3
    // reject the text.
    EXPECT_EQ(parseNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Inputs, ParseNumberTest,
                         ::testing::Values(ParseCase{"1 234 567", 1234567.0}, ParseCase{"1234.5", 1234.5},
                                           ParseCase{"1234,5", 1234.5}, ParseCase{"-12 Ft", -12.0},
                                           ParseCase{"12 fő", 12.0}, ParseCase{"", std::nullopt},
                                           ParseCase{"abc", std::nullopt}, ParseCase{"1.2.3", std::nullopt}));

TEST(ParseDateTest, AcceptsTheProgramsFormatAndRejectsNonsense)
{
    // Dots or dashes are accepted year first, with or without leading zeros and a trailing dot,
    // while an impossible day (February 30) or a day-first order gives nullopt.
    EXPECT_EQ(parseDate(QStringLiteral("2011.03.05")), QDate(2011, 3, 5));
    EXPECT_EQ(parseDate(QStringLiteral("2011.3.5.")), QDate(2011, 3, 5));
    EXPECT_EQ(parseDate(QStringLiteral("2011-03-05")), QDate(2011, 3, 5));
    EXPECT_EQ(parseDate(QStringLiteral("2011.02.30")), std::nullopt);
    EXPECT_EQ(parseDate(QStringLiteral("05.03.2011")), std::nullopt);
}

TEST(RoundHalfEvenTest, ExactHalvesGoToTheEvenNeighbour)
{
    // Inputs are long double, and exact halves go to the even neighbour (24.5 gives 24, 25.5 gives
    // 26, -2.5 gives -2), while other values go to the nearest (24.4 gives 24, 1.51 gives 2).
    const std::pair<long double, double> cases[] = {{24.4L, 24}, {24.5L, 24}, {25.5L, 26}, {-1.5L, -2}, {-2.5L, -2}, {0.49L, 0}, {1.51L, 2}};
    for (const auto &[value, rounded] : cases)
        EXPECT_EQ(roundHalfEven(value), rounded) << double(value);
}

} // namespace
