/*
 * Runs the "Intézmény nyilatkozata" window, which edits the current institution's statement
 * answers on its INTEZM row across three tab pages. declare builds the whole window from data: the
 * editors, the buttons that open deviation lists and training targets, the rules that enable
 * follow-up questions from the answers, the code lookups and the ordered "Rendben" checks. opened
 * remembers whether the ledger answer was already on. confirm then runs the checks and asks
 * "Minden adat megfelelő?". It saves the row together with the end-date and asset updates and
 * refreshes the program's copies of the row. closed recomputes the inspection amounts however the
 * window ends.
 */
#include "S4IntezmNyil.h"

#include "P1Codes.h"
#include "P1DataModule.h"
#include "S4KepzSzak.h"

#include <db/Database.h>

namespace zorvat::p1 {

using namespace forms;
using formats::DisplayFormat;

// These names are the page keys that editors, actions and pages refer to, and they are also the
// tab captions.
const QString S4IntezmNyil::procurementPage = QStringLiteral("Közbeszerzés");
const QString S4IntezmNyil::documentsPage = QStringLiteral("Bizonylatolás");
const QString S4IntezmNyil::otherPage = QStringLiteral("Egyéb nyilatkozat");
// These are the actions' names. deviationButton returns contractChangesButton and usedAssetsButton
// for their two lists, so the rules and the buttons meet on the same names.
const QString S4IntezmNyil::okButton = QStringLiteral("btnRendben");
const QString S4IntezmNyil::cancelButton = QStringLiteral("btnMegsem");
const QString S4IntezmNyil::contractChangesButton = QStringLiteral("btnSzerzValt");
const QString S4IntezmNyil::usedAssetsButton = QStringLiteral("btnMindUj");
const QString S4IntezmNyil::noTargetButton = QStringLiteral("btnNincsTamCel");

namespace {

// The statement's columns of INTEZM.
const QString kVoltKozbesz = QStringLiteral("DT_VOLTKOZBESZ");
const QString kNemvKozbOk = QStringLiteral("DT_NEMVKOZBOK_ID");
const QString kKozbTip = QStringLiteral("DT_KOZBTIP_ID");
const QString kNvKozbTip = QStringLiteral("DT_NVKOZBTIP_ID");
const QString kKozbTv = QStringLiteral("DT_KOZBTV_ID");
const QString kKozbTvDb = QStringLiteral("DT_KOZBTVDB");
const QString kKozbTv4 = QStringLiteral("DT_KOZBTV4_ID");
const QString kEszkBesMegf = QStringLiteral("DT_ESZKBESMEGF");
const QString kEszkBesElt = QStringLiteral("DT_ESZKBESELT");
const QString kVanElkNyilv = QStringLiteral("DT_VANELKNYILV");
const QString kElkNyilvMod = QStringLiteral("DT_ELKNYILVMOD_ID");
const QString kTokeTart = QStringLiteral("DT_TOKETART");
const QString kVoltSzerzValt = QStringLiteral("DT_VOLTSZERZVALT");
const QString kVoltKarb = QStringLiteral("DT_VOLTKARB");
const QString kVoltKarb2 = QStringLiteral("DT_VOLTKARB2");
const QString kVoltKarbId = QStringLiteral("DT_VOLTKARB_ID");
const QString kVoltKozTart = QStringLiteral("DT_VOLTKOZTART");
const QString kFkvAtvez = QStringLiteral("DT_FKVATVEZ");
const QString kMindUj = QStringLiteral("DT_MINDUJ");
const QString kEszkBizt = QStringLiteral("DT_ESZKBIZT");
const QString kEszkBiztId = QStringLiteral("DT_ESZKBIZT_ID");
const QString kFolyikTamCelKepz = QStringLiteral("DT_FOLYIKTAMCELKEPZ");

// Each entry is paired by index with the coverage captions in declare, so both must keep the same
// six entries in the same order.
const QStringList kCoverage{QStringLiteral("DT_KOZBJARMU"), QStringLiteral("DT_KOZBTAVK"), QStringLiteral("DT_KOZBSZTE"),
                            QStringLiteral("DT_KOZBSZV"),   QStringLiteral("DT_KOZBIRODA"), QStringLiteral("DT_KOZBBUTOR")};
// These band columns are declared as hidden editors; only the last procurement rule in declare can
// enable them.
const QStringList kBands{QStringLiteral("DT_KOZB15M"), QStringLiteral("DT_KOZB15MF"), QStringLiteral("DT_KOZB45M"),
                         QStringLiteral("DT_KOZB45MF"), QStringLiteral("DT_KOZB12M"), QStringLiteral("DT_KOZB12MF")};
// declare reads these by index 0 to 2 for the three debt amounts; rule 7 opens all three together.
const QStringList kDebts{QStringLiteral("DT_KOZTART1"), QStringLiteral("DT_KOZTART2"), QStringLiteral("DT_KOZTART3")};

// Every code lookup reads this one table and filters it by a code group.
const QString kCodes = QStringLiteral("DT_KODOK");
const QString kBadEntry = QStringLiteral("Hibás kitöltés!");
const QString kReasonRequired = QStringLiteral("Az ok kitöltése kötelező!");

// The check box the training-target messages quote.
const QString kEveryDirection = QStringLiteral("\"valamennyi irányban...folyik képzésben\"");

// The questions of the "Bizonylatolás" tab answered "no" open a list each.
struct DocumentQuestion {
    // This selects both the list the button opens and, through deviationButton, the button's name.
    DeviationList list;
    // The column name is plain ASCII and is read with fromLatin1; the captions need u8.
    const char *field;
    const char *caption; // UTF-8
};
// The order of these entries is the order of the questions on the "Bizonylatolás" page and of
// their buttons.
const DocumentQuestion kDocumentQuestions[] = {
    {DeviationList::AvbEgyez, "DT_AVBEGYEZ",
     "Az eredeti állománybavételi bizonylatok megegyeznek az elszámolás során beküldött másolatokkal?"},
    {DeviationList::SzlaEgyez, "DT_SZLAEGYEZ",
     "Az eredeti számlák megegyeznek az elszámolás során beküldött számlamásolatokkal?"},
    {DeviationList::SzlaEgyez2, "DT_SZLAEGYEZ2", "Az eredeti számlák és az állománybavételi bizonylatok adatai egyeznek?"},
    {DeviationList::SzlaEgyez3, "DT_SZLAEGYEZ3",
     "Az eredeti számlák és mellékleteik tartalmaznak minden jogszabályban előírt adatot?"},
    {DeviationList::AvbEgyez2, "DT_AVBEGYEZ2",
     "Az eredeti állománybavételi bizonylatok adattartalma megfelel a jogszabályoknak?"},
};
// These two questions follow the classification question and its reason list on the page, so they
// are kept apart from kDocumentQuestions.
const DocumentQuestion kCardQuestions[] = {
    {DeviationList::AvbKiall, "DT_AVBKIALL",
     "Az állománybavételi bizonylatok alapján az egyedi nyilvántartó kartonok kiállításra kerültek?"},
    {DeviationList::AvbEgyez3, "DT_AVBEGYEZ3",
     "Az állománybavételi bizonylatok és az egyedi nyilvántartó kartonok adatai egyeznek?"},
};

// The captions hold accented letters, so they must be read as UTF-8; fromLatin1 would garble them.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

Editor check(const QString &field, const QString &caption, const QString &page)
{
    return checkEditor(field, caption).onPage(page);
}

Editor codeLookup(const QString &field, const QString &caption, const QString &lookup, const QString &page)
{
    return lookupEditor(field, caption, lookup).onPage(page);
}

// Wraps a callback typed on S4IntezmNyil. The static_cast assumes the action runs on the window
// built from this declaration.
template <typename F>
Action button(const QString &name, const QString &caption, const QString &page, const QString &editor, F run)
{
    Action a;
    a.name = name;
    a.caption = caption;
    a.page = page;
    a.editor = editor;
    // run is captured by value, so the callable stays valid after declare returns.
    a.run = [run](DataEntryController &window) { return run(static_cast<S4IntezmNyil &>(window)); };
    return a;
}

// With clearWhenDisabled set, the rule also empties the control's value whenever it disables it,
// not only greys it out.
DependentRule enable(const QStringList &controls, Condition when, bool clearWhenDisabled = false)
{
    DependentRule r;
    r.controls = controls;
    r.enabledWhen = std::move(when);
    r.clearWhenDisabled = clearWhenDisabled;
    return r;
}

// Training in every supported direction cannot be stated while a trade has no
// support-affected headcount; without it, at least one support target must have ended.
Status checkTrainingTargets(FormRecord &record)
{
    DataEntryController &window = record.controller();
    const QVariantMap institution{{QStringLiteral("IntID"), window.institutionId()}};
    // With the box ticked, any DT_LETSZ row of this institution with TAM3=0 refuses the answer and
    // puts the focus back on the box.
    if (record.isTrue(kFolyikTamCelKepz)) {
        auto zero = window.database().scalar(
            QStringLiteral("select count(*) from DT_LETSZ where INTEZM_ID=:IntID and TAM3=0"), institution);
        // A failed query returns its own status, so "Rendben" stops without the refusal message.
        if (!zero)
            return zero.status();
        if (zero->toInt() > 0)
            return record.refuse(QStringLiteral("Van 0-ás létszám, ezért nem lehet a ") + kEveryDirection
                                     + QStringLiteral(" bepipálva!"),
                                 kFolyikTamCelKepz);
        return Status::ok();
    }
    // count(MEGSZDAT) counts only rows whose end date is set. For example, three trades with no
    // end date give 0, and the answer is refused.
    auto ended = window.database().scalar(
        QStringLiteral("select count(MEGSZDAT) from DT_KEPZSZAK where INTEZM_ID=:IntID"), institution);
    if (!ended)
        return ended.status();
    if (ended->toInt() == 0)
        return record.refuse(QStringLiteral("Mivel nincs pipa a ") + kEveryDirection
                                 + QStringLiteral(", így rögzíteni kell legalább 1 megszűnt szakot!"),
                             kFolyikTamCelKepz);
    return Status::ok();
}

// A check of an answer that applies only while its editor is open.
Validation whileOpen(const QString &editor, Condition refuse, const QString &message)
{
    // The condition is false while the editor is disabled, so an empty value in a closed follow-up
    // question never refuses. For example, kKozbTip is not checked while no procurement was held.
    return refuseWhen(isEnabled(editor) && std::move(refuse), message, editor);
}

} // namespace

// Each list except the two fixed ones gets a name built from its deviation table. That gives every
// question a distinct button name, which the rules in declare find again.
QString S4IntezmNyil::deviationButton(DeviationList list)
{
    switch (list) {
    case DeviationList::SzerzValt:
        return contractChangesButton;
    case DeviationList::MindUj:
        return usedAssetsButton;
    default:
        return QStringLiteral("btnElteres_") + deviationTable(list);
    }
}

DataEntryDeclaration S4IntezmNyil::declare(const ContractFlags &flags)
{
    const QString &p1 = procurementPage;
    const QString &p2 = documentsPage;
    const QString &p3 = otherPage;

    QList<Editor> editors{
        check(kVoltKozbesz, QStringLiteral("Közbeszerzési eljárást lefolytatták?"), p1),
        codeLookup(kNemvKozbOk, QStringLiteral("Ha nem, miért nem:"), QStringLiteral("tblNEMVKOZBOK"), p1),
        codeLookup(kKozbTip, QStringLiteral("Ha igen, központosított közbeszerzés keretében történt-e:"),
                   QStringLiteral("tblKOZBTIP"), p1),
        codeLookup(kNvKozbTip, QStringLiteral("Miért nem központosított közbeszerzés keretében történt:"),
                   QStringLiteral("tblNVKOZBTIP"), p1),
    };
    // The loop below reads coverage[i] for each index of kCoverage, so this array must be exactly
    // as long as kCoverage.
    const char *const coverage[] = {"Központosítottan beszerzett járművek:",
                                    "Központosítottan beszerzett távközlési eszközök:",
                                    "Központosítottan beszerzett számítástechnikai eszközök:",
                                    "Központosítottan beszerzett szoftverek:",
                                    "Központosítottan beszerzett irodai eszközök:",
                                    "Központosítottan beszerzett bútorok:"};
    for (int i = 0; i < kCoverage.size(); ++i)
        editors << check(kCoverage.at(i), u8(coverage[i]), p1);
    // The number of procedures is limited to 1 to 9999.
    editors << codeLookup(kKozbTv, QStringLiteral("A Kbt. mely része szerint folyt az eljárás:"),
                          QStringLiteral("tblKOZBTV"), p1)
            << numericEditor(kKozbTvDb, QStringLiteral("Eljárások száma:"), DisplayFormat::Pieces, NumericRange{1, 9999})
                   .onPage(p1)
            << codeLookup(kKozbTv4, QStringLiteral("A IV. rész szerinti eljárás fajtája:"), QStringLiteral("tblKOZBTV4"),
                          p1);
    // The invitation procedures by band are kept on the row but never shown.
    for (const QString &band : kBands)
        editors << numericEditor(band, band, DisplayFormat::Pieces, ranges::pieces).onPage(p1).makeHidden();

    // The page order is the five document questions, then the classification question with its
    // reason list, then the two card questions.
    for (const DocumentQuestion &q : kDocumentQuestions)
        editors << check(QString::fromLatin1(q.field), u8(q.caption), p2);
    editors << check(kEszkBesMegf,
                     QStringLiteral("A tárgyi eszközök besorolása és nyilvántartásba vétele megfelel a számviteli "
                                    "szabályoknak és a támogatási szerződésnek?"),
                     p2)
            << checkListEditor(kEszkBesElt, QStringLiteral("Ha nem, az eltérés oka:"), QStringLiteral("tblESZKBESELT"))
                   .onPage(p2);
    for (const DocumentQuestion &q : kCardQuestions)
        editors << check(QString::fromLatin1(q.field), u8(q.caption), p2);

    editors << check(kVanElkNyilv,
                     QStringLiteral("A támogatásról és a saját forrásról elkülönített nyilvántartást vezetnek?"), p3)
            << codeLookup(kElkNyilvMod, QStringLiteral("Ha igen, az elkülönült nyilvántartás bemutatott módja:"),
                          QStringLiteral("tblELKNYILVMOD"), p3)
            << check(kTokeTart,
                     QStringLiteral("A kettős könyvvitelt vezető gazdálkodó szervezet a kapott támogatást "
                                    "tőketartalékba helyezte?"),
                     p3)
            << check(QStringLiteral("DT_LEKOTTART"), QStringLiteral("A tőketartalékból a lekötött tartalékba átvezette?"), p3)
            << check(QStringLiteral("DT_LEKOTTART2"),
                     QStringLiteral("A támogatás a helyszíni ellenőrzés időpontjában is lekötött tartalékként szerepel?"),
                     p3)
            << check(kVoltSzerzValt,
                     QStringLiteral("A támogatási szerződés aláírása és a helyszíni ellenőrzés időpontja között "
                                    "változtak-e a tám. szerz.-ben lévő adatok?"),
                     p3)
            << check(kVoltKarb, QStringLiteral("A beszerzett eszközökön karbantartást, javítást végeztek?"), p3)
            << check(kVoltKarb2, QStringLiteral("A karbantartás, javítás analitikus nyilvántartását bemutatták?"), p3)
            << codeLookup(kVoltKarbId, QStringLiteral("Ha nem, miért nem:"), QStringLiteral("tblVOLTKARB"), p3)
            << check(kVoltKozTart, QStringLiteral("Az elszámolás benyújtásának időpontjában köztartozás volt:"), p3)
            << numericEditor(kDebts.at(0), QStringLiteral("APEH:"), DisplayFormat::Forint, ranges::amount).onPage(p3)
            << numericEditor(kDebts.at(1), QStringLiteral("VPOP:"), DisplayFormat::Forint, ranges::amount).onPage(p3)
            << numericEditor(kDebts.at(2), QStringLiteral("Államháztartásból elszámolatlan támogatás:"),
                             DisplayFormat::Forint, ranges::amount)
                   .onPage(p3)
            << check(kFkvAtvez,
                     QStringLiteral("A beszerzett eszközök bruttó értékét és értékcsökkenését a főkönyvben "
                                    "átvezették?"),
                     p3)
            << check(QStringLiteral("DT_FKV1"), QStringLiteral("Minden beruházás tárgyi eszközként került nyilvántartásba?"),
                     p3)
            << check(kMindUj,
                     QStringLiteral("A támogatásból beszerzett tárgyi eszközök mindegyike még használatba nem vett, "
                                    "teljesen új volt?"),
                     p3)
            << check(kEszkBizt, QStringLiteral("Külön eszközbiztosítást kötöttek a beszerzett eszközökre:"), p3)
            << codeLookup(kEszkBiztId, QStringLiteral("Ha nem, miért nem:"), QStringLiteral("tblESZKBIZT"), p3)
            << check(kFolyikTamCelKepz,
                     QStringLiteral("Az ellenőrzés időpontjában valamennyi irányban a támogatási célnak megfelelően "
                                    "folyik képzés?"),
                     p3)
            << memoEditor(QStringLiteral("ELTEROKA4"), QStringLiteral("Ellenőrzéskori eltérések (javítások) magyarázata:"));

    QList<Action> actions;
    // The button is named by deviationButton, the same name rule 6 enables, and is tied to its
    // question's field. The list is captured by value for the later call.
    auto deviationAction = [&](const DocumentQuestion &q) {
        return button(deviationButton(q.list), QStringLiteral("Eltérés részletezése"), p2, QString::fromLatin1(q.field),
                      [list = q.list](S4IntezmNyil &w) { return w.showDeviationList(list); });
    };
    for (const DocumentQuestion &q : kDocumentQuestions)
        actions << deviationAction(q);
    for (const DocumentQuestion &q : kCardQuestions)
        actions << deviationAction(q);
    // The ledger-change, used-asset and training-target buttons sit on the third page beside the
    // answers that enable them. "Rendben" and "Mégsem" belong to no page or editor.
    actions << button(contractChangesButton, QStringLiteral("Változás"), p3, kVoltSzerzValt,
                      [](S4IntezmNyil &w) { return w.showDeviationList(DeviationList::SzerzValt); })
            << button(usedAssetsButton, QStringLiteral("Használtan vásárolt eszközök"), p3, kMindUj,
                      [](S4IntezmNyil &w) { return w.showDeviationList(DeviationList::MindUj); })
            << button(noTargetButton, QStringLiteral("Nincs támogatási cél"), p3, kFolyikTamCelKepz,
                      [](S4IntezmNyil &w) { return w.showTrainingTargets(); })
            << button(okButton, QStringLiteral("Rendben"), QString(), QString(), [](S4IntezmNyil &w) { return w.confirm(); })
            << button(cancelButton, QStringLiteral("Mégsem"), QString(), QString(), [](S4IntezmNyil &w) {
                   // Passing false closes the window without saving, so every change is discarded.
                   w.closeWindow(false);
                   return Status::ok();
               });

    // The follow-up questions open and close with the answers, in this order; a later
    // step naming a control overrides an earlier one.
    const Condition held = isTrue(kVoltKozbesz);
    // The three tags nest, each shorter list being a tail of the one before. Example: with
    // procurement held and kKozbTip centralised, the first rule opens tag1, tag2, tag3 and the
    // bands, and the second rule closes tag2, tag3 and the bands again.
    const QStringList tag1 = QStringList{kKozbTip, kNvKozbTip} + kCoverage;
    const QStringList tag2{kKozbTv, kKozbTvDb};
    const QStringList tag3{kKozbTv4};
    // Only the last two digits of the code are compared. For example, 402 gives 2 and enables the
    // bands, while 410 gives 10 and does not.
    const Condition invitationKind = [](const FormRecord &r) {
        const int ordinal = r.integer(kKozbTv4) % 100;
        return ordinal == 2 || ordinal == 3;
    };
    QList<DependentRule> rules{
        // Decided by the contract and the bookkeeping for the window's whole life.
        enable({kVoltKozTart}, !(flags.is2005 || flags.is2008)),
        enable({kEszkBizt}, !flags.is2008),
        enable({kTokeTart}, equals(QStringLiteral("KONYVVEZ_ID"), 2)),
        // 1. The procurement questions by level.
        enable(tag1 + tag2 + tag3 + kBands, held),
        enable(tag2 + tag3 + kBands, held && notEquals(kKozbTip, code::centralised)),
        enable(tag3 + kBands, held && equals(kKozbTv, code::actPartFour)),
        enable(kBands, held && equals(kKozbTv, code::actPartFour) && invitationKind),
        // 2. to 5.
        enable({kNemvKozbOk}, !held, true),
        enable({kNvKozbTip}, held && equals(kKozbTip, code::notCentralised), true),
        enable(kCoverage, oneOf(kKozbTip, {code::centralised, code::partlyCentralised})),
        enable({kKozbTv}, held && notEquals(kKozbTip, code::centralised), true),
    };
    // 6. A list for every question answered "no".
    for (const DocumentQuestion &q : kDocumentQuestions)
        rules << enable({deviationButton(q.list)}, isFalse(QString::fromLatin1(q.field)));
    for (const DocumentQuestion &q : kCardQuestions)
        rules << enable({deviationButton(q.list)}, isFalse(QString::fromLatin1(q.field)));
    // Rules 7 to 15 each open one follow-up from one answer. The maintenance reason opens only
    // when maintenance was done but its records were not shown. The insurance reason also needs
    // the insurance question itself to be enabled, so while kEszkBizt is closed its reason stays
    // closed and is cleared.
    rules << enable(kDebts, isTrue(kVoltKozTart))                                                  // 7.
          << enable({kEszkBesElt}, isFalse(kEszkBesMegf))                                          // 8.
          << enable({QStringLiteral("DT_LEKOTTART"), QStringLiteral("DT_LEKOTTART2")}, isTrue(kTokeTart)) // 9.
          << enable({contractChangesButton}, isTrue(kVoltSzerzValt))                               // 10.
          << enable({usedAssetsButton}, isFalse(kMindUj))                                          // 11.
          << enable({kElkNyilvMod}, isTrue(kVanElkNyilv), true)                                    // 12.
          << enable({kVoltKarb2}, isTrue(kVoltKarb))                                               // 13.
          << enable({kVoltKarbId}, isTrue(kVoltKarb) && isFalse(kVoltKarb2))
          << enable({kEszkBiztId}, forms::isEnabled(kEszkBizt) && isFalse(kEszkBizt), true)               // 14.
          << enable({noTargetButton}, isFalse(kFolyikTamCelKepz));                                 // 15.

    // The window edits only the row of the current institution (IntID): no insert, no delete, no
    // grid or navigator, and editing starts on open.
    DataEntryDeclaration d{
        .caption = QStringLiteral("Intézmény nyilatkozata"),
        .sql = QStringLiteral("select * from INTEZM where ID=:IntID"),
        .updateTable = QStringLiteral("INTEZM"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .pages = {Page{p1, {}, {}}, Page{p2, {}, {}}, Page{p3, {}, {}}},
        .editors = editors,
        .lookups = {codeGroupLookup(QStringLiteral("tblKOZBTIP"), kCodes, int(CodeGroup::ProcurementCentralisation)),
                    codeGroupLookup(QStringLiteral("tblKOZBTV"), kCodes, int(CodeGroup::ProcurementActPart)),
                    codeGroupLookup(QStringLiteral("tblKOZBTV4"), kCodes, int(CodeGroup::PartFourProcedure)),
                    codeGroupLookup(QStringLiteral("tblNEMVKOZBOK"), kCodes, int(CodeGroup::NoProcurementReason)),
                    codeGroupLookup(QStringLiteral("tblESZKBESELT"), kCodes, int(CodeGroup::ClassificationReason)),
                    codeGroupLookup(QStringLiteral("tblELKNYILVMOD"), kCodes, int(CodeGroup::SeparateRecordsMode)),
                    codeGroupLookup(QStringLiteral("tblVOLTKARB"), kCodes, int(CodeGroup::MaintenanceRecordReason)),
                    codeGroupLookup(QStringLiteral("tblNVKOZBTIP"), kCodes, int(CodeGroup::NotCentralisedReason)),
                    codeGroupLookup(QStringLiteral("tblESZKBIZT"), kCodes, int(CodeGroup::NoInsuranceReason))},
        .rules = rules,
        // The checks of "Rendben", in their order; each stops with its message.
        .validations = {checkRecord(checkTrainingTargets),
                        whileOpen(kKozbTip, isEmpty(kKozbTip), kBadEntry),
                        whileOpen(kKozbTvDb, greaterThan(kKozbTv, 0) && isEmpty(kKozbTvDb), kBadEntry),
                        whileOpen(kKozbTv4, greaterThan(kKozbTv, 0) && isEmpty(kKozbTv4), kBadEntry),
                        whileOpen(kEszkBesElt, isEmpty(kEszkBesElt), kReasonRequired),
                        whileOpen(kVoltKarbId, isEmpty(kVoltKarbId), kReasonRequired),
                        whileOpen(kElkNyilvMod, isEmpty(kElkNyilvMod), kBadEntry),
                        whileOpen(kEszkBiztId, isEmpty(kEszkBiztId), kBadEntry)},
        .actions = actions,
        .showGrid = false,
        .showNavigator = false,
        .editOnOpen = true,
        .editorsBelowPages = true,
    };
    return d;
}

// The module and the opener are held by reference, so both must outlive the window. The
// declaration is built from the session's contract flags before any member is set.
S4IntezmNyil::S4IntezmNyil(db::Database &database, const Session &session, UserDialogs &dialogs, P1DataModule &module,
                           forms::WindowOpener &opener, std::function<Status()> institutionSaved, QObject *parent)
    : DataEntryController(declare(session.flags), database, session, dialogs, parent),
      m_module(module),
      m_opener(opener),
      m_institutionSaved(std::move(institutionSaved))
{
}

// Captured before the base class opens the row, so it reflects the value the saved row held.
Status S4IntezmNyil::opened()
{
    // Turning the ledger answer on marks the assets; having it on already does not.
    m_postedToLedgerAtOpen = value(kFkvAtvez).toBool();
    return DataEntryController::opened();
}

// Runs on every close, "Mégsem" included. closed returns nothing, so a failed recomputation can
// only be shown as an error.
void S4IntezmNyil::closed()
{
    DataEntryController::closed();
    if (Status s = m_module.recalcInspectionAmounts(); !s)
        dialogs().showError(s.message());
}

// Runs when "Rendben" is pressed. Nothing is saved unless every check passes and the answer is
// "Yes".
Status S4IntezmNyil::confirm()
{
    FormRecord r = record();
    // The validations run in declared order and the first failure ends confirm. Record checks
    // return their own status; condition checks refuse with their message and focus their editor.
    for (const Validation &v : declaration().validations) {
        if (v.check) {
            if (Status s = v.check(r); !s)
                return s;
        } else if (v.refuseWhen(r)) {
            return r.refuse(v.message, v.focus);
        }
    }
    // A maintenance reason no longer asked for is not kept.
    if (isEditing() && !isEnabled(kVoltKarbId))
        r.clear(kVoltKarbId);
    // "No" and "Cancel" both leave the window open with its edits and return success.
    if (dialogs().ask(QStringLiteral("Minden adat megfelelő?"), QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();

    const int institution = institutionId();
    const bool trainingEverywhere = r.isTrue(kFolyikTamCelKepz);
    if (isEditing()) {
        // The assets are marked only when the ledger answer goes from off at open to on now. A row
        // opened with the box already ticked marks nothing.
        const bool markAssets = r.isTrue(kFkvAtvez) && !m_postedToLedgerAtOpen;
        // The end dates, the row and the assets' booking change together or not at all.
        Status saved = postInTransaction(
            [&] { return trainingEverywhere ? m_module.clearTrainingTargetEndDates(institution) : Status::ok(); },
            [&] { return markAssets ? m_module.markAssetsPostedToClassOne(institution) : Status::ok(); });
        if (!saved)
            return saved;
        // This keeps the open-time state in step with the saved row, so the assets are not marked
        // a second time.
        m_postedToLedgerAtOpen = m_postedToLedgerAtOpen || markAssets;
    } else if (trainingEverywhere) {
        if (Status s = m_module.clearTrainingTargetEndDates(institution); !s)
            return s;
    }

    // The program's own copies of the row follow the saved answers.
    Status refreshed = Status::ok();
    // The callback runs first and the module's query is refreshed next. If both fail, the first
    // failure is the one returned.
    if (m_institutionSaved)
        refreshed = m_institutionSaved();
    if (m_module.qryIntezm().isOpen())
        if (Status s = m_module.qryIntezm().refresh(); !s && refreshed)
            refreshed = s;
    // The window closes even when a refresh failed; the caller receives that failure.
    closeWindow(true);
    return refreshed;
}

// The opener shows the list built for the chosen kind; this method itself always reports success.
Status S4IntezmNyil::showDeviationList(DeviationList list)
{
    showDeclared(m_opener, declareDeviationList(list));
    return Status::ok();
}

// A failed sync stops here, and the target list is not opened.
Status S4IntezmNyil::showTrainingTargets()
{
    // The targets mirror the trades of the headcount table before they are shown.
    if (Status s = m_module.syncTrainingTargets(institutionId()); !s)
        return s;
    showDeclared(m_opener, declareS4KepzSzak());
    return Status::ok();
}

} // namespace zorvat::p1
