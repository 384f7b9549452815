/*
 * Edits the institution's single INTEZM row on two pages, with every scheme-two column name passed
 * through the mode's mapping. Opening first runs the optional due-support step and rereads the
 * row, so the read-only due support is current when shown. The support rate is recalculated by a
 * calculation rule as amounts change, and once more in confirm before the four amount checks.
 * confirm then asks, posts, lets the caller and the module reread the row, and closes the window.
 */
#include "S2IntezmKieg.h"

#include "P2DataModule.h"

#include <db/Database.h>
#include <forms/FormRecord.h>

#include <cmath>

namespace zorvat::p2 {

using namespace forms;
using formats::DisplayFormat;

const QString S2IntezmKieg::okButton = QStringLiteral("btnRendben");
const QString S2IntezmKieg::cancelButton = QStringLiteral("btnMegsem");

namespace {

const QString kSupportPage = QStringLiteral("Támogatás");
const QString kInspectionPage = QStringLiteral("Ellenőrzés");

// Amounts are whole forints kept in floating-point columns: compared to the fillér.
qint64 cents(double amount)
{
    // Rounds to the nearest fillér: 1234.567 becomes 123457, so the equality checks below are not
    // upset by floating-point remainders.
    return std::llround(amount * 100);
}

// The scheme-2 names of the columns; the mode maps them.
struct Columns {
    // The mapped names of the columns used by the amount checks, the rate and confirm; columnsOf
    // builds them anew for each use.
    QString submitted, acceptedUse, acceptedSupport, ownShare, committedShare, rate, remarks, modified, answered;
};

Columns columnsOf(const P2Mode &mode)
{
    auto c = [&mode](const char *name) { return mode.column(QString::fromLatin1(name)); };
    return Columns{c("P2_BESZERZESZKERTEK2"), c("P2_ELFOGESZKERTEK2"), c("P2_ELFOGOSSZ2"),
                   c("P2_ONRESZOSSZ2"),       c("P2_SZERZONRESZOSSZ2"), c("P2_TAMARANY2"),
                   c("VOLTESZR2"),            c("VOLTTMOD2"),           c("VOLTVAL2")};
}

// Reads the current amounts from the record, so it has to run after they change; both the rule
// list and confirm call it.
void recomputeRate(FormRecord &r, const Columns &c)
{
    r.setValue(c.rate, supportRate(r.number(c.acceptedSupport), r.number(c.acceptedUse)));
}

// The amount checks of "Rendben", in their order; empty amounts count as 0.
Status checkAmounts(FormRecord &r, const Columns &c, bool isOTV2)
{
    // The first broken rule refuses and points at its field. With submitted 1 000 000, accepted
    // use 900 000, support 700 000, own share 300 000 and committed 150 000: 1 000 000 ≥ 900 000;
    // 700 000 + 300 000 = 1 000 000; 100 000 ≤ 150 000; and for OTV2, 850 000 ≤ 900 000, so all
    // pass.
    const qint64 submitted = cents(r.number(c.submitted));
    const qint64 acceptedUse = cents(r.number(c.acceptedUse));
    const qint64 acceptedSupport = cents(r.number(c.acceptedSupport));
    const qint64 ownShare = cents(r.number(c.ownShare));
    const qint64 committedShare = cents(r.number(c.committedShare));
    if (submitted < acceptedUse)
        return r.refuse(QStringLiteral("Az elfogadott felhasználás nem lehet nagyobb mint a beszerzett!"), c.acceptedUse);
    if (submitted != acceptedSupport + ownShare)
        return r.refuse(QStringLiteral("Az beszerzett felhasználás nem egyezik meg az elfogadott támogatás és az önrész "
                                       "közös összegével!"),
                        c.submitted);
    if (submitted - acceptedUse > ownShare - committedShare)
        return r.refuse(QStringLiteral("Nem teljesül a (Benyújtott felhaszálás-Elfogadott felhasználás)<=(Saját "
                                       "forrás-Vállalt saját forrás) összefüggés!"),
                        c.ownShare);
    if (isOTV2 && acceptedUse < acceptedSupport + committedShare)
        return r.refuse(QStringLiteral("Nem teljesül az (Elszámoláskor elfogadott tám.+Vállalt saját "
                                       "forrás)<=Elfogadott felhasználás összefüggés!"),
                        c.committedShare);
    return Status::ok();
}

template <typename F>
Action button(const QString &name, const QString &caption, F run)
{
    Action a;
    a.name = name;
    a.caption = caption;
    // The cast to the concrete window holds because these actions are declared only for
    // S2IntezmKieg.
    a.run = [run](DataEntryController &window) { return run(static_cast<S2IntezmKieg &>(window)); };
    return a;
}

// Amount editors default to ranges::amount; the fields that may be zero pass ranges::amountOrZero.
Editor amount(const QString &field, const QString &caption, NumericRange range = ranges::amount)
{
    return numericEditor(field, caption, DisplayFormat::Forint, range);
}

} // namespace

QVariant supportRate(double acceptedSupport, double acceptedUseValue)
{
    // An accepted use value of 0 gives an empty value, stored as NULL, instead of a division by
    // zero; otherwise 1 of 20 000 gives 0.5, rounded to 0 and shown as 0.00, while 3 of 20 000
    // gives 1.5, rounded to 2, so 0.02.
    if (acceptedUseValue == 0)
        return {};
    // nearbyint rounds halves to even under the default rounding mode.
    return std::nearbyint(acceptedSupport * 10000 / acceptedUseValue) / 100;
}

DataEntryDeclaration S2IntezmKieg::declare(const P2Mode &mode, const ContractFlags &flags)
{
    // cols holds the mapped names shared with the rules and checks; c maps any other column for
    // the editors.
    const Columns cols = columnsOf(mode);
    auto c = [&mode](const char *name) { return mode.column(QString::fromLatin1(name)); };
    QList<Editor> editors{
        textEditor(c("SZERZSZ2"), QStringLiteral("Szerződés szám:")).makeReadOnly(),
        textEditor(c("NYTSZAM2"), QStringLiteral("Nyilvántartási szám:")).makeReadOnly(),
        amount(cols.submitted, QStringLiteral("A benyújtott felhasználás értéke:")).onPage(kSupportPage),
        amount(cols.acceptedUse, QStringLiteral("Elfogadott felhasználás értéke:")).onPage(kSupportPage),
        amount(c("P2_ELFHATOTAMOSSZ2"), QStringLiteral("Elszámoláskor elfogadható felhaszn.:"), ranges::amountOrZero)
            .onPage(kSupportPage),
        amount(c("ELLALAPJANJAROTAM"), QStringLiteral("Ellenőrzés alapján járó támogatás:")).makeReadOnly().onPage(kSupportPage),
        amount(cols.acceptedSupport, QStringLiteral("Elszámoláskor elfogadott támogatás:")).onPage(kSupportPage),
        amount(cols.ownShare, QStringLiteral("Saját forrás (önrész):"), ranges::amountOrZero).onPage(kSupportPage),
        numericEditor(cols.rate, QStringLiteral("Támogatás aránya:"), DisplayFormat::Percent).makeReadOnly().onPage(kSupportPage),
        amount(cols.committedShare, QStringLiteral("Vállalt saját forrás (önrész):"), ranges::amountOrZero).onPage(kSupportPage),
        lookupEditor(c("P2_AFAVT_ID2"),
                     QStringLiteral("A támogatásból beszerzett eszközökkel összefüggésben Áfa visszatérítésre igényt "
                                    "tarthatok:"),
                     QStringLiteral("tblAFAVT"))
            .onPage(kSupportPage),
        dateEditor(c("HELLDAT2"), QStringLiteral("Időpontja:"))
            .withHeading(QStringLiteral("Helyszíni ellenőrzés:"))
            .onPage(kInspectionPage),
        textEditor(c("HELLHELY2"), QStringLiteral("Helyszíne:")).onPage(kInspectionPage),
        dateEditor(c("RESZHELLDAT1"), QStringLiteral("Időpontja:"))
            .withHeading(QStringLiteral("Helyszíni (rész) ellenőrzések:"))
            .onPage(kInspectionPage),
        textEditor(c("RESZHELY1"), QStringLiteral("Helyszíne:")).onPage(kInspectionPage),
        dateEditor(c("RESZHELLDAT2"), QStringLiteral("Időpontja:")).onPage(kInspectionPage),
        textEditor(c("RESZHELY2"), QStringLiteral("Helyszíne:")).onPage(kInspectionPage),
        checkEditor(cols.remarks, QStringLiteral("Az ellenőrzött tett észrevételt?")).onPage(kInspectionPage),
        checkEditor(cols.modified, QStringLiteral("Az észrevétel alapján szükség volt-e az ellenőrzés "
                                                  "ténymegállapításainak módosítására?"))
            .onPage(kInspectionPage),
        checkEditor(cols.answered, QStringLiteral("Szükséges volt az észrevétel megválaszolása?")).onPage(kInspectionPage),
        dateEditor(c("ELLMODD2"), QStringLiteral("Időpontja:")).onPage(kInspectionPage),
    };

    // The committed share is editable only for OTV2 contracts, fixed for the window's life; the
    // rate step keeps the read-only rate in line with the amounts; unticking the remark clears
    // both follow-up questions.
    QList<DependentRule> rules{
        DependentRule{.controls = {cols.committedShare}, .enabledWhen = flags.isOTV2},
        calculationStep([cols](FormRecord &r) { recomputeRate(r, cols); }),
        // The follow-up questions of a remark.
        DependentRule{.controls = {cols.modified, cols.answered}, .enabledWhen = isTrue(cols.remarks), .clearWhenDisabled = true},
    };

    // Copied out of flags so the validation lambda owns the value.
    const bool isOTV2 = flags.isOTV2;
    // A single-row form: no insert or delete, no grid or navigator, and editing starts on open.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Intézmény kiegészítő adatok"),
        .sql = QStringLiteral("select * from INTEZM where ID=:IntID"),
        .updateTable = QStringLiteral("INTEZM"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .pages = {Page{kSupportPage, {}, {}}, Page{kInspectionPage, {}, {}}},
        .editors = editors,
        .lookups = {codeGroupLookup(QStringLiteral("tblAFAVT"), QStringLiteral("DT_KODOK"), 15)},
        .rules = rules,
        .validations = {checkRecord([cols, isOTV2](FormRecord &r) { return checkAmounts(r, cols, isOTV2); })},
        .actions = {button(okButton, QStringLiteral("Rendben"), [](S2IntezmKieg &w) { return w.confirm(); }),
                    button(cancelButton, QStringLiteral("Mégsem"),
                           [](S2IntezmKieg &w) {
                               // Mégsem closes without posting, so the pending edit is dropped.
                               w.closeWindow(false);
                               return Status::ok();
                           })},
        .showGrid = false,
        .showNavigator = false,
        .editOnOpen = true,
    };
}

// The declaration depends on the session's contract flags, read once here.
S2IntezmKieg::S2IntezmKieg(const P2Mode &mode, db::Database &database, const Session &session, UserDialogs &dialogs,
                           P2DataModule &module, DueSupportStep dueSupport, std::function<Status()> institutionSaved,
                           QObject *parent)
    : DataEntryController(declare(mode, session.flags), database, session, dialogs, parent),
      m_mode(mode),
      m_module(module),
      m_dueSupport(std::move(dueSupport)),
      m_institutionSaved(std::move(institutionSaved))
{
}

Status S2IntezmKieg::opened()
{
    // The support due is brought up to date, on purpose, before the row is shown.
    if (m_dueSupport) {
        // The status box is hidden before the step's result is checked, and a failed step ends
        // opening with its error before the reread.
        dialogs().showStatus(QStringLiteral("Arány újraszámítás..."));
        Status s = m_dueSupport(database(), m_mode, institutionId());
        dialogs().hideStatus();
        if (!s)
            return s;
        // The reread picks up what the step wrote.
        if (Status r = dataset().refresh(); !r)
            return r;
    }
    // An IntID matching no INTEZM row leaves the dataset empty, so the user is asked to pick an
    // institution first.
    if (dataset().isEmpty())
        return Error{QStringLiteral("Előbb válasszon intézményt!")};
    return DataEntryController::opened();
}

Status S2IntezmKieg::confirm()
{
    // Without an edit in progress nothing is checked or saved; the window just closes as
    // confirmed.
    if (!isEditing()) {
        closeWindow(true);
        return Status::ok();
    }
    const Columns cols = columnsOf(m_mode);
    FormRecord r = record();
    recomputeRate(r, cols);
    // A modification of the findings implies the remark needed an answer, so answered is ticked on
    // the user's behalf.
    if (r.isTrue(cols.modified) && !r.isTrue(cols.answered))
        r.setValue(cols.answered, true);
    // The declared validations, checkAmounts among them, run here on the record before the
    // question, so a refusal stops before any dialog.
    for (const Validation &v : declaration().validations)
        if (v.check)
            if (Status s = v.check(r); !s)
                return s;
    // Any answer but Yes keeps the edit open.
    if (dialogs().ask(QStringLiteral("Minden adat megfelelő?"), QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    if (Status s = post(); !s)
        return s;

    // Once posted, the window closes even if the rereads fail; the callback's error takes
    // precedence over the module's.
    Status result = Status::ok();
    if (m_institutionSaved)
        result = m_institutionSaved();
    if (m_module.qryIntezm().isOpen())
        if (Status s = m_module.qryIntezm().refresh(); !s && result)
            result = s;
    closeWindow(true);
    return result;
}

} // namespace zorvat::p2
