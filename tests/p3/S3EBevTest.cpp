// The summary settlement window and its findings window, headless.
#include "P3WindowTest.h"

#include <schemes/p3/S3EBev.h>
#include <schemes/p3/S3SzlaEll.h>

namespace zorvat::test {
namespace {

using p3::S3EBev;

// Builds S3EBev windows over the fixture's database, session and dialogs. It also supplies a
// RecordingOpener whose whileOpen callback a test sets to act on a window that the summary opens.
class S3EBevTest : public P3WindowTest {
protected:
    // An open failure is reported with EXPECT, so the test still gets the window.
    // AMissingLabelOfAMaximumIsNamed builds its window directly because it needs the failure
    // message.
    std::unique_ptr<S3EBev> openWindow()
    {
        auto w = std::make_unique<S3EBev>(db(), session, dialogs, opener);
        EXPECT_OK(w->open());
        return w;
    }
    // Moves the dataset to the row whose FT_EBEVSZOV_ID is `line`. If no row is found, the test
    // stops and prints the line.
    void goTo(S3EBev &w, int line) { ASSERT_TRUE(w.dataset().locate(QStringLiteral("FT_EBEVSZOV_ID"), line)) << line; }

    RecordingOpener opener{dialogs};
};

TEST_P(S3EBevTest, EveryCatalogueLineIsListedOnceAlsoOneOnlyAnotherInstitutionHas)
{
    ASSERT_OK(db().execute(QStringLiteral("delete from FT_EBEV where INTEZM_ID=7 and FT_EBEVSZOV_ID=31")));
    insertInstitution(8);
    insertLines(8);
    setLine(8, 31, QStringLiteral("ELFOG"), 1234.0);
    auto w = openWindow();
    EXPECT_EQ(w->dataset().rowCount(), int(p3::catalogueLines().size()));
    goTo(*w, 31);
    EXPECT_TRUE(w->value(QStringLiteral("ID")).isNull());
    EXPECT_TRUE(w->value(QStringLiteral("ELFOG")).isNull());
    EXPECT_EQ(w->value(QStringLiteral("CIMKE")).toString(), QStringLiteral("23."));
    EXPECT_FALSE(w->value(QStringLiteral("ELLENORZOTT")).toBool());
}

TEST_P(S3EBevTest, SavingALineWithoutARowStoresItAndRecalculates)
{
    ASSERT_OK(db().execute(QStringLiteral("delete from FT_EBEV where INTEZM_ID=7 and FT_EBEVSZOV_ID=31")));
    insertInstitution(8);
    insertLines(8);
    auto w = openWindow();
    goTo(*w, 31);
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOG"), 5000.0));
    ASSERT_OK(w->setEditorValue(QStringLiteral("ONELL"), -1000.0));
    ASSERT_OK(w->post());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_EBEV where INTEZM_ID=7 and FT_EBEVSZOV_ID=31")).toInt(), 1);
    EXPECT_DOUBLE_EQ(lineValue(7, 31, QStringLiteral("ELLENORZENDO")).toDouble(), 4000.0);
    EXPECT_TRUE(lineValue(8, 31, QStringLiteral("ELFOG")).isNull());
    // The window stands on the saved line, with its stored values.
    EXPECT_EQ(w->value(QStringLiteral("FT_EBEVSZOV_ID")).toInt(), 31);
    EXPECT_FALSE(w->value(QStringLiteral("ID")).isNull());
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("ELLENORZENDO")).toDouble(), 4000.0);
    // The grand total follows.
    EXPECT_DOUBLE_EQ(lineValue(7, 38, QStringLiteral("ELFOG")).toDouble(), 5000.0);
}

// One row of the edit table: what edit() does on the line and which controls are enabled
// afterwards.
struct EditCase {
    const char *name;
    int line;
    const char *refusal;      // empty: the edit starts
    bool notInspectable;      // the message is shown, findings and check disabled
    bool invoices;            // "Számlák részletezése" enabled
};

const EditCase editCases[] = {
    {"computed line", 16, "Számított érték/összegző felirat nem módosítható!", false, false},
    {"caption line", 1, "Számított érték/összegző felirat nem módosítható!", false, false},
    {"not inspectable", 4, "", true, false},
    {"ordinary line", 14, "", false, false},
    {"invoice line B15.", 17, "", false, true},
    {"invoice line C21.", 28, "", false, true},
    {"invoice line D25.", 34, "", false, true},
};

TEST_P(S3EBevTest, EditRefusalsAndEnabledControls)
{
    // Each case opens a new window, and the error list is cleared so that only this case's
    // messages are compared.
    for (const EditCase &c : editCases) {
        SCOPED_TRACE(c.name);
        dialogs.errors.clear();
        auto w = openWindow();
        goTo(*w, c.line);
        const Status s = w->edit();
        // A refusal comes back as the Status message, not as an error dialog, and the window stays
        // in browse mode.
        if (*c.refusal) {
            EXPECT_EQ(s.message(), QString::fromUtf8(c.refusal));
            EXPECT_TRUE(w->isBrowsing());
            EXPECT_TRUE(dialogs.errors.isEmpty());
            continue;
        }
        // The not-inspectable notice is an error dialog while the edit itself succeeds. Ordinary
        // lines show no dialog.
        ASSERT_OK(s);
        EXPECT_EQ(dialogs.errors,
                  c.notInspectable ? QStringList{QStringLiteral("Nem ellenőrízhető, csak az elfogadott és az önellenőrzés oszlop módosítható!")}
                                   : QStringList{});
        // While editing, ELFOG and ONELL are open and HELL is never editable. The buttons that act
        // on the whole list, the check buttons and generation, are disabled until the edit ends.
        EXPECT_TRUE(w->isEnabled(QStringLiteral("ELFOG")));
        EXPECT_TRUE(w->isEnabled(QStringLiteral("ONELL")));
        EXPECT_FALSE(w->isEditable(QStringLiteral("HELL")));
        EXPECT_EQ(w->isEnabled(S3EBev::findingsButton), !c.notInspectable);
        EXPECT_EQ(w->isEnabled(QStringLiteral("ELLENORZOTT")), !c.notInspectable);
        EXPECT_EQ(w->isEnabled(S3EBev::invoicesButton), c.invoices);
        for (const QString &b : {S3EBev::allCheckedButton, S3EBev::noneCheckedButton, S3EBev::generateButton, S3EBev::invoiceCheckButton})
            EXPECT_FALSE(w->isEnabled(b)) << b.toStdString();
        // Cancelling enables generation again, and inserting rows stays forbidden in browse mode.
        w->cancel();
        EXPECT_TRUE(w->isEnabled(S3EBev::generateButton));
        EXPECT_FALSE(w->isInsertAllowed());
    }
}

TEST_P(S3EBevTest, TheNotInspectableMessageComesAtEveryEdit)
{
    auto w = openWindow();
    goTo(*w, 4);
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOG"), 12.0));
    ASSERT_OK(w->post());
    ASSERT_OK(w->edit());
    EXPECT_EQ(dialogs.errors.size(), 2);
    EXPECT_FALSE(w->setEditorValue(QStringLiteral("ELLENORZOTT"), true).isOk());
}

TEST_P(S3EBevTest, MarkAllLeavesTheLinesThatCannotBeInspected)
{
    setLine(kInstitution, 4, QStringLiteral("ELLENORZOTT"), 1); // not inspectable, marked
    auto w = openWindow();
    ASSERT_OK(w->trigger(S3EBev::noneCheckedButton));
    EXPECT_EQ(findings(), 0);
    EXPECT_EQ(lineValue(kInstitution, 4, QStringLiteral("ELLENORZOTT")).toInt(), 1);
    ASSERT_OK(w->trigger(S3EBev::allCheckedButton));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_EBEV E join FT_EBEVSZOV S on S.ID=E.FT_EBEVSZOV_ID "
                                    "where E.INTEZM_ID=7 and S.NEMLEHETELL=0 and E.ELLENORZOTT=0")).toInt(),
              0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_EBEV E join FT_EBEVSZOV S on S.ID=E.FT_EBEVSZOV_ID "
                                    "where E.INTEZM_ID=7 and S.NEMLEHETELL=1 and E.ELLENORZOTT=1")).toInt(),
              1);
    goTo(*w, 14);
    EXPECT_TRUE(w->value(QStringLiteral("ELLENORZOTT")).toBool());
    // Answering No changes nothing.
    dialogs.answers = {Answer::No};
    ASSERT_OK(w->trigger(S3EBev::noneCheckedButton));
    EXPECT_EQ(lineValue(kInstitution, 14, QStringLiteral("ELLENORZOTT")).toInt(), 1);
}

struct MaximumCase {
    double headcount8;
    double headcount11;
    double max12;
    double max13;
};

// 24 000 per head, rounded to whole forints (formats::roundHalfEven): 10.00002 · 24000 =
// 240000.48 → 240000; 10.00003 · 24000 = 240000.72 → 240001.
const MaximumCase maximumCases[] = {
    {20, 25, 480000, 600000},
    {10.00002, 10.00003, 240000, 240001},
    {12.5, 0.25, 300000, 6000},
};

TEST_P(S3EBevTest, TheTwoMaxima)
{
    for (const MaximumCase &c : maximumCases) {
        SCOPED_TRACE(c.headcount8);
        setLine(kInstitution, 10, QStringLiteral("HELLELFOG"), c.headcount8);
        setLine(kInstitution, 13, QStringLiteral("HELLELFOG"), c.headcount11);
        auto w = openWindow();
        EXPECT_EQ(w->maximumOf(14), std::optional<double>(c.max12));
        EXPECT_EQ(w->maximumOf(15), std::optional<double>(c.max13));
        EXPECT_FALSE(w->maximumOf(16).has_value());
        EXPECT_FALSE(w->maximumOf(10).has_value());
    }
}

TEST_P(S3EBevTest, ALineAboveItsMaximumIsFlaggedAfterTheSave)
{
    setLine(kInstitution, 10, QStringLiteral("ELFOG"), 10.0);
    ASSERT_OK(p3::recalcFT_EBEV(db(), kInstitution));
    auto w = openWindow();
    goTo(*w, 14);
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOG"), 240000.0));
    ASSERT_OK(w->post());
    EXPECT_FALSE(w->value(QStringLiteral("MAXTULLEP")).toBool());
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOG"), 240001.0));
    ASSERT_OK(w->post());
    EXPECT_EQ(w->value(QStringLiteral("FT_EBEVSZOV_ID")).toInt(), 14);
    EXPECT_TRUE(w->value(QStringLiteral("MAXTULLEP")).toBool());
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("MAXERTEK")).toDouble(), 240000.0);
    EXPECT_EQ(w->displayFormat(), QStringLiteral(",0 Ft;-,0 Ft"));
}

TEST_P(S3EBevTest, AMissingLabelOfAMaximumIsNamed)
{
    ASSERT_OK(db().execute(QStringLiteral("delete from FT_EBEV where INTEZM_ID=7 and FT_EBEVSZOV_ID=10")));
    S3EBev w(db(), session, dialogs, opener);
    EXPECT_EQ(w.open().message(), QStringLiteral("Nem létező EBEV sor: 8."));
}

TEST_P(S3EBevTest, FindingsButtonSumsHellAndTheLineMustBeSaved)
{
    addFinding(70001, 17, -500, true, QStringLiteral("gépi"));
    auto w = openWindow();
    goTo(*w, 17);
    ASSERT_OK(w->edit());
    // This runs while the findings window is open, so the window's own post rules are checked
    // inside the summary's edit.
    opener.whileOpen = [](forms::DataEntryController &findings) {
        EXPECT_EQ(findings.declaration().caption, QStringLiteral("Kapcsolódó megállapítás részletezése"));
        ASSERT_OK(findings.insert());
        ASSERT_OK(findings.setEditorValue(QStringLiteral("FT_MEGALLMOD_ID"), 301));
        // No document number is needed for a finding that is not a note.
        ASSERT_OK(findings.setEditorValue(QStringLiteral("KIFOGOSSZEG"), 0.0));
        EXPECT_EQ(findings.post().message(), QStringLiteral("A kifogásolt összeg nem lehet 0-a!"));
        ASSERT_OK(findings.setEditorValue(QStringLiteral("KIFOGOSSZEG"), -1200.0));
        ASSERT_OK(findings.post());
    };
    ASSERT_OK(w->trigger(S3EBev::findingsButton));
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("HELL")).toDouble(), -1700.0);
    EXPECT_FALSE(w->requestCancel().isOk());
    EXPECT_TRUE(w->isEditing());
    ASSERT_OK(w->post());
    EXPECT_DOUBLE_EQ(lineValue(kInstitution, 17, QStringLiteral("HELL")).toDouble(), -1700.0);
    EXPECT_DOUBLE_EQ(lineValue(kInstitution, 18, QStringLiteral("HELL")).toDouble(), -1700.0);
    // The findings are listed in entry order and numbered by the database.
    EXPECT_EQ(scalar(QStringLiteral("select SORSZAM from FT_MEGALL where ID=70002")).toInt(), 2);
}

// Finding 70002 has its mode changed to 309 and 70003 is added after it. The findings window lists
// them in the order they were inserted, 70002 first.
TEST_P(S3EBevTest, FindingsOrderIsEntryOrder)
{
    addFinding(70002, 17, -1, false);
    ASSERT_OK(db().execute(QStringLiteral("update FT_MEGALL set FT_MEGALLMOD_ID=309 where ID=70002")));
    addFinding(70003, 17, -2, false);
    auto w = openWindow();
    goTo(*w, 17);
    ASSERT_OK(w->edit());
    QList<int> ids;
    opener.whileOpen = [&ids](forms::DataEntryController &findings) {
        for (int i = 0; i < findings.dataset().rowCount(); ++i)
            ids << findings.dataset().row(i).value(QStringLiteral("ID")).toInt();
    };
    ASSERT_OK(w->trigger(S3EBev::findingsButton));
    EXPECT_EQ(ids, (QList<int>{70002, 70003}));
}

// Two groups of the same profession, with year codes 501 and 502, each get one headcount row in
// periods 1 and 2. Each row has 24 entitled pupils.
class HeadcountGenerationTest : public S3EBevTest {
protected:
    void SetUp() override
    {
        S3EBevTest::SetUp();
        const int first = addGroup(kInstitution, QStringLiteral("31 5211 09"), 501, QStringLiteral("1/A"));
        const int second = addGroup(kInstitution, QStringLiteral("31 5211 09"), 502, QStringLiteral("1/A II"));
        addHeadcount(kInstitution, 1, first, 26, 2); // 24 entitled
        addHeadcount(kInstitution, 2, second, 25, 1); // 24 entitled
    }
};

TEST_P(HeadcountGenerationTest, OnlyDifferingHeadcountsMakeFindingsAndHandEnteredOnesStay)
{
    setLine(kInstitution, 9, QStringLiteral("ELFOG"), 24.4); // rounds to 24: no finding
    setLine(kInstitution, 12, QStringLiteral("ELFOG"), 25.0); // one finding of −1
    ASSERT_OK(p3::recalcFT_EBEV(db(), kInstitution));
    addFinding(70050, 12, -300, false);
    auto w = openWindow();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        dialogs.informations.clear();
        ASSERT_OK(w->trigger(S3EBev::generateButton));
        EXPECT_EQ(dialogs.questions.last(),
                  QStringLiteral("Létszám eltérés típusú feljegyzések generálása a 7, 10 sorokhoz HA VAN ELTÉRÉS. Biztos, hogy "
                                 "futtatja (meglévők törlődnek)?"));
        EXPECT_EQ(dialogs.informations, QStringList{QStringLiteral("Generált feljegyzések száma: 1")});
        EXPECT_EQ(findings(QStringLiteral("GEPI=1")), 1);
        EXPECT_EQ(findings(QStringLiteral("GEPI=1 and FT_EBEVSZOV_ID=9")), 0);
        EXPECT_EQ(findings(QStringLiteral("GEPI=0")), 1);
        EXPECT_EQ(scalar(QStringLiteral("select KIFOGOSSZEG from FT_MEGALL where GEPI=1")).toDouble(), -1.0);
        EXPECT_EQ(scalar(QStringLiteral("select ELTERESOKA from FT_MEGALL where GEPI=1")).toString(),
                  QStringLiteral("Bevallott: 25 fő\r\nRészletezők alapján számított: 24 fő"));
        EXPECT_EQ(scalar(QStringLiteral("select FT_MEGALLMOD_ID*10+FELJEGYZES from FT_MEGALL where GEPI=1")).toInt(), 3101);
        // HELL: the objected amounts of all the line's findings; the list is recomputed.
        EXPECT_DOUBLE_EQ(lineValue(kInstitution, 12, QStringLiteral("HELL")).toDouble(), -301.0);
        EXPECT_DOUBLE_EQ(lineValue(kInstitution, 12, QStringLiteral("HELLELFOG")).toDouble(), 25.0 - 301.0);
        EXPECT_DOUBLE_EQ(lineValue(kInstitution, 9, QStringLiteral("HELL")).toDouble(), 0.0);
        goTo(*w, 12);
        EXPECT_DOUBLE_EQ(w->value(QStringLiteral("HELL")).toDouble(), -301.0);
    }
}

// Answering Cancel keeps the old generated finding. The second run has no differences, so it
// deletes that finding and shows no count message.
TEST_P(HeadcountGenerationTest, NothingToGenerateShowsNoMessageAndClearsOldOnes)
{
    setLine(kInstitution, 9, QStringLiteral("ELFOG"), 24.0);
    setLine(kInstitution, 12, QStringLiteral("ELFOG"), 24.0);
    ASSERT_OK(p3::recalcFT_EBEV(db(), kInstitution));
    addFinding(70001, 9, 5, true);
    auto w = openWindow();
    dialogs.answers = {Answer::Cancel};
    ASSERT_OK(w->trigger(S3EBev::generateButton));
    EXPECT_EQ(findings(), 1);
    ASSERT_OK(w->trigger(S3EBev::generateButton));
    EXPECT_EQ(findings(), 0);
    EXPECT_TRUE(dialogs.informations.isEmpty());
}

TEST_P(S3EBevTest, InvoiceTotalsCheckStandsOnLine34)
{
    setLine(kInstitution, 17, QStringLiteral("ELLENORZENDO"), 1000000.0);
    setLine(kInstitution, 28, QStringLiteral("ELLENORZENDO"), 500.0);
    for (const auto &[group, amount] : {std::pair{1, 600000.0}, std::pair{1, 399999.6}, std::pair{2, 700.0}})
        insertRow(QStringLiteral("FT_SZLA"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("MELLSSZ"), group},
                                             {QStringLiteral("ERTEK"), amount}});
    auto w = openWindow();
    QStringList captions;
    QList<bool> checked;
    opener.whileOpen = [&](forms::DataEntryController &window) {
        // The cast holds only because this trigger opens an S3SzlaEll window.
        auto &check = static_cast<p3::S3SzlaEll &>(window);
        for (int group : p3::S3SzlaEll::groups) {
            captions << check.checkCaption(group);
            checked << check.isChecked(group);
        }
    };
    ASSERT_OK(w->trigger(S3EBev::invoiceCheckButton));
    EXPECT_EQ(w->value(QStringLiteral("FT_EBEVSZOV_ID")).toInt(), 34);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("B15.: 1 000 000 = 1 000 000"), QStringLiteral("C21.: 500 <> 700"), QStringLiteral("L")}));
    EXPECT_EQ(checked, (QList<bool>{true, false, false}));
}

ZORVAT_INSTANTIATE_ENGINES(S3EBevTest);
ZORVAT_INSTANTIATE_ENGINES(HeadcountGenerationTest);

} // namespace
} // namespace zorvat::test
