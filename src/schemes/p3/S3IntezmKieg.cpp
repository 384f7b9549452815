/*
 * Edits the current institution's single INTEZM row in a form without grid or navigator that opens
 * straight into editing. The editors cover the settlement period, contract and inspection data,
 * clerk, the VAT and activity lookups and headcounts at two dates. One rule ties two follow-up
 * questions to the objection checkbox. The OK button goes through `confirm`, which saves, calls
 * the callback given at construction and closes. The cancel button closes without posting.
 */
#include "S3IntezmKieg.h"

#include <core/Formats.h>
#include <forms/FormRecord.h>

namespace zorvat::p3 {

using namespace forms;
using formats::DisplayFormat;

const QString S3IntezmKieg::okButton = QStringLiteral("btnRendben");
const QString S3IntezmKieg::cancelButton = QStringLiteral("btnMegsem");

namespace {

// Checkbox fields of the objection block; the last two depend on the first.
const QString kObjection = QStringLiteral("VOLTESZR33");
const QString kModified = QStringLiteral("VOLTTMOD33");
const QString kAnswered = QStringLiteral("VOLTVAL33");
// Headings shown above the two headcount groups.
const QString kFirstDate = QStringLiteral("2007.09.15");
const QString kSecondDate = QStringLiteral("2008.02.15");

// Every headcount field is built here with `ranges::amountOrZero` and the persons display format.
Editor persons(const QString &field, const QString &caption)
{
    return numericEditor(field, caption, DisplayFormat::Persons, ranges::amountOrZero);
}

} // namespace

DataEntryDeclaration S3IntezmKieg::declare()
{
    // Unchecking the objection disables the two follow-up checkboxes and, through
    // `clearWhenDisabled`, clears them, so no follow-up answer remains without an objection.
    DependentRule objection;
    objection.controls = {kModified, kAnswered};
    objection.enabledWhen = isTrue(kObjection);
    objection.clearWhenDisabled = true;
    // These actions set no enabling condition. The run downcasts the controller, relying on this
    // declaration being used only by S3IntezmKieg.
    const auto button = [](const QString &name, const QString &caption, std::function<Status(S3IntezmKieg &)> run) {
        Action a;
        a.name = name;
        a.caption = caption;
        a.run = [run](DataEntryController &w) { return run(static_cast<S3IntezmKieg &>(w)); };
        return a;
    };
    const QString employed = QString::fromUtf8("Munkaviszony:");
    const QString other = QString::fromUtf8("Munkavégzésre irányuló egyéb jogviszony:");
    const QString trainees = QString::fromUtf8("Tanulószerződéses tanulók (hallgatók) létszáma:");
    const QString entitled = QString::fromUtf8("A gazd. szervezet a támogatás igénybevételére jogosult?");
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Intézmény kiegészítő adatok"),
        .sql = QStringLiteral("select * from INTEZM where ID=:IntID"),
        .updateTable = QStringLiteral("INTEZM"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .editors = {dateEditor(QStringLiteral("FT_EIDO1"), QString::fromUtf8("Összesített elszámolás időszaka:")),
                    dateEditor(QStringLiteral("FT_EIDO2"), QString::fromUtf8("–")),
                    textEditor(QStringLiteral("SZERZSZ33"), QString::fromUtf8("Szerződés szám:")),
                    textEditor(QStringLiteral("NYTSZAM33"), QString::fromUtf8("Nyilvántartási szám:")),
                    dateEditor(QStringLiteral("HELLDAT33"), QString::fromUtf8("Időpontja:"))
                        .withHeading(QString::fromUtf8("Helyszíni ellenőrzés:")),
                    textEditor(QStringLiteral("HELLHELY33"), QString::fromUtf8("Helyszíne:")),
                    checkEditor(kObjection, QString::fromUtf8("Az ellenőrzött tett észrevételt?")),
                    checkEditor(kModified,
                                QString::fromUtf8("Az észrevétel alapján szükség volt-e az ellenőrzés ténymegállapításainak módosítására?")),
                    checkEditor(kAnswered, QString::fromUtf8("Szükséges volt az észrevétel megválaszolása?")),
                    dateEditor(QStringLiteral("ELLMODD33"), QString::fromUtf8("Időpontja:")),
                    textEditor(QStringLiteral("FT_UGYINEV"), QString::fromUtf8("Ügyintéző név:")),
                    textEditor(QStringLiteral("FT_UGYICIM"), QString::fromUtf8("telefon:")),
                    lookupEditor(QStringLiteral("FT_AFAVT_ID"),
                                 QString::fromUtf8("Az összesítő elszámolásban elszámolt költségekkel összefüggésben Áfa "
                                                   "visszatérítésre igényt tarthatok:"),
                                 QStringLiteral("tblAFAVT")),
                    lookupEditor(QStringLiteral("FT_TEAOR_ID"), QString::fromUtf8("Főtevékenység TEAOR:"), QStringLiteral("tblTEAOR")),
                    persons(QStringLiteral("FT_MLETSZ1"), employed).withHeading(kFirstDate),
                    persons(QStringLiteral("FT_ELETSZ1"), other),
                    persons(QStringLiteral("FT_TLETSZ1"), trainees),
                    checkEditor(QStringLiteral("FT_TAMJOG"), entitled),
                    persons(QStringLiteral("FT_MLETSZ2"), employed).withHeading(kSecondDate),
                    persons(QStringLiteral("FT_ELETSZ2"), other),
                    persons(QStringLiteral("FT_TLETSZ2"), trainees),
                    checkEditor(QStringLiteral("FT_TAMJOG2"), entitled)},
        .lookups = {LookupSource{.name = QStringLiteral("tblAFAVT"),
                                 .sql = QStringLiteral("select ID, NEV, SORSZAM from DT_KODOK where CSOPORT=15 order by ID")},
                    LookupSource{.name = QStringLiteral("tblTEAOR"),
                                 .sql = QStringLiteral("select ID, NEV from TEAOR order by ID"),
                                 .listFields = {QStringLiteral("ID"), QStringLiteral("NEV")}}},
        .rules = {objection},
        .actions = {button(okButton, QStringLiteral("Rendben"), [](S3IntezmKieg &w) { return w.confirm(); }),
                    button(cancelButton, QString::fromUtf8("Mégsem"),
                           [](S3IntezmKieg &w) {
                               // Closes with false and makes no post here.
                               w.closeWindow(false);
                               return Status::ok();
                           })},
        .showGrid = false,
        .showNavigator = false,
        .editOnOpen = true,
    };
}

// `saved` may be empty; `confirm` then only saves and closes.
S3IntezmKieg::S3IntezmKieg(db::Database &database, const Session &session, UserDialogs &dialogs, std::function<Status()> saved,
                           QObject *parent)
    : DataEntryController(declare(), database, session, dialogs, parent), m_saved(std::move(saved))
{
}

Status S3IntezmKieg::confirm()
{
    // Any answer other than Yes keeps the window open and still editing.
    if (dialogs().ask(QString::fromUtf8("Minden adat megfelelő?"), QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    if (isEditing()) {
        FormRecord r = record();
        // When the findings had to be modified, the answer flag is forced to true before saving.
        if (r.isTrue(kModified))
            r.setValue(kAnswered, true);
        // A failed post returns at once: the callback is not called and the window stays open.
        if (Status s = post(); !s)
            return s;
    }
    // The callback runs only after a successful post or when nothing was being edited. Even if it
    // fails, the window closes as confirmed, and its status is returned to the caller.
    Status result;
    if (m_saved)
        result = m_saved();
    closeWindow(true);
    return result;
}

} // namespace zorvat::p3
