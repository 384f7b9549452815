/*
 * Tests BackupJob on each available database engine. The archive holds only the backup file, and
 * that file restores into a fresh database with every row intact. A backup taken while another
 * connection keeps committing holds whole transactions. A cancel requested up front leaves no
 * files. The fixture's plan fixes the folder, database name, tag and time, so file names are known
 * in advance, and BackupJob::prepareFolders runs before each makeArchive call.
 */
#include "FtpTestServer.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/BackupFile.h>
#include <program/DemoData.h>
#include <program/ProgramCatalog.h>
#include <service/BackupJob.h>

#include <QDir>
#include <QSqlRecord>

#include <atomic>
#include <thread>

#include <zip.h>

using namespace zorvat;
using namespace zorvat::service;
using zorvat::test::Engine;

namespace {

/// Every row of every declared table, as sorted text lines per table.
QMap<QString, QStringList> allRows(db::Database &database, const db::SchemaCatalog &catalog)
{
    QMap<QString, QStringList> out;
    for (const db::SchemaModule &module : catalog.modules())
        for (const db::TableDef &table : module.tables) {
            // Extension tables are left out, so only the catalog's own tables are compared.
            if (table.extension)
                continue;
            auto rows = database.query(QStringLiteral("SELECT * FROM %1").arg(table.name));
            // A failed query becomes a row of its own rather than stopping the test, so the
            // failure shows up as a difference when the two maps are compared.
            if (!rows) {
                out[table.name] << QStringLiteral("ERROR ") + rows.message();
                continue;
            }
            QStringList lines;
            while (rows.value().next()) {
                QStringList fields;
                const QSqlRecord r = rows.value().record();
                for (int i = 0; i < r.count(); ++i)
                    fields << r.fieldName(i).toUpper() + QLatin1Char('=') + rows.value().value(i).toString();
                // Field names are upper-cased and the fields sorted, and the rows are sorted too.
                // This way an engine's column order, name case and row order cannot affect the
                // comparison.
                fields.sort();
                lines << fields.join(QLatin1Char('|'));
            }
            lines.sort();
            out[table.name] = lines;
        }
    return out;
}

// Opens the zip read-only and returns the data of its single entry, storing the entry's name in
// *name. An archive that cannot be opened or holds other than one entry gives an empty array and
// leaves *name untouched.
QByteArray onlyEntry(const QString &archive, QString *name)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!z || zip_get_num_entries(z, 0) != 1) {
        if (z)
            zip_close(z);
        return {};
    }
    zip_stat_t st;
    zip_stat_index(z, 0, 0, &st);
    *name = QString::fromUtf8(st.name);
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    zip_file_t *f = zip_fopen_index(z, 0, 0);
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    zip_close(z);
    return data;
}

class BackupJobTest : public ::testing::TestWithParam<Engine> {
protected:
    test::TempFolder home;
    BackupPlan plan() const
    {
        return BackupPlan::make(ProgramFolder(home.path()), QStringLiteral("ZRV2011"), QStringLiteral("TESZT"),
                                QDateTime(QDate(2011, 3, 15), QTime(14, 25, 1)));
    }
};

TEST_P(BackupJobTest, ARestoredBackupGivesBackEveryRowOfEveryTable)
{
    const db::SchemaCatalog &catalog = program::programCatalog();
    test::TestDatabase source(GetParam(), &catalog);
    ASSERT_TRUE(source.error().isEmpty()) << source.error().toStdString();
    // The demo data fills the source. The later check that more than 100 rows came back keeps the
    // comparison from passing on near-empty tables.
    ASSERT_OK(program::DemoData(source.db()).write(3));

    const BackupPlan p = plan();
    ASSERT_OK(BackupJob::prepareFolders(p));
    ASSERT_OK(BackupJob(source.config(), catalog).makeArchive(p));
    // The archive holds exactly the backup file, under its bare name.
    QString entryName;
    EXPECT_EQ(onlyEntry(p.archiveFile, &entryName), test::readAll(p.backupFile));
    EXPECT_EQ(entryName, QStringLiteral("ZRV2011_20110315_142501.bck"));
    // The backup file must pass the catalog check before it is restored.
    ASSERT_OK(db::BackupFile::check(p.backupFile, catalog));

    test::TestDatabase target(GetParam(), &catalog);
    ASSERT_TRUE(target.error().isEmpty()) << target.error().toStdString();
    // The target is closed before the restore and opened again after it, so allRows reads what the
    // restore wrote.
    target.db().close();
    ASSERT_OK(db::BackupFile::restore(p.backupFile, target.config(), catalog));
    ASSERT_OK(target.db().open());
    const auto before = allRows(source.db(), catalog);
    const auto after = allRows(target.db(), catalog);
    // Both maps must list the same tables before the rows are compared table by table.
    ASSERT_EQ(before.keys(), after.keys());
    int rows = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        EXPECT_EQ(it.value(), after.value(it.key())) << it.key().toStdString();
        rows += int(it.value().size());
    }
    EXPECT_GT(rows, 100);
}

// Each writer transaction inserts the same name into CEG and INTEZM. A backup holding a consistent
// view must therefore list the same names in both tables.
TEST_P(BackupJobTest, ABackupTakenWhileAnotherClientCommitsHoldsWholePairs)
{
    test::TestDatabase source(GetParam(), &test::TestDatabase::coreCatalog());
    ASSERT_TRUE(source.error().isEmpty()) << source.error().toStdString();
    const db::ConnectionConfig config = source.config();

    // Another client commits a firm and an institution together, over and over.
    std::atomic_bool stop = false;
    std::atomic_int pairs = 0;
    QString writerError;
    std::thread writer([&] {
        db::Database w(config);
        if (Status s = w.open(); !s) {
            writerError = s.message();
            return;
        }
        for (int i = 1; !stop; ++i) {
            const QString name = QStringLiteral("pár %1").arg(i);
            db::TransactionGuard guard(w);
            Status s = guard.status();
            if (s)
                s = w.execute(QStringLiteral("INSERT INTO CEG (NEV) VALUES (:n)"), {{QStringLiteral("n"), name}});
            if (s)
                s = w.execute(QStringLiteral("INSERT INTO INTEZM (NEV) VALUES (:n)"), {{QStringLiteral("n"), name}});
            if (s)
                s = guard.commit();
            if (!s) {
                writerError = s.message();
                return;
            }
            ++pairs;
        }
    });
    // The backup starts only after 20 pairs are committed, or earlier if the writer fails.
    while (pairs < 20 && writerError.isEmpty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const BackupPlan p = plan();
    ASSERT_OK(BackupJob::prepareFolders(p));
    // The pair counts read just before and after makeArchive show whether the writer committed
    // while the backup ran.
    const int before = pairs;
    const Status made = BackupJob(config, test::TestDatabase::coreCatalog()).makeArchive(p);
    const int after = pairs;
    stop = true;
    writer.join();
    ASSERT_TRUE(writerError.isEmpty()) << writerError.toStdString();
    ASSERT_OK(made);
    EXPECT_GT(after, before) << "the other client kept committing during the backup";

    // The backup file is opened as an SQLite file whatever engine the source used.
    db::ConnectionConfig file;
    file.sqliteFile = p.backupFile;
    db::Database backup(file);
    ASSERT_OK(backup.open());
    auto names = [&](const QString &table) {
        QStringList out;
        auto q = backup.query(QStringLiteral("SELECT NEV FROM %1 WHERE NEV LIKE 'pár %' ORDER BY NEV").arg(table));
        while (q && q.value().next())
            out << q.value().value(0).toString();
        return out;
    };
    const QStringList firms = names(QStringLiteral("CEG"));
    EXPECT_FALSE(firms.isEmpty());
    EXPECT_EQ(firms, names(QStringLiteral("INTEZM")));
}

// A cancel requested before makeArchive starts gives the cancelled text and leaves both Temp and
// Save without files.
TEST_P(BackupJobTest, ACancelBeforeTheStartMakesNothing)
{
    test::TestDatabase source(GetParam(), &test::TestDatabase::coreCatalog());
    ASSERT_TRUE(source.error().isEmpty()) << source.error().toStdString();
    const BackupPlan p = plan();
    ASSERT_OK(BackupJob::prepareFolders(p));
    CancelFlag cancel;
    cancel.request();
    const Status s = BackupJob(source.config(), test::TestDatabase::coreCatalog()).makeArchive(p, cancel);
    EXPECT_EQ(s.message(), BackupJob::cancelledText());
    EXPECT_TRUE(QDir(p.tempDir).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(p.saveDir).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupJobTest, ::testing::ValuesIn(zorvat::test::availableEngines()),
                         zorvat::test::engineName);

// A null content writes no file, while QByteArray("") writes an empty one. An empty message means
// the check must pass.
struct FileCase {
    const char *name;
    QByteArray content; ///< null: no file
    const char *message;
};

class BackupFileCheckTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(BackupFileCheckTest, AMissingOrEmptyBackupIsRefusedBeforeZipping)
{
    test::TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("ZRV2011_20110315_142501.bck"));
    if (!GetParam().content.isNull())
        test::writeAll(path, GetParam().content);
    const Status s = BackupJob::checkBackupFile(path);
    if (GetParam().message[0] == 0) {
        EXPECT_OK(s);
    } else {
        ASSERT_FALSE(s.isOk());
        EXPECT_TRUE(s.message().startsWith(QString::fromUtf8(GetParam().message))) << s.message().toStdString();
    }
}

// The name generator turns spaces into underscores, since test names may not contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, BackupFileCheckTest,
                         ::testing::Values(FileCase{"missing", QByteArray(), "A mentés fájl nem jött létre"},
                                           FileCase{"empty", QByteArray(""), "A mentés fájl üres"},
                                           FileCase{"one byte", QByteArray("x"), ""}),
                         [](const auto &info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

} // namespace
