/*
 * Tests UserAdministration against a new database for each test. Each test opens the user list,
 * starts a new or edited row with startNew or startEdit, sets fields through users(), and calls
 * save with the two password entries. The fixture reads the LOGIN_PWD column directly and tries a
 * real login through LoginController. That way every case checks both what was stored and whether
 * it still logs in. PasswordRuleTest reuses the same fixture to run the password rule as a table
 * of cases.
 */
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <core/PasswordHash.h>
#include <session/LoginController.h>
#include <session/UserAdministration.h>

using namespace zorvat;
using namespace zorvat::session;

namespace {

class UserAdministrationTest : public test::DatabaseTest {
protected:
    // Reads the raw LOGIN_PWD value for a login name without going through UserAdministration, so
    // tests see exactly what save wrote. It gives an empty QString when the scalar result is not
    // ok.
    QString storedPassword(const QString &login)
    {
        auto v = db().scalar(QStringLiteral("select LOGIN_PWD from FELHASZN where LOGINNEV=:L"), {{QStringLiteral("L"), login}});
        return v ? v->toString() : QString();
    }
    // Logs in as the program does, on a fresh Session. It gives false when the controller cannot
    // open. The login is turned into its position in loginNames(), so a name missing from the list
    // passes -1 to check.
    bool canLogIn(const QString &login, const QString &password)
    {
        Session session;
        LoginController c(db(), session);
        if (!c.open())
            return false;
        return c.check(int(c.loginNames().indexOf(login)), password) == LoginController::Outcome::Accepted;
    }
};

// A freshly started row should hold the defaults JOG 0, ENGEDELYEZETT true and TMODOSITO false
// before any field is set.
TEST_P(UserAdministrationTest, ANewUserGetsDefaultsAndCanLogInWithThePasswordSet)
{
    UserAdministration admin(db());
    ASSERT_OK(admin.open());
    ASSERT_OK(admin.startNew());
    EXPECT_EQ(admin.users().value(QStringLiteral("JOG")).toInt(), 0);
    EXPECT_TRUE(admin.users().value(QStringLiteral("ENGEDELYEZETT")).toBool());
    EXPECT_FALSE(admin.users().value(QStringLiteral("TMODOSITO")).toBool());
    admin.users().setValue(QStringLiteral("NEV"), QStringLiteral("Új Ellenőr"));
    admin.users().setValue(QStringLiteral("LOGINNEV"), QStringLiteral("uj"));

    // Both entries empty is refused for a new user.
    Status s = admin.save(QString(), QString());
    // The refusal gives the shared rule message and leaves the dataset in Insert state, so the
    // same row can be saved again on the next line.
    EXPECT_EQ(s.message(), UserAdministration::passwordRuleMessage());
    EXPECT_EQ(admin.users().state(), db::DatasetState::Insert);

    ASSERT_OK(admin.save(QStringLiteral("alma1"), QStringLiteral("alma1")));
    EXPECT_EQ(admin.users().value(QStringLiteral("LOGINNEV")).toString(), QStringLiteral("uj"));
    // The stored value is a hash, not the typed text, and canLogIn still accepts the plain
    // password against it.
    EXPECT_TRUE(PasswordHash::isHash(storedPassword(QStringLiteral("uj"))));
    EXPECT_TRUE(canLogIn(QStringLiteral("uj"), QStringLiteral("alma1")));
}

// One row of the password rule table: the first entry, the repeated entry, and whether save should
// succeed.
struct PasswordCase {
    const char *password;
    const char *repeated;
    bool accepted;
};

class PasswordRuleTest : public UserAdministrationTest {};

TEST_P(PasswordRuleTest, FourToEightCharactersRepeatedExactly)
{
    // Lengths 3 and 9 are refused while 4 and 8 pass. A mismatched repeat is refused, and so is a
    // repeat that differs only in letter case, so the comparison is case sensitive.
    const PasswordCase cases[] = {{"abc", "abc", false},     {"abcd", "abcd", true},         {"abcdefgh", "abcdefgh", true},
                                  {"abcdefghi", "abcdefghi", false}, {"abcd", "abce", false}, {"Abcd", "abcd", false}};
    for (const PasswordCase &c : cases) {
        // Each case gets a fresh admin, so a refused row left in Insert state does not carry into
        // the next case.
        UserAdministration admin(db());
        ASSERT_OK(admin.open());
        ASSERT_OK(admin.startNew());
        admin.users().setValue(QStringLiteral("NEV"), QStringLiteral("Teszt"));
        // The login is the password cut to eight characters. For example, "abcdefghi" becomes
        // "abcdefgh", which the earlier accepted case already stored, and "abcd" repeats too.
        // These cases still expect the rule message, so the password rule must be reported before
        // any login clash.
        admin.users().setValue(QStringLiteral("LOGINNEV"), QString::fromUtf8(c.password).left(8));
        const Status s = admin.save(QString::fromUtf8(c.password), QString::fromUtf8(c.repeated));
        // On failure, the output shows both entries and the message save returned.
        EXPECT_EQ(s.isOk(), c.accepted) << c.password << " / " << c.repeated << ": " << s.message().toStdString();
        if (!c.accepted)
            EXPECT_EQ(s.message(), UserAdministration::passwordRuleMessage());
    }
}

// The user is inserted straight into FELHASZN with a known hash of "titok1", so the test can check
// that an edit leaves it untouched.
TEST_P(UserAdministrationTest, EditingWithEmptyEntriesKeepsTheStoredPassword)
{
    const QString hash = PasswordHash::hash(QStringLiteral("titok1"));
    ASSERT_OK(db().insert(QStringLiteral("FELHASZN"), {{QStringLiteral("ID"), 4}, {QStringLiteral("NEV"), QStringLiteral("Régi")},
                                                      {QStringLiteral("LOGINNEV"), QStringLiteral("regi")}, {QStringLiteral("LOGIN_PWD"), hash}}));
    UserAdministration admin(db());
    ASSERT_OK(admin.open());
    ASSERT_OK(admin.startEdit());
    // startEdit is expected to turn an absent TMODOSITO into false rather than leave it null.
    EXPECT_FALSE(admin.users().value(QStringLiteral("TMODOSITO")).isNull()); // a missing flag becomes false
    admin.users().setValue(QStringLiteral("NEV"), QStringLiteral("Régi Rezső"));
    // On an edit, two empty entries keep the stored hash exactly as it was, unlike a new user,
    // where they are refused.
    ASSERT_OK(admin.save(QString(), QString()));
    EXPECT_EQ(storedPassword(QStringLiteral("regi")), hash);
    EXPECT_TRUE(canLogIn(QStringLiteral("regi"), QStringLiteral("titok1")));

    // One entry filled is a change and must follow the rule.
    ASSERT_OK(admin.startEdit());
    // A single filled entry counts as a password change, so the empty repeat fails the rule. The
    // next save, with both entries filled, replaces the hash.
    EXPECT_FALSE(admin.save(QStringLiteral("uj12"), QString()).isOk());
    ASSERT_OK(admin.save(QStringLiteral("uj12"), QStringLiteral("uj12")));
    EXPECT_TRUE(canLogIn(QStringLiteral("regi"), QStringLiteral("uj12")));
}

// With NEV never set, save fails on the name message even though the passwords are valid, and the
// row stays in editing.
TEST_P(UserAdministrationTest, ANameIsRequired)
{
    UserAdministration admin(db());
    ASSERT_OK(admin.open());
    ASSERT_OK(admin.startNew());
    const Status s = admin.save(QStringLiteral("abcd"), QStringLiteral("abcd"));
    EXPECT_EQ(s.message(), QStringLiteral("Kötelező kitöltésű mező! (felhasználó megnevezése)"));
    EXPECT_TRUE(admin.users().isEditing());
}

TEST_P(UserAdministrationTest, TheLoginNameIsRequiredAndBelongsToOneUser)
{
    // A key above the ones the database gives new users.
    ASSERT_OK(db().insert(QStringLiteral("FELHASZN"), {{QStringLiteral("ID"), 40}, {QStringLiteral("NEV"), QStringLiteral("Főnök")},
                                                      {QStringLiteral("LOGINNEV"), QStringLiteral("fonok")},
                                                      {QStringLiteral("LOGIN_PWD"), PasswordHash::hash(QStringLiteral("titok1"))}}));
    // Each case pairs a typed login with the exact message save should give.
    const struct {
        const char *login;
        const char *message; ///< empty: accepted
    } cases[] = {{"", "Kötelező kitöltésű mező! (login név)"},
                 {"   ", "Kötelező kitöltésű mező! (login név)"},
                 {"fonok", "Már van ilyen login nevű felhasználó: fonok"},
                 {"kovacs", ""}};
    // Empty and all-space logins get the same required message, and "fonok" is refused because the
    // inserted row holds it. isEditing must be true exactly when save failed, so a refused row
    // stays open.
    for (const auto &c : cases) {
        UserAdministration admin(db());
        ASSERT_OK(admin.open());
        ASSERT_OK(admin.startNew());
        admin.users().setValue(QStringLiteral("NEV"), QStringLiteral("Új"));
        admin.users().setValue(QStringLiteral("LOGINNEV"), QString::fromUtf8(c.login));
        const Status s = admin.save(QStringLiteral("alma1"), QStringLiteral("alma1"));
        EXPECT_EQ(s.message(), QString::fromUtf8(c.message)) << c.login;
        EXPECT_EQ(admin.users().isEditing(), !s.isOk());
    }
    // A user keeps his own login name when his other data change.
    UserAdministration admin(db());
    ASSERT_OK(admin.open());
    // The existing "fonok" row is re-saved with empty entries. Its own login must not count as a
    // duplicate, and the count stays at one.
    ASSERT_TRUE(admin.users().locate(QStringLiteral("LOGINNEV"), QStringLiteral("fonok")));
    ASSERT_OK(admin.startEdit());
    admin.users().setValue(QStringLiteral("NEV"), QStringLiteral("Főnök Ferenc"));
    ASSERT_OK(admin.save(QString(), QString()));
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from FELHASZN where LOGINNEV='fonok'"))->toInt(), 1);
}

// A LOGIN_PWD made only of spaces counts as no stored password. Empty entries on edit are
// therefore refused with the rule message and the row stays in editing. A valid pair then stores a
// value that PasswordHash::verify accepts.
TEST_P(UserAdministrationTest, AUserWithoutAStoredPasswordMustBeGivenOne)
{
    ASSERT_OK(db().insert(QStringLiteral("FELHASZN"), {{QStringLiteral("ID"), 4}, {QStringLiteral("NEV"), QStringLiteral("Régi")},
                                                      {QStringLiteral("LOGINNEV"), QStringLiteral("regi")},
                                                      {QStringLiteral("LOGIN_PWD"), QStringLiteral("          ")}}));
    UserAdministration admin(db());
    ASSERT_OK(admin.open());
    ASSERT_OK(admin.startEdit());
    EXPECT_EQ(admin.save(QString(), QString()).message(), UserAdministration::passwordRuleMessage());
    EXPECT_TRUE(admin.users().isEditing());
    ASSERT_OK(admin.save(QStringLiteral("alma1"), QStringLiteral("alma1")));
    EXPECT_TRUE(PasswordHash::verify(storedPassword(QStringLiteral("regi")), QStringLiteral("alma1")));
}

TEST_P(UserAdministrationTest, TypingInTheListSearchesTheNames)
{
    const std::pair<int, const char *> users[] = {{1, "Zoltán Zita"}, {2, "Kovács Katalin"}, {3, "Nagy Norbert"}, {12, "Kiss Kornél"}};
    for (const auto &[id, name] : users)
        ASSERT_OK(db().insert(QStringLiteral("FELHASZN"), {{QStringLiteral("ID"), id}, {QStringLiteral("NEV"), QString::fromUtf8(name)},
                                                          {QStringLiteral("LOGINNEV"), QStringLiteral("u%1").arg(id)}}));
    UserAdministration admin(db());
    ASSERT_OK(admin.open());
    // Each typed text moves the current row to a matching NEV, ignoring case. "na" lands on Nagy
    // Norbert (3). "k" matches both Kovács Katalin and Kiss Kornél and lands on 2. "KI" reaches
    // 12. "kovács" also matches the accented letter.
    const std::pair<const char *, int> cases[] = {{"na", 3}, {"k", 2}, {"KI", 12}, {"kovács", 2}};
    for (const auto &[typed, id] : cases) {
        EXPECT_TRUE(admin.search(QString::fromUtf8(typed))) << typed;
        EXPECT_EQ(admin.users().value(QStringLiteral("ID")).toInt(), id) << typed;
    }
    // The key column is not searched, and no match keeps the row.
    EXPECT_FALSE(admin.search(QStringLiteral("1")));
    EXPECT_FALSE(admin.search(QStringLiteral("x")));
    EXPECT_EQ(admin.users().value(QStringLiteral("ID")).toInt(), 2);
}

ZORVAT_INSTANTIATE_ENGINES(UserAdministrationTest);
ZORVAT_INSTANTIATE_ENGINES(PasswordRuleTest);

} // namespace
