/*
 * Tests the inspection statement S4IntezmNyil, a window that edits the institution's INTEZM row
 * across procurement, documents and other pages. The fixture writes answers straight into INTEZM
 * and opens the statement already editing. It records every close request, every refresh callback
 * call and the caption of every list window the RecordingOpener shows. Opening and each edit run
 * rules that enable follow-up questions and buttons, and that clear some answers. OK runs its
 * checks in a fixed order, naming the refused editor and its page, and saves only on a Yes to its
 * one question. The save can also erase target end dates and mark assets, and either succeeds
 * whole or leaves the row unchanged.
 */
#include "P1WindowTest.h"

#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/S4IntezmNyil.h>

#include <QDate>

using namespace zorvat;
using namespace zorvat::p1;

namespace {

// The coverage questions: in the rule cases they are open for centralisation 101 and 103, not for
// 102.
const QStringList kCoverage{QStringLiteral("DT_KOZBJARMU"), QStringLiteral("DT_KOZBTAVK"), QStringLiteral("DT_KOZBSZTE"),
                            QStringLiteral("DT_KOZBSZV"),   QStringLiteral("DT_KOZBIRODA"), QStringLiteral("DT_KOZBBUTOR")};
// The band questions: in the rule cases they are open only for a Part IV act (203) whose kind is
// by invitation (302), not by announcement (301).
const QStringList kBands{QStringLiteral("DT_KOZB15M"), QStringLiteral("DT_KOZB15MF"), QStringLiteral("DT_KOZB45M"),
                         QStringLiteral("DT_KOZB45MF"), QStringLiteral("DT_KOZB12M"), QStringLiteral("DT_KOZB12MF")};
// The three public-debt amounts, open only when DT_VOLTKOZTART is answered yes.
const QStringList kDebts{QStringLiteral("DT_KOZTART1"), QStringLiteral("DT_KOZTART2"), QStringLiteral("DT_KOZTART3")};

// The "no" answers of the documentation tab and the lists they open.
const QList<std::pair<QString, DeviationList>> kDocumentAnswers{
    {QStringLiteral("DT_AVBEGYEZ"), DeviationList::AvbEgyez},   {QStringLiteral("DT_AVBEGYEZ2"), DeviationList::AvbEgyez2},
    {QStringLiteral("DT_AVBEGYEZ3"), DeviationList::AvbEgyez3}, {QStringLiteral("DT_AVBKIALL"), DeviationList::AvbKiall},
    {QStringLiteral("DT_SZLAEGYEZ"), DeviationList::SzlaEgyez}, {QStringLiteral("DT_SZLAEGYEZ2"), DeviationList::SzlaEgyez2},
    {QStringLiteral("DT_SZLAEGYEZ3"), DeviationList::SzlaEgyez3}};

// The quoted option text that both OK refusals about training in every direction embed.
const QString kEveryDirection = QStringLiteral("\"valamennyi irányban...folyik képzésben\"");

// Answers that pass every check of "Rendben": no procurement, every document in order,
// training in every direction, nothing else asked.
QVariantMap passingAnswers()
{
    // Procurement is not held, with reason 401. Classification, insurance and training answers are
    // all positive, maintenance and separate records are absent, and bookkeeping kind 3 is the
    // other kind. No follow-up question is therefore open, and OK needs no further input.
    QVariantMap v{{QStringLiteral("DT_VOLTKOZBESZ"), 0},      {QStringLiteral("DT_NEMVKOZBOK_ID"), 401},
                  {QStringLiteral("DT_ESZKBESMEGF"), 1},      {QStringLiteral("DT_VANELKNYILV"), 0},
                  {QStringLiteral("DT_VOLTKARB"), 0},         {QStringLiteral("DT_ESZKBIZT"), 1},
                  {QStringLiteral("DT_FOLYIKTAMCELKEPZ"), 1}, {QStringLiteral("DT_MINDUJ"), 1},
                  {QStringLiteral("DT_VOLTSZERZVALT"), 0},    {QStringLiteral("DT_FKVATVEZ"), 0},
                  {QStringLiteral("KONYVVEZ_ID"), 3}};
    // Every document answer is yes, so no deviation list is required.
    for (const auto &[field, list] : kDocumentAnswers)
        v.insert(field, 1);
    return v;
}

class S4IntezmNyilTest : public test::P1WindowTest {
protected:
    void SetUp() override
    {
        test::P1WindowTest::SetUp();
        module = std::make_unique<P1DataModule>(db(), dialogs);
    }

    // Writes the given columns straight into INTEZM with one named parameter per column, bypassing
    // the window.
    void setAnswers(const QVariantMap &values, int institution = kInstitution)
    {
        QStringList assignments;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            assignments << QStringLiteral("%1=:%1").arg(it.key());
        QVariantMap parameters = values;
        parameters.insert(QStringLiteral("IntezmId"), institution);
        ASSERT_OK(db().execute(QStringLiteral("update INTEZM set %1 where ID=:IntezmId").arg(assignments.join(QStringLiteral(", "))),
                               parameters));
    }

    /// The institution's row as it was before any answer.
    void resetAnswers()
    {
        // Deleting and inserting the row afresh resets every answer column at once, so each rule
        // case sees only its own answers.
        ASSERT_OK(db().execute(QStringLiteral("delete from INTEZM where ID=:Id"), {{QStringLiteral("Id"), kInstitution}}));
        insertInstitution(kInstitution);
    }

    /// The statement, open; every close request and every refresh of the program's own
    /// copy of the row is counted.
    std::unique_ptr<S4IntezmNyil> openStatement()
    {
        // The refresh callback counts its calls and always succeeds, so tests can check it ran
        // exactly once per save.
        auto w = std::make_unique<S4IntezmNyil>(db(), session, dialogs, *module, opener, [this] {
            ++institutionRefreshes;
            return Status::ok();
        });
        // The window itself is the connection's context, so the lambda is disconnected when the
        // window is destroyed.
        QObject::connect(w.get(), &forms::DataEntryController::windowCloseRequested, w.get(),
                         [this](bool accepted) { closeRequests << accepted; });
        Status s = w->open();
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        EXPECT_TRUE(w->isEditing()); // a statement is edited from the moment it opens
        return w;
    }

    // Reads a column of the stored row, showing what a save wrote.
    QVariant saved(const QString &column, int institution = kInstitution)
    {
        return scalar(QStringLiteral("select %1 from INTEZM where ID=:Id").arg(column), {{QStringLiteral("Id"), institution}});
    }

    // Adds a DT_LETSZ headcount row in group 5; TAM3 is the support-affected headcount at
    // inspection, and 0 means none.
    void insertTrade(const QString &qualification, int supportedAtInspection)
    {
        insertRow(QStringLiteral("DT_LETSZ"), {{QStringLiteral("OKJ_ID"), qualification},
                                               {QStringLiteral("SZMCSOP_ID"), 5},
                                               {QStringLiteral("SZAKMANEV"), QStringLiteral("Szakma ") + qualification},
                                               {QStringLiteral("TAM3"), supportedAtInspection}});
    }

    // Adds a DT_KEPZSZAK target; an invalid date stores a null MEGSZDAT, a target that has not
    // ended.
    void insertTarget(const QString &qualification, const QDate &ended, int institution = kInstitution)
    {
        insertRow(QStringLiteral("DT_KEPZSZAK"),
                  {{QStringLiteral("OKJ_ID"), qualification},
                   {QStringLiteral("SZMCSOP_ID"), 5},
                   {QStringLiteral("MEGSZDAT"), ended.isValid() ? dateValue(ended) : QVariant()}},
                  institution);
    }

    std::unique_ptr<P1DataModule> module;
    // Keeps the caption of each window it shows, and runs whileOpen while a window is shown.
    test::RecordingOpener opener{dialogs};
    // One entry per close request: true after a save, false after cancel.
    QList<bool> closeRequests;
    int institutionRefreshes = 0;
};

// --- Dependent questions --------------------------------------------------------------------------

struct RuleCase {
    const char *name;
    QVariantMap answers;
    ContractFlags flags;
    QStringList enabled;
    QStringList disabled;
    QVariantMap after; ///< values once the rules ran (a cleared reason is NULL)
};

TEST_P(S4IntezmNyilTest, FollowUpQuestionsAndButtonsFollowTheAnswers)
{
    const QString tip = QStringLiteral("DT_KOZBTIP_ID");
    const QString tv = QStringLiteral("DT_KOZBTV_ID");
    const QString tvDb = QStringLiteral("DT_KOZBTVDB");
    const QString tv4 = QStringLiteral("DT_KOZBTV4_ID");
    const QString nemv = QStringLiteral("DT_NEMVKOZBOK_ID");
    const QString nv = QStringLiteral("DT_NVKOZBTIP_ID");
    ContractFlags is2005;
    is2005.is2005 = true;
    ContractFlags is2008;
    is2008.is2008 = true;
    QStringList buttonsOfNo;
    QStringList documentFields;
    // Collects each document field and its list's button, for the cases that open or close them
    // all at once.
    for (const auto &[field, list] : kDocumentAnswers) {
        buttonsOfNo << S4IntezmNyil::deviationButton(list);
        documentFields << field;
    }
    // Builds a map giving every listed field the same answer.
    auto answers = [&](const QStringList &fields, const QVariant &value) {
        QVariantMap v;
        for (const QString &f : fields)
            v.insert(f, value);
        return v;
    };

    // Each case starts from a reset row and opens a fresh statement, so the enabling and clearing
    // come from the rules run at opening. after pins only some fields, and a NULL there means a
    // rule cleared it. In the 101 case, reason 401, act part 202 and reason 1201 are all cleared.
    // The 'record presented' case keeps its closed reason 1101, which is dropped only at OK.
    const RuleCase cases[] = {
        {"no procurement: only its reason, which is kept",
         {{QStringLiteral("DT_VOLTKOZBESZ"), 0}, {nemv, 401}, {tip, QVariant()}},
         {},
         {nemv},
         QStringList{tip, nv, tv, tvDb, tv4} + kCoverage + kBands,
         {{nemv, 401}}},
        {"held and centralised (101): coverage asked, the act part closed and cleared, the reason cleared",
         {{QStringLiteral("DT_VOLTKOZBESZ"), 1}, {nemv, 401}, {tip, 101}, {tv, 202}, {nv, 1201}},
         {},
         QStringList{tip} + kCoverage,
         QStringList{nemv, nv, tv, tvDb, tv4} + kBands,
         {{nemv, QVariant()}, {tv, QVariant()}, {nv, QVariant()}}},
        {"not centralised (102): its reason and the act part, no coverage",
         {{QStringLiteral("DT_VOLTKOZBESZ"), 1}, {tip, 102}, {nv, 1201}, {tv, 202}},
         {},
         {tip, nv, tv, tvDb},
         QStringList{nemv, tv4} + kCoverage + kBands,
         {{nv, 1201}, {tv, 202}}},
        {"partly centralised (103) under Part IV by invitation: every procurement control",
         {{QStringLiteral("DT_VOLTKOZBESZ"), 1}, {tip, 103}, {nv, 1201}, {tv, 203}, {tv4, 302}},
         {},
         QStringList{tip, tv, tvDb, tv4} + kCoverage + kBands,
         {nemv, nv},
         {{nv, QVariant()}, {tv4, 302}}},
        {"Part IV by announcement (ordinal 1): no bands",
         {{QStringLiteral("DT_VOLTKOZBESZ"), 1}, {tip, 102}, {tv, 203}, {tv4, 301}},
         {},
         {tv, tvDb, tv4},
         kBands,
         {}},
        {"Part III with a Part IV kind left over: neither the kind nor the bands",
         {{QStringLiteral("DT_VOLTKOZBESZ"), 1}, {tip, 102}, {tv, 202}, {tv4, 302}},
         {},
         {tv, tvDb},
         QStringList{tv4} + kBands,
         {{tv4, 302}}},
        {"coverage follows the centralisation even without a procurement",
         {{QStringLiteral("DT_VOLTKOZBESZ"), 0}, {tip, 103}},
         {},
         kCoverage,
         {tip, tv},
         {}},
        {"documents not in order: every list button and the classification reasons",
         answers(documentFields + QStringList{QStringLiteral("DT_ESZKBESMEGF")}, 0),
         {},
         buttonsOfNo + QStringList{QStringLiteral("DT_ESZKBESELT")},
         {},
         {}},
        {"documents in order: no list button, no reasons",
         answers(documentFields + QStringList{QStringLiteral("DT_ESZKBESMEGF")}, 1),
         {},
         {},
         buttonsOfNo + QStringList{QStringLiteral("DT_ESZKBESELT")},
         {}},
        {"a public debt opens its three amounts",
         {{QStringLiteral("DT_VOLTKOZTART"), 1}},
         {},
         QStringList{QStringLiteral("DT_VOLTKOZTART")} + kDebts,
         {},
         {}},
        {"no public debt",
         {{QStringLiteral("DT_VOLTKOZTART"), 0}},
         {},
         {QStringLiteral("DT_VOLTKOZTART")},
         kDebts,
         {}},
        {"contracts of 2005 are not asked about public debt",
         {{QStringLiteral("DT_VOLTKOZTART"), 0}},
         is2005,
         {},
         QStringList{QStringLiteral("DT_VOLTKOZTART")} + kDebts,
         {}},
        {"double-entry bookkeeping: capital reserve and the tied-up reserve",
         {{QStringLiteral("KONYVVEZ_ID"), 2}, {QStringLiteral("DT_TOKETART"), 1}},
         {},
         {QStringLiteral("DT_TOKETART"), QStringLiteral("DT_LEKOTTART"), QStringLiteral("DT_LEKOTTART2")},
         {},
         {}},
        {"other bookkeeping: the capital reserve is not asked",
         {{QStringLiteral("KONYVVEZ_ID"), 3}, {QStringLiteral("DT_TOKETART"), 0}},
         {},
         {},
         {QStringLiteral("DT_TOKETART"), QStringLiteral("DT_LEKOTTART"), QStringLiteral("DT_LEKOTTART2")},
         {}},
        {"contract changed, used assets bought, training not everywhere: their buttons",
         {{QStringLiteral("DT_VOLTSZERZVALT"), 1}, {QStringLiteral("DT_MINDUJ"), 0}, {QStringLiteral("DT_FOLYIKTAMCELKEPZ"), 0}},
         {},
         {S4IntezmNyil::contractChangesButton, S4IntezmNyil::usedAssetsButton, S4IntezmNyil::noTargetButton},
         {},
         {}},
        {"none of those",
         {{QStringLiteral("DT_VOLTSZERZVALT"), 0}, {QStringLiteral("DT_MINDUJ"), 1}, {QStringLiteral("DT_FOLYIKTAMCELKEPZ"), 1}},
         {},
         {},
         {S4IntezmNyil::contractChangesButton, S4IntezmNyil::usedAssetsButton, S4IntezmNyil::noTargetButton},
         {}},
        {"no separate records: their mode closed and cleared",
         {{QStringLiteral("DT_VANELKNYILV"), 0}, {QStringLiteral("DT_ELKNYILVMOD_ID"), 1002}},
         {},
         {},
         {QStringLiteral("DT_ELKNYILVMOD_ID")},
         {{QStringLiteral("DT_ELKNYILVMOD_ID"), QVariant()}}},
        {"separate records: their mode asked",
         {{QStringLiteral("DT_VANELKNYILV"), 1}, {QStringLiteral("DT_ELKNYILVMOD_ID"), 1002}},
         {},
         {QStringLiteral("DT_ELKNYILVMOD_ID")},
         {},
         {{QStringLiteral("DT_ELKNYILVMOD_ID"), 1002}}},
        {"maintenance without a presented record: why not",
         {{QStringLiteral("DT_VOLTKARB"), 1}, {QStringLiteral("DT_VOLTKARB2"), 0}},
         {},
         {QStringLiteral("DT_VOLTKARB2"), QStringLiteral("DT_VOLTKARB_ID")},
         {},
         {}},
        {"record presented: the reason closes but is only dropped at OK",
         {{QStringLiteral("DT_VOLTKARB"), 1}, {QStringLiteral("DT_VOLTKARB2"), 1}, {QStringLiteral("DT_VOLTKARB_ID"), 1101}},
         {},
         {QStringLiteral("DT_VOLTKARB2")},
         {QStringLiteral("DT_VOLTKARB_ID")},
         {{QStringLiteral("DT_VOLTKARB_ID"), 1101}}},
        {"no maintenance",
         {{QStringLiteral("DT_VOLTKARB"), 0}},
         {},
         {},
         {QStringLiteral("DT_VOLTKARB2"), QStringLiteral("DT_VOLTKARB_ID")},
         {}},
        {"no separate insurance: why not",
         {{QStringLiteral("DT_ESZKBIZT"), 0}, {QStringLiteral("DT_ESZKBIZT_ID"), 1801}},
         {},
         {QStringLiteral("DT_ESZKBIZT"), QStringLiteral("DT_ESZKBIZT_ID")},
         {},
         {{QStringLiteral("DT_ESZKBIZT_ID"), 1801}}},
        {"insured: the reason cleared",
         {{QStringLiteral("DT_ESZKBIZT"), 1}, {QStringLiteral("DT_ESZKBIZT_ID"), 1801}},
         {},
         {QStringLiteral("DT_ESZKBIZT")},
         {QStringLiteral("DT_ESZKBIZT_ID")},
         {{QStringLiteral("DT_ESZKBIZT_ID"), QVariant()}}},
        {"contracts of 2008 are asked about neither insurance nor public debt",
         {{QStringLiteral("DT_ESZKBIZT"), 0}, {QStringLiteral("DT_ESZKBIZT_ID"), 1801}},
         is2008,
         {},
         {QStringLiteral("DT_ESZKBIZT"), QStringLiteral("DT_ESZKBIZT_ID"), QStringLiteral("DT_VOLTKOZTART")},
         {{QStringLiteral("DT_ESZKBIZT_ID"), QVariant()}}},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT inside a helper only leaves the helper; this wrapper stops the test too.
        ASSERT_NO_FATAL_FAILURE(resetAnswers());
        ASSERT_NO_FATAL_FAILURE(setAnswers(c.answers));
        // The flags are set before opening; the 2005 and 2008 cases close questions through them.
        session.flags = c.flags;
        auto w = openStatement();
        for (const QString &control : c.enabled)
            EXPECT_TRUE(w->isEnabled(control)) << control.toStdString();
        for (const QString &control : c.disabled)
            EXPECT_FALSE(w->isEnabled(control)) << control.toStdString();
        for (auto it = c.after.cbegin(); it != c.after.cend(); ++it)
            EXPECT_EQ(w->value(it.key()), it.value()) << it.key().toStdString();
        // The window is closed before the next case resets the row under it.
        w->requestClose();
    }
}

TEST_P(S4IntezmNyilTest, ChoosingTheCentralisationStepByStep)
{
    // Procurement starts as not held, with a no-procurement reason, 402, that holding it must
    // clear.
    ASSERT_NO_FATAL_FAILURE(setAnswers({{QStringLiteral("DT_VOLTKOZBESZ"), 0}, {QStringLiteral("DT_NEMVKOZBOK_ID"), 402}}));
    auto w = openStatement();
    const QString tip = QStringLiteral("DT_KOZBTIP_ID");
    const QString tv = QStringLiteral("DT_KOZBTV_ID");
    const QString nv = QStringLiteral("DT_NVKOZBTIP_ID");
    // The steps run in order on the same open statement. Each sets one field, then lists which
    // controls must be enabled and the act part's expected value.
    const struct {
        const char *field;
        QVariant value;
        bool centralisation, reason, actPart, coverage;
        QVariant actPartValue;
    } steps[] = {
        {"DT_VOLTKOZBESZ", true, true, false, true, false, QVariant()},
        {"DT_KOZBTV_ID", 202, true, false, true, false, 202},
        {"DT_KOZBTIP_ID", 101, true, false, false, true, QVariant()}, // the act part closes and is cleared
        {"DT_KOZBTIP_ID", 102, true, true, true, false, QVariant()},
        {"DT_KOZBTIP_ID", 103, true, false, true, true, QVariant()},
        {"DT_VOLTKOZBESZ", false, false, false, false, true, QVariant()},
    };
    // Once 101 clears the act part, no later step retypes it, so its expected value stays null
    // even where it reopens.
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << s.field << " = " << s.value.toString().toStdString());
        ASSERT_OK(w->setEditorValue(QString::fromLatin1(s.field), s.value));
        EXPECT_EQ(w->isEnabled(tip), s.centralisation);
        EXPECT_EQ(w->isEnabled(nv), s.reason);
        EXPECT_EQ(w->isEnabled(tv), s.actPart);
        EXPECT_EQ(w->isEnabled(QStringLiteral("DT_KOZBIRODA")), s.coverage);
        EXPECT_EQ(w->value(tv), s.actPartValue);
    }
    // The reason of no procurement was cleared when the procurement was held.
    EXPECT_TRUE(w->value(QStringLiteral("DT_NEMVKOZBOK_ID")).isNull());
    // A closed follow-up question takes no typing.
    EXPECT_FALSE(w->setEditorValue(nv, 1201).isOk());
}

// --- "Rendben" --------------------------------------------------------------------------------------

TEST_P(S4IntezmNyilTest, OkRefusesInOrderOnTheTabOfTheFieldAndAsksOnlyWhenAllIsRight)
{
    // Passing answers with each later check broken: procurement held without a centralisation,
    // classification not confirmed and no reason, maintenance with no record and no reason,
    // separate records without a mode, and no insurance without a reason.
    QVariantMap answers = passingAnswers();
    answers.insert(QStringLiteral("DT_VOLTKOZBESZ"), 1);
    answers.insert(QStringLiteral("DT_ESZKBESMEGF"), 0);
    answers.insert(QStringLiteral("DT_ESZKBESELT"), 0);
    answers.insert(QStringLiteral("DT_VOLTKARB"), 1);
    answers.insert(QStringLiteral("DT_VOLTKARB2"), 0);
    answers.insert(QStringLiteral("DT_VANELKNYILV"), 1);
    answers.insert(QStringLiteral("DT_ESZKBIZT"), 0);
    ASSERT_NO_FATAL_FAILURE(setAnswers(answers));
    insertTrade(QStringLiteral("33 5211 01"), 0); // a trade without support-affected headcount
    auto w = openStatement();

    // Listed in the order OK refuses. Each row names the answer given afterwards, so the next
    // press reaches the next check; a row with no message gives its answer without pressing OK.
    const struct {
        const char *fix;   // the answer given after the refusal
        QVariant value;
        QString message;
        const char *focus;
        QString page;
    } refusals[] = {
        {"DT_FOLYIKTAMCELKEPZ", false, QStringLiteral("Van 0-ás létszám, ezért nem lehet a ") + kEveryDirection + QStringLiteral(" bepipálva!"),
         "DT_FOLYIKTAMCELKEPZ", S4IntezmNyil::otherPage},
        {nullptr, {}, QStringLiteral("Mivel nincs pipa a ") + kEveryDirection + QStringLiteral(", így rögzíteni kell legalább 1 megszűnt szakot!"),
         "DT_FOLYIKTAMCELKEPZ", S4IntezmNyil::otherPage},
        {"DT_KOZBTIP_ID", 102, QStringLiteral("Hibás kitöltés!"), "DT_KOZBTIP_ID", S4IntezmNyil::procurementPage},
        {"DT_KOZBTV_ID", 203, QString(), nullptr, {}}, // no refusal of its own: opens the count and the kind
        {"DT_KOZBTVDB", 2, QStringLiteral("Hibás kitöltés!"), "DT_KOZBTVDB", S4IntezmNyil::procurementPage},
        {"DT_KOZBTV4_ID", 302, QStringLiteral("Hibás kitöltés!"), "DT_KOZBTV4_ID", S4IntezmNyil::procurementPage},
        {"DT_ESZKBESELT", 2, QStringLiteral("Az ok kitöltése kötelező!"), "DT_ESZKBESELT", S4IntezmNyil::documentsPage},
        {"DT_VOLTKARB_ID", 1102, QStringLiteral("Az ok kitöltése kötelező!"), "DT_VOLTKARB_ID", S4IntezmNyil::otherPage},
        {"DT_ELKNYILVMOD_ID", 1001, QStringLiteral("Hibás kitöltés!"), "DT_ELKNYILVMOD_ID", S4IntezmNyil::otherPage},
        {"DT_ESZKBIZT_ID", 1802, QStringLiteral("Hibás kitöltés!"), "DT_ESZKBIZT_ID", S4IntezmNyil::otherPage},
    };
    // A null field means the answer is a database row, a target that ended, rather than an editor
    // value.
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.message.toStdString());
        if (!r.message.isEmpty()) {
            Status s = w->trigger(S4IntezmNyil::okButton);
            ASSERT_FALSE(s.isOk());
            EXPECT_EQ(s.message(), r.message);
            EXPECT_EQ(w->refusedEditor(), QString::fromLatin1(r.focus));
            // The refused editor's declared page must be the tab that holds the refused question.
            EXPECT_EQ(w->declaration().editor(w->refusedEditor())->page, r.page);
            EXPECT_TRUE(w->isEditing());
            EXPECT_TRUE(dialogs.questions.isEmpty());
        }
        if (r.fix)
            ASSERT_OK(w->setEditorValue(QString::fromLatin1(r.fix), r.value));
        else
            insertTarget(QStringLiteral("33 5211 01"), QDate(2010, 6, 30)); // a support target that ended
    }
    EXPECT_TRUE(saved(QStringLiteral("DT_KOZBTIP_ID")).isNull()); // nothing was saved on the way

    // A Yes is queued only now, and the single question shows that none of the refusals asked
    // anything.
    dialogs.answers = {Answer::Yes};
    ASSERT_OK(w->trigger(S4IntezmNyil::okButton));
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Minden adat megfelelő?")});
    EXPECT_EQ(closeRequests, QList<bool>{true});
    // Every answer typed between the refusals is saved by this one OK.
    EXPECT_EQ(saved(QStringLiteral("DT_KOZBTIP_ID")).toInt(), 102);
    EXPECT_EQ(saved(QStringLiteral("DT_ESZKBIZT_ID")).toInt(), 1802);
    EXPECT_EQ(institutionRefreshes, 1);
}

TEST_P(S4IntezmNyilTest, OnlyYesToTheQuestionSaves)
{
    ASSERT_NO_FATAL_FAILURE(setAnswers(passingAnswers()));
    auto w = openStatement();
    // A free-text answer that no rule checks, used only to see whether a save happened.
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELTEROKA4"), QStringLiteral("Két leltári számot javítottunk.")));
    // Each No or Cancel answers one OK press; the window keeps editing and the stored text stays
    // null.
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        dialogs.answers = {answer};
        ASSERT_OK(w->trigger(S4IntezmNyil::okButton));
        EXPECT_TRUE(w->isEditing());
        EXPECT_TRUE(closeRequests.isEmpty());
        EXPECT_TRUE(saved(QStringLiteral("ELTEROKA4")).isNull());
    }
    dialogs.answers = {Answer::Yes};
    ASSERT_OK(w->trigger(S4IntezmNyil::okButton));
    EXPECT_EQ(saved(QStringLiteral("ELTEROKA4")).toString(), QStringLiteral("Két leltári számot javítottunk."));
    EXPECT_EQ(closeRequests, QList<bool>{true});
    // Three questions, one per OK press, the refused answers included.
    EXPECT_EQ(dialogs.questions.size(), 3);
}

TEST_P(S4IntezmNyilTest, CancelClosesWithoutSaving)
{
    ASSERT_NO_FATAL_FAILURE(setAnswers(passingAnswers()));
    auto w = openStatement();
    // An unsaved change that cancel must discard; the stored answer stays 1.
    ASSERT_OK(w->setEditorValue(QStringLiteral("DT_MINDUJ"), false));
    ASSERT_OK(w->trigger(S4IntezmNyil::cancelButton));
    EXPECT_EQ(closeRequests, QList<bool>{false});
    EXPECT_TRUE(w->requestClose());
    EXPECT_FALSE(w->isEditing());
    EXPECT_EQ(saved(QStringLiteral("DT_MINDUJ")).toInt(), 1);
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_P(S4IntezmNyilTest, AMaintenanceReasonNoLongerAskedIsDroppedAtOk)
{
    // The record was presented, so the rules close the maintenance reason but keep 1101 in the
    // window; OK removes it from the stored row.
    QVariantMap answers = passingAnswers();
    answers.insert(QStringLiteral("DT_VOLTKARB"), 1);
    answers.insert(QStringLiteral("DT_VOLTKARB2"), 1);
    answers.insert(QStringLiteral("DT_VOLTKARB_ID"), 1101);
    ASSERT_NO_FATAL_FAILURE(setAnswers(answers));
    auto w = openStatement();
    ASSERT_OK(w->trigger(S4IntezmNyil::okButton));
    EXPECT_TRUE(saved(QStringLiteral("DT_VOLTKARB_ID")).isNull());
}

TEST_P(S4IntezmNyilTest, TrainingInEveryDirectionErasesTheEndDatesOfTheTargets)
{
    // Not everywhere keeps the institution's one end date. Everywhere erases it. The other
    // institution's target keeps its date in both rounds. With training not everywhere, that ended
    // target also satisfies OK's need for one.
    const QDate ended(2010, 6, 30);
    for (bool everywhere : {false, true}) {
        SCOPED_TRACE(everywhere);
        ASSERT_OK(db().execute(QStringLiteral("delete from DT_KEPZSZAK")));
        insertTarget(QStringLiteral("33 5211 01"), ended);
        insertTarget(QStringLiteral("31 5211 09"), QDate());
        // The same qualification under the other institution, to show the erasing stays within the
        // tested institution.
        insertTarget(QStringLiteral("33 5211 01"), ended, kOtherInstitution);
        QVariantMap answers = passingAnswers();
        answers.insert(QStringLiteral("DT_FOLYIKTAMCELKEPZ"), everywhere ? 1 : 0);
        ASSERT_NO_FATAL_FAILURE(setAnswers(answers));
        auto w = openStatement();
        ASSERT_OK(w->trigger(S4IntezmNyil::okButton));
        // count(MEGSZDAT) counts only the end dates that are not null.
        const QString ends = QStringLiteral("select count(MEGSZDAT) from DT_KEPZSZAK where INTEZM_ID=:Id");
        EXPECT_EQ(scalar(ends, {{QStringLiteral("Id"), kInstitution}}).toInt(), everywhere ? 0 : 1);
        EXPECT_EQ(scalar(ends, {{QStringLiteral("Id"), kOtherInstitution}}).toInt(), 1);
    }
}

TEST_P(S4IntezmNyilTest, TurningLedgerPostingOnMarksEveryAssetOfTheInstitutionOnce)
{
    // Assets start outside class one, so a marked asset is one whose three flags read 1, 0, 0
    // afterwards.
    const QVariantMap elsewhere{{QStringLiteral("FOKSZLA1"), 0}, {QStringLiteral("FOKSZLA5"), 1}, {QStringLiteral("FOKSZLAMAS"), 1}};
    // Marking happens only when DT_FKVATVEZ goes from off at opening to on at OK; an answer
    // already on marks nothing again.
    const struct {
        const char *name;
        bool atOpen;
        bool atOk;
        bool marked;
    } cases[] = {
        {"turned on", false, true, true},
        {"on already", true, true, false},
        {"left off", false, false, false},
        {"turned off", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_OK(db().execute(QStringLiteral("delete from DT_AVB")));
        insertAsset(QStringLiteral("AVB-1"), QStringLiteral("Esztergagép"), elsewhere);
        insertAsset(QStringLiteral("AVB-2"), QStringLiteral("Marógép"), elsewhere);
        // The same asset key under the other institution, which is never marked.
        insertAsset(QStringLiteral("AVB-1"), QStringLiteral("Másik intézményé"), elsewhere, kOtherInstitution);
        QVariantMap answers = passingAnswers();
        answers.insert(QStringLiteral("DT_FKVATVEZ"), c.atOpen ? 1 : 0);
        ASSERT_NO_FATAL_FAILURE(setAnswers(answers));
        auto w = openStatement();
        // The opening answer is stored beforehand; the answer at OK is typed into the window.
        ASSERT_OK(w->setEditorValue(QStringLiteral("DT_FKVATVEZ"), c.atOk));
        ASSERT_OK(w->trigger(S4IntezmNyil::okButton));
        const QString classOne = QStringLiteral("select count(*) from DT_AVB where INTEZM_ID=:Id and FOKSZLA1=1 and FOKSZLA5=0 "
                                                "and FOKSZLAMAS=0");
        EXPECT_EQ(scalar(classOne, {{QStringLiteral("Id"), kInstitution}}).toInt(), c.marked ? 2 : 0);
        EXPECT_EQ(scalar(classOne, {{QStringLiteral("Id"), kOtherInstitution}}).toInt(), 0);
        // The answer itself is saved in every case, whether or not assets were marked.
        EXPECT_EQ(saved(QStringLiteral("DT_FKVATVEZ")).toBool(), c.atOk);
    }
}

TEST_P(S4IntezmNyilTest, AFailedSaveChangesNothingAndKeepsTheAnswers)
{
    // One ended target and one unmarked asset, so a successful OK changes both.
    insertTarget(QStringLiteral("33 5211 01"), QDate(2010, 6, 30));
    insertAsset(QStringLiteral("AVB-1"), QStringLiteral("Esztergagép"), {{QStringLiteral("FOKSZLA1"), 0}});
    ASSERT_NO_FATAL_FAILURE(setAnswers(passingAnswers()));
    auto w = openStatement();
    // Turning ledger posting on makes the save mark assets, the step made to fail below.
    ASSERT_OK(w->setEditorValue(QStringLiteral("DT_FKVATVEZ"), true));
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELTEROKA4"), QStringLiteral("Javítva.")));

    // The assets cannot be marked: the end dates and the row must stay as they were.
    ASSERT_OK(db().executeRaw(QStringLiteral("alter table DT_AVB rename to DT_AVB_KI")));
    Status s = w->trigger(S4IntezmNyil::okButton);
    // Renamed back at once, before any assertion can end the test with the table missing.
    ASSERT_OK(db().executeRaw(QStringLiteral("alter table DT_AVB_KI rename to DT_AVB")));
    EXPECT_FALSE(s.isOk());
    EXPECT_TRUE(closeRequests.isEmpty());
    // A failed save neither refreshes the institution nor requests a close.
    EXPECT_EQ(institutionRefreshes, 0);
    EXPECT_EQ(saved(QStringLiteral("DT_FKVATVEZ")).toInt(), 0);
    EXPECT_TRUE(saved(QStringLiteral("ELTEROKA4")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("select count(MEGSZDAT) from DT_KEPZSZAK")).toInt(), 1);

    // Still editing, with the answers given: the next OK saves them all.
    ASSERT_TRUE(w->isEditing());
    EXPECT_TRUE(w->value(QStringLiteral("DT_FKVATVEZ")).toBool());
    EXPECT_EQ(w->value(QStringLiteral("ELTEROKA4")).toString(), QStringLiteral("Javítva."));
    // The retry uses the values still in the window, marking the asset and erasing the end date.
    ASSERT_OK(w->trigger(S4IntezmNyil::okButton));
    EXPECT_EQ(saved(QStringLiteral("DT_FKVATVEZ")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select FOKSZLA1 from DT_AVB")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(MEGSZDAT) from DT_KEPZSZAK")).toInt(), 0);
}

// --- Lists opened from the statement -------------------------------------------------------------

TEST_P(S4IntezmNyilTest, EachNoAnswerOpensItsList)
{
    // Every document answer is no, and the contract-change and used-asset answers open their lists
    // too, so every deviation button is enabled.
    QVariantMap answers = passingAnswers();
    for (const auto &[field, list] : kDocumentAnswers)
        answers.insert(field, 0);
    answers.insert(QStringLiteral("DT_VOLTSZERZVALT"), 1);
    answers.insert(QStringLiteral("DT_MINDUJ"), 0);
    ASSERT_NO_FATAL_FAILURE(setAnswers(answers));
    auto w = openStatement();
    // Each button opens exactly one window, captioned like its list's declaration.
    for (DeviationList list : allDeviationLists()) {
        SCOPED_TRACE(deviationTable(list).toStdString());
        opener.shown.clear();
        ASSERT_OK(w->trigger(S4IntezmNyil::deviationButton(list)));
        EXPECT_EQ(opener.shown, QStringList{declareDeviationList(list).caption});
    }
    // Opening the lists raises no error dialog.
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

    // Answered "yes": the button does nothing.
    ASSERT_OK(w->setEditorValue(QStringLiteral("DT_AVBEGYEZ"), true));
    opener.shown.clear();
    // A yes answer disables the button, so triggering it fails and shows nothing.
    EXPECT_FALSE(w->trigger(S4IntezmNyil::deviationButton(DeviationList::AvbEgyez)).isOk());
    EXPECT_TRUE(opener.shown.isEmpty());
}

TEST_P(S4IntezmNyilTest, NoSupportTargetBringsTheTargetsInLineWithTheHeadcountsFirst)
{
    QVariantMap answers = passingAnswers();
    // Training not in every direction enables the no-target button.
    answers.insert(QStringLiteral("DT_FOLYIKTAMCELKEPZ"), 0);
    ASSERT_NO_FATAL_FAILURE(setAnswers(answers));
    auto w = openStatement();

    // No trade in the headcount table: nothing to show.
    ASSERT_OK(w->trigger(S4IntezmNyil::noTargetButton));
    EXPECT_TRUE(opener.shown.isEmpty());
    // The trigger itself succeeds; the missing trades are reported only as an error dialog.
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Nincs rögzített képzési szak a létszám alakulási menüpontban!")});

    // One trade with headcount 4 and one with 0; the targets window must hold a row for each.
    insertTrade(QStringLiteral("33 5211 01"), 4);
    insertTrade(QStringLiteral("31 5211 09"), 0);
    int rows = -1;
    // whileOpen runs while the targets window is shown, so it counts the targets as they stood
    // when the window opened.
    opener.whileOpen = [&](forms::DataEntryController &targets) { rows = targets.dataset().rowCount(); };
    ASSERT_OK(w->trigger(S4IntezmNyil::noTargetButton));
    EXPECT_EQ(opener.shown.size(), 1);
    EXPECT_EQ(rows, 2);
}

// --- Check lists ------------------------------------------------------------------------------------

TEST_P(S4IntezmNyilTest, ClassificationReasonsAreStoredAsTheBitsOfGroupEight)
{
    // Classification not confirmed, with a stored reason value of 0, opens the reasons as a check
    // list.
    QVariantMap answers = passingAnswers();
    answers.insert(QStringLiteral("DT_ESZKBESMEGF"), 0);
    answers.insert(QStringLiteral("DT_ESZKBESELT"), 0);
    ASSERT_NO_FATAL_FAILURE(setAnswers(answers));
    // The check-list items must be the names of this code group, in the order the module gives
    // them.
    auto codes = module->codesOfGroup(CodeGroup::ClassificationReason);
    ASSERT_OK(codes);
    QStringList names;
    for (const Code &c : *codes)
        names << c.name;

    auto w = openStatement();
    const QString reasons = QStringLiteral("DT_ESZKBESELT");
    EXPECT_EQ(w->checkListItems(reasons), names);
    // Items 0 and 2 are checked by position; the stored value must equal the module's bits for
    // those two codes.
    ASSERT_OK(w->setItemChecked(reasons, 0, true));
    ASSERT_OK(w->setItemChecked(reasons, 2, true));
    ASSERT_OK(w->trigger(S4IntezmNyil::okButton));

    const int stored = saved(reasons).toInt();
    auto expected = module->bitsFromCodes(CodeGroup::ClassificationReason, {codes->at(0).id, codes->at(2).id});
    ASSERT_OK(expected);
    EXPECT_EQ(stored, *expected);
    // Decoding the stored bits gives back the same two codes, in list order.
    auto back = module->codesFromBits(CodeGroup::ClassificationReason, stored);
    ASSERT_OK(back);
    EXPECT_EQ(*back, (QList<int>{codes->at(0).id, codes->at(2).id}));
}

// Registers the parameterised fixture; gtest runs no TEST_P case of a fixture that is never
// instantiated.
ZORVAT_INSTANTIATE_ENGINES(S4IntezmNyilTest);

} // namespace
