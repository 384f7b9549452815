#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/PasswordHash.h>
#include <core/TextHelpers.h>
#include <session/LoginController.h>

using namespace zorvat;
using namespace zorvat::session;
using Outcome = LoginController::Outcome;

namespace {

class LoginControllerTest : public test::DatabaseTest {
protected:
    Session session;

    void addUser(int id, const QString &login, const QVariant &storedPassword, int right = 0)
    {
        ASSERT_OK(db().insert(QStringLiteral("FELHASZN"), {{QStringLiteral("ID"), id}, {QStringLiteral("NEV"), login.toUpper()},
                                                          {QStringLiteral("LOGINNEV"), login}, {QStringLiteral("JOG"), right},
                                                          {QStringLiteral("ENGEDELYEZETT"), 1}, {QStringLiteral("LOGIN_PWD"), storedPassword}}));
    }
    QString stored(int id)
    {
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
    EXPECT_EQ(login.check(0, QStringLiteral("titok123")), Outcome::Refused); // case-sensitive
    EXPECT_EQ(session.user.id, -1);
    EXPECT_EQ(login.check(0, QStringLiteral("Titok123")), Outcome::Accepted);
    EXPECT_EQ(session.user.id, 1);
    EXPECT_EQ(session.user.loginName, QStringLiteral("fonok"));
    EXPECT_TRUE(session.user.isSupervisor());
}

TEST_P(LoginControllerTest, NoChoiceKeepsTheWindowOpenAndAVanishedNameIsRefused)
{
    addUser(1, QStringLiteral("kovacs"), PasswordHash::hash(QStringLiteral("alma")));
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    EXPECT_EQ(login.check(-1, QStringLiteral("alma")), Outcome::NoSelection);
    ASSERT_OK(db().execute(QStringLiteral("delete from FELHASZN")));
    EXPECT_EQ(login.check(0, QStringLiteral("alma")), Outcome::Refused);
}

TEST_P(LoginControllerTest, PreselectsTheLoginOfTheSettingsOnlyWhenItExists)
{
    addUser(1, QStringLiteral("fonok"), QVariant());
    addUser(2, QStringLiteral("kovacs"), QVariant());
    session.user.loginName = QStringLiteral("kovacs");
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    EXPECT_EQ(login.preselectedIndex(), 1);
    session.user.loginName = QStringLiteral("senki");
    EXPECT_EQ(login.preselectedIndex(), -1);
}

TEST_P(LoginControllerTest, TheOldStoredFormIsAcceptedOnceAndReplacedByAHash)
{
    addUser(1, QStringLiteral("regi"), strToHex(QStringLiteral("abcd")) + QStringLiteral("  "));
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    EXPECT_EQ(login.check(0, QStringLiteral("ABCD")), Outcome::Refused);
    EXPECT_FALSE(PasswordHash::isHash(stored(1)));
    EXPECT_EQ(login.check(0, QStringLiteral("abcd")), Outcome::Accepted);
    ASSERT_OK(login.upgradeStatus());
    EXPECT_TRUE(PasswordHash::isHash(stored(1)));
    EXPECT_TRUE(PasswordHash::verify(stored(1), QStringLiteral("abcd")));
    EXPECT_EQ(login.check(0, QStringLiteral("abcd")), Outcome::Accepted);
}

TEST_P(LoginControllerTest, ABlankOrMissingStoredPasswordMeansAnEmptyOne)
{
    addUser(1, QStringLiteral("ures"), QVariant());
    addUser(2, QStringLiteral("szokoz"), QStringLiteral("          "));
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    EXPECT_EQ(login.check(0, QStringLiteral("x")), Outcome::Refused);
    EXPECT_EQ(login.check(0, QString()), Outcome::Accepted);
    EXPECT_EQ(login.check(1, QString()), Outcome::Accepted);
}

TEST_P(LoginControllerTest, PasswordsLongerThanTheFieldAreRefused)
{
    addUser(1, QStringLiteral("hosszu"), PasswordHash::hash(QStringLiteral("123456789")));
    addUser(2, QStringLiteral("nyolc"), PasswordHash::hash(QStringLiteral("12345678")));
    LoginController login(db(), session);
    ASSERT_OK(login.open());
    EXPECT_EQ(login.check(0, QStringLiteral("123456789")), Outcome::Refused);
    EXPECT_EQ(login.check(1, QStringLiteral("12345678")), Outcome::Accepted);
}

ZORVAT_INSTANTIATE_ENGINES(LoginControllerTest);

} // namespace
