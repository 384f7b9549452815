/*
 * Runs the item-by-item invoice check window of one settlement line and rebuilds that line's
 * generated findings from the stored invoices. declare() builds the grid, editors, lookups, rules
 * and checks from the group before the base controller is constructed. afterPost() and
 * afterDelete() set a flag, and closed() reads that flag to decide whether
 * regenerateInvoiceFindings() runs. The supplier action opens S3Pnr through the opener given to
 * setWindowOpener(), then reloads the supplier lookup.
 */
#include "S3Szla.h"

#include "P3DatabaseObjects.h"
#include "P3ReferenceData.h"
#include "S3Pnr.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <db/SettlementLines.h>
#include <forms/FormRecord.h>
#include <forms/WindowOpener.h>

#include <QSqlQuery>

namespace zorvat::p3 {

using namespace forms;
using formats::DisplayFormat;

const QString S3Szla::suppliersButton = QStringLiteral("btnPnr");

namespace {

const QString kAcceptance = QStringLiteral("FT_SZLAKAPCS_ID");
const QString kAccepted = QStringLiteral("ELFOGERTEK");
const QString kAmount = QStringLiteral("ERTEK");
const QString kReason = QStringLiteral("FT_MEGALLMOD_ID");
const QString kPreview = QStringLiteral("ELLMEGALL");
const QString kProfession = QStringLiteral("OKJ_ID");
// The supplier editor, its LookupSource and reopenLookup() in showSuppliers() all use this name,
// so the three must stay equal.
const QString kSuppliers = QStringLiteral("tblPNR");
// The finding's document number is shorter than an invoice number.
constexpr int documentNumberLength = 20;

// Builds a DependentRule that enables the controls while the condition holds. Passing clear = true
// also sets clearWhenDisabled, and only the reason rule below does that.
DependentRule enable(const QStringList &controls, Condition when, bool clear = false)
{
    DependentRule r;
    r.controls = controls;
    r.enabledWhen = std::move(when);
    r.clearWhenDisabled = clear;
    return r;
}

// The calculation step and the record check both use this test for the accepted-in-part code.
bool partly(const FormRecord &r)
{
    return r.integer(kAcceptance) == code::acceptedInPart;
}

} // namespace

// Group 1 sorts on the computed supplier name and every other group sorts on OKJ_ID. The two
// sub-selects add the supplier and profession names, which fieldTypes declares as text. :MellSSz
// is bound from the declaration's parameters.
QString S3Szla::sql(int group)
{
    const QString order = group == 1 ? QStringLiteral("order by KAPCSINTNEV") : QStringLiteral("order by OKJ_ID");
    return QStringLiteral("select *, (select NEV from FT_PNR where ID=FT_PNR_ID) as KAPCSINTNEV, (select MEGNEVEZES from OKJ "
                          "where ID=OKJ_ID) as SZAKMANEV from FT_SZLA where INTEZM_ID=:IntId and MELLSSZ=:MellSSz ")
        + order;
}

// This is static because the constructor hands its result to the base class before the object is
// complete. The amount editors accept the range ±999 999 999, so negative amounts are allowed.
DataEntryDeclaration S3Szla::declare(int line, int group, const QString &caption)
{
    const auto amount = [](const QString &field, const QString &text) {
        return numericEditor(field, text, DisplayFormat::Forint, NumericRange{-999999999, 999999999});
    };
    // Any group other than 1 counts as having a profession, including values outside 2 and 4.
    const bool withProfession = group != 1;
    Action suppliers;
    suppliers.name = suppliersButton;
    suppliers.caption = QStringLiteral("Szállítók");
    suppliers.enabledWhen = editing();
    suppliers.editor = QStringLiteral("FT_PNR_ID");
    // The action receives the base controller. The cast depends on this declaration being built
    // only by the private declare() for an S3Szla.
    suppliers.run = [](DataEntryController &window) { return static_cast<S3Szla &>(window).showSuppliers(); };

    DataEntryDeclaration d{
        .caption = caption.isEmpty() ? QStringLiteral("Tételes számlaellenőrzés") : caption,
        .sql = sql(group),
        .updateTable = QStringLiteral("FT_SZLA"),
        .columns = {{QStringLiteral("KAPCSINTNEV"), QStringLiteral("Szállító")},
                    {QStringLiteral("SZLASZ"), QStringLiteral("Számlaszám")},
                    {QStringLiteral("SZAKMANEV"), QStringLiteral("Szakma")},
                    {QStringLiteral("TELJDAT"), QStringLiteral("Telj. dat.")},
                    {QStringLiteral("SZOVEG"), QStringLiteral("Szöveg")},
                    {kAmount, QStringLiteral("Összeg"), DisplayFormat::Forint},
                    {kAccepted, QStringLiteral("Elfog. össz."), DisplayFormat::Forint},
                    {kPreview, QStringLiteral("Ell. megáll."), DisplayFormat::Forint}},
        .searchField = QStringLiteral("SZLASZ"),
        .editors = {lookupEditor(QStringLiteral("FT_PNR_ID"), QStringLiteral("Szállító:"), kSuppliers),
                    lookupEditor(kProfession, QStringLiteral("Szakma:"), QStringLiteral("tblSZAKMA")),
                    textEditor(QStringLiteral("SZLASZ"), QStringLiteral("Számlaszám:")),
                    dateEditor(QStringLiteral("TELJDAT"), QStringLiteral("Teljesítés:")),
                    textEditor(QStringLiteral("SZOVEG"), QStringLiteral("Megnevezés:")),
                    amount(kAmount, QStringLiteral("Összeg:")),
                    lookupEditor(kAcceptance, QStringLiteral("Elfogadás:"), QStringLiteral("tblSZLAKAPCS")),
                    amount(kAccepted, QStringLiteral("Elfogadott:")),
                    amount(kPreview, QStringLiteral("Megállapítás:")).makeReadOnly(),
                    lookupEditor(kReason, QStringLiteral("Megállapítás oka:"), QStringLiteral("tblMEGALLMOD"))},
        .lookups = {LookupSource{.name = kSuppliers, .sql = QStringLiteral("select * from FT_PNR where INTEZM_ID=:IntId order by NEV")},
                    LookupSource{.name = QStringLiteral("tblSZAKMA"),
                                 .sql = QStringLiteral("select O.* from OKJ O join FT_OKTSZAKM SZ on SZ.OKJ_ID=O.ID and "
                                                       "SZ.INTEZM_ID=:IntId order by O.ID"),
                                 .displayField = QStringLiteral("MEGNEVEZES"),
                                 .listFields = {QStringLiteral("ID"), QStringLiteral("MEGNEVEZES")}},
                    LookupSource{.name = QStringLiteral("tblSZLAKAPCS"),
                                 .sql = QStringLiteral("select ID, NEV from FT_KODOK where CSOPORT=2 order by ID")},
                    LookupSource{.name = QStringLiteral("tblMEGALLMOD"),
                                 .sql = QStringLiteral("select ID, NEV from FT_KODOK where CSOPORT=3 order by ID")}},
        .defaults = {{kAcceptance, code::acceptedInFull}, {QStringLiteral("MELLSSZ"), group}},
        .rules = {enable({kProfession}, withProfession),
                  enable({kAccepted}, equals(kAcceptance, code::acceptedInPart)),
                  // Accepted in full: no reason.
                  enable({kReason}, notEquals(kAcceptance, code::acceptedInFull), true),
                  calculationStep([](FormRecord &r) {
                      // The accepted amount is recalculated only when the acceptance is not
                      // partial. For an amount of 12 500, full acceptance sets the accepted amount
                      // to 12 500 and the preview to 0. Any other non-partial code sets the
                      // accepted amount to 0 and the preview to -12 500.
                      if (!partly(r))
                          r.setValue(kAccepted, r.integer(kAcceptance) == code::acceptedInFull ? r.number(kAmount) : 0.0);
                      // The preview is refreshed in every case. For a partial acceptance with 10
                      // 000 typed against 12 500, it is -2 500.
                      r.setValue(kPreview, r.number(kAccepted) - r.number(kAmount));
                  })},
        .validations = {refuseWhen(notEquals(kAcceptance, code::acceptedInFull) && (isEmpty(kReason)),
                                   QStringLiteral("Az ok kitöltése kötelező!"), kReason),
                        checkRecord([](FormRecord &r) -> Status {
                            // Both sides are rounded before comparing. So 12 500.4 accepted
                            // against 12 500 is refused, and so is 12 500.5 against 12 500,
                            // because half-even rounding gives 12 500 for both.
                            if (partly(r)
                                && formats::roundHalfEven(r.number(kAccepted)) == formats::roundHalfEven(r.number(kAmount)))
                                return r.refuse(QStringLiteral("Ha részben, az elfogadás, akkor az Összeg nem lehet egyenlő az "
                                                               "Elfogadottal!"),
                                                kAccepted);
                            return Status::ok();
                        })},
        .fieldTypes = {{QStringLiteral("KAPCSINTNEV"), db::FieldType::Text}, {QStringLiteral("SZAKMANEV"), db::FieldType::Text}},
        .parameters = {{QStringLiteral("MellSSz"), group}},
    };
    // This check depends on the group, so it is appended after the initializer instead of being
    // listed there.
    if (withProfession)
        d.validations << refuseWhen(isEmpty(kProfession), QStringLiteral("A szakma kitöltése kötelező!"), kProfession);
    d.actions << suppliers;
    // The declaration does not use the line; the controller keeps it in m_line for the
    // regeneration in closed().
    Q_UNUSED(line);
    return d;
}

S3Szla::S3Szla(int line, int group, const QString &caption, db::Database &database, const Session &session, UserDialogs &dialogs,
               QObject *parent)
    : DataEntryController(declare(line, group, caption), database, session, dialogs, parent), m_line(line), m_group(group)
{
}

// When no opener has been set, nothing is shown and success is returned. The supplier window is a
// local object that lives only for the modal call.
Status S3Szla::showSuppliers()
{
    if (!m_opener)
        return Status::ok();
    S3Pnr suppliers(database(), session(), dialogs());
    m_opener->showModal(suppliers);
    suppliers.close();
    // A supplier added or renamed there is offered at once.
    return reopenLookup(kSuppliers);
}

// The flag is set before the base handler runs, and the base handler's status is passed on
// unchanged.
Status S3Szla::afterPost()
{
    m_saved = true;
    return DataEntryController::afterPost();
}

Status S3Szla::afterDelete()
{
    // A deleted invoice takes its generated finding with it at the close.
    m_saved = true;
    return DataEntryController::afterDelete();
}

// The base close runs first, and regeneration follows only if something was saved or deleted.
// closed() returns nothing, so a failure is shown to the user instead of being returned.
void S3Szla::closed()
{
    DataEntryController::closed();
    if (!m_saved)
        return;
    if (Status s = regenerateInvoiceFindings(database(), institutionId(), m_line, m_group); !s)
        dialogs().showError(s.message());
}

// The invoices are read ordered by ID, so the findings follow entry order. The column indices used
// below (0 number, 1 amount, 2 ELLMEGALL, 3 reason) must match this select list.
Status regenerateInvoiceFindings(db::Database &database, int institutionId, int line, int group)
{
    auto rows = database.query(QStringLiteral("select SZLASZ, ERTEK, ELLMEGALL, FT_MEGALLMOD_ID from FT_SZLA "
                                              "where INTEZM_ID=:IntID and MELLSSZ=:MellSSz order by ID"),
                               {{QStringLiteral("IntID"), institutionId}, {QStringLiteral("MellSSz"), group}});
    // When the query fails, its status is returned and no findings are touched.
    if (!rows)
        return rows.status();
    QList<db::SettlementFinding> findings;
    QSqlQuery &q = rows.value();
    while (q.next()) {
        // A difference under half a forint would make a finding of 0.
        const double objected = formats::roundHalfEven(q.value(2).toDouble());
        // For example, -0.4 rounds to 0 and is skipped, while -2 500.5 rounds half-even to -2 500
        // and becomes a finding.
        if (objected == 0)
            continue;
        findings << db::SettlementFinding{.line = line,
                                          .reason = q.value(3),
                                          .note = false,
                                          .explanation = QString(),
                                          .objected = objected,
                                          .more = {{QStringLiteral("BIZSZAM"), q.value(0).toString().left(documentNumberLength)},
                                                   {QStringLiteral("BIZOSSZEG"), q.value(1)}}};
    }
    // The read query is finished before the replacement writes to the database.
    q.finish();
    // Only this single line's generated findings are replaced.
    return db::replaceGeneratedFindings(database, settlementTables(), institutionId, {line}, findings, {});
}

} // namespace zorvat::p3
