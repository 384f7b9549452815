// The upgrades of the shared tables' layout that change an existing column.
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/CoreSchema.h>
#include <db/Database.h>
#include <db/SchemaManager.h>

using namespace zorvat;
using namespace zorvat::db;

namespace {

// The shared tables as layout 1 had them: ELTEROKA33 a text of 10 characters.
const SchemaCatalog &layout1Catalog()
{
    // Built once, on the first call: it copies the current core module, turns every ELTEROKA33
    // column into FixedText of length 10, and keeps only the migration steps up to version 1, so
    // the catalog describes the tables as a version 1 database held them.
    static const SchemaCatalog catalog = [] {
        SchemaModule core = coreSchemaModule();
        for (TableDef &table : core.tables)
            for (ColumnDef &column : table.columns)
                if (column.name == QLatin1String("ELTEROKA33")) {
                    column.type = ColumnType::FixedText;
                    column.length = 10;
                }
        // With the later steps gone, the module reports version 1, as the test asserts, and the
        // upgrade below still has the later steps to run.
        core.steps.removeIf([](const MigrationStep &step) { return step.version > 1; });
        SchemaCatalog c;
        c.addModule(core);
        return c;
    }();
    return catalog;
}

class CoreLayoutUpgradeTest : public test::DatabaseTest {
protected:
    // Points the DatabaseTest fixture at the version 1 catalog instead of the current one.
    const SchemaCatalog *catalog() const override { return &layout1Catalog(); }
};

TEST_P(CoreLayoutUpgradeTest, TheProgram3ExplanationIsWidenedKeepingItsValue)
{
    ASSERT_EQ(layout1Catalog().modules().first().version(), 1);
    ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), 1}, {QStringLiteral("ELTEROKA33"), QStringLiteral("javítva")}}));

    SchemaCatalog current;
    current.addModule(coreSchemaModule());
    // Upgrading with the current core module runs every step above version 1. Afterwards the
    // stored core version must equal the current module's version.
    ASSERT_OK(SchemaManager(db(), current).upgrade());
    auto stored = SchemaManager(db(), current).storedVersion(QStringLiteral("core"));
    ASSERT_OK(stored);
    EXPECT_EQ(*stored, current.modules().first().version());
    EXPECT_EQ(current.column(QStringLiteral("INTEZM"), QStringLiteral("ELTEROKA33"))->length, 500);

    auto kept = db().scalar(QStringLiteral("select ELTEROKA33 from INTEZM where ID=1"));
    ASSERT_OK(kept);
    EXPECT_EQ(kept->toString(), QStringLiteral("javítva"));
    // The 24-character phrase repeated 20 times gives 480 characters, so left(490) keeps all of
    // it. That is far above the old 10 and within the new 500, so writing it and reading it back
    // shows the stored column itself was widened.
    const QString longText = QStringLiteral("Az eltérés magyarázata. ").repeated(20).left(490);
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set ELTEROKA33=:T where ID=1"), {{QStringLiteral("T"), longText}}));
    auto read = db().scalar(QStringLiteral("select ELTEROKA33 from INTEZM where ID=1"));
    ASSERT_OK(read);
    EXPECT_EQ(read->toString(), longText);
}

ZORVAT_INSTANTIATE_ENGINES(CoreLayoutUpgradeTest);

} // namespace
