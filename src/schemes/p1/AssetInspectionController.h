#pragma once

#include "AssetInspectionQueries.h"

#include <forms/DataEntryController.h>

#include <QDate>
#include <QString>
#include <QVariant>

namespace zorvat::forms {
class WindowOpener;
}

namespace zorvat::p1 {

class P1DataModule;

/// On site the base data of an asset are read-only (except for replacement assets) and
/// every rule of the save check refuses; in the office the base data are editable and the
/// save check only makes its corrections, so anything can be saved.
enum class InspectionMode { OnSite, Office };

/// The tabs and buttons of the asset inspection, by the names the controller knows them.
namespace assetInspection {
inline const QString basePage = QStringLiteral("Alapadatok");
inline const QString sitePage = QStringLiteral("Beruházás helyszíne");
inline const QString bookingPage = QStringLiteral("Könyvelés");
inline const QString otherDataPage = QStringLiteral("Eszköz egyéb adatok");
inline const QString viewingPage = QStringLiteral("Szemrevételezés eredménye");
inline const QString shortagePage = QStringLiteral("Hiány/Pótlás");
/// "Szakma/szakmacsoport részletezés": the trades of the edited asset.
inline const QString tradesAction = QStringLiteral("szakmak");
/// "Új pótló eszköz létrehozás": a replacement for the edited asset.
inline const QString newReplacementAction = QStringLiteral("ujPotlo");
/// Copies the refined location saved last into the edited asset.
inline const QString lastLocationAction = QStringLiteral("utolsoHelyszin");
/// The calculated fields beside the editors: the declared site as one text, and the name
/// of the replacement asset the edited one links to.
inline const QString declaredSiteField = QStringLiteral("BERHELYSZOVEG");
inline const QString replacementNameField = QStringLiteral("POTLONEV");
/// The lookup of the replacement assets an asset may link to.
inline const QString replacementLookup = QStringLiteral("potlok");

/// The page of a shortage reason (1 to 8) under "Hiány/Pótlás"; empty for other reasons.
QString reasonPage(int reason);
/// The control names of the editors repeated on every reason page: the repayment box
/// (HIANYVIFIZ), the remark (POTLASMEGJ) and, where the page has one, the document date
/// (POTLASDATUM), document number (POTLASBIZSZAM) and permission number (POTLASENGSZAM).
QString repaymentBox(int reason);
QString remarkEditor(int reason);
QString documentDateEditor(int reason);
QString documentNumberEditor(int reason);
QString permissionNumberEditor(int reason);
} // namespace assetInspection

/// The Program #1 asset inspection ("Helyszíni ellenőrzés"): the institution's assets in a
/// grid (settled ones green), one asset edited at a time on six tabs, the dependent editors
/// as one rule list, the twelve-step save check, the replacement assets created, linked and
/// removed from here, and the close check of the asset totals against the master data.
///
///     AssetInspectionController window(InspectionMode::OnSite, db, session, dialogs, p1Module);
///     window.setWindowOpener(&opener);     // the trades and replacement windows
///     ui::DataEntryWindow::runModal(window, mainWindow);
///
/// The asset list is read lazily (thousands of rows open at once); after a save it is read
/// again only up to the saved row, and the lists beside it only when the save changed them.
class AssetInspectionController : public forms::DataEntryController {
public:
    AssetInspectionController(InspectionMode mode, db::Database &database, const Session &session, UserDialogs &dialogs,
                              P1DataModule &module, QObject *parent = nullptr);
    ~AssetInspectionController() override;

    InspectionMode mode() const { return m_mode; }
    bool isOffice() const { return m_mode == InspectionMode::Office; }
    /// Shows the trades window and the replacement window; without one they cannot open.
    void setWindowOpener(forms::WindowOpener *opener) { m_opener = opener; }

    /// Every support target of the institution has ended (read when the window opened).
    bool targetsEnded() const { return m_targetsEnded; }
    /// The trades of the edited asset had supported headcount (read when editing began, and
    /// again when its trades were changed).
    bool isTradeSupported() const { return m_tradeSupported; }
    /// The replacement the edited asset linked to when editing began; NULL for none.
    const QVariant &replacementAtEditStart() const { return m_replacementAtEditStart; }
    /// The refined location of the asset saved last in this window; empty before the first.
    const QString &lastRefinedLocation() const { return m_lastRefinedLocation; }
    const InspectionMasterData &masterData() const { return m_masterData; }

    /// The declared investment site of an asset (DT_BERHELY_ID) as one text.
    QString siteTextOf(const QVariant &siteId) const;
    /// The current location of the asset shown (BHIRSZ, BHVAROS, BHCIM) as one text.
    QString currentLocationText() const;
    /// The name of a replacement asset; empty for none.
    QString replacementName(const QVariant &replacementId) const;
    /// The earliest end of a support target of the edited asset's trades: the date an
    /// attributable end of the support goal is dated from. Read once per edit.
    QDate supportTargetEnd();
    /// Dates the attributable end of the support goal, when it is set and not dated yet.
    void fillAttributableDate();

protected:
    Status opened() override;
    Status editStarted() override;
    Status beforePost(forms::FormRecord &record) override;
    Status afterPost() override;
    Status beforeDelete() override;
    Status deleteRelated(const QVariant &key) override;
    Status afterDelete() override;
    bool closeRequested() override;
    void closed() override;

private:
    static forms::DataEntryDeclaration makeDeclaration(InspectionMode mode, const ContractFlags &flags,
                                                       AssetInspectionController *self);
    Status saveCheck(forms::FormRecord &record);
    Status openTrades();
    Status createReplacement();
    Status copyLastRefinedLocation();
    Status readTradeSupport();
    /// Asks whether to correct a total that differs from the master data; true on Yes.
    bool wantsToCorrect(const QString &question, double master, double sum);

    InspectionMode m_mode;
    P1DataModule &m_module;
    forms::WindowOpener *m_opener = nullptr;
    bool m_targetsEnded = false;
    bool m_tradeSupported = true;
    std::optional<QDate> m_supportTargetEnd; // read once per edit
    QVariant m_replacementAtEditStart;
    bool m_replacementCreated = false; // during the edit in progress
    QString m_lastRefinedLocation;
    InspectionMasterData m_masterData;
};

} // namespace zorvat::p1
