// The invoice window, its regeneration of the line's findings, the supplier list.
#include "P3WindowTest.h"

#include <schemes/p3/S3Pnr.h>
#include <schemes/p3/S3Szla.h>

namespace zorvat::test {
namespace {

using p3::S3Szla;

class S3SzlaTest : public P3WindowTest {
protected:
    void SetUp() override
    {
        P3WindowTest::SetUp();
        // The returned ID is the only supplier of the institution. The suppliers test counts two
        // lookup rows after adding one more, and every invoice helper below links to this ID.
        supplier = insertRow(QStringLiteral("FT_PNR"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Vízmű")}});
        // This is the profession that the group 2 test chooses. Because it is the only one
        // registered for the institution, that test expects exactly one row in the profession
        // lookup.
        addProfession(QStringLiteral("33 5424 01"), 2, 1);
    }

    // Builds a window for one line and group of the settlement. It uses EXPECT_OK rather than
    // ASSERT_OK because gtest's fatal assertions only compile in functions that return void. The
    // recording opener is attached, so a button that opens another window runs opener.whileOpen
    // instead of showing anything.
    std::unique_ptr<S3Szla> openWindow(int line, int group)
    {
        auto w = std::make_unique<S3Szla>(line, group, QStringLiteral("Tételes számlaellenőrzés (X)"), db(), session, dialogs);
        w->setWindowOpener(&opener);
        EXPECT_OK(w->open());
        return w;
    }

    // Writes an FT_SZLA row straight to the database, so no window rule is applied. A value such
    // as 600.4 accepted on a part acceptance is stored as given. A default reason stores a null,
    // and the new row's ID is returned for tests that locate it.
    int addInvoice(int group, const QString &number, double amount, int acceptance, double accepted, QVariant reason = {},
                   const QString &profession = {})
    {
        QVariantMap row{{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("MELLSSZ"), group},
                        {QStringLiteral("FT_PNR_ID"), supplier},     {QStringLiteral("SZLASZ"), number},
                        {QStringLiteral("ERTEK"), amount},           {QStringLiteral("FT_SZLAKAPCS_ID"), acceptance},
                        {QStringLiteral("ELFOGERTEK"), accepted},    {QStringLiteral("FT_MEGALLMOD_ID"), reason}};
        // Only group 2 rows get a profession. Group 1 rows leave OKJ_ID out of the insert.
        if (!profession.isEmpty())
            row.insert(QStringLiteral("OKJ_ID"), profession);
        return insertRow(QStringLiteral("FT_SZLA"), row);
    }

    // A new invoice of group 1 with its amount typed.
    void startInvoice(S3Szla &w, double amount)
    {
        // A fatal failure inside this void helper only leaves the helper, not the calling test.
        // The amount is typed last, so under the default acceptance of 201 the accepted value
        // follows it to the amount.
        ASSERT_OK(w.insert());
        ASSERT_OK(w.setEditorValue(QStringLiteral("FT_PNR_ID"), supplier));
        ASSERT_OK(w.setEditorValue(QStringLiteral("SZLASZ"), QStringLiteral("SZ-1")));
        ASSERT_OK(w.setEditorValue(QStringLiteral("ERTEK"), amount));
    }

    // Stays 0 until SetUp inserts the supplier row.
    int supplier = 0;
    // Takes the base fixture's dialogs, which are already built because base classes are
    // initialized before members.
    RecordingOpener opener{dialogs};
};

// One row of the acceptance table. The case names pair 201 with "in full", 203 with "in part" and
// 202 with "not accepted". An invalid QVariant in typedAccepted or reason means nothing is typed
// into that editor.
struct AcceptanceCase {
    const char *name;
    int acceptance;
    QVariant typedAccepted; // typed into "Elfogadott:" when it is enabled
    QVariant reason;
    bool acceptedEnabled;
    bool reasonEnabled;
    double accepted; // after the rules
    // The expected ELLMEGALL. In every row it is accepted minus amount, for example 600 - 1000 =
    // -400 for the part acceptance.
    double preview;
    const char *refusal; // empty: saved
};

// Worked rows: "in full" leaves the accepted editor disabled and the rules copy the amount, giving
// 1000 and a preview of 0. "in part equal to the amount" types 1000 against an amount of 1000, so
// the preview is 0 and the save is refused.
const AcceptanceCase acceptanceCases[] = {
    {"in full", 201, {}, {}, false, false, 1000, 0, ""},
    {"in part", 203, 600.0, 305, true, true, 600, -400, ""},
    {"in part without a reason", 203, 600.0, {}, true, true, 600, -400, "Az ok kitöltése kötelező!"},
    {"in part equal to the amount", 203, 1000.0, 305, true, true, 1000, 0,
     "Ha részben, az elfogadás, akkor az Összeg nem lehet egyenlő az Elfogadottal!"},
    {"not accepted", 202, {}, 301, false, true, 0, -1000, ""},
    {"not accepted without a reason", 202, {}, {}, false, true, 0, -1000, "Az ok kitöltése kötelező!"},
};

TEST_P(S3SzlaTest, AcceptanceStatesAndChecks)
{
    for (const AcceptanceCase &c : acceptanceCases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case keeps one case's editing state from reaching the next.
        auto w = openWindow(17, 1);
        startInvoice(*w, 1000);
        // A new invoice starts fully accepted. Its group comes from the window's group argument.
        EXPECT_EQ(w->value(QStringLiteral("FT_SZLAKAPCS_ID")).toInt(), 201);
        EXPECT_EQ(w->value(QStringLiteral("MELLSSZ")).toInt(), 1);
        ASSERT_OK(w->setEditorValue(QStringLiteral("FT_SZLAKAPCS_ID"), c.acceptance));
        EXPECT_EQ(w->isEnabled(QStringLiteral("ELFOGERTEK")), c.acceptedEnabled);
        EXPECT_EQ(w->isEnabled(QStringLiteral("FT_MEGALLMOD_ID")), c.reasonEnabled);
        // Only cases with an enabled accepted editor type a value. For 201 and 202, the value
        // checked below comes from the rules alone: 1000 and 0.
        if (c.typedAccepted.isValid())
            ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOGERTEK"), c.typedAccepted));
        if (c.reason.isValid())
            ASSERT_OK(w->setEditorValue(QStringLiteral("FT_MEGALLMOD_ID"), c.reason));
        EXPECT_DOUBLE_EQ(w->value(QStringLiteral("ELFOGERTEK")).toDouble(), c.accepted);
        EXPECT_NEAR(w->value(QStringLiteral("ELLMEGALL")).toDouble(), c.preview, 1e-9);
        const Status s = w->post();
        // An empty refusal string starts with '\0', so the case is expected to save.
        if (*c.refusal) {
            EXPECT_EQ(s.message(), QString::fromUtf8(c.refusal));
            // A refused post keeps the insert open, which is why cancel() runs below for every
            // case.
            EXPECT_TRUE(w->isEditing());
        } else {
            ASSERT_OK(s);
            // The preview survives the save unchanged.
            EXPECT_NEAR(w->value(QStringLiteral("ELLMEGALL")).toDouble(), c.preview, 1e-9);
        }
        w->cancel();
        // Removes the saved invoices so the next case starts on an empty table.
        ASSERT_OK(db().execute(QStringLiteral("delete from FT_SZLA")));
    }
}

TEST_P(S3SzlaTest, SwitchingBackToFullAcceptanceRestoresTheAmountAndClearsTheReason)
{
    auto w = openWindow(17, 1);
    startInvoice(*w, 1000);
    ASSERT_OK(w->setEditorValue(QStringLiteral("FT_SZLAKAPCS_ID"), 203));
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELFOGERTEK"), 300.0));
    ASSERT_OK(w->setEditorValue(QStringLiteral("FT_MEGALLMOD_ID"), 305));
    // Switching back to 201 overrides the typed 300 with the amount 1000 and drops the reason 305.
    ASSERT_OK(w->setEditorValue(QStringLiteral("FT_SZLAKAPCS_ID"), 201));
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("ELFOGERTEK")).toDouble(), 1000.0);
    EXPECT_TRUE(w->value(QStringLiteral("FT_MEGALLMOD_ID")).isNull());
    // A changed amount follows into the accepted one.
    ASSERT_OK(w->setEditorValue(QStringLiteral("ERTEK"), 1500.0));
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("ELFOGERTEK")).toDouble(), 1500.0);
    // Not accepted forces the accepted value to 0 whatever was there.
    ASSERT_OK(w->setEditorValue(QStringLiteral("FT_SZLAKAPCS_ID"), 202));
    EXPECT_DOUBLE_EQ(w->value(QStringLiteral("ELFOGERTEK")).toDouble(), 0.0);
}

TEST_P(S3SzlaTest, GroupsOtherThanOneNeedAProfessionAndAreListedByIt)
{
    auto first = openWindow(17, 1);
    // In a group 1 window the profession column is not editable, and it stays disabled even during
    // an insert.
    EXPECT_FALSE(first->isEditable(QStringLiteral("OKJ_ID")));
    ASSERT_OK(first->insert());
    EXPECT_FALSE(first->isEnabled(QStringLiteral("OKJ_ID")));
    first->cancel();
    // The query's ordering depends on the group, as these two endings show.
    EXPECT_TRUE(S3Szla::sql(1).endsWith(QStringLiteral("order by KAPCSINTNEV")));
    EXPECT_TRUE(S3Szla::sql(2).endsWith(QStringLiteral("order by OKJ_ID")));

    auto w = openWindow(28, 2);
    ASSERT_OK(w->insert());
    EXPECT_TRUE(w->isEnabled(QStringLiteral("OKJ_ID")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("ERTEK"), 100.0));
    // A group 2 invoice cannot be saved without a profession. The amount is typed first, so the
    // refusal is about the profession alone.
    EXPECT_EQ(w->post().message(), QStringLiteral("A szakma kitöltése kötelező!"));
    // Only the institution's professions are offered.
    EXPECT_EQ(w->lookupDataset(QStringLiteral("tblSZAKMA"))->rowCount(), 1);
    ASSERT_OK(w->setEditorValue(QStringLiteral("OKJ_ID"), QStringLiteral("33 5424 01")));
    ASSERT_OK(w->post());
    // The profession's name appears on the saved row, taken from the profession chosen by code.
    EXPECT_EQ(w->value(QStringLiteral("SZAKMANEV")).toString(), QStringLiteral("Asztalos"));
    EXPECT_EQ(w->value(QStringLiteral("MELLSSZ")).toInt(), 2);
}

TEST_P(S3SzlaTest, SearchGoesToTheInvoiceNumber)
{
    addInvoice(1, QStringLiteral("A-100"), 10, 201, 10);
    addInvoice(1, QStringLiteral("B-200"), 10, 201, 10);
    auto w = openWindow(17, 1);
    // A lower-case fragment still finds "B-200", so the search ignores case.
    EXPECT_TRUE(w->search(QStringLiteral("b-2")));
    EXPECT_EQ(w->value(QStringLiteral("SZLASZ")).toString(), QStringLiteral("B-200"));
}

TEST_P(S3SzlaTest, ClosingAfterASaveReplacesTheLinesGeneratedFindings)
{
    addInvoice(1, QStringLiteral("SZ-A"), 1000, 203, 600.4, 305);
    addInvoice(1, QStringLiteral("SZ-B"), 500, 201, 500);
    addInvoice(1, QStringLiteral("SZ-C"), 250, 202, 0, 301);
    // 99.6 - 100 = -0.4, which rounds to 0, whereas SZ-A's 600.4 - 1000 = -399.6 rounds to -400
    // (checked below).
    addInvoice(1, QStringLiteral("SZ-D"), 100, 203, 99.6, 305); // rounds to 0: no finding
    addInvoice(2, QStringLiteral("OTHER"), 100, 202, 0, 301, QStringLiteral("33 5424 01"));
    addFinding(70001, 17, -77, true, QStringLiteral("régi"));
    addFinding(70002, 17, -5, false);
    {
        auto w = openWindow(17, 1);
        // Editing and saving one invoice is enough to make the close rebuild the line's findings.
        w->dataset().locate(QStringLiteral("SZLASZ"), QStringLiteral("SZ-B"));
        ASSERT_OK(w->edit());
        ASSERT_OK(w->setEditorValue(QStringLiteral("SZOVEG"), QStringLiteral("javítva")));
        ASSERT_OK(w->post());
        EXPECT_TRUE(w->isSaved());
        EXPECT_TRUE(w->requestClose());
    }
    // Two generated findings remain: SZ-A and SZ-C. SZ-B is fully accepted, SZ-D rounds to 0, and
    // the old generated finding 70001 is gone.
    EXPECT_EQ(findings(QStringLiteral("GEPI=1")), 2);
    // The finding that is not generated (70002) is kept through the rebuild.
    EXPECT_EQ(findings(QStringLiteral("GEPI=0")), 1);
    EXPECT_EQ(findings(QStringLiteral("ELTERESOKA='régi'")), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select KIFOGOSSZEG from FT_MEGALL where BIZSZAM='SZ-A'")).toDouble(), -400.0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select BIZOSSZEG from FT_MEGALL where BIZSZAM='SZ-A'")).toDouble(), 1000.0);
    // The expression packs two columns into one number: 301*10 + 0 = 3010, meaning reason 301 with
    // FELJEGYZES 0.
    EXPECT_EQ(scalar(QStringLiteral("select FT_MEGALLMOD_ID*10+FELJEGYZES from FT_MEGALL where BIZSZAM='SZ-C'")).toInt(), 3010);
    EXPECT_EQ(scalar(QStringLiteral("select FT_EBEVSZOV_ID from FT_MEGALL where BIZSZAM='SZ-C'")).toInt(), 17);
}

TEST_P(S3SzlaTest, BrowsingLeavesTheFindingsAndADeleteRegenerates)
{
    const int invoice = addInvoice(1, QStringLiteral("SZ-A"), 1000, 202, 0, 301);
    addFinding(70001, 17, -77, true, QStringLiteral("régi"));
    {
        auto w = openWindow(17, 1);
        // Only moving the cursor, with no save, is expected to leave the findings untouched on
        // close.
        w->dataset().last();
        EXPECT_TRUE(w->requestClose());
    }
    EXPECT_EQ(findings(QStringLiteral("ELTERESOKA='régi'")), 1);
    // Calling the rebuild directly replaces the old finding with one for SZ-A (amount 1000,
    // accepted 0).
    ASSERT_OK(p3::regenerateInvoiceFindings(db(), kInstitution, 17, 1));
    EXPECT_EQ(findings(QStringLiteral("BIZSZAM='SZ-A'")), 1);
    {
        auto w = openWindow(17, 1);
        ASSERT_TRUE(w->dataset().locate(QStringLiteral("ID"), invoice));
        // A delete counts as a change, so the close rebuilds the findings. With no invoices left,
        // nothing remains.
        ASSERT_OK(w->remove());
        EXPECT_TRUE(w->requestClose());
    }
    EXPECT_EQ(findings(), 0);
}

TEST_P(S3SzlaTest, ALongInvoiceNumberIsCutToTheDocumentNumber)
{
    addInvoice(1, QStringLiteral("123456789012345678901234567890"), 1000, 202, 0, 301);
    ASSERT_OK(p3::regenerateInvoiceFindings(db(), kInstitution, 17, 1));
    // The 30-character number keeps only its first 20 characters in BIZSZAM.
    EXPECT_EQ(scalar(QStringLiteral("select BIZSZAM from FT_MEGALL")).toString(), QStringLiteral("12345678901234567890"));
}

TEST_P(S3SzlaTest, SuppliersButtonOpensTheListAndTheChoicesFollow)
{
    auto w = openWindow(17, 1);
    // The suppliers button is disabled while browsing and enabled once an invoice is inserted.
    EXPECT_FALSE(w->isEnabled(S3Szla::suppliersButton));
    ASSERT_OK(w->insert());
    EXPECT_TRUE(w->isEnabled(S3Szla::suppliersButton));
    // Runs while the supplier list is open. It checks the list's caption and adds one supplier
    // there.
    opener.whileOpen = [](forms::DataEntryController &suppliers) {
        EXPECT_EQ(suppliers.declaration().caption, QStringLiteral("Kapcsolódó szállítók"));
        ASSERT_OK(suppliers.insert());
        ASSERT_OK(suppliers.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Áramszolgáltató")));
        ASSERT_OK(suppliers.post());
    };
    ASSERT_OK(w->trigger(S3Szla::suppliersButton));
    // After the list closes, the supplier lookup is read again: the SetUp row plus the new one
    // make 2.
    EXPECT_EQ(w->lookupDataset(QStringLiteral("tblPNR"))->rowCount(), 2);
    // The new supplier is stored under the session's institution, although the list never typed
    // it.
    EXPECT_EQ(scalar(QStringLiteral("select INTEZM_ID from FT_PNR where NEV='Áramszolgáltató'")).toInt(), kInstitution);
}

// Without this instantiation the TEST_P bodies above would not run.
ZORVAT_INSTANTIATE_ENGINES(S3SzlaTest);

} // namespace
} // namespace zorvat::test
