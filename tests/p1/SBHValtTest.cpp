/*
 * Tests SBHValt, a window over DT_BERHELY sites whose modify button writes a typed address to the
 * chosen site and to every DT_AVB asset linked to it through DT_BERHELY_ID. SetUp creates two
 * sites and four assets. One asset belongs to another institution but has the same receipt number
 * and site, so the tests can tell which rows move. Helpers read back every asset address and count
 * the assets that match their site. changeSite drives selection, typing and the button in the
 * order the window needs. windowCloseRequested is recorded in closeRequests to show whether the
 * window asked to close and with what result.
 */
#include "P1WindowTest.h"

#include <schemes/p1/SBHValt.h>

using namespace zorvat;
using namespace zorvat::p1;

namespace {

class SBHValtTest : public test::P1WindowTest {
protected:
    void SetUp() override
    {
        test::P1WindowTest::SetUp();
        site = insertSite(QStringLiteral("1"), QStringLiteral("3100"), QStringLiteral("Salgótarján"), QStringLiteral("Fő út 1."));
        otherSite = insertSite(QStringLiteral("2"), QStringLiteral("3100"), QStringLiteral("Salgótarján"), QStringLiteral("Ipari út 5."));
        // Builds the asset columns that link an asset to a site and give its own standing address,
        // which need not equal the site's.
        auto at = [](qint64 siteId, const char *postcode, const char *town, const char *address) {
            return QVariantMap{{QStringLiteral("DT_BERHELY_ID"), siteId},
                               {QStringLiteral("BHIRSZ"), QString::fromUtf8(postcode)},
                               {QStringLiteral("BHVAROS"), QString::fromUtf8(town)},
                               {QStringLiteral("BHCIM"), QString::fromUtf8(address)}};
        };
        insertAsset(QStringLiteral("AVB-1"), QStringLiteral("Esztergagép"), at(site, "3100", "Salgótarján", "Fő út 1."));
        // Standing elsewhere, but assigned to the site: moves with it too.
        insertAsset(QStringLiteral("AVB-2"), QStringLiteral("Marógép"), at(site, "3104", "Salgótarján", "Raktár u. 2."));
        insertAsset(QStringLiteral("AVB-3"), QStringLiteral("Hegesztő"), at(otherSite, "3100", "Salgótarján", "Ipari út 5."));
        // It has the same receipt and site id as the first asset, but the expectations require it
        // to stay at its old address.
        insertAsset(QStringLiteral("AVB-1"), QStringLiteral("Másik intézményé"), at(site, "3100", "Salgótarján", "Fő út 1."),
                    kOtherInstitution);
    }

    // Returns the new row's ID, which SetUp keeps in site and otherSite to link assets.
    qint64 insertSite(const QString &ordinal, const QString &postcode, const QString &town, const QString &address)
    {
        return insertRow(QStringLiteral("DT_BERHELY"), {{QStringLiteral("SORSZAM"), ordinal},
                                                        {QStringLiteral("IRSZ"), postcode},
                                                        {QStringLiteral("VAROS"), town},
                                                        {QStringLiteral("CIM"), address}});
    }

    std::unique_ptr<SBHValt> openWindow()
    {
        auto w = std::make_unique<SBHValt>(db(), session, dialogs);
        // It is connected before open so every close request is captured: true after a confirmed
        // modify, false after cancel.
        QObject::connect(w.get(), &forms::DataEntryController::windowCloseRequested, w.get(),
                         [this](bool accepted) { closeRequests << accepted; });
        Status s = w->open();
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        return w;
    }

    /// The address of every asset, by receipt and institution.
    QStringList addresses()
    {
        QStringList out;
        auto q = db().query(QStringLiteral("select INTEZM_ID, AVBSZAM, BHIRSZ, BHVAROS, BHCIM from DT_AVB order by INTEZM_ID, AVBSZAM"));
        EXPECT_TRUE(q.isOk());
        // A failed query returns an empty list, so the comparison fails rather than reading from
        // an invalid query.
        if (!q)
            return out;
        QSqlQuery query = std::move(q).value();
        while (query.next())
            out << QStringLiteral("%1 %2: %3 %4, %5")
                       .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString().trimmed(),
                            query.value(3).toString(), query.value(4).toString());
        return out;
    }

    /// Assets of the institution standing at their declared site, field by field.
    int atDeclaredSite()
    {
        // Before the change this is 2 (AVB-1 at site, AVB-3 at otherSite). After the move AVB-2
        // also matches, giving 3.
        return scalar(QStringLiteral("select count(*) from DT_AVB A join DT_BERHELY B on B.ID=A.DT_BERHELY_ID "
                                     "where A.INTEZM_ID=:Id and B.IRSZ=A.BHIRSZ and B.VAROS=A.BHVAROS and B.CIM=A.BHCIM"),
                      {{QStringLiteral("Id"), kInstitution}})
            .toInt();
    }

    /// Chooses the site, types its new address and presses "Módosít".
    Status changeSite(SBHValt &w)
    {
        // Row 0 is taken to be the site, since the tests then expect its CIM to change.
        EXPECT_TRUE(w.moveTo(0));
        EXPECT_FALSE(w.isEnabled(SBHValt::modifyButton)); // nothing typed yet
        // The first failing setEditorValue is returned at once and the button is not pressed.
        for (const auto &[field, value] : {std::pair{"IRSZ", "3104"}, std::pair{"VAROS", "Salgótarján"}, std::pair{"CIM", "Kossuth út 10."}})
            if (Status s = w.setEditorValue(QString::fromLatin1(field), QString::fromUtf8(value)); !s)
                return s;
        EXPECT_TRUE(w.isEditing()); // typing started the edit
        EXPECT_TRUE(w.isEnabled(SBHValt::modifyButton));
        // Returns the button's own status; when the answer is No this is still OK, although
        // nothing is written.
        return w.trigger(SBHValt::modifyButton);
    }

    qint64 site = -1;
    qint64 otherSite = -1;
    QList<bool> closeRequests;
};

TEST_P(SBHValtTest, TheSiteAndEveryAssetAssignedToItMoveTogether)
{
    const QStringList before = addresses();
    auto w = openWindow();
    EXPECT_EQ(w->dataset().rowCount(), 2);
    EXPECT_FALSE(w->isInsertAllowed());
    EXPECT_FALSE(w->isDeleteAllowed());

    // No: nothing changes, the typed address stays in the editors.
    dialogs.answers = {Answer::No};
    // The only queued answer is No, so the confirmation is declined and changeSite still reports
    // success.
    ASSERT_OK(changeSite(*w));
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Biztos, hogy módosítja a helyszínt és átvezeti az összes kapcsolódó eszközön?")});
    EXPECT_TRUE(w->isEditing());
    EXPECT_EQ(w->value(QStringLiteral("CIM")).toString(), QStringLiteral("Kossuth út 10."));
    EXPECT_EQ(addresses(), before);
    EXPECT_TRUE(closeRequests.isEmpty());

    dialogs.answers = {Answer::Yes};
    // The typed address is still in the editors, so pressing again with Yes moves the site and
    // both assets linked to it, then asks to close as accepted.
    ASSERT_OK(w->trigger(SBHValt::modifyButton));
    EXPECT_EQ(closeRequests, QList<bool>{true});
    EXPECT_EQ(scalar(QStringLiteral("select CIM from DT_BERHELY where ID=:Id"), {{QStringLiteral("Id"), site}}).toString(),
              QStringLiteral("Kossuth út 10."));
    EXPECT_EQ(addresses(), (QStringList{QStringLiteral("7 AVB-1: 3104 Salgótarján, Kossuth út 10."),
                                        QStringLiteral("7 AVB-2: 3104 Salgótarján, Kossuth út 10."),
                                        QStringLiteral("7 AVB-3: 3100 Salgótarján, Ipari út 5."),
                                        QStringLiteral("8 AVB-1: 3100 Salgótarján, Fő út 1.")}));
    EXPECT_EQ(atDeclaredSite(), 3);
}

TEST_P(SBHValtTest, AFailureLeavesTheSiteAndItsAssetsAsTheyWere)
{
    const QStringList before = addresses();
    auto w = openWindow();
    // The assets cannot be moved: the site must not change either.
    ASSERT_OK(db().executeRaw(QStringLiteral("alter table DT_AVB rename to DT_AVB_KI")));
    Status s = changeSite(*w);
    // The table is renamed back before any check, so the later reads and the retry see it again.
    ASSERT_OK(db().executeRaw(QStringLiteral("alter table DT_AVB_KI rename to DT_AVB")));
    EXPECT_FALSE(s.isOk());
    EXPECT_TRUE(closeRequests.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select CIM from DT_BERHELY where ID=:Id"), {{QStringLiteral("Id"), site}}).toString(),
              QStringLiteral("Fő út 1."));
    EXPECT_EQ(addresses(), before);
    // Still editing the site with the typed address: trying again works.
    ASSERT_TRUE(w->isEditing());
    EXPECT_EQ(w->value(QStringLiteral("CIM")).toString(), QStringLiteral("Kossuth út 10."));
    // The retry uses the address still in the editors and ends with all three of the institution's
    // assets at their site.
    ASSERT_OK(w->trigger(SBHValt::modifyButton));
    EXPECT_EQ(atDeclaredSite(), 3);
}

TEST_P(SBHValtTest, CancelDiscardsTheTypedAddress)
{
    auto w = openWindow();
    ASSERT_OK(w->setEditorValue(QStringLiteral("VAROS"), QStringLiteral("Pásztó")));
    // Cancel asks no question, saves nothing and requests a close with false; requestClose then
    // returns true.
    ASSERT_OK(w->trigger(SBHValt::cancelButton));
    EXPECT_EQ(closeRequests, QList<bool>{false});
    EXPECT_TRUE(w->requestClose());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from DT_BERHELY where VAROS='Pásztó'")).toInt(), 0);
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

ZORVAT_INSTANTIATE_ENGINES(SBHValtTest);

} // namespace
