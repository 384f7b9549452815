#pragma once

#include <forms/DataEntryDeclaration.h>

#include <QList>

/// The deviation lists of the Program #1 institution statement: for a question answered
/// "no", the asset receipts, invoices or contract data concerned, each with its reason
/// where the list has one. All nine are one declaration, configured per list.
namespace zorvat::p1 {

/// The lists, named after their windows.
enum class DeviationList {
    AvbEgyez,   ///< DT_AVBELT: receipts that differ from the copies sent (reason: group 5)
    AvbEgyez2,  ///< DT_AVBELT2: receipts whose content is not lawful (reasons: group 7, bit set)
    AvbEgyez3,  ///< DT_AVBELT3: receipts that differ from the asset cards (reasons: group 9, bit set)
    AvbKiall,   ///< DT_AVBKIALL: receipts without an asset card
    MindUj,     ///< DT_HASZNALT: assets bought used
    SzlaEgyez,  ///< DT_SZLAELT: invoices that differ from the copies sent (reason: group 6)
    SzlaEgyez2, ///< DT_SZLAELT2: invoices that differ from the receipts
    SzlaEgyez3, ///< DT_SZLAELT3: invoices missing a required item (reasons: group 6, bit set)
    SzerzValt,  ///< DT_SZERZVALT: contract data changed since the signature
};

/// Every list, in the order above.
const QList<DeviationList> &allDeviationLists();

/// The table a list keeps its rows in.
QString deviationTable(DeviationList list);

/// The field of a list's reason, empty for the lists without one.
QString deviationReasonField(DeviationList list);

/// The fields a receipt list shows about the asset its receipt number names (the first
/// asset of that number, compared case-insensitively), in the panel and in the grid.
namespace receiptInfo {
inline const QString name = QStringLiteral("AVB_ESZKOZNEV");
inline const QString serialNumber = QStringLiteral("AVB_GYSZAM");
inline const QString inventoryNumber = QStringLiteral("AVB_LELTSZAM");
inline const QString quantity = QStringLiteral("AVB_MENNYISEG");
inline const QString grossValue = QStringLiteral("AVB_BRERTEK");
} // namespace receiptInfo

/// The window of one list over the current institution's rows. A reason is required
/// where the list has one ("Az ok kitöltése kötelező"); the card deviations refuse a
/// receipt that is already listed as having no card.
///
///     forms::DataEntryController window(declareDeviationList(DeviationList::AvbEgyez3), db, session, dialogs);
forms::DataEntryDeclaration declareDeviationList(DeviationList list);

} // namespace zorvat::p1
