/*
 * Checks the naming helpers behind a backup. userTag turns an account name into an archive tag,
 * operatingSystemUserName reports the running account, and BackupPlan::make derives every path
 * from a program folder, a database name, a tag and a time. Every input is fixed, so exact strings
 * can be compared.
 */
#include <service/BackupPlan.h>
#include <service/UserTag.h>

#include <QDir>

#include <gtest/gtest.h>

using namespace zorvat;
using namespace zorvat::service;

namespace {

// One account name and the tag userTag must give for it, both as UTF-8 literals.
struct TagCase {
    const char *account;
    const char *tag;
};

class UserTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(UserTagTest, KeepsOnlyDigitsLettersAndUnderscoreInUpperCase)
{
    EXPECT_EQ(userTag(QString::fromUtf8(GetParam().account)), QString::fromUtf8(GetParam().tag));
}

// Only ASCII letters, digits and underscore survive, upper-cased. "adat kezelő 2" loses its spaces
// and the accented letter to give "ADATKEZEL2". A name of accented letters only, or an empty one,
// gives an empty tag.
INSTANTIATE_TEST_SUITE_P(Cases, UserTagTest,
                         ::testing::Values(TagCase{"adat kezelő 2", "ADATKEZEL2"}, TagCase{"kovacs", "KOVACS"},
                                           TagCase{"john_doe", "JOHN_DOE"}, TagCase{"Árvíztűrő", "RVZTR"},
                                           TagCase{"éáőű öü", ""}, TagCase{"", ""},
                                           TagCase{"a.b-c@d\\e", "ABCDE"}, TagCase{"Straße", "STRAE"},
                                           TagCase{"x\ty\n0", "XY0"}));

TEST(UserNameTest, TheRunningAccountHasAName)
{
    EXPECT_FALSE(operatingSystemUserName().isEmpty());
}

// The time 2011-03-15 14:25:01 becomes "20110315_142501". The backup goes to Temp under the
// database name, and the archive goes to Save with the tag in front.
TEST(BackupPlanTest, NamesFollowTheDatabaseTheTimeAndTheTag)
{
    const ProgramFolder folder(QStringLiteral("/opt/zorvat"));
    const BackupPlan plan = BackupPlan::make(folder, QStringLiteral("ZRV2011"), QStringLiteral("ADATKEZEL2"),
                                             QDateTime(QDate(2011, 3, 15), QTime(14, 25, 1)));
    EXPECT_EQ(plan.backupFile, QStringLiteral("/opt/zorvat/Temp/ZRV2011_20110315_142501.bck"));
    EXPECT_EQ(plan.archiveFile, QStringLiteral("/opt/zorvat/Save/ADATKEZEL2_ZRV2011_20110315_142501.zip"));
    EXPECT_EQ(plan.archiveName(), QStringLiteral("ADATKEZEL2_ZRV2011_20110315_142501.zip"));
    EXPECT_EQ(plan.tempDir, QStringLiteral("/opt/zorvat/Temp"));
    EXPECT_EQ(plan.saveDir, QStringLiteral("/opt/zorvat/Save"));
}

TEST(BackupPlanTest, AnEmptyTagStartsTheArchiveWithTheUnderscore)
{
    const BackupPlan plan = BackupPlan::make(ProgramFolder(QStringLiteral("/p")), QStringLiteral("ZRV2011"), QString(),
                                             QDateTime(QDate(2011, 12, 1), QTime(9, 5, 7)));
    EXPECT_EQ(plan.archiveName(), QStringLiteral("_ZRV2011_20111201_090507.zip"));
}

// Slashes in the database name turn into underscores while dots stay, so "../x/y" becomes ".._x_y"
// and both files stay inside Temp and Save.
TEST(BackupPlanTest, ADatabaseNameCannotLeadOutOfTheFolders)
{
    const BackupPlan plan = BackupPlan::make(ProgramFolder(QStringLiteral("/p")), QStringLiteral("../x/y"),
                                             QStringLiteral("T"), QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(plan.backupFile, QStringLiteral("/p/Temp/.._x_y_20110102_030405.bck"));
    EXPECT_EQ(plan.archiveFile, QStringLiteral("/p/Save/T_.._x_y_20110102_030405.zip"));
}

} // namespace
