/*
 * Declares and drives the single-row window of an institution's supplementary data in INTEZM. The
 * declaration puts the editors on two tabs and fills the support direction, the support ratio and
 * the per-head support through calculation steps. It also opens fields by the contract flags and
 * by the objection answers, and it checks a save with checkSave. The controller has P1DataModule
 * recompute the inspection amounts before the row is shown. Its "Rendben" button reapplies the
 * rules, runs the validations, asks for confirmation, posts, recomputes again, calls the
 * institutionSaved callback and refreshes qryIntezm before closing.
 */
#include "S4IntezmKieg.h"

#include "P1Codes.h"
#include "P1DataModule.h"

#include <db/Database.h>
#include <forms/FormRecord.h>

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace zorvat::p1 {

using namespace forms;
using formats::DisplayFormat;

// These are the action names of the two buttons, the same ones used in the declaration's actions.
const QString S4IntezmKieg::okButton = QStringLiteral("btnRendben");
const QString S4IntezmKieg::cancelButton = QStringLiteral("btnMegsem");

namespace {

const QString kBeszerz = QStringLiteral("DT_BESZERZESZKERTEK");
const QString kElfogEszk = QStringLiteral("DT_ELFOGESZKERTEK");
const QString kElfogOsszeg = QStringLiteral("DT_ELFOGOSSZ");
const QString kOnresz = QStringLiteral("DT_ONRESZOSSZ");
const QString kSzerzOnresz = QStringLiteral("DT_SZERZONRESZOSSZ");
const QString kTamArany = QStringLiteral("DT_TAMARANY");
const QString kTamTanLetsz = QStringLiteral("DT_TAMTANLETSZ");
const QString kEllFajlTam = QStringLiteral("DT_ELLFAJLTAM");
const QString kTamIrany = QStringLiteral("DT_TAMIRANY_ID");
const QString kUtAktiv = QStringLiteral("DT_UTAKTIVDAT");
const QString kProjKezd = QStringLiteral("PROJK4");
const QString kProjVeg = QStringLiteral("PROJV4");
const QString kVoltEszr = QStringLiteral("VOLTESZR4");
const QString kVoltVal = QStringLiteral("VOLTVAL4");
const QString kVoltTmod = QStringLiteral("VOLTTMOD4");

const QString kSupportPage = QStringLiteral("Támogatás");
const QString kInspectionPage = QStringLiteral("Ellenőrzés");

// Amounts may be negative where there is no lower bound.
constexpr NumericRange kAnyAmount{-999999999, 999999999};

// Handles both date and date-time columns. A null value gives an invalid QDate, which checkSave
// treats as not filled in.
QDate dateOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

// Amounts are whole forints kept in floating-point columns: compared to the fillér.
qint64 cents(double amount)
{
    // Example: 1234.5 becomes 123450. Comparing integers keeps a floating-point sum such as
    // 700000.1 + 299999.9 from failing an equality test by a tiny error; llround rounds halves
    // away from zero.
    return std::llround(amount * 100);
}

Editor amount(const QString &field, const QString &caption, NumericRange range = ranges::amount)
{
    return numericEditor(field, caption, DisplayFormat::Forint, range);
}

Editor shown(Editor e)
{
    return e.makeReadOnly();
}

// Builds a DependentRule from a control list and a condition. clearWhenDisabled empties the
// controls while they are closed.
DependentRule enable(const QStringList &controls, Condition when, bool clearWhenDisabled = false)
{
    DependentRule r;
    r.controls = controls;
    r.enabledWhen = std::move(when);
    r.clearWhenDisabled = clearWhenDisabled;
    return r;
}

// The checks of "Rendben", in their order; each stops with its message.
Status checkSave(FormRecord &r, const ContractFlags &flags)
{
    // An invalid activation date is refused before any other check, so only one message appears at
    // a time.
    const QDate activation = dateOf(r.value(kUtAktiv));
    if (!activation.isValid())
        return r.refuse(QStringLiteral("Az utolsó aktiválás dátumát kötelező kitölteni!"), kUtAktiv);
    // A project without an end date cannot contain the activation.
    const QDate start = dateOf(r.value(kProjKezd));
    const QDate end = dateOf(r.value(kProjVeg));
    // A missing start date sets no lower bound, but a missing end date is always refused.
    if ((start.isValid() && activation < start) || !end.isValid() || activation > end)
        return r.refuse(QStringLiteral("Az utolsó aktiválás nem a projekt időszakába esik!"), kUtAktiv);
    // A modification of the findings was always preceded by an answer.
    if (r.isTrue(kVoltTmod))
        r.setValue(kVoltVal, true);
    const qint64 purchased = cents(r.number(kBeszerz));
    const qint64 acceptedAssets = cents(r.number(kElfogEszk));
    const qint64 acceptedSupport = cents(r.number(kElfogOsszeg));
    const qint64 ownShare = cents(r.number(kOnresz));
    const qint64 committedShare = cents(r.number(kSzerzOnresz));
    if (purchased < acceptedAssets)
        return r.refuse(QStringLiteral("Az elfogadott eszközérték nem lehet nagyobb mint a beszerzett!"), kElfogEszk);
    // Example: a purchase of 1,000,000 passes only with accepted support plus own share equal to
    // it, such as 700,000 + 300,000.
    if (purchased != acceptedSupport + ownShare)
        return r.refuse(QStringLiteral("Az beszerzett eszközérték nem egyezik meg az elfogadott támogatás és az önrész "
                                       "közös összegével!"),
                        kBeszerz);
    // Only contracts that are not 2008 must have positive shares. For 2008 contracts the committed
    // share's editor is closed by the rules.
    if (!flags.is2008) {
        if (ownShare <= 0)
            return r.refuse(QStringLiteral("Az önrész összege hibás!"), kOnresz);
        if (committedShare <= 0)
            return r.refuse(QStringLiteral("Az vállalt önrész összege hibás!"), kSzerzOnresz);
    }
    // Example: purchased 1,000,000 and accepted 900,000 leave 100,000. Own share 300,000 and
    // committed 250,000 leave 50,000, and 100,000 > 50,000 is refused.
    if (purchased - acceptedAssets > ownShare - committedShare)
        return r.refuse(QStringLiteral("Nem teljesül a (Beszerzett eszközérték-Elfogadott eszközérték)<=(Saját "
                                       "forrás-Vállalt saját forrás) összefüggés!"),
                        kOnresz);
    return Status::ok();
}

// The static_cast assumes the window running the action is an S4IntezmKieg, which holds for the
// actions of this declaration.
template <typename F>
Action button(const QString &name, const QString &caption, F run)
{
    Action a;
    a.name = name;
    a.caption = caption;
    a.run = [run](DataEntryController &window) { return run(static_cast<S4IntezmKieg &>(window)); };
    return a;
}

} // namespace

// Gives a percentage with two decimals. Example: 700,000 / 900,000 × 10000 = 7777.78, which rounds
// to 7778 and becomes 77.78. A zero asset value gives null, which clears DT_TAMARANY.
QVariant supportRatio(double acceptedSupport, double acceptedAssetValue)
{
    if (acceptedAssetValue == 0)
        return {};
    // nearbyint rounds halves to even under the default rounding mode.
    return std::nearbyint(acceptedSupport * 10000 / acceptedAssetValue) / 100;
}

// Used only for 2005 contracts with a nonzero headcount. Example: 1,000,000 / 3 gives 333,333.
QVariant perHeadSupport(double acceptedSupport, double supportedHeadcount, bool is2005)
{
    if (!is2005 || supportedHeadcount == 0)
        return {};
    return std::nearbyint(acceptedSupport / supportedHeadcount);
}

DataEntryDeclaration S4IntezmKieg::declare(const ContractFlags &flags)
{
    QList<Editor> editors{
        shown(textEditor(QStringLiteral("SZERZSZ4"), QStringLiteral("Szerződés szám:"))),
        shown(textEditor(QStringLiteral("NYTSZAM4"), QStringLiteral("Nyilvántartási szám:"))),
        amount(kBeszerz, QStringLiteral("A beszerzett eszközök értéke:")),
        amount(kElfogEszk, QStringLiteral("Elfogadott beszerzési eszközérték:")),
        amount(QStringLiteral("DT_ELFHATOTAMOSSZ"), QStringLiteral("Elszámoláskor elfogadható támogatás:")),
        shown(amount(QStringLiteral("ELLALAPJANJAROTAM"), QStringLiteral("Ellenőrzés alapján járó támogatás:"))),
        amount(kElfogOsszeg, QStringLiteral("Elszámoláskor elfogadott támogatás:")),
        amount(kOnresz, QStringLiteral("Saját forrás (önrész):"), kAnyAmount),
        shown(numericEditor(kTamArany, QStringLiteral("Támogatás aránya:"), DisplayFormat::Percent)),
        amount(kSzerzOnresz, QStringLiteral("Vállalt saját forrás (önrész):"), kAnyAmount),
        shown(numericEditor(kTamTanLetsz,
                            QStringLiteral("A támogatással érintett tanulók, illetve hallgatók létszáma:"),
                            DisplayFormat::Persons)),
        lookupEditor(QStringLiteral("DT_AFAVT_ID"),
                     QStringLiteral("A támogatásból beszerzett eszközökkel összefüggésben Áfa visszatérítésre igényt "
                                    "tarthatok:"),
                     QStringLiteral("tblAFAVT")),
        dateEditor(kProjKezd, QStringLiteral("Projekt időszaka:")),
        dateEditor(kProjVeg, QStringLiteral("–")),
        dateEditor(QStringLiteral("PALYBANYUJTDAT"), QStringLiteral("Pályázat benyújtásának időpontja:")),
        dateEditor(kUtAktiv, QStringLiteral("Utolsó aktiválás időpontja:")),
        lookupEditor(kTamIrany, QStringLiteral("Támogatás iránya:"), QStringLiteral("tblTAMIRANY")),
        shown(amount(QStringLiteral("DT_MAXTAMFO"), QStringLiteral("1 támogatott létszámra adható max. támogatás"))),
        shown(amount(kEllFajlTam, QStringLiteral("Az ellenőrzést figyelembevéve adott fajlagos támogatás"))),
        dateEditor(QStringLiteral("HELLDAT4"), QStringLiteral("Időpontja:"))
            .withHeading(QStringLiteral("Helyszíni ellenőrzés (befejezés):")),
        textEditor(QStringLiteral("HELLHELY4"), QStringLiteral("Helyszíne:")),
        dateEditor(QStringLiteral("RESZHELLDAT1"), QStringLiteral("Időpontja:"))
            .withHeading(QStringLiteral("Helyszíni (rész) ellenőrzések:")),
        textEditor(QStringLiteral("RESZHELY1"), QStringLiteral("Helyszíne:")),
        dateEditor(QStringLiteral("RESZHELLDAT2"), QStringLiteral("Időpontja:")),
        textEditor(QStringLiteral("RESZHELY2"), QStringLiteral("Helyszíne:")),
        checkEditor(kVoltEszr, QStringLiteral("Az ellenőrzött tett észrevételt?")),
        checkEditor(kVoltVal, QStringLiteral("Szükséges volt az észrevétel megválaszolása?")),
        checkEditor(kVoltTmod, QStringLiteral("Az észrevétel alapján szükség volt-e az ellenőrzés ténymegállapításainak "
                                              "módosítására?")),
        dateEditor(QStringLiteral("ELLMODD4"), QStringLiteral("Időpontja:")),
    };
    // The contract's numbers stay above the tabs; the financial frame and the inspection
    // each have a tab, so that the window fits a screen.
    bool inspection = false;
    // The two contract-number editors keep no page. Once HELLDAT4 is met the flag stays set, so
    // that editor and every one after it go to the inspection tab. The split depends on the order
    // of the list above.
    for (Editor &e : editors) {
        if (e.field == QLatin1String("SZERZSZ4") || e.field == QLatin1String("NYTSZAM4"))
            continue;
        inspection = inspection || e.field == QLatin1String("HELLDAT4");
        e.page = inspection ? kInspectionPage : kSupportPage;
    }

    const bool is2005 = flags.is2005;
    const bool is2008 = flags.is2008;
    QList<DependentRule> rules{
        // Decided by the contract for the window's whole life.
        enable({kSzerzOnresz}, !is2008),
        enable({kTamIrany}, !(is2005 || is2008)),
        // The direction of a 2005 or 2008 contract is given by the contract.
        calculationStep([is2005, is2008](FormRecord &r) {
            // Only an empty direction is filled: a 2005 contract gets the trade-group direction
            // and a 2008 contract the trade direction. Other contracts choose their own, since
            // only their editor is open.
            if (!r.isEmpty(kTamIrany))
                return;
            if (is2005)
                r.setValue(kTamIrany, code::directionTradeGroup);
            else if (is2008)
                r.setValue(kTamIrany, code::directionTrade);
        }),
        calculationStep([is2005](FormRecord &r) {
            // Both derived amounts are recomputed from the current row each time the rules are
            // applied.
            r.setValue(kTamArany, supportRatio(r.number(kElfogOsszeg), r.number(kElfogEszk)));
            r.setValue(kEllFajlTam, perHeadSupport(r.number(kElfogOsszeg), r.number(kTamTanLetsz), is2005));
        }),
        // The follow-up questions of an objection.
        enable({kVoltVal, kVoltTmod}, isTrue(kVoltEszr), true),
    };

    // The window works on one INTEZM row found by ID. It allows no insert or delete, shows no grid
    // or navigator, and starts in edit mode. The VAT lookup lists only codes with an ordinal below
    // 3.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Intézmény kiegészítő adatok"),
        .sql = QStringLiteral("select * from INTEZM where ID=:IntID"),
        .updateTable = QStringLiteral("INTEZM"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .pages = {Page{kSupportPage, {}, {}}, Page{kInspectionPage, {}, {}}},
        .editors = editors,
        .lookups = {LookupSource{.name = QStringLiteral("tblAFAVT"),
                                 .sql = QStringLiteral("select * from DT_KODOK where CSOPORT=%1 and SORSZAM<3 order by ID")
                                            .arg(int(CodeGroup::VatTreatment))},
                    codeGroupLookup(QStringLiteral("tblTAMIRANY"), QStringLiteral("DT_KODOK"),
                                    int(CodeGroup::SupportDirection))},
        .rules = rules,
        .validations = {checkRecord([flags](FormRecord &r) { return checkSave(r, flags); })},
        .actions = {button(okButton, QStringLiteral("Rendben"), [](S4IntezmKieg &w) { return w.confirm(); }),
                    button(cancelButton, QStringLiteral("Mégsem"),
                           [](S4IntezmKieg &w) {
                               // Closes with false without posting, so unsaved edits are not
                               // written.
                               w.closeWindow(false);
                               return Status::ok();
                           })},
        .showGrid = false,
        .showNavigator = false,
        .editOnOpen = true,
    };
}

// The declaration is built from the session's contract flags. The module is held by reference, so
// it must outlive the controller; institutionSaved may be empty.
S4IntezmKieg::S4IntezmKieg(db::Database &database, const Session &session, UserDialogs &dialogs, P1DataModule &module,
                           std::function<Status()> institutionSaved, QObject *parent)
    : DataEntryController(declare(session.flags), database, session, dialogs, parent),
      m_module(module),
      m_institutionSaved(std::move(institutionSaved))
{
}

// Amounts are recomputed before the refresh so that the row shows them. An empty dataset means no
// institution is selected, which ends the opening with an error before the base class runs.
Status S4IntezmKieg::opened()
{
    // The computed amounts are brought up to date before the row is shown.
    if (Status s = m_module.recalcInspectionAmounts(); !s)
        return s;
    if (Status s = dataset().refresh(); !s)
        return s;
    if (dataset().isEmpty())
        return Error{QStringLiteral("Előbb válasszon intézményt!")};
    return DataEntryController::opened();
}

// With no edit in progress, "Rendben" simply closes with true.
Status S4IntezmKieg::confirm()
{
    if (!isEditing()) {
        closeWindow(true);
        return Status::ok();
    }
    // Rules are reapplied first so that the direction, the ratio and the per-head support are
    // current before the validations read them.
    reapplyRules();
    FormRecord r = record();
    for (const Validation &v : declaration().validations)
        if (v.check)
            if (Status s = v.check(r); !s)
                return s;
    // Any answer but Yes, including Cancel, leaves the window open and unsaved, and reports
    // success.
    if (dialogs().ask(QStringLiteral("Minden adat megfelelő?"), QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    if (Status s = post(); !s)
        return s;

    // The inspection amounts read the saved values, and the copies of the row show them.
    Status result = m_module.recalcInspectionAmounts();
    // After the post, each later step still runs when an earlier one fails. Only the first failure
    // is kept, and the window closes either way.
    if (m_institutionSaved)
        if (Status s = m_institutionSaved(); !s && result)
            result = s;
    if (m_module.qryIntezm().isOpen())
        if (Status s = m_module.qryIntezm().refresh(); !s && result)
            result = s;
    closeWindow(true);
    return result;
}

} // namespace zorvat::p1
