/*
 * The tests call writeSingleFileArchive and read each archive back with libzip to check entry
 * names, contents and compression method. They also check that an existing archive is replaced,
 * that a failure keeps the old file and leaves no `.part` file, and that a cancel leaves no file
 * at all. entries() turns an archive into a list of Entry values, and the fixture gives each test
 * a fresh temporary folder.
 */
#include "FtpTestServer.h"
#include "TempFolder.h"
#include "TestHelpers.h"

#include <service/ZipArchive.h>

#include <QDir>
#include <QFile>

#include <zip.h>

using namespace zorvat;
using namespace zorvat::service;

namespace {

struct Entry {
    QString name;
    QByteArray data;
    // This is libzip's compression method of the entry, compared with ZIP_CM_DEFLATE.
    zip_uint16_t method = 0;
};

/// Every entry of an archive, read back with libzip.
QList<Entry> entries(const QString &path)
{
    QList<Entry> out;
    int error = 0;
    // ZIP_CHECKCONS makes libzip run consistency checks while opening, so a malformed archive
    // fails to open. An empty list then fails the size assertions.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!z)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        Entry e;
        e.name = QString::fromUtf8(st.name);
        e.method = st.comp_method;
        // st.size is the uncompressed size, so the buffer holds exactly what zip_fread returns for
        // the whole entry.
        e.data.resize(qsizetype(st.size));
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, e.data.data(), st.size);
            zip_fclose(f);
        }
        out << e;
    }
    zip_close(z);
    return out;
}

class ZipArchiveTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    QString path(const QString &name) const { return folder.filePath(name); }
};

TEST_F(ZipArchiveTest, HoldsExactlyTheOneFileUnderItsBareNameDeflated)
{
    QDir(folder.path()).mkpath(QStringLiteral("Temp"));
    QDir(folder.path()).mkpath(QStringLiteral("Save"));
    // The long run of one byte gives deflate something to compress, so the method check means
    // something.
    const QByteArray data = QByteArray("SQLite format 3") + test::noise(5000) + QByteArray(20000, 'a');
    test::writeAll(path(QStringLiteral("Temp/ZRV2011_20110315_142501.bck")), data);
    ASSERT_OK(writeSingleFileArchive(path(QStringLiteral("Save/T_ZRV2011_20110315_142501.zip")),
                                     path(QStringLiteral("Temp/ZRV2011_20110315_142501.bck"))));
    const QList<Entry> e = entries(path(QStringLiteral("Save/T_ZRV2011_20110315_142501.zip")));
    ASSERT_EQ(e.size(), 1);
    // Only the bare file name is stored, without the source's Temp/ folder.
    EXPECT_EQ(e.at(0).name, QStringLiteral("ZRV2011_20110315_142501.bck"));
    EXPECT_EQ(e.at(0).data, data);
    EXPECT_EQ(e.at(0).method, ZIP_CM_DEFLATE);
    // After a successful write, no `.part` file remains next to the target.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Save/T_ZRV2011_20110315_142501.zip.part"))));
}

TEST_F(ZipArchiveTest, ReplacesAnOlderArchiveOfTheSameName)
{
    // The old file is not a zip, so success shows that the target is replaced rather than opened
    // and added to.
    test::writeAll(path(QStringLiteral("a.zip")), "an older archive, not even a zip");
    test::writeAll(path(QStringLiteral("b.bck")), "new backup");
    ASSERT_OK(writeSingleFileArchive(path(QStringLiteral("a.zip")), path(QStringLiteral("b.bck"))));
    const QList<Entry> e = entries(path(QStringLiteral("a.zip")));
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e.at(0).data, QByteArray("new backup"));
}

TEST_F(ZipArchiveTest, AFailureLeavesNoPartialArchiveAndTheOldOneAsItWas)
{
    test::writeAll(path(QStringLiteral("a.zip")), "old");
    const Status s = writeSingleFileArchive(path(QStringLiteral("a.zip")), path(QStringLiteral("missing.bck")));
    ASSERT_FALSE(s.isOk());
    // Only the start of the message is fixed. The streamed message prints the whole text if the
    // check fails.
    EXPECT_TRUE(s.message().startsWith(QStringLiteral("A tömörített mentés nem készült el"))) << s.message().toStdString();
    EXPECT_EQ(test::readAll(path(QStringLiteral("a.zip"))), QByteArray("old"));
    // Listing the folder shows that the failed write left nothing beside the original a.zip.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.zip")});
}

TEST_F(ZipArchiveTest, ACancelLeavesNoArchive)
{
    test::writeAll(path(QStringLiteral("b.bck")), test::noise(100000));
    CancelFlag cancel;
    // The cancel is requested before the call starts, so the write has to stop and remove its
    // output.
    cancel.request();
    EXPECT_FALSE(writeSingleFileArchive(path(QStringLiteral("a.zip")), path(QStringLiteral("b.bck")), cancel).isOk());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.zip"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.zip.part"))));
}

} // namespace
