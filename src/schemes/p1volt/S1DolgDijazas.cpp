/*
 * Backs the instructors' pay window. Its declaration joins the institution's DOLGDIJAZAS rows with
 * their DOLGOZO rows and binds three buttons and the double-click to the selection methods.
 * Selection is the ELLENORZOTT column, and it is changed by direct UPDATE statements. After each
 * one the totals are re-read and the dataset refreshed. One shared State holds the
 * SelectionTotals. The calculated fields capture the same pointer, so the read-only sum and label
 * fields show what refreshTotals last stored.
 */
#include "S1DolgDijazas.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <forms/FormRecord.h>

#include <QSqlQuery>
#include <cmath>

namespace zorvat::p1volt {

using namespace forms;
using formats::DisplayFormat;

struct S1DolgDijazas::State {
    SelectionTotals totals;
};

const QString S1DolgDijazas::toggleAction = QStringLiteral("btnKijeloles");
const QString S1DolgDijazas::allAction = QStringLiteral("chbMind");
const QString S1DolgDijazas::noneAction = QStringLiteral("chbEgySem");

QString SelectionTotals::label() const
{
    return QStringLiteral("Kijelölt: %1/%2 -> ").arg(selected).arg(all) + formats::formatFloat(percent, QStringLiteral(",0.00%"));
}

SelectionTotals selectionTotals(int selected, int all, double differentWage, double differentContributions)
{
    SelectionTotals t;
    t.selected = selected;
    t.all = all;
    t.differentWage = differentWage;
    t.differentContributions = differentContributions;
    // Rounds the percent to two decimals. For example, 1 of 3 gives 10000 / 3 = 3333.33, nearbyint
    // makes it 3333, and dividing by 100 gives 33.33. Zero rows yields 0 and avoids a division by
    // zero.
    t.percent = all == 0 ? 0 : std::nearbyint(selected * 10000.0 / all) / 100;
    return t;
}

namespace {

// Adapts a callback taking S1DolgDijazas to the controller-typed run slot. The static_cast relies
// on these actions being declared only for this window.
template <typename F>
Action button(const QString &name, const QString &caption, Condition enabled, F run)
{
    Action a;
    a.name = name;
    a.caption = caption;
    a.enabledWhen = std::move(enabled);
    a.run = [run](DataEntryController &window) { return run(static_cast<S1DolgDijazas &>(window)); };
    return a;
}

DataEntryDeclaration declare(const std::shared_ptr<S1DolgDijazas::State> &state)
{
    const auto amount = [](const QString &field, const QString &caption) {
        // Every amount editor shows forints and accepts values from -999999999 to 999999999.
        return numericEditor(field, caption, DisplayFormat::Forint, NumericRange{-999999999, 999999999});
    };
    return DataEntryDeclaration{
        .caption = QStringLiteral("Oktatók"),
        .sql = QStringLiteral("select DJ.*, D.NEV, D.VEGZETTSEG_ID, D.FOALLASU, (select NEV from VEGZETTSEG where ID=D.VEGZETTSEG_ID) "
                              "as VEGZETTSEG from DOLGDIJAZAS DJ join DOLGOZO D on D.ID=DJ.DOLGOZO_ID where DJ.INTEZM_ID=:IntId "
                              "order by D.VEGZETTSEG_ID, D.NEV"),
        .updateTable = QStringLiteral("DOLGDIJAZAS"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .columns = {{QStringLiteral("NEV"), QStringLiteral("Oktató")},
                    {QStringLiteral("VEGZETTSEG"), QStringLiteral("Végzettség")},
                    {QStringLiteral("FOALLASU"), QStringLiteral("Főáll?")},
                    {QStringLiteral("ELLENORZOTT"), QStringLiteral("Ell?")},
                    {QStringLiteral("BEVALLBER"), QStringLiteral("Bevallás: Bér"), DisplayFormat::Whole},
                    {QStringLiteral("SZAMOLTBER"), QStringLiteral("Számított: Bér"), DisplayFormat::Whole},
                    {QStringLiteral("SZAMELTBER"), QStringLiteral("Számított eltérés"), DisplayFormat::Whole},
                    {QStringLiteral("ELTEROBER"), QStringLiteral("Eltérő: Bér"), DisplayFormat::Whole},
                    {QStringLiteral("ELTEROJARULEK"), QStringLiteral("Eltérő: Járulék"), DisplayFormat::Whole}},
        .editors = {checkEditor(QStringLiteral("ELLENORZOTT"), QStringLiteral("Ellenőrzött?")),
                    amount(QStringLiteral("ELTEROBER"), QStringLiteral("Eltérő bér:")),
                    amount(QStringLiteral("ELTEROJARULEK"), QStringLiteral("Eltérő járulék:")),
                    amount(QStringLiteral("BEVALLBER"), QStringLiteral("Bavallás bér:")),
                    amount(QStringLiteral("SUMELTEROBER"), QStringLiteral("Eltérő bér összesen:")).makeReadOnly(),
                    amount(QStringLiteral("SUMELTEROJARULEK"), QStringLiteral("Eltérő járulék összesen:")).makeReadOnly(),
                    textEditor(QStringLiteral("KIJELOLT"), QString()).makeReadOnly()},
        .actions = {button(S1DolgDijazas::toggleAction, QStringLiteral("Kijelölés be/ki"), browsing(),
                           [](S1DolgDijazas &w) { return w.toggleSelection(); }),
                    button(S1DolgDijazas::allAction, QStringLiteral("Mind"), browsing(), [](S1DolgDijazas &w) { return w.selectAll(); }),
                    button(S1DolgDijazas::noneAction, QStringLiteral("Egy sem"), browsing(),
                           [](S1DolgDijazas &w) { return w.selectNone(); })},
        .calculatedFields = {{QStringLiteral("SZAMELTBER"), db::FieldType::Float,
                              [](const db::DatasetRow &r) -> QVariant {
                                  // Computed minus declared wage, with a null read as 0. For
                                  // example, 250000 - 230000 gives 20000.
                                  return r.value(QStringLiteral("SZAMOLTBER")).toDouble() - r.value(QStringLiteral("BEVALLBER")).toDouble();
                              }},
                             {QStringLiteral("SUMELTEROBER"), db::FieldType::Float,
                              [state](const db::DatasetRow &) -> QVariant { return state->totals.differentWage; }},
                             {QStringLiteral("SUMELTEROJARULEK"), db::FieldType::Float,
                              [state](const db::DatasetRow &) -> QVariant { return state->totals.differentContributions; }},
                             {QStringLiteral("KIJELOLT"), db::FieldType::Text,
                              [state](const db::DatasetRow &) -> QVariant { return state->totals.label(); }}},
        .rowStyle = [](const db::DatasetRow &r) { return GridRowStyle{r.value(QStringLiteral("ELLENORZOTT")).toBool(), std::nullopt}; },
        .doubleClickAction = S1DolgDijazas::toggleAction,
        .fieldTypes = {{QStringLiteral("FOALLASU"), db::FieldType::Bool}},
    };
}

} // namespace

// Makes the State before delegating, so declare(state) in the base initializer and m_state share
// one object.
S1DolgDijazas::S1DolgDijazas(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent)
    : S1DolgDijazas(database, session, dialogs, std::make_shared<State>(), parent)
{
}

S1DolgDijazas::S1DolgDijazas(db::Database &database, const Session &session, UserDialogs &dialogs,
                             std::shared_ptr<State> state, QObject *parent)
    : DataEntryController(declare(state), database, session, dialogs, parent), m_state(std::move(state))
{
}

S1DolgDijazas::~S1DolgDijazas() = default;

const SelectionTotals &S1DolgDijazas::totals() const
{
    return m_state->totals;
}

Status S1DolgDijazas::opened()
{
    // Totals are read before the base's opened runs. A failed read returns without calling it.
    if (Status s = refreshTotals(); !s)
        return s;
    return DataEntryController::opened();
}

Status S1DolgDijazas::afterPost()
{
    // Re-reads the totals after a post, because editing ELTEROBER or ELTEROJARULEK changes the
    // sums.
    if (Status s = refreshTotals(); !s)
        return s;
    return DataEntryController::afterPost();
}

Status S1DolgDijazas::refreshTotals()
{
    // Returns one aggregate row: the row count, the sum of ELLENORZOTT as the selected count, and
    // both amount sums. coalesce turns the sums of an empty set into 0.
    auto q = database().query(QStringLiteral("select count(*), coalesce(sum(ELLENORZOTT), 0), coalesce(sum(ELTEROBER), 0), "
                                             "coalesce(sum(ELTEROJARULEK), 0) from DOLGDIJAZAS where INTEZM_ID=:IntID"),
                              {{QStringLiteral("IntID"), institutionId()}});
    if (!q)
        return q.status();
    QSqlQuery &row = q.value();
    if (row.next())
        m_state->totals = selectionTotals(row.value(1).toInt(), row.value(0).toInt(), row.value(2).toDouble(), row.value(3).toDouble());
    return Status::ok();
}

Status S1DolgDijazas::rereadKeepingRow()
{
    if (Status s = refreshTotals(); !s)
        return s;
    // Totals are updated before the refresh, so the recalculated fields pick up the new values.
    return dataset().refresh();
}

Status S1DolgDijazas::toggleSelection()
{
    // Does nothing outside browsing or without a current row.
    if (!isBrowsing() || dataset().currentRow() < 0)
        return Status::ok();
    // The current selection is taken from the row as shown, not re-read from the table.
    const bool selected = value(QStringLiteral("ELLENORZOTT")).toBool();
    // Finishes the dataset's pending reads before the table is written directly.
    db::Dataset::finishPendingReads(database());
    // Selecting sets ELTEROBER to computed minus declared, with nulls as 0 (for example,
    // SZAMOLTBER 250000 with a null BEVALLBER gives 250000), and zeroes ELTEROJARULEK. Unselecting
    // zeroes both.
    const QString set = selected ? QStringLiteral("ELLENORZOTT=0, ELTEROBER=0, ELTEROJARULEK=0")
                                 : QStringLiteral("ELLENORZOTT=1, ELTEROBER=coalesce(SZAMOLTBER, 0)-coalesce(BEVALLBER, 0), ELTEROJARULEK=0");
    // Matches on instructor and institution, so every DOLGDIJAZAS row of that instructor in this
    // institution changes.
    if (Status s = database().execute(QStringLiteral("update DOLGDIJAZAS set %1 where DOLGOZO_ID=:D and INTEZM_ID=:IntID").arg(set),
                                      {{QStringLiteral("D"), value(QStringLiteral("DOLGOZO_ID"))}, {QStringLiteral("IntID"), institutionId()}});
        !s)
        return s;
    return rereadKeepingRow();
}

Status S1DolgDijazas::selectAll()
{
    // Any answer but Yes returns success with nothing changed.
    if (dialogs().ask(QStringLiteral("Biztos, hogy mindet kijelöltre szeretné állítani?"), QuestionButtons::YesNo) != Answer::Yes)
        return Status::ok();
    db::Dataset::finishPendingReads(database());
    // Every row of the institution is selected, and any ELTEROBER entered by hand is overwritten
    // with the computed difference.
    if (Status s = database().execute(QStringLiteral("update DOLGDIJAZAS set ELLENORZOTT=1, ELTEROBER=coalesce(SZAMOLTBER, 0)-coalesce(BEVALLBER, 0), "
                                                     "ELTEROJARULEK=0 where INTEZM_ID=:IntID"),
                                      {{QStringLiteral("IntID"), institutionId()}});
        !s)
        return s;
    return rereadKeepingRow();
}

Status S1DolgDijazas::selectNone()
{
    // As with selectAll, only Yes goes on. The update then clears every selection and both
    // amounts.
    if (dialogs().ask(QStringLiteral("Biztos, hogy törölni szeretné a kijelöléseket?"), QuestionButtons::YesNo) != Answer::Yes)
        return Status::ok();
    db::Dataset::finishPendingReads(database());
    if (Status s = database().execute(QStringLiteral("update DOLGDIJAZAS set ELLENORZOTT=0, ELTEROBER=0, ELTEROJARULEK=0 where INTEZM_ID=:IntID"),
                                      {{QStringLiteral("IntID"), institutionId()}});
        !s)
        return s;
    return rereadKeepingRow();
}

} // namespace zorvat::p1volt
