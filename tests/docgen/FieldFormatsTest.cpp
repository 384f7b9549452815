/*
 * Checks formatFieldValue, which turns one field value into report text from its FieldType, its
 * column name and a FieldFormats set. Each FieldCase row is one parameterised case, and the small
 * builder functions make the FieldFormats variants that several rows share. The rows fix the rules
 * the function has to keep: name lookups ignore case, _DB wins over _SZAZALEK and over the name
 * parts, and a NULL prints empty except for an amount. A NULL amount prints 0 unless
 * nullAmountsEmpty is set.
 */
#include "TestHelpers.h"

#include <docgen/FieldFormats.h>

#include <QDate>
#include <QDateTime>

using namespace zorvat;
using namespace zorvat::docgen;
using db::FieldType;

namespace {

// One case. what only labels a failure; value, type, name and formats are the inputs; expected is
// the exact text, compared as UTF-8 bytes so unit suffixes must match to the letter.
struct FieldCase {
    const char *what;
    QVariant value;
    FieldType type;
    const char *name;
    FieldFormats formats;
    const char *expected;
};

class ReportFieldFormat : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ReportFieldFormat, PrintsAsReportsDo)
{
    const FieldCase &c = GetParam();
    // The name is read as Latin-1, so a case's name has to stay plain ASCII, as every row here
    // does.
    EXPECT_EQ(formatFieldValue(c.value, c.type, QString::fromLatin1(c.name), c.formats).toStdString(), c.expected) << c.what;
}

// With ",0" an integer is grouped: 1234567 prints as "1 234 567", while the same integer with
// empty formats prints ungrouped.
FieldFormats integersWhole()
{
    FieldFormats f;
    f.integerFormat = QStringLiteral(",0");
    return f;
}

// Each display format holds a positive and a negative pattern split by ";", so -1500 under OSSZEG
// prints "-1 500 Ft". Lookups ignore case: "tam1" takes the TAM1 format and "dt_tamarany" gets two
// decimals, so 12.345 prints "12.35".
FieldFormats withDisplayFormats()
{
    FieldFormats f;
    f.displayFormats.insert(QStringLiteral("TAM1"), QStringLiteral(",0 fő;-,0 fő"));
    f.displayFormats.insert(QStringLiteral("OSSZEG"), QStringLiteral(",0 Ft;-,0 Ft"));
    f.twoDecimalNames << QStringLiteral("DT_TAMARANY");
    return f;
}

// The instructor frames table's formats: two decimals by parts of names, NULL empty.
FieldFormats byNameParts()
{
    FieldFormats f;
    f.integerFormat = QStringLiteral(",0");
    // A part matches anywhere in the name and in any case, so TENYEZO3, ELSZLETSZAM and
    // "teljesites" all print two decimals, while FOSSZ contains none of them and 123456.7 rounds
    // to "123 457".
    f.twoDecimalParts = {QStringLiteral("TENY"), QStringLiteral("TELJ"), QStringLiteral("ELSZ"), QStringLiteral("ORAA"), QStringLiteral("SZORZO")};
    f.nullAmountsEmpty = true;
    return f;
}

// Only a NULL amount becomes empty; a stored 0.0 still prints "0".
FieldFormats emptyWhenNull()
{
    FieldFormats f;
    f.nullAmountsEmpty = true;
    return f;
}

// Worked values: -1234.5 rounds half away from zero to "-1 235", 12.5 under a _DB name gives "13"
// and under _SZAZALEK gives "12.50". A date-time at midnight prints only the date, and any other
// time adds hh:mm:ss. Bool prints "True" or "False".
INSTANTIATE_TEST_SUITE_P(
    FieldFormats, ReportFieldFormat,
    ::testing::Values(
        FieldCase{"integer without a display format", 1234567, FieldType::Integer, "DB", {}, "1234567"},
        FieldCase{"integer with the report's format", 1234567, FieldType::Integer, "DB", integersWhole(), "1 234 567"},
        FieldCase{"integer with its own display format", 25, FieldType::Integer, "tam1", withDisplayFormats(), "25 fő"},
        FieldCase{"integer NULL", QVariant(), FieldType::Integer, "TAM1", withDisplayFormats(), ""},
        FieldCase{"amount", 1234567.4, FieldType::Float, "OSSZEG", {}, "1 234 567"},
        FieldCase{"amount rounds half away from zero", -1234.5, FieldType::Float, "OSSZEG", {}, "-1 235"},
        FieldCase{"_SZAZALEK", 12.5, FieldType::Float, "ARANY_SZAZALEK", {}, "12.50"},
        FieldCase{"_DB", 12.5, FieldType::Float, "TAN_DB", {}, "13"},
        FieldCase{"_DB wins over _SZAZALEK", 12.5, FieldType::Float, "X_SZAZALEK_DB", {}, "13"},
        FieldCase{"amount NULL reads as nothing spent", QVariant(), FieldType::Float, "OSSZEG", {}, "0"},
        FieldCase{"amount NULL with empty NULL amounts", QVariant(), FieldType::Float, "NEMELOT", emptyWhenNull(), ""},
        FieldCase{"amount 0 with empty NULL amounts", 0.0, FieldType::Float, "NEMELOT", emptyWhenNull(), "0"},
        FieldCase{"amount with empty NULL amounts", 1234.0, FieldType::Float, "NEMELOT", emptyWhenNull(), "1 234"},
        FieldCase{"two-decimal name", 12.345, FieldType::Float, "dt_tamarany", withDisplayFormats(), "12.35"},
        FieldCase{"two-decimal name NULL", QVariant(), FieldType::Float, "DT_TAMARANY", withDisplayFormats(), ""},
        FieldCase{"amount with its own display format", -1500.0, FieldType::Float, "OSSZEG", withDisplayFormats(), "-1 500 Ft"},
        FieldCase{"date", QDate(2011, 3, 5), FieldType::DateTime, "HELLDAT4", {}, "2011.03.05"},
        FieldCase{"date and midnight", QDateTime(QDate(2011, 3, 5), QTime(0, 0)), FieldType::DateTime, "D", {}, "2011.03.05"},
        FieldCase{"date and time", QDateTime(QDate(2011, 3, 5), QTime(14, 30)), FieldType::DateTime, "D", {}, "2011.03.05 14:30:00"},
        FieldCase{"date NULL", QVariant(), FieldType::DateTime, "HELLDAT4", {}, ""},
        FieldCase{"yes", true, FieldType::Bool, "VOLTESZR2", {}, "True"},
        FieldCase{"no", false, FieldType::Bool, "VOLTESZR2", {}, "False"},
        FieldCase{"yes/no NULL", QVariant(), FieldType::Bool, "VOLTESZR2", {}, ""},
        FieldCase{"text", QStringLiteral("Fő utca 12."), FieldType::Text, "CIM", {}, "Fő utca 12."},
        FieldCase{"text NULL", QVariant(), FieldType::Text, "CIM", {}, ""},
        FieldCase{"name part TENY", 1.5, FieldType::Float, "TENYEZO3", byNameParts(), "1.50"},
        FieldCase{"name part ELSZ", 2.125, FieldType::Float, "ELSZLETSZAM", byNameParts(), "2.13"},
        FieldCase{"name part ORAA", 0.75, FieldType::Float, "ORAATLAG", byNameParts(), "0.75"},
        FieldCase{"name part SZORZO", 4.0, FieldType::Float, "SZORZO", byNameParts(), "4.00"},
        FieldCase{"name part, any case", 1.5, FieldType::Float, "teljesites", byNameParts(), "1.50"},
        FieldCase{"no name part: whole", 123456.7, FieldType::Float, "FOSSZ", byNameParts(), "123 457"},
        FieldCase{"_DB before the name parts", 2.5, FieldType::Float, "ELSZ_DB", byNameParts(), "3"},
        FieldCase{"integer grouped", 65500, FieldType::Integer, "MINBER", byNameParts(), "65 500"},
        FieldCase{"NULL amount empty", QVariant(), FieldType::Float, "FOSSZ", byNameParts(), ""},
        FieldCase{"NULL two-decimal part empty", QVariant(), FieldType::Float, "TENYEZO3", byNameParts(), ""}));

} // namespace
