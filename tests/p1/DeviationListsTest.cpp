/*
 * Tests the deviation lists built by declareDeviationList, each opened as a DataEntryController on
 * the P1 window fixture. SetUp seeds assets for receipts AVB-1 and AVB-2 of this institution and
 * one AVB-1 asset of another institution. The helpers fill a new row's subject fields, give it a
 * reason through whichever editor kind the reason field uses, and count stored rows per
 * institution. The tests check institution stamping and filtering, refusal of a post that lacks
 * its reason, receipt details shown in read-only fields, the stored bits of reason check lists,
 * and how contract changes start.
 */
#include "P1WindowTest.h"

#include <schemes/p1/DeviationLists.h>
#include <schemes/p1/P1DataModule.h>

using namespace zorvat;
using namespace zorvat::p1;
using forms::DataEntryController;

namespace {

class DeviationListsTest : public test::P1WindowTest {
protected:
    void SetUp() override
    {
        test::P1WindowTest::SetUp();
        // AVB-1's first asset carries GYSZAM, LELTSZAM and a BRERTEK of 1250000; the receipt test
        // expects exactly these values.
        insertAsset(QStringLiteral("AVB-1"), QStringLiteral("Esztergagép"),
                    {{QStringLiteral("GYSZAM"), QStringLiteral("GY-100")},
                     {QStringLiteral("LELTSZAM"), QStringLiteral("L-1")},
                     {QStringLiteral("BRERTEK"), 1250000}});
        // A second line of the same receipt: the first asset of a receipt speaks for it.
        insertAsset(QStringLiteral("AVB-1"), QStringLiteral("Tokmány"), {{QStringLiteral("BRERTEK"), 80000}});
        // AVB-2 is the second receipt to switch to; the other institution's AVB-1 asset is what
        // the institution filter must hide, so the receipt lookup lists three assets, not four.
        insertAsset(QStringLiteral("AVB-2"), QStringLiteral("Marógép"), {{QStringLiteral("BRERTEK"), 2400000}});
        insertAsset(QStringLiteral("AVB-1"), QStringLiteral("Másik intézmény gépe"), {}, kOtherInstitution);
    }

    // EXPECT rather than ASSERT is used because ASSERT cannot return from a non-void function; the
    // window is returned even when open failed, so callers check isOpen or the following steps
    // fail.
    std::unique_ptr<DataEntryController> openList(DeviationList list)
    {
        auto w = std::make_unique<DataEntryController>(declareDeviationList(list), db(), session, dialogs);
        Status s = w->open();
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        return w;
    }

    /// Fills what a new row of the list names (a receipt, an invoice, a contract item).
    void fillSubject(DataEntryController &w, DeviationList list)
    {
        // Each field is set only when the list declares an editor for it, so one helper serves
        // every list.
        if (w.editor(QStringLiteral("AVBSZAM")))
            ASSERT_OK(w.setEditorValue(QStringLiteral("AVBSZAM"), QStringLiteral("AVB-2")));
        if (w.editor(QStringLiteral("SZLASZAM")))
            ASSERT_OK(w.setEditorValue(QStringLiteral("SZLASZAM"), QStringLiteral("SZ-2011/17")));
        // SzerzValt names its row by MEGNEVEZES rather than by AVBSZAM or SZLASZAM.
        if (list == DeviationList::SzerzValt)
            ASSERT_OK(w.setEditorValue(QStringLiteral("MEGNEVEZES"), QStringLiteral("Beruházás helyszíne")));
    }

    /// Gives a row its reason: the first code of a lookup, the second item of a check list.
    void giveReason(DataEntryController &w, DeviationList list)
    {
        const QString field = deviationReasonField(list);
        const forms::Editor *e = w.editor(field);
        ASSERT_NE(e, nullptr);
        // A check-list reason is ticked at item index 1; any other reason is a lookup, so the ID
        // of the lookup's first row is written.
        if (e->kind == forms::EditorKind::CheckList) {
            ASSERT_OK(w.setItemChecked(field, 1, true));
        } else {
            db::Dataset *codes = w.lookupDataset(e->lookup);
            ASSERT_NE(codes, nullptr);
            ASSERT_OK(w.setEditorValue(field, codes->valueAt(0, codes->fieldIndex(QStringLiteral("ID")))));
        }
    }

    // Counts straight from the list's table rather than through the window, so rows of another
    // institution can be checked too.
    int rows(DeviationList list, int institution = kInstitution)
    {
        return scalar(QStringLiteral("select count(*) from %1 where INTEZM_ID=:Id").arg(deviationTable(list)),
                      {{QStringLiteral("Id"), institution}})
            .toInt();
    }
};

// For every list, a new row is stamped with kInstitution. Where a reason field exists, posting
// without it is refused, points at that field, stays in Insert and writes nothing. With the reason
// the row posts once and is current after the list is read again. A row inserted for
// kOtherInstitution does not appear when the list is reopened.
TEST_P(DeviationListsTest, EveryListKeepsItsRowsPerInstitutionAndAsksForItsReason)
{
    const QString reasonRequired = QStringLiteral("Az ok kitöltése kötelező");
    for (DeviationList list : allDeviationLists()) {
        SCOPED_TRACE(deviationTable(list).toStdString());
        auto w = openList(list);
        ASSERT_TRUE(w->isOpen());
        EXPECT_TRUE(w->isInsertAllowed());
        ASSERT_OK(w->append());
        EXPECT_EQ(w->value(QStringLiteral("INTEZM_ID")).toInt(), kInstitution);
        ASSERT_NO_FATAL_FAILURE(fillSubject(*w, list));

        // An empty reason field name marks a list without a reason, and the refusal steps are
        // skipped.
        const bool hasReason = !deviationReasonField(list).isEmpty();
        if (hasReason) {
            Status refused = w->post();
            EXPECT_EQ(refused.message(), reasonRequired);
            EXPECT_EQ(w->refusedEditor(), deviationReasonField(list));
            EXPECT_EQ(w->state(), db::DatasetState::Insert);
            EXPECT_EQ(rows(list), 0);
            ASSERT_NO_FATAL_FAILURE(giveReason(*w, list));
        }
        ASSERT_OK(w->post());
        EXPECT_EQ(rows(list), 1);
        EXPECT_EQ(rows(list, kOtherInstitution), 0);
        // The saved row is current after the list is read again.
        EXPECT_EQ(w->dataset().rowCount(), 1);
        // Index 0 confirms that the saved row is the selected one after the re-read.
        EXPECT_EQ(w->dataset().currentRow(), 0);
        if (hasReason)
            EXPECT_FALSE(forms::FormRecord::isEmptyValue(w->value(deviationReasonField(list))));

        // Another institution's rows are not listed.
        insertRow(deviationTable(list), {}, kOtherInstitution);
        // The fresh window reads the table again and still lists one row, although the table now
        // holds two.
        auto again = openList(list);
        EXPECT_EQ(again->dataset().rowCount(), 1);
    }
}

// Choosing AVB-1 fills the receiptInfo fields from its first asset, not from the second line of
// the same receipt, and these fields cannot be edited.
TEST_P(DeviationListsTest, AReceiptShowsItsAssetInThePanelAndInTheGrid)
{
    auto w = openList(DeviationList::AvbEgyez);
    ASSERT_OK(w->append());
    ASSERT_OK(w->setEditorValue(QStringLiteral("AVBSZAM"), QStringLiteral("AVB-1")));
    EXPECT_EQ(w->value(receiptInfo::name).toString(), QStringLiteral("Esztergagép"));
    EXPECT_EQ(w->value(receiptInfo::serialNumber).toString(), QStringLiteral("GY-100"));
    EXPECT_EQ(w->value(receiptInfo::inventoryNumber).toString(), QStringLiteral("L-1"));
    EXPECT_EQ(w->value(receiptInfo::quantity).toInt(), 1);
    EXPECT_EQ(w->value(receiptInfo::grossValue).toDouble(), 1250000);
    for (const QString &info : {receiptInfo::name, receiptInfo::grossValue})
        EXPECT_FALSE(w->isEditable(info)) << info.toStdString();
    // Changing the receipt refreshes the shown asset at once.
    ASSERT_OK(w->setEditorValue(QStringLiteral("AVBSZAM"), QStringLiteral("AVB-2")));
    EXPECT_EQ(w->value(receiptInfo::name).toString(), QStringLiteral("Marógép"));
    w->cancel();

    // A receipt number written in other letters still finds its asset; an unknown one
    // shows nothing.
    insertRow(QStringLiteral("DT_AVBELT"), {{QStringLiteral("AVBSZAM"), QStringLiteral("avb-1")}});
    insertRow(QStringLiteral("DT_AVBELT"), {{QStringLiteral("AVBSZAM"), QStringLiteral("XYZ-9")}});
    auto list = openList(DeviationList::AvbEgyez);
    // Only the two inserted rows exist; the row edited above was cancelled and never saved.
    ASSERT_EQ(list->dataset().rowCount(), 2);
    const int name = list->dataset().fieldIndex(receiptInfo::name);
    const int value = list->dataset().fieldIndex(receiptInfo::grossValue);
    // Capitals sort first: "XYZ-9", then "avb-1".
    EXPECT_TRUE(list->dataset().valueAt(0, name).isNull());
    // Row 1 is the lowercase avb-1, matched to AVB-1's asset despite the different letter case.
    EXPECT_EQ(list->dataset().valueAt(1, name).toString(), QStringLiteral("Esztergagép"));
    EXPECT_EQ(list->dataset().valueAt(1, value).toDouble(), 1250000);

    // The receipt list offers the institution's own assets only.
    EXPECT_EQ(list->lookupDataset(list->editor(QStringLiteral("AVBSZAM"))->lookup)->rowCount(), 3);
}

// In each list the name editor exists exactly when AVBSZAM does, and so does the quantity editor,
// except in AvbKiall.
TEST_P(DeviationListsTest, ReceiptsWithoutAnAssetCardListShowNoQuantity)
{
    for (DeviationList list : allDeviationLists()) {
        SCOPED_TRACE(deviationTable(list).toStdString());
        const forms::DataEntryDeclaration d = declareDeviationList(list);
        const bool namesReceipt = d.editor(QStringLiteral("AVBSZAM")) != nullptr;
        EXPECT_EQ(d.editor(receiptInfo::name) != nullptr, namesReceipt);
        EXPECT_EQ(d.editor(receiptInfo::quantity) != nullptr, namesReceipt && list != DeviationList::AvbKiall);
    }
}

// An AvbKiall row for AVB-2 in this institution blocks an AvbEgyez3 row for AVB-2, with the
// refusal on AVBSZAM and the row left in Insert. The AvbKiall row for AVB-1 belongs to
// kOtherInstitution, so AVB-1 is accepted and one row is stored.
TEST_P(DeviationListsTest, AReceiptWithoutACardCannotAlsoDifferFromIt)
{
    insertRow(QStringLiteral("DT_AVBKIALL"), {{QStringLiteral("AVBSZAM"), QStringLiteral("AVB-2")}});
    insertRow(QStringLiteral("DT_AVBKIALL"), {{QStringLiteral("AVBSZAM"), QStringLiteral("AVB-1")}}, kOtherInstitution);
    auto w = openList(DeviationList::AvbEgyez3);
    const struct {
        const char *receipt;
        bool accepted;
    } cases[] = {{"AVB-2", false}, {"AVB-1", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.receipt);
        ASSERT_OK(w->append());
        ASSERT_OK(w->setEditorValue(QStringLiteral("AVBSZAM"), QString::fromLatin1(c.receipt)));
        // Ticking item 0 supplies the reason, so only the receipt rule can refuse the post.
        ASSERT_OK(w->setItemChecked(QStringLiteral("DT_AVBELTOK3"), 0, true));
        Status s = w->post();
        EXPECT_EQ(s.isOk(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(s.message(), QStringLiteral("Ez az ávb. már fel lett véve mint hiányzó, így nem lehet egyszerre eltérő is!"));
            EXPECT_EQ(w->refusedEditor(), QStringLiteral("AVBSZAM"));
            EXPECT_EQ(w->state(), db::DatasetState::Insert);
            w->cancel();
        }
    }
    EXPECT_EQ(rows(DeviationList::AvbEgyez3), 1);
}

TEST_P(DeviationListsTest, ReasonCheckListsStoreTheBitsOfTheirGroup)
{
    // The module reads the code groups and converts between code IDs and stored bits, giving the
    // expected values to compare against what the window stored.
    P1DataModule module(db(), dialogs);
    const struct {
        DeviationList list;
        CodeGroup group;
    } cases[] = {{DeviationList::AvbEgyez2, CodeGroup::ReceiptContentDeviation},
                 {DeviationList::AvbEgyez3, CodeGroup::AssetCardDeviation},
                 {DeviationList::SzlaEgyez3, CodeGroup::InvoiceDeviation}};
    for (const auto &c : cases) {
        SCOPED_TRACE(deviationTable(c.list).toStdString());
        auto codes = module.codesOfGroup(c.group);
        ASSERT_OK(codes);
        auto w = openList(c.list);
        const QString field = deviationReasonField(c.list);
        // The check list has one item per code of the group, labelled by the code's name in the
        // module's order.
        ASSERT_EQ(w->checkListItems(field).size(), codes->size());
        EXPECT_EQ(w->checkListItems(field).first(), codes->first().name);
        ASSERT_OK(w->append());
        ASSERT_NO_FATAL_FAILURE(fillSubject(*w, c.list));
        // Items 1 and 3 are ticked, so the stored integer must equal the module's bits for the
        // second and fourth code IDs and must decode back to them.
        ASSERT_OK(w->setItemChecked(field, 1, true));
        ASSERT_OK(w->setItemChecked(field, 3, true));
        ASSERT_OK(w->post());

        // The select needs no filter because this list's table holds only the row just posted.
        const int stored = scalar(QStringLiteral("select %1 from %2").arg(field, deviationTable(c.list))).toInt();
        auto expected = module.bitsFromCodes(c.group, {codes->at(1).id, codes->at(3).id});
        ASSERT_OK(expected);
        EXPECT_EQ(stored, *expected);
        auto back = module.codesFromBits(c.group, stored);
        ASSERT_OK(back);
        EXPECT_EQ(*back, (QList<int>{codes->at(1).id, codes->at(3).id}));
        // After the post, item 3 still reads ticked and item 2 does not.
        EXPECT_TRUE(w->isItemChecked(field, 3));
        EXPECT_FALSE(w->isItemChecked(field, 2));
    }
}

// Each new SzerzValt row starts with IRASBERT false rather than null; after two posts the current
// row is index 1 with the second name, and both rows are stored with IRASBERT=0.
TEST_P(DeviationListsTest, AContractChangeStartsWithoutNoticeAndTheListKeepsItsOrder)
{
    auto w = openList(DeviationList::SzerzValt);
    for (const char *item : {"Támogatás összege", "Beruházás helyszíne"}) {
        ASSERT_OK(w->append());
        EXPECT_FALSE(w->value(QStringLiteral("IRASBERT")).toBool());
        EXPECT_FALSE(w->value(QStringLiteral("IRASBERT")).isNull());
        ASSERT_OK(w->setEditorValue(QStringLiteral("MEGNEVEZES"), QString::fromUtf8(item)));
        ASSERT_OK(w->setEditorValue(QStringLiteral("ADAT"), QStringLiteral("új érték")));
        ASSERT_OK(w->post());
    }
    EXPECT_EQ(w->dataset().currentRow(), 1);
    EXPECT_EQ(w->value(QStringLiteral("MEGNEVEZES")).toString(), QStringLiteral("Beruházás helyszíne"));
    // Both rows match IRASBERT=0, so the false default is written as 0 and not left null.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from DT_SZERZVALT where IRASBERT=0")).toInt(), 2);
}

ZORVAT_INSTANTIATE_ENGINES(DeviationListsTest);

} // namespace
