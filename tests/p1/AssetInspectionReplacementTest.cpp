/*
 * Tests how the asset inspection window links a lost asset marked shortage::replaced to a
 * replacement asset, flagged by POTLO and stored in POTLOAVB_ID. A replacement is made through
 * newReplacementAction, which shows the replacement window through the fixture's ScriptedOpener,
 * or is chosen from the POTLOAVB_ID lookup. The tests follow the link through posting, cancelling,
 * clearing the link, deleting the replacement and the choices offered. Each checks DT_AVB and
 * DT_AVBOKJ directly rather than through the window. Failures are forced by dropping DT_AVBOKJ,
 * after which trade rows can be neither written nor deleted.
 */
#include "AssetInspectionFixture.h"

#include <schemes/p1/AssetInspectionReplacementController.h>
#include <schemes/p1/P1Codes.h>

using namespace zorvat;
using namespace zorvat::p1;
using test::AssetInspectionTest;
namespace page = zorvat::p1::assetInspection;

namespace {

// The message expected when newReplacementAction is triggered outside an edit.
const QString kNotEditing = QStringLiteral("Csak már rögzített eszközre és eszköz módosításkor használható!");
// The question expected once for each post that clears a stored link to a replacement.
const QString kDeleteQuestion = QStringLiteral("Megszűnt a hiánypótlás, törölni kell a pótló eszközt. Törlődjön automatikusan?");

class AssetReplacementTest : public AssetInspectionTest {
protected:
    /// An asset of three pieces lost and to be replaced, at the other site, booked as a
    /// low-value item, without activation date, serving two trades.
    int insertLostAsset()
    {
        // Each override differs from the insertAsset defaults, so values copied into a replacement
        // can be told apart from defaults: other site, own address, FOKSZLA5 instead of FOKSZLA1,
        // three pieces, no activation date.
        const int id = insertAsset(QStringLiteral("AB/10"), {{QStringLiteral("DT_BERHELY_ID"), otherSite},
                                                             {QStringLiteral("BHCIM"), QStringLiteral("Rákóczi út 12.")},
                                                             {QStringLiteral("FOKSZLA1"), 0},
                                                             {QStringLiteral("FOKSZLA5"), 1},
                                                             {QStringLiteral("ESZKMENNY1DB"), 0},
                                                             {QStringLiteral("MENNYISEG"), 3},
                                                             {QStringLiteral("BRERTEK"), 300000.0},
                                                             {QStringLiteral("TELJFIGYERTEK"), 300000.0},
                                                             {QStringLiteral("MEGJEGYZES"), QStringLiteral("3db")},
                                                             {QStringLiteral("ELTELT5EV"), 1},
                                                             {QStringLiteral("AKTIVALASDAT"), QVariant()},
                                                             {QStringLiteral("ESZKHIANY_ID"), shortage::replaced}});
        // Written without a supported flag, so no headcount rows exist for these trades.
        insertTrade(id, QStringLiteral("33 5211 01"));
        insertTrade(id, QStringLiteral("31 5211 09"));
        return id;
    }

    /// What the inspector types into the replacement window before "Rendben".
    void typeReplacement(forms::DataEntryController &w)
    {
        // The typed name later shows up in the lost asset's replacementNameField.
        for (const auto &[field, value] : {std::pair{"AVBSZAM", "AB/10P"}, std::pair{"ESZKOZNEV", "Esztergagép (új)"},
                                           std::pair{"TIPUS", "EU-450"}, std::pair{"GYSZAM", "SN-99"},
                                           std::pair{"LELTSZAM", "L-10P"}})
            EXPECT_OK(w.setEditorValue(QString::fromLatin1(field), QString::fromUtf8(value)));
    }

    // Binds id to the :Id parameter of the given count query.
    int countOf(const QString &sql, int id) { return int(count(sql, {{QStringLiteral("Id"), id}})); }
};

TEST_P(AssetReplacementTest, ANewReplacementTakesOverTheLostAssetsDataAndTrades)
{
    const int lost = insertLostAsset();
    // A third trade on another asset; the replacement gets only the lost asset's two trades, not
    // three.
    insertTrade(insertAsset(QStringLiteral("AB/11")), QStringLiteral("54 5211 02")); // another asset's trade
    auto w = openWindow();
    ASSERT_TRUE(w->dataset().locate(QStringLiteral("ID"), lost));

    // Outside an edit nothing is created.
    EXPECT_EQ(w->trigger(page::newReplacementAction).message(), kNotEditing);
    EXPECT_EQ(opener.shown, 0);

    ASSERT_OK(w->edit());
    // An unposted change; the replacement must start with Szentes, taken from the edited row
    // rather than the stored town.
    ASSERT_OK(w->setEditorValue(QStringLiteral("BHVAROS"), QStringLiteral("Szentes"))); // still being edited
    opener.script = [&](forms::DataEntryController &r) {
        EXPECT_EQ(r.declaration().caption, QStringLiteral("Pótló eszköz alapadatai"));
        // The replacement window opens already inserting a new row.
        ASSERT_EQ(r.state(), db::DatasetState::Insert);
        // Location and booking come from the lost asset, and shortage fields start at zero.
        // AKTIVALASDAT is lastActivation from the master row because the lost asset has none.
        const QVariantMap starts{{"DT_BERHELY_ID", otherSite},      {"BHIRSZ", QStringLiteral("1234")},
                                 {"BHVAROS", QStringLiteral("Szentes")}, {"BHCIM", QStringLiteral("Rákóczi út 12.")},
                                 {"FOKSZLA1", false},                {"FOKSZLA5", true},
                                 {"FOKSZLAMAS", false},              {"POTLO", true},
                                 {"DT_MUSZAKIALL_ID", code::conditionDefault}, {"HIANYMENNYISEG", 0},
                                 {"HIANYBRERTEK", 0.0},              {"BRERTEK", 300000.0},
                                 {"MENNYISEG", 3},                   {"ELTELT5EV", true},
                                 {"AKTIVALASDAT", lastActivation},   {"INTEZM_ID", kInstitution}};
        for (auto it = starts.cbegin(); it != starts.cend(); ++it)
            EXPECT_EQ(r.value(it.key()), it.value()) << it.key().toStdString();
        // Copied value, quantity and activation fields are shown but cannot be changed.
        for (const char *shown : {"BRERTEK", "MENNYISEG", "AKTIVALASDAT", "ELTELT5EV"})
            EXPECT_FALSE(r.isEditable(QString::fromLatin1(shown))) << shown;
        typeReplacement(r);
        // Only Yes to "Minden adat megfelelő?" saves.
        dialogs.answers = {Answer::No, Answer::Cancel, Answer::Yes};
        for (int i = 0; i < 3; ++i)
            ASSERT_OK(r.trigger(AssetInspectionReplacementController::okAction));
        EXPECT_EQ(dialogs.questions.count(QStringLiteral("Minden adat megfelelő?")), 3);
    };
    ASSERT_OK(w->trigger(page::newReplacementAction));

    // The lost asset has POTLO 0, so the largest POTLO=1 ID is the new replacement, and the next
    // check confirms it is the only one.
    const int replacement = count(QStringLiteral("select max(ID) from DT_AVB where POTLO=1"));
    ASSERT_GT(replacement, lost);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_AVB where POTLO=1")), 1);
    // Linked while the lost asset is still being edited, and the inspector reminded.
    EXPECT_EQ(w->state(), db::DatasetState::Edit);
    EXPECT_EQ(w->value(QStringLiteral("POTLOAVB_ID")).toInt(), replacement);
    EXPECT_EQ(w->value(page::replacementNameField).toString(), QStringLiteral("Esztergagép (új)"));
    EXPECT_EQ(dialogs.informations, QStringList{QStringLiteral("Ne feledje, hogy a pótló eszközt ugyanúgy végig kell majd ellenőríznie!")});

    // AKTIVALASDAT is compared through dateValue and every value as text, so the check does not
    // depend on how the engine returns types.
    const QVariantMap saved{{"INTEZM_ID", kInstitution}, {"AVBSZAM", QStringLiteral("AB/10P")}, {"ESZKOZNEV", QStringLiteral("Esztergagép (új)")},
                            {"TIPUS", QStringLiteral("EU-450")}, {"GYSZAM", QStringLiteral("SN-99")}, {"LELTSZAM", QStringLiteral("L-10P")},
                            {"POTLO", 1}, {"ESZKMENNY1DB", 0}, {"TELJFIGY", 1}, {"TELJFIGYERTEK", 300000.0}, {"BRERTEK", 300000.0},
                            {"MENNYISEG", 3}, {"DT_MUSZAKIALL_ID", code::conditionDefault}, {"AKTIVALASDAT", dateValue(lastActivation)}};
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        EXPECT_EQ(stored(replacement, it.key()).toString(), it.value().toString()) << it.key().toStdString();
    // The trades are copied with keys of their own; the lost asset keeps its rows.
    EXPECT_EQ(countOf(QStringLiteral("select count(*) from DT_AVBOKJ where DT_AVB_ID=:Id"), replacement), 2);
    EXPECT_EQ(countOf(QStringLiteral("select count(*) from DT_AVBOKJ where DT_AVB_ID=:Id"), lost), 2);
    // Pairs trades by OKJ_ID with differing IDs; 2 pairs mean both trades were copied under new
    // keys for institution 7.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_AVBOKJ R join DT_AVBOKJ L on L.OKJ_ID=R.OKJ_ID "
                                   "where R.DT_AVB_ID=:New and L.DT_AVB_ID=:Old and R.ID<>L.ID and R.INTEZM_ID=7"),
                    {{QStringLiteral("New"), replacement}, {QStringLiteral("Old"), lost}}),
              2);

    ASSERT_OK(w->post());
    EXPECT_EQ(stored(lost, QStringLiteral("POTLOAVB_ID")).toInt(), replacement);
    // Three rows: the lost asset, AB/11 and the new replacement.
    EXPECT_EQ(w->dataset().rowCount(), 3); // the replacement is listed with the others
    EXPECT_EQ(w->value(QStringLiteral("ID")).toInt(), lost);
}

TEST_P(AssetReplacementTest, AReplacementMadeInACancelledEditIsListedUnlinked)
{
    const int lost = insertLostAsset();
    auto w = editAsset(lost);
    opener.script = [&](forms::DataEntryController &r) {
        typeReplacement(r);
        ASSERT_OK(r.trigger(AssetInspectionReplacementController::okAction));
    };
    ASSERT_OK(w->trigger(page::newReplacementAction));
    // Cancelling drops only the link. The replacement was already stored when its window saved, so
    // it stays listed.
    w->cancel();
    EXPECT_TRUE(stored(lost, QStringLiteral("POTLOAVB_ID")).isNull());
    ASSERT_EQ(w->dataset().rowCount(), 2);
    EXPECT_EQ(w->value(QStringLiteral("ID")).toInt(), lost);
    // It can be linked now, from the list of candidates.
    ASSERT_OK(w->edit());
    // Only one POTLO=1 row exists here, so the largest ID is the replacement made above.
    const int replacement = count(QStringLiteral("select max(ID) from DT_AVB where POTLO=1"));
    ASSERT_OK(w->setEditorValue(QStringLiteral("POTLOAVB_ID"), replacement));
    ASSERT_OK(w->post());
    EXPECT_EQ(stored(lost, QStringLiteral("POTLOAVB_ID")).toInt(), replacement);
}

TEST_P(AssetReplacementTest, CancellingTheReplacementWindowCreatesNothing)
{
    const int lost = insertLostAsset();
    auto w = editAsset(lost);
    // First closed through cancelAction, then without any action, which the opener treats as the
    // window's close button.
    for (const bool viaButton : {true, false}) {
        opener.script = [&](forms::DataEntryController &r) {
            typeReplacement(r);
            if (viaButton)
                ASSERT_OK(r.trigger(AssetInspectionReplacementController::cancelAction));
        };
        ASSERT_OK(w->trigger(page::newReplacementAction));
    }
    // Only the lost asset remains in DT_AVB after both rounds.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_AVB")), 1);
    EXPECT_TRUE(w->value(QStringLiteral("POTLOAVB_ID")).isNull());
    EXPECT_TRUE(dialogs.informations.isEmpty());
}

TEST_P(AssetReplacementTest, RemovingTheLinkOffersToDeleteTheFormerReplacement)
{
    const struct {
        const char *name;
        Answer answer;
        bool deleted;
    } cases[] = {{"yes: deleted with its trades", Answer::Yes, true},
                 {"no: kept", Answer::No, false},
                 {"cancel: kept", Answer::Cancel, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty tables, clearing trades before assets.
        for (const char *table : {"DT_AVBOKJ", "DT_AVB"})
            ASSERT_OK(db().execute(QStringLiteral("delete from %1").arg(QLatin1String(table))));
        const int lost = insertLostAsset();
        const int replacement = insertAsset(QStringLiteral("AB/10P"), {{QStringLiteral("POTLO"), 1}});
        insertTrade(replacement, QStringLiteral("33 5211 01"));
        ASSERT_OK(db().execute(QStringLiteral("update DT_AVB set POTLOAVB_ID=:P where ID=:Id"),
                               {{QStringLiteral("P"), replacement}, {QStringLiteral("Id"), lost}}));
        auto w = editAsset(lost);
        // Clears the link that editAsset loaded.
        ASSERT_OK(w->setEditorValue(QStringLiteral("POTLOAVB_ID"), QVariant()));
        dialogs.questions.clear();
        dialogs.answers = {c.answer};
        ASSERT_OK(w->post());
        EXPECT_EQ(dialogs.questions, QStringList{kDeleteQuestion});
        // The link is cleared whatever the answer; only deleting the replacement depends on Yes.
        EXPECT_TRUE(stored(lost, QStringLiteral("POTLOAVB_ID")).isNull());
        EXPECT_EQ(countOf(QStringLiteral("select count(*) from DT_AVB where ID=:Id"), replacement), c.deleted ? 0 : 1);
        EXPECT_EQ(countOf(QStringLiteral("select count(*) from DT_AVBOKJ where DT_AVB_ID=:Id"), replacement), c.deleted ? 0 : 1);
        // After a deletion only the lost asset is listed; otherwise the replacement is too.
        EXPECT_EQ(w->dataset().rowCount(), c.deleted ? 1 : 2);
        // Saving again without a change asks nothing.
        dialogs.questions.clear();
        // The link was already empty when this edit started, so posting asks nothing.
        ASSERT_OK(w->edit());
        ASSERT_OK(w->post());
        EXPECT_TRUE(dialogs.questions.isEmpty());
    }
}

TEST_P(AssetReplacementTest, AFailedDeletionOfTheFormerReplacementIsReportedAndLeavesItWhole)
{
    const int lost = insertLostAsset();
    const int replacement = insertAsset(QStringLiteral("AB/10P"), {{QStringLiteral("POTLO"), 1}});
    insertTrade(replacement, QStringLiteral("33 5211 01"));
    ASSERT_OK(db().execute(QStringLiteral("update DT_AVB set POTLOAVB_ID=:P where ID=:Id"),
                           {{QStringLiteral("P"), replacement}, {QStringLiteral("Id"), lost}}));
    auto w = editAsset(lost);
    ASSERT_OK(w->setEditorValue(QStringLiteral("POTLOAVB_ID"), QVariant()));
    // The trades cannot be deleted: the replacement must stay, trades and all.
    ASSERT_OK(db().executeRaw(QStringLiteral("drop table DT_AVBOKJ")));
    dialogs.answers = {Answer::Yes};
    const Status posted = w->post();
    // The post reports the failed deletion, yet the lost asset's cleared link is stored, as the
    // next checks show.
    EXPECT_TRUE(posted.message().startsWith(QStringLiteral("A pótló eszköz törlése nem sikerült"))) << posted.message().toStdString();
    EXPECT_EQ(w->state(), db::DatasetState::Browse); // the asset itself was saved
    EXPECT_TRUE(stored(lost, QStringLiteral("POTLOAVB_ID")).isNull());
    EXPECT_EQ(countOf(QStringLiteral("select count(*) from DT_AVB where ID=:Id"), replacement), 1);
}

TEST_P(AssetReplacementTest, OnlyReplacementsAreDeletedAndTheyTakeTheirTradesAndLinkAlong)
{
    const int lost = insertLostAsset();
    const int replacement = insertAsset(QStringLiteral("AB/10P"), {{QStringLiteral("POTLO"), 1}});
    insertTrade(replacement, QStringLiteral("33 5211 01"));
    ASSERT_OK(db().execute(QStringLiteral("update DT_AVB set POTLOAVB_ID=:P where ID=:Id"),
                           {{QStringLiteral("P"), replacement}, {QStringLiteral("Id"), lost}}));
    auto w = openWindow();
    ASSERT_TRUE(w->dataset().locate(QStringLiteral("ID"), lost));
    // A non-replacement is refused before any question is asked.
    EXPECT_EQ(w->remove().message(), QStringLiteral("Csak pótló eszköz állománybavételi bizonylata törölhető!"));
    EXPECT_TRUE(dialogs.questions.isEmpty());

    ASSERT_TRUE(w->dataset().locate(QStringLiteral("ID"), replacement));
    dialogs.answers = {Answer::Yes};
    // Deleting the replacement also removes its trade and clears the lost asset's link, while the
    // lost asset's own two trades stay.
    ASSERT_OK(w->remove());
    EXPECT_EQ(countOf(QStringLiteral("select count(*) from DT_AVB where ID=:Id"), replacement), 0);
    EXPECT_EQ(countOf(QStringLiteral("select count(*) from DT_AVBOKJ where DT_AVB_ID=:Id"), replacement), 0);
    EXPECT_EQ(countOf(QStringLiteral("select count(*) from DT_AVBOKJ where DT_AVB_ID=:Id"), lost), 2);
    EXPECT_TRUE(stored(lost, QStringLiteral("POTLOAVB_ID")).isNull());
    // The list shows the lost asset as stored: editing it no longer remembers a link.
    ASSERT_TRUE(w->dataset().locate(QStringLiteral("ID"), lost));
    // The list is refreshed, so the lost asset shows the stored null link and a new edit starts
    // with no replacement remembered.
    EXPECT_TRUE(w->value(QStringLiteral("POTLOAVB_ID")).isNull());
    ASSERT_OK(w->edit());
    EXPECT_TRUE(w->replacementAtEditStart().isNull());
}

TEST_P(AssetReplacementTest, AFailedDeleteOfAReplacementChangesNothing)
{
    const int lost = insertLostAsset();
    const int replacement = insertAsset(QStringLiteral("AB/10P"), {{QStringLiteral("POTLO"), 1}});
    ASSERT_OK(db().execute(QStringLiteral("update DT_AVB set POTLOAVB_ID=:P where ID=:Id"),
                           {{QStringLiteral("P"), replacement}, {QStringLiteral("Id"), lost}}));
    auto w = openWindow();
    ASSERT_TRUE(w->dataset().locate(QStringLiteral("ID"), replacement));
    // With trades undeletable, removing the replacement fails and the checks below show nothing
    // changed.
    ASSERT_OK(db().executeRaw(QStringLiteral("drop table DT_AVBOKJ")));
    dialogs.answers = {Answer::Yes};
    EXPECT_FALSE(w->remove().isOk());
    EXPECT_EQ(countOf(QStringLiteral("select count(*) from DT_AVB where ID=:Id"), replacement), 1);
    EXPECT_EQ(stored(lost, QStringLiteral("POTLOAVB_ID")).toInt(), replacement);
    // Both rows stay listed after the failed remove.
    EXPECT_EQ(w->dataset().rowCount(), 2);
}

TEST_P(AssetReplacementTest, AReplacementLinkedToAnotherAssetIsNotOffered)
{
    const int lost = insertLostAsset();
    // A replacement flag never set is no replacement: its link counts.
    ASSERT_OK(db().execute(QStringLiteral("update DT_AVB set POTLO=null where ID=:Id"), {{QStringLiteral("Id"), lost}}));
    // A second lost asset, so a replacement already taken by lost must not be offered to it.
    const int other = insertAsset(QStringLiteral("AB/20"), {{QStringLiteral("ESZKHIANY_ID"), shortage::replaced}});
    const int linked = insertAsset(QStringLiteral("AB/10P"), {{QStringLiteral("POTLO"), 1}});
    const int free = insertAsset(QStringLiteral("AB/30P"), {{QStringLiteral("POTLO"), 1}});
    ASSERT_OK(db().execute(QStringLiteral("update DT_AVB set POTLOAVB_ID=:P where ID=:Id"),
                           {{QStringLiteral("P"), linked}, {QStringLiteral("Id"), lost}}));
    const struct {
        const char *name;
        int asset;
        QList<int> offered;
    } cases[] = {{"the asset it is linked to", lost, {linked, free}}, {"another asset", other, {free}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = editAsset(c.asset);
        db::Dataset *list = w->lookupDataset(page::replacementLookup);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->rowCount(), 2); // every replacement is listed, for showing a stored link
        QList<int> offered;
        // Each row of the lookup is tested with isChoiceOffered, and the IDs of offered rows are
        // collected in list order.
        for (int row = 0; row < list->rowCount(); ++row)
            if (w->isChoiceOffered(QStringLiteral("POTLOAVB_ID"), row))
                offered << list->row(row).value(QStringLiteral("ID")).toInt();
        EXPECT_EQ(offered, c.offered);
        const Status chosen = w->setEditorValue(QStringLiteral("POTLOAVB_ID"), linked);
        // Choosing the taken replacement succeeds only where it is offered.
        EXPECT_EQ(chosen.isOk(), c.offered.contains(linked)) << chosen.message().toStdString();
        // The free replacement can be chosen in both cases.
        ASSERT_OK(w->setEditorValue(QStringLiteral("POTLOAVB_ID"), free));
        // Cancelling leaves nothing stored for the next case.
        w->cancel();
    }
}

ZORVAT_INSTANTIATE_ENGINES(AssetReplacementTest);

} // namespace
