/*
 * Tests the trades attached to an asset under inspection: whether the asset counts as
 * trade-supported given headcount rows, when the trades action may open its window, how a trade
 * added through that window feeds the asset's goal fields, what a new trade row needs before it
 * posts, and how the qualification lookup is ordered. The AssetInspectionTest fixture supplies the
 * database, the session flags, the dialogs and an opener whose script runs against the window the
 * action opens and whose shown counter records openings. Cases inside one test share one database,
 * so a test that loops clears the tables it filled and sets the session flags each round.
 */
#include "AssetInspectionFixture.h"

#include <schemes/p1/AssetInspectionTradesController.h>
#include <schemes/p1/P1Codes.h>

using namespace zorvat;
using namespace zorvat::p1;
using test::AssetInspectionTest;
namespace page = zorvat::p1::assetInspection;

namespace {

using AssetTradesTest = AssetInspectionTest;

// Each case builds a fresh asset with the listed trades and checks that the free function and the
// edit window agree. The cases expect true with no trades, with a trade that has no headcount
// entry, or when any trade is supported, and false only when every trade's headcount is
// unsupported.
TEST_P(AssetTradesTest, TradeSupportDependsOnTheHeadcountsOfTheAssetsQualifications)
{
    const struct {
        const char *name;
        QList<std::pair<const char *, std::optional<bool>>> trades; // qualification, supported headcount
        bool supported;
    } cases[] = {
        {"no trades", {}, true},
        {"trade not in the headcount table", {{"33 5211 01", std::nullopt}}, true},
        {"trade without supported headcount", {{"33 5211 01", false}}, false},
        {"one of two trades supported", {{"33 5211 01", false}, {"31 5211 09", true}}, true},
        {"both unsupported", {{"33 5211 01", false}, {"31 5211 09", false}}, false},
    };
    // n numbers the assets AB/1, AB/2 and so on, so every case gets an asset code of its own.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int id = insertAsset(QStringLiteral("AB/%1").arg(++n));
        for (const auto &[qualification, supported] : c.trades)
            insertTrade(id, QString::fromLatin1(qualification), supported);
        // Another institution's headcount of the same trade does not count.
        insertHeadcount(QStringLiteral("33 5211 01"), true, kInstitution + 1);
        // The result is status-wrapped, so ASSERT_OK must pass before it is dereferenced below.
        auto supported = isTradeSupported(db(), kInstitution, id);
        ASSERT_OK(supported);
        EXPECT_EQ(*supported, c.supported);
        auto w = editAsset(id);
        EXPECT_EQ(w->isTradeSupported(), c.supported);
        // The edit is cancelled before the tables are emptied, so the next case starts with no
        // pending edit on this asset.
        w->cancel();
        // Trades and headcount rows are deleted so earlier cases cannot leak into later ones; the
        // assets stay, which is why each case inserts its own under a new code.
        for (const char *table : {"DT_AVBOKJ", "DT_LETSZ"})
            ASSERT_OK(db().execute(QStringLiteral("delete from %1").arg(QLatin1String(table))));
    }
}

// With no edit in progress the action refuses with a message and opens nothing; with is2005 set,
// even an edited asset has the action disabled and triggering it fails, again with nothing shown.
TEST_P(AssetTradesTest, TheTradesWindowOpensOnlyWhileAnAssetIsEditedAndNotForContractsOf2005)
{
    const int id = insertAsset(QStringLiteral("AB/1"));
    {
        // The window lives in its own block, so it is destroyed before the edit window below is
        // opened.
        auto w = openWindow();
        EXPECT_EQ(w->trigger(page::tradesAction).message(),
                  QStringLiteral("Csak már rögzített eszközre és eszköz módosításkor használható!"));
        EXPECT_EQ(opener.shown, 0);
    }
    session.flags.is2005 = true;
    auto w = editAsset(id);
    // The disabled state and a direct trigger are both checked, so neither path can open the
    // window.
    EXPECT_FALSE(w->isEnabled(page::tradesAction));
    EXPECT_FALSE(w->trigger(page::tradesAction).isOk());
    EXPECT_EQ(opener.shown, 0);
}

// The trade's headcount is unsupported and its target carries an end date; the second target, with
// a null date, belongs to another trade and must not affect the result.
TEST_P(AssetTradesTest, TradesAddedToAnEditedAssetDecideItsRelationToTheGoal)
{
    const QString trade = QStringLiteral("33 5211 01");
    insertHeadcount(trade, false);
    insertTarget(trade, QDate(2010, 9, 1));
    insertTarget(QStringLiteral("54 5211 02"), QDate());
    const int id = insertAsset(QStringLiteral("AB/1"));
    auto w = editAsset(id);
    // Setting ELOTALALT makes the window fill DT_SZKHASZN_ID with code::usedAsIntended, the
    // starting point that the added trade later changes.
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELOTALALT"), true));
    EXPECT_EQ(w->value(QStringLiteral("DT_SZKHASZN_ID")).toInt(), code::usedAsIntended);

    // The script runs when the trades action opens its window: it appends a row that comes already
    // linked to the asset, picks the qualification and posts.
    opener.script = [&](forms::DataEntryController &t) {
        EXPECT_EQ(t.declaration().caption, QStringLiteral("Eszköz AB/1 - Szakma/szakmacsoport részletezés"));
        ASSERT_OK(t.append());
        EXPECT_EQ(t.value(QStringLiteral("DT_AVB_ID")).toInt(), id);
        // The qualification brings its trade group and name from the register.
        ASSERT_OK(t.setEditorValue(QStringLiteral("OKJ_ID"), trade));
        EXPECT_FALSE(t.value(QStringLiteral("SZMCSOP_ID")).isNull());
        EXPECT_FALSE(t.value(QStringLiteral("SZAKMANEV")).toString().isEmpty());
        ASSERT_OK(t.post());
        EXPECT_EQ(t.value(QStringLiteral("OKJ")).toString(), trade);
    };
    // The count right after the trigger expects exactly the row the script posted for this asset.
    ASSERT_OK(w->trigger(page::tradesAction));
    EXPECT_EQ(count(QStringLiteral("select count(*) from DT_AVBOKJ where DT_AVB_ID=:Id"), {{QStringLiteral("Id"), id}}), 1);
    // The new trade had no supported headcount: the goal ended, attributably, since the target's end.
    EXPECT_FALSE(w->isTradeSupported());
    // Choosing code::targetEnded sets FELROHATO and copies the trade's target end date, the one
    // given to insertTarget above, into FELROHATODAT.
    ASSERT_OK(w->setEditorValue(QStringLiteral("DT_SZKHASZN_ID"), code::targetEnded));
    EXPECT_TRUE(w->value(QStringLiteral("FELROHATO")).toBool());
    EXPECT_EQ(w->value(QStringLiteral("FELROHATODAT")).toDate(), QDate(2010, 9, 1));
}

// A stored trade with a qualification is opened for edit: normally OKJ_ID is enabled and kept, but
// under isSZFP4 it is disabled and cleared. A new row with only a typed name is refused with the
// case's message, and adding trade group 7 is enough only under SZFP, where OKJ then shows "(7)".
TEST_P(AssetTradesTest, ATradeNeedsAQualificationOrWhereNoneIsAllowedATradeGroup)
{
    const int id = insertAsset(QStringLiteral("AB/1"));
    const struct {
        const char *name;
        bool szfp;
        bool qualificationEnabled;
        const char *emptyMessage;
    } cases[] = {{"qualifications", false, true, "Szakma kitöltése kötelező!"},
                 {"SZFP contract: trade groups only", true, false, "Szakma/szakmacsoport kitöltése kötelező!"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        session.flags.isSZFP4 = c.szfp;
        // Emptying the table leaves exactly the one inserted trade for this case.
        ASSERT_OK(db().execute(QStringLiteral("delete from DT_AVBOKJ")));
        insertTrade(id, QStringLiteral("33 5211 01"));
        // The controller is built directly rather than through the trades action, from the asset
        // id and a caption text.
        AssetInspectionTradesController t(id, QStringLiteral("Eszterga"), db(), session, dialogs);
        ASSERT_OK(t.open());
        // At the start of an edit a qualification that may not be given is dropped.
        ASSERT_OK(t.edit());
        EXPECT_EQ(t.isEnabled(QStringLiteral("OKJ_ID")), c.qualificationEnabled);
        EXPECT_EQ(t.value(QStringLiteral("OKJ_ID")).isNull(), !c.qualificationEnabled);
        // Cancelling discards the edit, so the dropped qualification is never written back.
        t.cancel();

        ASSERT_OK(t.append());
        ASSERT_OK(t.setEditorValue(QStringLiteral("SZAKMANEV"), QStringLiteral("Saját név")));
        EXPECT_EQ(t.post().message(), QString::fromUtf8(c.emptyMessage));
        // A typed name must survive choosing a group, unlike the next test, where an empty name is
        // filled from the group.
        ASSERT_OK(t.setEditorValue(QStringLiteral("SZMCSOP_ID"), 7));
        EXPECT_EQ(t.value(QStringLiteral("SZAKMANEV")).toString(), QStringLiteral("Saját név")); // a typed name stays
        // With qualifications enabled a group alone is not enough, so the same message returns and
        // the row is cancelled before the next case.
        if (c.qualificationEnabled) {
            EXPECT_EQ(t.post().message(), QString::fromUtf8(c.emptyMessage));
            t.cancel();
            continue;
        }
        ASSERT_OK(t.post());
        EXPECT_EQ(t.value(QStringLiteral("OKJ")).toString(), QStringLiteral("(7)"));
    }
}

// With no name typed, choosing group 7 fills SZAKMANEV with that group's NEV, read here straight
// from SZMCSOP.
TEST_P(AssetTradesTest, ATradeGroupNamesAnUnnamedTrade)
{
    const int id = insertAsset(QStringLiteral("AB/1"));
    AssetInspectionTradesController t(id, QStringLiteral("Eszterga"), db(), session, dialogs);
    ASSERT_OK(t.open());
    ASSERT_OK(t.append());
    ASSERT_OK(t.setEditorValue(QStringLiteral("SZMCSOP_ID"), 7));
    auto name = db().scalar(QStringLiteral("select NEV from SZMCSOP where ID=7"));
    ASSERT_OK(name);
    EXPECT_EQ(t.value(QStringLiteral("SZAKMANEV")).toString(), name->toString());
}

// The okj lookup starts sorted by ID with the by-code action disabled; switching to by-name keeps
// the same rows in another order and disables that action, and switching back restores the exact
// code order.
TEST_P(AssetTradesTest, TheQualificationsAreListedByCodeOrByName)
{
    const int id = insertAsset(QStringLiteral("AB/1"));
    AssetInspectionTradesController t(id, QStringLiteral("Eszterga"), db(), session, dialogs);
    ASSERT_OK(t.open());
    // listed reads the lookup dataset afresh on each call, so it sees the order after each
    // trigger.
    const auto listed = [&](const char *field) {
        QStringList values;
        db::Dataset *list = t.lookupDataset(QStringLiteral("okj"));
        for (int row = 0; row < list->rowCount(); ++row)
            values << list->row(row).value(QString::fromLatin1(field)).toString();
        return values;
    };
    EXPECT_TRUE(t.isListedByCode());
    EXPECT_FALSE(t.isEnabled(AssetInspectionTradesController::byCodeAction));
    QStringList codes = listed("ID");
    // At least three codes are required so that the order comparisons below mean something.
    ASSERT_GT(codes.size(), 2);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));

    ASSERT_OK(t.trigger(AssetInspectionTradesController::byNameAction));
    EXPECT_FALSE(t.isListedByCode());
    EXPECT_FALSE(t.isEnabled(AssetInspectionTradesController::byNameAction));
    EXPECT_EQ(listed("ID").size(), codes.size());
    // This holds only while the catalog's name order differs from its code order.
    EXPECT_NE(listed("ID"), codes);
    ASSERT_OK(t.trigger(AssetInspectionTradesController::byCodeAction));
    EXPECT_EQ(listed("ID"), codes);
}

ZORVAT_INSTANTIATE_ENGINES(AssetTradesTest);

} // namespace
