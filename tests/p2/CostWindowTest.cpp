/*
 * Tests the cost-line window S2Ktg and the cost-check window S2KtgEll against a test database,
 * once per engine. The fixture adds three partners, opens windows for a cost kind, area and line,
 * and can add personnel cost rows. It can also read back a line's machine-made findings (GEPI=1)
 * as short strings. The tests drive a window through insert, editor changes, post, remove and
 * requestClose. They check how the acceptance code (201, 202, 203) sets the accepted amount and
 * which editors it opens. They also check when and where closing or an explicit regenerateFindings
 * rewrites the findings, and that a failed rewrite changes nothing.
 */
#include "P2TestDatabase.h"

#include <schemes/p2/S2Ktg.h>
#include <schemes/p2/S2KtgEll.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

// The reason column's name, used both as a row column and as an editor name in isEditable,
// setEditorValue and refusedEditor.
const QString reason = QStringLiteral("P2_MEGALLMOD_ID");

class CostWindowTest : public test::P2DatabaseTest {
protected:
    void SetUp() override
    {
        test::P2DatabaseTest::SetUp();
        // Person-type partner, the one personnel rows and the personnel window's partner editor
        // use.
        personPartner = insertRow(QStringLiteral("P2_PNR"), {{QStringLiteral("NEV"), QStringLiteral("Kiss Anna")}, {QStringLiteral("TIPUS"), QStringLiteral("S")}});
        // Partner of another type, chosen as the invoicer of the material row.
        invoicePartner = insertRow(QStringLiteral("P2_PNR"), {{QStringLiteral("NEV"), QStringLiteral("Papír Bt.")}, {QStringLiteral("TIPUS"), QStringLiteral("D")}});
        // A third partner that is not kept; even with it, the personnel window's partners lookup
        // is expected to hold exactly one row.
        insertRow(QStringLiteral("P2_PNR"), {{QStringLiteral("NEV"), QStringLiteral("Új partner")}, {QStringLiteral("TIPUS"), QStringLiteral("E")}});
    }

    // Builds and opens a window with the fixture's database, session and dialogs, and returns it
    // even when open fails, so a failing open is reported without aborting the test.
    std::unique_ptr<S2Ktg> openWindow(CostKind kind, const QString &area = QStringLiteral("A1"), int line = -1,
                                      const P2Mode &mode = P2Mode::program2())
    {
        // A negative line means the default: 11 for personnel, 12 for material; areas with other
        // numbering such as OTV or MIN pass their line explicitly.
        if (line < 0)
            line = kind == CostKind::Personnel ? 11 : 12;
        auto w = std::make_unique<S2Ktg>(kind, mode, line, area, db(), session, dialogs);
        // The opener must be set before open so every window opened from this one is recorded.
        w->setWindowOpener(&opener);
        Status s = w->open();
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        return w;
    }

    /// A personnel row with a wage accepted as given.
    qint64 insertPerson(const QString &contract, double wage, double acceptedWage, const QVariant &why = {},
                        const QString &area = QStringLiteral("A1"))
    {
        // Always uses the person partner; the acceptance is 201 (full) when wage and accepted wage
        // are exactly equal and 203 (partial) otherwise, so insertPerson(…, 1000, 800, 107) stores
        // 203 with reason 107.
        return insertRow(QStringLiteral("P2_SZEMKTG"), {{QStringLiteral("P2_FTER_ID"), area},
                                                        {QStringLiteral("P2_PNR_ID"), personPartner},
                                                        {QStringLiteral("MBIZSZERZ"), contract},
                                                        {QStringLiteral("BERKTG"), wage},
                                                        {QStringLiteral("ELFBERKTG"), acceptedWage},
                                                        {QStringLiteral("SZLAKBERKTG_ID"), wage == acceptedWage ? 201 : 203},
                                                        {reason, why}});
    }

    /// The generated findings of a line: "document: objected (reason) explanation".
    QStringList generated(int line = 11, const QString &table = QStringLiteral("P21_MEGALL"))
    {
        QStringList out;
        // Reads only machine-made findings (GEPI=1) of institution 7 for the given line, sorted by
        // document number, so hand-made findings never appear in the result.
        auto q = db().query(QStringLiteral("select BIZSZAM, KIFOGOSSZEG, P2_MEGALLMOD_ID, ELTERESOKA, BIZOSSZEG from %1 "
                                           "where INTEZM_ID=7 and P2_EBEVSZOV_ID=:L and GEPI=1 order by BIZSZAM").arg(table),
                            {{QStringLiteral("L"), line}});
        EXPECT_TRUE(q.isOk()) << q.message().toStdString();
        if (q)
            while (q.value().next())
                out << QStringLiteral("%1: %2/%3 (%4) %5")
                           .arg(q.value().value(0).toString(), q.value().value(1).toString(), q.value().value(4).toString(),
                                q.value().value(2).toString(), q.value().value(3).toString())
                           .trimmed();
        return out;
    }

    // Records the windows opened through the window under test; it shares the fixture's dialogs.
    test::RecordingOpener opener{dialogs};
    qint64 personPartner = 0;
    qint64 invoicePartner = 0;
};

TEST_P(CostWindowTest, ANewRowAcceptsEveryComponentInFull)
{
    auto w = openWindow(CostKind::Personnel);
    EXPECT_EQ(w->declaration().caption, QStringLiteral("Tételes személyi költség ellenőrzés (A1)"));
    EXPECT_EQ(w->lookupDataset(QStringLiteral("partners"))->rowCount(), 1);
    ASSERT_OK(w->insert());
    // Insert asks exactly one confirmation; with no scripted answers the insert still goes ahead.
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(w->value(QStringLiteral("P2_FTER_ID")).toString(), QStringLiteral("A1"));
    ASSERT_OK(w->setEditorValue(QStringLiteral("P2_PNR_ID"), personPartner));
    ASSERT_OK(w->setEditorValue(QStringLiteral("BERKTG"), 100000));
    ASSERT_OK(w->setEditorValue(QStringLiteral("NYUGDIJJ"), 27000));
    for (const CostComponent &c : personnelCostColumns())
        EXPECT_EQ(w->value(c.acceptance()).toInt(), 201) << c.column.toStdString();
    EXPECT_EQ(w->value(QStringLiteral("ELFBERKTG")).toDouble(), 100000);
    EXPECT_EQ(w->value(QStringLiteral("ELFNYUGDIJJ")).toDouble(), 27000);
    // The row difference is accepted minus declared, so full acceptance gives 0.
    EXPECT_EQ(w->value(QStringLiteral("SUM_MOSSZKTG")).toDouble(), 0);
    // Under full acceptance neither the reason nor the accepted wage editor may be typed into.
    EXPECT_FALSE(w->isEditable(reason));
    EXPECT_FALSE(w->isEditable(QStringLiteral("edtELFBERKTG")));
    ASSERT_OK(w->post());
    // The total is the sum of the components: 100000 wage + 27000 pension contribution = 127000;
    // the partner name is filled in on post.
    EXPECT_EQ(w->value(QStringLiteral("OSSZKTG")).toDouble(), 127000);
    EXPECT_EQ(w->value(QStringLiteral("KAPCSINTNEV")).toString(), QStringLiteral("Kiss Anna"));
    EXPECT_TRUE(w->isSaved());
}

// "nem" takes 0 and asks for a reason; back to "igen" clears it; "részben" opens the
// accepted amount with its previous value, and saving it unchanged is refused.
TEST_P(CostWindowTest, TheAcceptanceDecidesTheAcceptedAmount)
{
    auto w = openWindow(CostKind::Personnel);
    // Answers are consumed in order, one per confirmation; this one confirms the insert.
    dialogs.answers = {Answer::Yes};
    ASSERT_OK(w->insert());
    ASSERT_OK(w->setEditorValue(QStringLiteral("BERKTG"), 100000));
    ASSERT_OK(w->setEditorValue(QStringLiteral("SZLAKBERKTG_ID"), 202));
    EXPECT_EQ(w->value(QStringLiteral("ELFBERKTG")).toDouble(), 0);
    // Acceptance 202 sets the accepted wage to 0, so the difference is 0 − 100000 = −100000.
    EXPECT_EQ(w->value(QStringLiteral("SUM_MOSSZKTG")).toDouble(), -100000);
    EXPECT_TRUE(w->isEditable(reason));
    // A refused post reports the message and names the editor to focus via refusedEditor.
    EXPECT_EQ(w->post().message(), QStringLiteral("Az ok kitöltése kötelező!"));
    EXPECT_EQ(w->refusedEditor(), reason);
    ASSERT_OK(w->setEditorValue(reason, 107));
    // Switching back to 201 must clear the reason just entered (107) and lock it again.
    ASSERT_OK(w->setEditorValue(QStringLiteral("SZLAKBERKTG_ID"), 201));
    EXPECT_TRUE(w->value(reason).isNull());
    EXPECT_FALSE(w->isEditable(reason));
    EXPECT_EQ(w->value(QStringLiteral("ELFBERKTG")).toDouble(), 100000);

    // Partial acceptance keeps the previous accepted 100000, which equals the declared wage, so
    // the next post is refused.
    ASSERT_OK(w->setEditorValue(QStringLiteral("SZLAKBERKTG_ID"), 203));
    EXPECT_TRUE(w->isEditable(QStringLiteral("edtELFBERKTG")));
    EXPECT_EQ(w->value(QStringLiteral("ELFBERKTG")).toDouble(), 100000);
    EXPECT_EQ(w->post().message(), QStringLiteral("Ha részben, az elfogadás, akkor az Összeg nem lehet egyenlő az Elfogadottal!"));
    EXPECT_EQ(w->refusedEditor(), QStringLiteral("edtELFBERKTG"));
    ASSERT_OK(w->setEditorValue(QStringLiteral("edtELFBERKTG"), 60000));
    ASSERT_OK(w->setEditorValue(reason, 107));
    ASSERT_OK(w->post());
    // 60000 accepted − 100000 declared = −40000, shown both as the row difference and as the
    // wage's own difference.
    EXPECT_EQ(w->value(QStringLiteral("EMOSSZKTG")).toDouble(), -40000);
    EXPECT_EQ(w->value(QStringLiteral("EMBERKTG")).toDouble(), -40000);
}

TEST_P(CostWindowTest, AnInsertOrDeleteNotConfirmedIsAbandonedSilently)
{
    insertPerson(QStringLiteral("M-1"), 1000, 1000);
    auto w = openWindow(CostKind::Personnel);
    // Both confirmations are refused: the first abandons the insert, the second the delete.
    dialogs.answers = {Answer::No, Answer::No};
    ASSERT_OK(w->insert());
    EXPECT_TRUE(w->isBrowsing());
    ASSERT_OK(w->remove());
    // The row inserted before opening survives the refused delete, and no error dialog is shown.
    EXPECT_EQ(w->dataset().rowCount(), 1);
    EXPECT_TRUE(dialogs.questions.last().endsWith(QStringLiteral("Biztos, hogy ezt mégis törli?")));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_P(CostWindowTest, MaterialComponentsTenToEighteenServeOnlyTheOtvArea)
{
    {
        auto w = openWindow(CostKind::Material, QStringLiteral("A1"));
        EXPECT_EQ(w->editor(QStringLiteral("IRODASZER"))->heading, QStringLiteral("Papír, irodaszer, el. adath."));
        dialogs.answers = {Answer::Yes};
        ASSERT_OK(w->insert());
        // Outside OTV the II/5 component and its acceptance are locked, while other material
        // components such as EGYEB stay open.
        EXPECT_FALSE(w->isEditable(QStringLiteral("II5")));
        EXPECT_FALSE(w->isEditable(QStringLiteral("SZLAKII5_ID")));
        EXPECT_TRUE(w->isEditable(QStringLiteral("EGYEB")));
        ASSERT_OK(w->setEditorValue(QStringLiteral("P2_PNR_ID"), invoicePartner));
        ASSERT_OK(w->setEditorValue(QStringLiteral("IRODASZER"), 5000));
        ASSERT_OK(w->post());
        // A locked component is still saved with an accepted 0, not left null.
        EXPECT_EQ(w->value(QStringLiteral("ELFII5")).toDouble(), 0);
        EXPECT_FALSE(w->value(QStringLiteral("ELFII5")).isNull());
    }
    auto otv = openWindow(CostKind::Material, QStringLiteral("OTV"), 42);
    EXPECT_EQ(otv->editor(QStringLiteral("IRODASZER"))->heading, QStringLiteral("I/1. Feladatlapok, javítók. készítése"));
    EXPECT_EQ(otv->editor(QStringLiteral("II5"))->heading, QStringLiteral("II/5. Javítás ellenőrzése"));
    dialogs.answers = {Answer::Yes};
    ASSERT_OK(otv->insert());
    EXPECT_TRUE(otv->isEditable(QStringLiteral("II5")));
}

TEST_P(CostWindowTest, AcceptedTotalCountsEveryRowOfTheAreaCorrectionsIncluded)
{
    insertPerson(QStringLiteral("M-1"), 1000, 800, 107);
    insertPerson(QStringLiteral("M-2"), 500, 450, 118);
    // A row of area A2 must not count in A1's total.
    insertPerson(QStringLiteral("M-3"), 9999, 9999, {}, QStringLiteral("A2"));
    auto w = openWindow(CostKind::Personnel);
    // 800 + 450 = 1250: both A1 rows count, including the correction with reason 118.
    EXPECT_EQ(w->acceptedTotal().value(), 1250);
}

// Closing after a save replaces the line's generated findings: one per row that differs
// by at least half a forint, not for corrections (118); hand-made findings stay.
TEST_P(CostWindowTest, ClosingAfterASaveRegeneratesTheFindings)
{
    insertPerson(QStringLiteral("M-1"), 1000, 800, 107);
    insertPerson(QStringLiteral("M-2"), 500, 450, 118);
    // 699.6 − 700 = −0.4 rounds to 0, so this row yields no finding even with a reason.
    insertPerson(QStringLiteral("M-3"), 700, 699.6, 106); // rounds to 0
    insertPerson(QStringLiteral("M-4"), 300, 300);
    // A hand-made finding (GEPI=0) with ID 70050, which regeneration must keep.
    ASSERT_OK(db().insert(QStringLiteral("P21_MEGALL"), {{QStringLiteral("ID"), 70050},
                                                         {QStringLiteral("INTEZM_ID"), kInstitution},
                                                         {QStringLiteral("P2_EBEVSZOV_ID"), 11},
                                                         {QStringLiteral("KIFOGOSSZEG"), -5},
                                                         {QStringLiteral("GEPI"), 0}}));
    {
        auto w = openWindow(CostKind::Personnel);
        // Closing without any save must not rewrite the findings.
        EXPECT_TRUE(w->requestClose());
    }
    EXPECT_TRUE(generated().isEmpty()) << "no save, no regeneration";
    {
        auto w = openWindow(CostKind::Personnel);
        ASSERT_TRUE(w->dataset().locate(QStringLiteral("MBIZSZERZ"), QStringLiteral("M-4")));
        ASSERT_OK(w->edit());
        ASSERT_OK(w->setEditorValue(QStringLiteral("SZLAKBERKTG_ID"), 203));
        // 250.4 − 300 = −49.6, which appears as −50 in the finding below.
        ASSERT_OK(w->setEditorValue(QStringLiteral("edtELFBERKTG"), 250.4));
        ASSERT_OK(w->setEditorValue(reason, 108));
        ASSERT_OK(w->post());
        EXPECT_TRUE(w->requestClose());
    }
    // Only M-1 and M-4 get findings: M-2 is a correction, M-3 rounds to 0.
    EXPECT_EQ(generated(), QStringList({QStringLiteral("M-1: -200/1000 (107)"), QStringLiteral("M-4: -50/300 (108)")}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from P21_MEGALL where GEPI=0")).toInt(), 1);
    // Generated IDs continue after the existing 70050 instead of reusing it.
    EXPECT_EQ(scalar(QStringLiteral("select min(ID) from P21_MEGALL where GEPI=1")).toInt(), 70051);
}

TEST_P(CostWindowTest, ADeleteCountsAsAChangeAndExplanationsStay)
{
    const qint64 first = insertPerson(QStringLiteral("M-1"), 1000, 800, 107);
    insertPerson(QStringLiteral("M-2"), 600, 500, 107);
    {
        auto w = openWindow(CostKind::Personnel);
        // Writes the findings directly, without any edit or close.
        ASSERT_OK(w->regenerateFindings());
    }
    ASSERT_EQ(generated().size(), 2);
    // The inspector explains the finding of M-1 in the findings window.
    ASSERT_OK(db().execute(QStringLiteral("update P21_MEGALL set ELTERESOKA='Túlszámlázott óradíj' where KTG_ID=:K"),
                           {{QStringLiteral("K"), first}}));
    {
        auto w = openWindow(CostKind::Personnel);
        ASSERT_TRUE(w->dataset().locate(QStringLiteral("MBIZSZERZ"), QStringLiteral("M-2")));
        dialogs.answers = {Answer::Yes};
        ASSERT_OK(w->remove());
        // A delete alone, with no post, is enough to make closing regenerate the findings.
        EXPECT_TRUE(w->requestClose());
    }
    // M-2's finding is gone, and M-1's regenerated finding still carries the explanation.
    EXPECT_EQ(generated(), QStringList({QStringLiteral("M-1: -200/1000 (107) Túlszámlázott óradíj")}));
}

TEST_P(CostWindowTest, FindingsGoToTheModesTable)
{
    insertPerson(QStringLiteral("M-9"), 1000, 900, 107, QStringLiteral("MIN"));
    auto w = openWindow(CostKind::Personnel, QStringLiteral("MIN"), 51, P2Mode::program23());
    ASSERT_OK(w->regenerateFindings());
    EXPECT_EQ(generated(51, QStringLiteral("P22_MEGALL")), QStringList({QStringLiteral("M-9: -100/1000 (107)")}));
    // Nothing of this line is written to the Program #2 table P21_MEGALL.
    EXPECT_TRUE(generated(51).isEmpty());
}

// When a statement fails half-way, nothing changes: the old findings stay.
TEST_P(CostWindowTest, AFailedRegenerationChangesNothing)
{
    insertPerson(QStringLiteral("M-1"), 1000, 800, 107);
    insertPerson(QStringLiteral("M-2"), 600, 500, 107);
    auto w = openWindow(CostKind::Personnel);
    ASSERT_OK(w->regenerateFindings());
    const QStringList before = generated();
    // The row of M-2 changes, and the database refuses its new finding.
    ASSERT_OK(db().execute(QStringLiteral("update P2_SZEMKTG set ELFBERKTG=100 where MBIZSZERZ='M-2'")));
    // A trigger that refuses only M-2's finding, written per engine: an aborting trigger for
    // SQLite, a PL/pgSQL function and trigger for PostgreSQL.
    if (GetParam() == test::Engine::Sqlite) {
        ASSERT_OK(db().executeRaw(QStringLiteral("CREATE TRIGGER TR_REFUSE BEFORE INSERT ON P21_MEGALL "
                                                 "WHEN NEW.BIZSZAM='M-2' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    } else {
        ASSERT_OK(db().executeRaw(QStringLiteral("CREATE FUNCTION refuse_m2() RETURNS trigger AS $f$ BEGIN "
                                                 "IF NEW.BIZSZAM='M-2' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END "
                                                 "$f$ LANGUAGE plpgsql")));
        ASSERT_OK(db().executeRaw(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE INSERT ON P21_MEGALL FOR EACH ROW "
                                                 "EXECUTE FUNCTION refuse_m2()")));
    }
    // The old findings were already removed before the refused insert, so an unchanged result
    // shows the whole rewrite was undone.
    EXPECT_FALSE(w->regenerateFindings().isOk());
    EXPECT_EQ(generated(), before);
}

TEST_P(CostWindowTest, TheCostCheckShowsTheLinesThatDiffer)
{
    for (int line : {11, 12, 13, 15, 16, 17, 86, 88})
        insertLine(QStringLiteral("P21_EBEV"), line, {{QStringLiteral("ELLENORZENDO"), line == 11 ? 1400 : 0}});
    insertPerson(QStringLiteral("M-1"), 1000, 800, 107);
    // M-1 is partially accepted with reason 107.
    insertPerson(QStringLiteral("M-2"), 500, 400, 118); // a correction counts as accepted: 400
    S2KtgEll w(P2Mode::program2(), db(), session, dialogs);
    ASSERT_OK(w.open());
    QStringList rows;
    // Each row is rendered as "line, amount to check, computed value, differs flag".
    for (int i = 0; i < w.dataset().rowCount(); ++i) {
        const db::DatasetRow r = w.dataset().row(i);
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(r.value(QStringLiteral("P2_EBEVSZOV_ID")).toInt())
                    .arg(r.value(QStringLiteral("ELLENORZENDO")).toDouble())
                    .arg(r.value(QStringLiteral("ERTEK")).toDouble())
                    .arg(r.value(QStringLiteral("ELTERESVAN")).toBool());
    }
    EXPECT_EQ(rows, QStringList({"11 1400 1400 0", "12 0 0 0", "16 0 0 0", "17 0 0 0"}));
    ASSERT_OK(db().execute(QStringLiteral("update P21_EBEV set ELLENORZENDO=1500 where P2_EBEVSZOV_ID=11")));
    ASSERT_OK(w.dataset().refresh());
    EXPECT_TRUE(w.dataset().row(0).value(QStringLiteral("ELTERESVAN")).toBool());
    // A differing row is drawn bold with foreground 0xFF0000.
    const forms::GridRowStyle style = w.declaration().rowStyle(w.dataset().row(0));
    EXPECT_TRUE(style.bold);
    EXPECT_EQ(style.foreground, std::optional<quint32>(0xFF0000));
}

// Runs every test of the fixture on each database engine, SQLite and PostgreSQL.
ZORVAT_INSTANTIATE_ENGINES(CostWindowTest);

} // namespace
