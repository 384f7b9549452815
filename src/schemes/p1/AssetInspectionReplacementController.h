#pragma once

#include <forms/DataEntryController.h>

#include <QDate>
#include <QVariant>

namespace zorvat::p1 {

/// What a replacement asset takes over from the asset it replaces.
struct ReplacedAsset {
    int id = 0;
    QVariant siteId;               ///< DT_BERHELY_ID: the declared site
    bool ledgerClassOne = false;   ///< FOKSZLA1
    bool lowValueClassFive = false; ///< FOKSZLA5
    bool bookedElsewhere = false;  ///< FOKSZLAMAS
    QVariant postalCode;           ///< BHIRSZ: the current location
    QVariant town;                 ///< BHVAROS
    QVariant address;              ///< BHCIM
    QVariant grossValue;           ///< BRERTEK
    QVariant quantity;             ///< MENNYISEG
    bool fiveYearsPassed = false;  ///< ELTELT5EV
    /// AKTIVALASDAT, or the institution's last activation date when the asset has none.
    QDate activation;
};

/// "Pótló eszköz alapadatai": a new replacement asset for a missing one. The row starts
/// with the replaced asset's site, location, booking, value, quantity and activation; the
/// inspector types its receipt number, name, type, serial and inventory numbers. "Rendben"
/// asks "Minden adat megfelelő?" and on Yes saves the row with the replaced asset's trades
/// in one transaction and closes with OK; "Mégsem" closes and saves nothing.
class AssetInspectionReplacementController : public forms::DataEntryController {
public:
    /// The buttons.
    static inline const QString okAction = QStringLiteral("rendben");
    static inline const QString cancelAction = QStringLiteral("megsem");

    AssetInspectionReplacementController(ReplacedAsset replaced, db::Database &database, const Session &session,
                                         UserDialogs &dialogs, QObject *parent = nullptr);

    /// The ID of the replacement saved by "Rendben"; 0 until then.
    int createdAssetId() const { return m_createdId; }

protected:
    Status opened() override;
    void newRecord(forms::FormRecord &record) override;

private:
    static forms::DataEntryDeclaration makeDeclaration();
    Status accept();

    ReplacedAsset m_replaced;
    int m_createdId = 0;
};

} // namespace zorvat::p1
