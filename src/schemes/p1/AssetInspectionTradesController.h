#pragma once

#include <forms/DataEntryController.h>

namespace zorvat::p1 {

/// "Szakma/szakmacsoport részletezés": the trades one asset serves (DT_AVBOKJ), each a
/// qualification of the OKJ register or, where the contract allows no qualification (SZFP
/// contracts), a trade group, with its name. Choosing a qualification fills its trade group
/// and name; choosing a trade group fills an empty name. The caption begins with the
/// asset's name.
class AssetInspectionTradesController : public forms::DataEntryController {
public:
    /// The buttons that list the qualifications in order of their code or of their name.
    static inline const QString byCodeAction = QStringLiteral("okjSzerint");
    static inline const QString byNameAction = QStringLiteral("nevSzerint");

    AssetInspectionTradesController(int assetId, const QString &assetName, db::Database &database, const Session &session,
                                    UserDialogs &dialogs, QObject *parent = nullptr);

    int assetId() const { return m_assetId; }
    /// Whether the qualification list is in order of the codes (else of the names).
    bool isListedByCode() const { return m_byCode; }

private:
    static forms::DataEntryDeclaration makeDeclaration(int assetId, const QString &assetName, const Session &session);
    Status listQualifications(bool byCode);

    int m_assetId;
    bool m_byCode = true;
};

} // namespace zorvat::p1
