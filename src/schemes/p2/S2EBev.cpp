/*
 * Edits one institution's settlement lines of a mode, each row joined with its catalogue entry,
 * where only the accepted amount, the self-check correction and the checked flag are typed in. The
 * declaration built by declare supplies the query, grid, editors and five actions, and the
 * overridden controller hooks add the rules around them. The HELL value captured in editStarted is
 * the baseline findingsChanged compares against, so Cancel and closing stay blocked until a
 * changed HELL is saved. Each save runs the module's recalculation, and closing compares the
 * grand-total line with the institution's accepted use value. The detail windows open only after
 * setWindowOpener has supplied an opener.
 */
#include "S2EBev.h"

#include "P2CostColumns.h"
#include "P2DataModule.h"
#include "P2ReferenceData.h"
#include "S2Ktg.h"
#include "S2KtgEll.h"
#include "S2Megall.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <forms/WindowOpener.h>

namespace zorvat::p2 {

using namespace forms;

// Names of the declared actions, paired in declare with their captions and enabling conditions.
const QString S2EBev::findingsButton = QStringLiteral("btnMegallapitasok");
const QString S2EBev::costsButton = QStringLiteral("btnKoltsegek");
const QString S2EBev::costCheckButton = QStringLiteral("btnKtgEll");
const QString S2EBev::allCheckedButton = QStringLiteral("btnMindEll");
const QString S2EBev::noneCheckedButton = QStringLiteral("btnMindNemEll");

namespace {

// The catalogue line id column, shown as "SSz." and read by the actions to pick the line's
// findings, costs and cost kind.
const QString line = QStringLiteral("P2_EBEVSZOV_ID");
const QString hell = QStringLiteral("HELL");

// The ",0" pattern serves both the messages and the comparison in checkGrandTotal, so two amounts
// count as equal there when they format to the same text.
QString amountText(double value)
{
    return formats::formatFloat(value, QStringLiteral(",0"));
}

} // namespace

// The declaration is built from the mode before the base controller exists, which is why declare
// is static.
S2EBev::S2EBev(const P2Mode &mode, const QString &contractNumber, db::Database &database, const Session &session,
               UserDialogs &dialogs, P2DataModule &module, QObject *parent)
    : DataEntryController(declare(mode, contractNumber), database, session, dialogs, parent), m_mode(mode), m_module(module)
{
}

QString S2EBev::sql(const P2Mode &mode)
{
    // ELLENORZOTT reads NULL as 0 so the check editor shows it unchecked; the mode's line filter
    // sits in the join condition, so a row failing it gives no result row, and rows come in
    // catalogue order.
    return QStringLiteral("select EB.ID, EB.INTEZM_ID, coalesce(EB.P2_EBEVSZOV_ID, ESZ.ID) as P2_EBEVSZOV_ID, EB.ELFOG, "
                          "EB.ONELL, EB.ELLENORZENDO, EB.HELL, EB.HELLELFOG, coalesce(EB.ELLENORZOTT, 0) as ELLENORZOTT, "
                          "ESZ.CIMKE, ESZ.SZOVEG, ESZ.SZAMITOTT, ESZ.DSPFORMAT from %1 EB join P2_EBEVSZOV ESZ "
                          "on ESZ.ID=EB.P2_EBEVSZOV_ID and %2 where EB.INTEZM_ID=:IntID order by ESZ.ID")
        .arg(mode.settlementTable(), mode.lineFilter());
}

QString S2EBev::setAllCheckedSql(const P2Mode &mode)
{
    // The correlated subquery restricts the update to lines whose catalogue entry has SZAMITOTT=0,
    // so computed lines keep their flag; a line with no catalogue entry yields NULL, which does
    // not equal 0, so it is left alone too.
    return QStringLiteral("update %1 set ELLENORZOTT=:Checked where INTEZM_ID=:IntID "
                          "and (select SZAMITOTT from P2_EBEVSZOV where ID=P2_EBEVSZOV_ID)=0")
        .arg(mode.settlementTable());
}

DataEntryDeclaration S2EBev::declare(const P2Mode &mode, const QString &contractNumber)
{
    // Grid amounts use the whole format, while each amount editor takes its unit from the row's
    // DSPFORMAT.
    const std::optional<formats::DisplayFormat> whole = formats::DisplayFormat::Whole;
    const QString unit = QStringLiteral("DSPFORMAT");
    auto amount = [&](const QString &field, const QString &caption) {
        return numericEditor(field, caption, formats::DisplayFormat::Forint).withUnitFrom(unit);
    };
    // Wraps a member function into a run that casts the generic controller back to S2EBev; the
    // cast holds because these actions are declared only for this window.
    auto action = [](const QString &name, const QString &caption, Condition enabled, Status (S2EBev::*run)()) {
        Action a;
        a.name = name;
        a.caption = caption;
        a.enabledWhen = std::move(enabled);
        a.run = [run](DataEntryController &window) { return (static_cast<S2EBev &>(window).*run)(); };
        return a;
    };
    // A line counts as a cost line when costKindOfLine maps its id to a kind; the costs button
    // needs this as well as an edit in progress.
    const Condition costLine = [](const FormRecord &r) { return costKindOfLine(r.integer(line)).has_value(); };
    // Rows already exist per institution and line, so inserting and deleting are off; computed
    // lines are drawn bold.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Elfogadott elszámolás - ") + contractNumber,
        .sql = sql(mode),
        .updateTable = mode.settlementTable(),
        .insertAllowed = false,
        .deleteAllowed = false,
        .columns = {{line, QStringLiteral("SSz.")},
                    {QStringLiteral("CIMKE"), QStringLiteral("FTer.")},
                    {QStringLiteral("SZOVEG"), QStringLiteral("Megnevezés")},
                    {QStringLiteral("ELFOG"), QStringLiteral("Elfogadott"), whole},
                    {QStringLiteral("ONELL"), QStringLiteral("Önellenőrzés"), whole},
                    {QStringLiteral("ELLENORZENDO"), QStringLiteral("Ellenőrzendő"), whole},
                    {hell, QStringLiteral("Helysz. ell."), whole},
                    {QStringLiteral("HELLELFOG"), QStringLiteral("Helysz. Elfog."), whole},
                    {QStringLiteral("ELLENORZOTT"), QStringLiteral("Ell.?")}},
        .editors = {numericEditor(line, QStringLiteral("SSz.:"), std::nullopt).makeReadOnly(),
                    textEditor(QStringLiteral("CIMKE"), QStringLiteral("FTer.:")).makeReadOnly(),
                    textEditor(QStringLiteral("SZOVEG"), QStringLiteral("Megnevezés:")).makeReadOnly(),
                    amount(QStringLiteral("ELFOG"), QStringLiteral("Elfogadott:")),
                    amount(QStringLiteral("ONELL"), QStringLiteral("Önellenőrzés:")),
                    amount(QStringLiteral("ELLENORZENDO"), QStringLiteral("Ellenőrzendő:")).makeReadOnly(),
                    amount(hell, QStringLiteral("Helyszíni ellezőrzés:")).makeReadOnly(),
                    amount(QStringLiteral("HELLELFOG"), QStringLiteral("Helysz. ell. elfog.:")).makeReadOnly(),
                    checkEditor(QStringLiteral("ELLENORZOTT"), QStringLiteral("Ellenőrzött?"))},
        .actions = {action(findingsButton, QStringLiteral("Megállapítások részletezése"), editing(), &S2EBev::showFindings),
                    action(costsButton, QStringLiteral("Költségek részletezése"), editing() && costLine, &S2EBev::showCosts),
                    action(costCheckButton, QStringLiteral("Személyi és dologi költségek ellenőrzése"), browsing(),
                           &S2EBev::showCostCheck),
                    action(allCheckedButton, QStringLiteral("Mind ellenőrzött"), browsing(), &S2EBev::setAllLinesChecked),
                    action(noneCheckedButton, QStringLiteral("Mind NEM ellenőrzött"), browsing(), &S2EBev::setNoLineChecked)},
        .rowStyle = [](const db::DatasetRow &row) { return GridRowStyle{.bold = row.value(QStringLiteral("SZAMITOTT")).toBool()}; },
    };
}

// A computed line refuses the edit before anything is recorded; otherwise HELL is captured first
// so findingsChanged has a baseline for the whole edit.
Status S2EBev::editStarted()
{
    if (value(QStringLiteral("SZAMITOTT")).toBool())
        return Error{QStringLiteral("Számított érték nem módosítható!")};
    m_hellAtEditStart = value(hell);
    return DataEntryController::editStarted();
}

// Outside an edit nothing can be pending. NULL-ness is compared too: a HELL that was empty and
// became 0 counts as changed, though both read as 0.0.
bool S2EBev::findingsChanged() const
{
    if (!isEditing())
        return false;
    const QVariant now = value(hell);
    return now.isNull() != m_hellAtEditStart.isNull() || now.toDouble() != m_hellAtEditStart.toDouble();
}

// Cancelling would drop a HELL already derived from saved findings, so it is refused until the
// line is posted.
Status S2EBev::beforeCancel()
{
    if (findingsChanged())
        return Error{QStringLiteral("Megváltoztak a megállapítások, rögzítenie kell!")};
    return DataEntryController::beforeCancel();
}

// Shows the error and returns false so the window stays open.
bool S2EBev::closeRequested()
{
    if (findingsChanged()) {
        dialogs().showError(QStringLiteral("Megváltoztak a megállapítások, rögzítenie kell!"));
        return false;
    }
    return DataEntryController::closeRequested();
}

// The list is reread even when the recalculation fails, so the grid shows what was saved; the base
// afterPost runs only after a successful recalculation.
Status S2EBev::afterPost()
{
    // The derived amounts and the totals of every computed line follow the saved line.
    Status s = m_module.recalculate(m_mode, institutionId());
    rereadListAfterPost();
    if (!s)
        return s;
    return DataEntryController::afterPost();
}

// Acts only during an edit, since HELL is written into the record being edited. Without an opener
// no window is shown, yet HELL is still taken from the stored findings.
Status S2EBev::showFindings()
{
    if (!isEditing())
        return Status::ok();
    const int current = value(line).toInt();
    if (m_opener) {
        S2Megall findings(m_mode, current, value(QStringLiteral("DSPFORMAT")).toString().trimmed(), database(), session(),
                          dialogs());
        m_opener->showModal(findings);
    }
    // On failure HELL is left as it was.
    auto total = S2Megall::objectedTotal(database(), m_mode, institutionId(), current);
    if (!total)
        return total.status();
    // Setting HELL away from its value at edit start makes findingsChanged true, which forces a
    // save.
    FormRecord r = record();
    r.setValue(hell, *total);
    return Status::ok();
}

// Does nothing unless a cost line is being edited; the cost kind decides which cost window S2Ktg
// shows.
Status S2EBev::showCosts()
{
    const auto kind = costKindOfLine(value(line).toInt());
    if (!isEditing() || !kind)
        return Status::ok();
    if (m_opener) {
        S2Ktg costs(*kind, m_mode, value(line).toInt(), value(QStringLiteral("CIMKE")).toString().trimmed(), database(),
                    session(), dialogs());
        costs.setWindowOpener(m_opener);
        m_opener->showModal(costs);
        auto accepted = costs.acceptedTotal();
        if (!accepted)
            return accepted.status();
        // Warning only: with HELLELFOG 500 000 and an accepted items total of 450 000, the message
        // shows 450 000 then 500 000 and nothing is blocked; an equal or larger items total stays
        // silent.
        const double afterCheck = value(QStringLiteral("HELLELFOG")).toDouble();
        if (afterCheck > *accepted)
            dialogs().showInformation(QStringLiteral("A részletezők elfogadott összege kisebb mint a bevallás szerint elfogadott\n (%1<>%2). "
                                                     "Megállapítást kellene tenni?!")
                                          .arg(amountText(*accepted), amountText(afterCheck)));
    }
    // The findings follow in every case, so HELL is refreshed even without an opener.
    return showFindings();
}

// Available while browsing; the check window covers the mode, not one line.
Status S2EBev::showCostCheck()
{
    if (!m_opener)
        return Status::ok();
    S2KtgEll check(m_mode, database(), session(), dialogs());
    m_opener->showModal(check);
    return Status::ok();
}

Status S2EBev::setAllLinesChecked()
{
    return setAllChecked(true);
}

Status S2EBev::setNoLineChecked()
{
    return setAllChecked(false);
}

// Any answer but Yes, Cancel included, ends quietly with success.
Status S2EBev::setAllChecked(bool checked)
{
    const QString question = checked ? QStringLiteral("Biztos, hogy minden pontot ellenőrzöttre állít?")
                                     : QStringLiteral("Biztos, hogy minden pontot NEM ellenőrzöttre állít?");
    if (dialogs().ask(question, QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    // Pending reads are finished before the update runs against the same database.
    db::Dataset::finishPendingReads(database());
    if (Status s = database().execute(setAllCheckedSql(m_mode), {{QStringLiteral("Checked"), checked ? 1 : 0},
                                                                 {QStringLiteral("IntID"), institutionId()}});
        !s)
        return s;
    // The dataset is refreshed so the grid shows the flags the statement wrote.
    return dataset().refresh();
}

// The base closing runs first; the grand-total check only shows messages and cannot keep the
// window open.
void S2EBev::closed()
{
    DataEntryController::closed();
    checkGrandTotal();
}

void S2EBev::checkGrandTotal()
{
    // The grand-total line id is put into the statement text; only the institution goes as a
    // parameter.
    auto total = database().scalar(QStringLiteral("select ELLENORZENDO from %1 where INTEZM_ID=:IntID and P2_EBEVSZOV_ID=%2")
                                       .arg(m_mode.settlementTable())
                                       .arg(lines::grandTotal),
                                   {{QStringLiteral("IntID"), institutionId()}});
    auto accepted = m_module.institutionValue(m_mode, QStringLiteral("P2_ELFOGESZKERTEK2"), institutionId());
    if (!total || !accepted) {
        // When both reads fail, only the total's message is shown.
        dialogs().showError(!total ? total.message() : accepted.message());
        return;
    }
    // A missing line 88 reads as 0.
    const double lineValue = total->toDouble();
    const double useValue = accepted->toDouble();
    // Compared as formatted text, so differences below the format's precision produce no message;
    // the institution's value is shown first.
    if (amountText(lineValue) != amountText(useValue))
        dialogs().showInformation(QStringLiteral("Az elfogadott elszámolás értéke nem egyenlő a főösszesítő ellenőrzendő összegével\n"
                                                 " (%1<>%2).")
                                      .arg(amountText(useValue), amountText(lineValue)));
}

} // namespace zorvat::p2
