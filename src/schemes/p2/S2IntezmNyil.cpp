/*
 * Edits the institution's statement answers in its INTEZM row on two pages, every scheme-two
 * column name passing through the mode's mapping. A chain of dependent rules opens each question,
 * amount and detail-list button only when the answers before it call for it, and clears or sets
 * whatever it closes. The buttons open the statement lists through declareStatementList and the
 * project goals window S2Proj, using the opener given at construction. confirm asks, checks the
 * regrouping, posts and has the row reread; closing afterwards runs the due-support step on the
 * saved row.
 */
#include "S2IntezmNyil.h"

#include "P2DataModule.h"
#include "S2Proj.h"

#include <db/Database.h>
#include <forms/FormRecord.h>

#include <cmath>

namespace zorvat::p2 {

using namespace forms;
using formats::DisplayFormat;

// The page captions double as the keys that editors and actions are placed on.
const QString S2IntezmNyil::documentsPage = QStringLiteral("Bizonylatolás");
const QString S2IntezmNyil::otherPage = QStringLiteral("Egyéb nyilatkozat");
const QString S2IntezmNyil::okButton = QStringLiteral("btnRendben");
const QString S2IntezmNyil::cancelButton = QStringLiteral("btnMegsem");
const QString S2IntezmNyil::goalsButton = QStringLiteral("btnProj");

namespace {

// Lookup of the institution's own programmes for the regrouping rows, ordered by name.
const QString kPrograms = QStringLiteral("tblPRG");
// The unit the hour amounts are shown with (",0 óra;-,0 óra").
const QString kHourUnit = QStringLiteral("ORAEGYSEG");

// Whole-number hours that may be 0, shown with the unit of the calculated field kHourUnit.
Editor hours(const QString &field, const QString &caption, const QString &page)
{
    return numericEditor(field, caption, DisplayFormat::Whole, ranges::amountOrZero).withUnitFrom(kHourUnit).onPage(page);
}

// The regrouping rows: 1 to 3 increase, 4 to 6 decrease.
QString regroupProgramme(const P2Mode &mode, int k)
{
    // The '2' follows the row number: row 3 gives P2_ATCSOPRG_ID32 before the mode maps it.
    return mode.column(QStringLiteral("P2_ATCSOPRG_ID%1").arg(k) + QLatin1Char('2'));
}

QString regroupAmount(const P2Mode &mode, int k)
{
    // Row 3 gives P2_ATCSOP3OSSZEG2 before the mode maps it.
    return mode.column(QStringLiteral("P2_ATCSOP%1OSSZEG2").arg(k));
}

// Amounts are whole forints kept in floating-point columns: compared to the fillér.
qint64 cents(double amount)
{
    // Rounds to the nearest fillér, so an amount of 0.004 counts as 0 in the zero checks of the
    // regrouping.
    return std::llround(amount * 100);
}

// Builds one enabling rule; clearWhenDisabled empties the controls when the condition fails, and
// valueWhenDisabled gives the value they take then.
DependentRule enable(const QStringList &controls, Condition when, bool clearWhenDisabled = false,
                     QVariant valueWhenDisabled = {})
{
    DependentRule r;
    r.controls = controls;
    r.enabledWhen = std::move(when);
    r.clearWhenDisabled = clearWhenDisabled;
    r.valueWhenDisabled = std::move(valueWhenDisabled);
    return r;
}

// A positive amount of a closed question is set to 0; an empty one stays empty.
DependentRule zeroWhenClosed(const QString &field)
{
    // A negative amount is left as it is; the step relies on the enable rule placed just before it
    // to have closed the field.
    return calculationStep([field](FormRecord &r) {
        if (!r.isEnabled(field) && r.number(field) > 0)
            r.setValue(field, 0);
    });
}

// Places an action on a page beside the editor of its question; Rendben and Mégsem pass an empty
// page and editor.
template <typename F>
Action button(const QString &name, const QString &caption, const QString &page, const QString &editor, F run)
{
    Action a;
    a.name = name;
    a.caption = caption;
    a.page = page;
    a.editor = editor;
    // The cast holds because these actions are declared only for S2IntezmNyil.
    a.run = [run](DataEntryController &window) { return run(static_cast<S2IntezmNyil &>(window)); };
    return a;
}

Editor amount(const QString &field, const QString &caption, const QString &page)
{
    // Amounts here use ranges::amount, unlike the hours, which may be 0.
    return numericEditor(field, caption, DisplayFormat::Forint, ranges::amount).onPage(page);
}

// The regrouping checks of "Rendben", in their order.
Status checkRegrouping(FormRecord &r, const P2Mode &mode)
{
    // The first failing row refuses: a programme with a zero amount is checked over all rows
    // first, then an amount without a programme, both in row order.
    for (int k = 1; k <= 6; ++k)
        if (!r.isEmpty(regroupProgramme(mode, k)) && cents(r.number(regroupAmount(mode, k))) == 0)
            return r.refuse(QStringLiteral("Ha van átcsoportosított feladat, akkor annak összege nem lehet 0!"),
                            regroupAmount(mode, k));
    for (int k = 1; k <= 6; ++k)
        if (r.isEmpty(regroupProgramme(mode, k)) && cents(r.number(regroupAmount(mode, k))) != 0)
            return r.refuse(QStringLiteral("Ha van átcsoportosított összeg, akkor ott a feladat nem lehet üres!"),
                            regroupProgramme(mode, k));
    // Sums in fillér: increases 100 000 + 50 000 against decreases of 150 000 pass, while
    // decreases of 140 000 refuse with the focus on the first amount.
    qint64 increase = 0;
    qint64 decrease = 0;
    for (int k = 1; k <= 3; ++k)
        increase += cents(r.number(regroupAmount(mode, k)));
    for (int k = 4; k <= 6; ++k)
        decrease += cents(r.number(regroupAmount(mode, k)));
    if (increase != decrease)
        return r.refuse(QStringLiteral("Az átcsoportosított növekedés nem azonos a csökkenéssel!"), regroupAmount(mode, 1));
    return Status::ok();
}

} // namespace

QString S2IntezmNyil::listButton(StatementList list)
{
    // One name per list kind, used both as the action name and as the control of its enabling
    // rule.
    return QStringLiteral("btnLista_") + statementListTable(list);
}

DataEntryDeclaration S2IntezmNyil::declare(const P2Mode &mode, const ContractFlags &flags)
{
    // p1 and p2 are the page keys; c maps a scheme-two column name through the mode.
    const QString &p1 = documentsPage;
    const QString &p2 = otherPage;
    auto c = [&mode](const char *schemeTwoColumn) { return mode.column(QString::fromLatin1(schemeTwoColumn)); };
    const QString teljesEll = c("P2_TELJESELL2");
    const QString emSzlaEll = c("P2_EMSZLAELL2");
    const QString szlaEgyez = c("P2_SZLAEGYEZ2");
    const QString felhEll = c("P2_FELHELL2");
    const QString elszHiany = c("P2_ELSZHIANY2");
    const QString elszKvetes = c("P2_ELSZKVETES2");
    const QString elszKvetesOssz = c("P2_ELSZKVETESOSSZ2");
    const QString konyvKvetes = c("P2_KONYVKVETES2");
    const QString konyvKvetesOssz = c("P2_KONYVKVETESOSSZ2");
    const QString dokEll = c("P2_DOKELL2");
    const QString dokHiany = c("P2_DOKHIANY2");
    const QString vanElkNyilv = c("P2_VANELKNYILV2");
    const QString elkNyilvMod = c("P2_ELKNYILVMOD_ID2");
    const QString voltSzerzValt = c("P2_VOLTSZERZVALT2");
    const QString voltTamKiut = c("P2_VOLTTAMKIUT2");
    const QString voltAtcsop = c("P2_VOLTATCSOP2");
    const QString voltHelyDij = c("P2_VOLTHELYDIJ2");
    const QString mobElmOra = c("P2_MOBELMORA2");
    const QString mobHelyOra = c("P2_MOBHELYORA2");
    const QString mobJogcMegj = c("P2_MOBJOGCMEGJ2");

    QList<Editor> editors{
        checkEditor(teljesEll, QStringLiteral("A támogatás felhasználásának ellenőrzése teljeskörűen megvalósulhatott?"))
            .onPage(p1),
        checkEditor(emSzlaEll, QStringLiteral("Eredeti számlák és az elszámolás során beküldött számlamásolatok egyezőségére?"))
            .onPage(p1),
        checkEditor(szlaEgyez, QStringLiteral("Az egyezőség minden esetben fennállt?")).onPage(p1),
        checkEditor(felhEll, QStringLiteral("A támogatás és felhasználás kezelésének minősítése a következő területeken?"))
            .onPage(p1),
        checkEditor(elszHiany, QStringLiteral("Számviteli elszámolás minden esetben megtörtént?")).onPage(p1),
        checkEditor(elszKvetes,
                    QStringLiteral("A támogatás elszámolása a költségvetésben (az eredményágon) megtörtént?"))
            .onPage(p1),
        amount(elszKvetesOssz, QStringLiteral("Ha nem, akkor ennek összege:"), p1),
        checkEditor(konyvKvetes, QStringLiteral("A támogatás felhasználásának könyvelése a költségvetési körben (az "
                                                "eredményágon) megtörtént?"))
            .onPage(p1),
        amount(konyvKvetesOssz, QStringLiteral("Ha nem, akkor ennek összege:"), p1),
        checkEditor(dokEll, QStringLiteral("A támogatás felhasználásának dokumentáltságára?")).onPage(p1),
        checkEditor(dokHiany, QStringLiteral("A dokumentáltság megfelelő?")).onPage(p1),

        checkEditor(vanElkNyilv, QStringLiteral("A támogatás  felhasználásáról van-e elkülönített nyilvántartás:")).onPage(p2),
        lookupEditor(elkNyilvMod, QStringLiteral("Ha igen, az elkülönült nyilvántartás bemutatott módja:"),
                     QStringLiteral("tblELKNYILVMOD"))
            .onPage(p2),
        checkEditor(voltSzerzValt, QStringLiteral("A támogatási szerződés aláírása és a helyszíni ellenőrzés időpontja "
                                                  "között változtak-e a gazd. szerv. tám. szerződésben lévő adatok:"))
            .onPage(p2),
        checkEditor(voltTamKiut, QStringLiteral("Történt-e a projekt keretében támogatás kiutalása:")).onPage(p2),
        checkEditor(voltAtcsop, QStringLiteral("Történt-e a szakmai feladatok között átcsoportosítás?")).onPage(p2),
    };
    // Collects the twelve fields of the six rows for rule 10; rows 1 and 4 carry the "Növekedés"
    // and "Csökkenés" headings.
    QStringList regrouping;
    for (int k = 1; k <= 6; ++k) {
        Editor programme = lookupEditor(regroupProgramme(mode, k), QStringLiteral("Szakmai feladat (program) neve"), kPrograms)
                               .onPage(p2);
        if (k == 1)
            programme = programme.withHeading(QStringLiteral("Növekedés"));
        else if (k == 4)
            programme = programme.withHeading(QStringLiteral("Csökkenés"));
        editors << programme << amount(regroupAmount(mode, k), QStringLiteral("Összege"), p2);
        regrouping << regroupProgramme(mode, k) << regroupAmount(mode, k);
    }
    // The explanation memo is given no page.
    editors << checkEditor(voltHelyDij, QStringLiteral("Történt-e helyettesítési díj kifizetés?")).onPage(p2)
            << hours(mobElmOra, QStringLiteral("A mobilitásban érintett tanárok elmaradt óraszáma:"), p2)
            << hours(mobHelyOra, QStringLiteral("A helyettesítő tanárok részére kifizetett helyettesítési órák száma:"), p2)
            << checkEditor(mobJogcMegj, QStringLiteral("Mindenki részére a helyettesítési jogcím a számfejtésben megjelent?"))
                   .onPage(p2)
            << memoEditor(c("ELTEROKA2"), QStringLiteral("Ellenőrzéskori eltérések (javítások) magyarázata:"));

    // Each list button sits beside the question it details; "Pályázott fejlesztési célok" opens
    // the goals window instead of a list.
    QList<Action> actions{
        button(listButton(StatementList::SzlaEgyez), QStringLiteral("Eltérés részletezése"), p1, szlaEgyez,
               [](S2IntezmNyil &w) { return w.showList(StatementList::SzlaEgyez); }),
        button(listButton(StatementList::ElszHiany), QStringLiteral("Elszám. hiányának részletezése"), p1, elszHiany,
               [](S2IntezmNyil &w) { return w.showList(StatementList::ElszHiany); }),
        button(listButton(StatementList::DokHiany), QStringLiteral("Hiányosság részletezése"), p1, dokHiany,
               [](S2IntezmNyil &w) { return w.showList(StatementList::DokHiany); }),
        button(listButton(StatementList::SzerzValt), QStringLiteral("Változás"), p2, voltSzerzValt,
               [](S2IntezmNyil &w) { return w.showList(StatementList::SzerzValt); }),
        button(listButton(StatementList::TamKiut), QStringLiteral("Adott támogatás"), p2, voltTamKiut,
               [](S2IntezmNyil &w) { return w.showList(StatementList::TamKiut); }),
        button(goalsButton, QStringLiteral("Pályázott fejlesztési célok"), p2, voltAtcsop,
               [](S2IntezmNyil &w) { return w.showGoals(); }),
        button(listButton(StatementList::Szamfejtes), QStringLiteral("Személyek részletezése"), p2, mobJogcMegj,
               [](S2IntezmNyil &w) { return w.showList(StatementList::Szamfejtes); }),
        button(okButton, QStringLiteral("Rendben"), QString(), QString(), [](S2IntezmNyil &w) { return w.confirm(); }),
        button(cancelButton, QStringLiteral("Mégsem"), QString(), QString(),
               [](S2IntezmNyil &w) {
                   w.closeWindow(false);
                   return Status::ok();
               }),
    };

    // An open question answered "no" (or "yes") opens its list.
    auto openAndNo = [](const QString &q) { return forms::isEnabled(q) && isFalse(q); };
    // A disabled question never opens its list, whatever its stored answer, because both
    // conditions require the question to be enabled.
    auto openAndYes = [](const QString &q) { return forms::isEnabled(q) && isTrue(q); };
    // Ticking teljesEll closes the three areas and sets them to true; closed substitution hours
    // take 0; the payroll question opens only when substitute hours above 0 were paid, and its
    // list only on a "no" answer.
    QList<DependentRule> rules{
        // Decided by the contract for the window's whole life.
        enable({voltHelyDij}, flags.isMOB2),
        enable({voltAtcsop}, flags.isSZFP2),
        // 1. A check carried out in full answers the three areas.
        enable({emSzlaEll, felhEll, dokEll}, isFalse(teljesEll), true, true),
        // 2. to 5.
        enable({szlaEgyez}, isTrue(emSzlaEll), true),
        enable({elszHiany, elszKvetes, konyvKvetes}, isTrue(felhEll), true),
        enable({elszKvetesOssz}, openAndNo(elszKvetes)),
        zeroWhenClosed(elszKvetesOssz),
        enable({konyvKvetesOssz}, openAndNo(konyvKvetes)),
        zeroWhenClosed(konyvKvetesOssz),
        enable({dokHiany}, isTrue(dokEll), true),
        // 6. The lists of the "no" answers.
        enable({listButton(StatementList::SzlaEgyez)}, openAndNo(szlaEgyez)),
        enable({listButton(StatementList::ElszHiany)}, openAndNo(elszHiany)),
        enable({listButton(StatementList::DokHiany)}, openAndNo(dokHiany)),
        // 7.
        enable({elkNyilvMod}, isTrue(vanElkNyilv), true),
        // 8. The substitution: the hours, and the payroll question once hours were paid.
        enable({mobElmOra, mobHelyOra}, isTrue(voltHelyDij), true, 0),
        enable({mobJogcMegj}, isTrue(voltHelyDij) && greaterThan(mobHelyOra, 0), true),
        // 9.
        enable({listButton(StatementList::SzerzValt)}, openAndYes(voltSzerzValt)),
        enable({listButton(StatementList::TamKiut)}, openAndYes(voltTamKiut)),
        enable({listButton(StatementList::Szamfejtes)}, openAndNo(mobJogcMegj)),
        // 10. The regrouping.
        enable(regrouping, isTrue(voltAtcsop), true),
    };

    // A single-row form on two pages with no insert or delete; the hour unit is a calculated text
    // field that always holds "óra".
    return DataEntryDeclaration{
        .caption = QStringLiteral("Intézmény nyilatkozata"),
        .sql = QStringLiteral("select * from INTEZM where ID=:IntID"),
        .updateTable = QStringLiteral("INTEZM"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .pages = {Page{p1, {}, {}}, Page{p2, {}, {}}},
        .editors = editors,
        .lookups = {codeGroupLookup(QStringLiteral("tblELKNYILVMOD"), QStringLiteral("DT_KODOK"), 10),
                    LookupSource{.name = kPrograms,
                                 .sql = QStringLiteral("select * from P2_PRG where INTEZM_ID=:IntID order by NEV")}},
        .rules = rules,
        .actions = actions,
        .calculatedFields = {CalculatedField{kHourUnit, db::FieldType::Text,
                                             [](const db::DatasetRow &) { return QVariant(QStringLiteral("óra")); }}},
        .showGrid = false,
        .showNavigator = false,
        .editOnOpen = true,
        .editorsBelowPages = true,
    };
}

// The opener is kept by reference, so it has to outlive the window.
S2IntezmNyil::S2IntezmNyil(const P2Mode &mode, db::Database &database, const Session &session, UserDialogs &dialogs,
                           P2DataModule &module, forms::WindowOpener &opener, DueSupportStep dueSupport,
                           std::function<Status()> institutionSaved, QObject *parent)
    : DataEntryController(declare(mode, session.flags), database, session, dialogs, parent),
      m_mode(mode),
      m_module(module),
      m_opener(opener),
      m_dueSupport(std::move(dueSupport)),
      m_institutionSaved(std::move(institutionSaved))
{
}

void S2IntezmNyil::closed()
{
    // The edit is gone by now (saved or discarded): the recalculation reads the saved row.
    DataEntryController::closed();
    // Without a step there is nothing to recompute.
    if (!m_dueSupport)
        return;
    dialogs().showStatus(QStringLiteral("Arány újraszámítás..."));
    // The result is kept in m_dueSupportStatus and a failure is shown as an error, since closing
    // cannot be refused here.
    m_dueSupportStatus = m_dueSupport(database(), m_mode, institutionId());
    dialogs().hideStatus();
    if (!m_dueSupportStatus)
        dialogs().showError(m_dueSupportStatus.message());
}

Status S2IntezmNyil::confirm()
{
    // Unlike S2IntezmKieg, the question comes before any check; any answer but Yes keeps the
    // window open.
    if (dialogs().ask(QStringLiteral("Minden adat megfelelő?"), QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    // Without an edit nothing is checked or posted, yet the row is still reread and the window
    // closes; checkRegrouping runs only here, not as a declared validation.
    if (isEditing()) {
        FormRecord r = record();
        if (Status s = checkRegrouping(r, m_mode); !s)
            return s;
        if (Status s = post(); !s)
            return s;
    }
    // The module's and the program's copies of the row follow the saved answers.
    Status refreshed = Status::ok();
    if (m_institutionSaved)
        refreshed = m_institutionSaved();
    if (m_module.qryIntezm().isOpen())
        if (Status s = m_module.qryIntezm().refresh(); !s && refreshed)
            refreshed = s;
    // The window closes even when a reread failed; the callback's error takes precedence over the
    // module's.
    closeWindow(true);
    return refreshed;
}

Status S2IntezmNyil::showList(StatementList list)
{
    // The list window is built from the list kind and the mode each time the button is used.
    showDeclared(m_opener, declareStatementList(list, m_mode));
    return Status::ok();
}

Status S2IntezmNyil::showGoals()
{
    S2Proj window(m_mode, database(), session(), dialogs());
    // The goals window is modal, so it has closed by the time the action returns.
    m_opener.showModal(window);
    return Status::ok();
}

} // namespace zorvat::p2
