/*
 * Tests regenerateFindings, which rewrites the machine-generated findings of one line of one
 * institution in a findings table. The tests run against each database engine that
 * ZORVAT_INSTANTIATE_ENGINES supplies. The fixture declares XG_MEGALL. target() describes that
 * table for institution 7, and finding() builds one finding per source row. rows() dumps the table
 * as text so a whole expected state can be compared in one assertion.
 */
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/CoreSchema.h>
#include <db/GeneratedFindings.h>

using namespace zorvat;
using namespace zorvat::db;

namespace {

// A findings table as a scheme declares one: NextID key, institution, line, generated flag,
// the row a finding came from and the explanation the user may add.
const SchemaCatalog &findingsCatalog()
{
    // Built once on first use and shared by every test of the fixture.
    static const SchemaCatalog catalog = [] {
        SchemaCatalog c;
        c.addModule(coreSchemaModule());
        SchemaModule m;
        m.name = QStringLiteral("test");
        m.tables << TableBuilder(QStringLiteral("XG_MEGALL"))
                        .key()
                        .integer(QStringLiteral("INTEZM_ID"))
                        .integer(QStringLiteral("SOR_ID"))
                        .boolean(QStringLiteral("GEPI"))
                        .integer(QStringLiteral("FORRAS_ID"))
                        .real(QStringLiteral("OSSZEG"))
                        .text(QStringLiteral("INDOK"), 200);
        c.addModule(m);
        return c;
    }();
    return catalog;
}

class GeneratedFindingsTest : public test::DatabaseTest {
protected:
    const SchemaCatalog *catalog() const override { return &findingsCatalog(); }

    GeneratedFindingsTarget target(int line = 3) const
    {
        return GeneratedFindingsTarget{.table = QStringLiteral("XG_MEGALL"),
                                       .institutionId = 7,
                                       .lineField = QStringLiteral("SOR_ID"),
                                       .line = line,
                                       .sourceField = QStringLiteral("FORRAS_ID"),
                                       .keptFields = {QStringLiteral("INDOK")}};
    }

    // The source is the ID of the row the finding came from. When why is left out, INDOK is given
    // an empty string.
    static GeneratedFinding finding(int source, double amount, const QString &why = {})
    {
        return GeneratedFinding{source, {{QStringLiteral("OSSZEG"), amount}, {QStringLiteral("INDOK"), why}}};
    }

    /// "ID source amount explanation" of every finding of the institution, by ID.
    QStringList rows()
    {
        QStringList out;
        // Sorting by ID makes the list order match the order of ID assignment, which the expected
        // lists rely on.
        auto q = db().query(QStringLiteral("select ID, SOR_ID, GEPI, FORRAS_ID, OSSZEG, INDOK from XG_MEGALL order by ID"));
        EXPECT_TRUE(q.isOk());
        if (q)
            while (q.value().next())
            {
                QStringList fields;
                for (int i = 0; i < 6; ++i)
                    fields << (q.value().isNull(i) ? QStringLiteral("-") : q.value().value(i).toString());
                out << fields.join(QLatin1Char(' '));
            }
        return out;
    }
};

TEST_P(GeneratedFindingsTest, ReplacesOnlyTheGeneratedFindingsOfTheLine)
{
    // A hand-entered row (GEPI 0) on the same line, which regeneration must leave in place.
    ASSERT_OK(db().insert(QStringLiteral("XG_MEGALL"), {{QStringLiteral("ID"), 70001}, {QStringLiteral("INTEZM_ID"), 7},
                                                        {QStringLiteral("SOR_ID"), 3}, {QStringLiteral("GEPI"), 0},
                                                        {QStringLiteral("OSSZEG"), -5}}));
    ASSERT_OK(regenerateFindings(db(), target(4), {finding(20, -7)}));
    ASSERT_OK(regenerateFindings(db(), target(), {finding(10, -100), finding(11, -50)}));
    ASSERT_OK(db().execute(QStringLiteral("update XG_MEGALL set INDOK='magyarázat' where FORRAS_ID=10")));
    // Row 11 no longer differs, row 12 now does; row 10 keeps its explanation.
    ASSERT_OK(regenerateFindings(db(), target(), {finding(10, -90), finding(12, -30, QStringLiteral("saját"))}));
    EXPECT_EQ(rows(), QStringList({"70001 3 0 - -5 -", "70002 4 1 20 -7 -", "70003 3 1 10 -90 magyarázat", "70004 3 1 12 -30 saját"}));
}

// Both a field name carrying an extra statement and an undeclared table must fail. The empty table
// afterwards shows nothing was written.
TEST_P(GeneratedFindingsTest, UnknownNamesAreRefusedBeforeAnyStatement)
{
    GeneratedFindingsTarget wrong = target();
    wrong.lineField = QStringLiteral("SOR_ID; drop table XG_MEGALL");
    EXPECT_FALSE(regenerateFindings(db(), wrong, {finding(1, -1)}).isOk());
    wrong = target();
    wrong.table = QStringLiteral("NINCS");
    EXPECT_FALSE(regenerateFindings(db(), wrong, {finding(1, -1)}).isOk());
    EXPECT_TRUE(rows().isEmpty());
}

ZORVAT_INSTANTIATE_ENGINES(GeneratedFindingsTest);

} // namespace
