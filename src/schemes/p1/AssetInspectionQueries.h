#pragma once

#include <core/Result.h>

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zorvat::db {
class Database;
}

/// The reads and writes of the asset inspection beyond its own asset list: the trades of an
/// asset against headcount table I, the end of its support targets, the institution's dates
/// and totals, and the replacement assets created and removed from the window.
namespace zorvat::p1 {

/// An address as one text: postcode, town and street address joined by single blanks. Each
/// part is trimmed and an empty or NULL part is left out, so that the declared site and the
/// current location compare equal whenever they name the same place, whatever the postcode
/// holds (letters included) and whichever part is missing.
QString siteText(const QVariant &postalCode, const QVariant &town, const QVariant &address);

/// Whether the trades an asset serves had supported headcount: true when none of its
/// trades (DT_AVBOKJ) stands in headcount table I (DT_LETSZ) under the same qualification,
/// or when the matching rows have supported headcount (VOLTTAMLETSZ).
Result<bool> isTradeSupported(db::Database &database, int institutionId, int assetId);

/// The earliest end date of a support target (DT_KEPZSZAK.MEGSZDAT) of a trade the asset
/// serves; an invalid date when none has ended.
Result<QDate> supportTargetEndOfAsset(db::Database &database, int institutionId, int assetId);

/// What the save check of an asset compares with: the institution's bookkeeping mode, the
/// start of its project and its last activation date.
struct InspectionMasterData {
    int bookkeeping = 0;    ///< KONYVVEZ_ID; 2 and 3 must give a booking of the gross value
    QDate projectStart;     ///< PROJK4
    QDate lastActivation;   ///< DT_UTAKTIVDAT
};
Result<InspectionMasterData> readInspectionMasterData(db::Database &database, int institutionId);

/// The gross and accepted values of the institution's assets (replacements left out) and
/// the same two amounts as its master data records them.
struct AssetTotals {
    double purchased = 0;       ///< sum of BRERTEK
    double accepted = 0;        ///< sum of TELJFIGYERTEK
    double masterPurchased = 0; ///< INTEZM.DT_BESZERZESZKERTEK
    double masterAccepted = 0;  ///< INTEZM.DT_ELFOGESZKERTEK
};
Result<AssetTotals> readAssetTotals(db::Database &database, int institutionId);

/// Inserts a replacement asset (the values of its DT_AVB columns as the program holds them;
/// the ID is left to the database) and
/// gives it the trades of the asset it replaces, in one transaction. Returns its ID.
Result<int> insertReplacementAsset(db::Database &database, const QVariantMap &columns, int replacedAssetId);

/// What goes with a replacement asset when it is deleted: its trades, and the link of the
/// asset it replaced. Run inside the transaction that deletes the row itself.
Status deleteReplacementReferences(db::Database &database, int institutionId, int replacementId);

/// Deletes a replacement asset with its trades and clears the link to it, in one
/// transaction. An asset that is not a replacement is never deleted here.
Status deleteReplacementAsset(db::Database &database, int institutionId, int replacementId);

} // namespace zorvat::p1
