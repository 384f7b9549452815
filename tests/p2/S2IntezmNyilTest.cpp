/*
 * Tests the S2IntezmNyil statement window: its dependency rules, its Rendben and Megsem handling
 * and the detail lists it opens. The fixture turns on the isSZFP2 and isMOB2 contract flags and
 * builds a P2DataModule. It opens each window with a RecordingOpener for the lists, a due-support
 * stub and a refresh stub that counts calls. The due-support stub records the mode number and
 * institution and snapshots the stored ELTEROKA2. Unlike S2IntezmKieg, the window does not
 * recalculate on opening: the recalculation runs when requestClose closes it, after any save, so
 * tests close before reading dueSupportRuns. Cases written with scheme-2 names are mapped through
 * mode.column, so program23 uses its 31-suffixed columns.
 */
#include "P2TestDatabase.h"

#include <schemes/p2/P2DataModule.h>
#include <schemes/p2/S2IntezmNyil.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

// A scheme-2 column in the mode.
QString col(const P2Mode &mode, const char *schemeTwoColumn)
{
    // Lets scheme-2 names be written as plain C strings; in program23, for example, ELTEROKA2
    // becomes ELTEROKA31.
    return mode.column(QString::fromLatin1(schemeTwoColumn));
}

class S2IntezmNyilTest : public test::P2DatabaseTest {
protected:
    void SetUp() override
    {
        test::P2DatabaseTest::SetUp();
        // Both flags start on so the substitution and regrouping questions are open for the rule
        // cases; ContractDecidesSubstitutionAndRegrouping clears them.
        session.flags.isSZFP2 = true;
        session.flags.isMOB2 = true;
        module = std::make_unique<P2DataModule>(db(), dialogs);
    }

    void TearDown() override
    {
        module.reset();
        test::P2DatabaseTest::TearDown();
    }

    void setColumns(const QVariantMap &values)
    {
        // Builds one update in which each column is bound to a parameter of its own name, as X=:X,
        // with the institution id as one more parameter. Any set of columns is written in one
        // statement, and a null QVariant writes null.
        QStringList assignments;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            assignments << QStringLiteral("%1=:%1").arg(it.key());
        QVariantMap parameters = values;
        parameters.insert(QStringLiteral("IntezmId"), kInstitution);
        ASSERT_OK(db().execute(
            QStringLiteral("update INTEZM set %1 where ID=:IntezmId").arg(assignments.join(QStringLiteral(", "))), parameters));
    }

    /// The statement of a mode, open and edited; the due support runs are recorded.
    std::unique_ptr<S2IntezmNyil> openStatement(const P2Mode &mode)
    {
        auto w = std::make_unique<S2IntezmNyil>(
            mode, db(), session, dialogs, *module, opener,
            [this](db::Database &, const P2Mode &m, int institution) {
                // Each pair shows the mode's number and the institution that was recalculated:
                // program2 records 1, program23 records 2.
                dueSupportRuns << std::pair{m.number(), institution};
                // What the recalculation reads: the row as the database has it.
                seenAtRecalculation = saved(QStringLiteral("ELTEROKA2"));
                return Status::ok();
            },
            [this] {
                ++institutionRefreshes;
                return Status::ok();
            });
        QObject::connect(w.get(), &forms::DataEntryController::windowCloseRequested, w.get(),
                         [this](bool accepted) { closeRequests << accepted; });
        // Opening is expected to succeed and leave the row in editing, so each test starts from an
        // open edit.
        Status s = w->open();
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        EXPECT_TRUE(w->isEditing());
        return w;
    }

    QVariant saved(const QString &column)
    {
        return scalar(QStringLiteral("select %1 from INTEZM where ID=:Id").arg(column), {{QStringLiteral("Id"), kInstitution}});
    }

    std::unique_ptr<P2DataModule> module;
    test::RecordingOpener opener{dialogs};
    // Filled only when a window closes, since that is when the recalculation runs.
    QList<std::pair<int, int>> dueSupportRuns;
    QVariant seenAtRecalculation;
    QList<bool> closeRequests;
    int institutionRefreshes = 0;
};

// --- The dependency rules ---------------------------------------------------------------------

struct RuleCase {
    const char *name;
    QVariantMap stored;   ///< scheme-2 names, written before the window opens
    QVariantMap typed;    ///< scheme-2 names, typed in this order (alphabetical) after it opened
    // Button names start with btn and are used unmapped.
    QStringList enabled;  ///< scheme-2 names or buttons
    QStringList disabled;
    // A null value expects a null field; any other value is compared as a number, so true reads as
    // 1.
    QVariantMap after;    ///< scheme-2 names: values once the rules ran
};

// One button name per detail list, built by listButton so the cases stay in step with the window's
// own names.
const QString kSzlaButton = S2IntezmNyil::listButton(StatementList::SzlaEgyez);
const QString kElszButton = S2IntezmNyil::listButton(StatementList::ElszHiany);
const QString kDokButton = S2IntezmNyil::listButton(StatementList::DokHiany);
const QString kSzerzButton = S2IntezmNyil::listButton(StatementList::SzerzValt);
const QString kTamButton = S2IntezmNyil::listButton(StatementList::TamKiut);
const QString kSzamfButton = S2IntezmNyil::listButton(StatementList::Szamfejtes);

// Each case stores answers, may type more, then checks which fields and buttons are open and what
// the rules wrote back. A closed question is also reset: a box to false, an hour or budget amount
// to 0, and a records mode or regrouping row to null. In FullCheckAnswersTheThreeAreas the full
// check ticks and locks the three area checks, which then open their own questions.
const RuleCase kRuleCases[] = {
    {"FullCheckAnswersTheThreeAreas",
     {{"P2_TELJESELL2", 1}, {"P2_EMSZLAELL2", 0}, {"P2_FELHELL2", 0}, {"P2_DOKELL2", 0}},
     {},
     {"P2_SZLAEGYEZ2", "P2_ELSZHIANY2", "P2_ELSZKVETES2", "P2_KONYVKVETES2", "P2_DOKHIANY2"},
     {"P2_EMSZLAELL2", "P2_FELHELL2", "P2_DOKELL2"},
     {{"P2_EMSZLAELL2", true}, {"P2_FELHELL2", true}, {"P2_DOKELL2", true}}},
    {"InvoiceCheckOpensTheMatchQuestionAndItsList",
     {{"P2_EMSZLAELL2", 1}, {"P2_SZLAEGYEZ2", 0}},
     {},
     {"P2_EMSZLAELL2", "P2_SZLAEGYEZ2", kSzlaButton},
     {},
     {}},
    {"NoInvoiceCheckClosesTheMatchQuestion",
     {{"P2_EMSZLAELL2", 0}, {"P2_SZLAEGYEZ2", 1}},
     {},
     {},
     {"P2_SZLAEGYEZ2", kSzlaButton},
     {{"P2_SZLAEGYEZ2", false}}},
    {"ClearedHandlingClosesItsQuestionsAndAmounts",
     {{"P2_FELHELL2", 1}, {"P2_ELSZHIANY2", 1}, {"P2_ELSZKVETES2", 0}, {"P2_ELSZKVETESOSSZ2", 500},
      {"P2_KONYVKVETES2", 0}, {"P2_KONYVKVETESOSSZ2", 700}},
     {{"P2_FELHELL2", false}},
     {},
     {"P2_ELSZHIANY2", "P2_ELSZKVETES2", "P2_KONYVKVETES2", "P2_ELSZKVETESOSSZ2", "P2_KONYVKVETESOSSZ2", kElszButton},
     {{"P2_ELSZHIANY2", false}, {"P2_ELSZKVETES2", false}, {"P2_KONYVKVETES2", false},
      {"P2_ELSZKVETESOSSZ2", 0}, {"P2_KONYVKVETESOSSZ2", 0}}},
    {"BudgetAnsweredNoOpensItsAmount",
     {{"P2_FELHELL2", 1}, {"P2_ELSZHIANY2", 0}, {"P2_ELSZKVETES2", 0}, {"P2_KONYVKVETES2", 1}, {"P2_KONYVKVETESOSSZ2", 300}},
     {},
     {"P2_ELSZKVETESOSSZ2", kElszButton},
     {"P2_KONYVKVETESOSSZ2"},
     {{"P2_KONYVKVETESOSSZ2", 0}}},
    {"DocumentationCheckOpensItsQuestionAndList",
     {{"P2_DOKELL2", 1}, {"P2_DOKHIANY2", 0}},
     {},
     {"P2_DOKHIANY2", kDokButton},
     {},
     {}},
    {"NoDocumentationCheckClosesItsQuestion",
     {{"P2_DOKELL2", 0}, {"P2_DOKHIANY2", 1}},
     {},
     {},
     {"P2_DOKHIANY2", kDokButton},
     {{"P2_DOKHIANY2", false}}},
    {"NoSeparateRecordsClearsTheirMode",
     {{"P2_VANELKNYILV2", 0}, {"P2_ELKNYILVMOD_ID2", 1001}},
     {},
     {},
     {"P2_ELKNYILVMOD_ID2"},
     {{"P2_ELKNYILVMOD_ID2", QVariant()}}},
    {"NoSubstitutionZeroesTheHours",
     {{"P2_VOLTHELYDIJ2", 0}, {"P2_MOBELMORA2", 10}, {"P2_MOBHELYORA2", 8}, {"P2_MOBJOGCMEGJ2", 1}},
     {},
     {},
     {"P2_MOBELMORA2", "P2_MOBHELYORA2", "P2_MOBJOGCMEGJ2", kSzamfButton},
     {{"P2_MOBELMORA2", 0}, {"P2_MOBHELYORA2", 0}, {"P2_MOBJOGCMEGJ2", false}}},
    {"TypedHoursOpenThePayrollQuestionAndItsList",
     {{"P2_VOLTHELYDIJ2", 1}, {"P2_MOBHELYORA2", 0}},
     {{"P2_MOBHELYORA2", 6}},
     {"P2_MOBELMORA2", "P2_MOBHELYORA2", "P2_MOBJOGCMEGJ2", kSzamfButton},
     {},
     {}},
    {"NoPaidHoursKeepThePayrollQuestionClosed",
     {{"P2_VOLTHELYDIJ2", 1}, {"P2_MOBHELYORA2", 0}, {"P2_MOBJOGCMEGJ2", 1}},
     {},
     {"P2_MOBHELYORA2"},
     {"P2_MOBJOGCMEGJ2", kSzamfButton},
     {{"P2_MOBJOGCMEGJ2", false}}},
    {"ContractChangeAndSupportPassedOnOpenTheirLists",
     {{"P2_VOLTSZERZVALT2", 1}, {"P2_VOLTTAMKIUT2", 1}},
     {},
     {kSzerzButton, kTamButton},
     {},
     {}},
    {"NoRegroupingClearsTheSixRows",
     {{"P2_VOLTATCSOP2", 0}, {"P2_ATCSOPRG_ID12", 5}, {"P2_ATCSOP1OSSZEG2", 100}, {"P2_ATCSOPRG_ID62", 6},
      {"P2_ATCSOP6OSSZEG2", 100}},
     {},
     {},
     {"P2_ATCSOPRG_ID12", "P2_ATCSOP1OSSZEG2", "P2_ATCSOPRG_ID62", "P2_ATCSOP6OSSZEG2"},
     {{"P2_ATCSOPRG_ID12", QVariant()}, {"P2_ATCSOP1OSSZEG2", QVariant()}, {"P2_ATCSOPRG_ID62", QVariant()},
      {"P2_ATCSOP6OSSZEG2", QVariant()}}},
};

TEST_P(S2IntezmNyilTest, RulesFollowTheAnswersInEitherMode)
{
    // Every rule case runs in both modes against the mode's own columns.
    for (const P2Mode mode : {P2Mode::program2(), P2Mode::program23()}) {
        for (const RuleCase &c : kRuleCases) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode.number()));
            // Names starting with btn pass unchanged; every other name is mapped to the mode's
            // column.
            auto name = [&mode](const QString &n) { return n.startsWith(QLatin1String("btn")) ? n : mode.column(n); };
            QVariantMap stored;
            for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it)
                stored.insert(name(it.key()), it.value());
            // The answers are stored before opening, so the rules must also run on the loaded row
            // and not only on typing.
            ASSERT_NO_FATAL_FAILURE(setColumns(stored));
            auto w = openStatement(mode);
            // Typed values go through the editors so the rules fire as on input; QVariantMap walks
            // its keys in sorted order.
            for (auto it = c.typed.cbegin(); it != c.typed.cend(); ++it)
                ASSERT_OK(w->setEditorValue(name(it.key()), it.value()));
            for (const QString &e : c.enabled)
                EXPECT_TRUE(w->isEnabled(name(e))) << name(e).toStdString();
            for (const QString &e : c.disabled)
                EXPECT_FALSE(w->isEnabled(name(e))) << name(e).toStdString();
            for (auto it = c.after.cbegin(); it != c.after.cend(); ++it) {
                const QVariant v = w->value(name(it.key()));
                if (it.value().isNull())
                    EXPECT_TRUE(v.isNull()) << it.key().toStdString();
                else
                    EXPECT_EQ(v.toDouble(), it.value().toDouble()) << it.key().toStdString();
            }
            w->requestClose();
            // Back to a blank row for the next case.
            QVariantMap blank;
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                blank.insert(it.key(), QVariant());
            ASSERT_NO_FATAL_FAILURE(setColumns(blank));
        }
    }
}

TEST_P(S2IntezmNyilTest, ContractDecidesSubstitutionAndRegrouping)
{
    // With no contract flag both questions are closed. With isMOB2 and isSZFP2 both are open.
    session.flags = {};
    auto w = openStatement(P2Mode::program2());
    EXPECT_FALSE(w->isEnabled(QStringLiteral("P2_VOLTHELYDIJ2")));
    EXPECT_FALSE(w->isEnabled(QStringLiteral("P2_VOLTATCSOP2")));
    w->requestClose();
    session.flags.isMOB2 = true;
    session.flags.isSZFP2 = true;
    auto v = openStatement(P2Mode::program2());
    EXPECT_TRUE(v->isEnabled(QStringLiteral("P2_VOLTHELYDIJ2")));
    EXPECT_TRUE(v->isEnabled(QStringLiteral("P2_VOLTATCSOP2")));
}

TEST_P(S2IntezmNyilTest, ModeTwoReadsAndWritesOnlyItsOwnColumns)
{
    // The program2 column says yes and the program23 column says no; the program23 window must
    // follow its own and keep P2_ELKNYILVMOD_ID31 closed.
    ASSERT_NO_FATAL_FAILURE(setColumns({{QStringLiteral("P2_VANELKNYILV2"), 1}, {QStringLiteral("P2_VANELKNYILV31"), 0}}));
    auto w = openStatement(P2Mode::program23());
    // Every editor of a program23 window is bound to a 31-suffixed column.
    for (const forms::Editor &e : w->declaration().editors)
        EXPECT_TRUE(e.field.endsWith(QLatin1String("31"))) << e.field.toStdString();
    EXPECT_FALSE(w->isEnabled(QStringLiteral("P2_ELKNYILVMOD_ID31")));
    // Hours and regrouped amounts are shown with their unit.
    EXPECT_EQ(w->displayPattern(QStringLiteral("P2_MOBHELYORA31")), QStringLiteral(",0 óra;-,0 óra"));
    EXPECT_EQ(w->displayPattern(QStringLiteral("P2_ATCSOP1OSSZEG31")), QStringLiteral(",0 Ft;-,0 Ft"));
    ASSERT_OK(w->setEditorValue(QStringLiteral("P2_VANELKNYILV31"), true));
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELTEROKA31"), QStringLiteral("Javítva")));
    ASSERT_OK(w->trigger(S2IntezmNyil::okButton));
    // The save writes the program23 columns and leaves the program2 ones as they were:
    // P2_VANELKNYILV2 is still 1 and ELTEROKA2 is still null.
    EXPECT_EQ(saved(QStringLiteral("P2_VANELKNYILV31")).toInt(), 1);
    EXPECT_EQ(saved(QStringLiteral("ELTEROKA31")).toString(), QStringLiteral("Javítva"));
    EXPECT_EQ(saved(QStringLiteral("P2_VANELKNYILV2")).toInt(), 1);
    EXPECT_TRUE(saved(QStringLiteral("ELTEROKA2")).isNull());
}

// --- "Rendben" ------------------------------------------------------------------------------------

struct RegroupCase {
    const char *name;
    QList<std::pair<QVariant, QVariant>> rows; ///< programme and amount of rows 1..6
    QString message;                           ///< empty: saved
};

// In these cases rows 1 to 3 are balanced against rows 4 to 6, for example 100 + 50 against 150.
// The checks run in order: a programme with a zero or empty amount, then an amount without a
// programme, then the balance. ProgrammeWithEmptyAmountBeforeMissingProgramme has both of the
// first two faults and gets the first message, so an empty amount counts as zero.
const RegroupCase kRegroupCases[] = {
    {"BalancedRegroupingPasses", {{1, 100}, {2, 50}, {}, {3, 150}, {}, {}}, {}},
    {"NothingRegroupedPasses", {}, {}},
    {"ProgrammeWithoutAmount", {{1, 0}, {}, {}, {2, 50}, {}, {}},
     QStringLiteral("Ha van átcsoportosított feladat, akkor annak összege nem lehet 0!")},
    {"ProgrammeWithEmptyAmountBeforeMissingProgramme", {{}, {1, QVariant()}, {}, {}, {QVariant(), 40}, {}},
     QStringLiteral("Ha van átcsoportosított feladat, akkor annak összege nem lehet 0!")},
    {"AmountWithoutProgramme", {{1, 100}, {}, {}, {QVariant(), 100}, {}, {}},
     QStringLiteral("Ha van átcsoportosított összeg, akkor ott a feladat nem lehet üres!")},
    {"IncreaseDiffersFromDecrease", {{1, 100}, {}, {}, {2, 90}, {}, {}},
     QStringLiteral("Az átcsoportosított növekedés nem azonos a csökkenéssel!")},
};

TEST_P(S2IntezmNyilTest, RendbenChecksTheRegroupingInOrderAndSavesNothingOnARefusal)
{
    const P2Mode mode = P2Mode::program2();
    for (const RegroupCase &c : kRegroupCases) {
        SCOPED_TRACE(c.name);
        auto w = openStatement(mode);
        // Turning the regrouping off and on clears what an earlier case saved.
        ASSERT_OK(w->setEditorValue(col(mode, "P2_VOLTATCSOP2"), false));
        ASSERT_OK(w->setEditorValue(col(mode, "P2_VOLTATCSOP2"), true));
        // The case name in ELTEROKA2 marks whether this case's save reached the database.
        ASSERT_OK(w->setEditorValue(col(mode, "ELTEROKA2"), QString::fromLatin1(c.name)));
        for (int k = 0; k < c.rows.size(); ++k) {
            const auto &[programme, amount] = c.rows.at(k);
            if (!programme.isNull()) {
                // Row k + 1's programme column is P2_ATCSOPRG_ID, then the row number, then 2
                // (P2_ATCSOPRG_ID12 for row 1), mapped to the mode. Rows go through the record,
                // not the editors.
                ASSERT_TRUE(w->record().setValue(mode.column(QStringLiteral("P2_ATCSOPRG_ID%1").arg(k + 1) + QLatin1Char('2')), programme));
            }
            if (!amount.isNull()) {
                ASSERT_TRUE(w->record().setValue(mode.column(QStringLiteral("P2_ATCSOP%1OSSZEG2").arg(k + 1)), amount));
            }
        }
        dialogs.questions.clear();
        closeRequests.clear();
        Status s = w->trigger(S2IntezmNyil::okButton);
        // Here the confirmation comes before the regrouping checks, so it is asked even for
        // refused cases; S2IntezmKieg checks first.
        EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Minden adat megfelelő?")});
        if (c.message.isEmpty()) {
            ASSERT_OK(s);
            EXPECT_EQ(closeRequests, QList<bool>{true});
            EXPECT_EQ(saved(QStringLiteral("ELTEROKA2")).toString(), QString::fromLatin1(c.name));
        } else {
            EXPECT_EQ(s.message(), c.message);
            EXPECT_TRUE(w->isEditing());
            EXPECT_TRUE(closeRequests.isEmpty());
            // Refused: the marker is not stored, though the window still holds it.
            EXPECT_NE(saved(QStringLiteral("ELTEROKA2")).toString(), QString::fromLatin1(c.name));
            EXPECT_EQ(w->value(QStringLiteral("ELTEROKA2")).toString(), QString::fromLatin1(c.name));
        }
        w->requestClose();
    }
}

TEST_P(S2IntezmNyilTest, RendbenAnsweredNoOrCancelKeepsTheEdit)
{
    // Answering No or Cancel is not an error: trigger succeeds, the edit stays open and nothing is
    // written.
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        auto w = openStatement(P2Mode::program2());
        ASSERT_OK(w->setEditorValue(QStringLiteral("ELTEROKA2"), QStringLiteral("Nem mentett")));
        // Only this one answer is queued, for the confirmation question.
        dialogs.answers = {answer};
        ASSERT_OK(w->trigger(S2IntezmNyil::okButton));
        EXPECT_TRUE(w->isEditing());
        EXPECT_TRUE(closeRequests.isEmpty());
        EXPECT_TRUE(saved(QStringLiteral("ELTEROKA2")).isNull());
        w->requestClose();
    }
}

TEST_P(S2IntezmNyilTest, RendbenSavesOnlyChangedColumnsAndTheCopiesFollow)
{
    // reopenIntezm fills the module's copy, which must show the saved value after the refresh.
    ASSERT_OK(module->reopenIntezm(kInstitution));
    auto w = openStatement(P2Mode::program2());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELTEROKA2"), QStringLiteral("Mentve")));
    ASSERT_OK(w->trigger(S2IntezmNyil::okButton));
    EXPECT_EQ(closeRequests, QList<bool>{true});
    EXPECT_EQ(institutionRefreshes, 1);
    EXPECT_EQ(module->qryIntezm().value(QStringLiteral("ELTEROKA2")).toString(), QStringLiteral("Mentve"));
    // NEV was not edited and keeps the value the fixture gave it.
    EXPECT_EQ(saved(QStringLiteral("NEV")).toString(), QStringLiteral("Intézmény %1").arg(kInstitution));
}

// --- Closing ------------------------------------------------------------------------------------

TEST_P(S2IntezmNyilTest, MegsemDiscardsTheEditThenRecalculatesTheDueSupport)
{
    ASSERT_NO_FATAL_FAILURE(setColumns({{QStringLiteral("ELTEROKA2"), QStringLiteral("Eredeti")}}));
    auto w = openStatement(P2Mode::program2());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELTEROKA2"), QStringLiteral("Eldobott")));
    ASSERT_OK(w->trigger(S2IntezmNyil::cancelButton));
    EXPECT_EQ(closeRequests, QList<bool>{false});
    // Closing after Megsem is what runs the recalculation.
    ASSERT_TRUE(w->requestClose());
    EXPECT_EQ(dueSupportRuns, (QList<std::pair<int, int>>{{1, kInstitution}}));
    // The recalculation saw the stored original, so the discarded edit had not been written before
    // it ran.
    EXPECT_EQ(seenAtRecalculation.toString(), QStringLiteral("Eredeti"));
    EXPECT_EQ(saved(QStringLiteral("ELTEROKA2")).toString(), QStringLiteral("Eredeti"));
    EXPECT_EQ(dialogs.statuses, QStringList{QStringLiteral("Arány újraszámítás...")});
    EXPECT_EQ(dialogs.statusHidden, 1);
    // Megsem does not call the refresh.
    EXPECT_EQ(institutionRefreshes, 0);
}

TEST_P(S2IntezmNyilTest, RendbenRecalculatesTheDueSupportOfItsModeAfterTheSave)
{
    auto w = openStatement(P2Mode::program23());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELTEROKA31"), QStringLiteral("Kész")));
    ASSERT_OK(w->trigger(S2IntezmNyil::okButton));
    ASSERT_TRUE(w->requestClose());
    // After Rendben, closing recalculates the program23 mode, number 2.
    EXPECT_EQ(dueSupportRuns, (QList<std::pair<int, int>>{{2, kInstitution}}));
    // dueSupportStatus keeps the recalculation's result after the close.
    EXPECT_OK(w->dueSupportStatus());
}

TEST_P(S2IntezmNyilTest, AFailedRecalculationIsShown)
{
    // Only the recalculation is stubbed here, and it fails.
    auto w = std::make_unique<S2IntezmNyil>(P2Mode::program2(), db(), session, dialogs, *module, opener,
                                            [](db::Database &, const P2Mode &, int) -> Status {
                                                return Error{QStringLiteral("Nem létező EBEV sor: 90")};
                                            });
    ASSERT_OK(w->open());
    // A failed recalculation does not block the close: requestClose returns true and the message
    // goes to the error dialog.
    ASSERT_TRUE(w->requestClose());
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Nem létező EBEV sor: 90")});
    EXPECT_EQ(dialogs.statusHidden, 1);
}

// --- The detail lists ---------------------------------------------------------------------------

TEST_P(S2IntezmNyilTest, EachListButtonOpensItsListOfTheMode)
{
    // These program23 answers open every list button, following the rule cases. The area checks
    // are on with their match or shortage answered no. Contract change and passed-on support are
    // yes. Paid substitution hours are entered with the payroll question answered no.
    ASSERT_NO_FATAL_FAILURE(setColumns({{QStringLiteral("P2_EMSZLAELL31"), 1}, {QStringLiteral("P2_SZLAEGYEZ31"), 0},
                                        {QStringLiteral("P2_FELHELL31"), 1}, {QStringLiteral("P2_ELSZHIANY31"), 0},
                                        {QStringLiteral("P2_DOKELL31"), 1}, {QStringLiteral("P2_DOKHIANY31"), 0},
                                        {QStringLiteral("P2_VOLTSZERZVALT31"), 1}, {QStringLiteral("P2_VOLTTAMKIUT31"), 1},
                                        {QStringLiteral("P2_VOLTHELYDIJ31"), 1}, {QStringLiteral("P2_MOBHELYORA31"), 4},
                                        {QStringLiteral("P2_MOBJOGCMEGJ31"), 0}}));
    // Each list table gets one row per programme number for the institution, plus a programme-2
    // row of another institution. A program23 list must show only the one row of its own
    // institution and programme 2.
    for (StatementList list : kStatementLists) {
        insertRow(statementListTable(list), {{QStringLiteral("ALPRG"), 1}});
        insertRow(statementListTable(list), {{QStringLiteral("ALPRG"), 2}});
        insertRow(statementListTable(list), {{QStringLiteral("ALPRG"), 2}}, kOther);
    }
    auto w = openStatement(P2Mode::program23());
    QStringList opened;
    // Runs while each list window is open, recording its table and checking its filtered row.
    opener.whileOpen = [&](forms::DataEntryController &list) {
        opened << list.declaration().updateTable;
        EXPECT_EQ(list.dataset().rowCount(), 1) << list.declaration().updateTable.toStdString();
        EXPECT_EQ(list.value(QStringLiteral("ALPRG")).toInt(), 2);
    };
    for (StatementList list : kStatementLists)
        ASSERT_OK(w->trigger(S2IntezmNyil::listButton(list)));
    QStringList tables;
    for (StatementList list : kStatementLists)
        tables << statementListTable(list);
    // The buttons open their lists in kStatementLists order, one list each.
    EXPECT_EQ(opened, tables);
}

TEST_P(S2IntezmNyilTest, ANewListRowBelongsToTheModeWithItsBoxesFalse)
{
    for (const P2Mode mode : {P2Mode::program2(), P2Mode::program23()}) {
        // The list is opened straight from its declaration, without the statement window.
        forms::DataEntryController list(declareStatementList(StatementList::DokHiany, mode), db(), session, dialogs);
        ASSERT_OK(list.open());
        ASSERT_OK(list.insert());
        ASSERT_OK(list.setEditorValue(QStringLiteral("BIZSZAM"), QStringLiteral("B-%1").arg(mode.number())));
        ASSERT_OK(list.post());
        // A new row takes the mode's number as ALPRG and the test institution, and its UTALVHIANY
        // box starts at 0.
        EXPECT_EQ(list.value(QStringLiteral("ALPRG")).toInt(), mode.number());
        EXPECT_EQ(list.value(QStringLiteral("INTEZM_ID")).toInt(), kInstitution);
        EXPECT_EQ(list.value(QStringLiteral("UTALVHIANY")).toInt(), 0);
        // Each mode's list shows only its own new row.
        EXPECT_EQ(list.dataset().rowCount(), 1);
    }
    // Exactly one program23 row was stored with its number.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from P2_DOKHIANY where ALPRG=2 and BIZSZAM='B-2'")).toInt(), 1);
}

TEST_P(S2IntezmNyilTest, AnInvoiceDeviationNeedsItsReason)
{
    forms::DataEntryController list(declareStatementList(StatementList::SzlaEgyez, P2Mode::program2()), db(), session,
                                    dialogs);
    ASSERT_OK(list.open());
    ASSERT_OK(list.insert());
    ASSERT_OK(list.setEditorValue(QStringLiteral("SZLASZAM"), QStringLiteral("SZ-1")));
    // The post is refused without a reason, and the row stays in editing.
    EXPECT_EQ(list.post().message(), QStringLiteral("Az ok kitöltése kötelező"));
    EXPECT_TRUE(list.isEditing());
    // The reason is the first row of the tblSZLAELTOK lookup, or a fixed id when that lookup is
    // empty.
    const QVariant reason = list.lookupDataset(QStringLiteral("tblSZLAELTOK"))->rowCount() > 0
                                ? list.lookupDataset(QStringLiteral("tblSZLAELTOK"))->value(QStringLiteral("ID"))
                                : QVariant(601);
    ASSERT_OK(list.setEditorValue(QStringLiteral("P2_AVBELTOK_ID"), reason));
    ASSERT_OK(list.post());
}

// TEST_P cases run only through an instantiation, and this macro supplies it for the fixture.
ZORVAT_INSTANTIATE_ENGINES(S2IntezmNyilTest);

} // namespace
