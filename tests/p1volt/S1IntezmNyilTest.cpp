// The Program #1Volt institution statement and its detail lists, headless.
#include "P1VoltWindowTest.h"

#include <schemes/p1volt/S1IntezmNyil.h>
#include <schemes/p1volt/S1StatementLists.h>

namespace zorvat::test {
namespace {

using namespace p1volt;

// Declaration lines by label.
constexpr int kLine13a = 30, kLine16 = 35, kLine54 = 14, kLine55 = 15, kLine15 = 34;

// Tests the statement window for institution 7. Line IDs 30, 35, 14, 15 and 34 stand for the
// labels 13.a., 16., 5.4., 5.5. and 15.; the label catalogue checked in the schema test holds the
// same pairs.
class S1IntezmNyilTest : public P1VoltWindowTest {
protected:
    // Writes ELLENORZENDO on this institution's EBEV row for the given line.
    void setInspected(int line, double value) { setLine(kInstitution, line, QStringLiteral("ELLENORZENDO"), value); }

    // A value of 100 on all five lines makes every question that depends on a line available.
    // Tests that only care about answers start from this state.
    void openAllLines()
    {
        for (int line : {kLine13a, kLine16, kLine54, kLine55, kLine15})
            setInspected(line, 100);
    }

    QVariant institution(const QString &column)
    {
        return scalar(QStringLiteral("select %1 from INTEZM where ID=7").arg(column));
    }

    // The opener is built from `dialogs`, a base-class member that is always constructed before
    // derived members.
    RecordingOpener opener{dialogs};
    int savedCalls = 0;
    // Captures `this` and counts the save callbacks. Tests check that it runs exactly once on a
    // confirmed OK and never on No or Cancel.
    std::function<Status()> saved = [this] {
        ++savedCalls;
        return Status::ok();
    };
};

// In each case only the case's own line gets ELLENORZENDO 1. Every control in the union of all
// cases must then be enabled exactly when it is in that case's list. For the 16. case, for
// example, SAJATMVKEPZ is the only one of the ten controls that is enabled.
TEST_P(S1IntezmNyilTest, QuestionsOpenByTheirDeclarationLines)
{
    struct Case {
        int line;
        QStringList opened;
    };
    const Case cases[] = {
        {kLine13a, {QStringLiteral("GYKSZOLGMOD_ID"), QStringLiteral("VOLTMPATAM")}},
        {kLine16, {QStringLiteral("SAJATMVKEPZ")}},
        {kLine54, {QStringLiteral("ETKMOD_ID"), QStringLiteral("ELTEROTMSZEKH"), QStringLiteral("VOLTVIFIZ"), QStringLiteral("VOLTIDEIGLATIR")}},
        {kLine55, {QStringLiteral("VOLTSZINTVIZSGA")}},
        {kLine15, {QStringLiteral("AGKGYK"), S1IntezmNyil::materialsButton}},
    };
    QStringList all;
    for (const Case &c : cases)
        all << c.opened;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        for (int line : {kLine13a, kLine16, kLine54, kLine55, kLine15})
            setInspected(line, line == c.line ? 1 : 0);
        // The window is constructed only after the line values are written, so it opens on this
        // case's settings.
        S1IntezmNyil w(db(), session, dialogs, opener, saved);
        ASSERT_OK(w.open());
        ASSERT_TRUE(w.isEditing());
        for (const QString &control : all)
            EXPECT_EQ(w.isEnabled(control), c.opened.contains(control)) << control.toStdString();
    }
}

TEST_P(S1IntezmNyilTest, AMissingDeclarationLineKeepsTheWindowClosed)
{
    ASSERT_OK(db().execute(QStringLiteral("delete from EBEV where INTEZM_ID=7 and EBEVSZOV_ID=:L"), {{QStringLiteral("L"), kLine55}}));
    S1IntezmNyil w(db(), session, dialogs, opener, saved);
    EXPECT_EQ(w.open().message(), QString::fromUtf8("Nem létező EBEV sor: 5.5."));
}

// Each flag is first set to the opposite of `on`, and its controls must be disabled. It is then
// set to `on`, and they must be enabled. AGKGYK is the inverted case: unticking it opens the
// materials list.
TEST_P(S1IntezmNyilTest, AnswersOpenTheirAmountsAndLists)
{
    openAllLines();
    struct Case {
        const char *flag;
        bool on;
        QStringList controls;
    };
    const Case cases[] = {
        {"ELTEROTMSZEKH", true, {S1IntezmNyil::workshopsButton}},
        {"VOLTVIFIZ", true, {QStringLiteral("VIFIZOSSZ")}},
        {"VOLTMPATAM", true, {S1IntezmNyil::fundButton}},
        {"VOLTSZKTERIT", true, {S1IntezmNyil::refundsButton}},
        {"VOLTSZINTVIZSGA", true, {S1IntezmNyil::examinationsButton}},
        {"VOLTIDEIGLATIR", true, {S1IntezmNyil::redirectionsButton}},
        {"SAJATMVKEPZ", true, {QStringLiteral("SAJATMVKLETSZ"), QStringLiteral("SAJATMVKNAP")}},
        {"VOLTSZERZVALT", true, {S1IntezmNyil::changesButton}},
        {"VOLTKOZTART", true, {QStringLiteral("KOZTART1"), QStringLiteral("KOZTART2"), QStringLiteral("KOZTART3")}},
        // Material costs that did not all serve practical training have a list.
        {"AGKGYK", false, {S1IntezmNyil::materialsButton}},
    };
    S1IntezmNyil w(db(), session, dialogs, opener, saved);
    ASSERT_OK(w.open());
    ASSERT_OK(w.setEditorValue(QStringLiteral("AGKGYK"), true));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flag);
        const QString flag = QString::fromLatin1(c.flag);
        ASSERT_OK(w.setEditorValue(flag, !c.on));
        for (const QString &control : c.controls)
            EXPECT_FALSE(w.isEnabled(control)) << control.toStdString();
        ASSERT_OK(w.setEditorValue(flag, c.on));
        for (const QString &control : c.controls)
            EXPECT_TRUE(w.isEnabled(control)) << control.toStdString();
    }
}

TEST_P(S1IntezmNyilTest, TheKindOfTrainingOpensItsLists)
{
    struct Case {
        int kind;
        bool other;
        bool adult;
    };
    // Kind 1 opens only the other-training list, kinds 2 and 3 open only the adult one, and kind 4
    // opens both.
    const Case cases[] = {{1, true, false}, {2, false, true}, {3, false, true}, {4, true, true}};
    S1IntezmNyil w(db(), session, dialogs, opener, saved);
    ASSERT_OK(w.open());
    // The kind selector stays disabled until ISKOLARENDSZGYK is ticked.
    EXPECT_FALSE(w.isEnabled(QStringLiteral("ISKRGYKF_ID")));
    ASSERT_OK(w.setEditorValue(QStringLiteral("ISKOLARENDSZGYK"), true));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_OK(w.setEditorValue(QStringLiteral("ISKRGYKF_ID"), c.kind));
        EXPECT_EQ(w.isEnabled(S1IntezmNyil::otherTrainingButton), c.other);
        EXPECT_EQ(w.isEnabled(S1IntezmNyil::adultTrainingButton), c.adult);
    }
    // Turning the question off clears the kind and closes both lists.
    ASSERT_OK(w.setEditorValue(QStringLiteral("ISKOLARENDSZGYK"), false));
    EXPECT_TRUE(w.value(QStringLiteral("ISKRGYKF_ID")).isNull());
    EXPECT_FALSE(w.isEnabled(S1IntezmNyil::otherTrainingButton));
    EXPECT_FALSE(w.isEnabled(S1IntezmNyil::adultTrainingButton));
}

// Each case opens a new window, types its answers in order and presses OK. A refused case must
// return "Hibás kitöltés!", name the editor that was refused, and stay in editing. Every other
// case must save and leave editing.
TEST_P(S1IntezmNyilTest, RendbenRefusesWhatIsMissing)
{
    struct Case {
        const char *name;
        bool mealLine;
        QList<std::pair<QString, QVariant>> answers; ///< typed in this order
        const char *focus; ///< nullptr: saved
    };
    const Case cases[] = {
        {"meal required while line 5.4. is inspected", true, {}, "ETKMOD_ID"},
        {"meal not required without line 5.4.", false, {}, nullptr},
        {"kind of training required", true, {{QStringLiteral("ETKMOD_ID"), 1}, {QStringLiteral("ISKOLARENDSZGYK"), true}}, "ISKRGYKF_ID"},
        {"repayment without its amount", true, {{QStringLiteral("ETKMOD_ID"), 1}, {QStringLiteral("VOLTVIFIZ"), true}}, "VIFIZOSSZ"},
        {"repayment below a forint rounds to 0", true,
         {{QStringLiteral("ETKMOD_ID"), 1}, {QStringLiteral("VOLTVIFIZ"), true}, {QStringLiteral("VIFIZOSSZ"), 0.4}}, "VIFIZOSSZ"},
        {"everything given", true, {{QStringLiteral("ETKMOD_ID"), 2}, {QStringLiteral("VOLTVIFIZ"), true}, {QStringLiteral("VIFIZOSSZ"), 1500}}, nullptr},
    };
    // Trace of the 0.4 case: the repayment amount rounds to 0, which counts as missing. VIFIZOSSZ
    // is refused just as in the case with no amount.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setInspected(kLine54, c.mealLine ? 10 : 0);
        S1IntezmNyil w(db(), session, dialogs, opener, saved);
        ASSERT_OK(w.open());
        for (const auto &[field, value] : c.answers)
            ASSERT_OK(w.setEditorValue(field, value));
        const Status s = w.trigger(S1IntezmNyil::okButton);
        if (c.focus) {
            EXPECT_EQ(s.message(), QString::fromUtf8("Hibás kitöltés!"));
            EXPECT_EQ(w.refusedEditor(), QString::fromLatin1(c.focus));
            EXPECT_TRUE(w.isEditing());
        } else {
            EXPECT_OK(s);
            EXPECT_FALSE(w.isEditing());
        }
    }
}

// Both amounts are stored non-zero before opening. After their questions are unticked, the OK must
// write 0 to both amounts and false to VOLTVIFIZ.
TEST_P(S1IntezmNyilTest, AnAmountWhoseQuestionWentOffIsStoredAs0)
{
    openAllLines();
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set VOLTVIFIZ=1, VIFIZOSSZ=25000, VOLTMPATAM=1, MPATAMOSSZ=800, ETKMOD_ID=1 where ID=7")));
    S1IntezmNyil w(db(), session, dialogs, opener, saved);
    ASSERT_OK(w.open());
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTVIFIZ"), false));
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTMPATAM"), false));
    ASSERT_OK(w.trigger(S1IntezmNyil::okButton));
    // No answers are scripted, so the single confirmation question is asked and the save goes
    // ahead.
    EXPECT_EQ(dialogs.questions, QStringList{QString::fromUtf8("Minden adat megfelelő?")});
    EXPECT_EQ(institution(QStringLiteral("VIFIZOSSZ")).toDouble(), 0.0);
    EXPECT_EQ(institution(QStringLiteral("MPATAMOSSZ")).toDouble(), 0.0);
    EXPECT_FALSE(institution(QStringLiteral("VOLTVIFIZ")).toBool());
    EXPECT_EQ(savedCalls, 1);
}

TEST_P(S1IntezmNyilTest, RendbenAnsweredNoKeepsEditing)
{
    S1IntezmNyil w(db(), session, dialogs, opener, saved);
    ASSERT_OK(w.open());
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTSZERZVALT"), true));
    // The scripted No to the confirmation stops the save. The edit stays open, INTEZM is unchanged
    // and the callback does not run.
    dialogs.answers = {Answer::No};
    ASSERT_OK(w.trigger(S1IntezmNyil::okButton));
    EXPECT_TRUE(w.isEditing());
    EXPECT_FALSE(institution(QStringLiteral("VOLTSZERZVALT")).toBool());
    EXPECT_EQ(savedCalls, 0);
}

// Cancel throws away the INTEZM edits, here the ticked flag and the ELTEROKA1 text. The ADATVALT
// row posted inside the opened list remains, because it was stored on its own post.
TEST_P(S1IntezmNyilTest, MegsemLeavesTheRowButKeepsDetailRowsSavedMeanwhile)
{
    openAllLines();
    S1IntezmNyil w(db(), session, dialogs, opener, saved);
    ASSERT_OK(w.open());
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTSZERZVALT"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("ELTEROKA1"), QStringLiteral("javítva")));
    // Runs while the changes list is shown. It inserts a row, checks that IRASBERT starts
    // unticked, fills the row and posts it.
    opener.whileOpen = [](forms::DataEntryController &list) {
        ASSERT_OK(list.insert());
        EXPECT_FALSE(list.value(QStringLiteral("IRASBERT")).toBool());
        ASSERT_OK(list.setEditorValue(QStringLiteral("MEGNEVEZES"), QStringLiteral("Székhely")));
        ASSERT_OK(list.setEditorValue(QStringLiteral("ADAT"), QStringLiteral("Pápa, Fő tér 1.")));
        ASSERT_OK(list.post());
    };
    ASSERT_OK(w.trigger(S1IntezmNyil::changesButton));
    EXPECT_EQ(opener.shown.size(), 1);
    ASSERT_OK(w.trigger(S1IntezmNyil::cancelButton));
    // After a cancel the window can be closed without a prompt.
    EXPECT_TRUE(w.requestClose());
    EXPECT_FALSE(institution(QStringLiteral("VOLTSZERZVALT")).toBool());
    EXPECT_TRUE(institution(QStringLiteral("ELTEROKA1")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ADATVALT where INTEZM_ID=7")).toInt(), 1);
    EXPECT_EQ(savedCalls, 0);
}

TEST_P(S1IntezmNyilTest, EveryButtonOpensItsList)
{
    openAllLines();
    // Together with openAllLines, this makes every button available. ISKRGYKF_ID 4 opens both
    // training lists and AGKGYK 0 opens the materials list.
    ASSERT_OK(db().execute(QStringLiteral("update INTEZM set ELTEROTMSZEKH=1, VOLTMPATAM=1, VOLTSZKTERIT=1, VOLTSZINTVIZSGA=1, "
                                          "VOLTIDEIGLATIR=1, ISKOLARENDSZGYK=1, ISKRGYKF_ID=4, VOLTSZERZVALT=1, AGKGYK=0 where ID=7")));
    S1IntezmNyil w(db(), session, dialogs, opener, saved);
    ASSERT_OK(w.open());
    for (const QString &b : {S1IntezmNyil::workshopsButton, S1IntezmNyil::fundButton, S1IntezmNyil::refundsButton,
                             S1IntezmNyil::examinationsButton, S1IntezmNyil::redirectionsButton, S1IntezmNyil::otherTrainingButton,
                             S1IntezmNyil::adultTrainingButton, S1IntezmNyil::changesButton, S1IntezmNyil::materialsButton}) {
        SCOPED_TRACE(b.toStdString());
        ASSERT_OK(w.trigger(b));
    }
    // The opener records the caption of each shown list in trigger order. That order must match
    // the buttons exactly.
    EXPECT_EQ(opener.shown,
              (QStringList{QString::fromUtf8("Eltérő székhelyű tanműhelyek és szállítási módok részletezése"),
                           QString::fromUtf8("2007-ben MPA képzési alaprészből kapott támogatások részletezése"),
                           QString::fromUtf8("Szakképzéssel összefüggő térítések részletezése"),
                           QString::fromUtf8("2006. évi szintvizsgák részletezése"),
                           QString::fromUtf8("Ideiglenes átirányítások részletezése"),
                           QString::fromUtf8("Egyéb képzések szakmánkénti részletezése"),
                           QString::fromUtf8("Felnőttképzések szakmánkénti részletezése"),
                           QString::fromUtf8("A bevallás elküldése és a helyszíni ellenőrzés időpontja között változtak-e a gazdálkodó "
                                             "szervezet adatai"),
                           QString::fromUtf8("Nem a gyakorlati képzés érdekében felmerült anyagköltségek")}));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
}

// --- The detail lists ------------------------------------------------------------------------

class StatementListsTest : public S1IntezmNyilTest {
protected:
    // The smallest OKJ ID, given as a string, serves as a trade that surely exists.
    QString firstTrade() { return scalar(QStringLiteral("select min(ID) from OKJ")).toString(); }
};

// Each declaration is opened and given two rows. Every new row must get INTEZM_ID 7 from the
// session. After its post, the row must stay current with a non-null ID that is found in the
// declaration's update table.
TEST_P(StatementListsTest, SavedRowsReappearCurrentAndFoundByTheirId)
{
    struct Case {
        const char *name;
        forms::DataEntryDeclaration declaration;
        QVariantMap values;
    };
    const QString trade = firstTrade();
    const Case cases[] = {
        {"support", declareSMPATam(), {{QStringLiteral("NEV"), QStringLiteral("MPA")}, {QStringLiteral("OSSZEG"), 1000}}},
        {"refunds", declareSSZKTerit(), {{QStringLiteral("NEV"), QStringLiteral("Árbevétel")}, {QStringLiteral("OSSZEG"), 200}}},
        {"examinations", declareSSzintvizsga(), {{QStringLiteral("VIZSGAZOSZAM"), 12}, {QStringLiteral("VIZSGAZTATOSZAM"), 2}}},
        {"redirections", declareSIdeiglAtir(), {{QStringLiteral("OKJ_ID"), trade}, {QStringLiteral("HOVA"), QStringLiteral("Győr")},
                                               {QStringLiteral("LETSZAM"), 3}}},
        {"changes", declareS1AdatValt(), {{QStringLiteral("MEGNEVEZES"), QStringLiteral("Cím")}, {QStringLiteral("ADAT"), QStringLiteral("Új")}}},
        {"material costs", declareS1AGKGYK(), {{QStringLiteral("SZLASZAM"), QStringLiteral("B-2")}, {QStringLiteral("OSSZEG"), 5000},
                                               {QStringLiteral("OK"), QStringLiteral("nem képzés")}}},
        {"workshops", declareSElteroTMSzekh(opener), {{QStringLiteral("LETSZAM"), 4}, {QStringLiteral("SZALLMOD_ID"), 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        forms::DataEntryController w(c.declaration, db(), session, dialogs);
        ASSERT_OK(w.open());
        // Two rows: the saved one is current each time, and both stay listed.
        for (int n = 0; n < 2; ++n) {
            ASSERT_OK(w.insert());
            EXPECT_EQ(w.value(QStringLiteral("INTEZM_ID")).toInt(), kInstitution);
            for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
                ASSERT_OK(w.setEditorValue(it.key(), it.value()));
            ASSERT_OK(w.post());
            const QVariant id = w.value(QStringLiteral("ID"));
            EXPECT_FALSE(id.isNull());
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where ID=:I and INTEZM_ID=7").arg(c.declaration.updateTable),
                             {{QStringLiteral("I"), id}})
                          .toInt(),
                      1);
        }
        // Fetches every row first so that rowCount counts both posted rows.
        w.dataset().fetchAll();
        EXPECT_EQ(w.dataset().rowCount(), 2);
    }
}

// A row inserted directly in AGKGYK must appear in the list. Its edited amount must reach the same
// table: 100 becomes 250 both in the controller and in AGKGYK.
TEST_P(StatementListsTest, MaterialCostsAreWrittenToTheTableTheyAreReadFrom)
{
    ASSERT_OK(db().insert(QStringLiteral("AGKGYK"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("SZLASZAM"), QStringLiteral("A-1")},
                                                     {QStringLiteral("OSSZEG"), 100}}));
    forms::DataEntryController w(declareS1AGKGYK(), db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_OK(w.edit());
    ASSERT_OK(w.setEditorValue(QStringLiteral("OSSZEG"), 250));
    ASSERT_OK(w.post());
    EXPECT_EQ(w.value(QStringLiteral("OSSZEG")).toDouble(), 250.0);
    EXPECT_EQ(scalar(QStringLiteral("select OSSZEG from AGKGYK where SZLASZAM='A-1'")).toDouble(), 250.0);
    // Below a forint is refused as typed.
    ASSERT_OK(w.edit());
    EXPECT_FALSE(w.setEditorValue(QStringLiteral("OSSZEG"), 0).isOk());
}

TEST_P(StatementListsTest, OtherTrainingsKeepTheirKindAndTheirGroupOnlyWhenCounted)
{
    // insertRow returns the new group's ID, which is used as the TANCSOP_ID value below.
    const int group = insertRow(QStringLiteral("TANCSOP"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("I/A")}});
    forms::DataEntryController other(declareSIskrGyk(iskrGyk::other, QStringLiteral("Egyéb"), opener), db(), session, dialogs);
    ASSERT_OK(other.open());
    EXPECT_EQ(other.declaration().caption, QStringLiteral("Egyéb"));
    ASSERT_OK(other.insert());
    EXPECT_EQ(other.value(QStringLiteral("TIPUS")).toInt(), iskrGyk::other);
    EXPECT_FALSE(other.value(QStringLiteral("LETSZFIGY")).toBool());
    // A new row starts unticked, so its group selector is disabled until LETSZFIGY is ticked.
    EXPECT_FALSE(other.isEnabled(QStringLiteral("TANCSOP_ID")));
    ASSERT_OK(other.setEditorValue(QStringLiteral("OKJ_ID"), firstTrade()));
    ASSERT_OK(other.setEditorValue(QStringLiteral("LETSZAM"), 5));
    ASSERT_OK(other.setEditorValue(QStringLiteral("LETSZFIGY"), true));
    EXPECT_TRUE(other.isEnabled(QStringLiteral("TANCSOP_ID")));
    ASSERT_OK(other.setEditorValue(QStringLiteral("TANCSOP_ID"), group));
    // Unticked again before the save: the group goes.
    ASSERT_OK(other.setEditorValue(QStringLiteral("LETSZFIGY"), false));
    ASSERT_OK(other.post());
    // The group chosen and then unticked before the post is stored as null, not as the chosen ID.
    EXPECT_TRUE(scalar(QStringLiteral("select TANCSOP_ID from ISKRGYK where INTEZM_ID=7")).isNull());
    ASSERT_OK(other.edit());
    ASSERT_OK(other.setEditorValue(QStringLiteral("LETSZFIGY"), true));
    ASSERT_OK(other.setEditorValue(QStringLiteral("TANCSOP_ID"), group));
    ASSERT_OK(other.post());
    EXPECT_EQ(scalar(QStringLiteral("select TANCSOP_ID from ISKRGYK where INTEZM_ID=7")).toInt(), group);
    // "Csoportok" opens the teaching groups while a row is edited.
    EXPECT_FALSE(other.isEnabled(QStringLiteral("btnCsoportok")));
    ASSERT_OK(other.edit());
    ASSERT_OK(other.trigger(QStringLiteral("btnCsoportok")));
    EXPECT_EQ(opener.shown.last(), QString::fromUtf8("Tanulócsoportok"));
    // Cancels the edit that was begun only for the button, so the controller is not left editing.
    other.cancel();

    // The adult trainings list only their own kind and have no group.
    forms::DataEntryController adult(declareSIskrGyk(iskrGyk::adult, QStringLiteral("Felnőtt"), opener), db(), session, dialogs);
    ASSERT_OK(adult.open());
    // The other-training row posted above is not listed here, which shows the list is filtered by
    // TIPUS.
    EXPECT_EQ(adult.dataset().rowCount(), 0);
    EXPECT_TRUE(adult.editor(QStringLiteral("TANCSOP_ID"))->hidden);
    EXPECT_TRUE(adult.editor(QStringLiteral("LETSZFIGY"))->hidden);
    EXPECT_EQ(adult.declaration().action(QStringLiteral("btnCsoportok")), nullptr);
    ASSERT_OK(adult.insert());
    EXPECT_EQ(adult.value(QStringLiteral("TIPUS")).toInt(), iskrGyk::adult);
}

// The workshop lookup starts empty. A workshop is added while the workshops window is shown. Once
// the button's window closes, the lookup must contain that one row.
TEST_P(StatementListsTest, TheWorkshopButtonReloadsTheWorkshops)
{
    forms::DataEntryController w(declareSElteroTMSzekh(opener), db(), session, dialogs);
    ASSERT_OK(w.open());
    EXPECT_EQ(w.lookupDataset(QStringLiteral("tblTANMUHELY"))->rowCount(), 0);
    opener.whileOpen = [this](forms::DataEntryController &) {
        insertRow(QStringLiteral("TANMUHELY"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Tanműhely 2")}});
    };
    // The button is refused before insert() because it works only while a row is edited.
    EXPECT_FALSE(w.trigger(QStringLiteral("btnTanmuhely")).isOk()); // only while editing
    ASSERT_OK(w.insert());
    ASSERT_OK(w.trigger(QStringLiteral("btnTanmuhely")));
    EXPECT_EQ(opener.shown, QStringList{QString::fromUtf8("Tanműhelyek")});
    EXPECT_EQ(w.lookupDataset(QStringLiteral("tblTANMUHELY"))->rowCount(), 1);
}

// Both fixtures are registered for each engine the macro provides.
ZORVAT_INSTANTIATE_ENGINES(S1IntezmNyilTest);
ZORVAT_INSTANTIATE_ENGINES(StatementListsTest);

} // namespace
} // namespace zorvat::test
