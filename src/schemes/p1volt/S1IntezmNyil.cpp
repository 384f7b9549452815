/*
 * Declares the institution's statement dialog over its INTEZM row: yes/no questions, amounts, and
 * buttons that open detail lists through the WindowOpener. Which controls are editable depends
 * both on other answers and on five amounts from linesToInspect. opened() loads those amounts into
 * the shared State before the base opens. The rules capture that State, so although the
 * declaration is built in the constructor, they see the amounts loaded at opening. confirm()
 * checks a few required answers, posts through beforePost, which applies the data module's
 * zeroing, and then runs the optional saved callback.
 */
#include "S1IntezmNyil.h"

#include "P1VoltDataModule.h"
#include "P1VoltLineValues.h"
#include "S1StatementLists.h"

#include <core/Formats.h>
#include <forms/FormRecord.h>

#include <cmath>

namespace zorvat::p1volt {

using namespace forms;
using formats::DisplayFormat;

const QString S1IntezmNyil::okButton = QStringLiteral("btnRendben");
const QString S1IntezmNyil::cancelButton = QStringLiteral("btnMegsem");
const QString S1IntezmNyil::workshopsButton = QStringLiteral("btnTanmLetsz");
const QString S1IntezmNyil::fundButton = QStringLiteral("btnMPATam");
const QString S1IntezmNyil::refundsButton = QStringLiteral("btnSZKTerit");
const QString S1IntezmNyil::examinationsButton = QStringLiteral("btnSzintvizsga");
const QString S1IntezmNyil::redirectionsButton = QStringLiteral("btnIdeiglAtir");
const QString S1IntezmNyil::otherTrainingButton = QStringLiteral("btnIskrGyk1");
const QString S1IntezmNyil::adultTrainingButton = QStringLiteral("btnIskrGyk2");
const QString S1IntezmNyil::changesButton = QStringLiteral("btnAdatValt");
const QString S1IntezmNyil::materialsButton = QStringLiteral("btnAGKGYK");

// LineIndex positions refer to this label order, so the list and the enum must stay aligned.
const QStringList S1IntezmNyil::lineLabels{QStringLiteral("13.a."), QStringLiteral("16."), QStringLiteral("5.4."),
                                           QStringLiteral("5.5."), QStringLiteral("15.")};

// The amounts to be inspected of lineLabels, read when the window opens.
struct S1IntezmNyil::State {
    // Five zeros until opened() loads the amounts, so every lineAbove0 condition is false before
    // that.
    QList<double> lines = QList<double>(5, 0.0);
    // Strictly positive: a zero or negative amount leaves the dependent questions disabled.
    bool lineAbove0(int index) const { return lines.at(index) > 0; }
};

namespace {

// Indexes into lineLabels; for example, Line13a is "13.a." and Line15 is "15.".
enum LineIndex { Line13a, Line16, Line54, Line55, Line15 };

const QString kMeal = QStringLiteral("ETKMOD_ID");
const QString kTrainingKind = QStringLiteral("ISKRGYKF_ID");
const QString kOtherTraining = QStringLiteral("ISKOLARENDSZGYK");
const QString kRepayment = QStringLiteral("VOLTVIFIZ");
const QString kRepaymentAmount = QStringLiteral("VIFIZOSSZ");

// Builds an enable-only rule. In this file, only the kTrainingKind rule also clears its control
// when disabled.
DependentRule enable(const QStringList &controls, Condition when, bool clearWhenDisabled = false)
{
    DependentRule r;
    r.controls = controls;
    r.enabledWhen = std::move(when);
    r.clearWhenDisabled = clearWhenDisabled;
    return r;
}

// The condition ignores the record and reads the State each time it is evaluated, so its result
// changes only when opened() reloads the amounts.
Condition lineAbove0(const std::shared_ptr<S1IntezmNyil::State> &state, int index)
{
    return [state, index](const FormRecord &) { return state->lineAbove0(index); };
}

// Amounts default to the amountOrZero range; the three KOZTART fields pass ranges::amount instead.
Editor amount(const QString &field, const QString &caption, std::optional<NumericRange> range = ranges::amountOrZero)
{
    return numericEditor(field, caption, DisplayFormat::Forint, range);
}

} // namespace

// Creates a fresh State and delegates to the private constructor.
S1IntezmNyil::S1IntezmNyil(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                           std::function<Status()> saved, QObject *parent)
    : S1IntezmNyil(database, session, dialogs, opener, std::move(saved), std::make_shared<State>(), parent)
{
}

// The declaration comes from a lambda invoked inside the base initialiser, which runs before
// m_opener and m_state are set. The handlers therefore reach the opener through the controller
// they receive at run time, and the rules capture the state parameter.
S1IntezmNyil::S1IntezmNyil(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                           std::function<Status()> saved, std::shared_ptr<State> state, QObject *parent)
    : DataEntryController(
          [&state] {
              // The ok and cancel actions pass an empty editor name; each list button names the
              // question it belongs to.
              auto button = [](const QString &name, const QString &caption, const QString &editor,
                               std::function<Status(S1IntezmNyil &)> run) {
                  Action a;
                  a.name = name;
                  a.caption = caption;
                  a.editor = editor;
                  // The downcast assumes the action runs on the S1IntezmKieg-style owner of this
                  // declaration, here an S1IntezmNyil.
                  a.run = [run](DataEntryController &w) { return run(static_cast<S1IntezmNyil &>(w)); };
                  return a;
              };
              // Accepts a plain function pointer, so only declarations without arguments fit. The
              // workshops list and the two training lists need the opener and are built
              // separately.
              auto list = [](DataEntryDeclaration (*declare)()) {
                  return [declare](S1IntezmNyil &w) { return w.showList(declare()); };
              };
              // type is iskrGyk::other or iskrGyk::adult. The declaration is rebuilt on every
              // click, using the opener of the controller that runs it.
              auto training = [](int type, const QString &caption) {
                  return [type, caption](S1IntezmNyil &w) { return w.showList(declareSIskrGyk(type, caption, w.m_opener)); };
              };
              const QString otherCaption = QString::fromUtf8("Egyéb képzések szakmánkénti részletezése");
              const QString adultCaption = QString::fromUtf8("Felnőttképzések szakmánkénti részletezése");
              QList<Editor> editors{
                  lookupEditor(kMeal, QString::fromUtf8("Tanulók/hallgatók részére az étkeztetés megszervezésének módja:"),
                               QStringLiteral("tblETKMOD")),
                  checkEditor(QStringLiteral("ELTEROTMSZEKH"),
                              QString::fromUtf8("A tanműhely, képzőhely címe eltér-e az intézmény székhelyétől?:")),
                  checkEditor(kRepayment, QString::fromUtf8("Tanulók, hallgatók miatt volt-e munkaruha miatt visszafizetés?:")),
                  amount(kRepaymentAmount, QString::fromUtf8("összege:")),
                  checkEditor(QStringLiteral("VOLTMPATAM"), QString::fromUtf8("Az intézmény kapott-e 2007-ben a Munkaerőpiaci Alap "
                                                                              "képzési alaprészéből támogatást?:")),
                  checkEditor(QStringLiteral("VOLTSZKTERIT"),
                              QString::fromUtf8("Az intézmény kapott-e a szakképzéssel összefüggésben bármilyen térítést (pl. a "
                                                "szakképzés során előállított termék árbevétele)?:")),
                  checkEditor(QStringLiteral("VOLTSZINTVIZSGA"), QString::fromUtf8("Volt-e a 2007. év során szintvizsga?:")),
                  checkEditor(QStringLiteral("VOLTIDEIGLATIR"),
                              QString::fromUtf8("Történt-e ideiglenes átirányítás a gyakorlati képzést szervezőn belül?:")),
                  lookupEditor(QStringLiteral("GYKSZOLGMOD_ID"),
                               QString::fromUtf8("A gyakorlati képzés érdekében beszerzett tárgyi eszközök valamint ezek "
                                                 "karbantartását szolgáló költségek a csoportos gyakorlati képzést közvetlenül "
                                                 "szolgálták?:"),
                               QStringLiteral("tblGYKSZOLGMOD")),
                  checkEditor(kOtherTraining, QString::fromUtf8("Folyik tanfolyami rendben, illetve felnőttképzés keretében "
                                                                "gyakorlati képzés?")),
                  lookupEditor(kTrainingKind, QString::fromUtf8("Képzés fajtája:"), QStringLiteral("tblISKRGYKF")),
                  checkEditor(QStringLiteral("SAJATMVKEPZ"),
                              QString::fromUtf8("Saját munkavállaló részére történt-e képzés szervezése a szakképzési "
                                                "hozzájárulási kötelezettség terhére?:")),
                  numericEditor(QStringLiteral("SAJATMVKLETSZ"), QString::fromUtf8("Létszám:"), DisplayFormat::Persons,
                                ranges::amountOrZero),
                  numericEditor(QStringLiteral("SAJATMVKNAP"), QString::fromUtf8("Napok:"), DisplayFormat::Days, ranges::amountOrZero),
                  checkEditor(QStringLiteral("VOLTSZERZVALT"),
                              QString::fromUtf8("A bevallás elküldése és a helyszíni ellenőrzés időpontja között változtak-e a "
                                                "gazdálkodó szervezet adatai:")),
                  checkEditor(QStringLiteral("VOLTKOZTART"), QString::fromUtf8("Az elszámolás benyújtásának időpontjában köztartozás volt:")),
                  amount(QStringLiteral("KOZTART1"), QStringLiteral("APEH:"), ranges::amount),
                  amount(QStringLiteral("KOZTART2"), QStringLiteral("VPOP:"), ranges::amount),
                  amount(QStringLiteral("KOZTART3"), QString::fromUtf8("Államháztartásból elszámolatlan támogatás:"), ranges::amount),
                  checkEditor(QStringLiteral("AGKGYK"), QString::fromUtf8("Az bevallásban kimutatott anyagköltségek a gyakorlati "
                                                                          "képzés érdekében merültek-e fel?:")),
                  memoEditor(QStringLiteral("ELTEROKA1"), QString::fromUtf8("Ellenőrzéskori eltérések (javítások) magyarázata:"))
                      .withMaxLength(500),
              };
              QList<Action> actions{
                  button(workshopsButton, QString::fromUtf8("Székhelyek, érintett létszámok és szállítási módok részletezése"),
                         QStringLiteral("ELTEROTMSZEKH"),
                         [](S1IntezmNyil &w) { return w.showList(declareSElteroTMSzekh(w.m_opener)); }),
                  button(fundButton, QString::fromUtf8("MPA támogatások részletezése"), QStringLiteral("VOLTMPATAM"), list(declareSMPATam)),
                  button(refundsButton, QString::fromUtf8("SZK támogatások részletezése"), QStringLiteral("VOLTSZKTERIT"),
                         list(declareSSZKTerit)),
                  button(examinationsButton, QString::fromUtf8("Szintvizsgák részletezése"), QStringLiteral("VOLTSZINTVIZSGA"),
                         list(declareSSzintvizsga)),
                  button(redirectionsButton, QString::fromUtf8("Ideiglenes átirányítások szakmánkénti részletezése"),
                         QStringLiteral("VOLTIDEIGLATIR"), list(declareSIdeiglAtir)),
                  button(otherTrainingButton, otherCaption, kTrainingKind, training(iskrGyk::other, otherCaption)),
                  button(adultTrainingButton, adultCaption, kTrainingKind, training(iskrGyk::adult, adultCaption)),
                  button(changesButton, QString::fromUtf8("Változás"), QStringLiteral("VOLTSZERZVALT"), list(declareS1AdatValt)),
                  button(materialsButton, QString::fromUtf8("Eltérések részletezése"), QStringLiteral("AGKGYK"), list(declareS1AGKGYK)),
                  button(okButton, QStringLiteral("Rendben"), QString(), [](S1IntezmNyil &w) { return w.confirm(); }),
                  button(cancelButton, QString::fromUtf8("Mégsem"), QString(),
                         [](S1IntezmNyil &w) {
                             // Closing with false skips the post and the saved callback.
                             w.closeWindow(false);
                             return Status::ok();
                         }),
              };
              // Each control appears in one rule, so answer-gated controls are still reached only
              // through questions gated by the line amounts. For the training kind: 1 enables only
              // the other-training button, 4 enables both, and 2, 3 or higher enable only the
              // adult button.
              QList<DependentRule> rules{
                  // The answers and their amounts and lists.
                  enable({workshopsButton}, isTrue(QStringLiteral("ELTEROTMSZEKH"))),
                  enable({kRepaymentAmount}, isTrue(kRepayment)),
                  enable({fundButton}, isTrue(QStringLiteral("VOLTMPATAM"))),
                  enable({refundsButton}, isTrue(QStringLiteral("VOLTSZKTERIT"))),
                  enable({examinationsButton}, isTrue(QStringLiteral("VOLTSZINTVIZSGA"))),
                  enable({redirectionsButton}, isTrue(QStringLiteral("VOLTIDEIGLATIR"))),
                  enable({QStringLiteral("SAJATMVKLETSZ"), QStringLiteral("SAJATMVKNAP")}, isTrue(QStringLiteral("SAJATMVKEPZ"))),
                  enable({changesButton}, isTrue(QStringLiteral("VOLTSZERZVALT"))),
                  enable({QStringLiteral("KOZTART1"), QStringLiteral("KOZTART2"), QStringLiteral("KOZTART3")},
                         isTrue(QStringLiteral("VOLTKOZTART"))),
                  // Not every material cost served practical training: the list of those that did not.
                  enable({materialsButton}, isFalse(QStringLiteral("AGKGYK")) && lineAbove0(state, Line15)),
                  enable({kTrainingKind}, isTrue(kOtherTraining), true),
                  enable({otherTrainingButton}, isTrue(kOtherTraining) && oneOf(kTrainingKind, {1, 4})),
                  enable({adultTrainingButton}, isTrue(kOtherTraining) && greaterThan(kTrainingKind, 1)),
                  // The questions the declaration calls for.
                  enable({QStringLiteral("GYKSZOLGMOD_ID"), QStringLiteral("VOLTMPATAM")}, lineAbove0(state, Line13a)),
                  enable({QStringLiteral("SAJATMVKEPZ")}, lineAbove0(state, Line16)),
                  enable({kMeal, QStringLiteral("ELTEROTMSZEKH"), kRepayment, QStringLiteral("VOLTIDEIGLATIR")}, lineAbove0(state, Line54)),
                  enable({QStringLiteral("VOLTSZINTVIZSGA")}, lineAbove0(state, Line55)),
                  enable({QStringLiteral("AGKGYK")}, lineAbove0(state, Line15)),
              };
              return DataEntryDeclaration{
                  .caption = QString::fromUtf8("Intézmény nyilatkozata"),
                  .sql = QStringLiteral("select * from INTEZM where ID=:IntID"),
                  .updateTable = QStringLiteral("INTEZM"),
                  .insertAllowed = false,
                  .deleteAllowed = false,
                  .editors = editors,
                  .lookups = {LookupSource{.name = QStringLiteral("tblETKMOD"), .sql = QStringLiteral("select * from ETKMOD order by ID")},
                              LookupSource{.name = QStringLiteral("tblGYKSZOLGMOD"),
                                           .sql = QStringLiteral("select * from GYKSZOLGMOD order by ID")},
                              LookupSource{.name = QStringLiteral("tblISKRGYKF"), .sql = QStringLiteral("select * from ISKRGYKF order by ID")}},
                  .rules = rules,
                  .actions = actions,
                  .showGrid = false,
                  .showNavigator = false,
                  .editOnOpen = true,
              };
          }(),
          database, session, dialogs, parent),
      m_opener(opener),
      m_saved(std::move(saved)),
      m_state(std::move(state))
{
}

S1IntezmNyil::~S1IntezmNyil() = default;

// Loads the five amounts before the base opens, so the line conditions already see them. A failed
// load stops the opening and returns its status.
Status S1IntezmNyil::opened()
{
    auto lines = linesToInspect(database(), institutionId(), lineLabels);
    if (!lines)
        return lines.status();
    m_state->lines = *lines;
    return DataEntryController::opened();
}

// Runs for every post, including the one from confirm(), and zeroes the dataset's amounts before
// the base class's own checks.
Status S1IntezmNyil::beforePost(FormRecord &record)
{
    // The data module's save rule: amounts of questions answered no are 0.
    zeroAmountsOfUnansweredQuestions(dataset());
    return DataEntryController::beforePost(record);
}

// The Yes question comes first, and the required-field checks and the post run only while editing.
// When not editing, the window still closes and saved is still called.
Status S1IntezmNyil::confirm()
{
    if (dialogs().ask(QString::fromUtf8("Minden adat megfelelő?"), QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    FormRecord r = record();
    if (isEditing()) {
        const QString wrong = QString::fromUtf8("Hibás kitöltés!");
        // Empty lookups are refused only while enabled, so a question hidden by the lines or by
        // other answers is not required.
        if (isEnabled(kMeal) && r.isEmpty(kMeal))
            return r.refuse(wrong, kMeal);
        if (isEnabled(kTrainingKind) && r.isEmpty(kTrainingKind))
            return r.refuse(wrong, kTrainingKind);
        // The amount is rounded to whole units, so 0.4 counts as missing while 0.5 rounds to 1 and
        // passes.
        if (r.isTrue(kRepayment) && std::llround(r.number(kRepaymentAmount)) == 0)
            return r.refuse(wrong, kRepaymentAmount);
        // A failed post returns its status and leaves the window open.
        if (Status s = post(); !s)
            return s;
    }
    Status result;
    // saved runs whether or not anything was posted, and its status is returned after the window
    // closes.
    if (m_saved)
        result = m_saved();
    closeWindow(true);
    return result;
}

// Opens the list through the opener and returns ok at once, without checking whether the list
// opened.
Status S1IntezmNyil::showList(DataEntryDeclaration declaration)
{
    showDeclared(m_opener, std::move(declaration));
    return Status::ok();
}

} // namespace zorvat::p1volt
