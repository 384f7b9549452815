/*
 * Checks the Program #1 schema on every engine. A new database must answer for each scheme table
 * and for the columns the scheme adds to INTEZM, and its stored module version must match.
 * Institution tables must carry an index led by INTEZM_ID, and the code tables must arrive filled
 * and consistent. Rewriting the reference rows must add only what is missing. A second fixture
 * starts from the shared tables alone and checks that an upgrade adds the scheme, leaves existing
 * INTEZM values alone, and adds no codes when run again.
 */
#include "P1TestDatabase.h"

#include <db/Dataset.h>
#include <db/SchemaManager.h>
#include <schemes/p1/P1Codes.h>
#include <schemes/p1/P1ReferenceData.h>

using namespace zorvat;
using namespace zorvat::db;

namespace {

// Every table the scheme creates. Each must accept a select count(*) after a fresh creation or an
// upgrade.
const QStringList p1Tables{
    "DT_KODOK",   "ESZKBEAZ",   "ESZKHIANY",  "OKJ",         "SZMCSOP",     "SZAKTER",     "DT_AVB",
    "DT_BERHELY", "DT_AVBOKJ",  "DT_LETSZ",   "DT_SZLETSZ",  "DT_KEPZSZAK", "DT_AVBELT",   "DT_AVBELT2",
    "DT_AVBELT3", "DT_AVBKIALL", "DT_HASZNALT", "DT_SZLAELT", "DT_SZLAELT2", "DT_SZLAELT3", "DT_SZERZVALT",
};
// Columns the scheme adds to the shared INTEZM table. After an upgrade they must be null on rows
// that already existed.
const QStringList p1IntezmColumns{"DT_ESZKBIZT", "DT_ESZKBIZT_ID", "DT_FOLYIKTAMCELKEPZ", "DT_UTAKTIVDAT", "DT_TAMIRANY_ID"};

class P1SchemaTest : public test::P1DatabaseTest {
protected:
    bool indexExists(const QString &name)
    {
        // The index is looked up in the engine's catalogue: sqlite_master for SQLite, otherwise
        // pg_indexes limited to the current schema.
        const QString sql = db().dialect().isSqlite()
            ? QStringLiteral("select count(*) from sqlite_master where type='index' and name=:Name")
            : QStringLiteral("select count(*) from pg_indexes where indexname=:Name and schemaname=current_schema()");
        // The name is lowered for the non-SQLite catalogue, which is compared in lower case. The
        // count must be exactly 1.
        return count(sql, {{QStringLiteral("Name"), db().dialect().isSqlite() ? name : name.toLower()}}) == 1;
    }
};

TEST_P(P1SchemaTest, ANewDatabaseHasEveryTableAndTheSchemesInstitutionColumns)
{
    // Only the success of each select is checked, not how many rows it returns.
    for (const QString &table : p1Tables)
        EXPECT_OK(db().execute(QStringLiteral("select count(*) from %1").arg(table)));
    EXPECT_OK(db().execute(QStringLiteral("select %1 from INTEZM").arg(p1IntezmColumns.join(QStringLiteral(", ")))));
    // storedVersion returns a result that must be checked as ok before it is dereferenced.
    auto version = SchemaManager(db(), test::p1Catalog()).storedVersion(QStringLiteral("p1"));
    ASSERT_OK(version);
    EXPECT_EQ(*version, p1::p1SchemaModule().version());
}

TEST_P(P1SchemaTest, EveryInstitutionTableIsIndexedOnTheInstitution)
{
    int checked = 0;
    for (const TableDef &table : p1::p1SchemaModule().tables) {
        // Tables flagged as extensions, and tables without an INTEZM_ID column, are not checked.
        if (table.extension || !table.column(QStringLiteral("INTEZM_ID")))
            continue;
        // The index must lead with INTEZM_ID, compared case-insensitively. QStringList::value(0)
        // gives an empty string for an index with no columns, which never matches.
        const auto byInstitution = std::find_if(table.indexes.begin(), table.indexes.end(), [](const IndexDef &i) {
            return i.columns.value(0).compare(QLatin1String("INTEZM_ID"), Qt::CaseInsensitive) == 0;
        });
        // ASSERT stops the test at the first table without such an index and names that table.
        ASSERT_NE(byInstitution, table.indexes.end()) << table.name.toStdString();
        EXPECT_TRUE(indexExists(byInstitution->name)) << byInstitution->name.toStdString();
        ++checked;
    }
    // Keeps the loop from passing vacuously if every table were skipped.
    EXPECT_GT(checked, 0);
    // The asset list is read by institution in receipt order.
    EXPECT_TRUE(indexExists(QStringLiteral("IX_DT_AVB_INTEZM_ID_AVBSZAM")));
}

TEST_P(P1SchemaTest, TheCodeTablesComeFilled)
{
    // Every code is numbered group × 100 + ordinal, and every group has codes.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_KODOK where ID<>CSOPORT*100+SORSZAM")), 0);
    // Groups 1 to 18 must each have at least one code.
    EXPECT_EQ(count(QStringLiteral("select count(distinct CSOPORT) from DT_KODOK where CSOPORT between 1 and 18")), 18);
    // The code table holds exactly as many rows as the reference list, and no more.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_KODOK")), p1::referenceCodes().size());
    // The codes the program tests by ID.
    for (int id : {101, 102, 103, 203, 302, 303, 1301, 1304, 1401, 1402, 1403, 1601, 1602, 1603, 1701, 1702,
                   p1::code::generalPropertyInsurance})
        EXPECT_EQ(count(QStringLiteral("select count(*) from DT_KODOK where ID=:Id and CSOPORT=:Csoport"),
                        {{QStringLiteral("Id"), id}, {QStringLiteral("Csoport"), id / 100}}), 1) << id;
    // The VAT list offers its first two codes only, so it needs a third that is not offered.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_KODOK where CSOPORT=15 and SORSZAM<3")), 2);
    // Shortage reasons 1 to 10 and identification method 1 (the default).
    EXPECT_EQ(count(QStringLiteral("select count(*) from ESZKHIANY where ID between 1 and 10")), 10);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ESZKBEAZ where ID=1")), 1);
    // The registers refer to each other.
    EXPECT_GT(count(QStringLiteral("select count(*) from OKJ")), 0);
    // A qualification whose group is missing counts here. A null SZMCSOP_ID does not, since "not
    // in" yields unknown for null.
    EXPECT_EQ(count(QStringLiteral("select count(*) from OKJ where SZMCSOP_ID not in (select ID from SZMCSOP)")), 0);
    // The same check one level up, from trade groups to professional fields.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SZMCSOP where SZAKTER_ID not in (select ID from SZAKTER)")), 0);
}

TEST_P(P1SchemaTest, WritingTheReferenceRowsAgainAddsOnlyWhatIsMissing)
{
    // Stands for a user's edit: the rewrite must keep the changed name rather than restore the
    // reference text.
    ASSERT_OK(db().execute(QStringLiteral("update DT_KODOK set NEV='Saját szöveg' where ID=101")));
    // A deleted code must be written back.
    ASSERT_OK(db().execute(QStringLiteral("delete from DT_KODOK where ID=102")));
    // With OKJ emptied, the rewrite must restore every reference qualification.
    ASSERT_OK(db().execute(QStringLiteral("delete from OKJ")));
    ASSERT_OK(p1::writeReferenceRows(db()));
    EXPECT_EQ(db().scalar(QStringLiteral("select NEV from DT_KODOK where ID=101"))->toString(), QStringLiteral("Saját szöveg"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_KODOK where ID=102")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_KODOK")), p1::referenceCodes().size());
    EXPECT_EQ(count(QStringLiteral("select count(*) from OKJ")), p1::referenceQualifications().size());
}

TEST_P(P1SchemaTest, OneOfTwoRowsOfTheSameReceiptCanBeDeleted)
{
    // Two rows with the same institution and receipt number, told apart only by ID.
    for (int i = 0; i < 2; ++i)
        ASSERT_OK(db().insert(QStringLiteral("DT_AVBKIALL"), {{QStringLiteral("INTEZM_ID"), 7}, {QStringLiteral("AVBSZAM"), QStringLiteral("AB007/00001")}}));
    Dataset list(db());
    // Ordering by ID as well fixes which row is current when remove runs.
    list.setSql(QStringLiteral("select * from DT_AVBKIALL where INTEZM_ID=:IntId order by AVBSZAM, ID"));
    // The update table tells the dataset where to write the delete.
    list.setUpdateTable(QStringLiteral("DT_AVBKIALL"));
    list.setParameter(QStringLiteral("IntId"), 7);
    ASSERT_OK(list.open());
    ASSERT_OK(list.remove());
    // One row left means the delete reached a single row, not every row with that receipt number.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_AVBKIALL where AVBSZAM='AB007/00001'")), 1);
}

ZORVAT_INSTANTIATE_ENGINES(P1SchemaTest);

// A database made before the scheme existed: only the shared tables.
class P1UpgradeTest : public test::DatabaseTest {};

// The institution row is inserted while only the shared tables exist, then the upgrade runs over
// it.
TEST_P(P1UpgradeTest, AnOlderDatabaseGetsTheSchemeWithItsCodesAndKeepsItsRows)
{
    // DT_ELFOGOSSZ already exists before the upgrade, and its value must survive it.
    ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), 5}, {QStringLiteral("NEV"), QStringLiteral("Régi intézmény")},
                                                     {QStringLiteral("DT_ELFOGOSSZ"), 1500000.0}}));
    ASSERT_OK(SchemaManager(db(), test::p1Catalog()).upgrade());

    for (const QString &table : p1Tables)
        EXPECT_OK(db().execute(QStringLiteral("select count(*) from %1").arg(table)));
    auto row = db().query(QStringLiteral("select NEV, DT_ELFOGOSSZ, %1 from INTEZM where ID=5").arg(p1IntezmColumns.join(QStringLiteral(", "))));
    ASSERT_OK(row);
    // The query result is moved out so its QSqlQuery can be stepped.
    QSqlQuery q = std::move(row).value();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Régi intézmény"));
    EXPECT_EQ(q.value(1).toDouble(), 1500000.0);
    // The added columns follow NEV and DT_ELFOGOSSZ in the select list, hence the offset of 2.
    for (int i = 0; i < p1IntezmColumns.size(); ++i)
        EXPECT_TRUE(q.value(2 + i).isNull()) << p1IntezmColumns.at(i).toStdString();
    // Ends the active result before the following statements run on the same connection.
    q.finish();
    auto codes = db().scalar(QStringLiteral("select count(*) from DT_KODOK"));
    ASSERT_OK(codes);
    EXPECT_EQ(codes->toInt(), p1::referenceCodes().size());

    // Up to date: a second run adds nothing.
    ASSERT_OK(SchemaManager(db(), test::p1Catalog()).upgrade());
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from DT_KODOK"))->toInt(), p1::referenceCodes().size());
}

ZORVAT_INSTANTIATE_ENGINES(P1UpgradeTest);

} // namespace
