#include "SMegallap.h"

#include <forms/FormRecord.h>

namespace zorvat::p1volt {

using namespace forms;

namespace {

const QString kGepi = QStringLiteral("GEPI");
const QString kFeljegyzes = QStringLiteral("FELJEGYZES");
const QString kBizszam = QStringLiteral("BIZSZAM");
const QString kBizosszeg = QStringLiteral("BIZOSSZEG");
const QString kKifog = QStringLiteral("KIFOGOSSZEG");

constexpr NumericRange anyAmount{-999999999, 999999999};

Condition inserting()
{
    return [](const FormRecord &r) { return r.state() == db::DatasetState::Insert; };
}

DependentRule enable(const QStringList &controls, Condition when)
{
    DependentRule r;
    r.controls = controls;
    r.enabledWhen = std::move(when);
    return r;
}

} // namespace

DataEntryDeclaration declareSMegallap(int line, const QString &caption, const QString &amountPattern)
{
    const QString pattern = amountPattern.isEmpty() ? QStringLiteral(",0 Ft;-,0") : amountPattern;
    const auto amount = [&pattern](const QString &field, const QString &editorCaption) {
        Editor e = numericEditor(field, editorCaption, formats::DisplayFormat::Forint, anyAmount);
        e.pattern = [pattern](const db::DatasetRow &) { return pattern; };
        return e;
    };
    const Condition noDocument = isTrue(kFeljegyzes) || isTrue(kGepi);
    return DataEntryDeclaration{
        .caption = caption.isEmpty() ? findingsCaption : caption,
        .sql = QStringLiteral("select *, (select NEV from MEGALLAPMOD where ID=MEGALLAPMOD_ID) as MEGALLSZOV from MEGALLAP "
                              "where INTEZM_ID=:IntID and EBEVSZOV_ID=:EbevszovID order by EBEVSZOV_ID, MEGALLAPMOD_ID"),
        .updateTable = QStringLiteral("MEGALLAP"),
        .columns = {{QStringLiteral("SORSZAM"), QStringLiteral("SSz.")},
                    {QStringLiteral("MEGALLSZOV"), QStringLiteral("Megállapítás oka")},
                    {kBizszam, QStringLiteral("Bizonylatszám")},
                    {kBizosszeg, QStringLiteral("Biz. érték"), formats::DisplayFormat::Whole},
                    {kKifog, QStringLiteral("Kifogásolt"), formats::DisplayFormat::Whole}},
        .editors = {lookupEditor(QStringLiteral("MEGALLAPMOD_ID"), QStringLiteral("Ok:"), QStringLiteral("tblMEGALLAPMOD")),
                    textEditor(kBizszam, QStringLiteral("Bizonylat:")),
                    amount(kBizosszeg, QStringLiteral("Érték:")),
                    amount(kKifog, QStringLiteral("Ebből kifogásolt:")),
                    memoEditor(QStringLiteral("ELTERESOKA"), QStringLiteral("Indoklás:")),
                    checkEditor(kFeljegyzes, QStringLiteral("Feljegyzés?"))},
        .lookups = {LookupSource{.name = QStringLiteral("tblMEGALLAPMOD"), .sql = QStringLiteral("select * from MEGALLAPMOD order by ID")}},
        .defaults = {{QStringLiteral("EBEVSZOV_ID"), line}},
        .rules = {enable({QStringLiteral("MEGALLAPMOD_ID"), kKifog}, isFalse(kGepi)),
                  enable({kFeljegyzes}, inserting()),
                  enable({kBizszam, kBizosszeg}, !noDocument),
                  // A new note has no document: what was typed before goes.
                  calculationStep([](FormRecord &r) {
                      if (r.state() == db::DatasetState::Insert && (r.isTrue(kFeljegyzes) || r.isTrue(kGepi))) {
                          r.clear(kBizszam);
                          r.clear(kBizosszeg);
                      }
                  })},
        // The zero-amount rule is for hand-entered findings: a generated finding of no
        // difference keeps its explanation savable.
        .validations = {refuseWhen(isFalse(kGepi) && isEmpty(kKifog), QStringLiteral("A kifogásolt összeg nem lehet 0-a!"), kKifog),
                        refuseWhen(isFalse(kFeljegyzes) && isFalse(kGepi) && isEmpty(kBizszam),
                                   QStringLiteral("A bizonylatszám kitöltése kötelező!"), kBizszam)},
        .fieldTypes = {{QStringLiteral("MEGALLSZOV"), db::FieldType::Text}},
        .parameters = {{QStringLiteral("EbevszovID"), line}},
        .kind = WindowKind::Findings,
    };
}

} // namespace zorvat::p1volt
