/*
 * Declares a one-row editing dialog over the session institution's INTEZM row. Inserts, deletes,
 * the grid and the navigator are off, and editing starts on open. One rule ties the two follow-up
 * flags to VOLTESZR1, and the two actions lead to confirm() or to closing without saving.
 * confirm() asks, validates, applies the data module's zeroing, posts, and then runs the optional
 * saved callback before closing.
 */
#include "S1IntezmKieg.h"

#include "P1VoltDataModule.h"

#include <forms/FormRecord.h>

namespace zorvat::p1volt {

using namespace forms;

const QString S1IntezmKieg::okButton = QStringLiteral("btnRendben");
const QString S1IntezmKieg::cancelButton = QStringLiteral("btnMegsem");

namespace {

// Same conversion as in S1Dolgozo; its results are compared with the session's default period
// dates.
QDate dateOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

} // namespace

DataEntryDeclaration S1IntezmKieg::declare()
{
    // VOLTTMOD1 and VOLTVAL1 are editable only while VOLTESZR1 is set, and they are cleared when
    // it is unset.
    DependentRule objection;
    objection.controls = {QStringLiteral("VOLTTMOD1"), QStringLiteral("VOLTVAL1")};
    objection.enabledWhen = isTrue(QStringLiteral("VOLTESZR1"));
    objection.clearWhenDisabled = true;
    // Wraps a handler typed for this class. The static_cast assumes the action runs on an
    // S1IntezmKieg, as it does when the declaration comes from this class's constructor.
    const auto button = [](const QString &name, const QString &caption, std::function<Status(S1IntezmKieg &)> run) {
        Action a;
        a.name = name;
        a.caption = caption;
        a.run = [run](DataEntryController &w) { return run(static_cast<S1IntezmKieg &>(w)); };
        return a;
    };
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Intézmény kiegészítő adatok"),
        .sql = QStringLiteral("select * from INTEZM where ID=:IntID"),
        .updateTable = QStringLiteral("INTEZM"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .editors = {dateEditor(QStringLiteral("BEVIDOKEZD"), QString::fromUtf8("Bevallási időszak:")),
                    dateEditor(QStringLiteral("BEVIDOVEG"), QString::fromUtf8("–")),
                    checkEditor(QStringLiteral("ELTUZLEV"), QString::fromUtf8("Eltérő üzleti év?"))
                        .withHeading(QString::fromUtf8("Nem teljes évre vonatkozó brevallás esetén:")),
                    checkEditor(QStringLiteral("ZAROBEV"), QString::fromUtf8("Záró bevallás")),
                    checkEditor(QStringLiteral("TEVKEZDOBEV"), QString::fromUtf8("Tev. kezdő bevallás")),
                    checkEditor(QStringLiteral("KTGELSZTETELES"), QString::fromUtf8("Tételes"))
                        .withHeading(QString::fromUtf8("Költségelszámolás módszere:")),
                    checkEditor(QStringLiteral("KTGELSZATALANY"), QString::fromUtf8("Átalány")),
                    textEditor(QStringLiteral("SZERZSZ1"), QString::fromUtf8("Szerződés szám:")),
                    textEditor(QStringLiteral("NYTSZAM1"), QString::fromUtf8("Nyilvántartási szám:")),
                    dateEditor(QStringLiteral("HELLDAT1"), QString::fromUtf8("Időpontja:"))
                        .withHeading(QString::fromUtf8("Helyszíni ellenőrzés:")),
                    textEditor(QStringLiteral("HELLHELY1"), QString::fromUtf8("Helyszíne:")),
                    checkEditor(QStringLiteral("VOLTESZR1"), QString::fromUtf8("Az ellenőrzött tett észrevételt?")),
                    checkEditor(QStringLiteral("VOLTTMOD1"),
                                QString::fromUtf8("Az észrevétel alapján szükség volt-e az ellenőrzés ténymegállapításainak módosítására?")),
                    checkEditor(QStringLiteral("VOLTVAL1"), QString::fromUtf8("Szükséges volt az észrevétel megválaszolása?")),
                    dateEditor(QStringLiteral("ELLMODD1"), QString::fromUtf8("Módosítás dátuma:")),
                    lookupEditor(QStringLiteral("AFAVT_ID"),
                                 QString::fromUtf8("A bevallásban elszámolt költségekkel összefüggésben Áfa visszatérítésre igényt tarthatok:"),
                                 QStringLiteral("tblAFAVT")),
                    checkEditor(QStringLiteral("MIKROVALL"), QString::fromUtf8("Mikro v. kisvállalkozás?")),
                    checkEditor(QStringLiteral("ONELLENORZOTTBEV"), QString::fromUtf8("Önellenőrzött bevallás?"))},
        .lookups = {LookupSource{.name = QStringLiteral("tblAFAVT"),
                                 .sql = QStringLiteral("select ID, NEV, SORSZAM from DT_KODOK where CSOPORT=15 order by ID")}},
        .rules = {objection},
        .actions = {button(okButton, QStringLiteral("Rendben"), [](S1IntezmKieg &w) { return w.confirm(); }),
                    button(cancelButton, QString::fromUtf8("Mégsem"),
                           [](S1IntezmKieg &w) {
                               // Closing with false skips the post and the saved callback.
                               w.closeWindow(false);
                               return Status::ok();
                           })},
        .showGrid = false,
        .showNavigator = false,
        .editOnOpen = true,
    };
}

// saved may be empty; confirm() checks it before calling it.
S1IntezmKieg::S1IntezmKieg(db::Database &database, const Session &session, UserDialogs &dialogs, std::function<Status()> saved,
                           QObject *parent)
    : DataEntryController(declare(), database, session, dialogs, parent), m_saved(std::move(saved))
{
}

// Any answer other than Yes returns ok without closing, which leaves the dialog open for more
// edits. An Error return also keeps it open.
Status S1IntezmKieg::confirm()
{
    // With nothing being edited there is nothing to post, so the window closes as saved but
    // without running saved.
    if (!isEditing()) {
        closeWindow(true);
        return Status::ok();
    }
    // Rules are reapplied first, so the follow-up flags of an unset VOLTESZR1 are already cleared
    // when the checks read them.
    reapplyRules();
    if (dialogs().ask(QString::fromUtf8("Minden adat megfelelő?"), QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    FormRecord r = record();
    const bool partialYear = r.isTrue(QStringLiteral("ELTUZLEV")) || r.isTrue(QStringLiteral("ZAROBEV")) || r.isTrue(QStringLiteral("TEVKEZDOBEV"));
    // The second question appears only for a partial-year declaration whose dates still equal the
    // session's default period. For example, with ZAROBEV set and both dates unchanged, the user
    // is asked again.
    if (partialYear && dateOf(r.value(QStringLiteral("BEVIDOKEZD"))) == session().declarationPeriodStart
        && dateOf(r.value(QStringLiteral("BEVIDOVEG"))) == session().declarationPeriodEnd
        && dialogs().ask(QString::fromUtf8("A bevallási időszak biztosan megfelelő?"), QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    // Both cost methods may be set at once; only having neither set is refused.
    if (!r.isTrue(QStringLiteral("KTGELSZTETELES")) && !r.isTrue(QStringLiteral("KTGELSZATALANY")))
        return Error{QString::fromUtf8("A költségelszámolás módját meg kell adni!")};
    // Setting VOLTTMOD1 forces VOLTVAL1 on before posting.
    if (r.isTrue(QStringLiteral("VOLTTMOD1")))
        r.setValue(QStringLiteral("VOLTVAL1"), true);
    // The data module's save rule: amounts of questions answered no are 0.
    zeroAmountsOfUnansweredQuestions(dataset());
    // A failed post returns its status and leaves the dialog open.
    if (Status s = post(); !s)
        return s;
    // The window closes even if saved fails, and saved's status is what confirm() returns.
    Status result;
    if (m_saved)
        result = m_saved();
    closeWindow(true);
    return result;
}

} // namespace zorvat::p1volt
