/*
 * Builds the declaration of a findings window from its options: its grid columns, editors, reason
 * lookup, rule steps and save checks. The GEPI and FELJEGYZES flags drive both the enabling rules
 * and the validations. When either flag is set, the document fields are disabled and excluded from
 * the document check. The window is of the Findings kind, and the line value is used both as a new
 * record's default and as the EbevszovID query parameter.
 */
#include "FindingsDeclaration.h"

#include "FormRecord.h"

namespace zorvat::forms {

namespace {

const QString kGepi = QStringLiteral("GEPI");
const QString kFeljegyzes = QStringLiteral("FELJEGYZES");
const QString kBizszam = QStringLiteral("BIZSZAM");
const QString kBizosszeg = QStringLiteral("BIZOSSZEG");
const QString kKifog = QStringLiteral("KIFOGOSSZEG");
const QString kReasons = QStringLiteral("tblMEGALLMOD");

// Unlike the shared ranges, this range admits negative amounts, down to −999999999.
constexpr NumericRange anyAmount{-999999999, 999999999};

// True only while a new row is being inserted. Once that row is saved, its FELJEGYZES check box is
// disabled.
Condition inserting()
{
    return [](const FormRecord &r) { return r.state() == db::DatasetState::Insert; };
}

// Builds an enabling step with no clearing and no default.
DependentRule enable(const QStringList &controls, Condition when)
{
    DependentRule r;
    r.controls = controls;
    r.enabledWhen = std::move(when);
    return r;
}

} // namespace

DataEntryDeclaration findingsDeclaration(const FindingsWindowOptions &o)
{
    // An empty pattern in the options falls back to a forint pattern whose negative section has no
    // unit.
    const QString pattern = o.amountPattern.isEmpty() ? QStringLiteral(",0 Ft;-,0") : o.amountPattern;
    const auto amount = [&pattern](const QString &field, const QString &editorCaption) {
        Editor e = numericEditor(field, editorCaption, formats::DisplayFormat::Forint, anyAmount);
        // The pattern ignores the row and takes the place of the Forint format for display.
        e.pattern = [pattern](const db::DatasetRow &) { return pattern; };
        return e;
    };
    // A finding needs no document when it is either a note (FELJEGYZES) or flagged GEPI.
    const Condition noDocument = isTrue(kFeljegyzes) || isTrue(kGepi);
    QList<Validation> validations{
        // The zero-amount rule is for hand-entered findings: a generated finding of no
        // difference keeps its explanation savable.
        refuseWhen(isFalse(kGepi) && isEmpty(kKifog), QStringLiteral("A kifogásolt összeg nem lehet 0-a!"), kKifog)};
    // The document-number check applies only with documentRequired, and even then it skips notes
    // and GEPI rows.
    if (o.documentRequired)
        validations << refuseWhen(isFalse(kFeljegyzes) && isFalse(kGepi) && isEmpty(kBizszam),
                                  QStringLiteral("A bizonylatszám kitöltése kötelező!"), kBizszam);
    return DataEntryDeclaration{
        .caption = o.caption,
        .sql = o.sql,
        .updateTable = o.table,
        .columns = {{QStringLiteral("SORSZAM"), QStringLiteral("SSz.")},
                    {QStringLiteral("MEGALLSZOV"), QStringLiteral("Megállapítás oka")},
                    {kBizszam, QStringLiteral("Bizonylatszám")},
                    {kBizosszeg, QStringLiteral("Biz. érték"), formats::DisplayFormat::Whole},
                    {kKifog, QStringLiteral("Kifogásolt"), formats::DisplayFormat::Whole}},
        .editors = {lookupEditor(o.reasonField, QStringLiteral("Ok:"), kReasons),
                    textEditor(kBizszam, QStringLiteral("Bizonylat:")),
                    amount(kBizosszeg, QStringLiteral("Érték:")),
                    amount(kKifog, QStringLiteral("Ebből kifogásolt:")),
                    memoEditor(QStringLiteral("ELTERESOKA"), QStringLiteral("Indoklás:")),
                    checkEditor(kFeljegyzes, QStringLiteral("Feljegyzés?"))},
        .lookups = {LookupSource{.name = kReasons, .sql = o.reasonSql}},
        .defaults = {{o.lineField, o.line}},
        .rules = {enable({o.reasonField, kKifog}, isFalse(kGepi)),
                  enable({kFeljegyzes}, inserting()),
                  enable({kBizszam, kBizosszeg}, !noDocument),
                  // A new note has no document: what was typed before goes.
                  calculationStep([](FormRecord &r) {
                      // This step runs after every change while inserting. Ticking the note box on
                      // a new row therefore immediately clears a document number and amount typed
                      // earlier. Rows that are being edited after their first save keep their
                      // values.
                      if (r.state() == db::DatasetState::Insert && (r.isTrue(kFeljegyzes) || r.isTrue(kGepi))) {
                          r.clear(kBizszam);
                          r.clear(kBizosszeg);
                      }
                  })},
        .validations = validations,
        .fieldTypes = {{QStringLiteral("MEGALLSZOV"), db::FieldType::Text}},
        .parameters = {{QStringLiteral("EbevszovID"), o.line}},
        .kind = WindowKind::Findings,
    };
}

} // namespace zorvat::forms
