/*
 * Checks the schema manager against a live database on each engine: the core tables and the stored
 * core version after setup, upgrades that add tables and columns to a database already at an older
 * module version, the up-to-date check for missing, older and current modules, and the rollback of
 * a module whose migration step fails. Each test builds its own SchemaCatalog from
 * coreSchemaModule() plus extra modules and hands it, with the database, to a fresh SchemaManager.
 * What carries over from one manager to the next is only what upgrade() wrote to the database.
 */
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/CoreSchema.h>
#include <db/SchemaManager.h>

using namespace zorvat;
using namespace zorvat::db;

namespace {

class SchemaManagerTest : public test::DatabaseTest {};

TEST_P(SchemaManagerTest, CoreTablesExistAndVersionIsStored)
{
    // Counting rows in each core table makes execute fail if any one of them was not created; the
    // row counts themselves are not checked.
    for (const char *table : {"INTEZM", "CEG", "FELHASZN", "GFORMA", "KONYVVEZ", "REGIO", "FELADAT", "FLTIPUS", "FLELEM"})
        ASSERT_OK(db().execute(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))));
    SchemaManager manager(db(), *db().catalog());
    auto version = manager.storedVersion(QStringLiteral("core"));
    ASSERT_OK(version);
    // The stored core version is expected to equal the version of the catalog's first module, so
    // the database's catalog must list the core module first.
    EXPECT_EQ(*version, db().catalog()->modules().first().version());
}

TEST_P(SchemaManagerTest, UpgradeAddsNewTablesAndColumnsOnly)
{
    SchemaCatalog catalog;
    SchemaModule core = coreSchemaModule();
    catalog.addModule(core);
    SchemaModule extra;
    extra.name = QStringLiteral("extra");
    // Nothing here gives the table a version, so XT_ONE belongs to the module's first version; the
    // row inserted below must survive the later upgrade.
    extra.tables << TableBuilder(QStringLiteral("XT_ONE")).identity().integer(QStringLiteral("INTEZM_ID")).text(QStringLiteral("NEV"), 20);
    catalog.addModule(extra);
    ASSERT_OK(SchemaManager(db(), catalog).upgrade());
    ASSERT_OK(db().insert(QStringLiteral("XT_ONE"), {{QStringLiteral("INTEZM_ID"), 1}, {QStringLiteral("NEV"), QStringLiteral("a")}}));

    // Version 2: a new column on the old table, a new table, and columns added to INTEZM.
    SchemaCatalog upgraded;
    upgraded.addModule(core);
    SchemaModule extra2 = extra;
    // The fourth value marks MEGJ as a column that arrives in version 2.
    extra2.tables[0].columns << ColumnDef{QStringLiteral("MEGJ"), ColumnType::Text, 50, 2};
    extra2.tables << TableBuilder(QStringLiteral("XT_TWO"), 2).identity().integer(QStringLiteral("INTEZM_ID"));
    // extendsTable adds XT_OSSZEG to INTEZM, a table the core module owns, instead of defining a
    // new table.
    extra2.tables << TableBuilder(QStringLiteral("INTEZM"), 2).extendsTable().real(QStringLiteral("XT_OSSZEG"));
    upgraded.addModule(extra2);
    // No version is set on the module; the version-2 column and tables are what make it report 2.
    ASSERT_EQ(extra2.version(), 2);
    ASSERT_OK(SchemaManager(db(), upgraded).upgrade());
    auto rows = db().scalar(QStringLiteral("SELECT count(*) FROM XT_ONE WHERE MEGJ IS NULL"));
    ASSERT_OK(rows);
    // One row with a NULL MEGJ shows both that the old row was kept and that the column was added
    // to the existing table.
    EXPECT_EQ(rows->toInt(), 1);
    ASSERT_OK(db().execute(QStringLiteral("SELECT XT_OSSZEG FROM INTEZM")));
    ASSERT_OK(db().execute(QStringLiteral("SELECT count(*) FROM XT_TWO")));
    // The catalog merges the extension into INTEZM's own definition, so a lookup by table and
    // column finds XT_OSSZEG.
    EXPECT_NE(upgraded.column(QStringLiteral("INTEZM"), QStringLiteral("XT_OSSZEG")), nullptr);
    // Running again changes nothing.
    ASSERT_OK(SchemaManager(db(), upgraded).upgrade());
}

TEST_P(SchemaManagerTest, UpToDateOnlyWhenEveryModuleIsAtItsVersion)
{
    EXPECT_TRUE(SchemaManager(db(), *db().catalog()).isUpToDate());

    SchemaCatalog withExtra;
    withExtra.addModule(coreSchemaModule());
    SchemaModule extra;
    extra.name = QStringLiteral("extra");
    extra.tables << TableBuilder(QStringLiteral("XT_ONE")).identity().integer(QStringLiteral("INTEZM_ID"));
    withExtra.addModule(extra);
    EXPECT_FALSE(SchemaManager(db(), withExtra).isUpToDate()); // a module never created
    ASSERT_OK(SchemaManager(db(), withExtra).upgrade());
    EXPECT_TRUE(SchemaManager(db(), withExtra).isUpToDate());

    SchemaCatalog newer;
    newer.addModule(coreSchemaModule());
    SchemaModule extra2 = extra;
    extra2.tables << TableBuilder(QStringLiteral("XT_TWO"), 2).identity().integer(QStringLiteral("INTEZM_ID"));
    newer.addModule(extra2);
    EXPECT_FALSE(SchemaManager(db(), newer).isUpToDate()); // a module at an older version
    // The check on the older catalog still passes after the newer catalog's check, because
    // isUpToDate only reads the stored versions.
    EXPECT_TRUE(SchemaManager(db(), withExtra).isUpToDate()); // only reads: nothing was changed
    ASSERT_OK(SchemaManager(db(), newer).upgrade());
    EXPECT_TRUE(SchemaManager(db(), newer).isUpToDate());

    // No version table at all: a database the program never upgraded.
    ASSERT_OK(db().executeRaw(QStringLiteral("DROP TABLE ZRV_SCHEMA")));
    EXPECT_FALSE(SchemaManager(db(), newer).isUpToDate());
}

TEST_P(SchemaManagerTest, FailedUpgradeLeavesNothingBehind)
{
    SchemaCatalog catalog;
    catalog.addModule(coreSchemaModule());
    SchemaModule broken;
    broken.name = QStringLiteral("broken");
    broken.tables << TableBuilder(QStringLiteral("XT_OK")).identity();
    // The step belongs to version 1 and always fails, because it selects from a table that does
    // not exist.
    broken.steps << MigrationStep{1, QStringLiteral("hibás lépés"), [](Database &d) { return d.executeRaw(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")); }};
    catalog.addModule(broken);
    Status s = SchemaManager(db(), catalog).upgrade();
    EXPECT_FALSE(s.isOk());
    // XT_OK is expected to be absent after the failure, so the module's table creation and its
    // failing step are undone together.
    EXPECT_FALSE(db().execute(QStringLiteral("SELECT count(*) FROM XT_OK")).isOk());
}

// Runs every test of the suite once for each engine the macro instantiates.
ZORVAT_INSTANTIATE_ENGINES(SchemaManagerTest);

} // namespace
