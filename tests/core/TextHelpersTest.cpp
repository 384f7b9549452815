/*
 * Checks small text helpers, the version text, where the program folder comes from and which paths
 * lie under it, and deleteFolderFiles. Each case compares a helper's output with a fixed
 * expectation. The program-folder test sets ZORVAT_HOME and clears it again, because the
 * environment is one of the sources it picks from.
 */
#include <core/ProgramFolder.h>
#include <core/TextHelpers.h>
#include <core/Version.h>

#include <QDir>
#include <gtest/gtest.h>

using namespace zorvat;

namespace {

// Each character becomes two hex digits. Decoding drops an odd last digit and reads a non-hex
// digit as 0, so "4G" gives 0x40; a round trip keeps non-ASCII text.
TEST(TextHelpersTest, HexRoundTripAndItsEdges)
{
    EXPECT_EQ(strToHex(QStringLiteral("abc")), QStringLiteral("616263"));
    EXPECT_EQ(strToHex(QString()), QString());
    EXPECT_EQ(hexToStr(QStringLiteral("616263")), QStringLiteral("abc"));
    EXPECT_EQ(hexToStr(QStringLiteral("61626")), QStringLiteral("ab")); // odd last character ignored
    EXPECT_EQ(hexToStr(QStringLiteral("4G")), QString(QChar(0x40)));   // non-hex counts as 0
    EXPECT_EQ(hexToStr(strToHex(QStringLiteral("Jelszó1"))), QStringLiteral("Jelszó1"));
}

// Only space characters are removed from both ends: a tab stays, and an all-blank string becomes
// empty.
TEST(TextHelpersTest, TrimSpacesRemovesOnlyBlanks)
{
    EXPECT_EQ(trimSpaces(QStringLiteral("  abc  ")), QStringLiteral("abc"));
    EXPECT_EQ(trimSpaces(QStringLiteral("\tabc ")), QStringLiteral("\tabc"));
    EXPECT_EQ(trimSpaces(QStringLiteral("   ")), QString());
}

// A lone CR and CR LF each become one line feed, two CRs become two line feeds, and empty text
// stays empty.
TEST(TextHelpersTest, MessageLineBreaksBecomeLineFeeds)
{
    const std::pair<const char *, const char *> cases[] = {
        {"a\rb", "a\nb"}, {"a\r\nb", "a\nb"}, {"a\nb", "a\nb"}, {"a\r\rb", "a\n\nb"}, {"", ""}};
    for (const auto &[text, shown] : cases)
        EXPECT_EQ(withLineFeeds(QString::fromLatin1(text)), QString::fromLatin1(shown)) << text;
}

// The number is zero-padded to three digits; longer numbers are not cut.
TEST(TextHelpersTest, InstitutionKeyHasAtLeastThreeDigits)
{
    EXPECT_EQ(institutionKey(5), QStringLiteral("005"));
    EXPECT_EQ(institutionKey(12), QStringLiteral("012"));
    EXPECT_EQ(institutionKey(1234), QStringLiteral("1234"));
}

// The first three parts of the version are kept after a leading v. Empty or non-numeric text gives
// the fixed unknown text, and the form with no argument is only checked to start with v.
TEST(VersionTest, ShowsMajorMinorReleaseOnly)
{
    EXPECT_EQ(fileVersionText(QStringLiteral("2.1.7.345")), QStringLiteral("v2.1.7"));
    EXPECT_EQ(fileVersionText(QStringLiteral("1.0.0")), QStringLiteral("v1.0.0"));
    EXPECT_EQ(fileVersionText(QString()), QStringLiteral("Ismeretlen !"));
    EXPECT_EQ(fileVersionText(QStringLiteral("x.y")), QStringLiteral("Ismeretlen !"));
    EXPECT_TRUE(fileVersionText().startsWith(QLatin1Char('v')));
}

// Precedence runs from --home, as a separate argument or as --home=, to ZORVAT_HOME, then to the
// executable folder passed in. withoutHomeArgument drops --home and its value and keeps the other
// arguments in order.
TEST(ProgramFolderTest, HomeArgumentWinsOverEnvironmentAndExecutableFolder)
{
    qputenv("ZORVAT_HOME", "/tmp/from-env");
    EXPECT_EQ(ProgramFolder::fromArguments({QStringLiteral("zorvat"), QStringLiteral("--home"), QStringLiteral("/tmp/h")}, QStringLiteral("/opt/z")).root(),
              QStringLiteral("/tmp/h"));
    EXPECT_EQ(ProgramFolder::fromArguments({QStringLiteral("zorvat"), QStringLiteral("--home=/tmp/h2")}, QStringLiteral("/opt/z")).root(),
              QStringLiteral("/tmp/h2"));
    EXPECT_EQ(ProgramFolder::fromArguments({QStringLiteral("zorvat")}, QStringLiteral("/opt/z")).root(), QStringLiteral("/tmp/from-env"));
    qunsetenv("ZORVAT_HOME");
    EXPECT_EQ(ProgramFolder::fromArguments({QStringLiteral("zorvat")}, QStringLiteral("/opt/z")).root(), QStringLiteral("/opt/z"));
    EXPECT_EQ(ProgramFolder::withoutHomeArgument({QStringLiteral("zorvat"), QStringLiteral("--home"), QStringLiteral("/tmp/h"), QStringLiteral("init")}),
              QStringList({QStringLiteral("zorvat"), QStringLiteral("init")}));
}

// The settings file, the document and template folders and the backup file all sit directly under
// the root.
TEST(ProgramFolderTest, WorkingFoldersLieUnderTheProgramFolder)
{
    const ProgramFolder folder(QStringLiteral("/opt/zorvat"));
    EXPECT_EQ(folder.settingsFile(), QStringLiteral("/opt/zorvat/ZRV2011.INI"));
    EXPECT_EQ(folder.documentDir(), QStringLiteral("/opt/zorvat/Doc"));
    EXPECT_EQ(folder.templateDir(), QStringLiteral("/opt/zorvat/Template"));
    EXPECT_EQ(folder.backupFile(), QStringLiteral("/opt/zorvat/Zrv2011DB.bck"));
}

} // namespace

#include "TempFolder.h"

#include <core/FolderFiles.h>

namespace {

// Hidden and read-only files are deleted too, while files in a subfolder stay. A folder that does
// not exist causes no error.
TEST(FolderFilesTest, DeletesEveryFileButNotSubFolders)
{
    zorvat::test::TempFolder dir;
    dir.write(QStringLiteral("a.zip"), "x");
    dir.write(QStringLiteral(".rejtett"), "x");
    const QString readOnly = dir.write(QStringLiteral("csak-olvashato.bak"), "x");
    // Only the owner read bit is left, so the file is read-only.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    dir.write(QStringLiteral("al/b.zip"), "x");
    zorvat::deleteFolderFiles(dir.path());
    EXPECT_FALSE(dir.exists(QStringLiteral("a.zip")));
    EXPECT_FALSE(dir.exists(QStringLiteral(".rejtett")));
    EXPECT_FALSE(dir.exists(QStringLiteral("csak-olvashato.bak")));
    EXPECT_TRUE(dir.exists(QStringLiteral("al/b.zip")));
    zorvat::deleteFolderFiles(dir.filePath(QStringLiteral("nincs-ilyen"))); // no error
}

} // namespace
