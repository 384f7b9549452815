/*
 * Window that creates one replacement asset row. Its declaration is built statically, shows a
 * single record with no grid or navigator, and has two buttons. The constructor stores the
 * ReplacedAsset, opened() appends a record, and newRecord fills it from that stored copy. accept()
 * asks for confirmation, collects the record's non-null column values and saves them through
 * insertReplacementAsset instead of posting the dataset. It then keeps the new ID for
 * createdAssetId and closes the window with a positive result.
 */
#include "AssetInspectionReplacementController.h"

#include "AssetInspectionQueries.h"
#include "P1Codes.h"

namespace zorvat::p1 {

forms::DataEntryDeclaration AssetInspectionReplacementController::makeDeclaration()
{
    using namespace forms;
    return DataEntryDeclaration{
        .caption = QStringLiteral("Pótló eszköz alapadatai"),
        // Only the new row is ever shown.
        .sql = QStringLiteral("select * from DT_AVB where INTEZM_ID=:IntID and ID is null"),
        .updateTable = QStringLiteral("DT_AVB"),
        .editors = {textEditor(QStringLiteral("AVBSZAM"), QStringLiteral("Állománybavételi biz. szám:")),
                    textEditor(QStringLiteral("ESZKOZNEV"), QStringLiteral("Eszköz megnevezése:")),
                    textEditor(QStringLiteral("TIPUS"), QStringLiteral("Típus:")),
                    textEditor(QStringLiteral("GYSZAM"), QStringLiteral("Gyártási szám:")),
                    textEditor(QStringLiteral("LELTSZAM"), QStringLiteral("Leltári szám:")),
                    numericEditor(QStringLiteral("BRERTEK"), QStringLiteral("Bruttó érték:"), formats::DisplayFormat::Forint)
                        .makeReadOnly(),
                    numericEditor(QStringLiteral("MENNYISEG"), QStringLiteral("Mennyiség:"), formats::DisplayFormat::Pieces)
                        .makeReadOnly(),
                    dateEditor(QStringLiteral("AKTIVALASDAT"), QStringLiteral("Aktiválás dátuma:")).makeReadOnly(),
                    checkEditor(QStringLiteral("ELTELT5EV"), QStringLiteral("Az aktiválástól számítva 5 év eltelt?")).makeReadOnly()},
        .actions = {Action{.name = AssetInspectionReplacementController::okAction,
                           .caption = QStringLiteral("Rendben"),
                           .enabledWhen = editing(),
                           .run = [](DataEntryController &c) {
                               // The cast holds because this declaration is private to the class
                               // and used only by its constructor, so c is always this controller.
                               return static_cast<AssetInspectionReplacementController &>(c).accept();
                           }},
                    Action{.name = AssetInspectionReplacementController::cancelAction,
                           .caption = QStringLiteral("Mégsem"),
                           .run = [](DataEntryController &c) {
                               // Cancelling closes with a negative result, and accept never runs,
                               // so no row is written.
                               c.closeWindow(false);
                               return Status::ok();
                           }}},
        .showGrid = false,
        .showNavigator = false,
    };
}

AssetInspectionReplacementController::AssetInspectionReplacementController(ReplacedAsset replaced, db::Database &database,
                                                                           const Session &session, UserDialogs &dialogs,
                                                                           QObject *parent)
    : forms::DataEntryController(makeDeclaration(), database, session, dialogs, parent), m_replaced(std::move(replaced))
{
}

Status AssetInspectionReplacementController::opened()
{
    // The window opens straight onto a new record, the only one it ever edits.
    return append();
}

void AssetInspectionReplacementController::newRecord(forms::FormRecord &r)
{
    r.setValue(QStringLiteral("DT_BERHELY_ID"), m_replaced.siteId);
    r.setValue(QStringLiteral("BHIRSZ"), m_replaced.postalCode);
    r.setValue(QStringLiteral("BHVAROS"), m_replaced.town);
    r.setValue(QStringLiteral("BHCIM"), m_replaced.address);
    r.setValue(QStringLiteral("FOKSZLA1"), m_replaced.ledgerClassOne);
    r.setValue(QStringLiteral("FOKSZLA5"), m_replaced.lowValueClassFive);
    r.setValue(QStringLiteral("FOKSZLAMAS"), m_replaced.bookedElsewhere);
    // POTLO marks the row as a replacement. readAssetTotals leaves such rows out of the sums, and
    // deleteReplacementAsset deletes only such rows.
    r.setValue(QStringLiteral("POTLO"), true);
    r.setValue(QStringLiteral("DT_MUSZAKIALL_ID"), code::conditionDefault);
    // A new replacement starts with no shortage in quantity or in value.
    r.setValue(QStringLiteral("HIANYMENNYISEG"), 0);
    r.setValue(QStringLiteral("HIANYBRERTEK"), 0.0);
    r.setValue(QStringLiteral("BRERTEK"), m_replaced.grossValue);
    r.setValue(QStringLiteral("MENNYISEG"), m_replaced.quantity);
    r.setValue(QStringLiteral("ELTELT5EV"), m_replaced.fiveYearsPassed);
    // An invalid activation date is stored as NULL rather than as an invalid QDate.
    r.setValue(QStringLiteral("AKTIVALASDAT"), m_replaced.activation.isValid() ? QVariant(m_replaced.activation) : QVariant());
}

Status AssetInspectionReplacementController::accept()
{
    // No and Cancel both return without saving, leaving the record open for editing.
    if (dialogs().ask(QStringLiteral("Minden adat megfelelő?"), QuestionButtons::YesNoCancel) != Answer::Yes)
        return Status::ok();
    forms::FormRecord r = record();
    // ESZKMENNY1DB is true exactly when the quantity is 1: for example, MENNYISEG 1 gives true and
    // 3 gives false. The accepted value is set equal to the gross value.
    r.setValue(QStringLiteral("ESZKMENNY1DB"), r.integer(QStringLiteral("MENNYISEG")) == 1);
    r.setValue(QStringLiteral("TELJFIGY"), true);
    r.setValue(QStringLiteral("TELJFIGYERTEK"), r.value(QStringLiteral("BRERTEK")));

    // The row and its trades are saved together, and the database's own key of the row is
    // what the replaced asset links to.
    QVariantMap columns;
    // Only real table columns with a non-null value are sent, so calculated fields and empty
    // inputs never reach the insert.
    for (const db::DatasetField &f : dataset().fields())
        if (f.isColumn && !value(f.name).isNull())
            columns.insert(f.name, value(f.name));
    // m_replaced.id names the asset whose trade rows are copied onto the new one.
    auto id = insertReplacementAsset(database(), columns, m_replaced.id);
    // On failure the window stays open with its record, and m_createdId keeps its earlier value.
    if (!id)
        return id.status();
    m_createdId = *id;
    cancel(); // saved past the dataset: nothing is left to discard
    // A positive close follows a successful save only, so a caller can read createdAssetId after
    // it.
    closeWindow(true);
    return Status::ok();
}

} // namespace zorvat::p1
