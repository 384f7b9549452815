/*
 * Exercises the asset inspection controller against a database. It covers the list opened for the
 * institution and which base editors can be typed in per inspection mode and replacement flag. It
 * also covers the editors that set, clear or enable one another, save rules that refuse a row on
 * site but correct and store it in the office, and the totals check on close. Each case inserts
 * its own asset through the fixture, applies editor changes in order with setEditorValue, then
 * reads the window or the stored row. Cases share one database, so each uses a new receipt number
 * and empties the trade tables it filled.
 */
#include "AssetInspectionFixture.h"

#include <forms/FormValues.h>
#include <schemes/p1/P1Codes.h>

#include <QDate>

using namespace zorvat;
using namespace zorvat::p1;
using test::AssetInspectionTest;
namespace page = zorvat::p1::assetInspection;

namespace {

// One editor change; a case's steps are applied in order, since each change may reset, clear or
// enable editors that later steps touch.
struct Step {
    QString editor;
    QVariant value;
};

/// A found asset in use, with its default codes: a row every save rule accepts.
QVariantMap foundAsset(QVariantMap more = {})
{
    QVariantMap row{{QStringLiteral("ELOTALALT"), 1},           {QStringLiteral("HASZNALATBAN"), 1},
                    {QStringLiteral("ESZKBEAZ_ID"), 1},         {QStringLiteral("DT_MUSZAKIALL_ID"), code::conditionDefault},
                    {QStringLiteral("DT_SZKHASZN_ID"), code::usedAsIntended}};
    // QVariantMap::insert(map) replaces values under shared keys, so a caller can override any
    // default; foundAsset({{"ESZKBEAZ_ID", 2}}) keeps the rest and changes only the
    // identification.
    row.insert(more);
    return row;
}

// Takes the row by value and overlays more on the copy, so shared maps such as severalPieces stay
// unchanged for later cases; on a shared key the value from more wins.
QVariantMap with(QVariantMap row, const QVariantMap &more)
{
    row.insert(more);
    return row;
}

// Checks only the listed keys, comparing through forms::sameValue instead of QVariant equality and
// printing actual and expected values on a mismatch.
void expectValues(const forms::DataEntryController &w, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        EXPECT_TRUE(forms::sameValue(w.value(it.key()), it.value()))
            << it.key().toStdString() << ": " << w.value(it.key()).toString().toStdString() << " instead of "
            << it.value().toString().toStdString();
}

// --- Opening -------------------------------------------------------------------------------------

TEST_P(AssetInspectionTest, OpensTheAssetsInReceiptOrderWithSettledRowsGreen)
{
    // Inserted out of AVBSZAM order; the loop below expects AB/1, AB/2, AB/3, so the window sorts
    // by receipt number, not by insertion.
    insertAsset(QStringLiteral("AB/3"), {{QStringLiteral("ELOTALALT"), 1}});
    insertAsset(QStringLiteral("AB/1"));
    insertAsset(QStringLiteral("AB/2"), {{QStringLiteral("ESZKHIANY_ID"), shortage::notReplaced}});
    // A row of the next institution id; the row count of 3 shows the list is limited to
    // kInstitution.
    ASSERT_OK(db().insert(QStringLiteral("DT_AVB"), {{QStringLiteral("INTEZM_ID"), kInstitution + 1},
                                                     {QStringLiteral("AVBSZAM"), QStringLiteral("AB/0")}}));
    auto w = openWindow();
    ASSERT_EQ(w->dataset().rowCount(), 3);
    const bool settled[] = {false, true, true}; // AB/1 unchecked, AB/2 missing with a reason, AB/3 found
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(w->dataset().row(row).value(QStringLiteral("AVBSZAM")).toString(), QStringLiteral("AB/%1").arg(row + 1));
        // A settled row gets a background from rowStyle; AB/1 has neither a found flag nor a
        // shortage reason and gets none.
        EXPECT_EQ(w->declaration().rowStyle(w->dataset().row(row)).background.has_value(), settled[row]) << row;
    }
    // Only visible columns, in grid order, so the expected list fixes both caption text and
    // position.
    QStringList captions;
    for (const forms::GridColumn &c : w->gridColumns())
        if (!c.hidden)
            captions << c.caption;
    EXPECT_EQ(captions, (QStringList{"Áll. bsz.", "Eszköz", "Gyártási szám", "Leltári szám", "db", "Érték", "Elő?", "H. ok",
                                     "Pót?", "Aktiválás"}));
    // Assets come from the settlement: nothing is added by hand.
    EXPECT_FALSE(w->isInsertAllowed());
    // insert() itself is refused, not only reported as disallowed.
    EXPECT_FALSE(w->insert().isOk());
    EXPECT_EQ(w->shownPage(), page::basePage);
}

TEST_P(AssetInspectionTest, TheListOfALargeInstitutionIsReadOnlyAsFarAsShown)
{
    // Zero-padded to four digits, AB/0000 to AB/0599, so text order matches numeric order.
    for (int i = 0; i < 600; ++i)
        insertAsset(QStringLiteral("AB/%1").arg(i, 4, 10, QLatin1Char('0')));
    auto w = openWindow();
    // 600 rows are more than the dataset reads on open, so it stays partly fetched.
    EXPECT_FALSE(w->dataset().isFullyFetched());
    EXPECT_LT(w->dataset().rowCount(), 600);
    // A save re-reads the list up to the saved row, not to its end.
    ASSERT_TRUE(w->dataset().moveTo(3));
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELOTALALT"), true));
    int rowsRead = 0;
    // rowsInserted reports an inclusive range, hence last - first + 1; connected only now, so rows
    // read on open are not counted.
    QObject::connect(&w->dataset(), &db::Dataset::rowsInserted, [&rowsRead](int first, int last) { rowsRead += last - first + 1; });
    // Rows already shown before the save; everything beyond them is what a full re-read would have
    // to fetch.
    const int shownBefore = w->dataset().rowCount();
    ASSERT_OK(w->post());
    // The refreshed list keeps the cursor on the saved row and shows its saved value.
    EXPECT_EQ(w->dataset().currentRow(), 3);
    EXPECT_EQ(w->value(QStringLiteral("ELOTALALT")).toBool(), true);
    EXPECT_FALSE(w->dataset().isFullyFetched());
    // Fewer rows were read than remained unshown, so the re-read stopped before the end of the
    // list.
    EXPECT_LT(rowsRead, 600 - shownBefore);
}

// --- Starting an edit ----------------------------------------------------------------------------

TEST_P(AssetInspectionTest, BaseDataAreEditableInTheOfficeAndForReplacementsOnly)
{
    const QStringList receipt{"AVBSZAM", "ESZKOZNEV", "TIPUS", "GYSZAM", "LELTSZAM"};
    // The expected sets give these rules. Receipt fields are editable in the office or for a
    // replacement, and BRERTEK only in the office. AKTIVALASDAT, ESZKMENNY1DB and ELTELT5EV are
    // editable only for non-replacements, and ELTELT5EV is never editable under is2008.
    const struct {
        const char *name;
        InspectionMode mode;
        bool replacement;
        bool is2008;
        QStringList enabled;
        QStringList disabled;
    } cases[] = {
        {"on site", InspectionMode::OnSite, false, false, {"AKTIVALASDAT", "ESZKMENNY1DB", "ELTELT5EV"}, receipt + QStringList{"BRERTEK"}},
        {"on site, a replacement", InspectionMode::OnSite, true, false, receipt, {"BRERTEK", "AKTIVALASDAT", "ESZKMENNY1DB", "ELTELT5EV"}},
        {"in the office", InspectionMode::Office, false, false, receipt + QStringList{"BRERTEK", "AKTIVALASDAT", "ESZKMENNY1DB", "ELTELT5EV"}, {}},
        {"in the office, a replacement", InspectionMode::Office, true, false, receipt + QStringList{"BRERTEK"},
         {"AKTIVALASDAT", "ESZKMENNY1DB", "ELTELT5EV"}},
        {"contract of 2008", InspectionMode::Office, false, true, {"AKTIVALASDAT", "ESZKMENNY1DB"}, {"ELTELT5EV"}},
    };
    // Each case gets a new receipt number because all cases insert into the same database.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before editAsset, so the edit started below sees this case's contract flag.
        session.flags.is2008 = c.is2008;
        const int id = insertAsset(QStringLiteral("AB/%1").arg(++n), {{QStringLiteral("POTLO"), c.replacement ? 1 : 0}});
        auto w = editAsset(id, c.mode);
        for (const QString &e : c.enabled)
            EXPECT_TRUE(w->isEditable(e)) << e.toStdString();
        for (const QString &e : c.disabled)
            EXPECT_FALSE(w->isEditable(e)) << e.toStdString();
        // Nothing of this case is saved.
        w->cancel();
    }
}

TEST_P(AssetInspectionTest, EditingAnAssetWithoutLocationPlacesItAtItsDeclaredSite)
{
    // Declared at otherSite with every location field empty, and with a POTLOAVB_ID to check what
    // is captured when the edit starts.
    const int id = insertAsset(QStringLiteral("AB/1"), {{QStringLiteral("DT_BERHELY_ID"), otherSite},
                                                        {QStringLiteral("BHIRSZ"), QVariant()},
                                                        {QStringLiteral("BHVAROS"), QVariant()},
                                                        {QStringLiteral("BHCIM"), QVariant()},
                                                        {QStringLiteral("POTLOAVB_ID"), 4711}});
    auto w = openWindow();
    // Filled on open, before any edit, from the site that otherSite names.
    EXPECT_EQ(w->value(page::declaredSiteField).toString(), QStringLiteral("1234 Szeged Ipari út 3. (tanműhely)"));
    ASSERT_TRUE(w->dataset().locate(QStringLiteral("ID"), id));
    // A page other than the base page is shown first, so the check below shows that starting an
    // edit switches back.
    w->showPage(page::bookingPage);
    ASSERT_OK(w->edit());
    // Starting the edit split the declared site text shown above into its three parts, one per
    // location field.
    expectValues(*w, {{QStringLiteral("BHIRSZ"), QStringLiteral("1234")},
                      {QStringLiteral("BHVAROS"), QStringLiteral("Szeged")},
                      {QStringLiteral("BHCIM"), QStringLiteral("Ipari út 3. (tanműhely)")}});
    EXPECT_FALSE(w->isEnabled(QStringLiteral("ELTHELYSZVIFIZ"))); // it is where it was declared
    // Returns the POTLOAVB_ID the row had when edit() ran.
    EXPECT_EQ(w->replacementAtEditStart().toInt(), 4711);
    EXPECT_EQ(w->shownPage(), page::basePage);
    // Cancelling forgets the location it was given.
    w->showPage(page::sitePage);
    // Cancel drops the filled-in location and, like the edit start, returns to the base page.
    w->cancel();
    EXPECT_TRUE(w->value(QStringLiteral("BHIRSZ")).isNull());
    EXPECT_EQ(w->shownPage(), page::basePage);
}

// --- Dependent editors ---------------------------------------------------------------------------

TEST_P(AssetInspectionTest, DependentEditorsFollowTheRecord)
{
    // One end date and one trade code shared by the setup lambdas, so an expected FELROHATODAT can
    // be compared with the date inserted.
    const QDate targetEnd(2010, 9, 1);
    const QString trade = QStringLiteral("33 5211 01");
    // Three pieces on one line, with a note that starts with the count. The note cases expect that
    // count prefix to follow MENNYISEG: 3 to 12 turns 3db into 12db, and an empty note with
    // MENNYISEG 2 becomes just 2db. A note rewritten after the count changed is left alone by
    // later, unrelated changes.
    const QVariantMap severalPieces{{QStringLiteral("ESZKMENNY1DB"), 0}, {QStringLiteral("MENNYISEG"), 3},
                                    {QStringLiteral("MEGJEGYZES"), QStringLiteral("3db egy bizonylaton")}};
    // Each case: the extra columns of its row, an optional setup given the new asset's id, the
    // editor changes, and the values and states expected after them.
    const struct {
        const char *name;
        QVariantMap row;
        // Runs after the asset is inserted, so trades can reference its id; targets are inserted
        // by trade code only.
        std::function<void(int asset)> setup;
        QList<Step> steps;
        QVariantMap values;
        // Checked with isEnabled; the lists are partial, and unlisted editors are not checked.
        QStringList enabled;
        // Expected to be both disabled and not editable.
        QStringList disabled;
        QStringList locked = {}; // enabled, but on a disabled page
    } cases[] = {
        // 1.
        {"a wholly accepted value is not typed", {}, {}, {}, {}, {}, {"TELJFIGYERTEK"}},
        {"a partly accepted value is", {}, {}, {{"TELJFIGY", false}}, {}, {"TELJFIGYERTEK"}, {}},
        // 2.
        {"one piece: quantity 1 and no note", severalPieces, {}, {{"ESZKMENNY1DB", true}},
         {{"MENNYISEG", 1}, {"MEGJEGYZES", QVariant()}}, {}, {"MENNYISEG", "MEGJEGYZES"}},
        {"a replacement keeps its quantity", with(severalPieces, {{"POTLO", 1}}), {}, {}, {{"MENNYISEG", 3}},
         {"MEGJEGYZES"}, {"MENNYISEG", "ESZKMENNY1DB"}},
        // 3.
        {"class 1 wins over a stored second booking", {{"FOKSZLA5", 1}}, {}, {},
         {{"FOKSZLA1", true}, {"FOKSZLA5", false}, {"FOKSZLAMAS", false}}, {}, {}},
        {"class 5 cannot be added to class 1", {}, {}, {{"FOKSZLA5", true}}, {{"FOKSZLA1", true}, {"FOKSZLA5", false}}, {}, {}},
        {"of class 5 and elsewhere the one checked last stays", {{"FOKSZLA1", 0}, {"FOKSZLA5", 1}}, {}, {{"FOKSZLAMAS", true}},
         {{"FOKSZLA5", false}, {"FOKSZLAMAS", true}}, {}, {}},
        // 4-7.
        {"found: identified, in use, default condition and relation", {}, {}, {{"ELOTALALT", true}},
         {{"ESZKBEAZ_ID", defaultIdentification}, {"HASZNALATBAN", true}, {"DT_MUSZAKIALL_ID", code::conditionDefault},
          {"DT_SZKHASZN_ID", code::usedAsIntended}},
         {"ESZKBEAZ_ID", "HASZNALATBAN", "DT_MUSZAKIALL_ID", "DT_SZKHASZN_ID"}, {"FELROHATO", "FELROHATODAT"}},
        {"not found after all: nothing of what was seen stays",
         foundAsset({{"ESZKBEAZ_ID", 2}, {"DT_MUSZAKIALL_ID", 1302}, {"DT_SZKHASZN_ID", code::usedPartly}}), {},
         {{"ELOTALALT", false}},
         {{"ESZKBEAZ_ID", QVariant()}, {"HASZNALATBAN", false}, {"DT_MUSZAKIALL_ID", QVariant()}, {"DT_SZKHASZN_ID", QVariant()}},
         {}, {"ESZKBEAZ_ID", "HASZNALATBAN", "DT_MUSZAKIALL_ID", "DT_SZKHASZN_ID"}},
        {"not in use: no condition and no relation", foundAsset({{"ESZKBEAZ_ID", 2}, {"DT_MUSZAKIALL_ID", 1302}}), {},
         {{"HASZNALATBAN", false}}, {{"ESZKBEAZ_ID", 2}, {"DT_MUSZAKIALL_ID", QVariant()}, {"DT_SZKHASZN_ID", QVariant()}},
         {"ESZKBEAZ_ID", "HASZNALATBAN"}, {"DT_MUSZAKIALL_ID", "DT_SZKHASZN_ID"}},
        {"every target ended: the relation defaults to ended", {},
         [&](int) { insertTarget(trade, targetEnd); }, {{"ELOTALALT", true}},
         {{"DT_SZKHASZN_ID", code::targetEnded}, {"FELROHATO", false}}, {"FELROHATO"}, {"FELROHATODAT"}},
        // 8.
        {"trades without supported headcount: ended, attributable since the target ended", {},
         [&](int asset) {
             // The asset's only trade, with the third argument false, and its target has ended.
             // The running target belongs to a trade the asset lacks, so every target of the
             // asset's trades has ended. The relation then becomes targetEnded, and FELROHATO is
             // set with targetEnd as its date even though the step cleared it.
             insertTrade(asset, trade, false);
             insertTarget(trade, targetEnd);
             insertTarget(QStringLiteral("54 5211 02"), QDate()); // still running
         },
         {{"ELOTALALT", true}, {"FELROHATO", false}},
         {{"DT_SZKHASZN_ID", code::targetEnded}, {"FELROHATO", true}, {"FELROHATODAT", targetEnd}},
         {"FELROHATO", "FELROHATODAT"}, {}},
        {"attributable already: its date stays",
         foundAsset({{"DT_SZKHASZN_ID", code::targetEnded}, {"FELROHATO", 1}, {"FELROHATODAT", QDate(2010, 10, 1)}}),
         [&](int asset) {
             // Same ended target, but the row already has FELROHATO with its own later date; an
             // unrelated step must not recompute it.
             insertTrade(asset, trade, false);
             insertTarget(trade, targetEnd);
         },
         {{"ESZKBEAZ_ID", 2}}, {{"FELROHATO", true}, {"FELROHATODAT", QDate(2010, 10, 1)}}, {"FELROHATODAT"}, {}},
        {"no longer ended: not attributable",
         foundAsset({{"DT_SZKHASZN_ID", code::targetEnded}, {"FELROHATO", 1}, {"FELROHATODAT", targetEnd}}), {},
         {{"DT_SZKHASZN_ID", code::usedAsIntended}}, {{"FELROHATO", false}, {"FELROHATODAT", QVariant()}}, {},
         {"FELROHATO", "FELROHATODAT"}},
        // 9.
        {"at the declared site nothing is asked about the location", {}, {}, {{"BHCIM", QStringLiteral(" Fő utca 1. ")}}, {},
         {}, {"ELTHELYSZVIFIZ", "NSZFIENGEDELY", "NSZFIENGDAT"}},
        {"elsewhere: repayment, else permission, else since when", {}, {}, {{"BHCIM", QStringLiteral("Rákóczi út 12.")}}, {},
         {"ELTHELYSZVIFIZ", "NSZFIENGEDELY", "NSZFIENGDAT"}, {}},
        {"elsewhere with permission: no date", {{"NSZFIENGDAT", QDate(2009, 5, 1)}}, {},
         {{"BHCIM", QStringLiteral("Rákóczi út 12.")}, {"NSZFIENGEDELY", true}}, {{"NSZFIENGDAT", QVariant()}},
         {"ELTHELYSZVIFIZ", "NSZFIENGEDELY"}, {"NSZFIENGDAT"}},
        {"elsewhere causing repayment: no permission, the date asked", {}, {},
         {{"BHCIM", QStringLiteral("Rákóczi út 12.")}, {"NSZFIENGEDELY", true}, {"ELTHELYSZVIFIZ", true}},
         {{"NSZFIENGEDELY", false}}, {"ELTHELYSZVIFIZ", "NSZFIENGDAT"}, {"NSZFIENGEDELY"}},
        {"back at the declared site: the answers go", {{"BHCIM", QStringLiteral("Rákóczi út 12.")}, {"ELTHELYSZVIFIZ", 1}}, {},
         {{"BHCIM", QStringLiteral("Fő utca 1.")}}, {{"ELTHELYSZVIFIZ", false}}, {}, {"ELTHELYSZVIFIZ"}},
        // 10.
        {"sold, the price paid in: no repayment", {{"ESZKHIANY_ID", shortage::sold}}, {}, {{"POTLASBEFIZ", 50000}},
         {{"HIANYVIFIZ", false}}, {"POTLASBEFIZ"}, {page::repaymentBox(shortage::sold)}},
        {"sold, causing repayment: nothing paid in", {{"ESZKHIANY_ID", shortage::sold}}, {},
         {{page::repaymentBox(shortage::sold), true}}, {{"HIANYVIFIZ", true}, {"POTLASBEFIZ", 0}},
         {page::repaymentBox(shortage::sold)}, {"POTLASBEFIZ"}},
        {"an amount left from a sale does not stop the repayment of another reason",
         {{"ESZKHIANY_ID", shortage::atExternalSite}, {"POTLASBEFIZ", 50000}}, {},
         {{page::repaymentBox(shortage::atExternalSite), true}}, {{"HIANYVIFIZ", true}, {"POTLASBEFIZ", 0}},
         {page::repaymentBox(shortage::atExternalSite)}, {}},
        // 11.
        {"twelve pieces: 12db replaces 3db", severalPieces, {}, {{"MENNYISEG", 12}},
         {{"MEGJEGYZES", QStringLiteral("12db egy bizonylaton")}}, {}, {}},
        {"150 pieces written once however often fields change", severalPieces, {},
         {{"MENNYISEG", 150}, {"ELOTALALT", true}, {"MEGJEGYZES", QStringLiteral("150db egy bizonylaton, javítva")},
          {"FOKSZLA1", false}},
         {{"MEGJEGYZES", QStringLiteral("150db egy bizonylaton, javítva")}}, {}, {}},
        {"an empty note gets the count", {{"ESZKMENNY1DB", 0}, {"MENNYISEG", 2}}, {}, {}, {{"MEGJEGYZES", QStringLiteral("2db")}},
         {}, {}},
        // 12.
        {"not replaced: no repayment", {{"ESZKHIANY_ID", shortage::notReplaced}, {"HIANYVIFIZ", 1}}, {}, {},
         {{"HIANYVIFIZ", false}}, {}, {page::repaymentBox(shortage::notReplaced)}},
        {"under repair: no repayment", {{"ESZKHIANY_ID", shortage::underRepair}, {"HIANYVIFIZ", 1}}, {}, {},
         {{"HIANYVIFIZ", false}}, {}, {page::repaymentBox(shortage::underRepair)}},
        {"not viewable: no repayment", {{"ESZKHIANY_ID", shortage::notViewable}, {"HIANYVIFIZ", 1}}, {}, {},
         {{"HIANYVIFIZ", false}}, {}, {page::repaymentBox(shortage::notViewable)}},
        {"at an external site: repayment possible", {{"ESZKHIANY_ID", shortage::atExternalSite}, {"HIANYVIFIZ", 1}}, {}, {},
         {{"HIANYVIFIZ", true}}, {page::repaymentBox(shortage::atExternalSite)}, {}},
        // 13.
        {"found, one piece: no shortage", foundAsset(), {}, {}, {}, {}, {page::shortagePage}, {"ESZKHIANY_ID"}},
        {"found, several pieces: part may be missing", foundAsset(severalPieces), {}, {}, {},
         {page::shortagePage, "ESZKHIANY_ID"}, {}},
        {"not found: missing", {}, {}, {}, {}, {page::shortagePage, "ESZKHIANY_ID"}, {}},
    };
    // Numbers receipts AB/001 upward, unique across cases.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int id = insertAsset(QStringLiteral("AB/%1").arg(++n, 3, 10, QLatin1Char('0')), c.row);
        // Runs after the insert, when the id is known, and before the edit starts, so the edit
        // sees the trades and targets.
        if (c.setup)
            c.setup(id);
        auto w = editAsset(id);
        // ASSERT_OK ends the whole test at the first refused change, since the expectations after
        // it would not apply.
        for (const Step &s : c.steps)
            ASSERT_OK(w->setEditorValue(s.editor, s.value));
        expectValues(*w, c.values);
        for (const QString &e : c.enabled)
            EXPECT_TRUE(w->isEnabled(e)) << e.toStdString();
        // A disabled editor must also be not editable.
        for (const QString &e : c.disabled) {
            EXPECT_FALSE(w->isEnabled(e)) << e.toStdString();
            EXPECT_FALSE(w->isEditable(e)) << e.toStdString();
        }
        for (const QString &e : c.locked)
            EXPECT_FALSE(w->isEditable(e)) << e.toStdString();
        // Cancel, so nothing of this case reaches the stored row.
        w->cancel();
        // Targets are keyed by trade code, not by asset, so one left behind would change the
        // relation and attributability of every later asset; these tables are emptied after each
        // case.
        ASSERT_OK(db().execute(QStringLiteral("delete from DT_KEPZSZAK")));
        ASSERT_OK(db().execute(QStringLiteral("delete from DT_AVBOKJ")));
        ASSERT_OK(db().execute(QStringLiteral("delete from DT_LETSZ")));
    }
}

TEST_P(AssetInspectionTest, OnlyThePageOfTheShortageReasonIsShown)
{
    // Four pieces, so every reason can be chosen, including the composite one that the next test
    // limits to several pieces.
    const int id = insertAsset(QStringLiteral("AB/1"), {{QStringLiteral("ESZKMENNY1DB"), 0}, {QStringLiteral("MENNYISEG"), 4}});
    auto w = editAsset(id);
    // Reasons 1 to 10 against pages 1 to 8: a reason up to 8 shows only its own page, and reasons
    // 9 and 10 leave all eight hidden because p == reason never holds.
    for (int reason = 1; reason <= 10; ++reason) {
        SCOPED_TRACE(reason);
        ASSERT_OK(w->setEditorValue(QStringLiteral("ESZKHIANY_ID"), reason));
        for (int p = 1; p <= 8; ++p)
            EXPECT_EQ(w->isPageVisible(page::reasonPage(p)), p == reason) << p;
    }
    // Every reason page edits the same remark.
    ASSERT_OK(w->setEditorValue(QStringLiteral("ESZKHIANY_ID"), shortage::handedOver));
    // The handedOver page's remark editor writes POTLASMEGJ, the column that every reason page
    // edits.
    ASSERT_OK(w->setEditorValue(page::remarkEditor(shortage::handedOver), QStringLiteral("Kölcsönadva")));
    EXPECT_EQ(w->value(QStringLiteral("POTLASMEGJ")).toString(), QStringLiteral("Kölcsönadva"));
    // The sold page is hidden now, so its remark editor cannot be typed in even though it edits
    // the same column.
    EXPECT_FALSE(w->isEditable(page::remarkEditor(shortage::sold)));
}

TEST_P(AssetInspectionTest, TheCompositeReasonIsForSeveralPiecesOnly)
{
    // One row with its defaults, one with ESZKMENNY1DB cleared but no quantity given, and one of
    // five pieces; only the last is accepted.
    const struct {
        const char *name;
        QVariantMap row;
        bool accepted;
    } cases[] = {
        {"one piece", {}, false},
        {"one piece not marked so", {{QStringLiteral("ESZKMENNY1DB"), 0}}, false},
        {"five pieces", {{QStringLiteral("ESZKMENNY1DB"), 0}, {QStringLiteral("MENNYISEG"), 5}}, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int id = insertAsset(QStringLiteral("AB/%1").arg(++n), c.row);
        auto w = editAsset(id);
        // A valid reason first, so a refused change can be seen to leave that reason and its page
        // in place.
        ASSERT_OK(w->setEditorValue(QStringLiteral("ESZKHIANY_ID"), shortage::notReplaced));
        // Kept as a Status rather than asserted, since two of the cases expect a refusal.
        const Status s = w->setEditorValue(QStringLiteral("ESZKHIANY_ID"), shortage::composite);
        if (c.accepted) {
            EXPECT_OK(s);
            EXPECT_TRUE(w->isPageVisible(page::reasonPage(shortage::composite)));
        } else {
            EXPECT_EQ(s.message(), QStringLiteral("Csak akkor választható ha az eszköz mennyisége>1!"));
            // The refused change leaves the previous reason stored.
            EXPECT_EQ(w->value(QStringLiteral("ESZKHIANY_ID")).toInt(), shortage::notReplaced);
            EXPECT_TRUE(w->isPageVisible(page::reasonPage(shortage::notReplaced)));
        }
        w->cancel();
    }
}

TEST_P(AssetInspectionTest, CheckingAttributabilityDatesItFromTheEarliestEndedTargetOfTheAssetsTrades)
{
    // The asset's two trades and one trade it does not have.
    const QString first = QStringLiteral("33 5211 01");
    const QString second = QStringLiteral("31 5211 09");
    const QString unrelated = QStringLiteral("54 5211 02");
    // Found, with relation targetEnded, so FELROHATO can be checked.
    const QVariantMap ended = foundAsset({{QStringLiteral("DT_SZKHASZN_ID"), code::targetEnded}});
    const struct {
        const char *name;
        QVariantMap row;
        QList<std::pair<QString, QDate>> targets;
        QDate expected;
    } cases[] = {
        {"earliest of the asset's trades", ended,
         {{first, QDate(2010, 9, 1)}, {second, QDate(2010, 8, 15)}, {unrelated, QDate(2009, 1, 1)}}, QDate(2010, 8, 15)},
        {"running targets do not date it", ended, {{first, QDate()}, {second, QDate(2010, 8, 15)}}, QDate(2010, 8, 15)},
        {"no ended target: no date", ended, {{first, QDate()}, {unrelated, QDate(2009, 1, 1)}}, QDate()},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int id = insertAsset(QStringLiteral("AB/%1").arg(++n), c.row);
        // Both trades get the third argument true, so isTradeSupported holds and FELROHATO is not
        // set on its own.
        insertTrade(id, first, true);
        insertTrade(id, second, true);
        // The earliest ended target among the asset's own trades dates it. In the first case the
        // second trade's target ended before the first trade's, and the unrelated trade's even
        // earlier date is ignored. A null QDate is a target still running.
        for (const auto &[trade, end] : c.targets)
            insertTarget(trade, end);
        insertTarget(unrelated, QDate(2009, 1, 1), kInstitution + 1); // another institution's
        auto w = editAsset(id);
        ASSERT_TRUE(w->isTradeSupported());
        EXPECT_FALSE(w->value(QStringLiteral("FELROHATO")).toBool()); // supported trades: not forced
        ASSERT_OK(w->setEditorValue(QStringLiteral("FELROHATO"), true));
        // Filled in as FELROHATO is checked; with no ended target of the asset's trades it stays a
        // null date.
        EXPECT_EQ(w->value(QStringLiteral("FELROHATODAT")).toDate(), c.expected);
        w->cancel();
        // Same clean-up as in the dependent-editors test, since targets are matched by trade code
        // across assets.
        for (const char *table : {"DT_KEPZSZAK", "DT_AVBOKJ", "DT_LETSZ"})
            ASSERT_OK(db().execute(QStringLiteral("delete from %1").arg(QLatin1String(table))));
    }
}

// --- Saving ---------------------------------------------------------------------------------------

TEST_P(AssetInspectionTest, TheSaveCheckRefusesOnSiteAndOnlyCorrectsInTheOffice)
{
    // Five pieces worth 500 000 gross, wholly accepted, with the composite reason. This is the
    // base for the missing-quantity and missing-value checks: 2 missing pieces worth 200 000 pass,
    // while 0 or 6 pieces and a value of 0 or 500 001 are refused.
    const QVariantMap severalFound = foundAsset({{QStringLiteral("ESZKMENNY1DB"), 0}, {QStringLiteral("MENNYISEG"), 5},
                                                 {QStringLiteral("BRERTEK"), 500000.0}, {QStringLiteral("TELJFIGYERTEK"), 500000.0},
                                                 {QStringLiteral("ESZKHIANY_ID"), shortage::composite}});
    // Not found, missing with reason notReplaced.
    const QVariantMap lost{{QStringLiteral("ESZKHIANY_ID"), shortage::notReplaced}};
    // Each case runs once per mode. A refused case expects its message and focus on site, and in
    // the office the same row must save; stored lists what then lands in the table.
    const struct {
        const char *name;
        QVariantMap row;
        QList<Step> steps;
        const char *message; // on site; nullptr: saved there too
        // The editor that refusedEditor must name on a refusal.
        const char *focus;
        QVariantMap stored; // after the save (in the office when refused on site)
    } cases[] = {
        // 1.
        {"partly accepted value equal to the gross value", foundAsset({{"TELJFIGY", 0}}), {}, "Elfogadott érték hiba!",
         "TELJFIGYERTEK", {{"TELJFIGYERTEK", kValue}}},
        {"wholly accepted: the gross value is accepted", foundAsset({{"TELJFIGYERTEK", 5.0}}), {}, nullptr, nullptr,
         {{"TELJFIGYERTEK", kValue}}},
        // 2.
        {"lost without a reason", {}, {}, "A hiány okának kitöltése kötelező!", "ESZKHIANY_ID",
         {{"ESZKHIANY_ID", QVariant()}, {"HASZNALATBAN", 0}}},
        {"found one piece: a reason left over goes with its data",
         foundAsset({{"ESZKHIANY_ID", shortage::notReplaced}, {"HIANYMENNYISEG", 1}, {"HIANYBRERTEK", kValue}, {"POTLOAVB_ID", 4711}}),
         {}, nullptr, nullptr, {{"ESZKHIANY_ID", QVariant()}, {"POTLOAVB_ID", QVariant()}, {"HIANYMENNYISEG", 0}, {"HIANYBRERTEK", 0}}},
        // 3.
        {"several pieces of one", foundAsset(), {{"ESZKMENNY1DB", false}}, "Mennyiségi hiba!", "MENNYISEG",
         {{"ESZKMENNY1DB", 0}, {"MENNYISEG", 1}}},
        // 4.
        {"reason 9 of a lost asset is dropped", {{"ESZKHIANY_ID", shortage::partlyFound}}, {}, nullptr, nullptr,
         {{"ESZKHIANY_ID", QVariant()}}},
        // 5.
        {"more missing than there are", with(severalFound, {{"HIANYMENNYISEG", 6}, {"HIANYBRERTEK", 20000.0}}), {},
         "A hiány mennyisége hibás (=0 vagy >mennyiség)!", "HIANYMENNYISEG", {{"HIANYMENNYISEG", 6}}},
        {"nothing missing", with(severalFound, {{"HIANYMENNYISEG", 0}, {"HIANYBRERTEK", 20000.0}}), {},
         "A hiány mennyisége hibás (=0 vagy >mennyiség)!", "HIANYMENNYISEG", {{"HIANYMENNYISEG", 0}}},
        {"missing value above the gross value", with(severalFound, {{"HIANYMENNYISEG", 2}, {"HIANYBRERTEK", 500001.0}}),
         {}, "A hiány értéke hibás (=0 vagy >érték)!", "HIANYBRERTEK", {{"HIANYBRERTEK", 500001.0}}},
        {"missing value 0", with(severalFound, {{"HIANYMENNYISEG", 2}}), {}, "A hiány értéke hibás (=0 vagy >érték)!",
         "HIANYBRERTEK", {}},
        {"two of five missing: the composite reason stays",
         with(severalFound, {{"HIANYMENNYISEG", 2}, {"HIANYBRERTEK", 200000.0}}), {}, nullptr, nullptr,
         {{"ESZKHIANY_ID", shortage::composite}, {"HIANYMENNYISEG", 2}, {"HIANYBRERTEK", 200000.0}}},
        {"a lost piece is missing as a whole", lost, {}, nullptr, nullptr, {{"HIANYMENNYISEG", 1}, {"HIANYBRERTEK", kValue}}},
        {"a lost line of five is missing as a whole",
         {{"ESZKMENNY1DB", 0}, {"MENNYISEG", 5}, {"BRERTEK", 500000.0}, {"TELJFIGYERTEK", 500000.0},
          {"ESZKHIANY_ID", shortage::notViewable}},
         {}, nullptr, nullptr, {{"HIANYMENNYISEG", 5}, {"HIANYBRERTEK", 500000.0}}},
        // 6.
        {"sold with neither repayment nor payment", {{"ESZKHIANY_ID", shortage::sold}}, {},
         "Visszafizetésre kötelezett értékesítés, de nincs összeg megadva!", "POTLASBEFIZ", {{"ESZKHIANY_ID", shortage::sold}}},
        {"sold and paid in", {{"ESZKHIANY_ID", shortage::sold}, {"POTLASBEFIZ", 30000.0}}, {}, nullptr, nullptr,
         {{"HIANYVIFIZ", 0}, {"POTLASBEFIZ", 30000.0}}},
        // 7.
        {"reason 10 always causes repayment", {{"ESZKHIANY_ID", shortage::unlawfullySold}}, {}, nullptr, nullptr,
         {{"HIANYVIFIZ", 1}}},
        // 8.
        {"booking of the gross value not given", foundAsset({{"FOKSZLA1", 0}}), {}, "Nem adott meg bruttó érték könyvelési módot!",
         "FOKSZLA1", {{"FOKSZLA1", 0}}},
        // 9.
        {"what was lost stays at its declared site",
         with(lost, {{"BHCIM", QStringLiteral("Rákóczi út 12.")}, {"ELTHELYSZVIFIZ", 1}, {"NSZFIENGDAT", QDate(2009, 5, 1)}}),
         {}, nullptr, nullptr,
         {{"BHIRSZ", QStringLiteral("1234")}, {"BHCIM", QStringLiteral("Fő utca 1.")}, {"ELTHELYSZVIFIZ", 0}, {"NSZFIENGEDELY", 0},
          {"NSZFIENGDAT", QVariant()}}},
        // 10.
        {"activated before the project began", foundAsset({{"AKTIVALASDAT", QDate(2008, 8, 31)}}), {},
         "Az aktiválás nem lehet korábbi mint a projekt kezdete!", "AKTIVALASDAT", {}},
        {"activated after the last activation", foundAsset({{"AKTIVALASDAT", QDate(2010, 6, 21)}}), {},
         "Az aktiválás nem lehet későbbi mint az utolsó aktiválás!", "AKTIVALASDAT", {}},
        {"activated on the project's first and last days", foundAsset({{"AKTIVALASDAT", QDate(2008, 9, 1)}}),
         {{"AKTIVALASDAT", QDate(2010, 6, 20)}}, nullptr, nullptr, {}},
        // 11.
        {"shortage document older than the activation", with(lost, {{"POTLASDATUM", QDate(2009, 3, 1)}}), {},
         "Az állapott fennállása nem lehet korábbi mint az aktiválás!", "POTLASDATUM2", {}},
        {"unpermitted since before the activation", foundAsset({{"BHCIM", QStringLiteral("Rákóczi út 12.")}}),
         {{"NSZFIENGDAT", QDate(2009, 1, 31)}}, "Az állapott fennállása nem lehet korábbi mint az aktiválás!", "NSZFIENGDAT", {}},
        {"without activation the last activation date counts",
         foundAsset({{"AKTIVALASDAT", QVariant()}, {"DT_SZKHASZN_ID", code::targetEnded}, {"FELROHATO", 1},
                     {"FELROHATODAT", QDate(2010, 6, 19)}}),
         {}, "Az állapott fennállása nem lehet korábbi mint az aktiválás!", "FELROHATODAT", {}},
        {"states from the activation day on", with(lost, {{"POTLASDATUM", QDate(2009, 3, 2)}}), {}, nullptr, nullptr, {}},
    };
    int n = 0;
    for (const auto &c : cases) {
        // On site first, then in the office, each on a fresh row.
        for (const InspectionMode mode : {InspectionMode::OnSite, InspectionMode::Office}) {
            const bool office = mode == InspectionMode::Office;
            SCOPED_TRACE(std::string(c.name) + (office ? " (office)" : " (on site)"));
            // n advances per mode, so the office run starts from the case's own row, not from what
            // the on-site run left.
            const int id = insertAsset(QStringLiteral("AB/%1").arg(++n, 3, 10, QLatin1Char('0')), c.row);
            auto w = editAsset(id, mode);
            for (const Step &s : c.steps)
                ASSERT_OK(w->setEditorValue(s.editor, s.value));
            const Status posted = w->post();
            // Only a case with a message is refused, and only on site. In the office the same row
            // is corrected or kept and then saved; six missing out of five pieces is stored as 6.
            if (c.message && !office) {
                EXPECT_EQ(posted.message(), QString::fromUtf8(c.message));
                EXPECT_EQ(w->refusedEditor(), QString::fromLatin1(c.focus));
                // The refused row stays in Edit so the user can correct it at the focused editor.
                EXPECT_EQ(w->state(), db::DatasetState::Edit);
                // Cancel before continue, so nothing is left pending by the refused run.
                w->cancel();
                continue;
            }
            ASSERT_OK(posted);
            EXPECT_EQ(w->state(), db::DatasetState::Browse);
            // After the save the window is still on the same asset.
            EXPECT_EQ(w->value(QStringLiteral("ID")).toInt(), id);
            for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it) {
                // Expected dates go through the fixture's dateValue before they are compared with
                // the stored column.
                const QVariant expected = it.value().typeId() == QMetaType::QDate ? dateValue(it.value().toDate()) : it.value();
                const QVariant actual = stored(id, it.key());
                // Two nulls also count as a match; a case with an empty stored map only checks
                // that the save went through.
                EXPECT_TRUE(forms::sameValue(actual, expected) || (expected.isNull() && actual.isNull()))
                    << it.key().toStdString() << ": " << actual.toString().toStdString();
            }
        }
    }
}

TEST_P(AssetInspectionTest, BookingNeedNotBeGivenByCashBasedBookkeepers)
{
    // KONYVVEZ_ID 1 on the master row; the same asset row with FOKSZLA1 0 is refused on site by
    // case 8 of the save test.
    setMaster({{QStringLiteral("KONYVVEZ_ID"), 1}});
    const int id = insertAsset(QStringLiteral("AB/1"), foundAsset({{QStringLiteral("FOKSZLA1"), 0}}));
    auto w = editAsset(id);
    // Saves with no booking of the gross value given.
    EXPECT_OK(w->post());
}

TEST_P(AssetInspectionTest, TheLastSavedRefinedLocationCanBeCopiedToTheNextAsset)
{
    const int first = insertAsset(QStringLiteral("AB/1"), foundAsset());
    const int second = insertAsset(QStringLiteral("AB/2"), foundAsset({{QStringLiteral("PONTOSBERHELY"), QStringLiteral("régi")}}));
    auto w = openWindow();
    // Nothing saved yet: nothing to copy.
    ASSERT_TRUE(w->dataset().locate(QStringLiteral("ID"), second));
    ASSERT_OK(w->edit());
    ASSERT_OK(w->trigger(page::lastLocationAction));
    EXPECT_EQ(w->value(QStringLiteral("PONTOSBERHELY")).toString(), QStringLiteral("régi"));
    w->cancel();
    EXPECT_FALSE(w->trigger(page::lastLocationAction).isOk()); // only while editing

    ASSERT_TRUE(w->dataset().locate(QStringLiteral("ID"), first));
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("PONTOSBERHELY"), QStringLiteral("B épület 112. terem")));
    // Saving the first asset records its PONTOSBERHELY as the last refined location.
    ASSERT_OK(w->post());
    EXPECT_EQ(w->lastRefinedLocation(), QStringLiteral("B épület 112. terem"));
    ASSERT_TRUE(w->dataset().locate(QStringLiteral("ID"), second));
    ASSERT_OK(w->edit());
    // Now the action overwrites the second asset's own value with the one saved last.
    ASSERT_OK(w->trigger(page::lastLocationAction));
    EXPECT_EQ(w->value(QStringLiteral("PONTOSBERHELY")).toString(), QStringLiteral("B épület 112. terem"));
}

TEST_P(AssetInspectionTest, TheAcceptedValueCannotExceedTheGrossValue)
{
    // Partly accepted, so TELJFIGYERTEK can be typed.
    const int id = insertAsset(QStringLiteral("AB/1"), foundAsset({{QStringLiteral("TELJFIGY"), 0}}));
    auto w = editAsset(id);
    // setEditorValue refuses one above kValue at once, before any save; one below is accepted and
    // stored as typed.
    EXPECT_FALSE(w->setEditorValue(QStringLiteral("TELJFIGYERTEK"), kValue + 1).isOk());
    ASSERT_OK(w->setEditorValue(QStringLiteral("TELJFIGYERTEK"), kValue - 1));
    ASSERT_OK(w->post());
    EXPECT_EQ(stored(id, QStringLiteral("TELJFIGYERTEK")).toDouble(), kValue - 1);
}

// --- Closing --------------------------------------------------------------------------------------

TEST_P(AssetInspectionTest, ClosingComparesTheAssetTotalsWithTheMasterData)
{
    // With AB/2 and AB/2P below, the recorded totals are 200 000 gross and 180 000 accepted. AB/1
    // and AB/2 count, AB/2P as a replacement does not, and AB/2 adds only its partly accepted 80
    // 000.
    insertAsset(QStringLiteral("AB/1"), foundAsset());
    // An asset whose replacement flag was never set counts as not a replacement.
    insertAsset(QStringLiteral("AB/2"), foundAsset({{QStringLiteral("TELJFIGY"), 0}, {QStringLiteral("TELJFIGYERTEK"), 80000.0},
                                                    {QStringLiteral("POTLO"), QVariant()}}));
    insertAsset(QStringLiteral("AB/2P"), foundAsset({{QStringLiteral("POTLO"), 1}})); // replacements do not count
    // %1 is filled as master<>recorded with spaces between thousands, e.g. a master of 1 210 000
    // against the recorded 200 000.
    const QString grossQuestion = QStringLiteral("Az alapadatok beszerzett eszközértéke nem egyezik meg a rögzített bizonylatok "
                                                 "szumma értékével\n(%1). Javítja most?");
    const QString acceptedQuestion = QStringLiteral("Az alapadatok elfogadott beszerzett eszközértéke nem egyezik meg a rögzített "
                                                    "bizonylatok szumma figyelembevehető értékével\n(%1). Javítja most?");
    // answers are given to the questions in the listed order; questions holds the ones expected to
    // be asked.
    const struct {
        const char *name;
        double purchased;
        double accepted;
        QList<Answer> answers;
        QStringList questions;
        bool closes;
    } cases[] = {
        {"totals agree", 200000, 180000, {}, {}, true},
        {"gross differs, corrected now", 1210000, 180000, {Answer::Yes}, {grossQuestion.arg("1 210 000<>200 000")}, false},
        {"gross differs, left", 1210000, 180000, {Answer::No}, {grossQuestion.arg("1 210 000<>200 000")}, true},
        {"accepted differs, corrected now", 200000, 100000, {Answer::Yes}, {acceptedQuestion.arg("100 000<>180 000")}, false},
        {"both differ, both left", 0, 0, {Answer::No, Answer::No},
         {grossQuestion.arg("0<>200 000"), acceptedQuestion.arg("0<>180 000")}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The master totals change per case, and a new window is opened for each.
        setMaster({{QStringLiteral("DT_BESZERZESZKERTEK"), c.purchased}, {QStringLiteral("DT_ELFOGESZKERTEK"), c.accepted}});
        auto w = openWindow();
        // An edit in progress, to check what closing does with it.
        ASSERT_OK(w->edit());
        ASSERT_OK(w->setEditorValue(QStringLiteral("PONTOSBERHELY"), QStringLiteral("Gépterem")));
        dialogs.questions.clear();
        dialogs.answers = c.answers;
        // A Yes stops closing at that question, so no later check is asked. Answering No to every
        // question lets the window close, as the case where both totals differ shows.
        EXPECT_EQ(w->requestClose(), c.closes);
        EXPECT_EQ(dialogs.questions, c.questions);
        if (c.closes) {
            EXPECT_FALSE(w->isEditing()); // the edit in progress was discarded
        } else {
            // Correcting now keeps what was being typed.
            EXPECT_TRUE(w->isEditing());
            EXPECT_EQ(w->value(QStringLiteral("PONTOSBERHELY")).toString(), QStringLiteral("Gépterem"));
        }
    }
}

// Registers the instantiations of this fixture; gtest runs no TEST_P case of a fixture that is
// never instantiated.
ZORVAT_INSTANTIATE_ENGINES(AssetInspectionTest);

} // namespace
