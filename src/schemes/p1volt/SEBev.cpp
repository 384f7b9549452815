/*
 * Declares the window for the institution's yearly declaration lines. It lists the EBEV rows
 * joined with their EBEVSZOV texts, and rows can be neither added nor deleted. On opening it reads
 * the maximum inputs and a compact copy of the line values into the shared State, then computes a
 * maximum per line into the SettlementMaxima object. The same object feeds the grid's calculated
 * fields, so the values in the grid follow computeMaxima. Computed lines, and lines that do not
 * fit the institution's accounting mode, are refused for editing. Buttons open the findings, run
 * the instructors' pay check, mark every non-computed line, and generate headcount findings.
 * recalculate reruns the line calculation and then re-reads the copy and the maxima, without
 * reading the inputs again.
 */
#include "SEBev.h"

#include "FindingsGenerators.h"
#include "P1VoltDatabaseObjects.h"
#include "P1VoltReferenceData.h"
#include "S1DolgDijazas.h"
#include "SMegallap.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <forms/FormRecord.h>

#include <QSqlQuery>

namespace zorvat::p1volt {

using namespace forms;

// State is held in a shared_ptr and outlives each read. rowAverages and lineValues are looked up
// by label through computeMaxima's lambdas, and lines keeps every row in ID order for the per-line
// pass.
struct SEBev::State {
    MaximumInputs inputs;
    bool itemised = false;
    QHash<QString, double> rowAverages; // ALELTERES: BEVSOR -> ALERTEK2T
    QHash<QString, double> lineValues;  // the compact copy: CIMKE -> HELLELFOG
    QList<QPair<int, QString>> lines;   // the compact copy: EBEVSZOV_ID, CIMKE in ID order
};

const QString SEBev::findingsButton = QStringLiteral("btnReszl");
const QString SEBev::payButton = QStringLiteral("btnOktEll");
const QString SEBev::allCheckedButton = QStringLiteral("btnMindEll");
const QString SEBev::noneCheckedButton = QStringLiteral("btnMindNemEll");
const QString SEBev::generateButton = QStringLiteral("btnFeljGen");

namespace {

const QString kSzamitott = QStringLiteral("SZAMITOTT");
const QString kLine = QStringLiteral("EBEVSZOV_ID");

// Wraps a typed member call as an Action. The static_cast assumes the window that runs the action
// is a SEBev, which holds because only SEBev::declare adds these buttons.
template <typename F>
Action button(const QString &name, const QString &caption, Condition enabled, F run, const QString &hint = {})
{
    Action a;
    a.name = name;
    a.caption = caption;
    a.enabledWhen = std::move(enabled);
    a.hint = hint;
    a.run = [run](DataEntryController &window) { return run(static_cast<SEBev &>(window)); };
    return a;
}

} // namespace

DataEntryDeclaration SEBev::declare(const std::shared_ptr<SettlementMaxima> &maxima)
{
    // A line is editable only while SZAMITOTT is false. The same condition, combined with the line
    // ID, also enables the pay button, so it is enabled only on the line::instructorsPay line when
    // that line is not computed.
    const Condition editable = isFalse(kSzamitott);
    DependentRule editableLine;
    editableLine.controls = {QStringLiteral("ELFOG"), QStringLiteral("ONELL"), QStringLiteral("ELLENORZOTT"), findingsButton};
    editableLine.enabledWhen = editable;
    DependentRule payRule;
    payRule.controls = {payButton};
    payRule.enabledWhen = editable && equals(kLine, line::instructorsPay);

    return DataEntryDeclaration{
        .caption = QStringLiteral("Éves bevallások"),
        .sql = QStringLiteral("select EB.*, ESZ.CIMKE, ESZ.SZOVEG, ESZ.SZAMITOTT, ESZ.DSPFORMAT from EBEV EB join EBEVSZOV ESZ "
                              "on ESZ.ID=EB.EBEVSZOV_ID where INTEZM_ID=:IntID order by EBEVSZOV_ID"),
        .updateTable = QStringLiteral("EBEV"),
        .insertAllowed = false,
        .deleteAllowed = false,
        .columns = lineColumns(),
        .editors = lineEditors(),
        .rules = {editableLine, payRule},
        .actions = {button(findingsButton, QString::fromUtf8("Megállapítások részletezése"), editing(),
                           [](SEBev &w) { return w.openFindings(); }),
                    button(payButton, QString::fromUtf8("Oktatók szem. kiad. ell."), editing(),
                           [](SEBev &w) { return w.checkInstructorsPay(); }, QString::fromUtf8("Oktatók személyi kiadásának ellenőrzése")),
                    button(allCheckedButton, QString::fromUtf8("Mind ellenőrzött"), browsing(),
                           [](SEBev &w) { return w.markAll(true, QStringLiteral("SZAMITOTT=0")); }),
                    button(noneCheckedButton, QString::fromUtf8("Mind NEM ellenőrzött"), browsing(),
                           [](SEBev &w) { return w.markAll(false, QStringLiteral("SZAMITOTT=0")); }),
                    button(generateButton, QString::fromUtf8("Létszám feljegyzések generálása"), browsing(),
                           [](SEBev &w) { return w.generateHeadcountFindings(); })},
        .calculatedFields = maximumFields(maxima, kLine),
        // Computed lines bold; a line above its maximum red.
        .rowStyle = [](const db::DatasetRow &r) {
            GridRowStyle s;
            s.bold = r.value(kSzamitott).toBool();
            if (r.value(QStringLiteral("MAXTULLEP")).toBool())
                s.background = 0xFF0000;
            return s;
        },
        .fieldTypes = {{kSzamitott, db::FieldType::Bool}},
    };
}

// One State and one SettlementMaxima are created here and shared by the delegated constructor. The
// same maxima object is passed to declare() for the calculated fields and to SettlementWindow, so
// both read what computeMaxima writes.
SEBev::SEBev(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener, QObject *parent)
    : SEBev(database, session, dialogs, opener, std::make_shared<State>(), std::make_shared<SettlementMaxima>(), parent)
{
}

SEBev::SEBev(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
             std::shared_ptr<State> state, std::shared_ptr<SettlementMaxima> maxima, QObject *parent)
    : SettlementWindow(declare(maxima), declarationTables(), maxima, opener, database, session, dialogs, parent),
      m_state(std::move(state))
{
}

SEBev::~SEBev() = default;

const MaximumInputs &SEBev::maximumInputs() const
{
    return m_state->inputs;
}

Status SEBev::readInputs()
{
    // The inputs are reset first, so any value whose query finds no row stays at its default
    // instead of keeping the previous opening's value.
    MaximumInputs &in = m_state->inputs;
    in = MaximumInputs{};
    const QVariantMap id{{QStringLiteral("IntID"), institutionId()}};
    // Runs one query and reads only its first row. An empty result is not an error and leaves the
    // inputs untouched, while a failed query is returned.
    auto one = [&](const QString &sql, const std::function<void(QSqlQuery &)> &read) -> Status {
        auto q = database().query(sql, id);
        if (!q)
            return q.status();
        QSqlQuery &row = q.value();
        if (row.next())
            read(row);
        return Status::ok();
    };
    if (Status s = one(QStringLiteral("select coalesce(sum(VIZSGAZTATOSZAM), 0), coalesce(sum(VIZSGAZOSZAM), 0) from SZINTVIZSGA "
                                      "where INTEZM_ID=:IntID"),
                       [&](QSqlQuery &r) {
                           in.examiners = r.value(0).toLongLong();
                           in.examinees = r.value(1).toLongLong();
                       });
        !s)
        return s;
    if (Status s = one(QStringLiteral("select HOSZAM0, HOSZAM1, HOSZAM2, HOSZAM from BEVIDOHOMNAP where INTEZM_ID=:IntID and TIPUS=1"),
                       [&](QSqlQuery &r) {
                           in.n0 = r.value(0).toInt();
                           in.n1 = r.value(1).toInt();
                           in.n2 = r.value(2).toInt();
                           in.n = r.value(3).toInt();
                       });
        !s)
        return s;
    // O and GYN: the three period views hold one row per instructor each, so their sums
    // are those of the instructor rows of V_DELSZLETSZAM (read once).
    if (Status s = one(QStringLiteral("select coalesce(sum(V.ELSZOSSZEG), 0), coalesce(sum(case when D.DOLGMINOS_ID=1 then "
                                      "V.TENYEZO30+V.TENYEZO31+V.TENYEZO32 else 0 end), 0) from V_DELSZLETSZAM V join DOLGOZO D "
                                      "on D.ID=V.DOLGOZO_ID where V.INTEZM_ID=:IntID"),
                       [&](QSqlQuery &r) {
                           // ELSZOSSZEG is summed as a double and truncated to a whole number. The
                           // factor days count only workers whose DOLGMINOS_ID is 1.
                           in.accounted = qint64(r.value(0).toDouble());
                           in.factorDays = r.value(1).toDouble();
                       });
        !s)
        return s;
    m_state->rowAverages.clear();
    {
        auto q = database().query(QStringLiteral("select BEVSOR, ALERTEK2T from ALELTERES where INTEZM_ID=:IntID"), id);
        if (!q)
            return q.status();
        QSqlQuery &rows = q.value();
        // A repeated BEVSOR overwrites the earlier value, because QHash::insert replaces.
        while (rows.next())
            m_state->rowAverages.insert(rows.value(0).toString(), rows.value(1).toDouble());
    }
    if (Status s = one(QStringLiteral("select TANSZERZ0, TANSZERZ1, TANSZERZ2, HALLGATO0, HALLGATO1, HALLGATO2, HIANYSZAK2, "
                                      "SZAKMUNK2, SZAKKOZEP2 from SUM_ATLAGLETSZ where INTEZM_ID=:IntID"),
                       [&](QSqlQuery &r) {
                           in.t0 = r.value(0).toDouble();
                           in.t1 = r.value(1).toDouble();
                           in.t2 = r.value(2).toDouble();
                           in.h0 = r.value(3).toDouble();
                           in.h1 = r.value(4).toDouble();
                           in.h2 = r.value(5).toDouble();
                           in.hs2 = r.value(6).toDouble();
                           in.sm2 = r.value(7).toDouble();
                           in.sk2 = r.value(8).toDouble();
                       });
        !s)
        return s;
    // itemised lives in State rather than in the inputs, and only editStarted reads it. The
    // flat-rate and micro flags go to the maximum rules.
    return one(QStringLiteral("select KTGELSZTETELES, KTGELSZATALANY, MIKROVALL from INTEZM where ID=:IntID"), [&](QSqlQuery &r) {
        m_state->itemised = r.value(0).toInt() != 0;
        in.flatRate = r.value(1).toInt() != 0;
        in.micro = r.value(2).toInt() != 0;
    });
}

Status SEBev::readLineValues()
{
    auto q = database().query(QStringLiteral("select EB.EBEVSZOV_ID, EB.ELLENORZENDO, ESZ.CIMKE, EB.HELLELFOG from EBEV EB join EBEVSZOV ESZ "
                                             "on ESZ.ID=EB.EBEVSZOV_ID where EB.INTEZM_ID=:IntID order by EB.EBEVSZOV_ID"),
                              {{QStringLiteral("IntID"), institutionId()}});
    if (!q)
        return q.status();
    m_state->lineValues.clear();
    m_state->lines.clear();
    QSqlQuery &rows = q.value();
    while (rows.next()) {
        const QString label = rows.value(2).toString();
        // Every row goes into lines, but only the first row of a repeated label sets its value in
        // lineValues.
        m_state->lines << qMakePair(rows.value(0).toInt(), label);
        if (!m_state->lineValues.contains(label))
            m_state->lineValues.insert(label, rows.value(3).toDouble());
    }
    return Status::ok();
}

Status SEBev::computeMaxima()
{
    const State &state = *m_state;
    // The returned lambda holds a reference into the State's hashes. It is valid while m_state
    // lives, which covers the whole pass below.
    auto lookUp = [](const QHash<QString, double> &values) {
        return [&values](const QString &label) -> std::optional<double> {
            if (auto it = values.constFind(label); it != values.constEnd())
                return *it;
            return std::nullopt;
        };
    };
    // One ordered pass: later rules read the maxima of earlier lines.
    MaximumRules rules(state.inputs, lookUp(state.rowAverages), lookUp(state.lineValues));
    std::map<int, std::optional<double>> maxima;
    // A failed maximum stops the pass before byLine is replaced, so the grid keeps the previous
    // maxima.
    for (const auto &[line, label] : state.lines) {
        auto m = rules.maximum(label);
        if (!m)
            return m.status();
        maxima[line] = *m;
    }
    this->maxima().byLine = std::move(maxima);
    return Status::ok();
}

Status SEBev::opened()
{
    // The order matters: the maxima need both the inputs and the line copy to be read first.
    if (Status s = readInputs(); !s)
        return s;
    if (Status s = readLineValues(); !s)
        return s;
    if (Status s = computeMaxima(); !s)
        return s;
    return DataEntryController::opened();
}

Status SEBev::editStarted()
{
    // The computed check comes first, so a computed line always gets that message, whatever its
    // line range.
    if (value(kSzamitott).toBool())
        return Error{QString::fromUtf8("Számított érték, nem módosítható!")};
    const int line = value(kLine).toInt();
    // With itemised accounting the flat-rate range is locked, and with a flat rate the itemised
    // range is locked. If both flags are set, both ranges are locked.
    if (m_state->itemised && line >= line::firstFlatRate && line <= line::lastFlatRate)
        return Error{QString::fromUtf8("Tételes ktg. elszámolás esetén ez a sor nem módosítható!")};
    if (m_state->inputs.flatRate && line >= line::firstItemised && line <= line::lastItemised)
        return Error{QString::fromUtf8("Átalány ktg. elszámolás esetén ez a sor nem módosítható!")};
    return SettlementWindow::editStarted();
}

Status SEBev::recalculate()
{
    // The inputs are not re-read here. Only the EBEV line values and the maxima that depend on
    // them follow the recalculation.
    if (Status s = recalcEBEV(database(), institutionId()); !s)
        return s;
    if (Status s = readLineValues(); !s)
        return s;
    return computeMaxima();
}

Status SEBev::openFindings()
{
    // Does nothing when the line is not in edit or is computed, even if the action is run
    // directly.
    if (!isEditing() || value(kSzamitott).toBool())
        return Status::ok();
    DataEntryController findings(declareSMegallap(currentLine(), findingsCaption(p1volt::findingsCaption), displayFormat()),
                                 database(), session(), dialogs());
    return showFindings(findings);
}

Status SEBev::generateHeadcountFindings()
{
    // Only "Yes" continues, and "No" or "Cancel" returns without change. The generator itself is
    // passed the flat-rate flag.
    if (dialogs().ask(QString::fromUtf8("Létszám eltérés típusú feljegyzések generálása a 31..33 sorokhoz HA VAN ELTÉRÉS. "
                                        "Biztos, hogy futtatja (meglévők törlődnek)?"),
                      QuestionButtons::YesNoCancel)
        != Answer::Yes)
        return Status::ok();
    auto generated = p1volt::generateHeadcountFindings(database(), institutionId(), m_state->inputs.flatRate);
    if (!generated)
        return generated.status();
    // The window is refreshed even when nothing was inserted. The count message appears only for
    // at least one inserted finding.
    if (Status s = refreshAfterGeneration(); !s)
        return s;
    if (generated->inserted > 0)
        dialogs().showInformation(QString::fromUtf8("Generált feljegyzések száma: %1 (%2 nyomtatandó)")
                                      .arg(generated->inserted)
                                      .arg(generated->nonZero));
    return Status::ok();
}

Status SEBev::checkInstructorsPay()
{
    // Does nothing outside edit mode or on any line other than line::instructorsPay.
    if (!isEditing() || value(kLine).toInt() != line::instructorsPay)
        return Status::ok();
    if (dialogs().ask(QString::fromUtf8("A csoportokat teljeskörűen kitöltötte?"), QuestionButtons::YesNo) != Answer::Yes)
        return Status::ok();
    dialogs().showStatus(QString::fromUtf8("Díjazás-eltérés újraszámítás..."));
    const Status wages = recomputeCalculatedWages(database(), institutionId());
    // The status text is hidden before the wage result is tested, so it does not stay on screen
    // after a failure.
    dialogs().hideStatus();
    if (!wages)
        return wages;
    {
        // The pay window is closed at the end of this scope, before the pay finding is generated
        // from what it saved.
        S1DolgDijazas pay(database(), session(), dialogs());
        opener().showModal(pay);
        pay.close();
    }
    auto check = generatePayFinding(database(), institutionId());
    if (!check)
        return check.status();
    if (check->inserted)
        dialogs().showInformation(QString::fromUtf8("Oktatók személyi kiadásainak ellenőrzéséről feljegyzés generálódott."));
    // The line stays in edit with what was typed and its new on-site effect, as after the
    // findings button; saving it recomputes the declaration.
    return takeObjectedTotal();
}

} // namespace zorvat::p1volt
