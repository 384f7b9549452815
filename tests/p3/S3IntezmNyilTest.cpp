// The Program #3 institution statement and its detail lists, headless.
#include "P3StatementTest.h"

#include <db/DatasetRow.h>
#include <schemes/p3/S3IntezmNyil.h>
#include <schemes/p3/S3StatementLists.h>

namespace zorvat::test {
namespace {

using p3::S3IntezmNyil;

// Shares the statement fixture, which also provides the opener that records which lists were
// shown.
class S3IntezmNyilTest : public P3StatementTest {};

// Each of ten flags enables its controls for one answer only. For some, a No opens a list to
// explain the gap: FT_MINDMV false enables missingButton. For others a Yes opens the details:
// FT_VPOTL true enables FT_VPOTL2, which in turn enables the amount.
TEST_P(S3IntezmNyilTest, TheTenRulesFollowTheirAnswers)
{
    struct Case {
        const char *flag;
        bool enabledWhen; ///< the answer that opens the controls
        QStringList controls;
    };
    const Case cases[] = {
        {"FT_MINDMV", false, {S3IntezmNyil::missingButton}},
        {"FT_MINDTE", false, {S3IntezmNyil::fixedAssetsButton}},
        {"FT_VPOTL", true, {QStringLiteral("FT_VPOTL2")}},
        {"FT_VPOTL2", true, {QStringLiteral("FT_VPOTOSSZ")}},
        {"FT_VOLT20E", true, {S3IntezmNyil::above20kButton}},
        {"FT_VOLTSZERZVALT", true, {S3IntezmNyil::changesButton}},
        {"FT_AGKGYK", false, {S3IntezmNyil::materialsButton}},
        {"FT_AGKARB", true, {QStringLiteral("FT_AGKARBOSSZ")}},
        {"FT_SZLAEGYEZ", false, {S3IntezmNyil::invoicesButton}},
        {"FT_CSAKISK", false, {S3IntezmNyil::workshopsButton}},
    };
    S3IntezmNyil w(db(), session, dialogs, opener, saved);
    ASSERT_OK(w.open());
    ASSERT_TRUE(w.isEditing());
    // The replacement's support can only be answered once there was a replacement.
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_VPOTL"), true));
    // FT_VPOTL stays ticked for the whole loop because FT_VPOTL2's case needs it; its own case
    // ends on true as well.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flag);
        const QString flag = QString::fromLatin1(c.flag);
        // The opposite answer is set first so that each control is seen both disabled and enabled,
        // whatever state the previous case left.
        ASSERT_OK(w.setEditorValue(flag, !c.enabledWhen));
        for (const QString &control : c.controls)
            EXPECT_FALSE(w.isEnabled(control)) << control.toStdString();
        ASSERT_OK(w.setEditorValue(flag, c.enabledWhen));
        for (const QString &control : c.controls)
            EXPECT_TRUE(w.isEnabled(control)) << control.toStdString();
    }
}

// Unticking a question cascades: clearing FT_VPOTL resets FT_VPOTL2 to false, nulls FT_VPOTOSSZ
// and disables it, and clearing FT_AGKARB nulls FT_AGKARBOSSZ. The saved record then holds 0 for
// the cleared flag and null for the amount.
TEST_P(S3IntezmNyilTest, UntickingAQuestionClearsItsDependentAnswerAndAmount)
{
    S3IntezmNyil w(db(), session, dialogs, opener, saved);
    ASSERT_OK(w.open());
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_VPOTL"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_VPOTL2"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_VPOTOSSZ"), 50000.0));
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_AGKARB"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_AGKARBOSSZ"), 12000.0));

    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_VPOTL"), false));
    EXPECT_FALSE(w.value(QStringLiteral("FT_VPOTL2")).toBool());
    EXPECT_TRUE(w.value(QStringLiteral("FT_VPOTOSSZ")).isNull());
    EXPECT_FALSE(w.isEnabled(QStringLiteral("FT_VPOTOSSZ")));
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_AGKARB"), false));
    EXPECT_TRUE(w.value(QStringLiteral("FT_AGKARBOSSZ")).isNull());

    // Confirming then needs no amount.
    ASSERT_OK(w.trigger(S3IntezmNyil::okButton));
    // The save went through without asking for an amount, because the cleared flag no longer
    // requires one.
    EXPECT_EQ(savedCalls, 1);
    EXPECT_EQ(institution(QStringLiteral("FT_VPOTL2")).toInt(), 0);
    EXPECT_TRUE(institution(QStringLiteral("FT_VPOTOSSZ")).isNull());
}

// With a replacement and its support both declared, an empty amount and an amount of 0 are refused
// alike. The refusal points at FT_VPOTOSSZ and keeps the flags as typed. Nothing reaches the
// database and the saved callback is not called.
TEST_P(S3IntezmNyilTest, RendbenRefusesAReplacementWithoutAmount)
{
    for (const QVariant &amount : {QVariant(), QVariant(0.0)}) {
        SCOPED_TRACE(amount.isNull() ? "empty" : "0");
        S3IntezmNyil w(db(), session, dialogs, opener, saved);
        ASSERT_OK(w.open());
        ASSERT_OK(w.setEditorValue(QStringLiteral("FT_VPOTL"), true));
        ASSERT_OK(w.setEditorValue(QStringLiteral("FT_VPOTL2"), true));
        ASSERT_OK(w.setEditorValue(QStringLiteral("FT_VPOTOSSZ"), amount));
        EXPECT_EQ(w.trigger(S3IntezmNyil::okButton).message(), QString::fromUtf8("A pótlás összegét kötelező kitölteni!"));
        EXPECT_EQ(w.refusedEditor(), QStringLiteral("FT_VPOTOSSZ"));
        EXPECT_TRUE(w.isEditing());
        EXPECT_TRUE(w.value(QStringLiteral("FT_VPOTL2")).toBool());
        EXPECT_EQ(savedCalls, 0);
        EXPECT_TRUE(institution(QStringLiteral("FT_VPOTL2")).isNull());
        // Each iteration opens a new window, so the open one is closed first.
        w.close();
    }
}

// The OK button first asks "Minden adat megfelelő?". No and Cancel both leave the window editing,
// with no close request and nothing written. The third trigger queues no new answer, and it saves,
// calls the saved callback once and requests close with accepted true.
TEST_P(S3IntezmNyilTest, RendbenAsksFirstAndSavesOnYes)
{
    S3IntezmNyil w(db(), session, dialogs, opener, saved);
    bool accepted = false, closed = false;
    // Captures both that a close was requested and the accepted argument that came with it.
    QObject::connect(&w, &forms::DataEntryController::windowCloseRequested, [&](bool a) {
        closed = true;
        accepted = a;
    });
    ASSERT_OK(w.open());
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_VOLT20E"), true));
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        dialogs.answers = {answer};
        ASSERT_OK(w.trigger(S3IntezmNyil::okButton));
        EXPECT_FALSE(closed);
        EXPECT_TRUE(w.isEditing());
        EXPECT_TRUE(w.value(QStringLiteral("FT_VOLT20E")).toBool());
    }
    // The question text is checked on the last entry of the recorded questions.
    EXPECT_EQ(dialogs.questions.last(), QString::fromUtf8("Minden adat megfelelő?"));
    EXPECT_TRUE(institution(QStringLiteral("FT_VOLT20E")).isNull());
    ASSERT_OK(w.trigger(S3IntezmNyil::okButton));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(savedCalls, 1);
    EXPECT_EQ(institution(QStringLiteral("FT_VOLT20E")).toInt(), 1);
}

// The cancel button requests close with accepted false. requestClose then allows closing despite
// the unsaved edits. Neither the flag nor the explanation is written, and the saved callback is
// not called.
TEST_P(S3IntezmNyilTest, MegsemLeavesTheDatabaseUnchanged)
{
    S3IntezmNyil w(db(), session, dialogs, opener, saved);
    bool accepted = true;
    QObject::connect(&w, &forms::DataEntryController::windowCloseRequested, [&](bool a) { accepted = a; });
    ASSERT_OK(w.open());
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_MINDMV"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("ELTEROKA33"), QStringLiteral("javítva")));
    ASSERT_OK(w.trigger(S3IntezmNyil::cancelButton));
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(w.requestClose());
    w.close();
    EXPECT_TRUE(institution(QStringLiteral("FT_MINDMV")).isNull());
    EXPECT_TRUE(institution(QStringLiteral("ELTEROKA33")).isNull());
    EXPECT_EQ(savedCalls, 0);
}

// The sentence is repeated 9 times and cut to 480 characters, which stays under the editor's 500
// limit. It must come back from the database exactly as typed, accented letters included.
TEST_P(S3IntezmNyilTest, ALongExplanationIsSavedAndReadBack)
{
    const QString text = QString::fromUtf8("Az ellenőrzés során a számlák sorszámát javítottuk. ").repeated(9).left(480);
    S3IntezmNyil w(db(), session, dialogs, opener, saved);
    ASSERT_OK(w.open());
    EXPECT_EQ(w.maxLength(QStringLiteral("ELTEROKA33")), 500);
    ASSERT_OK(w.setEditorValue(QStringLiteral("ELTEROKA33"), text));
    ASSERT_OK(w.trigger(S3IntezmNyil::okButton));
    EXPECT_EQ(institution(QStringLiteral("ELTEROKA33")).toString(), text);
}

TEST_P(S3IntezmNyilTest, EachButtonOpensItsList)
{
    // Maps each button to the function declaring the list it should open; the list's caption
    // identifies what the opener showed.
    const std::pair<QString, forms::DataEntryDeclaration (*)()> buttons[] = {
        {S3IntezmNyil::missingButton, p3::declareS3MindMegvan},     {S3IntezmNyil::above20kButton, p3::declareS3Volt20e},
        {S3IntezmNyil::materialsButton, p3::declareS3AGKGYK},       {S3IntezmNyil::workshopsButton, p3::declareS3CsakIsk},
        {S3IntezmNyil::invoicesButton, p3::declareS3SzlaEgyez},     {S3IntezmNyil::fixedAssetsButton, p3::declareS3MindTE},
        {S3IntezmNyil::changesButton, p3::declareS3SzerzValt},
    };
    S3IntezmNyil w(db(), session, dialogs, opener, saved);
    ASSERT_OK(w.open());
    // The above-20 000 and contract-change buttons are enabled only by a Yes, so both flags are
    // ticked first; the other buttons are enabled by the No they start with.
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_VOLT20E"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_VOLTSZERZVALT"), true));
    for (const auto &[button, declare] : buttons) {
        SCOPED_TRACE(button.toStdString());
        ASSERT_OK(w.trigger(button));
        EXPECT_EQ(opener.shown.last(), declare().caption);
    }
    // Opening a list must not report an error or end the statement's edit mode.
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(w.isEditing());
}

// --- The detail lists ---------------------------------------------------------------------------

class S3StatementListsTest : public P3StatementTest {
protected:
    // Builds a plain controller from a list declaration and opens it. EXPECT_OK rather than
    // ASSERT_OK is used so the helper can still return the controller when the open fails.
    std::unique_ptr<forms::DataEntryController> openList(forms::DataEntryDeclaration declaration)
    {
        auto w = std::make_unique<forms::DataEntryController>(std::move(declaration), db(), session, dialogs);
        EXPECT_OK(w->open());
        return w;
    }

    // One typed value: the editor's field name and what is typed into it.
    struct Typed {
        const char *field;
        QVariant value;
    };

    // A new row with the typed values, saved: the refusal's message, empty when saved.
    QString saveNew(forms::DataEntryController &w, std::initializer_list<Typed> values)
    {
        EXPECT_OK(w.insert());
        for (const Typed &t : values)
            EXPECT_OK(w.setEditorValue(QString::fromLatin1(t.field), t.value));
        const Status s = w.post();
        // A refused row is still being edited, so it is cancelled. That way the next saveNew's
        // insert starts from browse mode.
        if (!s) {
            EXPECT_TRUE(w.isEditing());
            w.cancel();
        }
        return s.message();
    }
};

// The value per piece must exceed 20 000. 60 000 over 3 pieces is exactly 20 000 and is refused,
// 60 003 over 3 is 20 001 and is accepted, and so is one piece at 20 001. A missing quantity gets
// its own message, so only 2 of the 4 rows are stored.
TEST_P(S3StatementListsTest, ToolsAbove20000NeedAQuantityAndAValueAbove20000Apiece)
{
    struct Case {
        const char *name;
        QVariant quantity;
        double value;
        const char *refusal;
    };
    const Case cases[] = {
        {"3 pieces for 60 000", 3, 60000, "Nem 20eFt feletti!"},
        {"3 pieces for 60 003", 3, 60003, ""},
        {"one piece for 20 001", 1, 20001, ""},
        {"no quantity", QVariant(), 60000, "Hibás mennyiség!"},
    };
    auto w = openList(p3::declareS3Volt20e());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveNew(*w, {{"ESZKOZNEV", QStringLiteral("Fúrógép")}, {"MENNYISEG", c.quantity}, {"ERTEK", c.value}}),
                  QString::fromUtf8(c.refusal));
    }
    EXPECT_EQ(count(QStringLiteral("FT_VOLT20E")), 2);
}

// A workshop row needs figures in at least two of its use columns. Only ISKRTAN is refused with
// the blame on ISKRTAN, and adding BERBEADAS lets it save.
TEST_P(S3StatementListsTest, AWorkshopNeedsDaysInTwoKindsOfUse)
{
    const int workshop = insertRow(QStringLiteral("TANMUHELY"), {{QStringLiteral("INTEZM_ID"), kInstitution},
                                                                 {QStringLiteral("NEV"), QStringLiteral("Asztalosműhely")}});
    auto w = openList(p3::declareS3CsakIsk());
    EXPECT_EQ(saveNew(*w, {{"TANMUHELY_ID", workshop}, {"ISKRTAN", 120}}),
              QString::fromUtf8("Legalább két helyen kell adatnak lenni!"));
    EXPECT_EQ(w->refusedEditor(), QStringLiteral("ISKRTAN"));
    EXPECT_EQ(saveNew(*w, {{"TANMUHELY_ID", workshop}, {"ISKRTAN", 120}, {"BERBEADAS", 10}}), QString());
    // Read again with the workshop's name, the saved row current (found by its ID).
    EXPECT_EQ(w->value(QStringLiteral("TANMUHELYNEV")).toString(), QString::fromUtf8("Asztalosműhely"));
    // After a save the list is read again, so the looked-up workshop name is filled and the
    // current row is the newest ID.
    EXPECT_EQ(w->value(QStringLiteral("ID")).toInt(), scalar(QStringLiteral("select max(ID) from FT_CSAKISK")).toInt());
}

// A new row starts with both ledger flags false rather than null. Exactly one must be ticked: both
// or none is refused. A missing quantity is refused separately, so 2 of the 5 cases are stored.
TEST_P(S3StatementListsTest, AFixedAssetRowIsBookedInExactlyOnePlace)
{
    struct Case {
        const char *name;
        QVariant quantity;
        bool ledger1;
        bool ledger57;
        const char *refusal;
    };
    const Case cases[] = {
        {"both", 2, true, true, "Hibás kitöltés!"},
        {"none", 2, false, false, "Hibás kitöltés!"},
        {"class 1", 2, true, false, ""},
        {"group 57", 2, false, true, ""},
        {"no quantity", QVariant(), true, false, "Hibás mennyiség!"},
    };
    auto w = openList(p3::declareS3MindTE());
    ASSERT_OK(w->insert());
    EXPECT_FALSE(w->value(QStringLiteral("FOKSZLA1")).toBool());
    EXPECT_FALSE(w->value(QStringLiteral("FOKSZLA5")).toBool());
    EXPECT_FALSE(w->value(QStringLiteral("FOKSZLA1")).isNull());
    w->cancel();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saveNew(*w, {{"ESZKOZNEV", QStringLiteral("Flex")},
                               {"MENNYISEG", c.quantity},
                               {"ERTEK", 50000.0},
                               {"FOKSZLA1", c.ledger1},
                               {"FOKSZLA5", c.ledger57}}),
                  QString::fromUtf8(c.refusal));
    }
    EXPECT_EQ(count(QStringLiteral("FT_MINDTE")), 2);
}

// A deviating invoice row is refused without a reason, and the refusal points at DT_AVBELTOK_ID.
// Once a reason ID is set, the same row saves.
TEST_P(S3StatementListsTest, AnInvoiceDeviationNeedsItsReason)
{
    auto w = openList(p3::declareS3SzlaEgyez());
    EXPECT_EQ(saveNew(*w, {{"SZLASZAM", QStringLiteral("A-1")}, {"BRERTEK", 1000.0}}), QString::fromUtf8("Az ok kitöltése kötelező"));
    EXPECT_EQ(w->refusedEditor(), QStringLiteral("DT_AVBELTOK_ID"));
    // The reasons are DT_KODOK's group 5.
    ASSERT_GE(w->lookupDataset(QStringLiteral("tblAVBELTOK"))->rowCount(), 1);
    EXPECT_EQ(saveNew(*w, {{"SZLASZAM", QStringLiteral("A-1")}, {"BRERTEK", 1000.0}, {"DT_AVBELTOK_ID", 501}}), QString());
}

// Rows are saved to and read from the same table, and the last saved row stays current. Editing it
// updates in place, so a freshly opened list still sees 2 rows. The table's sum for institution 7
// becomes 15 000 + 9 000 = 24 000 instead of 23 000.
TEST_P(S3StatementListsTest, MaterialCostRowsAreWrittenToTheTableTheyAreReadFrom)
{
    auto w = openList(p3::declareS3AGKGYK());
    EXPECT_EQ(saveNew(*w, {{"MEGNEVEZES", QStringLiteral("Festék")}, {"OSSZEG", 15000.0}, {"OK", QStringLiteral("Árbevétel")}}), QString());
    EXPECT_EQ(saveNew(*w, {{"MEGNEVEZES", QStringLiteral("Faanyag")}, {"OSSZEG", 8000.0}}), QString());
    EXPECT_EQ(w->dataset().rowCount(), 2);
    EXPECT_EQ(w->value(QStringLiteral("MEGNEVEZES")).toString(), QStringLiteral("Faanyag"));
    // Edited again, the row stays one row.
    ASSERT_OK(w->edit());
    ASSERT_OK(w->setEditorValue(QStringLiteral("OSSZEG"), 9000.0));
    ASSERT_OK(w->post());
    auto again = openList(p3::declareS3AGKGYK());
    EXPECT_EQ(again->dataset().rowCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select sum(OSSZEG) from FT_AGKGYK where INTEZM_ID=7")).toDouble(), 24000.0);
}

// Both lists filter their lookups to the institution. The profession and invoice seeded for
// institution 8 never appear. Invoices are further narrowed by MELLSSZ: the first list sees only
// the group 2 invoice and the second only the group 4 one. The profession's SZAKMANEV comes from
// OKJ's MEGNEVEZES.
TEST_P(S3StatementListsTest, ProfessionsAndInvoicesAreTheInstitutionsOwn)
{
    addProfession(QStringLiteral("33 5424 01"), 2, 1);
    insertInstitution(8);
    insertRow(QStringLiteral("FT_OKTSZAKM"), {{QStringLiteral("INTEZM_ID"), 8}, {QStringLiteral("OKJ_ID"), QStringLiteral("99 9999 99")}});
    // Seeds one invoice for the given institution and MELLSSZ group.
    auto invoice = [this](int institution, int group, const QString &number) {
        insertRow(QStringLiteral("FT_SZLA"), {{QStringLiteral("INTEZM_ID"), institution},
                                              {QStringLiteral("MELLSSZ"), group},
                                              {QStringLiteral("SZLASZ"), number},
                                              {QStringLiteral("SZOVEG"), QStringLiteral("Kéziszerszám")}});
    };
    invoice(kInstitution, 2, QStringLiteral("C-1"));
    invoice(kInstitution, 4, QStringLiteral("D-1"));
    invoice(8, 2, QStringLiteral("X-1"));
    struct Case {
        forms::DataEntryDeclaration (*declare)();
        QString invoice;
        const char *nameField;
    };
    for (const Case &c : {Case{p3::declareS3MindMegvan, QStringLiteral("C-1"), "ESZKOZNEV"},
                          Case{p3::declareS3AGKGYK, QStringLiteral("D-1"), "MEGNEVEZES"}}) {
        auto w = openList(c.declare());
        SCOPED_TRACE(w->declaration().caption.toStdString());
        const db::Dataset *professions = w->lookupDataset(QStringLiteral("tblSZAKMA"));
        ASSERT_NE(professions, nullptr);
        ASSERT_EQ(professions->rowCount(), 1);
        EXPECT_EQ(professions->row(0).value(QStringLiteral("SZAKMANEV")),
                  scalar(QStringLiteral("select MEGNEVEZES from OKJ where ID='33 5424 01'")));
        const db::Dataset *invoices = w->lookupDataset(QStringLiteral("tblSZLA"));
        ASSERT_EQ(invoices->rowCount(), 1);
        EXPECT_EQ(invoices->row(0).value(QStringLiteral("SZLASZ")).toString(), c.invoice);
        EXPECT_EQ(saveNew(*w, {{"OKJ_ID", QStringLiteral("33 5424 01")}, {"SOR", c.invoice}, {c.nameField, QStringLiteral("Gyalu")}}),
                  QString());
        // The invoice chosen through SOR is kept on the saved row.
        EXPECT_EQ(w->value(QStringLiteral("SOR")).toString(), c.invoice);
    }
}

// IRASBERT is never typed, yet it is stored as 0 rather than left null.
TEST_P(S3StatementListsTest, AContractChangeStartsWithoutWrittenNotice)
{
    auto w = openList(p3::declareS3SzerzValt());
    EXPECT_EQ(saveNew(*w, {{"MEGNEVEZES", QStringLiteral("Székhely")}, {"ADAT", QStringLiteral("Pécs")}}), QString());
    EXPECT_EQ(scalar(QStringLiteral("select IRASBERT from FT_SZERZVALT")).toInt(), 0);
}

ZORVAT_INSTANTIATE_ENGINES(S3IntezmNyilTest);
ZORVAT_INSTANTIATE_ENGINES(S3StatementListsTest);

} // namespace
} // namespace zorvat::test
