/*
 * Checks Settings loading and the exit write of ZRV2011.INI, together with IniFile rules beneath
 * them. It covers which keys are written at first start and at exit, and that an exit with nothing
 * changed leaves the bytes alone. Further tests cover owner-only permissions, kept foreign keys
 * and comments, the authentication and former-schemes keys, number fallbacks, Windows-1250 text
 * and refused line breaks. Each test works in its own TempFolder and calls load before
 * saveAtShutdown.
 */
#include "TempFolder.h"
#include "TestHelpers.h"

#include <core/IniFile.h>
#include <core/Settings.h>

#include <QFile>
#include <QFileInfo>

using namespace zorvat;

namespace {

QString iniText(const test::TempFolder &dir)
{
    return QString::fromUtf8(dir.read(QStringLiteral("ZRV2011.INI")));
}

// With no file, load creates one holding only DATABASE, with CR LF line ends. The exit write then
// appends INTEZM_ID=9, SHOWLAST=0 and three empty keys in that order. The server, user and
// authentication defaults are never written.
TEST(SettingsTest, FirstStartWritesOnlyDatabaseThenExitWritesTheRest)
{
    test::TempFolder dir;
    Settings settings(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(settings.load());
    EXPECT_EQ(iniText(dir), QStringLiteral("[INIT]\r\nDATABASE=ZRV2011\r\n"));
    EXPECT_EQ(settings.intezmId, 9);
    EXPECT_FALSE(settings.showLast);
    EXPECT_EQ(settings.server, QStringLiteral("."));
    EXPECT_EQ(settings.userName, QStringLiteral("sa"));
    EXPECT_EQ(settings.authentication, QStringLiteral("WINDOWS"));
    EXPECT_EQ(settings.driver(), DatabaseDriver::Sqlite);

    ASSERT_OK(settings.saveAtShutdown());
    EXPECT_EQ(iniText(dir), QStringLiteral("[INIT]\r\nDATABASE=ZRV2011\r\nINTEZM_ID=9\r\nSHOWLAST=0\r\n"
                                           "LASTLOADPATH=\r\nDATATRANSPATH=\r\nUSERLOGINNAME=\r\n"));
}

// The original file uses line feeds only and a lower-case key, so an exit that changed nothing
// must give back the very same bytes.
TEST(SettingsTest, AnExitThatChangedNothingLeavesTheFileAsItIs)
{
    test::TempFolder dir;
    // Line feeds only and a key in small letters: a rewrite would change both.
    const QByteArray text = "[INIT]\nDATABASE=ZRV2011\nINTEZM_ID=12\nSHOWLAST=1\nLASTLOADPATH=\nDATATRANSPATH=\n"
                            "USERLOGINNAME=kovacs\nserver=.\n";
    dir.write(QStringLiteral("ZRV2011.INI"), text);
    Settings settings(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(settings.load());
    ASSERT_OK(settings.saveAtShutdown());
    EXPECT_EQ(dir.read(QStringLiteral("ZRV2011.INI")), text);

    // One value changed: the file is written.
    settings.showLast = false;
    ASSERT_OK(settings.saveAtShutdown());
    // Once the file is written, every line ends in CR LF, and the lower-case server key keeps its
    // spelling and its place.
    EXPECT_EQ(dir.read(QStringLiteral("ZRV2011.INI")),
              "[INIT]\r\nDATABASE=ZRV2011\r\nINTEZM_ID=12\r\nSHOWLAST=0\r\nLASTLOADPATH=\r\nDATATRANSPATH=\r\n"
              "USERLOGINNAME=kovacs\r\nserver=.\r\n");
}

// After the exit write, group and others must have no read bit and others no write bit.
TEST(SettingsTest, FileIsReadableByItsOwnerOnly)
{
    test::TempFolder dir;
    Settings settings(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(settings.load());
    ASSERT_OK(settings.saveAtShutdown());
    const auto permissions = QFileInfo(dir.filePath(QStringLiteral("ZRV2011.INI"))).permissions();
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}

// The section header and the DATABASE key are in small letters, so lookup ignores case. The
// comment line before the section, the untouched PASSWORD and the second section [MAS] must all
// survive the rewrite.
TEST(SettingsTest, ExistingValuesAreReadAndForeignKeysKept)
{
    test::TempFolder dir;
    dir.write(QStringLiteral("ZRV2011.INI"),
              "; kézzel írt megjegyzés\r\n[init]\r\ndatabase=ZRV_TESZT\r\nINTEZM_ID=12\r\nSHOWLAST=1\r\n"
              "PASSWORD=titok\r\nSERVER=db.example:6543\r\nDRIVER=postgres\r\nAUTHENTICATION=SQL\r\n"
              "USERLOGINNAME=kovacs\r\n\r\n[MAS]\r\nX=1\r\n");
    Settings settings(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(settings.load());
    EXPECT_EQ(settings.database, QStringLiteral("ZRV_TESZT"));
    EXPECT_EQ(settings.intezmId, 12);
    EXPECT_TRUE(settings.showLast);
    EXPECT_EQ(settings.password, QStringLiteral("titok"));
    EXPECT_EQ(settings.driver(), DatabaseDriver::Postgres);
    // SQL does not start with W, so the operating-system login is not used.
    EXPECT_FALSE(settings.usesOperatingSystemAuthentication());
    EXPECT_EQ(settings.userLoginName, QStringLiteral("kovacs"));

    settings.intezmId = 15;
    settings.userLoginName = QStringLiteral("nagy");
    ASSERT_OK(settings.saveAtShutdown());
    const QString text = iniText(dir);
    EXPECT_TRUE(text.contains(QStringLiteral("INTEZM_ID=15")));
    EXPECT_TRUE(text.contains(QStringLiteral("USERLOGINNAME=nagy")));
    EXPECT_TRUE(text.contains(QStringLiteral("PASSWORD=titok"))); // never rewritten, never lost
    EXPECT_TRUE(text.contains(QStringLiteral("; kézzel írt megjegyzés")));
    EXPECT_TRUE(text.contains(QStringLiteral("[MAS]\r\nX=1")));
}

// FORMERSCHEMES is false by default and then is not written at exit. A file that sets it to 1 is
// read as true and keeps the key when written back.
TEST(SettingsTest, FormerSchemesAreOffByDefaultAndTheKeyIsKeptWhenWritten)
{
    test::TempFolder dir;
    Settings defaults(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(defaults.load());
    EXPECT_FALSE(defaults.formerSchemes);
    ASSERT_OK(defaults.saveAtShutdown());
    EXPECT_FALSE(iniText(dir).contains(QStringLiteral("FORMERSCHEMES")));

    dir.write(QStringLiteral("ZRV2011.INI"), "[INIT]\r\nDATABASE=ZRV2011\r\nFORMERSCHEMES=1\r\n");
    Settings on(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(on.load());
    EXPECT_TRUE(on.formerSchemes);
    ASSERT_OK(on.saveAtShutdown());
    EXPECT_TRUE(iniText(dir).contains(QStringLiteral("FORMERSCHEMES=1")));
}

struct AuthCase {
    const char *value;
    bool operatingSystem;
};

class AuthenticationTest : public ::testing::TestWithParam<AuthCase> {};

TEST_P(AuthenticationTest, FirstLetterWSelectsTheOperatingSystemLogin)
{
    test::TempFolder dir;
    dir.write(QStringLiteral("ZRV2011.INI"), QByteArray("[INIT]\r\nAUTHENTICATION=") + GetParam().value + "\r\n");
    Settings settings(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(settings.load());
    EXPECT_EQ(settings.usesOperatingSystemAuthentication(), GetParam().operatingSystem) << GetParam().value;
}

// Only the first character counts, in either case. The leading blank of " W" is kept, so that
// value does not select the operating-system login.
INSTANTIATE_TEST_SUITE_P(Values, AuthenticationTest,
                         ::testing::Values(AuthCase{"WINDOWS", true}, AuthCase{"windows", true}, AuthCase{"Win", true},
                                           AuthCase{"w", true}, AuthCase{"SQL", false}, AuthCase{"server", false},
                                           AuthCase{" W", false}));

// With no AUTHENTICATION key the default WINDOWS applies, and it starts with W.
TEST(SettingsTest, MissingAuthenticationMeansOperatingSystemLogin)
{
    test::TempFolder dir;
    Settings settings(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(settings.load());
    EXPECT_TRUE(settings.usesOperatingSystemAuthentication());
}

// A non-numeric integer gives back the caller's default of 9; an empty boolean gives the caller's
// default of false.
TEST(IniFileTest, MalformedNumbersFallBackToTheDefault)
{
    test::TempFolder dir;
    dir.write(QStringLiteral("a.ini"), "[INIT]\nINTEZM_ID=tizenkettő\nSHOWLAST=\n");
    IniFile ini(dir.filePath(QStringLiteral("a.ini")));
    ASSERT_OK(ini.load());
    EXPECT_EQ(ini.readInteger(QStringLiteral("INIT"), QStringLiteral("INTEZM_ID"), 9), 9);
    EXPECT_FALSE(ini.readBool(QStringLiteral("INIT"), QStringLiteral("SHOWLAST"), false));
}

} // namespace

namespace {

// The file is in Windows-1250 and readable by group and others. Load must narrow the permissions
// at once and decode the password and user name. The exit write must keep the unchanged lines byte
// for byte and write the new login name in the same encoding.
TEST(SettingsTest, AWindows1250FileKeepsItsPasswordAndCommentsInItsOwnEncoding)
{
    test::TempFolder dir;
    // Written by an older Windows program: "; Szerver beállítása", password "jelszó"+"ő".
    const QByteArray legacy = "; Szerver be\xE1ll\xEDt\xE1sa\r\n[INIT]\r\nDATABASE=ZRV2011\r\nPASSWORD=jelsz\xF3\xF5\r\n"
                              "USERNAME=kov\xE1" "cs\r\nINTEZM_ID=4\r\n";
    dir.write(QStringLiteral("ZRV2011.INI"), legacy);
    // Group and other read bits are set on purpose, so that the check after load has something to
    // remove.
    QFile::setPermissions(dir.filePath(QStringLiteral("ZRV2011.INI")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Settings settings(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(settings.load());
    // Readable by its owner only as soon as it was read, not only at exit.
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("ZRV2011.INI"))).permissions()
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_EQ(settings.password, QStringLiteral("jelszóő"));
    EXPECT_EQ(settings.userName, QStringLiteral("kovács"));
    EXPECT_EQ(settings.intezmId, 4);

    settings.intezmId = 12;
    settings.userLoginName = QStringLiteral("kovács");
    ASSERT_OK(settings.saveAtShutdown());
    const QByteArray written = dir.read(QStringLiteral("ZRV2011.INI"));
    EXPECT_TRUE(written.startsWith("; Szerver be\xE1ll\xEDt\xE1sa\r\n[INIT]\r\nDATABASE=ZRV2011\r\nPASSWORD=jelsz\xF3\xF5\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("INTEZM_ID=12\r\n"));
    EXPECT_TRUE(written.contains("USERLOGINNAME=kov\xE1" "cs\r\n"));
}

// A login name holding CR LF would add a PASSWORD line. saveAtShutdown reports failure yet still
// writes the other keys, and writeString refuses such a value without storing the key.
TEST(SettingsTest, AValueWithALineBreakIsNotWritten)
{
    test::TempFolder dir;
    Settings settings(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(settings.load());
    settings.userLoginName = QStringLiteral("x\r\nPASSWORD=betört");
    settings.intezmId = 5;
    EXPECT_FALSE(settings.saveAtShutdown().isOk());
    const QString text = iniText(dir);
    EXPECT_FALSE(text.contains(QStringLiteral("betört")));
    EXPECT_TRUE(text.contains(QStringLiteral("INTEZM_ID=5\r\n"))); // the other keys are written

    IniFile ini(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(ini.load());
    EXPECT_FALSE(ini.writeString(QStringLiteral("INIT"), QStringLiteral("SERVER"), QStringLiteral("a\nb")));
    EXPECT_FALSE(ini.contains(QStringLiteral("INIT"), QStringLiteral("SERVER")));
}

// SSLMODE is read as given when DRIVER names Postgres, here in capital letters.
TEST(SettingsTest, SslModeIsReadForPostgres)
{
    test::TempFolder dir;
    dir.write(QStringLiteral("ZRV2011.INI"), "[INIT]\r\nDRIVER=POSTGRES\r\nSSLMODE=verify-full\r\n");
    Settings settings(dir.filePath(QStringLiteral("ZRV2011.INI")));
    ASSERT_OK(settings.load());
    EXPECT_EQ(settings.sslMode, QStringLiteral("verify-full"));
}

} // namespace
