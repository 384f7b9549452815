/*
 * Window editing the DT_AVBOKJ rows of one asset. makeDeclaration builds the declaration from the
 * asset's ID and name and from the session's SZFP flag. It declares two lookups: the qualification
 * register and the trade groups. Field reactions copy a chosen qualification's group and name, or
 * a chosen group's name, into the row from those lookups. The two buttons change only the
 * qualification lookup's order: listQualifications replaces its SQL, reopens it and records the
 * order in m_byCode, and that flag decides which of the two buttons is enabled.
 */
#include "AssetInspectionTradesController.h"

namespace zorvat::p1 {

namespace {

const QString OKJ_ID = QStringLiteral("OKJ_ID");
const QString SZMCSOP_ID = QStringLiteral("SZMCSOP_ID");
const QString SZAKMANEV = QStringLiteral("SZAKMANEV");
// These names tie the editors, the lookup declarations and the lookupDataset calls together, so
// they must match in all three places.
const QString kQualifications = QStringLiteral("okj");
const QString kTradeGroups = QStringLiteral("szmcsop");

// The code order sorts by ID. The name order sorts with the hu collation and uses ID as a
// tie-break, so equal names keep a fixed order. Both orders select the same three columns, so the
// reactions' lookups of SZMCSOP_ID and MEGNEVEZES work under either order.
QString qualificationsSql(bool byCode)
{
    return byCode ? QStringLiteral("select ID, MEGNEVEZES, SZMCSOP_ID from OKJ order by ID")
                  : QStringLiteral("select ID, MEGNEVEZES, SZMCSOP_ID from OKJ order by MEGNEVEZES collate hu, ID");
}

// The cast holds only for controllers built from this declaration, which the private
// makeDeclaration gives to this class alone.
AssetInspectionTradesController &window(forms::DataEntryController &c)
{
    return static_cast<AssetInspectionTradesController &>(c);
}

} // namespace

forms::DataEntryDeclaration AssetInspectionTradesController::makeDeclaration(int assetId, const QString &assetName,
                                                                             const Session &session)
{
    using namespace forms;
    // SZFP contracts name trade groups only.
    const bool qualificationAllowed = !session.flags.isSZFP4;
    return DataEntryDeclaration{
        .caption = assetName + QStringLiteral(" - Szakma/szakmacsoport részletezés"),
        .sql = QStringLiteral("select * from DT_AVBOKJ where INTEZM_ID=:IntID and DT_AVB_ID=:AvbID order by SZMCSOP_ID, OKJ_ID, ID"),
        .updateTable = QStringLiteral("DT_AVBOKJ"),
        .columns = {{QStringLiteral("ID")},
                    {QStringLiteral("OKJ"), QStringLiteral("OKJ")},
                    {SZMCSOP_ID, QStringLiteral("Szmcsop."), formats::DisplayFormat::Whole},
                    {SZAKMANEV, QStringLiteral("Szakma")}},
        .editors = {lookupEditor(OKJ_ID, QStringLiteral("Szakma (képzési szak):"), kQualifications),
                    lookupEditor(SZMCSOP_ID, QStringLiteral("Szakmacsoport (képzési terület):"), kTradeGroups),
                    textEditor(SZAKMANEV, QStringLiteral("Megnevezés:"))},
        .lookups = {LookupSource{kQualifications, qualificationsSql(true), QStringLiteral("ID"), QStringLiteral("ID"),
                                 {QStringLiteral("ID"), QStringLiteral("MEGNEVEZES")}},
                    LookupSource{kTradeGroups, QStringLiteral("select ID, NEV from SZMCSOP order by ID"), QStringLiteral("ID"),
                                 QStringLiteral("NEV"), {QStringLiteral("NEV"), QStringLiteral("ID")}}},
        .defaults = {{QStringLiteral("DT_AVB_ID"), assetId}},
        .rules = {{.controls = {OKJ_ID}, .enabledWhen = qualificationAllowed, .clearWhenDisabled = true}},
        .validations = {refuseWhen(forms::isEnabled(OKJ_ID) && isEmpty(OKJ_ID), QStringLiteral("Szakma kitöltése kötelező!"), OKJ_ID),
                        // Without a qualification the row names at least its trade group.
                        refuseWhen(!forms::isEnabled(OKJ_ID) && isEmpty(SZMCSOP_ID),
                                   QStringLiteral("Szakma/szakmacsoport kitöltése kötelező!"), SZMCSOP_ID)},
        .reactions = {{.field = OKJ_ID,
                       .changed = [](FormRecord &r) {
                           // Choosing a qualification overwrites both the trade group and the name
                           // with the register row's values, replacing a name typed earlier.
                           const QVariant okj = r.value(OKJ_ID);
                           db::Dataset *register_ = r.controller().lookupDataset(kQualifications);
                           // When the qualification is cleared, or the register is not open, the
                           // row keeps its group and name.
                           if (okj.isNull() || !register_)
                               return;
                           r.setValue(SZMCSOP_ID, register_->lookup(QStringLiteral("ID"), okj, SZMCSOP_ID));
                           r.setValue(SZAKMANEV, register_->lookup(QStringLiteral("ID"), okj, QStringLiteral("MEGNEVEZES")));
                       }},
                      {.field = SZMCSOP_ID,
                       .changed = [](FormRecord &r) {
                           const QVariant group = r.value(SZMCSOP_ID);
                           db::Dataset *groups = r.controller().lookupDataset(kTradeGroups);
                           // The group's name is written only into an empty SZAKMANEV, so a name
                           // already in the row, typed or taken from a qualification, stays.
                           if (group.isNull() || !groups || !r.isEmpty(SZAKMANEV))
                               return;
                           r.setValue(SZAKMANEV, groups->lookup(QStringLiteral("ID"), group, QStringLiteral("NEV")));
                       }}},
        .actions = {Action{.name = byCodeAction,
                           .caption = QStringLiteral("OKJ"),
                           .enabledWhen = [](const FormRecord &r) { return !window(r.controller()).isListedByCode(); },
                           .run = [](DataEntryController &c) { return window(c).listQualifications(true); },
                           .hint = QStringLiteral("A szakmák listája OKJ szám szerint")},
                    Action{.name = byNameAction,
                           .caption = QStringLiteral("Név"),
                           .enabledWhen = [](const FormRecord &r) { return window(r.controller()).isListedByCode(); },
                           .run = [](DataEntryController &c) { return window(c).listQualifications(false); },
                           .hint = QStringLiteral("A szakmák listája név szerint")}},
        // A trade without qualification shows its trade group in parentheses.
        .calculatedFields = {CalculatedField{QStringLiteral("OKJ"), db::FieldType::Text,
                                             [](const db::DatasetRow &row) -> QVariant {
                                                 // A row with a qualification shows its code. A row
                                                 // without one shows its group in parentheses: group
                                                 // 12 with no OKJ_ID shows "(12)".
                                                 const QString okj = row.value(OKJ_ID).toString();
                                                 if (!okj.isEmpty())
                                                     return okj;
                                                 return QStringLiteral("(%1)").arg(row.value(SZMCSOP_ID).toString());
                                             }}},
        .parameters = {{QStringLiteral("AvbID"), assetId}},
    };
}

// m_byCode starts true, which matches qualificationsSql(true) in the declaration's lookup.
AssetInspectionTradesController::AssetInspectionTradesController(int assetId, const QString &assetName, db::Database &database,
                                                                 const Session &session, UserDialogs &dialogs, QObject *parent)
    : forms::DataEntryController(makeDeclaration(assetId, assetName, session), database, session, dialogs, parent),
      m_assetId(assetId)
{
}

Status AssetInspectionTradesController::listQualifications(bool byCode)
{
    db::Dataset *list = lookupDataset(kQualifications);
    // Without an open register the button does nothing, and the order flag keeps its value.
    if (!list)
        return Status::ok();
    m_byCode = byCode;
    // Only the lookup's SQL changes. The reopen reloads it, and the flag flips which button is
    // enabled.
    list->setSql(qualificationsSql(byCode));
    return reopenLookup(kQualifications);
}

} // namespace zorvat::p1
