// The eligibility of a Program #3 institution: the activity code, the contract pupils'
// share (70 % passes, below fails) and number (25 passes, 24 fails) at both dates, the
// reasons the report lists, and "Rendben" of the check window switching the failing
// dates' flags off in the scheme module's row.
#include "P3TestDatabase.h"
#include "RecordingDialogs.h"

#include <db/Dataset.h>
#include <schemes/p3/P3Eligibility.h>
#include <schemes/p3/S3TamJogEll.h>

using namespace zorvat;
using zorvat::p3::DateHeadcounts;
using zorvat::p3::Eligibility;
using zorvat::p3::S3TamJogEll;

namespace {

// One date's three headcounts with the expected share, pass results and texts.
struct DateCase {
    DateHeadcounts headcounts;
    // Share in hundredths of a percent: 7000 stands for 70.00 %.
    qint64 hundredths;
    bool ratioPasses;
    bool headcountPasses;
    const char *ratioText;
    const char *headcountText;
};

TEST(EligibilityTest, EachDateChecksTheShareAndTheNumberOfContractPupils)
{
    // The share is contracts / (masters + others + contracts): {10, 5, 35} gives 35 / 50 = 70.00 %
    // and passes, since the bound is 7000 inclusive; the number passes from 25. A zero or negative
    // sum yields a share of 0, and {7000, 1, 16999} gives 16999 / 24000.
    const DateCase cases[] = {
        {{10, 5, 35}, 7000, true, true, "70.00 %", "35 fő"},        // exactly 70 % passes
        {{3, 2, 30}, 8571, true, true, "85.71 %", "30 fő"},
        {{7000, 1, 16999}, 7083, true, true, "70.83 %", "16999 fő"}, // 70.8291.. → 70.83
        {{4, 2, 14}, 7000, true, false, "70.00 %", "14 fő"},
        {{43, 0, 100}, 6993, false, true, "69.93 %", "100 fő"},
        {{3001, 0, 6999}, 6999, false, true, "69.99 %", "6999 fő"},  // 69.99 % fails
        {{0, 0, 25}, 10000, true, true, "100.00 %", "25 fő"},       // 25 passes
        {{0, 0, 24}, 10000, true, false, "100.00 %", "24 fő"},      // 24 fails
        {{0, 0, 0}, 0, false, false, "0.00 %", "0 fő"},             // a zero sum
        {{-5, 0, 5}, 0, false, false, "0.00 %", "5 fő"},            // a sum that is not positive
        // Halves round to even: 1/16 = 6.25 %, 1/32 = 3.125 % → 3.12, 3/32 = 9.375 % → 9.38.
        {{31, 0, 1}, 312, false, false, "3.12 %", "1 fő"},
        {{29, 0, 3}, 938, false, false, "9.38 %", "3 fő"},
    };
    for (const DateCase &c : cases) {
        // Each case is traced by its expected share text, so a failure names the case.
        SCOPED_TRACE(c.ratioText);
        const p3::DateCheck check = Eligibility::checkDate(c.headcounts);
        EXPECT_EQ(check.ratioHundredths, c.hundredths);
        EXPECT_EQ(check.ratioPasses, c.ratioPasses);
        EXPECT_EQ(check.headcountPasses, c.headcountPasses);
        EXPECT_EQ(check.ratioText(), QString::fromUtf8(c.ratioText));
        EXPECT_EQ(check.headcountText(), QString::fromUtf8(c.headcountText));
    }
}

// good is 30 / (5 + 5 + 30) = 75.00 % with 30 pupils and passes both checks.
const DateHeadcounts good{5, 5, 30};
const DateHeadcounts lowShare{10, 5, 34};   // 69.39 %, 34 pupils
const DateHeadcounts few{0, 0, 24};         // 100 %, 24 pupils
const DateHeadcounts boundary{10, 5, 35};   // 70.00 %, 35 pupils

TEST(EligibilityTest, ReasonsNameTheFailingChecksAndTheirDates)
{
    // Each reason is one line ending in CRLF; reasons are joined in the order activity, share,
    // number.
    const QString activity = QStringLiteral("- főtevékenység TEÁOR nem 8042 vagy 8532\r\n");
    const QString share = QStringLiteral("- a tanulószerződéssel rendelkező tanulók (hallgatók) létszám aránya (%1) 70% alatti\r\n");
    const QString number = QStringLiteral("- a tanulószerződéssel rendelkező tanulók (hallgatók) létszáma (%1) nem éri el a 25 főt\r\n");
    // When the same check fails at both dates, one line names both dates joined by " és ".
    const QString both = QStringLiteral("2007.09.15 és 2008.02.15");
    struct Case {
        const char *activity;
        DateHeadcounts first;
        DateHeadcounts second;
        bool offFirst;
        bool offSecond;
        QString reasons;
    };
    // Only 8042 and 8532 pass the activity check; any other code, empty included, switches off
    // both dates, while a failing share or number switches off only the date it fails at.
    const Case cases[] = {
        {"8042", good, good, false, false, QString()},
        {"8532", boundary, boundary, false, false, QString()},
        {"8041", good, good, true, true, activity},
        {"", good, good, true, true, activity},
        {"8042", lowShare, good, true, false, share.arg(QStringLiteral("2007.09.15"))},
        {"8042", good, lowShare, false, true, share.arg(QStringLiteral("2008.02.15"))},
        {"8042", lowShare, lowShare, true, true, share.arg(both)},
        {"8042", few, good, true, false, number.arg(QStringLiteral("2007.09.15"))},
        {"8532", good, few, false, true, number.arg(QStringLiteral("2008.02.15"))},
        {"8532", few, few, true, true, number.arg(both)},
        {"8042", lowShare, few, true, true, share.arg(QStringLiteral("2007.09.15")) + number.arg(QStringLiteral("2008.02.15"))},
        {"9999", {0, 0, 0}, {0, 0, 0}, true, true, activity + share.arg(both) + number.arg(both)},
    };
    for (const Case &c : cases) {
        // The activity code is passed as a Latin-1 string, so an empty char array gives an empty
        // code.
        const Eligibility e = Eligibility::compute(QString::fromLatin1(c.activity), c.first, c.second);
        SCOPED_TRACE(c.reasons.toStdString());
        EXPECT_EQ(e.reasons(), c.reasons);
        // allPass holds exactly when the reasons text is empty.
        EXPECT_EQ(e.allPass(), c.reasons.isEmpty());
        EXPECT_EQ(e.switchesOffFirst(), c.offFirst);
        EXPECT_EQ(e.switchesOffSecond(), c.offSecond);
    }
}

TEST(EligibilityTest, MessagesSayWhichFlagsAreOff)
{
    // The arguments are the two flags after the switch, first date then second; the message names
    // the dates whose flag is false.
    EXPECT_EQ(Eligibility::switchedOffMessage(false, false), QStringLiteral("Támogatásra való jogosultság KIKAPCSOLVA (mindkét időpont)!"));
    EXPECT_EQ(Eligibility::switchedOffMessage(false, true), QStringLiteral("Támogatásra való jogosultság KIKAPCSOLVA (I. félév)!"));
    EXPECT_EQ(Eligibility::switchedOffMessage(true, false), QStringLiteral("Támogatásra való jogosultság KIKAPCSOLVA (II. félév)!"));
    // menuMessage gives text only when both flags are off, and no value when either is still on.
    EXPECT_EQ(S3TamJogEll::menuMessage(false, false),
              std::optional<QString>(QStringLiteral("Az aktuális beállítás NEM JOGOSULT, így nincs szükség ellenőrzésre.")));
    EXPECT_FALSE(S3TamJogEll::menuMessage(true, false).has_value());
    EXPECT_FALSE(S3TamJogEll::menuMessage(false, true).has_value());
}

class EligibilityWindowTest : public test::P3DatabaseTest {
protected:
    // Inserts an institution with its activity code, the three headcounts of each date and both
    // eligibility flags, on unless stated.
    void addInstitution(int id, const char *activity, const DateHeadcounts &first, const DateHeadcounts &second,
                        bool firstOn = true, bool secondOn = true)
    {
        insertInstitution(id, {{QStringLiteral("FT_TEAOR_ID"), QString::fromLatin1(activity)},
                               {QStringLiteral("FT_MLETSZ1"), first.masters},
                               {QStringLiteral("FT_ELETSZ1"), first.others},
                               {QStringLiteral("FT_TLETSZ1"), first.contracts},
                               {QStringLiteral("FT_MLETSZ2"), second.masters},
                               {QStringLiteral("FT_ELETSZ2"), second.others},
                               {QStringLiteral("FT_TLETSZ2"), second.contracts},
                               {QStringLiteral("FT_TAMJOG"), firstOn ? 1 : 0},
                               {QStringLiteral("FT_TAMJOG2"), secondOn ? 1 : 0}});
    }

    /// The module's row of the institution, as the scheme data module keeps it.
    std::unique_ptr<db::Dataset> moduleRow(int id)
    {
        // A dataset with INTEZM as its update table, so edits made on it can be posted.
        auto row = std::make_unique<db::Dataset>(db());
        row->setSql(QStringLiteral("select * from INTEZM where ID=:IntId"));
        row->setUpdateTable(QStringLiteral("INTEZM"));
        row->setParameter(QStringLiteral("IntId"), id);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_OK(row->open());
        return row;
    }

    // Reads both flags straight from the table, independent of any dataset's cached row.
    std::pair<bool, bool> storedFlags(int id)
    {
        return {scalar(QStringLiteral("select FT_TAMJOG from INTEZM where ID=:I"), {{QStringLiteral("I"), id}}).toBool(),
                scalar(QStringLiteral("select FT_TAMJOG2 from INTEZM where ID=:I"), {{QStringLiteral("I"), id}}).toBool()};
    }

    // Records the information messages the window shows, checked after each confirm.
    test::RecordingDialogs m_dialogs;
};

// "Rendben" switches off the flags of the failing checks only, saves them, has the other
// copies re-read and says which are off; with every check passing it changes nothing.
TEST_P(EligibilityWindowTest, RendbenSwitchesOffTheFailingDates)
{
    struct Case {
        const char *activity;
        DateHeadcounts first;
        DateHeadcounts second;
        bool firstOn;
        bool secondOn;
        const char *message;
    };
    const Case cases[] = {
        {"8042", good, good, true, true, nullptr},
        {"8042", good, few, true, false, "Támogatásra való jogosultság KIKAPCSOLVA (II. félév)!"},
        {"8532", boundary, lowShare, true, false, "Támogatásra való jogosultság KIKAPCSOLVA (II. félév)!"},
        {"8042", few, good, false, true, "Támogatásra való jogosultság KIKAPCSOLVA (I. félév)!"},
        {"8042", lowShare, few, false, false, "Támogatásra való jogosultság KIKAPCSOLVA (mindkét időpont)!"},
        {"7412", good, good, false, false, "Támogatásra való jogosultság KIKAPCSOLVA (mindkét időpont)!"},
    };
    // Each case gets a fresh institution ID from 1, so rows of earlier cases do not interfere.
    int id = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(id);
        addInstitution(id, c.activity, c.first, c.second);
        auto row = moduleRow(id);
        int rereads = 0;
        // Cleared per case so only this case's messages are compared.
        m_dialogs.informations.clear();
        {
            // The reread callback counts its calls and succeeds; the block destroys the window
            // before its effects are checked.
            S3TamJogEll window(db(), id, *row, m_dialogs, [&rereads] {
                ++rereads;
                return Status::ok();
            });
            ASSERT_OK(window.open());
            EXPECT_EQ(window.eligibility().allPass(), c.message == nullptr);
            // Confirms the check window, the "Rendben" action.
            ASSERT_OK(window.confirm());
        }
        // The flags are checked both in the table and in the module's row, which must have been
        // updated too.
        EXPECT_EQ(storedFlags(id), std::make_pair(c.firstOn, c.secondOn));
        EXPECT_EQ(row->value(QStringLiteral("FT_TAMJOG")).toBool(), c.firstOn);
        // When a flag is switched off there is exactly one message and one reread; otherwise
        // neither happens.
        if (c.message) {
            EXPECT_EQ(m_dialogs.informations, QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(rereads, 1);
        } else {
            EXPECT_TRUE(m_dialogs.informations.isEmpty());
            EXPECT_EQ(rereads, 0);
        }
        ++id;
    }
}

// A flag already off stays off, and the message speaks of the flags as they are after
// the switch.
TEST_P(EligibilityWindowTest, AFlagAlreadyOffCountsInTheMessage)
{
    // First flag already off, second date failing on number (24 pupils): both end up off.
    addInstitution(7, "8042", good, few, false, true);
    auto row = moduleRow(7);
    // Built without a reread callback, through the constructor that takes none.
    S3TamJogEll window(db(), 7, *row, m_dialogs);
    ASSERT_OK(window.open());
    ASSERT_OK(window.confirm());
    EXPECT_EQ(storedFlags(7), std::make_pair(false, false));
    EXPECT_EQ(m_dialogs.informations, QStringList{QStringLiteral("Támogatásra való jogosultság KIKAPCSOLVA (mindkét időpont)!")});
}

// The window reads the row from the database; a pending edit of the module's row is
// discarded when the window goes.
TEST_P(EligibilityWindowTest, APendingEditIsCancelledWhenTheWindowGoes)
{
    addInstitution(3, "8042", good, good);
    auto row = moduleRow(3);
    {
        S3TamJogEll window(db(), 3, *row, m_dialogs);
        ASSERT_OK(window.open());
        // good gives 30 / 40 = 75.00 % at the first date.
        EXPECT_EQ(window.eligibility().first.ratioText(), QStringLiteral("75.00 %"));
        // An edit of the module's row is left pending while the window is alive.
        ASSERT_OK(row->edit());
        row->setValue(QStringLiteral("FT_TAMJOG"), 0);
    }
    // After the window is gone the edit is cancelled, the old value is back and nothing reached
    // the table.
    EXPECT_FALSE(row->isEditing());
    EXPECT_TRUE(row->value(QStringLiteral("FT_TAMJOG")).toBool());
    EXPECT_EQ(storedFlags(3), std::make_pair(true, true));
}

// Runs the window tests once per database engine.
ZORVAT_INSTANTIATE_ENGINES(EligibilityWindowTest);

} // namespace
