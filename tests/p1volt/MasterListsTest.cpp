// The master lists and the supplementary data of Program #1Volt, headless.
#include "P1VoltWindowTest.h"

#include <schemes/p1volt/MasterLists.h>
#include <schemes/p1volt/S1Dolgozo.h>
#include <schemes/p1volt/S1IntezmKieg.h>
#include <schemes/p1volt/SKapcsFejlMegall.h>

namespace zorvat::test {
namespace {

using namespace p1volt;

// Adds a recording opener over the base fixture's dialogs for windows that open other lists.
class MasterListsTest : public P1VoltWindowTest {
protected:
    RecordingOpener opener{dialogs};
};

TEST_P(MasterListsTest, ANewInstructorGetsEightHoursAndTheInstitutionsWorkingDays)
{
    S1Dolgozo w(db(), session, dialogs);
    ASSERT_OK(w.open());
    // The institution's period-0 working days, also used as the default MUNKANAPSZ0 of a new
    // instructor.
    EXPECT_EQ(w.limits().days0, 86);
    ASSERT_OK(w.insert());
    EXPECT_TRUE(w.value(QStringLiteral("MUNKAVISZONY")).toBool());
    EXPECT_FALSE(w.value(QStringLiteral("FOALLASU")).toBool());
    for (int p = 0; p <= 2; ++p)
        EXPECT_EQ(w.value(QStringLiteral("ORAKSZAMA%1").arg(p)).toInt(), 8);
    EXPECT_EQ(w.value(QStringLiteral("MUNKANAPSZ0")).toInt(), 86);
    EXPECT_EQ(w.value(QStringLiteral("MUNKANAPSZ1")).toInt(), 89);
    EXPECT_EQ(w.value(QStringLiteral("MUNKANAPSZ2")).toInt(), 86);
    // Unticking employment zeroes the hours, clears full time and empties the days.
    ASSERT_OK(w.setEditorValue(QStringLiteral("FOALLASU"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("MUNKAVISZONY"), false));
    EXPECT_EQ(w.value(QStringLiteral("ORAKSZAMA1")).toInt(), 0);
    EXPECT_FALSE(w.value(QStringLiteral("FOALLASU")).toBool());
    EXPECT_TRUE(w.value(QStringLiteral("MUNKANAPSZ0")).isNull());
    EXPECT_FALSE(w.isEnabled(QStringLiteral("MUNKANAPSZ0")));
    // Only a name is needed to save once employment is off; the empty days are not checked.
    ASSERT_OK(w.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Kiss Péter")));
    ASSERT_OK(w.post());
}

TEST_P(MasterListsTest, InstructorDayChecks)
{
    struct Case {
        const char *name;
        int capacity;
        int d0, d1, d2;
        const char *message;
    };
    // 100 is over the period-0 limit of 86; all-zero days are refused as well; capacity 3 closes
    // the day editors, so no days are checked. Every refusal focuses MUNKANAPSZ0.
    const Case cases[] = {
        {"within the limits", 1, 80, 60, 86, nullptr},
        {"period 0 above its limit", 1, 100, 60, 50, "Inkonzisztens munkanap adatok!"},
        {"no days at all", 1, 0, 0, 0, "Inkonzisztens munkanap adatok!"},
        {"capacity 3 has no days to check", 3, 0, 0, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        S1Dolgozo w(db(), session, dialogs);
        ASSERT_OK(w.open());
        ASSERT_OK(w.insert());
        ASSERT_OK(w.setEditorValue(QStringLiteral("NEV"), QString::fromUtf8(c.name)));
        ASSERT_OK(w.setEditorValue(QStringLiteral("DOLGMINOS_ID"), c.capacity));
        if (c.capacity != 3) {
            ASSERT_OK(w.setEditorValue(QStringLiteral("MUNKANAPSZ0"), c.d0));
            ASSERT_OK(w.setEditorValue(QStringLiteral("MUNKANAPSZ1"), c.d1));
            ASSERT_OK(w.setEditorValue(QStringLiteral("MUNKANAPSZ2"), c.d2));
        } else {
            EXPECT_FALSE(w.isEnabled(QStringLiteral("MUNKANAPSZ0")));
            EXPECT_EQ(w.value(QStringLiteral("ORAKSZAMA0")).toInt(), 8);
        }
        const Status s = w.post();
        if (c.message) {
            EXPECT_EQ(s.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(w.refusedEditor(), QStringLiteral("MUNKANAPSZ0"));
            // Cancelling the refused row lets the next case insert a fresh one.
            w.cancel();
        } else {
            EXPECT_OK(s);
        }
    }
}

TEST_P(MasterListsTest, ANonDefaultPeriodRefusesAnEmptyChangeStart)
{
    // Moves the institution's reporting period start away from the default, so an empty change
    // start on a new instructor no longer agrees with it.
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set BEVIDOKEZD=:K where ID=7"), {{QStringLiteral("K"), dateValue(QDate(2007, 3, 1))}}));
    S1Dolgozo w(db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_OK(w.insert());
    ASSERT_OK(w.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Új")));
    EXPECT_EQ(w.post().message(), QString::fromUtf8("A változás kezdete nem áll összhangban az intézmény bevallási időszakával!"));
    ASSERT_OK(w.setEditorValue(QStringLiteral("VALTOZASKEZD"), QDate(2007, 3, 1)));
    // The new row got the working days of the shortened period: March 22 + April 21.
    EXPECT_EQ(w.value(QStringLiteral("MUNKANAPSZ0")).toInt(), 43);
    EXPECT_OK(w.post());
}

TEST_P(MasterListsTest, WorkshopSharingOnlyWhenAccounted)
{
    forms::DataEntryController w(declareSTanmuhely(), db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_OK(w.insert());
    // Sharing is closed until the workshop is marked as accounted; unticking accounted also clears
    // sharing.
    EXPECT_FALSE(w.isEnabled(QStringLiteral("MEGOSZTVA")));
    ASSERT_OK(w.setEditorValue(QStringLiteral("ELSZAMOLVA"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("MEGOSZTVA"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("ELSZAMOLVA"), false));
    EXPECT_FALSE(w.value(QStringLiteral("MEGOSZTVA")).toBool());
    ASSERT_OK(w.setEditorValue(QStringLiteral("NEV"), QString::fromUtf8("Fémipari tanműhely")));
    ASSERT_OK(w.post());
    // The institution ID is filled in on save, as it is never typed here.
    EXPECT_EQ(scalar(QStringLiteral("select INTEZM_ID from TANMUHELY")).toInt(), 7);
}

TEST_P(MasterListsTest, SimpleListsOpenAndSave)
{
    // Each plain list starts empty and holds exactly one row after saving a name.
    for (forms::DataEntryDeclaration d : {declareS4TanCsop(), declareSKapcsIntezm()}) {
        SCOPED_TRACE(d.caption.toStdString());
        forms::DataEntryController w(d, db(), session, dialogs);
        ASSERT_OK(w.open());
        ASSERT_OK(w.insert());
        ASSERT_OK(w.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Első")));
        ASSERT_OK(w.post());
        EXPECT_EQ(w.dataset().rowCount(), 1);
    }
    // The region and trade must exist first, because the shortage list stores their IDs and looks
    // up the trade name after post.
    ASSERT_OK(db().insert(QStringLiteral("REGIO"), {{QStringLiteral("ID"), 1}, {QStringLiteral("NEV"), QStringLiteral("Dél-Alföld")}}));
    ASSERT_OK(db().insert(QStringLiteral("OKJ"), {{QStringLiteral("ID"), QStringLiteral("31 521 09")}, {QStringLiteral("MEGNEVEZES"), QStringLiteral("Hegesztő")}}));
    forms::DataEntryController shortage(declareS1HianyOKJ(), db(), session, dialogs);
    ASSERT_OK(shortage.open());
    ASSERT_OK(shortage.insert());
    ASSERT_OK(shortage.setEditorValue(QStringLiteral("REGIO_ID"), 1));
    ASSERT_OK(shortage.setEditorValue(QStringLiteral("OKJ_ID"), QStringLiteral("31 521 09")));
    ASSERT_OK(shortage.post());
    EXPECT_EQ(shortage.value(QStringLiteral("OKJ_ID")).toString(), QStringLiteral("31 521 09"));
    EXPECT_EQ(shortage.value(QStringLiteral("MEGNEVEZES")).toString(), QStringLiteral("Hegesztő"));
}

TEST_P(MasterListsTest, AgreementChecksAndTheClosingQuestion)
{
    setLine(kInstitution, 41, QStringLiteral("ELLENORZENDO"), 1000);
    setLine(kInstitution, 42, QStringLiteral("ELLENORZENDO"), 400);
    auto total = declaredSupportTotal(db(), kInstitution);
    ASSERT_OK(total);
    EXPECT_EQ(*total, 1400);
    const int partner = insertRow(QStringLiteral("KAPCSINTEZM"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Partner Kft.")}});
    SKapcsFejlMegall w(db(), session, dialogs, opener);
    ASSERT_OK(w.open());
    ASSERT_OK(w.insert());
    ASSERT_OK(w.setEditorValue(QStringLiteral("KAPCSINTEZM_ID"), partner));
    // A support row without an amount is refused.
    EXPECT_EQ(w.post().message(), QString::fromUtf8("A támogatás összege hibás!"));
    ASSERT_OK(w.setEditorValue(QStringLiteral("TAMOSSZEG"), 1000));
    ASSERT_OK(w.setEditorValue(QStringLiteral("ATUTOSSZ1"), 600));
    ASSERT_OK(w.setEditorValue(QStringLiteral("ATUTOSSZ2"), 300));
    ASSERT_OK(w.setEditorValue(QStringLiteral("ATUTDATUM3"), QDate(2007, 6, 1)));
    // 600 + 300 = 900 does not match the support of 1000; the transfer dated without an amount
    // also loses its date.
    EXPECT_EQ(w.post().message(), QString::fromUtf8("Az átutalások összege nem egyenlő a támogatással!"));
    EXPECT_TRUE(w.value(QStringLiteral("ATUTDATUM3")).isNull()); // a transfer without an amount has no date
    ASSERT_OK(w.setEditorValue(QStringLiteral("ATUTOSSZ2"), 0));
    ASSERT_OK(w.setEditorValue(QStringLiteral("ATUTOSSZ1"), 0));
    ASSERT_OK(w.post()); // a support without transfers is accepted
    ASSERT_OK(w.insert());
    ASSERT_OK(w.setEditorValue(QStringLiteral("KAPCSINTEZM_ID"), partner));
    ASSERT_OK(w.setEditorValue(QStringLiteral("TAMOSSZEG"), 500));
    ASSERT_OK(w.post());
    // 1 500 against the declared 1 400.
    dialogs.answers = {Answer::No};
    EXPECT_FALSE(w.requestClose());
    EXPECT_EQ(dialogs.questions.value(0), QString::fromUtf8("A támogatás szumma nem azonos a bevallásban közölttel (1 400). Biztos benne?"));
    EXPECT_TRUE(w.requestClose());
}

TEST_P(MasterListsTest, SupplementaryDataQuestionsAndTheRequiredAccountingMethod)
{
    int saved = 0;
    // Counts how often the window calls its save callback; it always reports success.
    S1IntezmKieg w(db(), session, dialogs, [&saved] {
        ++saved;
        return Status::ok();
    });
    ASSERT_OK(w.open());
    EXPECT_TRUE(w.isEditing());
    EXPECT_FALSE(w.isEnabled(QStringLiteral("VOLTVAL1")));
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTESZR1"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTTMOD1"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("ZAROBEV"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("BEVIDOKEZD"), QDate(2007, 1, 1)));
    ASSERT_OK(w.setEditorValue(QStringLiteral("BEVIDOVEG"), QDate(2007, 12, 31)));
    // Answers are used in question order: the first question gets Yes, and the second, about the
    // reporting period, gets No, which keeps the window in edit mode.
    dialogs.answers = {Answer::Yes, Answer::No};
    ASSERT_OK(w.trigger(S1IntezmKieg::okButton));
    EXPECT_EQ(dialogs.questions.value(1), QString::fromUtf8("A bevallási időszak biztosan megfelelő?"));
    EXPECT_TRUE(w.isEditing());
    EXPECT_EQ(w.trigger(S1IntezmKieg::okButton).message(), QString::fromUtf8("A költségelszámolás módját meg kell adni!"));
    ASSERT_OK(w.setEditorValue(QStringLiteral("KTGELSZATALANY"), true));
    // With the accounting method set, the save goes through and calls the callback exactly once;
    // VOLTVAL1, which was disabled at open and never typed, is stored as 1.
    ASSERT_OK(w.trigger(S1IntezmKieg::okButton));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(scalar(QStringLiteral("select VOLTVAL1 from INTEZM where ID=7")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select KTGELSZATALANY from INTEZM where ID=7")).toInt(), 1);
}

ZORVAT_INSTANTIATE_ENGINES(MasterListsTest);

} // namespace
} // namespace zorvat::test
