/*
 * Checks how ServiceSettings reads the FTP and expert-register keys of an INI section. It covers
 * defaults, the accepted spellings of the TLS mode, trimming and bounds. It also checks that the
 * exit write of Settings leaves these keys as they were in the file. Each reading test writes a
 * throwaway file, loads it through IniFile and reads the section named INIT.
 */
#include <core/IniFile.h>
#include <core/ServiceSettings.h>
#include <core/Settings.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zorvat;

namespace {

// Writes `init` below an [INIT] header into a temporary ZRV2011.INI, loads it and returns what
// ServiceSettings reads from it. The temporary folder is removed on return, after the settings
// have been read.
ServiceSettings read(const QByteArray &init)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZRV2011.INI"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("[INIT]\n" + init);
    f.close();
    IniFile ini(path);
    (void)ini.load();
    return ServiceSettings::read(ini, QStringLiteral("INIT"));
}

// With an empty section every field falls back: the FTP login comes from builtInFtp, TLS is off,
// both timeouts are 30 seconds, there are four parallel register requests and no register server.
TEST(ServiceSettingsTest, DefaultsWhenTheFileHasNone)
{
    const ServiceSettings s = read("");
    const FtpSettings builtIn = ServiceSettings::builtInFtp();
    EXPECT_EQ(s.ftp.host, builtIn.host);
    EXPECT_EQ(s.ftp.user, builtIn.user);
    EXPECT_EQ(s.ftp.password, builtIn.password);
    EXPECT_EQ(s.ftp.tls, FtpSettings::Tls::Off);
    EXPECT_EQ(s.ftp.timeoutSeconds, 30);
    EXPECT_TRUE(s.expertRegister.server.isEmpty());
    EXPECT_EQ(s.expertRegister.parallelRequests, 4);
    EXPECT_EQ(s.expertRegister.timeoutSeconds, 30);
}

struct TlsCase {
    const char *value;
    FtpSettings::Tls tls;
};

class FtpTlsSettingTest : public ::testing::TestWithParam<TlsCase> {};

TEST_P(FtpTlsSettingTest, ReadsTheMode)
{
    EXPECT_EQ(read(QByteArray("FTPTLS=") + GetParam().value + "\n").ftp.tls, GetParam().tls);
}

// Numbers, words and mixed case are all accepted: 0 and off give Off, try gives Try, and 1,
// Required and on all give Required.
INSTANTIATE_TEST_SUITE_P(Cases, FtpTlsSettingTest,
                         ::testing::Values(TlsCase{"0", FtpSettings::Tls::Off}, TlsCase{"off", FtpSettings::Tls::Off},
                                           TlsCase{"try", FtpSettings::Tls::Try}, TlsCase{"1", FtpSettings::Tls::Required},
                                           TlsCase{"Required", FtpSettings::Tls::Required},
                                           TlsCase{"on", FtpSettings::Tls::Required}));

// The blanks around the host are trimmed while the blank inside the password stays. A timeout of 0
// is raised to 1, 1000 parallel requests are cut to 64, and a register timeout of 5 is kept.
TEST(ServiceSettingsTest, ValuesOfTheFileWinAndAreKeptInBounds)
{
    const ServiceSettings s = read("FTPHOST= ftp.example:2121 \nFTPUSER=u\nFTPPASSWORD=p w\nFTPTIMEOUT=0\n"
                                   "NEVJEGYZEKSZERVER=http://reg.example\nNEVJEGYZEKPARHUZAMOS=1000\nNEVJEGYZEKIDOKORLAT=5\n");
    EXPECT_EQ(s.ftp.host, QStringLiteral("ftp.example:2121"));
    EXPECT_EQ(s.ftp.user, QStringLiteral("u"));
    EXPECT_EQ(s.ftp.password, QStringLiteral("p w"));
    EXPECT_EQ(s.ftp.timeoutSeconds, 1);
    EXPECT_EQ(s.expertRegister.server, QStringLiteral("http://reg.example"));
    EXPECT_EQ(s.expertRegister.parallelRequests, 64);
    EXPECT_EQ(s.expertRegister.timeoutSeconds, 5);
}

// The password changed in memory must not reach the file. Keys that were never in it, FTPHOST and
// the NEVJEGYZEK ones, must not be added by the exit write.
TEST(ServiceSettingsTest, TheSettingsWrittenAtExitLeaveTheServiceKeysAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZRV2011.INI"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("[INIT]\nDATABASE=ZRV2011\nFTPPASSWORD=titok\n");
    f.close();
    Settings settings(path);
    ASSERT_TRUE(settings.load().isOk());
    EXPECT_EQ(settings.service.ftp.password, QStringLiteral("titok"));
    settings.service.ftp.password = QStringLiteral("changed in memory");
    ASSERT_TRUE(settings.saveAtShutdown().isOk());
    QFile back(path);
    back.open(QIODevice::ReadOnly);
    const QByteArray text = back.readAll();
    EXPECT_TRUE(text.contains("FTPPASSWORD=titok")) << text.toStdString();
    EXPECT_FALSE(text.contains("changed in memory"));
    EXPECT_FALSE(text.contains("FTPHOST"));
    EXPECT_FALSE(text.contains("NEVJEGYZEK"));
}

} // namespace
