#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/StructureScripts.h>

#include <QDir>

using namespace zorvat;
using namespace zorvat::db;

namespace {

TEST(StructureScriptsSplitTest, GoLinesSeparateBatches)
{
    EXPECT_EQ(StructureScripts::splitBatches({QStringLiteral("create table a (x int)"), QStringLiteral("go"),
                                              QStringLiteral("insert into a values (1)")}),
              QStringList({QStringLiteral("create table a (x int)"), QStringLiteral("insert into a values (1)")}));
    // A line holding Go between blanks separates too; a final GO leaves nothing behind.
    EXPECT_EQ(StructureScripts::splitBatches({QStringLiteral("a"), QStringLiteral("   Go   "), QStringLiteral("b"), QStringLiteral("GO")}),
              QStringList({QStringLiteral("a"), QStringLiteral("b")}));
}

class StructureScriptsTest : public test::DatabaseTest {
protected:
    test::TempFolder folder;
    test::RecordingDialogs dialogs;
    int rowsIn(const QString &table)
    {
        auto n = db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table));
        return n ? n->toInt() : -1;
    }
};

TEST_P(StructureScriptsTest, ScriptsRunInNameOrderAndAreDeleted)
{
    folder.write(QStringLiteral("StruChg02.sql"), "INSERT INTO XT_S (X) VALUES (2);\nINSERT INTO XT_S (X) VALUES (3);\n");
    folder.write(QStringLiteral("StruChg01.sql"), "CREATE TABLE XT_S (X INTEGER)\ngo\nINSERT INTO XT_S (X) VALUES (1)");
    folder.write(QStringLiteral("StruChg1.sql"), "this is not a structure script");
    StructureScripts(db(), dialogs).runAll(folder.path());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rowsIn(QStringLiteral("XT_S")), 3);
    EXPECT_FALSE(folder.exists(QStringLiteral("StruChg01.sql")));
    EXPECT_FALSE(folder.exists(QStringLiteral("StruChg02.sql")));
    EXPECT_TRUE(folder.exists(QStringLiteral("StruChg1.sql")));
    EXPECT_EQ(dialogs.statuses, QStringList({QStringLiteral("Adatbázis változás: StruChg01.sql"),
                                             QStringLiteral("Adatbázis változás: StruChg02.sql")}));
}

TEST_P(StructureScriptsTest, AFailingBatchIsReportedWithItsNumberAndLaterBatchesAreSkipped)
{
    const QString path = folder.write(QStringLiteral("StruChg05.sql"),
                                      "CREATE TABLE XT_T (X INTEGER)\nGO\nINSERT INTO NO_SUCH_TABLE VALUES (1)\nGO\nINSERT INTO XT_T VALUES (1)\n");
    folder.write(QStringLiteral("StruChg06.sql"), "INSERT INTO XT_T VALUES (6)\n");
    StructureScripts(db(), dialogs).runAll(folder.path());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.first().startsWith(
        QStringLiteral("Ha itt hiba van, mindenképpen szólj nekem (%1:2)!\n").arg(QDir::toNativeSeparators(path))))
        << dialogs.errors.first().toStdString();
    EXPECT_EQ(rowsIn(QStringLiteral("XT_T")), 1); // batch 3 skipped, the next file still ran
    EXPECT_FALSE(folder.exists(QStringLiteral("StruChg05.sql")));
    EXPECT_FALSE(folder.exists(QStringLiteral("StruChg06.sql")));
}

ZORVAT_INSTANTIATE_ENGINES(StructureScriptsTest);

} // namespace
