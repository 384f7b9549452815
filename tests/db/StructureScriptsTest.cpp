/*
 * Tests StructureScripts, which runs the SQL structure scripts found in a folder. The tests cover
 * finding them by name, splitting each file into batches at GO lines, running each file so that a
 * failure undoes all of it, deleting every file it handled, skipping a file already run, and
 * reading Windows-1250 text. Each test writes its scripts into a fresh temporary folder. A failure
 * is expected as one message per file in the recording dialogs, starting with a prefix that names
 * the file and the failing batch. The last suite checks find() on its own, without a database.
 */
#include "RecordingDialogs.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/StructureScripts.h>

#include <QDir>

using namespace zorvat;
using namespace zorvat::db;

namespace {

class StructureScriptsTest : public test::DatabaseTest {
protected:
    test::TempFolder folder;
    test::RecordingDialogs dialogs;
    // Returns -1 when the count fails, so a missing table is told apart from an empty one.
    int rowsIn(const QString &table)
    {
        auto n = db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table));
        return n ? n->toInt() : -1;
    }
    // WHERE 1=0 reads no rows; only whether the statement runs matters.
    bool tableExists(const QString &table) { return db().execute(QStringLiteral("SELECT 1 FROM %1 WHERE 1=0").arg(table)).isOk(); }
    QString errorPrefix(const QString &path, int batch) const
    {
        // The expected start of an error message, with the path in native separators and the batch
        // number counted from 1.
        return QStringLiteral("Ha itt hiba van, mindenképpen szólj nekem (%1:%2)!\n").arg(QDir::toNativeSeparators(path)).arg(batch);
    }
};

TEST_P(StructureScriptsTest, ScriptsRunInNameOrderAndAreDeleted)
{
    // Written before StruChg01, yet it can only succeed after StruChg01, because XT_S exists only
    // once 01 has run. Its two statements are separated by semicolons, not by GO.
    folder.write(QStringLiteral("StruChg02.sql"), "INSERT INTO XT_S (X) VALUES (2);\nINSERT INTO XT_S (X) VALUES (3);\n");
    folder.write(QStringLiteral("StruChg01.sql"), "CREATE TABLE XT_S (X INTEGER)\ngo\nINSERT INTO XT_S (X) VALUES (1)");
    // Only one character stands between StruChg and .sql, so this file is not a script and must be
    // left untouched.
    folder.write(QStringLiteral("StruChg1.sql"), "this is not a structure script");
    StructureScripts(db(), dialogs).runAll(folder.path());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    // Three rows, one from 01 and two from 02, which is only possible if the files ran in name
    // order.
    EXPECT_EQ(rowsIn(QStringLiteral("XT_S")), 3);
    EXPECT_FALSE(folder.exists(QStringLiteral("StruChg01.sql")));
    EXPECT_FALSE(folder.exists(QStringLiteral("StruChg02.sql")));
    EXPECT_TRUE(folder.exists(QStringLiteral("StruChg1.sql")));
    EXPECT_EQ(dialogs.statuses, QStringList({QStringLiteral("Adatbázis változás: StruChg01.sql"),
                                             QStringLiteral("Adatbázis változás: StruChg02.sql")}));
}

// The batches as the run splits and executes them: a line whose first word is GO ends a
// batch, whatever blanks surround it; a final GO leaves nothing to execute at the end.
TEST_P(StructureScriptsTest, BatchSeparatorsAsTheRunSeesThem)
{
    // In the third case the tab-wrapped GO, the blank line and the last GO leave only empty
    // batches, which are not counted, so two batches are run.
    struct Case {
        const char *script;
        int executed;   ///< batches run, when the script succeeds
        int failingBatch; ///< else the batch number the error names
    } cases[] = {
        {"CREATE TABLE XT_G (X INTEGER)\ngo\nINSERT INTO XT_G VALUES (1)", 2, 0},
        {"CREATE TABLE XT_G (X INTEGER)\ngo\nINSERT INTO XT_G VALUES (1)\nGO\n", 2, 0},
        {"CREATE TABLE XT_G (X INTEGER)\n   Go   \nINSERT INTO XT_G VALUES (1)\n\tGO\t\n\nGO", 2, 0},
        {"CREATE TABLE XT_G (X INTEGER)\nGO -- the table\nINSERT INTO XT_G VALUES (1)", 2, 0},
        {"CREATE TABLE XT_G (X INTEGER)\n   Go   \nINSERT INTO NO_SUCH_TABLE VALUES (1)", 0, 2},
        // A word that only begins with GO is SQL, not a separator.
        {"CREATE TABLE XT_G (X INTEGER)\nGOTO\nGO\nINSERT INTO XT_G VALUES (1)", 0, 1},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        // Names the files StruChg01, StruChg02 and so on, padded to two digits so that they fit
        // the two-character name rule.
        const QString path = folder.write(QStringLiteral("StruChg%1.sql").arg(++n, 2, 10, QLatin1Char('0')), c.script);
        auto outcome = StructureScripts(db(), dialogs).run(path);
        if (c.failingBatch == 0) {
            ASSERT_OK(outcome);
            EXPECT_FALSE(outcome->alreadyRun);
            EXPECT_EQ(outcome->batchesExecuted, c.executed);
            EXPECT_EQ(rowsIn(QStringLiteral("XT_G")), 1);
        } else {
            // In the GOTO case the first batch is the CREATE line together with GOTO; that batch
            // fails, so batch 1 is the one named.
            ASSERT_FALSE(outcome.isOk());
            EXPECT_TRUE(outcome.message().startsWith(errorPrefix(path, c.failingBatch))) << outcome.message().toStdString();
        }
        // The file is expected to be deleted whether its run succeeded or failed. XT_G is then
        // dropped so the next case can create it again; the drop's result is ignored because a
        // failed case leaves no table.
        EXPECT_FALSE(QFileInfo::exists(path));
        (void)db().executeRaw(QStringLiteral("DROP TABLE IF EXISTS XT_G"));
    }
}

TEST_P(StructureScriptsTest, AScriptFailingInItsThirdStatementLeavesNothing)
{
    // Batches 1 and 2 succeed and batch 3 fails, so batch 4 is never reached.
    const QString path = folder.write(QStringLiteral("StruChg05.sql"),
                                      "CREATE TABLE XT_T (X INTEGER)\nGO\nINSERT INTO XT_T VALUES (1)\nGO\n"
                                      "INSERT INTO NO_SUCH_TABLE VALUES (1)\nGO\nINSERT INTO XT_T VALUES (2)\n");
    folder.write(QStringLiteral("StruChg06.sql"), "CREATE TABLE XT_U (X INTEGER)\nGO\nINSERT INTO XT_U VALUES (6)\n");
    StructureScripts(db(), dialogs).runAll(folder.path());
    ASSERT_EQ(dialogs.errors.size(), 1);
    // Batch 3 is the insert into NO_SUCH_TABLE.
    EXPECT_TRUE(dialogs.errors.first().startsWith(errorPrefix(path, 3))) << dialogs.errors.first().toStdString();
    EXPECT_FALSE(tableExists(QStringLiteral("XT_T"))); // neither the table nor its row stayed
    EXPECT_EQ(rowsIn(QStringLiteral("XT_U")), 1);      // the next file still ran
    // Both files are gone, the failed one as well.
    EXPECT_FALSE(folder.exists(QStringLiteral("StruChg05.sql")));
    EXPECT_FALSE(folder.exists(QStringLiteral("StruChg06.sql")));
}

TEST_P(StructureScriptsTest, AReDeliveredScriptIsNotRunAgain)
{
    // The trailing GO leaves a single batch to run.
    const QByteArray script = "INSERT INTO CEG (NEV) VALUES ('Szkriptből')\nGO\n";
    const QString path = folder.write(QStringLiteral("StruChg07.sql"), script);
    auto first = StructureScripts(db(), dialogs).run(path);
    ASSERT_OK(first);
    EXPECT_FALSE(first->alreadyRun);
    // Delivered again (or it could not be deleted): recorded, so skipped.
    folder.write(QStringLiteral("StruChg07.sql"), script);
    auto again = StructureScripts(db(), dialogs).run(path);
    ASSERT_OK(again);
    EXPECT_TRUE(again->alreadyRun);
    // A skipped run executes no batch and still reports success.
    EXPECT_EQ(again->batchesExecuted, 0);
    EXPECT_EQ(rowsIn(QStringLiteral("CEG")), 1);
    // The skipped copy is deleted as well.
    EXPECT_FALSE(folder.exists(QStringLiteral("StruChg07.sql")));
    // A changed script of the same name is a new one.
    folder.write(QStringLiteral("StruChg07.sql"), "INSERT INTO CEG (NEV) VALUES ('Javított')\n");
    auto changed = StructureScripts(db(), dialogs).run(path);
    ASSERT_OK(changed);
    // The same file name with new content runs again, so a script is recognized by more than its
    // name.
    EXPECT_FALSE(changed->alreadyRun);
    EXPECT_EQ(rowsIn(QStringLiteral("CEG")), 2);
}

TEST_P(StructureScriptsTest, AWindows1250ScriptIsReadInItsOwnEncoding)
{
    // "Tőzsdeügynök Űrhajó" in Windows-1250: ő = F5, ü = FC, Ű = DB, ó = F3.
    const QString path = folder.write(QStringLiteral("StruChg08.sql"),
                                      "INSERT INTO CEG (NEV) VALUES ('T\xF5zsde\xFCgyn\xF6k \xDBrhaj\xF3')\n");
    // The name read back must match the expected text, so the run is expected to read this file as
    // Windows-1250.
    ASSERT_OK(StructureScripts(db(), dialogs).run(path));
    auto name = db().scalar(QStringLiteral("SELECT NEV FROM CEG"));
    ASSERT_OK(name);
    EXPECT_EQ(name->toString(), QStringLiteral("Tőzsdeügynök Űrhajó"));
}

ZORVAT_INSTANTIATE_ENGINES(StructureScriptsTest);

} // namespace

namespace {

// find() accepts a file named StruChg, then exactly two characters, then .sql, in any letter case.
// One or three characters, a further extension, a leading character, another extension and a
// folder are all rejected.
TEST(StructureScriptsFindTest, TwoCharactersBetweenTheNameAndSqlInAnyCaseInNameOrder)
{
    test::TempFolder folder;
    for (const char *name : {"StruChg02.sql", "struchg01.SQL", "StruChgAB.sql", "StruChg1.sql", "StruChg001.sql",
                             "StruChg03.sql.bak", "XStruChg04.sql", "StruChg05.txt"})
        folder.write(QString::fromLatin1(name), "SELECT 1");
    QDir(folder.path()).mkdir(QStringLiteral("StruChg06.sql")); // a folder is not a script
    const QStringList found = StructureScripts::find(folder.path());
    QStringList names;
    for (const QString &path : found)
        names << QFileInfo(path).fileName();
    // The order is by code point and does not ignore case: '0' before 'A' puts StruChg02 before
    // StruChgAB, and lowercase 's' after uppercase 'S' puts struchg01.SQL last.
    EXPECT_EQ(names, (QStringList{QStringLiteral("StruChg02.sql"), QStringLiteral("StruChgAB.sql"), QStringLiteral("struchg01.SQL")}));
    // Every returned path is absolute, so callers need not join it with the folder.
    for (const QString &path : found)
        EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
}

} // namespace
