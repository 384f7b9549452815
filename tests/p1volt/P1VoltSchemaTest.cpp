// The catalogue and lookups seeded with the schema: every line the program refers to by ID
// has the label the program and the documents expect.
#include "P1VoltTestDatabase.h"

#include <QSqlQuery>

namespace zorvat::test {
namespace {

class P1VoltSchemaTest : public P1VoltDatabaseTest {};

// Pairs an EBEVSZOV ID with the exact CIMKE it must have. The label is a UTF-8 C string and is
// converted only when compared.
struct LabelCase {
    int id;
    const char *label;
};

// Lines named by ID in the declaration window, the generators, the menu checks and the
// notes, and lines named by label in the maximum rules, the report and the statement.
const LabelCase labelCases[] = {
    {5, "5.1.a.aa."}, {6, "5.1.a.ab."}, {8, "5.1.c."},  {9, "5.2.a."},  {10, "5.2.b."},  {11, "5.3.a."},
    {12, "5.3.b."},   {13, "5.3.c."},   {14, "5.4."},   {15, "5.5."},   {17, "5.7."},    {18, "5.8.a."},
    {19, "5.8.b."},   {21, "7.a."},     {22, "7.b."},   {23, "7.c."},   {25, "9."},      {26, "10."},
    {28, "11.b."},    {30, "13.a."},    {31, "13.b."},  {32, "13.c."},  {33, "14."},     {34, "15."},
    {35, "16."},      {37, "24."},      {38, "25."},    {39, "30."},    {41, "21.a."},   {42, "21.b."},
    {54, "31.1.a."},  {55, "31.1.b."},  {62, "31.3."},  {63, "31.4.a."}, {64, "31.4.b."}, {65, "31.5.a."},
    {66, "31.5.b."},  {67, "31.5.c."},  {68, "31.6."},  {71, "32.1."},  {72, "32.2."},   {73, "32.3."},
    {75, "33.1."},    {76, "33.2."},    {77, "33.3."},  {2, "2."},      {3, "3."},       {29, "12."},
};

// Compares the stored label of each of the 48 cases exactly. SCOPED_TRACE adds the ID to any
// failure, so a single wrong line among them can be identified.
TEST_P(P1VoltSchemaTest, EveryLineTheProgramNamesHasItsLabel)
{
    for (const LabelCase &c : labelCases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(scalar(QStringLiteral("select CIMKE from EBEVSZOV where ID=:ID"), {{QStringLiteral("ID"), c.id}}).toString(),
                  QString::fromUtf8(c.label));
    }
}

// Checks 41 IDs: 5–19, 21–23, 41–42, 54–68, 71–73 and 75–77. This also covers IDs that labelCases
// leaves out, such as 7, 16 and 56–61. For those it checks only the label's shape, not its text.
TEST_P(P1VoltSchemaTest, EveryLineOfTheRangesTheProgramNamesExists)
{
    QList<int> ids;
    for (int id = 5; id <= 19; ++id)
        ids << id;
    ids << 21 << 22 << 23 << 41 << 42;
    for (int id = 54; id <= 68; ++id)
        ids << id;
    ids << 71 << 72 << 73 << 75 << 76 << 77;
    for (int id : ids) {
        SCOPED_TRACE(id);
        const QString label = scalar(QStringLiteral("select CIMKE from EBEVSZOV where ID=:ID"), {{QStringLiteral("ID"), id}}).toString();
        // The label is streamed into the failure message so a malformed value is shown.
        EXPECT_TRUE(label.endsWith(QLatin1Char('.'))) << label.toStdString();
        // QString::size counts UTF-16 units. A label such as "31.4.a." (7 units) passes.
        EXPECT_LE(label.size(), 10);
    }
}

TEST_P(P1VoltSchemaTest, LabelsAreUniqueAndUnitsFit)
{
    // count(distinct) skips nulls while count(*) does not. The two are equal only when no two rows
    // share a label and none is null.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from EBEVSZOV")).toInt(),
              scalar(QStringLiteral("select count(distinct CIMKE) from EBEVSZOV")).toInt());
    // Every catalogue row needs a non-empty display format. Null and empty string are both caught.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from EBEVSZOV where DSPFORMAT is null or DSPFORMAT=''")).toInt(), 0);
    // The totals are the computed lines; the lines a window edits are not.
    for (const p1volt::LineTotal &t : p1volt::lineTotals())
        EXPECT_EQ(scalar(QStringLiteral("select SZAMITOTT from EBEVSZOV where ID=:ID"), {{QStringLiteral("ID"), t.line}}).toInt(), 1);
    for (int id : {5, 18, 21, 41, 54, 71, 75})
        EXPECT_EQ(scalar(QStringLiteral("select SZAMITOTT from EBEVSZOV where ID=:ID"), {{QStringLiteral("ID"), id}}).toInt(), 0);
}

TEST_P(P1VoltSchemaTest, FindingReasonsTheGeneratorsUse)
{
    // Reasons 10 and 2 are matched by their exact name. Any change to the seeded text fails here.
    EXPECT_EQ(scalar(QStringLiteral("select NEV from MEGALLAPMOD where ID=10")).toString(), QStringLiteral("Létszámeltérés"));
    EXPECT_EQ(scalar(QStringLiteral("select NEV from MEGALLAPMOD where ID=2")).toString(),
              QStringLiteral("Gyakorlati oktatók személyi kiadásainak eltérése"));
    // The table name goes in through arg() since identifiers cannot be bound. Each listed lookup
    // table must have at least one seeded row.
    for (const char *table : {"VEGZETTSEG", "DOLGMINOS", "ETKMOD", "GYKSZOLGMOD", "SZALLMOD", "TANMTIP", "TULAJDONTIP", "SPECOKTTIP", "ISKRGYKF"})
        EXPECT_GT(scalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table))).toInt(), 0) << table;
    // Qualifications 1 to 4 make the three qualification groups.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from VEGZETTSEG where ID between 1 and 4")).toInt(), 4);
    // Capacity 3 is the one without working days; special training 1, 2, 3.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SPECOKTTIP where ID between 1 and 3")).toInt(), 3);
}

TEST_P(P1VoltSchemaTest, TheCalendarCoversTheDeclarationYear)
{
    // Pins both the row count and the number of working days. A calendar seeded for another year,
    // or with different working days, fails one of the two.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from NAPTAR")).toInt(), 365);
    EXPECT_EQ(scalar(QStringLiteral("select sum(MUNKANAP) from NAPTAR")).toInt(), 261);
}

// Checks that SORSZAM is numbered separately for each institution.
TEST_P(P1VoltSchemaTest, SerialNumbersAreGivenPerInstitutionAtInsert)
{
    insertInstitution(7);
    insertInstitution(8);
    // The rows are inserted without a SORSZAM, so the value read back is the one assigned by the
    // insert.
    auto add = [&](int id, int institution) {
        ASSERT_OK(db().insert(QStringLiteral("MEGALLAP"), {{QStringLiteral("ID"), id}, {QStringLiteral("INTEZM_ID"), institution},
                                                          {QStringLiteral("EBEVSZOV_ID"), 5}, {QStringLiteral("KIFOGOSSZEG"), 1}}));
    };
    add(70001, 7);
    add(70002, 7);
    add(80001, 8);
    // The inserts are interleaved as 7, 7, 8, 7. The expected numbers 1, 2, 1, 3 show that
    // institution 8's row neither takes the next number of 7 nor resets 7's count.
    add(70003, 7);
    EXPECT_EQ(scalar(QStringLiteral("select SORSZAM from MEGALLAP where ID=70001")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select SORSZAM from MEGALLAP where ID=70002")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select SORSZAM from MEGALLAP where ID=80001")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select SORSZAM from MEGALLAP where ID=70003")).toInt(), 3);
    // A serial number given by hand is kept.
    ASSERT_OK(db().insert(QStringLiteral("MEGALLAP"), {{QStringLiteral("ID"), 70004}, {QStringLiteral("INTEZM_ID"), 7},
                                                      {QStringLiteral("SORSZAM"), 40}}));
    // The explicit 40 is stored as given rather than being replaced by 4.
    EXPECT_EQ(scalar(QStringLiteral("select SORSZAM from MEGALLAP where ID=70004")).toInt(), 40);
}

// Registers the parameterised suite for each engine the macro provides.
ZORVAT_INSTANTIATE_ENGINES(P1VoltSchemaTest);

} // namespace
} // namespace zorvat::test
