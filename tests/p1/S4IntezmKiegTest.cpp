/*
 * Tests the window S4IntezmKieg, which edits the institution's INTEZM row, and the two amounts it
 * shows: the support ratio and the per-head support. The pure functions are checked on tables of
 * values. The window tests write a consistent INTEZM row, open the window already editing, and
 * press its OK or cancel button. OK runs the save checks in a fixed order and asks one question;
 * on Yes it writes the row, calls the refresh callback once and requests the window's close. A
 * refusal, or any other answer, writes nothing and keeps the window editing.
 */
#include "P1WindowTest.h"

#include <schemes/p1/P1Codes.h>
#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/S4IntezmKieg.h>

#include <QDate>

using namespace zorvat;
using namespace zorvat::p1;

namespace {

// --- The computed amounts ----------------------------------------------------------------

struct RatioCase {
    double support, assets;
    QVariant ratio;
};

TEST(SupportRatio, PercentWithTwoDecimalsRoundedHalfToEven)
{
    // Support / assets × 100, rounded to hundredths with halves to even. 1000000/3000000 gives
    // 33.333… → 33.33, and 3/20000 gives 0.015 → 0.02. Zero assets give no ratio; zero support
    // gives 0.
    const RatioCase cases[] = {
        {1500000, 2000000, 75.0},
        {1000000, 3000000, 33.33},
        {2000000, 3000000, 66.67},
        {3, 20000, 0.02}, // 1.5 hundredths: to the even 2
        {1, 20000, 0.0},  // 0.5 hundredths: to the even 0
        {1500000, 0, QVariant()},
        {0, 2000000, 0.0},
    };
    for (const RatioCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.support << " / " << c.assets);
        const QVariant ratio = supportRatio(c.support, c.assets);
        EXPECT_EQ(ratio.isNull(), c.ratio.isNull());
        if (!c.ratio.isNull())
            EXPECT_DOUBLE_EQ(ratio.toDouble(), c.ratio.toDouble());
    }
}

struct PerHeadCase {
    // Here the heads are a double and the result is a QVariant, null for zero heads or for a
    // contract other than 2005.
    double support, heads;
    bool is2005;
    QVariant perHead;
};

TEST(PerHeadSupport, OnlyFor2005ContractsWithHeadcount)
{
    // 1000001/2 = 500000.5 rounds to the even 500000, and 1000003/2 = 500001.5 to the even 500002.
    const PerHeadCase cases[] = {
        {1000000, 3, true, 333333.0},
        {1000001, 2, true, 500000.0}, // half: to the even
        {1000003, 2, true, 500002.0},
        {1000000, 0, true, QVariant()},
        {1000000, 4, false, QVariant()},
    };
    for (const PerHeadCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.support << " / " << c.heads << (c.is2005 ? " 2005" : ""));
        const QVariant perHead = perHeadSupport(c.support, c.heads, c.is2005);
        EXPECT_EQ(perHead.isNull(), c.perHead.isNull());
        if (!c.perHead.isNull())
            EXPECT_DOUBLE_EQ(perHead.toDouble(), c.perHead.toDouble());
    }
}

// --- The window ------------------------------------------------------------------------------

class S4IntezmKiegTest : public test::P1WindowTest {
protected:
    void SetUp() override
    {
        P1WindowTest::SetUp();
        // Created once per test; every window built below holds a reference to it.
        module = std::make_unique<P1DataModule>(db(), dialogs);
    }

    // A consistent row: 2 000 000 purchased and accepted, 1 500 000 support, 500 000 own
    // contribution of which 500 000 committed, activated inside the project.
    void writeInstitution(QVariantMap changes = {})
    {
        // In the base row, support 1500000 plus own 500000 equals the purchase of 2000000, the
        // accepted value equals the purchase, and the activation lies inside the 2009 project.
        // Every save check therefore passes.
        QVariantMap v{{QStringLiteral("DT_BESZERZESZKERTEK"), 2000000.0},
                      {QStringLiteral("DT_ELFOGESZKERTEK"), 2000000.0},
                      {QStringLiteral("DT_ELFOGOSSZ"), 1500000.0},
                      {QStringLiteral("DT_ONRESZOSSZ"), 500000.0},
                      {QStringLiteral("DT_SZERZONRESZOSSZ"), 500000.0},
                      {QStringLiteral("DT_TAMTANLETSZ"), 30},
                      {QStringLiteral("PROJK4"), dateValue(QDate(2009, 1, 1))},
                      {QStringLiteral("PROJV4"), dateValue(QDate(2009, 12, 31))},
                      {QStringLiteral("DT_UTAKTIVDAT"), dateValue(QDate(2009, 6, 30))}};
        // Overrides replace base values. QDate overrides go through dateValue like the base dates,
        // while an empty QVariant stays null.
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            v.insert(it.key(), it->typeId() == QMetaType::QDate ? dateValue(it->toDate()) : *it);
        QStringList sets;
        // Each column binds to a parameter of its own name, so one update writes every value.
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            sets << QStringLiteral("%1=:%1").arg(it.key());
        // The key is added after the SET list is built, so ID itself is never assigned.
        v.insert(QStringLiteral("IntId"), kInstitution);
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set %1 where ID=:IntId").arg(sets.join(QStringLiteral(", "))), v));
    }

    std::unique_ptr<S4IntezmKieg> window()
    {
        // Counts each call of the refresh callback and reports success.
        return std::make_unique<S4IntezmKieg>(db(), session, dialogs, *module, [this] {
            ++institutionRefreshes;
            return Status::ok();
        });
    }

    QVariant stored(const char *column)
    {
        // Reads the stored row directly, showing what a save did or did not write.
        return scalar(QStringLiteral("select %1 from INTEZM where ID=%2").arg(QString::fromLatin1(column)).arg(kInstitution));
    }

    std::unique_ptr<P1DataModule> module;
    int institutionRefreshes = 0;
};

// The checks of "Rendben" in their order, each case one row as the window opens with it.
struct SaveCase {
    const char *name;
    ContractFlags flags;
    QVariantMap row;
    const char *refusal; // nullptr: saved
};

TEST_P(S4IntezmKiegTest, SaveChecks)
{
    const QVariant noDate;
    // Each row breaks one rule while every check before it still holds, so the first refusal is
    // the expected one. Both project boundaries count as inside, and a missing project end refuses
    // like a date outside. 'no own contribution' keeps support + own at 2000000, so only that
    // check can fail. The last two rows compare purchase − accepted with own − committed: 200000 >
    // 100000 refuses, 100000 <= 100000 saves. A 2008 contract accepts zero contributions.
    const SaveCase cases[] = {
        {"consistent row", {}, {}, nullptr},
        {"no last activation", {}, {{"DT_UTAKTIVDAT", noDate}}, "Az utolsó aktiválás dátumát kötelező kitölteni!"},
        {"activation on the first day", {}, {{"DT_UTAKTIVDAT", QDate(2009, 1, 1)}}, nullptr},
        {"activation on the last day", {}, {{"DT_UTAKTIVDAT", QDate(2009, 12, 31)}}, nullptr},
        {"activation before the project", {}, {{"DT_UTAKTIVDAT", QDate(2008, 12, 31)}},
         "Az utolsó aktiválás nem a projekt időszakába esik!"},
        {"activation after the project", {}, {{"DT_UTAKTIVDAT", QDate(2010, 1, 1)}},
         "Az utolsó aktiválás nem a projekt időszakába esik!"},
        {"project without an end", {}, {{"PROJV4", noDate}}, "Az utolsó aktiválás nem a projekt időszakába esik!"},
        {"accepted assets above purchased", {}, {{"DT_ELFOGESZKERTEK", 2100000.0}},
         "Az elfogadott eszközérték nem lehet nagyobb mint a beszerzett!"},
        {"support and own contribution short of the purchase", {}, {{"DT_ONRESZOSSZ", 400000.0}},
         "Az beszerzett eszközérték nem egyezik meg az elfogadott támogatás és az önrész közös összegével!"},
        {"no own contribution", {}, {{"DT_ELFOGOSSZ", 2000000.0}, {"DT_ONRESZOSSZ", 0.0}}, "Az önrész összege hibás!"},
        {"no committed contribution", {}, {{"DT_SZERZONRESZOSSZ", 0.0}}, "Az vállalt önrész összege hibás!"},
        {"2008: zero contributions accepted", {.is2008 = true},
         {{"DT_ELFOGOSSZ", 2000000.0}, {"DT_ONRESZOSSZ", 0.0}, {"DT_SZERZONRESZOSSZ", 0.0}}, nullptr},
        {"rejected assets beyond the spare contribution", {},
         {{"DT_ELFOGESZKERTEK", 1800000.0}, {"DT_SZERZONRESZOSSZ", 400000.0}},
         "Nem teljesül a (Beszerzett eszközérték-Elfogadott eszközérték)<=(Saját forrás-Vállalt saját forrás) összefüggés!"},
        {"rejected assets within the spare contribution", {},
         {{"DT_ELFOGESZKERTEK", 1900000.0}, {"DT_SZERZONRESZOSSZ", 400000.0}}, nullptr},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        writeInstitution(c.row);
        // The ratio is nulled, so a non-null DT_TAMARANY afterwards shows that the save wrote the
        // row.
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set DT_TAMARANY=NULL where ID=:IntId"), {{QStringLiteral("IntId"), kInstitution}}));
        session.flags = c.flags;
        dialogs.questions.clear();
        institutionRefreshes = 0;
        auto w = window();
        bool closed = false;
        // Holds the flag of the close request; it stays false when no request is emitted.
        QObject::connect(w.get(), &forms::DataEntryController::windowCloseRequested, [&closed](bool ok) { closed = ok; });
        ASSERT_OK(w->open());
        ASSERT_TRUE(w->isEditing());
        Status s = w->trigger(S4IntezmKieg::okButton);
        if (c.refusal) {
            EXPECT_EQ(s.message(), QString::fromUtf8(c.refusal));
            EXPECT_TRUE(w->isEditing());
            // A refusal comes before the confirmation question, so nothing was asked.
            EXPECT_TRUE(dialogs.questions.isEmpty());
            EXPECT_TRUE(stored("DT_TAMARANY").isNull()) << "nothing is written";
            EXPECT_FALSE(closed);
        } else {
            ASSERT_OK(s);
            EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Minden adat megfelelő?")});
            EXPECT_FALSE(stored("DT_TAMARANY").isNull()) << "the ratio is saved";
            EXPECT_EQ(institutionRefreshes, 1);
            EXPECT_TRUE(closed);
        }
    }
}

TEST_P(S4IntezmKiegTest, OnlyYesSaves)
{
    writeInstitution();
    // One queued answer per window answers the single question. No and Cancel both keep editing
    // and write nothing.
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        dialogs.answers = {answer};
        auto w = window();
        ASSERT_OK(w->open());
        ASSERT_OK(w->trigger(S4IntezmKieg::okButton));
        EXPECT_TRUE(w->isEditing());
        EXPECT_TRUE(stored("DT_TAMARANY").isNull());
    }
}

TEST_P(S4IntezmKiegTest, RatioAndPerHeadSupportFollowTheAmounts)
{
    writeInstitution();
    session.flags.is2005 = true;
    auto w = window();
    ASSERT_OK(w->open());
    // 1500000 / 2000000 = 75 %, and with is2005 set before opening, 1500000 / 30 heads = 50000 per
    // head.
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("DT_TAMARANY")).toDouble(), 75.0);
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("DT_ELLFAJLTAM")).toDouble(), 50000.0);
    ASSERT_OK(w->setEditorValue(QStringLiteral("DT_ELFOGOSSZ"), 1000000));
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("DT_TAMARANY")).toDouble(), 50.0);
    // With support 1000000: 50 %, and 1000000 / 30 = 33333.33, rounded to 33333.
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("DT_ELLFAJLTAM")).toDouble(), 33333.0);
    ASSERT_OK(w->setEditorValue(QStringLiteral("DT_ELFOGESZKERTEK"), QVariant()));
    // Emptying the accepted assets leaves no ratio, as a zero divisor does.
    EXPECT_TRUE(w->value(QStringLiteral("DT_TAMARANY")).isNull());
    // Cancelling keeps nothing of it.
    ASSERT_OK(w->trigger(S4IntezmKieg::cancelButton));
    EXPECT_TRUE(w->requestClose());
    EXPECT_TRUE(stored("DT_TAMARANY").isNull());
    // The stored support is still the base 1500000, not the 1000000 typed.
    EXPECT_DOUBLE_EQ(stored("DT_ELFOGOSSZ").toDouble(), 1500000.0);
}

// What the contract decides when the window opens.
struct ContractCase {
    const char *name;
    ContractFlags flags;
    QVariant direction; // DT_TAMIRANY_ID as the window shows it
    bool directionEditable;
    bool committedEditable;
};

TEST_P(S4IntezmKiegTest, ContractDecidesDirectionAndCommittedContribution)
{
    // A 2005 contract fixes the direction to the trade-group code and a 2008 contract to the trade
    // code, both read-only. A 2008 contract also locks the committed contribution. Any other
    // contract leaves the direction empty and open.
    const ContractCase cases[] = {
        {"2005", {.is2005 = true}, code::directionTradeGroup, false, true},
        {"2008", {.is2008 = true}, code::directionTrade, false, false},
        {"other", {}, QVariant(), true, true},
    };
    writeInstitution();
    for (const ContractCase &c : cases) {
        SCOPED_TRACE(c.name);
        session.flags = c.flags;
        auto w = window();
        ASSERT_OK(w->open());
        EXPECT_EQ(w->value(QStringLiteral("DT_TAMIRANY_ID")).isNull(), c.direction.isNull());
        if (!c.direction.isNull())
            EXPECT_EQ(w->value(QStringLiteral("DT_TAMIRANY_ID")).toInt(), c.direction.toInt());
        EXPECT_EQ(w->isEditable(QStringLiteral("DT_TAMIRANY_ID")), c.directionEditable);
        EXPECT_EQ(w->isEditable(QStringLiteral("DT_SZERZONRESZOSSZ")), c.committedEditable);
        // The computed amounts are never editable, whatever the contract.
        for (const char *computed : {"DT_TAMARANY", "DT_ELLFAJLTAM", "DT_TAMTANLETSZ", "ELLALAPJANJAROTAM", "DT_MAXTAMFO"})
            EXPECT_FALSE(w->isEditable(QString::fromLatin1(computed))) << computed;
        EXPECT_TRUE(w->requestClose());
    }
}

TEST_P(S4IntezmKiegTest, ObjectionQuestionsFollowTheObjection)
{
    writeInstitution();
    auto w = window();
    ASSERT_OK(w->open());
    // The follow-up questions stay closed until VOLTESZR4 records an objection.
    EXPECT_FALSE(w->isEditable(QStringLiteral("VOLTVAL4")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("VOLTESZR4"), true));
    ASSERT_OK(w->setEditorValue(QStringLiteral("VOLTVAL4"), true));
    ASSERT_OK(w->setEditorValue(QStringLiteral("VOLTTMOD4"), true));
    // Withdrawing the objection clears both follow-up answers.
    ASSERT_OK(w->setEditorValue(QStringLiteral("VOLTESZR4"), false));
    EXPECT_FALSE(w->value(QStringLiteral("VOLTVAL4")).toBool());
    EXPECT_FALSE(w->value(QStringLiteral("VOLTTMOD4")).toBool());

    // A modification of the findings implies an answer.
    ASSERT_OK(w->setEditorValue(QStringLiteral("VOLTESZR4"), true));
    // VOLTVAL4 was cleared above and is not ticked again, so the true stored after OK comes from
    // the save itself.
    ASSERT_OK(w->setEditorValue(QStringLiteral("VOLTTMOD4"), true));
    ASSERT_OK(w->trigger(S4IntezmKieg::okButton));
    EXPECT_TRUE(stored("VOLTVAL4").toBool());
    EXPECT_TRUE(stored("VOLTTMOD4").toBool());
}

// Registers the parameterised fixture; gtest runs no TEST_P case of a fixture that is never
// instantiated.
ZORVAT_INSTANTIATE_ENGINES(S4IntezmKiegTest);

} // namespace
