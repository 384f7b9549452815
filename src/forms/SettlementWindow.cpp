/*
 * Shared behaviour of the schemes' settlement windows on top of DataEntryController. The static
 * builders supply the line grid's columns, the panel editors and the MAXERTEK/MAXTULLEP calculated
 * fields, which all read the same SettlementMaxima that a subclass refreshes in recalculate(). The
 * edit cycle keeps HELL in step with stored findings: editStarted remembers it, showFindings and
 * takeObjectedTotal replace it with the database total after the findings window closes, and
 * beforeCancel refuses while it differs. After a save, afterPost re-reads the list and runs the
 * scheme's recalculate before the base class's handling.
 */
#include "SettlementWindow.h"

#include "WindowOpener.h"

#include <db/Database.h>

namespace zorvat::forms {

namespace {

// HELL is used by the grid, the panel, the edit-start snapshot, the cancel check and the
// objected-total write; one constant keeps these on the same field.
const QString kHell = QStringLiteral("HELL");

// The amounts show the unit of the current line.
Editor amount(const QString &field, const QString &caption)
{
    // The pattern lambda is evaluated per row, so each row's amounts carry that row's own
    // DSPFORMAT unit.
    Editor e = numericEditor(field, caption, formats::DisplayFormat::Whole, NumericRange{-999999999999.0, 999999999999.0});
    e.pattern = [](const db::DatasetRow &r) { return SettlementWindow::linePattern(r.value(QStringLiteral("DSPFORMAT")).toString()); };
    return e;
}

} // namespace

std::optional<double> SettlementMaxima::of(const QVariant &line) const
{
    // The line is converted with toInt, so a NULL or non-numeric line looks up key 0; a missing
    // line and a line mapped to nullopt both give no maximum.
    const auto it = byLine.find(line.toInt());
    return it == byLine.end() ? std::nullopt : it->second;
}

SettlementWindow::SettlementWindow(DataEntryDeclaration declaration, db::SettlementTables tables,
                                   std::shared_ptr<SettlementMaxima> maxima, WindowOpener &opener, db::Database &database,
                                   const Session &session, UserDialogs &dialogs, QObject *parent)
    : DataEntryController(std::move(declaration), database, session, dialogs, parent), m_tables(std::move(tables)),
      m_maxima(std::move(maxima)), m_opener(opener)
{
}

SettlementWindow::~SettlementWindow() = default;

QString SettlementWindow::linePattern(const QString &unit)
{
    // Each '*' takes the trimmed unit: " eFt " gives ",0 eFt;-,0 eFt", and an empty unit leaves
    // ",0 ;-,0 ".
    return QStringLiteral(",0 *;-,0 *").replace(QLatin1Char('*'), unit.trimmed());
}

QString SettlementWindow::displayFormat() const
{
    // Uses the current record's DSPFORMAT, unlike the per-row pattern of the amount editors.
    return linePattern(value(QStringLiteral("DSPFORMAT")).toString());
}

QList<GridColumn> SettlementWindow::lineColumns()
{
    const auto whole = formats::DisplayFormat::Whole;
    return {{QStringLiteral("CIMKE"), QStringLiteral("SSz.")},
            {QStringLiteral("SZOVEG"), QStringLiteral("Megnevezés")},
            {QStringLiteral("ELFOG"), QStringLiteral("Elfogadott"), whole},
            {QStringLiteral("ONELL"), QStringLiteral("Önellenőrzés"), whole},
            {QStringLiteral("ELLENORZENDO"), QStringLiteral("Ellenőrzendő"), whole},
            {kHell, QStringLiteral("Helysz. ell."), whole},
            {QStringLiteral("HELLELFOG"), QStringLiteral("Helysz. Elfog."), whole},
            {QStringLiteral("MAXERTEK"), QStringLiteral("Max. érték"), whole},
            {QStringLiteral("ELLENORZOTT"), QStringLiteral("Ell.?")}};
}

QList<Editor> SettlementWindow::lineEditors()
{
    return {textEditor(QStringLiteral("CIMKE"), QStringLiteral("SSz.:")).makeReadOnly(),
            memoEditor(QStringLiteral("SZOVEG"), QStringLiteral("Megnevezés:")).makeReadOnly(),
            amount(QStringLiteral("ELFOG"), QStringLiteral("Elfogadott:")),
            amount(QStringLiteral("ONELL"), QStringLiteral("Önellenőrzés:")),
            amount(QStringLiteral("ELLENORZENDO"), QStringLiteral("Ellenőrzendő:")).makeReadOnly(),
            amount(kHell, QStringLiteral("Helysz. ell.:")).makeReadOnly(),
            amount(QStringLiteral("HELLELFOG"), QStringLiteral("Helysz. Elfog.:")).makeReadOnly(),
            checkEditor(QStringLiteral("ELLENORZOTT"), QStringLiteral("Ellenőrzött?"))};
}

QList<CalculatedField> SettlementWindow::maximumFields(const std::shared_ptr<SettlementMaxima> &maxima, const QString &lineField)
{
    // Both lambdas capture the shared_ptr by value, so they keep the maxima alive and see every
    // in-place update recalculate() makes.
    return {{QStringLiteral("MAXERTEK"), db::FieldType::Float,
             [maxima, lineField](const db::DatasetRow &r) -> QVariant {
                 const auto m = maxima->of(r.value(lineField));
                 return m ? QVariant(*m) : QVariant();
             }},
            {QStringLiteral("MAXTULLEP"), db::FieldType::Bool, [maxima, lineField](const db::DatasetRow &r) -> QVariant {
                 const auto m = maxima->of(r.value(lineField));
                 // Without a maximum MAXTULLEP is false, not NULL; with one, HELLELFOG read as a
                 // number (NULL as 0) must be strictly above it, so 131 against 131 does not count
                 // as exceeded.
                 return m.has_value() && r.value(QStringLiteral("HELLELFOG")).toDouble() > *m;
             }}};
}

Status SettlementWindow::editStarted()
{
    // This snapshot is the baseline beforeCancel compares against; it is stored even when the base
    // class then returns an error.
    m_hellAtEditStart = value(kHell);
    return DataEntryController::editStarted();
}

Status SettlementWindow::afterPost()
{
    // Every line may have changed: the whole list is read again, on the saved line.
    rereadListAfterPost();
    // The list is re-read before recalculate runs, and a failing recalculate returns without the
    // base afterPost.
    if (Status s = recalculate(); !s)
        return s;
    return DataEntryController::afterPost();
}

Status SettlementWindow::beforeCancel()
{
    // Compared as numbers, so a NULL HELL at edit start and 0 now count as unchanged.
    if (value(kHell).toDouble() != m_hellAtEditStart.toDouble())
        return Error{QStringLiteral("Megváltoztak a megállapítások, rögzítenie kell!")};
    return DataEntryController::beforeCancel();
}

QString SettlementWindow::findingsCaption(const QString &caption) const
{
    // Without a maximum for the current line the caption is returned unchanged.
    const auto max = maximumOf(currentLine());
    if (!max)
        return caption;
    // Only the positive section of the line's pattern is used, e.g. ",0 eFt" out of ",0 eFt;-,0
    // eFt".
    const QString positive = displayFormat().section(QLatin1Char(';'), 0, 0);
    return value(QStringLiteral("CIMKE")).toString() + QStringLiteral(": ") + caption + QStringLiteral(" (Max. érték: ")
        + formats::formatFloat(*max, positive) + QLatin1Char(')');
}

Status SettlementWindow::takeObjectedTotal()
{
    // The findings' writes may have stored this line's HELL: that is the row's base now.
    if (Status s = dataset().acceptStoredRow(); !s)
        return s;
    // The total is read from the database for this institution and line, so it reflects whatever
    // the findings window stored.
    auto hell = db::objectedTotal(database(), m_tables, institutionId(), currentLine());
    if (!hell)
        return hell.status();
    FormRecord r = record();
    // The write takes effect only while the line is in edit; writing the value HELL already has
    // triggers no rules.
    r.setValue(kHell, *hell);
    return Status::ok();
}

Status SettlementWindow::showFindings(DataEntryController &findings)
{
    // Whether the window closed with OK is not looked at: the total is taken after every close,
    // because the findings may have been stored either way.
    m_opener.showModal(findings);
    findings.close();
    return takeObjectedTotal();
}

Status SettlementWindow::markAll(bool checked, const QString &markable)
{
    const QString question = checked ? QStringLiteral("Biztos, hogy minden pontot ellenőrzöttre állít?")
                                     : QStringLiteral("Biztos, hogy minden pontot NEM ellenőrzöttre állít?");
    // Only Yes goes on; No and Cancel return success without touching the database.
    if (dialogs().ask(question, QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    // A failing bulk update returns before the refresh.
    if (Status s = db::setAllLinesChecked(database(), m_tables, institutionId(), checked, markable); !s)
        return s;
    return dataset().refresh();
}

Status SettlementWindow::refreshAfterGeneration()
{
    // The settlement is recomputed before the refresh, so the list is read with the recomputed
    // values.
    if (Status s = recalculate(); !s)
        return s;
    return dataset().refresh();
}

} // namespace zorvat::forms
