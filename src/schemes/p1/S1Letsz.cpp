/*
 * Builds the data-entry window of headcount table I (DT_LETSZ), listing the rows of the current
 * institution in ID order. Two lookups, the qualifications (OKJ) and the trade groups (SZMCSOP),
 * feed both the editors and the field reactions that copy a chosen qualification's trade group and
 * name into the row. The qualification list is ordered by the OkjRend parameter, which the two
 * order buttons set before reopening the lookup. Dependent rules open or clear editors by the
 * contract flags and by the row's own answers, and a record check clears VOLTTAMLETSZ when TAM3 is
 * zero. Closing the window has P1DataModule recompute the inspection amounts and then sync the
 * training targets.
 */
#include "S1Letsz.h"

#include "P1DataModule.h"

#include <forms/DataEntryController.h>
#include <forms/FormRecord.h>

namespace zorvat::p1 {

using namespace forms;
using formats::DisplayFormat;

namespace {

const QString kOkj = QStringLiteral("OKJ_ID");
const QString kSzmcsop = QStringLiteral("SZMCSOP_ID");
const QString kSzakmanev = QStringLiteral("SZAKMANEV");
const QString kVolt = QStringLiteral("VOLTTAMLETSZ");
const QString kFelrohato = QStringLiteral("FELROHATO");
const QString kFelrohatoDat = QStringLiteral("FELROHATODAT");
const QString kTam3 = QStringLiteral("TAM3");

// These names tie the LookupSource declarations to the editors, the reactions and the order
// buttons, so they must match exactly.
const QString kQualifications = QStringLiteral("qryOKJ");
const QString kTradeGroups = QStringLiteral("qrySzmcsop");
// 0: by code, 1: by name.
const QString kOrderParameter = QStringLiteral("OkjRend");

// Headcounts are never negative; a range keeps a typo from going through.
constexpr NumericRange kHeadcount{0, 999999};

// Every headcount editor shares the Persons format and the 0..999999 range.
Editor headcount(const QString &field, const QString &caption)
{
    return numericEditor(field, caption, DisplayFormat::Persons, kHeadcount);
}

// The row of a lookup whose key is the value; -1 when there is none.
int lookupRow(const db::Dataset &lookup, const QVariant &key)
{
    // A missing ID column or a null key returns -1 without scanning. Keys are compared as strings,
    // so an integer key such as SZMCSOP_ID 12 matches an ID value of 12 whatever its variant type;
    // the first matching row wins.
    const int id = lookup.fieldIndex(QStringLiteral("ID"));
    if (id < 0 || key.isNull())
        return -1;
    for (int row = 0; row < lookup.rowCount(); ++row)
        if (lookup.valueAt(row, id).toString() == key.toString())
            return row;
    return -1;
}

// A lookup that is not open, or a key with no row, gives a null QVariant. The reactions write that
// null into the row as it is.
QVariant lookupValue(FormRecord &record, const QString &lookupName, const QVariant &key, const QString &field)
{
    const db::Dataset *lookup = record.controller().lookupDataset(lookupName);
    if (!lookup)
        return {};
    const int row = lookupRow(*lookup, key);
    return row < 0 ? QVariant() : lookup->valueAt(row, lookup->fieldIndex(field));
}

// The action is tied to the OKJ_ID editor. If the qualification lookup is not open, the button
// does nothing and reports success. Otherwise it sets OkjRend and reopens the lookup, because the
// new order exists only in the lookup's SQL.
Action orderButton(const QString &name, const QString &caption, int order)
{
    Action a;
    a.name = name;
    a.caption = caption;
    a.hint = QStringLiteral("A szakmák listájának sorrendje");
    a.editor = kOkj;
    a.run = [order](DataEntryController &window) -> Status {
        db::Dataset *list = window.lookupDataset(kQualifications);
        if (!list)
            return Status::ok();
        list->setParameter(kOrderParameter, order);
        return window.reopenLookup(kQualifications);
    };
    return a;
}

} // namespace

DataEntryDeclaration declareS1Letsz(const ContractFlags &flags, P1DataModule &module)
{
    // A trade without a qualification is shown by its trade group, in parentheses.
    CalculatedField trade{QStringLiteral("OKJ_KOD"), db::FieldType::Text, [](const db::DatasetRow &row) -> QVariant {
                              // Example: an empty OKJ_ID with SZMCSOP_ID 7 is shown as "(7)".
                              const QString qualification = row.value(kOkj).toString();
                              if (!qualification.isEmpty())
                                  return qualification;
                              return QStringLiteral("(%1)").arg(row.value(kSzmcsop).toString());
                          }};

    // Choosing a qualification names the trade after it.
    FieldReaction qualificationChosen{kOkj, {}, [](FormRecord &r) {
                                          // Clearing the qualification returns early, so the
                                          // earlier trade group and name stay in place.
                                          const QVariant chosen = r.value(kOkj);
                                          if (chosen.toString().isEmpty())
                                              return;
                                          // Unlike the trade-group reaction, this one overwrites
                                          // both the trade group and the name, even when they are
                                          // already filled.
                                          r.setValue(kSzmcsop, lookupValue(r, kQualifications, chosen, kSzmcsop));
                                          r.setValue(kSzakmanev,
                                                     lookupValue(r, kQualifications, chosen, QStringLiteral("MEGNEVEZES")));
                                      }};
    // A trade group alone names the trade only while it has no name yet.
    FieldReaction tradeGroupChosen{kSzmcsop, {}, [](FormRecord &r) {
                                       const QVariant chosen = r.value(kSzmcsop);
                                       // A null group, or a name already typed or copied, leaves
                                       // the row untouched.
                                       if (chosen.isNull() || !r.text(kSzakmanev).isEmpty())
                                           return;
                                       r.setValue(kSzakmanev, lookupValue(r, kTradeGroups, chosen, QStringLiteral("NEV")));
                                   }};

    // Decided once, when the declaration is built: TERV2 and TAM2 are editable only when the
    // contract is neither SZFP4 nor 2005.
    const bool indicatorReport = !(flags.isSZFP4 || flags.is2005);
    DependentRule indicator;
    indicator.controls = {QStringLiteral("TERV2"), QStringLiteral("TAM2")};
    indicator.enabledWhen = indicatorReport;
    // FELROHATO is open only while VOLTTAMLETSZ is false and is cleared when closed. Its date
    // follows in the same way while FELROHATO is true.
    DependentRule attributable;
    attributable.controls = {kFelrohato};
    attributable.enabledWhen = isFalse(kVolt);
    attributable.clearWhenDisabled = true;
    DependentRule since;
    since.controls = {kFelrohatoDat};
    since.enabledWhen = isTrue(kFelrohato);
    since.clearWhenDisabled = true;

    // Only 2008 contracts must name a qualification; the first validation below refuses an empty
    // OKJ_ID for them.
    const bool tradeRequired = flags.is2008;

    // The parameter starts at 0, so the list opens in code order. Ties in name order are broken by
    // ID.
    LookupSource qualifications{
        .name = kQualifications,
        // Both columns are texts, so one order expression serves both orders.
        .sql = QStringLiteral("select * from OKJ order by case when :OkjRend=1 then MEGNEVEZES else ID end, ID"),
        .keyField = QStringLiteral("ID"),
        .displayField = QStringLiteral("ID"),
        .listFields = {QStringLiteral("ID"), QStringLiteral("MEGNEVEZES")},
        .parameters = {{kOrderParameter, 0}},
    };
    LookupSource tradeGroups{
        .name = kTradeGroups,
        .sql = QStringLiteral("select * from SZMCSOP order by ID"),
        .keyField = QStringLiteral("ID"),
        .displayField = QStringLiteral("NEV"),
        .listFields = {QStringLiteral("NEV"), QStringLiteral("ID")},
    };

    // The default of true for VOLTTAMLETSZ means that a new row starts with FELROHATO and its date
    // closed.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Támogatással érintett létszámok alakulása I."),
        .sql = QStringLiteral("select * from DT_LETSZ where INTEZM_ID=:IntID order by ID"),
        .updateTable = QStringLiteral("DT_LETSZ"),
        .columns = {{QStringLiteral("OKJ_KOD"), QStringLiteral("OKJ")},
                    {kSzakmanev, QStringLiteral("Megnevezés")},
                    {kVolt, QStringLiteral("Volt")},
                    {QStringLiteral("NSZFILCSERT"), QStringLiteral("Ért.")},
                    {kFelrohato, QStringLiteral("Felr.")},
                    {kFelrohatoDat, QStringLiteral("Felr. dat.")}},
        .editors = {lookupEditor(kOkj, QStringLiteral("Szakma (képzési szak):"), kQualifications),
                    lookupEditor(kSzmcsop, QStringLiteral("Szakmacsoport (képzési terület):"), kTradeGroups),
                    textEditor(kSzakmanev, QStringLiteral("Megnevezés:")),
                    headcount(QStringLiteral("OSSZ1"), QStringLiteral("közölt:"))
                        .withHeading(QStringLiteral("Pályázat benyújtásának időpontjában")),
                    headcount(QStringLiteral("TAM1"), QStringLiteral("tény:")),
                    headcount(QStringLiteral("TERV2"), QStringLiteral("terv:"))
                        .withHeading(QStringLiteral("Utolsó indikátori jelentés adatai")),
                    headcount(QStringLiteral("TAM2"), QStringLiteral("tény:")),
                    headcount(kTam3, QStringLiteral("tény:")).withHeading(QStringLiteral("2010/2011 beiskolázási létszám")),
                    checkEditor(kVolt, QStringLiteral("Az ellenőrzés időpontjában van-e támogatással érintett tanulói létszám?")),
                    checkEditor(QStringLiteral("NSZFILCSERT"),
                                QStringLiteral("A létszámcsökkenésről írásbeli értesítés megtörtént az NSZFI (OMAI) felé?")),
                    checkEditor(kFelrohato,
                                QStringLiteral("A 0-ára csökkenés a támogatott, vagy fenntartója terhére felróható?")),
                    dateEditor(kFelrohatoDat, QStringLiteral("ha igen, akkor mióta áll fenn ez az állapot:"))},
        .lookups = {qualifications, tradeGroups},
        .defaults = {{kVolt, true}},
        .rules = {indicator, attributable, since},
        .validations = {refuseWhen(Condition(tradeRequired) && isEmpty(kOkj), QStringLiteral("Kötelező szakmát választani!"),
                                   kOkj),
                        // Without a 2010/2011 headcount the trade has none at the inspection either.
                        checkRecord([](FormRecord &r) {
                            // This check runs among the validations, so the cleared answer is part
                            // of the row that is saved.
                            if (r.integer(kTam3) == 0)
                                r.setValue(kVolt, false);
                            return Status::ok();
                        })},
        .reactions = {qualificationChosen, tradeGroupChosen},
        .actions = {orderButton(qualificationsByCodeButton, QStringLiteral("OKJ"), 0),
                    orderButton(qualificationsByNameButton, QStringLiteral("Név"), 1)},
        .calculatedFields = {trade},
        .hooks = {.closed =
                      [&module](DataEntryController &window) {
                          // The inspection amounts and the support targets follow the trades.
                          Status s = module.recalcInspectionAmounts();
                          // The targets are synced only after the amounts were recomputed. The
                          // closed hook returns nothing, so the first failure is shown in a
                          // dialog.
                          if (s)
                              s = module.syncTrainingTargets(window.institutionId());
                          if (!s)
                              window.dialogs().showError(s.message());
                      }},
    };
}

} // namespace zorvat::p1
