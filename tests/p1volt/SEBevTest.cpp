// The annual declaration window, headless.
#include "P1VoltWindowTest.h"

#include <schemes/p1volt/SEBev.h>

namespace zorvat::test {
namespace {

using p1volt::SEBev;

// Each test opens SEBev over the fixture's database, drives it through edit, post, cancel and
// trigger, and checks the returned Status, the browse or edit state and the stored rows read back
// through lineValue and scalar.
class SEBevTest : public P1VoltWindowTest {
protected:
    // EXPECT_OK is used rather than ASSERT_OK because gtest's fatal assertions only work in
    // functions returning void. A failed open is reported and the window is still returned.
    std::unique_ptr<SEBev> openWindow()
    {
        auto w = std::make_unique<SEBev>(db(), session, dialogs, opener);
        EXPECT_OK(w->open());
        return w;
    }
    // Moves the dataset cursor to the row whose EBEVSZOV_ID equals the given line. A failing
    // ASSERT only leaves this helper, and the streamed line number shows up in the failure
    // message.
    void goTo(SEBev &w, int line) { ASSERT_TRUE(w.dataset().locate(QStringLiteral("EBEVSZOV_ID"), line)) << line; }

    // One group of one student-contract pupil in period 0: T0 = 1, so 5.1.a.aa. has the
    // maximum K(1 · 4 · 65500 · 0.5) = 131.
    void addOnePupil()
    {
        // Must run before openWindow, because the maxima described above are read straight after
        // open, without a post.
        insertRow(QStringLiteral("EBTANULOLETSZ2"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("TANSZERZ0"), 1}});
    }

    // There is one opener per test, built on the fixture's dialogs. Tests set whileOpen to drive
    // the child form the window opens, and read shown for the captions it was given.
    RecordingOpener opener{dialogs};
};

// One row of the EditRefusals table. flag names the cost-accounting flag switched on before
// opening, or is null to leave both flags off. line is the EBEVSZOV_ID to edit.
struct RefusalCase {
    const char *name;
    const char *flag;
    int line;
    const char *message; // empty: the edit starts
};

const RefusalCase refusalCases[] = {
    {"computed line", nullptr, 20, "Számított érték, nem módosítható!"},
    {"itemised: flat-rate line", "KTGELSZTETELES", 22, "Tételes ktg. elszámolás esetén ez a sor nem módosítható!"},
    {"itemised: itemised line", "KTGELSZTETELES", 5, ""},
    {"flat rate: itemised line 5", "KTGELSZATALANY", 5, "Átalány ktg. elszámolás esetén ez a sor nem módosítható!"},
    {"flat rate: itemised line 19", "KTGELSZATALANY", 19, "Átalány ktg. elszámolás esetén ez a sor nem módosítható!"},
    {"flat rate: flat-rate line", "KTGELSZATALANY", 21, ""},
    {"no method: line 21", nullptr, 21, ""},
};

TEST_P(SEBevTest, EditRefusals)
{
    for (const RefusalCase &c : refusalCases) {
        SCOPED_TRACE(c.name);
        // Both flags are cleared on each pass because they are stored in the database and would
        // otherwise carry over from the previous case.
        setFlag(QStringLiteral("KTGELSZTETELES"), false);
        setFlag(QStringLiteral("KTGELSZATALANY"), false);
        if (c.flag)
            setFlag(QString::fromLatin1(c.flag), true);
        // A new window is opened for each case, after its flags are written.
        auto w = openWindow();
        goTo(*w, c.line);
        const Status s = w->edit();
        // An empty message means the edit must start. A refusal must return the exact text and
        // leave the window browsing.
        if (*c.message) {
            EXPECT_FALSE(s.isOk());
            EXPECT_EQ(s.message(), QString::fromUtf8(c.message));
            EXPECT_TRUE(w->isBrowsing());
        } else {
            EXPECT_OK(s);
            EXPECT_TRUE(w->isEditing());
            // Ends the edit so the window goes out of scope in browse state.
            w->cancel();
        }
    }
}

TEST_P(SEBevTest, EditingEnablesTheLineButtonsAndThePayButtonOnlyOnLine18)
{
    auto w = openWindow();
    EXPECT_TRUE(w->isEnabled(SEBev::generateButton));
    EXPECT_TRUE(w->isEnabled(SEBev::allCheckedButton));
    goTo(*w, 5);
    ASSERT_OK(w->edit());
    EXPECT_TRUE(w->isEnabled(SEBev::findingsButton));
    EXPECT_FALSE(w->isEnabled(SEBev::payButton));
    EXPECT_FALSE(w->isEnabled(SEBev::generateButton));
    EXPECT_FALSE(w->isEnabled(SEBev::allCheckedButton));
    EXPECT_FALSE(w->isEditable(QStringLiteral("HELL")));
    w->cancel();
    goTo(*w, 18);
    ASSERT_OK(w->edit());
    EXPECT_TRUE(w->isEnabled(SEBev::payButton));
    w->cancel();
}

TEST_P(SEBevTest, PostRecalculatesAndStaysOnTheLine)
{
    auto w = openWindow();
    goTo(*w, 6);
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOG"), 120));
    ASSERT_OK(w->setEditorValue(QStringLiteral("ONELL"), -20));
    ASSERT_OK(w->post());
    EXPECT_EQ(w->value(QStringLiteral("EBEVSZOV_ID")).toInt(), 6);
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("ELLENORZENDO")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("HELLELFOG")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(lineValue(kInstitution, 20, QStringLiteral("HELLELFOG")).toDouble(), 100);
    EXPECT_EQ(w->displayFormat(), QStringLiteral(",0 eFt;-,0 eFt"));
    goTo(*w, 54);
    EXPECT_EQ(w->displayFormat(), QString::fromUtf8(",0 fő;-,0 fő"));
    // The amount editors show the current line's unit.
    EXPECT_EQ(w->editor(QStringLiteral("HELLELFOG"))->pattern(w->dataset().record()), QString::fromUtf8(",0 fő;-,0 fő"));
}

TEST_P(SEBevTest, MaximaAreComputedOnOpenAndAfterEachPost)
{
    addOnePupil();
    auto w = openWindow();
    goTo(*w, 5);
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("MAXERTEK")).toDouble(), 131);
    // 5.1.c.: round((131 + 0) · 0.29) = 38; 7.a.: 131 + 38.
    EXPECT_EQ(w->maximumOf(8), std::optional<double>(38));
    EXPECT_EQ(w->maximumOf(21), std::optional<double>(169));
    EXPECT_FALSE(w->maximumOf(7).has_value());
    goTo(*w, 7);
    EXPECT_TRUE(w->value(QStringLiteral("MAXERTEK")).isNull());

    // Equal to the maximum: not flagged; above it: flagged and drawn red.
    goTo(*w, 5);
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOG"), 131));
    ASSERT_OK(w->post());
    EXPECT_FALSE(w->value(QStringLiteral("MAXTULLEP")).toBool());
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOG"), 132));
    ASSERT_OK(w->post());
    EXPECT_TRUE(w->value(QStringLiteral("MAXTULLEP")).toBool());
    const auto style = w->declaration().rowStyle(w->dataset().record());
    EXPECT_EQ(style.background, std::optional<quint32>(0xFF0000));
    goTo(*w, 20);
    EXPECT_TRUE(w->declaration().rowStyle(w->dataset().record()).bold);

    // Line 16's maximum follows line 2 after a save: round(1000 · 0.33 + 0.01).
    goTo(*w, 2);
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOG"), 1000));
    ASSERT_OK(w->post());
    EXPECT_EQ(w->maximumOf(35), std::optional<double>(330));
}

TEST_P(SEBevTest, AMissingLineOfARuleKeepsTheWindowClosed)
{
    // The window is built directly rather than through openWindow, whose EXPECT_OK would fail the
    // test on the refused open this case expects.
    ASSERT_OK(db().execute(QStringLiteral("delete from EBEV where INTEZM_ID=7 and EBEVSZOV_ID=39")));
    SEBev w(db(), session, dialogs, opener);
    const Status s = w.open();
    EXPECT_FALSE(s.isOk());
    EXPECT_EQ(s.message(), QString::fromUtf8("Nem létező EBEV sor: 30."));
}

TEST_P(SEBevTest, FindingsOfALineSetHellAndTheLineMustThenBeSaved)
{
    auto w = openWindow();
    goTo(*w, 5);
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOG"), 50));
    // Runs against the findings form while it is open: it inserts one finding with amount 12 and
    // posts it.
    opener.whileOpen = [](forms::DataEntryController &f) {
        ASSERT_OK(f.insert());
        ASSERT_OK(f.setEditorValue(QStringLiteral("MEGALLAPMOD_ID"), 1));
        ASSERT_OK(f.setEditorValue(QStringLiteral("BIZSZAM"), QStringLiteral("SZ-12")));
        ASSERT_OK(f.setEditorValue(QStringLiteral("KIFOGOSSZEG"), 12));
        ASSERT_OK(f.post());
    };
    ASSERT_OK(w->trigger(SEBev::findingsButton));
    ASSERT_EQ(opener.shown.size(), 1);
    // Without pupils the line's maximum is 0.
    EXPECT_EQ(opener.shown.first(), QString::fromUtf8("5.1.a.aa.: Kapcsolódó megállapítás részletezése (Max. érték: 0 eFt)"));
    EXPECT_TRUE(w->isEditing());
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("HELL")).toDouble(), 12);
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("ELFOG")).toDouble(), 50);
    // The finding took the institution's first ID and serial number.
    EXPECT_EQ(scalar(QStringLiteral("select ID from MEGALLAP where INTEZM_ID=7")).toInt(), 70001);
    EXPECT_EQ(scalar(QStringLiteral("select SORSZAM from MEGALLAP where INTEZM_ID=7")).toInt(), 1);

    // Once findings have changed, cancel is refused with an error dialog and requestClose returns
    // false. Only post leaves the edit, storing 50 + 12 = 62 in HELLELFOG.
    w->cancel();
    EXPECT_TRUE(w->isEditing());
    EXPECT_EQ(dialogs.errors.value(0), QString::fromUtf8("Megváltoztak a megállapítások, rögzítenie kell!"));
    EXPECT_FALSE(w->requestClose());
    EXPECT_TRUE(w->isEditing());
    ASSERT_OK(w->post());
    EXPECT_DOUBLE_EQ(lineValue(kInstitution, 5, QStringLiteral("HELLELFOG")).toDouble(), 62);
}

TEST_P(SEBevTest, TheFindingsCaptionNamesTheLineAndItsMaximum)
{
    addOnePupil();
    auto w = openWindow();
    goTo(*w, 5);
    ASSERT_OK(w->edit());
    QString findingsPattern;
    // The lambda captures by reference so the pattern read inside the child form is still
    // available after it closes.
    opener.whileOpen = [&findingsPattern](forms::DataEntryController &f) {
        findingsPattern = f.editor(QStringLiteral("KIFOGOSSZEG"))->pattern(f.dataset().record());
    };
    ASSERT_OK(w->trigger(SEBev::findingsButton));
    // The findings show their amounts in the line's unit.
    EXPECT_EQ(findingsPattern, QStringLiteral(",0 eFt;-,0 eFt"));
    EXPECT_EQ(opener.shown.value(0), QString::fromUtf8("5.1.a.aa.: Kapcsolódó megállapítás részletezése (Max. érték: 131 eFt)"));
    // Nothing changed: the edit may be cancelled.
    w->cancel();
    EXPECT_TRUE(w->isBrowsing());
}

TEST_P(SEBevTest, MarkAllLeavesComputedLinesAlone)
{
    auto w = openWindow();
    ASSERT_OK(w->trigger(SEBev::allCheckedButton));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from EBEV where INTEZM_ID=7 and ELLENORZOTT=1")).toInt(),
              scalar(QStringLiteral("select count(*) from EBEVSZOV where SZAMITOTT=0")).toInt());
    EXPECT_EQ(lineValue(kInstitution, 20, QStringLiteral("ELLENORZOTT")).toInt(), 0);
    dialogs.answers = {Answer::No};
    ASSERT_OK(w->trigger(SEBev::noneCheckedButton));
    EXPECT_EQ(lineValue(kInstitution, 5, QStringLiteral("ELLENORZOTT")).toInt(), 1);
    ASSERT_OK(w->trigger(SEBev::noneCheckedButton));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from EBEV where INTEZM_ID=7 and ELLENORZOTT=1")).toInt(), 0);
    EXPECT_EQ(dialogs.questions.value(0), QString::fromUtf8("Biztos, hogy minden pontot ellenőrzöttre állít?"));
}

TEST_P(SEBevTest, HeadcountGenerationTwiceKeepsOneSetAndTheHandEnteredFindings)
{
    addOnePupil(); // line 54: (1 · 4 + 0) / 8 = 0.5
    setLine(kInstitution, 54, QStringLiteral("ELFOG"), 1);
    addFinding(70001, 54, 3, false);
    auto w = openWindow();
    // The button is triggered twice. The second run must replace the first run's generated
    // findings, giving 20 rather than 40, and the information checked is the second run's, at
    // index 1.
    ASSERT_OK(w->trigger(SEBev::generateButton));
    ASSERT_OK(w->trigger(SEBev::generateButton));
    // 14 headcount lines, 3 instructor-average lines, 3 accounted-headcount lines.
    EXPECT_EQ(findings(QStringLiteral("GEPI=1")), 20);
    EXPECT_EQ(findings(QStringLiteral("GEPI=0")), 1);
    EXPECT_EQ(dialogs.informations.value(1), QString::fromUtf8("Generált feljegyzések száma: 20 (1 nyomtatandó)"));
    // A computed 0.5 against a declared 1 gives the generated amount 0.5 - 1 = -0.5.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select KIFOGOSSZEG from MEGALLAP where INTEZM_ID=7 and GEPI=1 and EBEVSZOV_ID=54")).toDouble(), -0.5);
    EXPECT_EQ(scalar(QStringLiteral("select ELTERESOKA from MEGALLAP where INTEZM_ID=7 and GEPI=1 and EBEVSZOV_ID=54")).toString(),
              QString::fromUtf8("Bevallott: 1 fő\r\nRészletezők alapján számított: 0 fő")); // 0.5 to even
    // HELL counts the hand-entered finding too; the list shows it after the recalculation.
    EXPECT_DOUBLE_EQ(lineValue(kInstitution, 54, QStringLiteral("HELL")).toDouble(), 2.5);
    goTo(*w, 54);
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("HELLELFOG")).toDouble(), 3.5);
}

TEST_P(SEBevTest, FlatRateGenerationWritesNoAccountedHeadcountFindingsButClearsTheOldOnes)
{
    addFinding(70001, 76, 1, true);
    setFlag(QStringLiteral("KTGELSZATALANY"), true);
    auto w = openWindow();
    dialogs.answers = {Answer::Cancel};
    ASSERT_OK(w->trigger(SEBev::generateButton));
    EXPECT_EQ(findings(), 1);
    ASSERT_OK(w->trigger(SEBev::generateButton));
    EXPECT_EQ(findings(QStringLiteral("EBEVSZOV_ID between 75 and 77")), 0);
    EXPECT_EQ(findings(QStringLiteral("GEPI=1")), 17);
}

TEST_P(SEBevTest, AFailedGenerationLeavesTheOldFindings)
{
    addFinding(70001, 54, 2, true);
    auto w = openWindow();
    // The HELL update at the end fails: nothing of the generation stays.
    ASSERT_OK(db().executeRaw(QStringLiteral("alter table EBEV rename column HELL to HELL_REGI")));
    EXPECT_FALSE(w->trigger(SEBev::generateButton).isOk());
    EXPECT_EQ(findings(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select ID from MEGALLAP where INTEZM_ID=7")).toInt(), 70001);
}

TEST_P(SEBevTest, ThePayCheckAddsOneFindingAndLine18StaysInEdit)
{
    // One instructor with declared pay BEVALLBER 1 500 000 against computed SZAMOLTBER 1 000 000,
    // on a pay row whose ELLENORZOTT is 0.
    const int teacher = insertRow(QStringLiteral("DOLGOZO"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Oktató")},
                                                               {QStringLiteral("VEGZETTSEG_ID"), 1}, {QStringLiteral("DOLGMINOS_ID"), 1}});
    insertRow(QStringLiteral("DOLGDIJAZAS"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("DOLGOZO_ID"), teacher},
                                              {QStringLiteral("ELLENORZOTT"), 0}, {QStringLiteral("BEVALLBER"), 1500000},
                                              {QStringLiteral("SZAMOLTBER"), 1000000}});
    auto w = openWindow();
    goTo(*w, 18);
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOG"), 1500));
    // Drives the pay form: it triggers chbMind, then enters -135000 as ELTEROJARULEK on the
    // current row and posts.
    opener.whileOpen = [](forms::DataEntryController &pay) {
        ASSERT_OK(pay.trigger(QStringLiteral("chbMind")));
        ASSERT_OK(pay.edit());
        ASSERT_OK(pay.setEditorValue(QStringLiteral("ELTEROJARULEK"), -135000));
        ASSERT_OK(pay.post());
    };
    ASSERT_OK(w->trigger(SEBev::payButton));
    EXPECT_EQ(opener.shown.value(0), QString::fromUtf8("Oktatók"));
    // D = K(-500 000 - 135 000) = -635; B = K(1 500 000) = 1500.
    EXPECT_EQ(findings(QStringLiteral("EBEVSZOV_ID=18 and GEPI=1")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select ELTERESOKA from MEGALLAP where INTEZM_ID=7 and EBEVSZOV_ID=18")).toString(),
              QString::fromUtf8("Bevallásban beállított összeg: 1 500 eFt\r\nEbből kifogásolt: -635 eFt"));
    EXPECT_EQ(dialogs.informations.value(0), QString::fromUtf8("Oktatók személyi kiadásainak ellenőrzéséről feljegyzés generálódott."));
    EXPECT_TRUE(w->isEditing());
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("ELFOG")).toDouble(), 1500);
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("HELL")).toDouble(), -635);
    ASSERT_OK(w->post());
    EXPECT_DOUBLE_EQ(lineValue(kInstitution, 18, QStringLiteral("HELLELFOG")).toDouble(), 865);

    // Run again after clearing every selection: the old generated finding goes, none comes.
    ASSERT_OK(w->edit());
    // Only chbEgySem is triggered this time. The previous generated finding is deleted with none
    // written in its place, so HELL drops to 0.
    opener.whileOpen = [](forms::DataEntryController &pay) { ASSERT_OK(pay.trigger(QStringLiteral("chbEgySem"))); };
    ASSERT_OK(w->trigger(SEBev::payButton));
    EXPECT_EQ(findings(QStringLiteral("EBEVSZOV_ID=18")), 0);
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("HELL")).toDouble(), 0);
}

TEST_P(SEBevTest, ThePayCheckStopsWithoutAYes)
{
    auto w = openWindow();
    goTo(*w, 18);
    ASSERT_OK(w->edit());
    // The queued No answers the first question, so the pay form is never opened and opener.shown
    // stays empty.
    dialogs.answers = {Answer::No};
    ASSERT_OK(w->trigger(SEBev::payButton));
    EXPECT_TRUE(opener.shown.isEmpty());
    EXPECT_EQ(dialogs.questions.value(0), QString::fromUtf8("A csoportokat teljeskörűen kitöltötte?"));
}

// Instantiates the parameterised SEBevTest cases. A TEST_P runs only once it has an instantiation.
ZORVAT_INSTANTIATE_ENGINES(SEBevTest);

} // namespace
} // namespace zorvat::test
