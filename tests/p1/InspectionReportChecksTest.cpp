// The checks before the Program #1 inspection report: the headcount check, the empty
// headcount table, unsettled assets and the asset totals against the master data, with
// their messages and questions, and which answers let the report be made.
#include "InspectionFixture.h"
#include "RecordingDialogs.h"

#include <schemes/p1/P1DataModule.h>
#include <schemes/p1/P1InspectionReportChecks.h>

using namespace zorvat;

namespace {

// The count 2 matches the two assets AB/3 and AB/4 that the TwoUnsettled setup adds.
const QString unsettledTwo = QStringLiteral("Még 2db ellenőrizetlen eszköz van. Biztos, hogy lekéri a jegyzőkönyvet?");
// The master value of 1 000 000 from PurchasedOff stands against 900 000 of receipts: AB/1's 500
// 000 plus AB/2's 400 000.
const QString purchasedDiffers = QStringLiteral(
    "Az alapadatok beszerzett eszközértéke nem egyezik meg a rögzített bizonylatok szumma értékével\r"
    "(1 000 000<>900 000). Biztos, hogy lekéri a jegyzőkönyvet?");
// The master accepted value of 800 000 from AcceptedOff stands against the receipts' 300 000 plus
// 400 000.
const QString acceptedDiffers = QStringLiteral(
    "Az alapadatok elfogadott beszerzett eszközértéke nem egyezik meg a rögzített bizonylatok szumma figyelembevehető "
    "értékével\r(800 000<>700 000). Biztos, hogy lekéri a jegyzőkönyvet?");
const QString headcountsDiffer = QStringLiteral("A két létszám részletező (I. és II.) összesenje nem azonos. JAVÍTSA!");

// Bits combined with |, each adding one deviation to an otherwise consistent institution;
// Consistent sets none.
enum Setup : unsigned {
    Consistent = 0,
    NoHeadcount = 1,
    TwoUnsettled = 2,
    PurchasedOff = 4,
    AcceptedOff = 8,
    TablesDiffer = 16, ///< a business organisation whose table II differs from table I
    EmptyReplacementFlag = 32, ///< an asset whose POTLO is empty (no replacement)
};

// One scenario: the setup bits, the dialog's prepared answers, whether the report may be made, and
// the exact texts expected in each kind of dialog.
struct CheckCase {
    const char *what;
    unsigned setup;
    QList<Answer> answers;
    bool proceeds;
    QStringList questions;
    QStringList informations;
    QStringList errors;
};

// Built once; the test walks it in order.
const QList<CheckCase> &cases()
{
    static const QList<CheckCase> list{
        {"everything consistent: no question", Consistent, {}, true, {}, {}, {}},
        {"no headcount: told, and it goes on", NoHeadcount, {}, true, {}, {QStringLiteral("Létszámok kitöltése kötelező!")}, {}},
        {"unsettled assets, Yes", TwoUnsettled, {Answer::Yes}, true, {unsettledTwo}, {}, {}},
        {"unsettled assets, No", TwoUnsettled, {Answer::No}, false, {unsettledTwo}, {}, {}},
        {"unsettled assets, Cancel", TwoUnsettled, {Answer::Cancel}, false, {unsettledTwo}, {}, {}},
        {"gross value differs, Yes", PurchasedOff, {Answer::Yes}, true, {purchasedDiffers}, {}, {}},
        {"gross value differs, No: the accepted value is not asked", PurchasedOff | AcceptedOff, {Answer::No}, false,
         {purchasedDiffers}, {}, {}},
        {"accepted value differs, No", AcceptedOff, {Answer::No}, false, {acceptedDiffers}, {}, {}},
        {"every question answered Yes", TwoUnsettled | PurchasedOff | AcceptedOff, {Answer::Yes, Answer::Yes, Answer::Yes}, true,
         {unsettledTwo, purchasedDiffers, acceptedDiffers}, {}, {}},
        {"an empty replacement flag is no replacement, as when the asset inspection closes", EmptyReplacementFlag, {}, true,
         {}, {}, {}},
        {"the headcount tables differ: stops before any question", TablesDiffer | TwoUnsettled, {}, false, {}, {},
         {headcountsDiffer}},
    };
    return list;
}

class InspectionReportChecksTest : public test::P1InspectionTest {};

TEST_P(InspectionReportChecksTest, QuestionsAndAnswers)
{
    // Each case gets a fresh institution id from 101 upward, because rows of earlier cases stay in
    // the same database.
    int id = 100;
    for (const CheckCase &c : cases()) {
        SCOPED_TRACE(c.what);
        ++id;
        // Without the bits the master values equal the receipt sums, 900 000 gross and 700 000
        // accepted, so no total question comes up.
        const double purchased = c.setup & PurchasedOff ? 1000000 : 900000;
        const double accepted = c.setup & AcceptedOff ? 800000 : 700000;
        addInstitution(id, {{"DT_BESZERZESZKERTEK", purchased}, {"DT_ELFOGESZKERTEK", accepted},
                            {"GFORMA_ID", c.setup & TablesDiffer ? businessForm : schoolForm}});
        // Receipts: 900 000 gross, 700 000 accepted; a replacement does not count.
        addAsset(id, QStringLiteral("AB/1"), {{"ELOTALALT", 1}, {"BRERTEK", 500000.0}, {"TELJFIGYERTEK", 300000.0},
                                              {"POTLO", c.setup & EmptyReplacementFlag ? QVariant() : QVariant(0)}});
        // AB/2 is not found but has a shortage reason, and its 400 000 still belongs to both
        // receipt sums.
        addAsset(id, QStringLiteral("AB/2"), {{"ELOTALALT", 0}, {"ESZKHIANY_ID", 2}, {"BRERTEK", 400000.0}, {"TELJFIGYERTEK", 400000.0}});
        // A replacement: counting its 400 000 would raise the gross sum to 1 300 000 and break the
        // consistent case.
        addAsset(id, QStringLiteral("AB/2P"), {{"ELOTALALT", 1}, {"POTLO", 1}, {"BRERTEK", 400000.0}, {"TELJFIGYERTEK", 400000.0}});
        // POTLO 1 keeps both unsettled assets out of the sums, so this bit raises only the
        // unsettled question.
        if (c.setup & TwoUnsettled) {
            addAsset(id, QStringLiteral("AB/3"), {{"POTLO", 1}}); // never inspected
            // Not found with shortage reason 0 still counts as unsettled, making the second of the
            // two.
            addAsset(id, QStringLiteral("AB/4"), {{"POTLO", 1}, {"ELOTALALT", 0}, {"ESZKHIANY_ID", 0}});
        }
        // Left out for NoHeadcount, which only informs and lets the report go on.
        if (!(c.setup & NoHeadcount))
            addHeadcount(id, QStringLiteral("33 5211 01"), 10, 8);
        // A table II row of 3 against table I's 10, on the business form chosen above; the
        // resulting error stops the check before the unsettled question.
        if (c.setup & TablesDiffer)
            ASSERT_OK(db().insert(QStringLiteral("DT_SZLETSZ"), {{QStringLiteral("ID"), id * 10000 + 1}, {QStringLiteral("INTEZM_ID"), id},
                                                                 {QStringLiteral("DT_SZFAJTA_ID"), 1601}, {QStringLiteral("LETSZ1"), 3},
                                                                 {QStringLiteral("LETSZ2"), 0}, {QStringLiteral("LETSZ3"), 0}}));

        // New dialogs for each case, so recorded texts do not carry over; they receive the case's
        // answers.
        test::RecordingDialogs dialogs;
        dialogs.answers = c.answers;
        p1::P1DataModule module(db(), dialogs);
        // A failed Result is a separate outcome from false, which here means an answer other than
        // Yes or the headcount error stopped the report.
        const Result<bool> proceeds = p1::checkBeforeInspectionReport(module, id, dialogs);
        ASSERT_OK(proceeds);
        EXPECT_EQ(*proceeds, c.proceeds);
        EXPECT_EQ(dialogs.questions, c.questions);
        EXPECT_EQ(dialogs.informations, c.informations);
        EXPECT_EQ(dialogs.errors, c.errors);
    }
}

ZORVAT_INSTANTIATE_ENGINES(InspectionReportChecksTest);

} // namespace
