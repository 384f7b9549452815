/*
 * Checks writing, checking and restoring a BackupFile on each engine the fixtures are instantiated
 * for. A typical test fills rows, writes a backup, alters the live tables and closes the
 * connection. It then restores with the test database's configuration and catalog, reopens the
 * connection and compares rows. Further cases cover a file that is no backup, a backup with a
 * higher schema version, and a catalog whose migration step seeds a row that the backup also
 * holds.
 */
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/BackupFile.h>
#include <db/CoreSchema.h>

#include <QDate>

using namespace zorvat;
using namespace zorvat::db;

namespace {

// Database fixture with a temporary folder for the backup file.
class BackupFileTest : public test::DatabaseTest {
protected:
    test::TempFolder folder;
    // Adds one CEG row and one INTEZM row with the explicit key 12 and text, integer, decimal and
    // date values.
    void fill()
    {
        ASSERT_OK(db().insert(QStringLiteral("CEG"), {{QStringLiteral("NEV"), QStringLiteral("Ellenőr Kft.")}}));
        // The date goes through the dialect, so each engine gets it in its own DateTime storage
        // form.
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"),
                              {{QStringLiteral("ID"), 12},
                               {QStringLiteral("NEV"), QStringLiteral("Árvíztűrő Iskola")},
                               {QStringLiteral("AFAVJOG"), 1},
                               {QStringLiteral("DT_ELFOGOSSZ"), 1234567.5},
                               {QStringLiteral("HELLDAT4"), db().dialect().toDatabase(QDate(2011, 3, 5), ColumnType::DateTime)}}));
    }
};

TEST_P(BackupFileTest, RestoreGivesBackTheSameRowsAndKeys)
{
    fill();
    const QString backup = folder.filePath(QStringLiteral("Zrv2011DB.bck"));
    ASSERT_OK(BackupFile::write(db(), *db().catalog(), backup));
    ASSERT_OK(BackupFile::check(backup, *db().catalog()));

    // Deleting the row and adding another leaves a state that the restore must replace entirely
    // rather than merge into.
    ASSERT_OK(db().execute(QStringLiteral("DELETE FROM INTEZM")));
    ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("NEV"), QStringLiteral("később felvett")}}));
    db().close();
    // Restore works from the connection configuration while db() is closed; the connection is
    // opened again to read the result.
    ASSERT_OK(BackupFile::restore(backup, testDb().config(), *db().catalog()));
    ASSERT_OK(db().open());

    auto row = db().query(QStringLiteral("SELECT ID, NEV, AFAVJOG, DT_ELFOGOSSZ, HELLDAT4 FROM INTEZM"));
    ASSERT_OK(row);
    ASSERT_TRUE(row.value().next());
    EXPECT_EQ(row.value().value(0).toInt(), 12);
    EXPECT_EQ(row.value().value(1).toString(), QStringLiteral("Árvíztűrő Iskola"));
    EXPECT_EQ(row.value().value(2).toInt(), 1);
    EXPECT_DOUBLE_EQ(row.value().value(3).toDouble(), 1234567.5);
    // The stored date is turned back into a QDate through the dialect before comparing.
    EXPECT_EQ(db().dialect().fromDatabase(row.value().value(4), ColumnType::DateTime).toDate(), QDate(2011, 3, 5));
    // Only the restored row remains; the row inserted before the restore is gone.
    EXPECT_FALSE(row.value().next());

    // The identity goes on after the restored keys.
    auto id = db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("NEV"), QStringLiteral("új")}});
    ASSERT_OK(id);
    // A new key above 12 shows that the identity counter was moved past the restored keys.
    EXPECT_GT(*id, 12);
}

// A plain text file is refused with a message starting "A mentés nem olvasható", and the one
// INTEZM row from fill is still there.
TEST_P(BackupFileTest, AFileThatIsNoBackupChangesNothing)
{
    fill();
    const QString bogus = folder.write(QStringLiteral("Zrv2011DB.bck"), "this is not a database");
    db().close();
    const Status s = BackupFile::restore(bogus, testDb().config(), *db().catalog());
    EXPECT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().startsWith(QStringLiteral("A mentés nem olvasható"))) << s.message().toStdString();
    ASSERT_OK(db().open());
    auto n = db().scalar(QStringLiteral("SELECT count(*) FROM INTEZM"));
    ASSERT_OK(n);
    EXPECT_EQ(n->toInt(), 1);
}

// The backup is opened as a SQLite file of its own, and its ZRV_SCHEMA version is set to 999;
// check must then refuse it against the current catalog.
TEST_P(BackupFileTest, ABackupOfANewerProgramIsRefused)
{
    const QString backup = folder.filePath(QStringLiteral("newer.bck"));
    ASSERT_OK(BackupFile::write(db(), *db().catalog(), backup));
    {
        // The inner scope closes this connection before check opens the file.
        ConnectionConfig c;
        c.sqliteFile = backup;
        Database file(c);
        ASSERT_OK(file.open());
        ASSERT_OK(file.execute(QStringLiteral("UPDATE ZRV_SCHEMA SET VERZIO=999")));
    }
    EXPECT_FALSE(BackupFile::check(backup, *db().catalog()).isOk());
}

// A layout step that seeds reference rows (as code tables do) must not collide with the
// same rows coming from the backup.
class SeededBackupTest : public test::DatabaseTest {
protected:
    // Built once: the core module plus a codes module whose XT_KOD table gets its row 1 from a
    // migration step when the layout is created.
    const SchemaCatalog *catalog() const override
    {
        static const SchemaCatalog seeded = [] {
            SchemaCatalog c;
            c.addModule(coreSchemaModule());
            SchemaModule codes;
            codes.name = QStringLiteral("codes");
            codes.tables << TableBuilder(QStringLiteral("XT_KOD")).key().text(QStringLiteral("NEV"), 20);
            // Step 1 inserts ID 1, the same key the backup will carry.
            codes.steps << MigrationStep{1, QStringLiteral("seed"), [](Database &d) {
                return d.execute(QStringLiteral("INSERT INTO XT_KOD (ID, NEV) VALUES (1, 'alap')"));
            }};
            c.addModule(codes);
            return c;
        }();
        return &seeded;
    }
    test::TempFolder folder;
};

TEST_P(SeededBackupTest, TheBackupsOwnRowsReplaceSeededOnes)
{
    // Row 1 is changed and row 2 added, so after restoring with the seeding catalog both rows must
    // hold the backup's values, in key order.
    ASSERT_OK(db().execute(QStringLiteral("UPDATE XT_KOD SET NEV='módosított' WHERE ID=1")));
    ASSERT_OK(db().execute(QStringLiteral("INSERT INTO XT_KOD (ID, NEV) VALUES (2, 'saját')")));
    const QString backup = folder.filePath(QStringLiteral("Zrv2011DB.bck"));
    ASSERT_OK(BackupFile::write(db(), *db().catalog(), backup));
    db().close();
    ASSERT_OK(BackupFile::restore(backup, testDb().config(), *catalog()));
    ASSERT_OK(db().open());
    auto names = db().query(QStringLiteral("SELECT NEV FROM XT_KOD ORDER BY ID"));
    ASSERT_OK(names);
    QStringList got;
    while (names.value().next())
        got << names.value().value(0).toString();
    EXPECT_EQ(got, QStringList({QStringLiteral("módosított"), QStringLiteral("saját")}));
}

ZORVAT_INSTANTIATE_ENGINES(BackupFileTest);
ZORVAT_INSTANTIATE_ENGINES(SeededBackupTest);

} // namespace
