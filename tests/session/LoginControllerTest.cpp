/*
 * The tests cover LoginController against FELHASZN rows whose stored password is a hash, an old
 * hex form, blank or null. An old form is accepted and then replaced by a hash. A blank password
 * forces a new one before the user counts as logged in. Disabled users are refused, and input over
 * eight characters is refused. check() takes an index into loginNames() and writes the user into
 * the Session only on acceptance. legacyPasswordHex, which produces the old form, is checked on
 * its own.
 */
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/PasswordHash.h>
#include <core/TextHelpers.h>
#include <session/LoginController.h>
#include <session/UserAdministration.h>

using namespace zorvat;
using namespace zorvat::session;
using Outcome = LoginController::Outcome;

namespace {

class LoginControllerTest : public test::DatabaseTest {
protected:
    Session session;

    void addUser(int id, const QString &login, const QVariant &storedPassword, int right = 0, bool enabled = true)
    {
        // NEV is the login in upper case. The stored password is written exactly as given, so
        // tests can plant any form.
        ASSERT_OK(db().insert(QStringLiteral("FELHASZN"), {{QStringLiteral("ID"), id}, {QStringLiteral("NEV"), login.toUpper()},
                                                          {QStringLiteral("LOGINNEV"), login}, {QStringLiteral("JOG"), right},
                                                          {QStringLiteral("ENGEDELYEZETT"), enabled ? 1 : 0},
                                                          {QStringLiteral("LOGIN_PWD"), storedPassword}}));
    }
    QString stored(int id)
    {
        // A failed query and a null column both give an empty string.
        auto v = db().scalar(QStringLiteral("select LOGIN_PWD from FELHASZN where ID=:ID"), {{QStringLiteral("ID"), id}});
        return v ? v->toString() : QString();
    }
};

TEST_P(LoginControllerTest, AcceptsTheRightPasswordAndSetsTheCurrentUser)
{
    addUser(1, QStringLiteral("fonok"), PasswordHash::hash(QStringLiteral("Titok123")), 1);
    addUser(2, QStringLiteral("kovacs"), PasswordHash::hash(QStringLiteral("alma")));
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    EXPECT_EQ(login.loginNames(), QStringList({QStringLiteral("fonok"), QStringLiteral("kovacs")}));
    // The comparison is case-sensitive, and a refusal leaves the user id at -1.
    EXPECT_EQ(login.check(0, QStringLiteral("titok123")), Outcome::Refused); // case-sensitive
    EXPECT_EQ(session.user.id, -1);
    EXPECT_EQ(login.check(0, QStringLiteral("Titok123")), Outcome::Accepted);
    EXPECT_EQ(session.user.id, 1);
    EXPECT_EQ(session.user.loginName, QStringLiteral("fonok"));
    // JOG 1 makes the user a supervisor.
    EXPECT_TRUE(session.user.isSupervisor());
}

TEST_P(LoginControllerTest, NoChoiceKeepsTheWindowOpenAndAVanishedNameIsRefused)
{
    addUser(1, QStringLiteral("kovacs"), PasswordHash::hash(QStringLiteral("alma")));
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    EXPECT_EQ(login.check(-1, QStringLiteral("alma")), Outcome::NoSelection);
    ASSERT_OK(db().execute(QStringLiteral("delete from FELHASZN")));
    // check() reads the user again, so a row deleted after open() is refused.
    EXPECT_EQ(login.check(0, QStringLiteral("alma")), Outcome::Refused);
}

TEST_P(LoginControllerTest, PreselectsTheLoginOfTheSettingsOnlyWhenItExists)
{
    addUser(1, QStringLiteral("fonok"), QVariant());
    addUser(2, QStringLiteral("kovacs"), QVariant());
    session.user.loginName = QStringLiteral("kovacs");
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    // The login name is read on each call: "kovacs" gives index 1, and an unknown name gives -1.
    EXPECT_EQ(login.preselectedIndex(), 1);
    session.user.loginName = QStringLiteral("senki");
    EXPECT_EQ(login.preselectedIndex(), -1);
}

TEST_P(LoginControllerTest, TheOldStoredFormIsAcceptedOnceAndReplacedByAHash)
{
    // The old form is the hex of the password followed by padding spaces, and the spaces do not
    // stop it from matching.
    addUser(1, QStringLiteral("regi"), strToHex(QStringLiteral("abcd")) + QStringLiteral("  "));
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    EXPECT_EQ(login.check(0, QStringLiteral("ABCD")), Outcome::Refused);
    EXPECT_FALSE(PasswordHash::isHash(stored(1)));
    EXPECT_EQ(login.check(0, QStringLiteral("abcd")), Outcome::Accepted);
    // upgradeStatus reports whether replacing the old form with a hash after the accepted login
    // worked.
    ASSERT_OK(login.upgradeStatus());
    EXPECT_TRUE(PasswordHash::isHash(stored(1)));
    EXPECT_TRUE(PasswordHash::verify(stored(1), QStringLiteral("abcd")));
    EXPECT_EQ(login.check(0, QStringLiteral("abcd")), Outcome::Accepted);
}

TEST_P(LoginControllerTest, ABlankOrMissingStoredPasswordLetsInOnlyToSetARealOne)
{
    addUser(1, QStringLiteral("ures"), QVariant());
    addUser(2, QStringLiteral("szokoz"), QStringLiteral("          "));
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    // Null and all-space stored values both count as blank. A non-empty password is refused
    // against them, and an empty one asks for a new password.
    EXPECT_EQ(login.check(0, QStringLiteral("x")), Outcome::Refused);
    EXPECT_EQ(login.check(1, QString()), Outcome::NewPasswordRequired);
    EXPECT_EQ(login.check(0, QString()), Outcome::NewPasswordRequired);
    // Not logged in yet, and nothing stored for the empty password.
    EXPECT_EQ(session.user.id, -1);
    EXPECT_TRUE(login.needsNewPassword());
    EXPECT_TRUE(stored(1).isEmpty());

    const QString rule = UserAdministration::passwordRuleMessage();
    // An empty password, three characters, two differing entries, or nine characters all get the
    // rule message, while "abcd" twice passes. So four to eight equal characters are accepted
    // here.
    for (const auto &[password, repeated] : {std::pair{"", ""}, {"abc", "abc"}, {"abcd", "abce"}, {"abcdefghi", "abcdefghi"}}) {
        EXPECT_EQ(login.setNewPassword(QString::fromLatin1(password), QString::fromLatin1(repeated)).message(), rule) << password;
        EXPECT_EQ(session.user.id, -1);
        EXPECT_TRUE(stored(1).isEmpty());
    }
    // The new password goes to the user of the last NewPasswordRequired check, which is index 0,
    // ID 1. Only then does that user count as logged in.
    ASSERT_OK(login.setNewPassword(QStringLiteral("abcd"), QStringLiteral("abcd")));
    EXPECT_EQ(session.user.id, 1);
    EXPECT_FALSE(login.needsNewPassword());
    EXPECT_TRUE(PasswordHash::verify(stored(1), QStringLiteral("abcd")));

    // From now on the empty password is wrong.
    session.user.id = -1;
    EXPECT_EQ(login.check(0, QString()), Outcome::Refused);
    EXPECT_EQ(login.check(0, QStringLiteral("abcd")), Outcome::Accepted);
    // Without a pending login there is nothing to set.
    EXPECT_FALSE(login.setNewPassword(QStringLiteral("efgh"), QStringLiteral("efgh")).isOk());
}

TEST_P(LoginControllerTest, ADisabledUserIsRefusedLikeAWrongPassword)
{
    addUser(1, QStringLiteral("tiltott"), PasswordHash::hash(QStringLiteral("alma1")), 1, false);
    addUser(2, QStringLiteral("regi"), strToHex(QStringLiteral("alma1")), 0, false);
    addUser(3, QStringLiteral("ures"), QVariant(), 0, false);
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    EXPECT_EQ(login.check(0, QStringLiteral("alma1")), Outcome::Refused);
    EXPECT_EQ(login.check(1, QStringLiteral("alma1")), Outcome::Refused);
    EXPECT_EQ(login.check(2, QString()), Outcome::Refused);
    EXPECT_EQ(session.user.id, -1);
    // A refused login leaves the old form unchanged.
    EXPECT_FALSE(PasswordHash::isHash(stored(2))); // no upgrade for a refused login

    ASSERT_OK(db().execute(QStringLiteral("update FELHASZN set ENGEDELYEZETT=1 where ID=1")));
    // The flag is read again at each check, so enabling the row is enough.
    EXPECT_EQ(login.check(0, QStringLiteral("alma1")), Outcome::Accepted);
}

TEST(LegacyPasswordTest, TheOldFormHoldsWindows1250Bytes)
{
    const std::pair<const char *, const char *> cases[] = {
        {"abcd", "61626364"}, {"tűző1", "74FB7AF531"}, {"ŐŰ12", "D5DB3132"}, {"árvíz", "E17276ED7A"}, {"", ""}};
    for (const auto &[password, hex] : cases)
        EXPECT_EQ(legacyPasswordHex(QString::fromUtf8(password)), QString::fromLatin1(hex)) << password;
}

TEST_P(LoginControllerTest, OldPasswordsWithHungarianLettersMatch)
{
    addUser(1, QStringLiteral("tuzo"), QStringLiteral("74FB7AF531"));
    addUser(2, QStringLiteral("oreg"), QStringLiteral("D5DB3132  "));
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    // Similar-looking letters give different bytes, so the look-alike password is refused. The
    // exact one passes and is upgraded to a hash.
    EXPECT_EQ(login.check(0, QStringLiteral("tüzö1")), Outcome::Refused);
    EXPECT_EQ(login.check(0, QStringLiteral("tűző1")), Outcome::Accepted);
    EXPECT_TRUE(PasswordHash::verify(stored(1), QStringLiteral("tűző1")));
    EXPECT_EQ(login.check(1, QStringLiteral("ŐŰ12")), Outcome::Accepted);
}

TEST_P(LoginControllerTest, PasswordsLongerThanTheFieldAreRefused)
{
    addUser(1, QStringLiteral("hosszu"), PasswordHash::hash(QStringLiteral("123456789")));
    addUser(2, QStringLiteral("nyolc"), PasswordHash::hash(QStringLiteral("12345678")));
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    // The nine-character password is refused even though its hash is stored, while eight
    // characters pass.
    EXPECT_EQ(login.check(0, QStringLiteral("123456789")), Outcome::Refused);
    EXPECT_EQ(login.check(1, QStringLiteral("12345678")), Outcome::Accepted);
}

ZORVAT_INSTANTIATE_ENGINES(LoginControllerTest);

} // namespace
