/*
 * Builds the institution's statement window over one INTEZM row and handles its two closing
 * actions. declare() wires fifteen editors, nine buttons and ten dependent rules. Seven of the
 * buttons open a detail list through showList(), which hands a freshly built declaration from
 * S3StatementLists to the stored WindowOpener. confirm() is the save path: the confirmation
 * question, the replacement-amount check, post(), then the caller's saved callback, then closing
 * the window. The rules and confirm() read the same field names the editors write, so a renamed
 * column must change in every place.
 */
#include "S3IntezmNyil.h"

#include "S3StatementLists.h"

#include <core/Formats.h>
#include <forms/FormRecord.h>

#include <cmath>

namespace zorvat::p3 {

using namespace forms;
using formats::DisplayFormat;

// Object names of the buttons. They are the actions' names and also appear in the rule list's
// control lists beside field names, so one rule list enables buttons and editors alike.
const QString S3IntezmNyil::okButton = QStringLiteral("btnRendben");
const QString S3IntezmNyil::cancelButton = QStringLiteral("btnMegsem");
const QString S3IntezmNyil::missingButton = QStringLiteral("btnMindMegvan");
const QString S3IntezmNyil::above20kButton = QStringLiteral("btnVolt20e");
const QString S3IntezmNyil::materialsButton = QStringLiteral("btnAGKGYK");
const QString S3IntezmNyil::workshopsButton = QStringLiteral("btnCsakIsk");
const QString S3IntezmNyil::invoicesButton = QStringLiteral("btnSzlaEgyez");
const QString S3IntezmNyil::fixedAssetsButton = QStringLiteral("btnMindTE");
const QString S3IntezmNyil::changesButton = QStringLiteral("btnSzerzValt");

namespace {

// Field names used in more than one place: by the editors, by the dependent rules and, for the
// replacement amount, by confirm().
const QString kReplaced = QStringLiteral("FT_VPOTL");
const QString kReplacedWithSupport = QStringLiteral("FT_VPOTL2");
const QString kReplacementAmount = QStringLiteral("FT_VPOTOSSZ");
const QString kRevenue = QStringLiteral("FT_AGKARB");
const QString kRevenueAmount = QStringLiteral("FT_AGKARBOSSZ");

// Builds a rule that enables the listed controls while the condition holds. With clearWhenDisabled
// set, the rule also wipes the controls' values when the condition fails, so an amount cannot
// outlive a "no" answer.
DependentRule enable(const QStringList &controls, Condition when, bool clearWhenDisabled = false)
{
    DependentRule r;
    r.controls = controls;
    r.enabledWhen = std::move(when);
    r.clearWhenDisabled = clearWhenDisabled;
    return r;
}

// A forint amount editor captioned "összege:", standing under the question it belongs to. It uses
// the amountOrZero range; confirm() separately refuses a replacement amount that rounds to 0.
Editor amount(const QString &field)
{
    return numericEditor(field, QString::fromUtf8("összege:"), DisplayFormat::Forint, ranges::amountOrZero);
}

} // namespace

DataEntryDeclaration S3IntezmNyil::declare()
{
    // Wraps a callback typed on this class into the framework's DataEntryController& form. The
    // static_cast lets the callbacks reach members such as showList() and confirm(). editor names
    // the question field the button goes with, and is empty for Rendben and Mégsem.
    auto button = [](const QString &name, const QString &caption, const QString &editor,
                     std::function<Status(S3IntezmNyil &)> run) {
        Action a;
        a.name = name;
        a.caption = caption;
        a.editor = editor;
        a.run = [run](DataEntryController &w) { return run(static_cast<S3IntezmNyil &>(w)); };
        return a;
    };
    // Turns a list's declaring function into an action callback. The declaration is built again on
    // every click, so each opened list gets its own copy.
    auto list = [](DataEntryDeclaration (*declare)()) { return [declare](S3IntezmNyil &w) { return w.showList(declare()); }; };
    QList<Editor> editors{
        checkEditor(QStringLiteral("FT_MINDMV"), QString::fromUtf8("Az elszámolt kisgépek és kéziszerszámok mindegyike megvan?")),
        checkEditor(kReplaced, QString::fromUtf8("Történt-e kézi kisgépek és kézi szerszámok pótlása?")),
        checkEditor(kReplacedWithSupport, QString::fromUtf8("A pótlás támogatás igénybevételével történt?")),
        amount(kReplacementAmount),
        checkEditor(QStringLiteral("FT_VOLT20E"), QString::fromUtf8("ÁFA nélkül számítva volt-e 20eFt egyedi érték feletti kisgép "
                                                                    "és szerszám beszerzésének elszámolása?")),
        checkEditor(QStringLiteral("FT_AGKGYK"), QString::fromUtf8("Az összesített elszámolásban kimutatott anyagköltségek a "
                                                                   "gyakorlati képzés érdekében merültek-e fel?:")),
        checkEditor(kRevenue, QString::fromUtf8("Történt-e olyan anyagköltség elszámolása, amely árbevételben megtérült?:")),
        amount(kRevenueAmount),
        checkEditor(QStringLiteral("FT_CSAKISK"), QString::fromUtf8("A tanműhelyben CSAK tanulók, hallgatók iskolarendszerű "
                                                                    "képzése történik (2007/2008 tanév)?:")),
        checkEditor(QStringLiteral("FT_SZLAEGYEZ"),
                    QString::fromUtf8("Az eredeti számlák és az elszámolás során beküldött számlamásolatok egyezősége:")),
        checkEditor(QStringLiteral("FT_MINDTE"), QString::fromUtf8("A beszerzett kisgépek és kéziszerszámok mindegyike nem tárgyi "
                                                                   "eszközként került könyvelésre?")),
        checkEditor(QStringLiteral("FT_VOLTSZERZVALT"),
                    QString::fromUtf8("A támogatási szerződés aláírása és a helyszíni ellenőrzés időpontja között változtak-e a "
                                      "gazd. szerv. tám. szerződésben lévő adatok:")),
        checkEditor(QStringLiteral("FT_VANELKNYILV"),
                    QString::fromUtf8("Az ellenőrzés tárgyával összefüggésben van-e elkülönített nyilvántartás:")),
        lookupEditor(QStringLiteral("FT_ELKNYILVMOD_ID"),
                     QString::fromUtf8("Ha igen, az elkülönült nyilvántartás bemutatott módja:"), QStringLiteral("tblELKNYILVMOD")),
        memoEditor(QStringLiteral("ELTEROKA33"), QString::fromUtf8("Ellenőrzéskori eltérések (javítások) magyarázata:"))
            .withMaxLength(500),
    };
    // First the seven detail-list buttons, each paired with its question's field, then the two
    // closing buttons.
    QList<Action> actions{
        button(missingButton, QString::fromUtf8("Hiányzók részletezése"), QStringLiteral("FT_MINDMV"), list(declareS3MindMegvan)),
        button(above20kButton, QString::fromUtf8("Kisgépek és szerszámok részletezése"), QStringLiteral("FT_VOLT20E"),
               list(declareS3Volt20e)),
        button(materialsButton, QString::fromUtf8("Eltérések részletezése"), QStringLiteral("FT_AGKGYK"), list(declareS3AGKGYK)),
        button(workshopsButton, QString::fromUtf8("Foglalkozási napok részletezése tanműhelyenként"), QStringLiteral("FT_CSAKISK"),
               list(declareS3CsakIsk)),
        button(invoicesButton, QString::fromUtf8("Eltérés részletezése"), QStringLiteral("FT_SZLAEGYEZ"), list(declareS3SzlaEgyez)),
        button(fixedAssetsButton, QString::fromUtf8("Tárgyi eszközként könyveltek részletezése"), QStringLiteral("FT_MINDTE"),
               list(declareS3MindTE)),
        button(changesButton, QString::fromUtf8("Változás"), QStringLiteral("FT_VOLTSZERZVALT"), list(declareS3SzerzValt)),
        button(okButton, QStringLiteral("Rendben"), QString(), [](S3IntezmNyil &w) { return w.confirm(); }),
        button(cancelButton, QString::fromUtf8("Mégsem"), QString(),
               [](S3IntezmNyil &w) {
                   // false closes the window without posting this row's edits.
                   w.closeWindow(false);
                   return Status::ok();
               }),
    };
    // In this order: the replacement's support is cleared before its amount is looked at.
    QList<DependentRule> rules{
        enable({missingButton}, isFalse(QStringLiteral("FT_MINDMV"))),
        enable({fixedAssetsButton}, isFalse(QStringLiteral("FT_MINDTE"))),
        enable({kReplacedWithSupport}, isTrue(kReplaced), true),
        enable({kReplacementAmount}, isTrue(kReplacedWithSupport), true),
        enable({above20kButton}, isTrue(QStringLiteral("FT_VOLT20E"))),
        enable({changesButton}, isTrue(QStringLiteral("FT_VOLTSZERZVALT"))),
        enable({materialsButton}, isFalse(QStringLiteral("FT_AGKGYK"))),
        enable({kRevenueAmount}, isTrue(kRevenue), true),
        enable({invoicesButton}, isFalse(QStringLiteral("FT_SZLAEGYEZ"))),
        enable({workshopsButton}, isFalse(QStringLiteral("FT_CSAKISK"))),
    };
    // Only the current institution's row (:IntID) is edited; rows are never added or removed. With
    // no grid or navigator and with editOnOpen, the window opens straight into editing that single
    // row. The separate-ledger methods come from DT_KODOK group 10.
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Intézmény nyilatkozata"),
        .sql = QStringLiteral("select * from INTEZM where ID=:IntID"),
        .updateTable = QStringLiteral("INTEZM"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .editors = editors,
        .lookups = {LookupSource{.name = QStringLiteral("tblELKNYILVMOD"),
                                 .sql = QStringLiteral("select ID, NEV from DT_KODOK where CSOPORT=10 order by ID")}},
        .rules = rules,
        .actions = actions,
        .showGrid = false,
        .showNavigator = false,
        .editOnOpen = true,
    };
}

// The opener is held by reference, so it must outlive this controller; the detail lists are opened
// through it later, on button clicks.
S3IntezmNyil::S3IntezmNyil(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                           std::function<Status()> saved, QObject *parent)
    : DataEntryController(declare(), database, session, dialogs, parent), m_opener(opener), m_saved(std::move(saved))
{
}

Status S3IntezmNyil::confirm()
{
    // Only Yes continues. No or Cancel returns ok with nothing saved and the window still open.
    if (dialogs().ask(QString::fromUtf8("Minden adat megfelelő?"), QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    FormRecord r = record();
    // The amount is checked only while its editor is enabled, that is, while the support question
    // is ticked. It is rounded to whole forints first, so 0.4 is refused like 0, while 0.5 rounds
    // to 1 and passes.
    if (isEnabled(kReplacementAmount) && std::llround(r.number(kReplacementAmount)) == 0)
        return r.refuse(QString::fromUtf8("A pótlás összegét kötelező kitölteni!"), kReplacementAmount);
    // post() runs only while the row is in edit mode. A failed post returns its status and leaves
    // the window open, and the saved callback is skipped.
    if (isEditing())
        if (Status s = post(); !s)
            return s;
    // The callback's status is returned, but the window closes whether or not the callback
    // succeeded. Without a callback, result keeps its default-constructed value.
    Status result;
    if (m_saved)
        result = m_saved();
    closeWindow(true);
    return result;
}

Status S3IntezmNyil::showList(DataEntryDeclaration declaration)
{
    // Opens the list through the stored opener and always reports ok; the list's saves do not
    // depend on this row's post.
    showDeclared(m_opener, std::move(declaration));
    return Status::ok();
}

} // namespace zorvat::p3
