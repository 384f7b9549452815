/*
 * Declares and drives the data-entry window for inspecting an institution's assets, either on site
 * or in the office. makeDeclaration describes the grid, the pages, the editors, the dependent
 * rules, the field reactions, the lookups and the buttons. The controller hooks fill in the state
 * those rules read. opened() reads the master data and whether the training targets have ended.
 * editStarted() reads the trade support and remembers the replacement link. saveCheck() applies
 * the save rules, and afterPost() compares the replacement link with the one remembered at edit
 * start. Deleting is limited to replacement assets. Closing compares the master totals with the
 * sums of the saved receipts.
 */
#include "AssetInspectionController.h"

#include "AssetInspectionReplacementController.h"
#include "AssetInspectionTradesController.h"
#include "P1Codes.h"
#include "P1DataModule.h"
#include "P1Queries.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <forms/FormValues.h>
#include <forms/WindowOpener.h>

#include <QRegularExpression>

#include <utility>

namespace zorvat::p1 {

using forms::Condition;
using forms::DependentRule;
using forms::FormRecord;
using formats::DisplayFormat;

namespace {

// The columns of DT_AVB the window works with.
const QString ID = QStringLiteral("ID");
const QString DT_BERHELY_ID = QStringLiteral("DT_BERHELY_ID");
const QString AVBSZAM = QStringLiteral("AVBSZAM");
const QString ESZKOZNEV = QStringLiteral("ESZKOZNEV");
const QString TIPUS = QStringLiteral("TIPUS");
const QString GYSZAM = QStringLiteral("GYSZAM");
const QString LELTSZAM = QStringLiteral("LELTSZAM");
const QString BRERTEK = QStringLiteral("BRERTEK");
const QString TELJFIGY = QStringLiteral("TELJFIGY");
const QString TELJFIGYERTEK = QStringLiteral("TELJFIGYERTEK");
const QString FOKSZLA1 = QStringLiteral("FOKSZLA1");
const QString FOKSZLA5 = QStringLiteral("FOKSZLA5");
const QString FOKSZLAMAS = QStringLiteral("FOKSZLAMAS");
const QString ESZKMENNY1DB = QStringLiteral("ESZKMENNY1DB");
const QString MENNYISEG = QStringLiteral("MENNYISEG");
const QString MEGJEGYZES = QStringLiteral("MEGJEGYZES");
const QString AKTIVALASDAT = QStringLiteral("AKTIVALASDAT");
const QString ELTELT5EV = QStringLiteral("ELTELT5EV");
const QString ELOTALALT = QStringLiteral("ELOTALALT");
const QString HASZNALATBAN = QStringLiteral("HASZNALATBAN");
const QString DT_MUSZAKIALL_ID = QStringLiteral("DT_MUSZAKIALL_ID");
const QString DT_SZKHASZN_ID = QStringLiteral("DT_SZKHASZN_ID");
const QString ESZKBEAZ_ID = QStringLiteral("ESZKBEAZ_ID");
const QString FELROHATO = QStringLiteral("FELROHATO");
const QString FELROHATODAT = QStringLiteral("FELROHATODAT");
const QString BHIRSZ = QStringLiteral("BHIRSZ");
const QString BHVAROS = QStringLiteral("BHVAROS");
const QString BHCIM = QStringLiteral("BHCIM");
const QString PONTOSBERHELY = QStringLiteral("PONTOSBERHELY");
const QString ELTHELYSZVIFIZ = QStringLiteral("ELTHELYSZVIFIZ");
const QString NSZFIENGEDELY = QStringLiteral("NSZFIENGEDELY");
const QString NSZFIENGDAT = QStringLiteral("NSZFIENGDAT");
const QString ESZKHIANY_ID = QStringLiteral("ESZKHIANY_ID");
const QString HIANYMENNYISEG = QStringLiteral("HIANYMENNYISEG");
const QString HIANYBRERTEK = QStringLiteral("HIANYBRERTEK");
const QString HIANYVIFIZ = QStringLiteral("HIANYVIFIZ");
const QString POTLO = QStringLiteral("POTLO");
const QString POTLOAVB_ID = QStringLiteral("POTLOAVB_ID");
const QString POTLASDATUM = QStringLiteral("POTLASDATUM");
const QString POTLASBIZSZAM = QStringLiteral("POTLASBIZSZAM");
const QString POTLASENGSZAM = QStringLiteral("POTLASENGSZAM");
const QString POTLASHASZNALO = QStringLiteral("POTLASHASZNALO");
const QString POTLASMEGJ = QStringLiteral("POTLASMEGJ");
const QString POTLASBEFIZ = QStringLiteral("POTLASBEFIZ");

// The name that ties the sites LookupSource in the declaration to the lookupDataset calls in
// siteTextOf, editStarted and saveCheck.
const QString kSitesLookup = QStringLiteral("berhely");
// Refusal shared by the trades and new-replacement buttons, which work only on a row in Edit
// state.
const QString kOnlyWhileEditing = QStringLiteral("Csak már rögzített eszközre és eszköz módosításkor használható!");

// Settled rows (found, or missing with a reason) are green in the grid.
constexpr quint32 kSettledBackground = 0xB4E6B4;

// The number of shortage reasons that have a page of their own: reasons 1 to 8, matching the pages
// table in reasonPage.
constexpr int kReasonPages = 8;

AssetInspectionController &window(const FormRecord &record)
{
    // Rules and reactions receive only the record. This cast reaches the window's state and relies
    // on the record being one of this window's records.
    return static_cast<AssetInspectionController &>(record.controller());
}

bool isSettled(const db::DatasetRow &row)
{
    // A row is settled when it was found, or when it has a shortage reason (any ID above 0). The
    // grid colours settled rows.
    return row.value(ELOTALALT).toBool() || row.value(ESZKHIANY_ID).toInt() > 0;
}

// "12db" in front of the note of a twelve-piece line; a count written earlier is replaced.
QString withQuantityPrefix(const QString &note, int quantity, int maxLength)
{
    // The pattern is anchored at the start and ignores case, so only a leading count such as "3db"
    // or "3DB" is dropped. This keeps the step from stacking prefixes each time it runs.
    static const QRegularExpression earlier(QStringLiteral("^\\d+db"), QRegularExpression::CaseInsensitiveOption);
    QString rest = note;
    rest.remove(earlier);
    // For example, note "3db broken" with quantity 12 gives "12db broken". The result is then cut
    // to maxLength, so a long note loses its tail, never its prefix.
    return (QString::number(quantity) + QStringLiteral("db") + rest).left(maxLength);
}

forms::Editor onReasonPage(forms::Editor editor, int reason, const QString &name)
{
    // Each reason page gets its own editor name (for example POTLASDATUM6) while still being bound
    // to the shared column. This lets the same field appear on several pages.
    return editor.onPage(assetInspection::reasonPage(reason)).named(name);
}

} // namespace

namespace assetInspection {

QString reasonPage(int reason)
{
    static const char *const pages[kReasonPages] = {
        "Pótlás", "Nem pótolt", "Külső gyk. helyen", "Javítás alatt", "Használatra átadva", "Értékesített",
        "Nem megtekinthető", "Összetett hiány ok",
    };
    // Reasons outside 1 to 8, including 0 for no reason, give an empty name. saveCheck uses that
    // empty name to fall back to the plain field name.
    return reason >= 1 && reason <= kReasonPages ? QString::fromUtf8(pages[reason - 1]) : QString();
}

// Editor names carry the reason number: reason 6 gives "HIANYVIFIZ6", and so on for the helpers
// below.
QString repaymentBox(int reason) { return HIANYVIFIZ + QString::number(reason); }
QString remarkEditor(int reason) { return POTLASMEGJ + QString::number(reason); }
QString documentDateEditor(int reason) { return POTLASDATUM + QString::number(reason); }
QString documentNumberEditor(int reason) { return POTLASBIZSZAM + QString::number(reason); }
QString permissionNumberEditor(int reason) { return POTLASENGSZAM + QString::number(reason); }

} // namespace assetInspection

// --- The declaration ----------------------------------------------------------------------------

forms::DataEntryDeclaration AssetInspectionController::makeDeclaration(InspectionMode mode, const ContractFlags &flags,
                                                                       AssetInspectionController *self)
{
    using namespace assetInspection;
    using namespace forms;
    // On site, only replacement assets have editable base data. In the office, every asset does,
    // and saveCheck corrects values instead of refusing.
    const bool office = mode == InspectionMode::Office;

    QList<Editor> editors{
        // Base data.
        textEditor(AVBSZAM, QStringLiteral("Állománybavételi biz. szám:")).onPage(basePage),
        textEditor(ESZKOZNEV, QStringLiteral("Eszköz megnevezése:")).onPage(basePage),
        textEditor(TIPUS, QStringLiteral("Típus:")).onPage(basePage),
        textEditor(GYSZAM, QStringLiteral("Gyártási szám:")).onPage(basePage),
        textEditor(LELTSZAM, QStringLiteral("Leltári szám:")).onPage(basePage),
        numericEditor(BRERTEK, QStringLiteral("Bruttó érték:"), DisplayFormat::Forint, ranges::amount).onPage(basePage),
        // Investment site.
        textEditor(declaredSiteField, QStringLiteral("Elszámoláskor közölt:")).onPage(sitePage).makeReadOnly(),
        textEditor(BHIRSZ, QStringLiteral("Irányítószám:")).onPage(sitePage).withHeading(QStringLiteral("Jelenleg:")),
        textEditor(BHVAROS, QStringLiteral("Város:")).onPage(sitePage),
        textEditor(BHCIM, QStringLiteral("Cím:")).onPage(sitePage),
        textEditor(PONTOSBERHELY, QStringLiteral("Pontosított helyszín:")).onPage(sitePage),
        checkEditor(ELTHELYSZVIFIZ, QStringLiteral("Az eltérő helyszín okoz-e visszafizetési kötelezettséget?")).onPage(sitePage),
        checkEditor(NSZFIENGEDELY, QStringLiteral("Az NSZFI (OMAI) felé az engedélyeztetés megtörtént?")).onPage(sitePage),
        dateEditor(NSZFIENGDAT, QStringLiteral("ha nem, akkor mióta áll fenn ez az állapot:")).onPage(sitePage),
        // Booking.
        checkEditor(TELJFIGY, QStringLiteral("Az érték teljes összege figyelembe vehető?")).onPage(bookingPage),
        numericEditor(TELJFIGYERTEK, QStringLiteral("Figyelembe vehető érték:"), DisplayFormat::Forint, ranges::amountOrZero)
            .onPage(bookingPage),
        checkEditor(FOKSZLA1, QStringLiteral("1. szla. osztályban"))
            .onPage(bookingPage)
            .withHeading(QStringLiteral("Főkönyvben a bruttó érték könyvelése:")),
        checkEditor(FOKSZLA5, QStringLiteral("Kisértékűként az 5. szla. osztályban")).onPage(bookingPage),
        checkEditor(FOKSZLAMAS, QStringLiteral("Nem kisértékűként más helyen")).onPage(bookingPage),
        // Other data of the asset.
        checkEditor(ESZKMENNY1DB, QStringLiteral("Az eszköz mennyisége 1db?")).onPage(otherDataPage),
        numericEditor(MENNYISEG, QStringLiteral("Mennyiség:"), DisplayFormat::Pieces, NumericRange{1, 99999}).onPage(otherDataPage),
        memoEditor(MEGJEGYZES, QStringLiteral("Megjegyzés:")).onPage(otherDataPage),
        checkEditor(ELTELT5EV, QStringLiteral("Az aktiválástól számítva 5 év eltelt?")).onPage(otherDataPage),
        dateEditor(AKTIVALASDAT, QStringLiteral("Aktiválás dátuma:")).onPage(otherDataPage),
        // What the inspector saw.
        checkEditor(ELOTALALT, QStringLiteral("Előtalált?")).onPage(viewingPage),
        checkEditor(HASZNALATBAN, QStringLiteral("Használatban?")).onPage(viewingPage),
        lookupEditor(DT_MUSZAKIALL_ID, QStringLiteral("Műszaki állapot:"), QStringLiteral("muszakiall")).onPage(viewingPage),
        lookupEditor(DT_SZKHASZN_ID, QStringLiteral("Támogatási célhoz való viszony:"), QStringLiteral("szkhaszn")).onPage(viewingPage),
        lookupEditor(ESZKBEAZ_ID, QStringLiteral("Beazonosítás módja:"), QStringLiteral("eszkbeaz")).onPage(viewingPage),
        checkEditor(FELROHATO, QStringLiteral("A támogatási cél megszűnése a támogatott vagy fenntartója termére felróható?"))
            .onPage(viewingPage),
        dateEditor(FELROHATODAT, QStringLiteral("állapot keletkezésének időpontja:")).onPage(viewingPage),
        // Shortage and replacement.
        lookupEditor(ESZKHIANY_ID, QStringLiteral("Hiány oka:"), QStringLiteral("eszkhiany")).onPage(shortagePage),
    };

    // The pages of the shortage reasons, each with its own copy of the shared editors.
    const auto documentDate = [](int reason, const QString &caption) {
        return onReasonPage(dateEditor(POTLASDATUM, caption), reason, documentDateEditor(reason));
    };
    const auto documentNumber = [](int reason, const QString &caption) {
        return onReasonPage(textEditor(POTLASBIZSZAM, caption), reason, documentNumberEditor(reason));
    };
    const auto permissionNumber = [](int reason, const QString &caption) {
        return onReasonPage(textEditor(POTLASENGSZAM, caption), reason, permissionNumberEditor(reason));
    };
    const QString dated = QStringLiteral("kelte:");
    // Indexed by the reason number itself, so slot 0 is left empty. A reason with no entry below
    // still gets the remark and the repayment box that the loop adds to every reason.
    QList<QList<Editor>> reasonEditors(kReasonPages + 1);
    reasonEditors[shortage::replaced] = {
        onReasonPage(lookupEditor(POTLOAVB_ID, QStringLiteral("Pótló eszköz:"), replacementLookup), shortage::replaced, POTLOAVB_ID),
        onReasonPage(textEditor(replacementNameField, QStringLiteral("Pótló eszköz neve:")).makeReadOnly(), shortage::replaced,
                     replacementNameField)};
    reasonEditors[shortage::notReplaced] = {
        documentNumber(shortage::notReplaced, QStringLiteral("Selejtezés, hiány dokumentumának száma:")),
        documentDate(shortage::notReplaced, dated)};
    reasonEditors[shortage::atExternalSite] = {
        documentNumber(shortage::atExternalSite, QStringLiteral("Gyak. helyre kiadás dokumentumának száma:")),
        documentDate(shortage::atExternalSite, dated)};
    reasonEditors[shortage::underRepair] = {
        documentNumber(shortage::underRepair, QStringLiteral("Javításba kiadás dokumentumának száma:")),
        documentDate(shortage::underRepair, dated)};
    reasonEditors[shortage::handedOver] = {
        documentNumber(shortage::handedOver, QStringLiteral("Használatba adás dokumentumának száma:")),
        documentDate(shortage::handedOver, dated),
        onReasonPage(textEditor(POTLASHASZNALO, QStringLiteral("használó megnevezése:")), shortage::handedOver, POTLASHASZNALO)};
    reasonEditors[shortage::sold] = {
        permissionNumber(shortage::sold, QStringLiteral("Értékesítési eng. száma:")),
        documentDate(shortage::sold, dated),
        documentNumber(shortage::sold, QStringLiteral("Számla száma:")),
        onReasonPage(numericEditor(POTLASBEFIZ, QStringLiteral("NSZFI felé befizetett összeg:"), DisplayFormat::Forint,
                                   ranges::amountOrZero),
                     shortage::sold, POTLASBEFIZ)};
    reasonEditors[shortage::composite] = {
        permissionNumber(shortage::composite, QStringLiteral("Igazoló dok. számai:")),
        documentDate(shortage::composite, QStringLiteral("Utolsó biz. kelte:")),
        onReasonPage(numericEditor(HIANYMENNYISEG, QStringLiteral("Hiányzó mennyiség:"), DisplayFormat::Pieces,
                                   NumericRange{0, 99999}),
                     shortage::composite, HIANYMENNYISEG),
        onReasonPage(numericEditor(HIANYBRERTEK, QStringLiteral("Hiány teljes összege:"), DisplayFormat::Forint,
                                   ranges::amountOrZero),
                     shortage::composite, HIANYBRERTEK)};

    QList<Page> pages{{basePage}, {sitePage}, {bookingPage}, {otherDataPage}, {viewingPage}, {shortagePage}};
    // Each reason page hangs under the shortage page and is visible only while ESZKHIANY_ID equals
    // that reason. Its editors are added in the same pass: the reason's own editors, then the
    // remark, then the repayment box.
    for (int reason = 1; reason <= kReasonPages; ++reason) {
        // Only the page of the asset's own reason is shown.
        pages << Page{reasonPage(reason), shortagePage, equals(ESZKHIANY_ID, reason)};
        editors << reasonEditors[reason];
        editors << onReasonPage(memoEditor(POTLASMEGJ, QStringLiteral("Egyéb megjegyzés:")), reason, remarkEditor(reason));
        editors << onReasonPage(checkEditor(HIANYVIFIZ, QStringLiteral("A hiány visszafizetési kötelezettséget keletkeztet?")),
                                reason, repaymentBox(reason));
    }

    const Condition found = isTrue(ELOTALALT);
    const Condition replacement = isTrue(POTLO);
    const Condition inUse = isTrue(HASZNALATBAN);
    // The location differs when the declared site's text is not the text built from the current
    // postal code, town and address fields.
    const Condition locationDiffers = [](const FormRecord &r) {
        return window(r).siteTextOf(r.value(DT_BERHELY_ID)) != window(r).currentLocationText();
    };
    // Reads m_tradeSupported, which is refreshed by readTradeSupport at edit start and after the
    // trades dialog.
    const Condition tradeUnsupported = [](const FormRecord &r) { return !window(r).isTradeSupported(); };

    QList<DependentRule> rules{
        // Editable base data: replacement assets on site, every asset in the office.
        {.controls = {AVBSZAM, ESZKOZNEV, TIPUS, GYSZAM, LELTSZAM}, .enabledWhen = Condition(office) || replacement},
        {.controls = {BRERTEK}, .enabledWhen = office},
        {.controls = {AKTIVALASDAT, ESZKMENNY1DB}, .enabledWhen = !replacement},
        {.controls = {ELTELT5EV}, .enabledWhen = !replacement && Condition(!flags.is2008)},
        // 1. A partly accepted value is typed; a wholly accepted one is the gross value.
        {.controls = {TELJFIGYERTEK}, .enabledWhen = isFalse(TELJFIGY)},
        // 2. A one-piece line has quantity 1 and no note; a replacement keeps its quantity.
        calculationStep([](FormRecord &r) {
            // Coming before the rule that disables MENNYISEG for one-piece lines, this step leaves
            // the disabled field holding 1.
            if (r.isTrue(ESZKMENNY1DB))
                r.setValue(MENNYISEG, 1);
        }),
        {.controls = {MEGJEGYZES}, .enabledWhen = isFalse(ESZKMENNY1DB), .clearWhenDisabled = true},
        {.controls = {MENNYISEG}, .enabledWhen = isFalse(ESZKMENNY1DB) && !replacement},
        // 3. The gross value is booked one way: class 1 wins over the others.
        calculationStep([](FormRecord &r) {
            // When more than one booking box is checked, class 1 is kept and the other two are
            // cleared. For example, classes 1 and 5 checked gives a sum of 2, so class 5 is
            // cleared. The FOKSZLA5 and FOKSZLAMAS reactions keep those two from being checked
            // together.
            if (int(r.isTrue(FOKSZLA1)) + int(r.isTrue(FOKSZLA5)) + int(r.isTrue(FOKSZLAMAS)) > 1) {
                r.setValue(FOKSZLA5, false);
                r.setValue(FOKSZLAMAS, false);
            }
        }),
        // 4-6. What was found is identified, may be in use, and what is in use has a condition.
        {.controls = {ESZKBEAZ_ID}, .enabledWhen = found, .clearWhenDisabled = true, .defaultWhenEnabled = defaultIdentification},
        {.controls = {HASZNALATBAN}, .enabledWhen = found, .clearWhenDisabled = true},
        {.controls = {DT_MUSZAKIALL_ID}, .enabledWhen = inUse, .clearWhenDisabled = true, .defaultWhenEnabled = code::conditionDefault},
        // 7. Its relation to the training goal: ended when the targets ended or its trades
        // had no supported headcount.
        {.controls = {DT_SZKHASZN_ID},
         .enabledWhen = inUse,
         .clearWhenDisabled = true,
         .defaultWhenEnabled = ValueSource([](const FormRecord &r) -> QVariant {
             // The default is "target ended" when opened() found all training targets ended or the
             // asset's trades had no supported headcount. Otherwise it is "used as intended".
             return window(r).targetsEnded() || !window(r).isTradeSupported() ? code::targetEnded : code::usedAsIntended;
         })},
        // 8. An ended goal may be attributable to the supported party; without supported
        // headcount it is, from the end of a support target.
        {.controls = {FELROHATO},
         .enabledWhen = forms::isEnabled(DT_SZKHASZN_ID) && equals(DT_SZKHASZN_ID, code::targetEnded),
         .clearWhenDisabled = true},
        calculationStep([](FormRecord &r) {
            // When the attributability box can be checked and there is no trade support, the box
            // is forced on and dated from the end of the support target.
            if (r.isEnabled(FELROHATO) && !window(r).isTradeSupported()) {
                r.setValue(FELROHATO, true);
                window(r).fillAttributableDate();
            }
        }),
        {.controls = {FELROHATODAT}, .enabledWhen = isTrue(FELROHATO), .clearWhenDisabled = true},
        // 9. A location other than the declared site may cause repayment, or need permission.
        {.controls = {ELTHELYSZVIFIZ}, .enabledWhen = locationDiffers, .clearWhenDisabled = true},
        {.controls = {NSZFIENGEDELY}, .enabledWhen = forms::isEnabled(ELTHELYSZVIFIZ) && isFalse(ELTHELYSZVIFIZ), .clearWhenDisabled = true},
        {.controls = {NSZFIENGDAT}, .enabledWhen = forms::isEnabled(ELTHELYSZVIFIZ) && isFalse(NSZFIENGEDELY), .clearWhenDisabled = true},
        // 10. A sold asset either causes repayment or its price was paid in, not both. The
        // amount decides only for reason 6: an amount left from an earlier choice must not
        // uncheck the repayment box of another reason.
        {.controls = {repaymentBox(shortage::sold)},
         .enabledWhen = notEquals(ESZKHIANY_ID, shortage::sold) || isEmpty(POTLASBEFIZ),
         .clearWhenDisabled = true},
        {.controls = {POTLASBEFIZ}, .enabledWhen = isFalse(HIANYVIFIZ), .valueWhenDisabled = 0.0},
        // 11. "12db" in front of the note of a twelve-piece line.
        calculationStep([](FormRecord &r) {
            // Quantities of 0 or 1 leave the note alone. A multi-piece line gets its count written
            // or refreshed at the front of the note.
            const int quantity = r.integer(MENNYISEG);
            if (quantity <= 1)
                return;
            const int limit = window(r).maxLength(MEGJEGYZES);
            // When the column reports no maximum length (0 or less), 250 characters is the limit.
            r.setValue(MEGJEGYZES, withQuantityPrefix(r.text(MEGJEGYZES), quantity, limit > 0 ? limit : 250));
        }),
        // 12. Under repair, not replaced or not viewable: no repayment.
        {.controls = {repaymentBox(shortage::underRepair)}, .enabledWhen = notEquals(ESZKHIANY_ID, shortage::underRepair),
         .clearWhenDisabled = true},
        {.controls = {repaymentBox(shortage::notReplaced)}, .enabledWhen = notEquals(ESZKHIANY_ID, shortage::notReplaced),
         .clearWhenDisabled = true},
        {.controls = {repaymentBox(shortage::notViewable)}, .enabledWhen = notEquals(ESZKHIANY_ID, shortage::notViewable),
         .clearWhenDisabled = true},
        // 13. A shortage is recorded for what was not found, or for part of a line.
        {.controls = {shortagePage}, .enabledWhen = !found || greaterThan(MENNYISEG, 1)},
    };

    QList<FieldReaction> reactions{
        {.field = ESZKHIANY_ID,
         .accept = [](FormRecord &r, const QVariant &v) -> Status {
             // The composite reason covers part of a line, so it is refused unless the line has
             // more than one piece.
             if (v.toInt() == shortage::composite && r.integer(MENNYISEG) <= 1)
                 return Error{QStringLiteral("Csak akkor választható ha az eszköz mennyisége>1!")};
             return {};
         }},
        {.field = ELOTALALT, .changed = [](FormRecord &r) {
             // Checking "found" also turns on "in use". Unchecking it changes nothing here;
             // saveCheck clears "in use" for what was not found.
             if (r.isTrue(ELOTALALT))
                 r.setValue(HASZNALATBAN, true);
         }},
        // Checking the attributability box dates it, when it has no date yet.
        {.field = FELROHATO, .changed = [](FormRecord &r) {
             if (r.isTrue(FELROHATO))
                 window(r).fillAttributableDate();
         }},
        // The accepted value is capped at the gross value.
        {.field = TELJFIGYERTEK,
         .accept = [](FormRecord &r, const QVariant &v) -> Status {
             // A cleared value is accepted. Otherwise the value may not exceed the gross value:
             // with a gross value of 50000, 60000 is refused and the message gives the range 0 to
             // 50000.
             if (!v.isNull() && v.toDouble() > r.number(BRERTEK))
                 return Error{QStringLiteral("Az érték %1 és %2 között lehet!")
                                  .arg(formats::formatNumber(0), formats::formatNumber(r.number(BRERTEK)))};
             return {};
         }},
        // Of class 5 and "elsewhere" the one just checked stays.
        {.field = FOKSZLA5, .changed = [](FormRecord &r) {
             if (r.isTrue(FOKSZLA5))
                 r.setValue(FOKSZLAMAS, false);
         }},
        {.field = FOKSZLAMAS, .changed = [](FormRecord &r) {
             if (r.isTrue(FOKSZLAMAS))
                 r.setValue(FOKSZLA5, false);
         }},
    };

    // The sites of this institution. siteTextOf and editStarted read IRSZ, VAROS and CIM from it
    // by site ID.
    LookupSource sites{kSitesLookup,
                       QStringLiteral("select ID, SORSZAM, SORSZAM_NUM, IRSZ, VAROS, CIM from DT_BERHELY "
                                      "where INTEZM_ID=:IntID order by SORSZAM_NUM, ID")};
    // Every replacement asset of the institution, with the asset that links to it: one
    // already linked to another asset is not offered.
    LookupSource replacements{
        replacementLookup,
        QStringLiteral("select A.ID, A.AVBSZAM, A.ESZKOZNEV, coalesce(L.DB, 0) as KAPCSOLATOK, L.POTOLT_ID "
                       "from DT_AVB A left join (select POTLOAVB_ID, count(*) as DB, min(ID) as POTOLT_ID from DT_AVB "
                       "where INTEZM_ID=:IntID and coalesce(POTLO, 0)=0 and POTLOAVB_ID is not null group by POTLOAVB_ID) L "
                       "on L.POTLOAVB_ID=A.ID "
                       "where A.INTEZM_ID=:IntID and A.POTLO=1 order by A.AVBSZAM, A.ID"),
        ID,
        AVBSZAM,
        {AVBSZAM, ESZKOZNEV}};
    // A replacement is offered when no asset links to it yet, or when exactly one links and that
    // one is the row being edited. For example, if replacement R is linked only from asset 17, it
    // stays in the list while asset 17 is edited and is hidden for asset 18.
    replacements.offeredWhen = [](const db::DatasetRow &choice, const FormRecord &r) {
        const int links = choice.value(QStringLiteral("KAPCSOLATOK")).toInt();
        return links == 0
            || (links == 1 && forms::sameValue(choice.value(QStringLiteral("POTOLT_ID")), r.value(ID)));
    };
    // The technical-condition and training-use choices come from DT_KODOK, selected by code group,
    // and list the name before the order number.
    LookupSource conditions = codeGroupLookup(QStringLiteral("muszakiall"), QStringLiteral("DT_KODOK"), int(CodeGroup::TechnicalCondition));
    conditions.listFields = {QStringLiteral("NEV"), QStringLiteral("SORSZAM")};
    LookupSource uses = codeGroupLookup(QStringLiteral("szkhaszn"), QStringLiteral("DT_KODOK"), int(CodeGroup::TrainingUse));
    uses.listFields = {QStringLiteral("NEV"), QStringLiteral("SORSZAM")};

    DataEntryDeclaration d{
        .caption = QStringLiteral("Helyszíni ellenőrzés"),
        .sql = QStringLiteral("select * from DT_AVB where INTEZM_ID=:IntID order by AVBSZAM, ID"),
        .updateTable = QStringLiteral("DT_AVB"),
        // Assets are in the database before the inspection; only replacements are made here.
        .insertAllowed = false,
        // A save changes the saved asset alone; it moves only when its receipt number changes.
        .orderFields = {AVBSZAM, ID},
        .columns = {{ID},
                    {QStringLiteral("INTEZM_ID")},
                    {AVBSZAM, QStringLiteral("Áll. bsz.")},
                    {ESZKOZNEV, QStringLiteral("Eszköz")},
                    {GYSZAM, QStringLiteral("Gyártási szám")},
                    {LELTSZAM, QStringLiteral("Leltári szám")},
                    {MENNYISEG, QStringLiteral("db"), DisplayFormat::Whole},
                    {BRERTEK, QStringLiteral("Érték"), DisplayFormat::Whole},
                    {ELOTALALT, QStringLiteral("Elő?")},
                    {ESZKHIANY_ID, QStringLiteral("H. ok")},
                    {POTLO, QStringLiteral("Pót?")},
                    {AKTIVALASDAT, QStringLiteral("Aktiválás")}},
        .searchField = AVBSZAM,
        .pages = pages,
        .editors = editors,
        .lookups = {conditions, uses,
                    LookupSource{QStringLiteral("eszkbeaz"), QStringLiteral("select ID, NEV from ESZKBEAZ order by ID")},
                    LookupSource{QStringLiteral("eszkhiany"), QStringLiteral("select ID, NEV from ESZKHIANY order by ID"), ID,
                                 QStringLiteral("NEV"), {QStringLiteral("NEV"), ID}},
                    sites, replacements},
        .rules = rules,
        .reactions = reactions,
        .actions = {
            Action{.name = tradesAction,
                   .caption = QStringLiteral("Szakma/szakmacsoport részletezés"),
                   .enabledWhen = !flags.is2005,
                   .run = [](DataEntryController &c) { return static_cast<AssetInspectionController &>(c).openTrades(); },
                   .page = basePage},
            Action{.name = newReplacementAction,
                   .caption = QStringLiteral("Új pótló eszköz létrehozás"),
                   .run = [](DataEntryController &c) { return static_cast<AssetInspectionController &>(c).createReplacement(); },
                   .page = reasonPage(shortage::replaced)},
            Action{.name = lastLocationAction,
                   .caption = QStringLiteral("..."),
                   .enabledWhen = editing(),
                   .run = [](DataEntryController &c) {
                       // The "..." button beside the refined location copies the value remembered
                       // at the last save that reached the end of saveCheck.
                       return static_cast<AssetInspectionController &>(c).copyLastRefinedLocation();
                   },
                   .page = sitePage,
                   .hint = QStringLiteral("Utoljára használt pontosított helyszín bemásolása"),
                   .editor = PONTOSBERHELY},
        },
        .calculatedFields = {
            CalculatedField{declaredSiteField, db::FieldType::Text,
                            [self](const db::DatasetRow &row) -> QVariant { return self->siteTextOf(row.value(DT_BERHELY_ID)); }},
            CalculatedField{replacementNameField, db::FieldType::Text,
                            [self](const db::DatasetRow &row) -> QVariant { return self->replacementName(row.value(POTLOAVB_ID)); }},
        },
        .rowStyle = [](const db::DatasetRow &row) {
            // Rows are coloured by their stored values, so the colour follows the last save, not
            // unsaved edits.
            forms::GridRowStyle style;
            if (isSettled(row))
                style.background = kSettledBackground;
            return style;
        },
    };
    return d;
}

// --- The window ------------------------------------------------------------------------------------

AssetInspectionController::AssetInspectionController(InspectionMode mode, db::Database &database, const Session &session,
                                                     UserDialogs &dialogs, P1DataModule &module, QObject *parent)
    : forms::DataEntryController(makeDeclaration(mode, session.flags, this), database, session, dialogs, parent),
      m_mode(mode),
      m_module(module)
{
    // Back in browse (a save, a cancel, the opening) the first tab is shown.
    connect(this, &DataEntryController::stateChanged, this, [this](db::DatasetState state) {
        // Only a return to Browse matters; entering Edit or Insert leaves the page and the list as
        // they are.
        if (state != db::DatasetState::Browse)
            return;
        showPage(assetInspection::basePage);
        // A replacement made during an edit that was then cancelled is in the database
        // unlinked: the list shows it, so that it can be linked or deleted.
        if (std::exchange(m_replacementCreated, false))
            if (Status s = dataset().refresh(); !s)
                this->dialogs().showError(s.message());
    });
}

AssetInspectionController::~AssetInspectionController() = default;

QString AssetInspectionController::siteTextOf(const QVariant &siteId) const
{
    // When the sites lookup is not open, or the row has no site, the text is empty.
    db::Dataset *sites = lookupDataset(kSitesLookup);
    if (!sites || siteId.isNull())
        return QString();
    return siteText(sites->lookup(ID, siteId, QStringLiteral("IRSZ")), sites->lookup(ID, siteId, QStringLiteral("VAROS")),
                    sites->lookup(ID, siteId, QStringLiteral("CIM")));
}

QString AssetInspectionController::currentLocationText() const
{
    return siteText(value(BHIRSZ), value(BHVAROS), value(BHCIM));
}

QString AssetInspectionController::replacementName(const QVariant &replacementId) const
{
    // The name of the replacement asset, looked up in the replacement candidates. It is empty when
    // there is no link or the lookup is not open.
    db::Dataset *replacements = lookupDataset(assetInspection::replacementLookup);
    if (!replacements || replacementId.isNull())
        return QString();
    return replacements->lookup(ID, replacementId, ESZKOZNEV).toString();
}

QDate AssetInspectionController::supportTargetEnd()
{
    // Read once and cached in the optional until readTradeSupport resets it. A failed read caches
    // an invalid date after showing the error, so it is not retried until that reset.
    if (!m_supportTargetEnd) {
        auto end = supportTargetEndOfAsset(database(), institutionId(), value(ID).toInt());
        m_supportTargetEnd = end ? *end : QDate();
        if (!end)
            dialogs().showError(end.message());
    }
    return *m_supportTargetEnd;
}

void AssetInspectionController::fillAttributableDate()
{
    // The date is only filled while editing, and never over a date already there. An invalid
    // support end leaves the field empty.
    if (!isEditing() || !value(FELROHATODAT).isNull())
        return;
    if (const QDate end = supportTargetEnd(); end.isValid())
        record().setValue(FELROHATODAT, end);
}

Status AssetInspectionController::readTradeSupport()
{
    // The support of the asset's trades, read for the current row's ID. On error, the previous
    // value and the cached end date are kept.
    auto supported = p1::isTradeSupported(database(), institutionId(), value(ID).toInt());
    if (!supported)
        return supported.status();
    m_tradeSupported = *supported;
    // The support target end is dropped so that the next supportTargetEnd() call reads it again
    // for the current asset.
    m_supportTargetEnd.reset();
    return Status::ok();
}

Status AssetInspectionController::opened()
{
    // The targets-ended flag and the master data are read once per opening. The rules use the
    // flag, and saveCheck compares bookkeeping and dates against the master data. A failure stops
    // the opening before the first page is shown.
    auto ended = m_module.allTrainingTargetsEnded(institutionId());
    if (!ended)
        return ended.status();
    m_targetsEnded = *ended;
    auto master = readInspectionMasterData(database(), institutionId());
    if (!master)
        return master.status();
    m_masterData = *master;
    showPage(assetInspection::basePage);
    return Status::ok();
}

Status AssetInspectionController::editStarted()
{
    // Trade support is read before anything else so that the rules depending on isTradeSupported
    // see the current asset.
    if (Status s = readTradeSupport(); !s)
        return s;
    // afterPost compares the link with this value to spot a replacement that was removed or
    // changed during the edit.
    m_replacementAtEditStart = value(POTLOAVB_ID);
    // An asset not located yet is where its declared site is.
    if (value(BHIRSZ).isNull()) {
        // With no site on the row, or the sites lookup not open, the location stays empty.
        if (db::Dataset *sites = lookupDataset(kSitesLookup); sites && !value(DT_BERHELY_ID).isNull()) {
            const QVariant site = value(DT_BERHELY_ID);
            FormRecord r = record();
            r.setValue(BHIRSZ, sites->lookup(ID, site, QStringLiteral("IRSZ")));
            r.setValue(BHVAROS, sites->lookup(ID, site, QStringLiteral("VAROS")));
            r.setValue(BHCIM, sites->lookup(ID, site, QStringLiteral("CIM")));
        }
    }
    showPage(assetInspection::basePage);
    return Status::ok();
}

// --- Saving -----------------------------------------------------------------------------------------

Status AssetInspectionController::beforePost(FormRecord &record)
{
    return saveCheck(record);
}

Status AssetInspectionController::saveCheck(FormRecord &r)
{
    using namespace assetInspection;
    // On site the first rule that fails stops the save; in the office none does, and every
    // correction is made.
    const auto refuse = [&](const QString &message, const QString &editor) -> Status {
        // Office mode turns every refusal into success, so the later corrections still run. On
        // site, whatever r.refuse returns is handed back, and only a failing status stops the save
        // at that step.
        return isOffice() ? Status::ok() : r.refuse(message, editor);
    };
    // 1. The accepted value.
    if (r.isTrue(TELJFIGY))
        r.setValue(TELJFIGYERTEK, r.value(BRERTEK));
    else if (!(r.number(BRERTEK) > r.number(TELJFIGYERTEK))) {
        // Without the full-value box, the accepted value must be strictly below the gross value.
        // For example, a gross value of 100 with an accepted value of 100 is refused; 80 passes.
        if (Status s = refuse(QStringLiteral("Elfogadott érték hiba!"), TELJFIGYERTEK); !s)
            return s;
    }

    // 2. Found or not.
    const bool found = r.isTrue(ELOTALALT);
    if (found) {
        if (isEnabled(DT_MUSZAKIALL_ID) && r.isEmpty(DT_MUSZAKIALL_ID)) {
            if (Status s = refuse(QStringLiteral("A műszaki állapot kitöltése kötelező!"), DT_MUSZAKIALL_ID); !s)
                return s;
        }
        if (isEnabled(DT_SZKHASZN_ID) && r.isEmpty(DT_SZKHASZN_ID)) {
            if (Status s = refuse(QStringLiteral("A szakképzéshez való viszony kitöltése kötelező!"), DT_SZKHASZN_ID); !s)
                return s;
        }
        // A found one-piece asset, or a found asset without a reason, has no shortage, so the
        // reason, the replacement link and the missing amounts are reset.
        if (r.isTrue(ESZKMENNY1DB) || r.isEmpty(ESZKHIANY_ID)) {
            r.clear(ESZKHIANY_ID);
            r.clear(POTLOAVB_ID);
            r.setValue(HIANYMENNYISEG, 0);
            r.setValue(HIANYBRERTEK, 0.0);
        }
    } else {
        // What was not found cannot be in use, so its condition and training use are cleared
        // before the shortage reason is required.
        r.setValue(HASZNALATBAN, false);
        r.clear(DT_MUSZAKIALL_ID);
        r.clear(DT_SZKHASZN_ID);
        if (r.isEmpty(ESZKHIANY_ID)) {
            if (Status s = refuse(QStringLiteral("A hiány okának kitöltése kötelező!"), ESZKHIANY_ID); !s)
                return s;
        }
    }

    // 3. The quantity agrees with the one-piece flag.
    const bool onePiece = r.isTrue(ESZKMENNY1DB);
    const int quantity = r.integer(MENNYISEG);
    // For example, a one-piece line with quantity 2 is refused, and so is a multi-piece line with
    // quantity 1.
    if ((onePiece && quantity != 1) || (!onePiece && quantity <= 1)) {
        if (Status s = refuse(QStringLiteral("Mennyiségi hiba!"), MENNYISEG); !s)
            return s;
    }

    // 4. Reason 9 does not apply to what was not found.
    if (!found && r.integer(ESZKHIANY_ID) == shortage::partlyFound)
        r.clear(ESZKHIANY_ID);

    // 5. The missing quantity and value. A one-piece line, or a line not found at all, is
    // missing as a whole unless told otherwise: only the composite reason has editors for
    // these, and a multi-piece line missing for another reason could not be saved else.
    if (r.integer(ESZKHIANY_ID) > 0) {
        // For example, a line not found, with quantity 3, gross value 30000 and reason 2, gets 3
        // and 30000 filled into the empty missing fields. The checks below then pass.
        if (onePiece || !found) {
            if (r.isEmpty(HIANYMENNYISEG))
                r.setValue(HIANYMENNYISEG, r.value(MENNYISEG));
            if (r.isEmpty(HIANYBRERTEK))
                r.setValue(HIANYBRERTEK, r.value(BRERTEK));
        }
        const int missing = r.integer(HIANYMENNYISEG);
        // The missing quantity must be between 1 and the line's quantity, and the missing value
        // must be above 0 and at most the gross value.
        if (missing == 0 || missing > r.integer(MENNYISEG)) {
            if (Status s = refuse(QStringLiteral("A hiány mennyisége hibás (=0 vagy >mennyiség)!"), HIANYMENNYISEG); !s)
                return s;
        }
        const double missingValue = r.number(HIANYBRERTEK);
        if (missingValue == 0 || missingValue > r.number(BRERTEK)) {
            if (Status s = refuse(QStringLiteral("A hiány értéke hibás (=0 vagy >érték)!"), HIANYBRERTEK); !s)
                return s;
        }
    }

    // 6. A sale either causes repayment or its price was paid in.
    if (r.integer(ESZKHIANY_ID) == shortage::sold && !r.isTrue(HIANYVIFIZ) && r.isEmpty(POTLASBEFIZ)) {
        if (Status s = refuse(QStringLiteral("Visszafizetésre kötelezett értékesítés, de nincs összeg megadva!"), POTLASBEFIZ); !s)
            return s;
    }

    // 7. Reason 10 always causes repayment.
    if (r.integer(ESZKHIANY_ID) == shortage::unlawfullySold)
        r.setValue(HIANYVIFIZ, true);

    // 8. Double-entry and simplified bookkeepers tell how the gross value was booked.
    const int bookkeeping = m_masterData.bookkeeping;
    // Bookkeeping types 2 and 3 must tick one booking box. Any other type may leave all three
    // empty.
    if ((bookkeeping == 2 || bookkeeping == 3) && !r.isTrue(FOKSZLA1) && !r.isTrue(FOKSZLA5) && !r.isTrue(FOKSZLAMAS)) {
        if (Status s = refuse(QStringLiteral("Nem adott meg bruttó érték könyvelési módot!"), FOKSZLA1); !s)
            return s;
    }

    // 9. What was not found stays at its declared site.
    if (!found) {
        // The current location is reset to the declared site's postal code, town and address. The
        // site-difference answers are reset with it, since the location no longer differs.
        const QVariant site = r.value(DT_BERHELY_ID);
        db::Dataset *sites = lookupDataset(kSitesLookup);
        const auto siteValue = [&](const char *column) {
            return sites && !site.isNull() ? sites->lookup(ID, site, QString::fromLatin1(column)) : QVariant();
        };
        r.setValue(BHIRSZ, siteValue("IRSZ"));
        r.setValue(BHVAROS, siteValue("VAROS"));
        r.setValue(BHCIM, siteValue("CIM"));
        r.setValue(ELTHELYSZVIFIZ, false);
        r.setValue(NSZFIENGEDELY, false);
        r.clear(NSZFIENGDAT);
    }

    // 10. The activation falls within the project.
    const QDate activation = r.value(AKTIVALASDAT).toDate();
    // Each bound is checked only when the master data has a valid date for it.
    if (activation.isValid()) {
        if (m_masterData.projectStart.isValid() && activation < m_masterData.projectStart) {
            if (Status s = refuse(QStringLiteral("Az aktiválás nem lehet korábbi mint a projekt kezdete!"), AKTIVALASDAT); !s)
                return s;
        }
        if (m_masterData.lastActivation.isValid() && activation > m_masterData.lastActivation) {
            if (Status s = refuse(QStringLiteral("Az aktiválás nem lehet későbbi mint az utolsó aktiválás!"), AKTIVALASDAT); !s)
                return s;
        }
    }

    // 11. No state of the asset holds from before its activation.
    const QDate reference = activation.isValid() ? activation : m_masterData.lastActivation;
    if (reference.isValid()) {
        const int reason = r.integer(ESZKHIANY_ID);
        // The error points at the document date on the current reason's page. With no reason page
        // (reason 0 or outside 1 to 8), it points at the plain field name.
        const QString documentDate = reasonPage(reason).isEmpty() ? POTLASDATUM : documentDateEditor(reason);
        for (const auto &[field, editor] : {std::pair{NSZFIENGDAT, NSZFIENGDAT}, std::pair{FELROHATODAT, FELROHATODAT},
                                            std::pair{POTLASDATUM, documentDate}}) {
            const QDate date = r.value(field).toDate();
            if (date.isValid() && date < reference) {
                if (Status s = refuse(QStringLiteral("Az állapott fennállása nem lehet korábbi mint az aktiválás!"), editor); !s)
                    return s;
            }
        }
    }

    // 12. The refined location is offered for the next asset.
    m_lastRefinedLocation = r.text(PONTOSBERHELY);
    return Status::ok();
}

Status AssetInspectionController::afterPost()
{
    // The remembered link is cleared right away, so the next save compares against its own edit
    // start and not this one.
    const QVariant former = m_replacementAtEditStart;
    m_replacementAtEditStart = QVariant();
    const QVariant now = value(POTLOAVB_ID);
    Status result;
    const bool linkChanged = !forms::sameValue(former, now);
    // The question comes only when a link existed at edit start and is now gone. Answering No or
    // Cancel keeps the replacement asset in the database.
    if (!former.isNull() && now.isNull()
        && dialogs().ask(QStringLiteral("Megszűnt a hiánypótlás, törölni kell a pótló eszközt. Törlődjön automatikusan?"),
                         QuestionButtons::YesNoCancel)
            == Answer::Yes) {
        // A failed delete is recorded but does not stop the list and lookup refresh below.
        if (Status s = deleteReplacementAsset(database(), institutionId(), former.toInt()); !s)
            result = Error{QStringLiteral("A pótló eszköz törlése nem sikerült: %1").arg(s.message())};
    }
    // A replacement made or deleted along the way comes into the list or leaves it; any
    // other save changes only the saved row.
    if (linkChanged)
        rereadListAfterPost();
    // The candidates of the replacement link follow the links and the replacements' names.
    if (linkChanged || value(POTLO).toBool())
        if (Status s = reopenLookup(assetInspection::replacementLookup); !s && result)
            result = s;
    return result;
}

// --- Deleting ---------------------------------------------------------------------------------------

Status AssetInspectionController::beforeDelete()
{
    // Assets recorded before the inspection cannot be deleted here; only replacement assets made
    // in this window can.
    if (!value(POTLO).toBool())
        return Error{QStringLiteral("Csak pótló eszköz állománybavételi bizonylata törölhető!")};
    return Status::ok();
}

Status AssetInspectionController::deleteRelated(const QVariant &key)
{
    // The links from other assets to the deleted replacement are removed with it.
    return deleteReplacementReferences(database(), institutionId(), key.toInt());
}

Status AssetInspectionController::afterDelete()
{
    // The asset it replaced no longer links to it: the list shows the rows as stored.
    if (Status s = dataset().refresh(); !s)
        return s;
    return reopenLookup(assetInspection::replacementLookup);
}

// --- Buttons ----------------------------------------------------------------------------------------

Status AssetInspectionController::openTrades()
{
    // The trades window needs an asset being edited, because its result changes rules that apply
    // only while editing.
    if (state() != db::DatasetState::Edit)
        return Error{kOnlyWhileEditing};
    if (!m_opener)
        return Error{QStringLiteral("Az ablak nem nyitható meg.")};
    AssetInspectionTradesController trades(value(ID).toInt(), value(ESZKOZNEV).toString(), database(), session(), dialogs());
    m_opener->showModal(trades);
    // What depends on the asset's trades is read again.
    const Status s = readTradeSupport();
    reapplyRules();
    return s;
}

Status AssetInspectionController::createReplacement()
{
    if (state() != db::DatasetState::Edit)
        return Error{kOnlyWhileEditing};
    if (!m_opener)
        return Error{QStringLiteral("Az ablak nem nyitható meg.")};
    // The new replacement starts from the replaced asset's site, booking, location, value,
    // quantity and five-year flag. Its activation falls back to the last master-data activation
    // when the asset has none.
    ReplacedAsset replaced;
    replaced.id = value(ID).toInt();
    replaced.siteId = value(DT_BERHELY_ID);
    replaced.ledgerClassOne = value(FOKSZLA1).toBool();
    replaced.lowValueClassFive = value(FOKSZLA5).toBool();
    replaced.bookedElsewhere = value(FOKSZLAMAS).toBool();
    replaced.postalCode = value(BHIRSZ);
    replaced.town = value(BHVAROS);
    replaced.address = value(BHCIM);
    replaced.grossValue = value(BRERTEK);
    replaced.quantity = value(MENNYISEG);
    replaced.fiveYearsPassed = value(ELTELT5EV).toBool();
    const QDate activation = value(AKTIVALASDAT).toDate();
    replaced.activation = activation.isValid() ? activation : m_masterData.lastActivation;

    AssetInspectionReplacementController replacement(replaced, database(), session(), dialogs());
    // A dialog that was cancelled, or that created no asset (ID 0 or less), changes nothing.
    if (!m_opener->showModal(replacement) || replacement.createdAssetId() <= 0)
        return Status::ok();
    // Set so that cancelling this edit still refreshes the list, which then shows the new,
    // unlinked replacement.
    m_replacementCreated = true;
    // The candidates are reopened before the link is set, so the new ID is among them and its name
    // can be shown.
    if (Status s = reopenLookup(assetInspection::replacementLookup); !s)
        return s;
    record().setValue(POTLOAVB_ID, replacement.createdAssetId());
    dialogs().showInformation(QStringLiteral("Ne feledje, hogy a pótló eszközt ugyanúgy végig kell majd ellenőríznie!"));
    return Status::ok();
}

Status AssetInspectionController::copyLastRefinedLocation()
{
    // Does nothing outside editing or when no location has been remembered yet; it still reports
    // success.
    if (isEditing() && !m_lastRefinedLocation.isEmpty())
        record().setValue(PONTOSBERHELY, m_lastRefinedLocation);
    return Status::ok();
}

// --- Closing ----------------------------------------------------------------------------------------

bool AssetInspectionController::wantsToCorrect(const QString &question, double master, double sum)
{
    // Both values are rounded half away from zero before comparing. For example, 1000.4 and 999.6
    // both round to 1000, so there is no question.
    if (formats::roundHalfAwayFromZero(master) == formats::roundHalfAwayFromZero(sum))
        return false;
    const QString text = question + QLatin1Char('\n') + QStringLiteral("(%1<>%2). Javítja most?")
                                                         .arg(formats::display(master, DisplayFormat::Whole),
                                                              formats::display(sum, DisplayFormat::Whole));
    return dialogs().ask(text, QuestionButtons::YesNo) == Answer::Yes;
}

bool AssetInspectionController::closeRequested()
{
    // Checked before an unsaved edit is discarded: "correct it now" keeps the window open
    // with the edit as it is.
    auto totals = readAssetTotals(database(), institutionId());
    // When the totals cannot be read, the error is shown and closing is allowed.
    if (!totals) {
        dialogs().showError(totals.message());
        return true;
    }
    // The purchased totals are checked first. Answering Yes keeps the window open, and the
    // accepted totals are then not asked about.
    if (wantsToCorrect(QStringLiteral("Az alapadatok beszerzett eszközértéke nem egyezik meg a rögzített bizonylatok szumma értékével"),
                       totals->masterPurchased, totals->purchased))
        return false;
    if (wantsToCorrect(QStringLiteral("Az alapadatok elfogadott beszerzett eszközértéke nem egyezik meg a rögzített bizonylatok "
                                      "szumma figyelembevehető értékével"),
                       totals->masterAccepted, totals->accepted))
        return false;
    return true;
}

void AssetInspectionController::closed()
{
    // Runs after the window has closed, so a failed recalculation can only be reported, not used
    // to keep the window open.
    if (Status s = m_module.recalcInspectionAmounts(); !s)
        dialogs().showError(s.message());
}

} // namespace zorvat::p1
