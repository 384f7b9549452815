/*
 * Tests the rounding of the support rate and the S2IntezmKieg window, which edits one mode's
 * amounts on the test institution's INTEZM row. The fixture builds a P2DataModule on the test
 * database and opens each window with two stub callbacks. The due-support stub records the mode
 * number and writes 1000 times it into ELLALAPJANJAROTAM. The refresh stub only counts its calls.
 * Close requests are collected from windowCloseRequested, and tests compare the window's values
 * with what the saved helper reads back from the database.
 */
#include "P2TestDatabase.h"

#include <schemes/p2/P2DataModule.h>
#include <schemes/p2/S2IntezmKieg.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

// supportRate gives support as a percentage of accepted use, rounded to two decimals with a tie
// going to the even digit. For example, 1 / 4000 is 0.025 percent, which is 2.5 hundredths, so it
// becomes 0.02. A zero accepted use gives a null QVariant instead of a division.
TEST(SupportRateTest, RoundsToTwoDecimalsHalvesToEven)
{
    struct Case {
        double support;
        double acceptedUse;
        QVariant rate;
    };
    const Case cases[] = {
        {700000, 800000, 87.5}, // the worked example: 87.50
        {1, 3, 33.33},
        {2, 3, 66.67},
        {1, 4000, 0.02},        // 2.5 hundredths: down to the even 2
        {3, 4000, 0.08},        // 7.5 hundredths: up to the even 8
        {0, 800000, 0.0},
        {800000, 800000, 100.0},
        {700000, 0, QVariant()}, // no accepted use: no rate
    };
    for (const Case &c : cases) {
        const QVariant rate = supportRate(c.support, c.acceptedUse);
        if (c.rate.isNull())
            EXPECT_TRUE(rate.isNull()) << c.support << " / " << c.acceptedUse;
        else
            EXPECT_DOUBLE_EQ(rate.toDouble(), c.rate.toDouble()) << c.support << " / " << c.acceptedUse;
    }
}

class S2IntezmKiegTest : public test::P2DatabaseTest {
protected:
    void SetUp() override
    {
        test::P2DatabaseTest::SetUp();
        // The module needs the database the base SetUp opened, so it is built afterwards; TearDown
        // releases it before the base tears that database down.
        module = std::make_unique<P2DataModule>(db(), dialogs);
    }

    void TearDown() override
    {
        module.reset();
        test::P2DatabaseTest::TearDown();
    }

    std::unique_ptr<S2IntezmKieg> openWindow(const P2Mode &mode)
    {
        // The window gets the mode, the database, the session flags, the dialogs recorder, the
        // module and the two stubs; tests that need a different stub construct the window
        // themselves.
        auto w = std::make_unique<S2IntezmKieg>(
            mode, db(), session, dialogs, *module,
            [this](db::Database &database, const P2Mode &m, int institution) -> Status {
                // The recorded numbers show which mode's recalculation ran and how often;
                // program23 records 2.
                dueSupportRuns << m.number();
                // As the real routine: it writes the shared column of the row.
                return database.execute(QStringLiteral("update INTEZM set ELLALAPJANJAROTAM=:V where ID=:Id"),
                                        {{QStringLiteral("V"), 1000 * m.number()}, {QStringLiteral("Id"), institution}});
            },
            [this] {
                // Counts calls only; it does not touch the module's copy of the row.
                ++institutionRefreshes;
                return Status::ok();
            });
        // The window is the connection's context object, so the lambda is disconnected when the
        // window is destroyed.
        QObject::connect(w.get(), &forms::DataEntryController::windowCloseRequested, w.get(),
                         [this](bool accepted) { closeRequests << accepted; });
        // A failed open is reported without stopping, and the window is still returned so later
        // expectations show what state it reached.
        Status s = w->open();
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        EXPECT_TRUE(w->isEditing());
        return w;
    }

    QVariant saved(const QString &column)
    {
        // Reads the column straight from the database, so a test can tell a stored value from one
        // only held in the window's record.
        return scalar(QStringLiteral("select %1 from INTEZM where ID=:Id").arg(column), {{QStringLiteral("Id"), kInstitution}});
    }

    /// Types the amounts (scheme-2 names) in the mode.
    void typeAmounts(S2IntezmKieg &w, const P2Mode &mode, const QVariantMap &amounts)
    {
        // mode.column maps each scheme-2 name to the mode's own column. ASSERT_OK returns only
        // from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as
        // well.
        for (auto it = amounts.cbegin(); it != amounts.cend(); ++it)
            ASSERT_OK(w.setEditorValue(mode.column(it.key()), it.value()));
    }

    std::unique_ptr<P2DataModule> module;
    QList<int> dueSupportRuns;
    QList<bool> closeRequests;
    int institutionRefreshes = 0;
};

// The worked example: passes every check, rate 87.50.
QVariantMap workedExample()
{
    // Every check holds, some with equality. Accepted 800000 is at most submitted 1000000.
    // Submitted equals support 700000 plus own share 300000. Submitted minus accepted, 200000,
    // equals own share minus committed share, 300000 - 100000. The rate is 700000 / 800000 =
    // 87.50.
    return {{QStringLiteral("P2_BESZERZESZKERTEK2"), 1000000}, {QStringLiteral("P2_ELFOGESZKERTEK2"), 800000},
            {QStringLiteral("P2_ELFOGOSSZ2"), 700000},          {QStringLiteral("P2_ONRESZOSSZ2"), 300000},
            {QStringLiteral("P2_SZERZONRESZOSSZ2"), 100000}};
}

TEST_P(S2IntezmKiegTest, OpeningRecalculatesTheDueSupportOfTheModeAndShowsIt)
{
    auto w = openWindow(P2Mode::program23());
    EXPECT_EQ(dueSupportRuns, QList<int>{2});
    // The recalculation is wrapped in a status message, shown once and hidden once.
    EXPECT_EQ(dialogs.statuses, QStringList{QStringLiteral("Arány újraszámítás...")});
    EXPECT_EQ(dialogs.statusHidden, 1);
    // The shared column, shown as the recalculation left it.
    EXPECT_EQ(w->value(QStringLiteral("ELLALAPJANJAROTAM")).toInt(), 2000);
    // A program23 window edits the mode's 31-suffixed columns together with columns such as
    // ELLALAPJANJAROTAM and RESZHELY1, so the program2 column P2_ELFOGOSSZ2 has no editor.
    EXPECT_NE(w->declaration().editor(QStringLiteral("ELLALAPJANJAROTAM")), nullptr);
    EXPECT_NE(w->declaration().editor(QStringLiteral("RESZHELY1")), nullptr);
    EXPECT_NE(w->declaration().editor(QStringLiteral("P2_ELFOGOSSZ31")), nullptr);
    EXPECT_EQ(w->declaration().editor(QStringLiteral("P2_ELFOGOSSZ2")), nullptr);
}

TEST_P(S2IntezmKiegTest, AFailedRecalculationKeepsTheWindowClosed)
{
    // Only the recalculation callback is passed, and it fails; open must hand back its error
    // unchanged.
    S2IntezmKieg w(P2Mode::program2(), db(), session, dialogs, *module,
                   [](db::Database &, const P2Mode &, int) -> Status { return Error{QStringLiteral("Hiba")}; });
    EXPECT_EQ(w.open().message(), QStringLiteral("Hiba"));
    // The status message is hidden even when the recalculation fails.
    EXPECT_EQ(dialogs.statusHidden, 1);
}

TEST_P(S2IntezmKiegTest, TheRateFollowsTheAmounts)
{
    // With isOTV2 the committed own share editor is enabled, so the whole worked example can be
    // typed through the editors.
    session.flags.isOTV2 = true;
    const P2Mode mode = P2Mode::program2();
    auto w = openWindow(mode);
    ASSERT_NO_FATAL_FAILURE(typeAmounts(*w, mode, workedExample()));
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("P2_TAMARANY2")).toDouble(), 87.5);
    // A change made through the record still reruns the rate: zero accepted use makes supportRate
    // null, and the window shows null.
    ASSERT_TRUE(w->record().setValue(QStringLiteral("P2_ELFOGESZKERTEK2"), 0));
    EXPECT_TRUE(w->value(QStringLiteral("P2_TAMARANY2")).isNull());
}

struct AmountCase {
    const char *name;
    QVariantMap changes; ///< on top of the worked example
    bool isOTV2;
    QString message; ///< empty: saved
};

// The checks run in order and only the first failure's message is returned, so
// FirstFailingCheckWins breaks the first two checks and expects the first. In
// OwnShareMarginTooSmall, submitted 1000000 minus accepted 600000 is 400000, which is above own
// share 300000 minus committed 200000.
const AmountCase kAmountCases[] = {
    {"WorkedExamplePasses", {}, false, {}},
    {"WorkedExamplePassesForOTV", {}, true, {}},
    {"AcceptedAboveSubmitted", {{"P2_ELFOGESZKERTEK2", 1100000}}, false,
     QStringLiteral("Az elfogadott felhasználás nem lehet nagyobb mint a beszerzett!")},
    {"SubmittedNotSupportPlusOwnShare", {{"P2_ONRESZOSSZ2", 250000}}, false,
     QStringLiteral("Az beszerzett felhasználás nem egyezik meg az elfogadott támogatás és az önrész közös összegével!")},
    {"OwnShareMarginTooSmall", {{"P2_ELFOGESZKERTEK2", 600000}, {"P2_SZERZONRESZOSSZ2", 200000}}, true,
     QStringLiteral("Nem teljesül a (Benyújtott felhaszálás-Elfogadott felhasználás)<=(Saját forrás-Vállalt saját forrás) "
                    "összefüggés!")},
    // With the submitted value equal to support + own share, the third check already
    // requires support + committed share <= accepted use: the OTV check never fails first.
    {"SupportPlusCommittedAboveAcceptedForOTV", {{"P2_ELFOGESZKERTEK2", 750000}}, true,
     QStringLiteral("Nem teljesül a (Benyújtott felhaszálás-Elfogadott felhasználás)<=(Saját forrás-Vállalt saját forrás) "
                    "összefüggés!")},
    {"LowerAcceptedUsePassesWithoutCommittedShare", {{"P2_ELFOGESZKERTEK2", 750000}}, false, {}},
    {"FirstFailingCheckWins", {{"P2_ELFOGESZKERTEK2", 1100000}, {"P2_ONRESZOSSZ2", 250000}}, false,
     QStringLiteral("Az elfogadott felhasználás nem lehet nagyobb mint a beszerzett!")},
};

TEST_P(S2IntezmKiegTest, RendbenChecksTheAmountsInOrder)
{
    // Each case runs in both modes against the mode's own columns.
    for (const P2Mode mode : {P2Mode::program2(), P2Mode::program23()}) {
        for (const AmountCase &c : kAmountCases) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode.number()));
            // Resetting the flags keeps one case's isOTV2 from carrying into the next.
            session.flags = {};
            session.flags.isOTV2 = c.isOTV2;
            // Nothing an earlier case saved.
            ASSERT_OK(db().execute(QStringLiteral("update INTEZM set %1=null, %2=null, %3=null where ID=:Id")
                                       .arg(mode.column(QStringLiteral("P2_BESZERZESZKERTEK2")),
                                            mode.column(QStringLiteral("P2_TAMARANY2")),
                                            mode.column(QStringLiteral("P2_SZERZONRESZOSSZ2"))),
                                   {{QStringLiteral("Id"), kInstitution}}));
            auto w = openWindow(mode);
            QVariantMap amounts = workedExample();
            // Without the OTV contract the committed share is left out. The third check then
            // compares 200000 with the whole own share of 300000.
            if (!c.isOTV2)
                amounts.remove(QStringLiteral("P2_SZERZONRESZOSSZ2"));
            for (auto it = c.changes.cbegin(); it != c.changes.cend(); ++it)
                amounts.insert(it.key(), it.value());
            if (!c.isOTV2 && amounts.contains(QStringLiteral("P2_SZERZONRESZOSSZ2"))) {
                // Closed for other contracts: stored directly.
                ASSERT_TRUE(w->record().setValue(mode.column(QStringLiteral("P2_SZERZONRESZOSSZ2")),
                                                 amounts.take(QStringLiteral("P2_SZERZONRESZOSSZ2"))));
            }
            ASSERT_NO_FATAL_FAILURE(typeAmounts(*w, mode, amounts));
            closeRequests.clear();
            dialogs.questions.clear();
            Status s = w->trigger(S2IntezmKieg::okButton);
            const QString submitted = mode.column(QStringLiteral("P2_BESZERZESZKERTEK2"));
            // Accepted: one confirmation question, then a close request with true, and the
            // submitted amount and a rate are stored.
            if (c.message.isEmpty()) {
                ASSERT_OK(s);
                EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Minden adat megfelelő?")});
                EXPECT_EQ(closeRequests, QList<bool>{true});
                EXPECT_EQ(saved(submitted).toInt(), 1000000);
                EXPECT_FALSE(saved(mode.column(QStringLiteral("P2_TAMARANY2"))).isNull());
            } else {
                // Refused: the amount checks run before the confirmation, so no question is asked.
                // The window stays in editing, and the typed amount is held in the record but not
                // stored.
                EXPECT_EQ(s.message(), c.message);
                EXPECT_TRUE(dialogs.questions.isEmpty());
                EXPECT_TRUE(w->isEditing());
                EXPECT_TRUE(closeRequests.isEmpty());
                EXPECT_TRUE(saved(submitted).isNull());
                EXPECT_EQ(w->value(submitted).toInt(), 1000000);
            }
            // Each window is closed before the next case opens another on the same row.
            w->requestClose();
        }
    }
}

// The committed own share is editable only under the OTV contract; the flag is changed between two
// windows of the same mode.
TEST_P(S2IntezmKiegTest, CommittedOwnShareOnlyForOTV)
{
    auto w = openWindow(P2Mode::program2());
    EXPECT_FALSE(w->isEnabled(QStringLiteral("P2_SZERZONRESZOSSZ2")));
    w->requestClose();
    session.flags.isOTV2 = true;
    auto v = openWindow(P2Mode::program2());
    EXPECT_TRUE(v->isEnabled(QStringLiteral("P2_SZERZONRESZOSSZ2")));
}

TEST_P(S2IntezmKiegTest, RemarksRuleAndTheAnswerOfAModification)
{
    const P2Mode mode = P2Mode::program23();
    // The three boxes start ticked so that unticking VOLTESZR31 shows both dependants being closed
    // and cleared.
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set VOLTESZR31=1, VOLTTMOD31=1, VOLTVAL31=1 where ID=:Id"),
                           {{QStringLiteral("Id"), kInstitution}}));
    auto w = openWindow(mode);
    EXPECT_TRUE(w->isEnabled(QStringLiteral("VOLTTMOD31")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("VOLTESZR31"), false));
    EXPECT_FALSE(w->isEnabled(QStringLiteral("VOLTTMOD31")));
    EXPECT_FALSE(w->isEnabled(QStringLiteral("VOLTVAL31")));
    EXPECT_FALSE(w->value(QStringLiteral("VOLTTMOD31")).toBool());
    EXPECT_FALSE(w->value(QStringLiteral("VOLTVAL31")).toBool());

    // A modification without an answer is answered on "Rendben".
    ASSERT_OK(w->setEditorValue(QStringLiteral("VOLTESZR31"), true));
    ASSERT_OK(w->setEditorValue(QStringLiteral("VOLTTMOD31"), true));
    // Ticking the modification does not tick its answer in the window; VOLTVAL31 is only filled
    // when Rendben saves.
    EXPECT_FALSE(w->value(QStringLiteral("VOLTVAL31")).toBool());
    // These amounts pass every check: accepted equals submitted, which equals the support with no
    // own share.
    ASSERT_NO_FATAL_FAILURE(typeAmounts(*w, mode, {{QStringLiteral("P2_BESZERZESZKERTEK2"), 1000},
                                                   {QStringLiteral("P2_ELFOGESZKERTEK2"), 1000},
                                                   {QStringLiteral("P2_ELFOGOSSZ2"), 1000}}));
    ASSERT_OK(w->trigger(S2IntezmKieg::okButton));
    EXPECT_EQ(saved(QStringLiteral("VOLTVAL31")).toInt(), 1);
    // The program2 counterpart keeps 0, so the answer goes only to the open mode's column.
    EXPECT_EQ(saved(QStringLiteral("VOLTVAL2")).toInt(), 0);
}

TEST_P(S2IntezmKiegTest, MegsemDiscardsAndRendbenRefreshesTheCopies)
{
    // reopenIntezm fills the module's copy of the row, which is checked after the save.
    ASSERT_OK(module->reopenIntezm(kInstitution));
    session.flags.isOTV2 = true;
    const P2Mode mode = P2Mode::program2();
    auto w = openWindow(mode);
    ASSERT_OK(w->setEditorValue(QStringLiteral("HELLHELY2"), QStringLiteral("Eldobott")));
    // Megsem requests a close with false and writes nothing.
    ASSERT_OK(w->trigger(S2IntezmKieg::cancelButton));
    EXPECT_EQ(closeRequests, QList<bool>{false});
    w->requestClose();
    EXPECT_TRUE(saved(QStringLiteral("HELLHELY2")).isNull());

    auto v = openWindow(mode);
    ASSERT_NO_FATAL_FAILURE(typeAmounts(*v, mode, workedExample()));
    ASSERT_OK(v->setEditorValue(QStringLiteral("HELLHELY2"), QStringLiteral("Budapest")));
    ASSERT_OK(v->trigger(S2IntezmKieg::okButton));
    // There is one refresh across both windows, and the module's copy then holds the saved place
    // and rate.
    EXPECT_EQ(institutionRefreshes, 1);
    EXPECT_EQ(module->qryIntezm().value(QStringLiteral("HELLHELY2")).toString(), QStringLiteral("Budapest"));
    EXPECT_DOUBLE_EQ(module->qryIntezm().value(QStringLiteral("P2_TAMARANY2")).toDouble(), 87.5);
}

// TEST_P cases run only through an instantiation, and this macro supplies it for the fixture.
ZORVAT_INSTANTIATE_ENGINES(S2IntezmKiegTest);

} // namespace
