/*
 * Builds the itemised cost check windows for one institution and development area, in a personnel
 * and a material variant, from the component list of the cost kind. The declaration ties each
 * component's acceptance code to its accepted amount and a calculated difference, sums these into
 * three read-only totals, and requires a reason while the totals differ. Saving or deleting a row
 * sets a flag, and only then does closing rebuild the line's generated findings from the rows as
 * stored. The same rebuild is available as a free function that reads the rows with the window's
 * query.
 */
#include "S2Ktg.h"

#include "P2DataModule.h"
#include "S2Pnr.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <db/GeneratedFindings.h>
#include <forms/WindowOpener.h>

#include <cmath>

namespace zorvat::p2 {

using namespace forms;

// Object names that callers and tests use to find the partners button and the reason editor.
const QString S2Ktg::partnersButton = QStringLiteral("btnPartnerek");
const QString S2Ktg::reasonEditor = QStringLiteral("P2_MEGALLMOD_ID");

namespace {

// Lookup source names that link each lookup editor to the query filling it.
const QString kPartners = QStringLiteral("partners");
const QString kAcceptance = QStringLiteral("acceptance");
const QString kReasons = QStringLiteral("reasons");
// The on-screen totals: declared, accepted and their difference.
const QString kDeclaredSum = QStringLiteral("SUM_OSSZKTG");
const QString kAcceptedSum = QStringLiteral("SUM_ELFOSSZKTG");
const QString kDifferenceSum = QStringLiteral("SUM_MOSSZKTG");

// Both questions share a first sentence and differ only in the action confirmed: inserting a row,
// or deleting one.
const QString insertQuestion = QStringLiteral(
    "A törlés és új felvitel csak a rögzítési hibák korrigálására javasolt (egyéb helyzetekben megállapítást kell tenni). "
    "Biztos, hogy ezt mégis újat visz fel?");
const QString deleteQuestion = QStringLiteral(
    "A törlés és új felvitel csak a rögzítési hibák korrigálására javasolt (egyéb helyzetekben megállapítást kell tenni). "
    "Biztos, hogy ezt mégis törli?");

// A component marked OTV-only is used only when the area is "OTV". Every other component is used
// in any area.
bool inUse(const CostComponent &c, const QString &area)
{
    return !c.otvOnly || area == QLatin1String("OTV");
}

double amount(const db::DatasetRow &row, const QString &field)
{
    // A null or non-numeric field gives 0, so an empty amount adds nothing to a sum.
    return row.value(field).toDouble();
}

// The components whose values count: every one (an unused one holds 0).
double sumOf(CostKind kind, const db::DatasetRow &row, bool accepted)
{
    double total = 0;
    for (const CostComponent &c : costColumns(kind))
        total += amount(row, accepted ? c.accepted() : c.column);
    return total;
}

// The document number a generated finding carries.
QString documentField(CostKind kind)
{
    return kind == CostKind::Personnel ? QStringLiteral("MBIZSZERZ") : QStringLiteral("SZLASZAM");
}

// Reads the cost rows of one institution and area from the kind's table. A subquery adds the
// partner's name as KAPCSINTNEV, and rows are sorted by that name, then by ID. The regeneration
// reuses this query, so findings come out in the window's order.
QString rowsSql(CostKind kind)
{
    return QStringLiteral("select K.*, (select NEV from P2_PNR where ID=K.P2_PNR_ID) as KAPCSINTNEV from %1 K "
                          "where K.INTEZM_ID=:IntID and K.P2_FTER_ID=:FterID order by KAPCSINTNEV, K.ID")
        .arg(costTable(kind));
}

} // namespace

// The area is cut to its first three characters before it is passed to the declaration, stored,
// and bound as FterID. The same value therefore fills the caption, the filter and the default of
// new rows.
S2Ktg::S2Ktg(CostKind kind, const P2Mode &mode, int line, const QString &area, db::Database &database,
             const Session &session, UserDialogs &dialogs, QObject *parent)
    : DataEntryController(declare(kind, area.left(3)), database, session, dialogs, parent),
      m_kind(kind),
      m_mode(mode),
      m_line(line),
      m_area(area.left(3))
{
    setParameter(QStringLiteral("FterID"), m_area);
}

DataEntryDeclaration S2Ktg::declare(CostKind kind, const QString &area)
{
    const bool personnel = kind == CostKind::Personnel;
    // The grid uses the optional whole-number format, while the editors show forint amounts.
    const std::optional<formats::DisplayFormat> whole = formats::DisplayFormat::Whole;
    const formats::DisplayFormat forint = formats::DisplayFormat::Forint;

    DataEntryDeclaration d;
    d.caption = (personnel ? QStringLiteral("Tételes személyi költség ellenőrzés") : QStringLiteral("Tételes számlás költség ellenőrzés"))
        + QStringLiteral(" (") + area + QLatin1Char(')');
    d.sql = rowsSql(kind);
    d.updateTable = costTable(kind);
    d.deleteQuestion = deleteQuestion;
    d.columns << GridColumn{QStringLiteral("KAPCSINTNEV"), QStringLiteral("Megbízott")};
    // Personnel rows show the engagement period, task and contract number. Invoice rows show the
    // completion date and task.
    if (personnel)
        d.columns << GridColumn{QStringLiteral("MBIZKEZD"), QStringLiteral("Mb. kezd")}
                  << GridColumn{QStringLiteral("MBIZVEG"), QStringLiteral("Mb. vég")}
                  << GridColumn{QStringLiteral("SZOVEG"), QStringLiteral("Feladat")}
                  << GridColumn{QStringLiteral("MBIZSZERZ"), QStringLiteral("Mb. szerz. sz.")};
    else
        d.columns << GridColumn{QStringLiteral("TELJDAT"), QStringLiteral("Telj.")}
                  << GridColumn{QStringLiteral("SZOVEG"), QStringLiteral("Feladat")};
    d.columns << GridColumn{QStringLiteral("OSSZKTG"), QStringLiteral("Összes ktg."), whole}
              << GridColumn{QStringLiteral("ELFOSSZKTG"), QStringLiteral("Elfogadott"), whole}
              << GridColumn{QStringLiteral("EMOSSZKTG"), QStringLiteral("Megállapítás"), whole};

    // The row's own data.
    const QString partnerType = personnel ? QStringLiteral("S") : QStringLiteral("D");
    // Partners are limited to the institution and to type "S" for personnel or "D" for invoices,
    // listed by name with the city.
    d.lookups << LookupSource{.name = kPartners,
                              .sql = QStringLiteral("select * from P2_PNR where INTEZM_ID=:IntId and TIPUS='%1' order by NEV").arg(partnerType),
                              .listFields = {QStringLiteral("NEV"), QStringLiteral("VAROS")}};
    d.lookups << LookupSource{.name = kAcceptance, .sql = P2DataModule::codeListSql(QStringLiteral("P2_KODOK"), 2)};
    d.lookups << LookupSource{.name = kReasons, .sql = P2DataModule::codeListSql(QStringLiteral("P2_KODOK"), 1)};
    d.editors << lookupEditor(QStringLiteral("P2_PNR_ID"), personnel ? QStringLiteral("Megbízott:") : QStringLiteral("Partner:"), kPartners);
    if (personnel)
        d.editors << textEditor(QStringLiteral("MBIZSZERZ"), QStringLiteral("Szerz. szám:"))
                  << dateEditor(QStringLiteral("MBIZKEZD"), QStringLiteral("Időszak:"))
                  << dateEditor(QStringLiteral("MBIZVEG"), QStringLiteral("Időszak vége:"));
    else
        d.editors << textEditor(QStringLiteral("SZLASZAM"), QStringLiteral("Számlaszám:"))
                  << dateEditor(QStringLiteral("TELJDAT"), QStringLiteral("Teljesítés:"));
    d.editors << textEditor(QStringLiteral("SZOVEG"), QStringLiteral("Feladat:"));

    // Each component: its caption over "Összeg:", "Elfogadás:", "Elfogadott:", "Megállapítás:".
    const QList<CostComponent> &components = costColumns(kind);
    // Personnel components share one page. Invoice components are split at index 9: components 1–9
    // go on the first page and the rest on the second. For example, i = 9, the tenth component,
    // lands on "Költségelemek (10-18.)".
    for (int i = 0; i < components.size(); ++i) {
        const CostComponent &c = components.at(i);
        const QString page = personnel ? QStringLiteral("Költségelemek")
                                       : (i < 9 ? QStringLiteral("Költségelemek (1-9.)") : QStringLiteral("Költségelemek (10-18.)"));
        // Hidden components are still declared, so their fields take part in the rules and sums.
        auto place = [&](Editor e) { return c.hidden ? e.onPage(page).makeHidden() : e.onPage(page); };
        d.editors << place(numericEditor(c.column, QStringLiteral("Összeg:"), forint).withHeading(c.captionFor(area)))
                  << place(lookupEditor(c.acceptance(), QStringLiteral("Elfogadás:"), kAcceptance))
                  << place(numericEditor(c.accepted(), QStringLiteral("Elfogadott:"), forint).named(acceptedEditor(c)))
                  << place(numericEditor(c.difference() + QStringLiteral("_"), QStringLiteral("Megállapítás:"), forint)
                               .named(differenceEditor(c))
                               .makeReadOnly());
        // New rows start with every component fully accepted. The calculation step then copies the
        // declared amount into the accepted one.
        d.defaults.insert(c.acceptance(), acceptance::full);
        // The per-component difference is accepted minus declared. For example, 1000 declared and
        // 800 accepted gives -200.
        d.calculatedFields << CalculatedField{c.difference() + QStringLiteral("_"), db::FieldType::Float,
                                              [c](const db::DatasetRow &row) {
                                                  return QVariant(amount(row, c.accepted()) - amount(row, c.column));
                                              }};
    }
    d.calculatedFields << CalculatedField{kDeclaredSum, db::FieldType::Float,
                                          [kind](const db::DatasetRow &row) { return QVariant(sumOf(kind, row, false)); }}
                       << CalculatedField{kAcceptedSum, db::FieldType::Float,
                                          [kind](const db::DatasetRow &row) { return QVariant(sumOf(kind, row, true)); }}
                       << CalculatedField{kDifferenceSum, db::FieldType::Float, [kind](const db::DatasetRow &row) {
                                              // The total difference has the same sign as the
                                              // per-component one, so an objection is negative.
                                              return QVariant(sumOf(kind, row, true) - sumOf(kind, row, false));
                                          }};
    d.editors << numericEditor(kDeclaredSum, QStringLiteral("Összesen:"), forint).named(QStringLiteral("edtOSSZKTG")).makeReadOnly()
              << numericEditor(kAcceptedSum, QStringLiteral("Elfogadott összesen:"), forint).named(QStringLiteral("edtEOSSZKTG")).makeReadOnly()
              << numericEditor(kDifferenceSum, QStringLiteral("Megállapítás összesen:"), forint).named(QStringLiteral("edtMOSSZKTG")).makeReadOnly()
              << lookupEditor(QStringLiteral("P2_MEGALLMOD_ID"), QStringLiteral("Megállapítás oka:"), kReasons);
    // New rows get the window's area, so they stay inside the rows the query shows.
    d.defaults.insert(QStringLiteral("P2_FTER_ID"), area);

    // The accepted amounts follow the acceptance; only "részben" leaves them to the user.
    d.rules << calculationStep([components](FormRecord &r) {
        for (const CostComponent &c : components) {
            // Any acceptance code other than full or partial sets the accepted amount to 0. A
            // partial one keeps whatever the user typed.
            const int accepted = r.integer(c.acceptance());
            if (accepted != acceptance::partial)
                r.setValue(c.accepted(), accepted == acceptance::full ? r.number(c.column) : 0.0);
        }
    });
    for (const CostComponent &c : components) {
        // An unused component's amount, acceptance and accepted editors stay disabled. A used
        // component only opens its accepted editor for a partial acceptance.
        if (!inUse(c, area)) {
            d.rules << DependentRule{.controls = {c.column, c.acceptance(), acceptedEditor(c)}, .enabledWhen = false};
            continue;
        }
        d.rules << DependentRule{.controls = {acceptedEditor(c)}, .enabledWhen = equals(c.acceptance(), acceptance::partial)};
    }
    // The reason opens once the total difference reaches half a cent in absolute value. For
    // example, 0.004 keeps it closed. Because it is cleared when it closes, a row brought back
    // into balance loses its reason.
    d.rules << DependentRule{.controls = {reasonEditor},
                             .enabledWhen = [](const FormRecord &r) { return std::abs(r.number(kDifferenceSum)) >= 0.005; },
                             .clearWhenDisabled = true};

    d.validations << refuseWhen(forms::isEnabled(reasonEditor) && forms::isEmpty(QStringLiteral("P2_MEGALLMOD_ID")),
                                QStringLiteral("Az ok kitöltése kötelező!"), reasonEditor);
    // Only components with a partial acceptance have an enabled accepted editor. The first such
    // component whose accepted amount equals the declared one refuses the record and takes the
    // focus.
    d.validations << checkRecord([components](FormRecord &r) {
        for (const CostComponent &c : components)
            if (r.isEnabled(acceptedEditor(c)) && r.number(c.accepted()) == r.number(c.column))
                return r.refuse(QStringLiteral("Ha részben, az elfogadás, akkor az Összeg nem lehet egyenlő az Elfogadottal!"),
                                acceptedEditor(c));
        return Status::ok();
    });

    Action partners;
    partners.name = partnersButton;
    partners.caption = personnel ? QStringLiteral("Megbízottak") : QStringLiteral("Partnerek");
    // The partners list opens only while a row is being edited. The action casts the window back
    // to S2Ktg to reach showPartners.
    partners.enabledWhen = editing();
    partners.run = [](DataEntryController &window) { return static_cast<S2Ktg &>(window).showPartners(); };
    d.actions << partners;
    // An insert goes ahead only when the user answers Yes.
    d.hooks.insertConfirmed = [](DataEntryController &window) {
        return window.dialogs().ask(insertQuestion, QuestionButtons::YesNo) == Answer::Yes;
    };
    return d;
}

Status S2Ktg::showPartners()
{
    // Without a window opener, the button does nothing and reports success.
    if (!m_opener)
        return Status::ok();
    S2Pnr partners(true, database(), session(), dialogs());
    m_opener->showModal(partners);
    // A partner added or retyped there is offered at once.
    return reopenLookup(kPartners);
}

Status S2Ktg::afterPost()
{
    // The flag is set before the base handler runs, so a later step of the base does not change
    // whether closing rebuilds the findings.
    m_saved = true;
    return DataEntryController::afterPost();
}

Status S2Ktg::afterDelete()
{
    // A deleted row takes its generated finding with it at the close.
    m_saved = true;
    return DataEntryController::afterDelete();
}

void S2Ktg::closed()
{
    // The base close runs first. The findings are rebuilt only after a save or delete. Because
    // closed returns nothing, a failure is shown to the user instead of being returned.
    DataEntryController::closed();
    if (!m_saved)
        return;
    if (Status s = regenerateFindings(); !s)
        dialogs().showError(s.message());
}

Result<double> S2Ktg::acceptedTotal() const
{
    // Sums the accepted totals stored in the database for the institution and area, not the edit
    // in progress. With no rows, coalesce gives 0. A query error is passed back to the caller.
    auto total = database().scalar(QStringLiteral("select coalesce(sum(ELFOSSZKTG), 0) from %1 "
                                                  "where INTEZM_ID=:IntID and P2_FTER_ID=:FterID")
                                       .arg(costTable(m_kind)),
                                   {{QStringLiteral("IntID"), institutionId()}, {QStringLiteral("FterID"), m_area}});
    if (!total)
        return total.error();
    return total->toDouble();
}

Status S2Ktg::regenerateFindings()
{
    // Runs the free regeneration with the window's kind, mode, line and area.
    return regenerateCostFindings(database(), m_kind, m_mode, institutionId(), m_line, m_area);
}

Status regenerateCostFindings(db::Database &database, CostKind kind, const P2Mode &mode, int institutionId, int line,
                              const QString &area)
{
    // The area is cut to three characters here too, so a caller can pass the same area string the
    // window was built with.
    auto rows = database.query(rowsSql(kind), {{QStringLiteral("IntID"), institutionId}, {QStringLiteral("FterID"), area.left(3)}});
    if (!rows)
        return rows.status();
    QList<db::GeneratedFinding> findings;
    QSqlQuery &q = rows.value();
    const QSqlRecord fields = q.record();
    // Column positions are looked up once from the result record and then used for every row.
    const int id = fields.indexOf(QStringLiteral("ID"));
    const int reason = fields.indexOf(QStringLiteral("P2_MEGALLMOD_ID"));
    const int document = fields.indexOf(documentField(kind));
    const int declared = fields.indexOf(QStringLiteral("OSSZKTG"));
    const int difference = fields.indexOf(QStringLiteral("EMOSSZKTG"));
    while (q.next()) {
        // A correction (118) is no finding; a difference under half a forint would make a
        // finding of 0, which the findings window refuses.
        const double objected = formats::roundHalfAwayFromZero(q.value(difference).toDouble());
        if (objected == 0 || q.value(reason).toInt() == correctionReason)
            continue;
        // Each finding is keyed by the cost row's ID. It carries the row's reason, document number
        // and declared total, with the rounded difference as the objected amount and an empty
        // explanation.
        findings << db::GeneratedFinding{q.value(id),
                                         {{QStringLiteral("P2_MEGALLMOD_ID"), q.value(reason)},
                                          {QStringLiteral("FELJEGYZES"), 0},
                                          {QStringLiteral("BIZSZAM"), q.value(document)},
                                          {QStringLiteral("ELTERESOKA"), QString()},
                                          {QStringLiteral("BIZOSSZEG"), q.value(declared)},
                                          {QStringLiteral("KIFOGOSSZEG"), objected}}};
    }
    // The row query is finished before the findings table is rewritten.
    q.finish();
    // The findings are written to the mode's findings table for this institution and line, each
    // linked to its cost row through KTG_ID. ELTERESOKA is listed as kept, so an explanation
    // already typed stays with a finding whose row still differs.
    return db::regenerateFindings(database,
                                  db::GeneratedFindingsTarget{.table = mode.findingsTable(),
                                                              .institutionId = institutionId,
                                                              .lineField = QStringLiteral("P2_EBEVSZOV_ID"),
                                                              .line = line,
                                                              .sourceField = QStringLiteral("KTG_ID"),
                                                              .keptFields = {QStringLiteral("ELTERESOKA")}},
                                  findings);
}

} // namespace zorvat::p2
