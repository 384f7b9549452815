/*
 * Provides a gtest fixture that fills a test database for one institution and opens the asset
 * inspection controller over it, plus a window opener that runs sub-windows without a screen.
 * SetUp writes its rows in a fixed order (forms, two institutions, master fields, two sites) and
 * builds the data module last. Every controller from openWindow shares that module, the session,
 * the recording dialogs and the scripted opener. The insert helpers write DT_AVB, DT_AVBOKJ,
 * DT_LETSZ and DT_KEPZSZAK rows for kInstitution unless told otherwise, and stored reads a column
 * straight from DT_AVB so a test sees what a post really wrote.
 */
#pragma once

#include "P1TestDatabase.h"
#include "RecordingDialogs.h"

#include <forms/WindowOpener.h>
#include <schemes/p1/AssetInspectionController.h>
#include <schemes/p1/P1DataModule.h>

#include <QObject>
#include <functional>
#include <memory>

namespace zorvat::test {

/// Shows a sub-window of the asset inspection headless: opens its controller, lets the test
/// drive it, then closes it as the window would. The result is what the window closed with.
class ScriptedOpener : public forms::WindowOpener {
public:
    // Runs on the opened sub-window before it is closed; left empty, the window is closed at once
    // and counts as not accepted.
    std::function<void(forms::DataEntryController &)> script;
    // Counts every showModal call, including those whose open failed.
    int shown = 0;

    // Returns false when open fails, which is also recorded as a test failure. Otherwise it
    // returns the ok flag carried by windowCloseRequested. If no close was asked while the script
    // ran, it returns false.
    bool showModal(forms::DataEntryController &window) override
    {
        ++shown;
        if (Status s = window.open(); !s) {
            ADD_FAILURE() << s.message().toStdString();
            return false;
        }
        bool accepted = false;
        bool closeAsked = false;
        // Connected before the script runs, so a close asked by any action the script triggers is
        // caught.
        QObject::connect(&window, &forms::DataEntryController::windowCloseRequested, [&](bool ok) {
            accepted = ok;
            closeAsked = true;
        });
        if (script)
            script(window);
        // A script that never asks to close is treated as dismissing the window, so an opener with
        // no script always yields false.
        if (!closeAsked)
            accepted = false; // closed with the window's close button
        // Closes the window in every case, accepted or not, so the caller continues exactly as
        // after a real modal window.
        window.requestClose();
        return accepted;
    }
};

/// Institution 7 with two declared investment sites, its master data and helpers to write
/// assets, trades and headcounts; the asset inspection window over it.
class AssetInspectionTest : public P1DatabaseTest {
protected:
    // The institution every helper writes for by default; kInstitution + 1 is also inserted so
    // rows of another institution can be written.
    static constexpr int kInstitution = 7;
    // Default gross and accepted value of each asset from insertAsset.
    static constexpr double kValue = 100000;

    // setMaster updates the INTEZM row of kInstitution, so it must follow insertInstitution. The
    // data module is created only after all these rows exist.
    void SetUp() override
    {
        P1DatabaseTest::SetUp();
        session.setInstitution(kInstitution);
        insertForms();
        insertInstitution(kInstitution);
        insertInstitution(kInstitution + 1);
        // Stores projectStart and lastActivation in the master row; the replacement tests expect a
        // new replacement to start with lastActivation as AKTIVALASDAT.
        setMaster({{QStringLiteral("KONYVVEZ_ID"), 3},
                   {QStringLiteral("PROJK4"), dateValue(projectStart)},
                   {QStringLiteral("DT_UTAKTIVDAT"), dateValue(lastActivation)}});
        // Both sites share postcode and town and differ only in address, so only the site ID and
        // address tell them apart.
        mainSite = insertSite(1, QStringLiteral("1234"), QStringLiteral("Szeged"), QStringLiteral("Fő utca 1."));
        otherSite = insertSite(2, QStringLiteral("1234"), QStringLiteral("Szeged"), QStringLiteral("Ipari út 3. (tanműhely)"));
        module = std::make_unique<p1::P1DataModule>(db(), dialogs);
    }

    // The module is released before the base teardown, because it was built over db().
    void TearDown() override
    {
        module.reset();
        P1DatabaseTest::TearDown();
    }

    // Each key is spliced into the SQL as a column name and its value is bound, giving one update
    // per key. ASSERT_OK returns on the first failure and skips the remaining keys.
    void setMaster(const QVariantMap &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ASSERT_OK(db().execute(QStringLiteral("update INTEZM set %1=:V where ID=:Id").arg(it.key()),
                                   {{QStringLiteral("V"), it.value()}, {QStringLiteral("Id"), kInstitution}}));
    }

    // Stores the ordinal both as text and as a number. Returns the new ID, or -1 after a failed
    // insert, which is also recorded as a test failure.
    int insertSite(int ordinal, const QString &postalCode, const QString &town, const QString &address)
    {
        auto id = db().insert(QStringLiteral("DT_BERHELY"), {{QStringLiteral("INTEZM_ID"), kInstitution},
                                                             {QStringLiteral("SORSZAM"), QString::number(ordinal)},
                                                             {QStringLiteral("SORSZAM_NUM"), ordinal},
                                                             {QStringLiteral("IRSZ"), postalCode},
                                                             {QStringLiteral("VAROS"), town},
                                                             {QStringLiteral("CIM"), address}});
        EXPECT_TRUE(id.isOk()) << id.message().toStdString();
        return id ? int(*id) : -1;
    }

    /// A one-piece asset found nowhere yet, at the main site and located there, booked in
    /// class 1, wholly accepted, activated within the project; `values` override.
    int insertAsset(const QString &receipt, const QVariantMap &values = {})
    {
        // The BHIRSZ, BHVAROS and BHCIM defaults repeat the main site's postcode, town and
        // address, so a default asset's location matches its DT_BERHELY_ID.
        QVariantMap row{{QStringLiteral("INTEZM_ID"), kInstitution},
                        {QStringLiteral("DT_BERHELY_ID"), mainSite},
                        {QStringLiteral("AVBSZAM"), receipt},
                        {QStringLiteral("ESZKOZNEV"), QStringLiteral("Eszköz ") + receipt},
                        {QStringLiteral("BRERTEK"), kValue},
                        {QStringLiteral("TELJFIGY"), 1},
                        {QStringLiteral("TELJFIGYERTEK"), kValue},
                        {QStringLiteral("FOKSZLA1"), 1},
                        {QStringLiteral("FOKSZLA5"), 0},
                        {QStringLiteral("FOKSZLAMAS"), 0},
                        {QStringLiteral("ESZKMENNY1DB"), 1},
                        {QStringLiteral("MENNYISEG"), 1},
                        {QStringLiteral("AKTIVALASDAT"), dateValue(activation)},
                        {QStringLiteral("ELTELT5EV"), 0},
                        {QStringLiteral("ELOTALALT"), 0},
                        {QStringLiteral("HASZNALATBAN"), 0},
                        {QStringLiteral("BHIRSZ"), QStringLiteral("1234")},
                        {QStringLiteral("BHVAROS"), QStringLiteral("Szeged")},
                        {QStringLiteral("BHCIM"), QStringLiteral("Fő utca 1.")},
                        {QStringLiteral("ELTHELYSZVIFIZ"), 0},
                        {QStringLiteral("NSZFIENGEDELY"), 0},
                        {QStringLiteral("HIANYVIFIZ"), 0},
                        {QStringLiteral("FELROHATO"), 0},
                        {QStringLiteral("POTLO"), 0}};
        // Overrides replace defaults key by key or add new columns; a QVariant() override stores
        // null, as insertLostAsset does for AKTIVALASDAT.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const QVariant v = it.value();
            // QDate overrides go through dateValue like the default dates, so every date is stored
            // in the same form; other values are stored as given.
            row.insert(it.key(), v.typeId() == QMetaType::QDate ? dateValue(v.toDate()) : v);
        }
        auto id = db().insert(QStringLiteral("DT_AVB"), row);
        EXPECT_TRUE(id.isOk()) << id.message().toStdString();
        return id ? int(*id) : -1;
    }

    /// A trade of an asset; headcount table I gets a row for it when `supported` is given.
    void insertTrade(int assetId, const QString &qualification, std::optional<bool> supported = std::nullopt,
                     int institution = kInstitution)
    {
        // Uses the same SZMCSOP_ID as insertHeadcount and insertTarget.
        ASSERT_OK(db().insert(QStringLiteral("DT_AVBOKJ"), {{QStringLiteral("INTEZM_ID"), institution},
                                                            {QStringLiteral("DT_AVB_ID"), assetId},
                                                            {QStringLiteral("OKJ_ID"), qualification},
                                                            {QStringLiteral("SZMCSOP_ID"), 7},
                                                            {QStringLiteral("SZAKMANEV"), QStringLiteral("Szakma ") + qualification}}));
        // With nullopt no DT_LETSZ row is written, as in insertLostAsset.
        if (supported)
            insertHeadcount(qualification, *supported, institution);
    }

    // A supported row gets TAM3 12 and VOLTTAMLETSZ 1; an unsupported one gets 0 in both.
    void insertHeadcount(const QString &qualification, bool supported, int institution = kInstitution)
    {
        ASSERT_OK(db().insert(QStringLiteral("DT_LETSZ"), {{QStringLiteral("INTEZM_ID"), institution},
                                                           {QStringLiteral("OKJ_ID"), qualification},
                                                           {QStringLiteral("SZMCSOP_ID"), 7},
                                                           {QStringLiteral("TAM3"), supported ? 12 : 0},
                                                           {QStringLiteral("VOLTTAMLETSZ"), supported ? 1 : 0}}));
    }

    /// A support target of a trade, ended on a date (or still running).
    void insertTarget(const QString &qualification, const QDate &ended, int institution = kInstitution)
    {
        // An invalid date, such as QDate(), stores MEGSZDAT as null.
        ASSERT_OK(db().insert(QStringLiteral("DT_KEPZSZAK"), {{QStringLiteral("INTEZM_ID"), institution},
                                                              {QStringLiteral("OKJ_ID"), qualification},
                                                              {QStringLiteral("SZMCSOP_ID"), 7},
                                                              {QStringLiteral("MEGSZDAT"), ended.isValid() ? dateValue(ended) : QVariant()}}));
    }

    // A failed open is recorded but does not stop the test; the controller is returned either way.
    std::unique_ptr<p1::AssetInspectionController> openWindow(p1::InspectionMode mode = p1::InspectionMode::OnSite)
    {
        auto w = std::make_unique<p1::AssetInspectionController>(mode, db(), session, dialogs, *module);
        w->setWindowOpener(&opener);
        const Status s = w->open();
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        return w;
    }

    /// Opens the window on an asset and starts editing it.
    std::unique_ptr<p1::AssetInspectionController> editAsset(int assetId, p1::InspectionMode mode = p1::InspectionMode::OnSite)
    {
        // If the asset cannot be found, the failure is recorded and edit runs on whatever row is
        // current.
        auto w = openWindow(mode);
        EXPECT_TRUE(w->dataset().locate(QStringLiteral("ID"), assetId));
        const Status s = w->edit();
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        return w;
    }

    // Reads past the controller's dataset, so the value is what the database holds. Returns a null
    // QVariant when the query fails.
    QVariant stored(int assetId, const QString &column)
    {
        auto v = db().scalar(QStringLiteral("select %1 from DT_AVB where ID=:Id").arg(column), {{QStringLiteral("Id"), assetId}});
        EXPECT_TRUE(v.isOk()) << v.message().toStdString();
        return v ? *v : QVariant();
    }

    const QDate projectStart{2008, 9, 1};
    const QDate lastActivation{2010, 6, 20};
    // Lies between projectStart and lastActivation, so a default asset is activated within the
    // project.
    const QDate activation{2009, 3, 2};
    // IDs of the two sites, set in SetUp; they stay 0 until then.
    int mainSite = 0;
    int otherSite = 0;
    Session session;
    RecordingDialogs dialogs;
    std::unique_ptr<p1::P1DataModule> module;
    ScriptedOpener opener;
};

} // namespace zorvat::test
