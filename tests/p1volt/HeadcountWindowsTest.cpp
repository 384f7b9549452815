// The Program #1Volt headcount windows: groups, partners and redirections, headless.
#include "P1VoltWindowTest.h"

#include <schemes/p1volt/S4KiegAtir.h>
#include <schemes/p1volt/STanuloLetsz.h>
#include <schemes/p1volt/STanuloLetsz2.h>

namespace zorvat::test {
namespace {

using namespace p1volt;

// Collects every text the window hands to setText, in call order, so tests can compare what the
// closing check put on the clipboard without touching a real one.
class RecordingClipboard : public Clipboard {
public:
    // Each setText appends one entry, so one close gives one entry; the fixture owns a single
    // instance, which is why tests clear it between runs.
    QStringList texts;
    void setText(const QString &text) override { texts << text; }
};

using Steps = QList<std::pair<QString, QVariant>>;

// Before each test, creates two groups and two instructors with known days per period, picks two
// trade IDs and makes the first a shortage trade in region 1. The tests run once per database
// engine through TEST_P and ZORVAT_INSTANTIATE_ENGINES.
class HeadcountWindowsTest : public P1VoltWindowTest {
protected:
    void SetUp() override
    {
        // The base setup runs before any row is inserted here, since insertRow and db() work on
        // the database it prepares.
        P1VoltWindowTest::SetUp();
        group1 = insertRow(QStringLiteral("TANCSOP"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("A csoport")}});
        group2 = insertRow(QStringLiteral("TANCSOP"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("B csoport")}});
        // kovacs has 40, 60 and 60 days in periods 0 to 2 and szabo has 100, 80 and 80; the save
        // checks compare typed GYAKORASZ figures with these, so 45 days in period 0 for kovacs is
        // refused.
        kovacs = instructorWithDays(QString::fromUtf8("Kovács Béla"), 40, 60, 60);
        szabo = instructorWithDays(QString::fromUtf8("Szabó Éva"), 100, 80, 80);
        // Ordering by ID makes the pick repeatable: tradeIds[0] becomes the shortage trade below,
        // and tradeIds[1] is the ordinary trade used by groupRow and fillValidRow.
        auto trades = db().query(QStringLiteral("select ID from OKJ order by ID"));
        ASSERT_TRUE(trades.isOk());
        // The loop stops after two IDs; the assertion after it fails the setup when the OKJ table
        // holds fewer than two trades.
        while (trades.value().next() && tradeIds.size() < 2)
            tradeIds << trades.value().value(0).toString();
        ASSERT_EQ(tradeIds.size(), 2);
        // The first trade is a shortage trade somewhere.
        ASSERT_OK(db().insert(QStringLiteral("REGIO"), {{QStringLiteral("ID"), 1}, {QStringLiteral("NEV"), QString::fromUtf8("Nyugat-Dunántúl")}}));
        // Only tradeIds[0] is linked to a region, which is what makes the shortage-figure checks
        // refuse figures on tradeIds[1].
        ASSERT_OK(db().insert(QStringLiteral("HIANYOKJ"), {{QStringLiteral("REGIO_ID"), 1}, {QStringLiteral("OKJ_ID"), tradeIds[0]}}));
    }

    // Inserts an employed instructor (MUNKAVISZONY 1) of the institution and returns the new ID;
    // the days are QVariants so a caller can also pass a null day count.
    int instructorWithDays(const QString &name, QVariant d0, QVariant d1, QVariant d2)
    {
        return insertRow(QStringLiteral("DOLGOZO"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), name},
                                                     {QStringLiteral("MUNKANAPSZ0"), d0}, {QStringLiteral("MUNKANAPSZ1"), d1},
                                                     {QStringLiteral("MUNKANAPSZ2"), d2}, {QStringLiteral("MUNKAVISZONY"), 1}});
    }

    // Writes a headcount row straight into EBTANULOLETSZ2, so none of the window's checks run. The
    // institution is always set and overrides any INTEZM_ID given; group1 and tradeIds[1] are
    // filled in only when the caller did not give a group or trade.
    int groupRow(QVariantMap values)
    {
        values.insert(QStringLiteral("INTEZM_ID"), kInstitution);
        if (!values.contains(QStringLiteral("TANCSOP_ID")))
            values.insert(QStringLiteral("TANCSOP_ID"), group1);
        if (!values.contains(QStringLiteral("OKJ_ID")))
            values.insert(QStringLiteral("OKJ_ID"), tradeIds[1]);
        return insertRow(QStringLiteral("EBTANULOLETSZ2"), values);
    }

    /// Typed in this order (a field may be typed twice).
    void type(forms::DataEntryController &w, const Steps &steps)
    {
        // Steps are typed in list order because each value can lock, zero or recompute other
        // editors; typing a field, then another, then the first again can therefore leave a
        // different state than typing the first once.
        for (const auto &[field, value] : steps) {
            // Puts the field name into any failure message raised inside this iteration.
            SCOPED_TRACE(field.toStdString());
            ASSERT_OK(w.setEditorValue(field, value));
        }
    }

    // Iterates the map in key order, not in the order written at the call site, so it fits only
    // values whose order does not matter; type() is for sequences where it does.
    void set(forms::DataEntryController &w, const QVariantMap &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            ASSERT_OK(w.setEditorValue(it.key(), it.value()));
        }
    }

    // A new row that passes every check: group A, the second trade, type 1, Kovács with
    // days in periods 0 and 1, three student-contract trainees in period 0.
    void fillValidRow(forms::DataEntryController &w)
    {
        set(w, {{QStringLiteral("TANCSOP_ID"), group1}, {QStringLiteral("OKJ_ID"), tradeIds[1]}, {QStringLiteral("SPECOKTTIP_ID"), 1},
                {QStringLiteral("TANSZERZ0"), 3}, {QStringLiteral("DOLGOZO1_ID"), kovacs}, {QStringLiteral("GYAKORASZ10"), 30},
                {QStringLiteral("GYAKORASZ11"), 40}});
    }

    // Row IDs filled in by SetUp; they stay 0 until it runs.
    int group1 = 0, group2 = 0, kovacs = 0, szabo = 0;
    QStringList tradeIds;
    // Records the list windows opened by the window buttons; it is built on the fixture's dialogs.
    RecordingOpener opener{dialogs};
    RecordingClipboard clipboard;
};

// The period-2 editors that a period 0 or 1 figure locks and zeroes, and that reopen when that
// figure goes back to 0.
QStringList periodTwoEditors()
{
    return {QStringLiteral("TANSZERZ2"), QStringLiteral("HIANYSZAK2"), QStringLiteral("SZAKMUNK2"), QStringLiteral("SZAKKOZEP2"),
            QStringLiteral("EMHALLGATO2"), QStringLiteral("HALLGATO2"), QStringLiteral("KIEGKEPZ2"), QStringLiteral("SPECOKT2X2"),
            QStringLiteral("SPECOKT3X2"), QStringLiteral("GYAKORASZ12"), QStringLiteral("GYAKORASZ22"), QStringLiteral("GYAKORASZ32")};
}

// Builds 26 names, 13 stems for period 0 and then the same stems for period 1, e.g. TANSZERZ0 up
// to GYAKORASZ30 followed by TANSZERZ1 up to GYAKORASZ31.
QStringList periodZeroOneEditors()
{
    QStringList f;
    for (const char *d : {"0", "1"})
        for (const char *stem : {"TANSZERZ", "HIANYSZAK", "SZAKMUNK", "SZAKKOZEP", "EMHALLGATO", "CSAKOSSZEF", "HALLGATO", "KIEGKEPZ",
                                 "SPECOKT2X", "SPECOKT3X", "GYAKORASZ1", "GYAKORASZ2", "GYAKORASZ3"})
            f << QString::fromLatin1(stem) + QString::fromLatin1(d);
    return f;
}

TEST_P(HeadcountWindowsTest, ANewGroupRowHasItsDefaultsAndEveryEditorOpen)
{
    STanuloLetsz2 w(db(), session, dialogs, opener, clipboard);
    ASSERT_OK(w.open());
    // Before insert there is no current row, and the instructors button is off; after insert it is
    // on.
    EXPECT_FALSE(w.isEnabled(STanuloLetsz2::instructorsButton));
    ASSERT_OK(w.insert());
    EXPECT_TRUE(w.value(QStringLiteral("OKJ_ID")).isNull());
    EXPECT_FALSE(w.value(QStringLiteral("ALTSZABELTER")).toBool());
    // A new row starts with a group size of 8, and its editor stays closed while the
    // deviating-group flag is false.
    EXPECT_EQ(w.value(QStringLiteral("ASZELTERLETSZ")).toInt(), 8);
    EXPECT_FALSE(w.isEnabled(QStringLiteral("ASZELTERLETSZ")));
    for (const QString &f : periodTwoEditors() + periodZeroOneEditors())
        EXPECT_TRUE(w.isEnabled(f)) << f.toStdString();
    EXPECT_TRUE(w.isEnabled(STanuloLetsz2::instructorsButton));
    EXPECT_TRUE(w.isEnabled(STanuloLetsz2::groupsButton));
}

TEST_P(HeadcountWindowsTest, TheFirstFigureOfAPeriodLocksTheOtherOut)
{
    STanuloLetsz2 w(db(), session, dialogs, opener, clipboard);
    ASSERT_OK(w.open());
    ASSERT_OK(w.insert());
    set(w, {{QStringLiteral("GYAKORASZ12"), 20}});
    ASSERT_OK(w.setEditorValue(QStringLiteral("TANSZERZ0"), 5));
    for (const QString &f : periodTwoEditors()) {
        EXPECT_FALSE(w.isEnabled(f)) << f.toStdString();
        EXPECT_EQ(w.value(f), QVariant(0)) << f.toStdString();
    }
    // Setting the only period-0 figure back to 0 reopens both periods, even though GYAKORASZ12 was
    // zeroed and is not restored.
    ASSERT_OK(w.setEditorValue(QStringLiteral("TANSZERZ0"), 0));
    for (const QString &f : periodTwoEditors() + periodZeroOneEditors())
        EXPECT_TRUE(w.isEnabled(f)) << f.toStdString();
    // And the other way round.
    set(w, {{QStringLiteral("GYAKORASZ10"), 15}, {QStringLiteral("HALLGATO2"), 2}});
    // set() types GYAKORASZ10 before HALLGATO2 in key order, so 15 days are typed first; HALLGATO2
    // 2 then locks periods 0 and 1 and zeroes GYAKORASZ10 along with the rest.
    for (const QString &f : periodZeroOneEditors()) {
        EXPECT_FALSE(w.isEnabled(f)) << f.toStdString();
        EXPECT_EQ(w.value(f).toInt(), 0) << f.toStdString();
    }
    // The instructor-days editor of the period that holds the figure stays open.
    EXPECT_TRUE(w.isEnabled(QStringLiteral("GYAKORASZ12")));
    // The shortage-trade figure alone locks nothing.
    ASSERT_OK(w.setEditorValue(QStringLiteral("HALLGATO2"), 0));
    // HIANYSZAK2 is in the period-2 list, yet a value of 1 on its own leaves period 0 open.
    ASSERT_OK(w.setEditorValue(QStringLiteral("HIANYSZAK2"), 1));
    EXPECT_TRUE(w.isEnabled(QStringLiteral("TANSZERZ0")));
}

TEST_P(HeadcountWindowsTest, DependentEditors)
{
    struct Case {
        const char *name;
        Steps typed;
        QVariantMap expected;
        QStringList enabled;
        QStringList disabled;
    };
    // Worked cases: HALLGATO1 back to 0 resets the size to 8 even though TANSZERZ1 still holds 1;
    // for type 3, TANSZERZ0 3 plus HALLGATO0 2 gives SPECOKT3X0 5; TANSZERZ2 4 with HIANYSZAK2 4
    // gives SPECOKT3X2 4, not 8; with type 2, SZAKMUNK1 2 opens only the 2x editors, while an
    // empty row keeps every special editor open.
    const Case cases[] = {
        {"students make a group of 15",
         {{QStringLiteral("HALLGATO1"), 4}},
         {{QStringLiteral("ASZELTERLETSZ"), 15}}, {}, {QStringLiteral("ASZELTERLETSZ")}},
        {"no students again: 8",
         {{QStringLiteral("HALLGATO1"), 4}, {QStringLiteral("TANSZERZ1"), 1}, {QStringLiteral("HALLGATO1"), 0}},
         {{QStringLiteral("ASZELTERLETSZ"), 8}}, {}, {}},
        {"a deviating group keeps its size",
         {{QStringLiteral("ALTSZABELTER"), true}, {QStringLiteral("ASZELTERLETSZ"), 8}, {QStringLiteral("HALLGATO1"), 4}},
         {{QStringLiteral("ASZELTERLETSZ"), 8}}, {QStringLiteral("ASZELTERLETSZ"), QStringLiteral("ASZELTEROK")}, {}},
        {"a 3x group counts its period without typing",
         {{QStringLiteral("SPECOKTTIP_ID"), 3}, {QStringLiteral("TANSZERZ0"), 3}, {QStringLiteral("HALLGATO0"), 2}},
         {{QStringLiteral("SPECOKT3X0"), 5}, {QStringLiteral("SPECOKT3X1"), 0}},
         {QStringLiteral("SPECOKT3X0")}, {QStringLiteral("SPECOKT2X0"), QStringLiteral("SPECOKT3X2")}},
        {"the shortage trade is not part of the 3x sum",
         {{QStringLiteral("SPECOKTTIP_ID"), 3}, {QStringLiteral("TANSZERZ2"), 4}, {QStringLiteral("HIANYSZAK2"), 4}},
         {{QStringLiteral("SPECOKT3X2"), 4}}, {QStringLiteral("SPECOKT3X2"), QStringLiteral("SPECOKT2X2")}, {QStringLiteral("SPECOKT3X0")}},
        {"a 2x group with figures opens only its 2x editors",
         {{QStringLiteral("SPECOKTTIP_ID"), 2}, {QStringLiteral("SZAKMUNK1"), 2}},
         {}, {QStringLiteral("SPECOKT2X0"), QStringLiteral("SPECOKT2X1")}, {QStringLiteral("SPECOKT3X0"), QStringLiteral("SPECOKT3X1")}},
        {"in an empty row every special editor is open, whatever the type",
         {{QStringLiteral("SPECOKTTIP_ID"), 2}},
         {}, {QStringLiteral("SPECOKT3X0"), QStringLiteral("SPECOKT3X2"), QStringLiteral("SPECOKT2X1")}, {}},
    };
    // Each case gets its own window and unsaved new row, so locks and computed values do not carry
    // over and the table stays unchanged.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        STanuloLetsz2 w(db(), session, dialogs, opener, clipboard);
        ASSERT_OK(w.open());
        ASSERT_OK(w.insert());
        type(w, c.typed);
        // Both sides go through toInt, so a null value and 0 compare as equal.
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(w.value(it.key()).toInt(), it.value().toInt()) << it.key().toStdString();
        for (const QString &f : c.enabled)
            EXPECT_TRUE(w.isEnabled(f)) << f.toStdString();
        for (const QString &f : c.disabled)
            EXPECT_FALSE(w.isEnabled(f)) << f.toStdString();
    }
}

// Each case starts from the valid row and types its own changes; the number in a case name is the
// check expected to refuse first, so a row that breaks two checks shows which one comes first.
TEST_P(HeadcountWindowsTest, SaveChecksInTheirOrder)
{
    struct Case {
        const char *name;
        Steps typed; ///< over the valid row
        // A null message with a first answer of No means a quiet stop; any other empty message
        // means the row must be saved.
        QString message;   ///< empty: saved
        QString focus;
        QList<Answer> answers;
        QStringList informations;
    };
    // Instructor-day refusals carry this text after the instructor's name and a colon.
    const QString inconsistent = QString::fromUtf8("Inkonzisztens munkanap adatok!");
    // Worked numbers: kovacs has 40 period-0 days, so 45 fails, and his 41 as second instructor
    // fails too; szabo's 95 is under his own 100 but over the period limit. SPECOKT2X0 4 exceeds
    // the three trainees of TANSZERZ0. Case 6 chooses type 3 before type 2, so a 2x group is saved
    // with 3x figures present. On the shortage trade, HIANYSZAK0 2 against TANSZERZ0 3 is refused,
    // while 1 plus 2 over the periods equals 3 and saves.
    const Case cases[] = {
        {"the valid row", {}, {}, {}, {}, {}},
        {"1. no special-training type", {{QStringLiteral("SPECOKTTIP_ID"), QVariant()}}, QString::fromUtf8("Hibás kitöltés!"),
         QStringLiteral("SPECOKTTIP_ID"), {}, {}},
        {"2. no first instructor", {{QStringLiteral("DOLGOZO1_ID"), QVariant()}},
         QString::fromUtf8("Legalább az első oktató kitöltése kötelező!"), QStringLiteral("DOLGOZO1_ID"), {}, {}},
        {"3. more days than the instructor's own", {{QStringLiteral("GYAKORASZ10"), 45}},
         QString::fromUtf8("Kovács Béla: ") + inconsistent, QStringLiteral("DOLGOZO1_ID"), {}, {}},
        {"3. more days than the institution's period", {{QStringLiteral("DOLGOZO1_ID"), szabo}, {QStringLiteral("GYAKORASZ10"), 95}},
         QString::fromUtf8("Szabó Éva: ") + inconsistent, QStringLiteral("DOLGOZO1_ID"), {}, {}},
        {"3. the second instructor is checked too", {{QStringLiteral("DOLGOZO2_ID"), kovacs}, {QStringLiteral("GYAKORASZ20"), 41},
                                                     {QStringLiteral("GYAKORASZ21"), 1}},
         QString::fromUtf8("Kovács Béla: ") + inconsistent, QStringLiteral("DOLGOZO2_ID"), {}, {}},
        {"4. missing days answered No stop quietly", {{QStringLiteral("DOLGOZO2_ID"), szabo}, {QStringLiteral("GYAKORASZ20"), 10}},
         QString(), {}, {Answer::No}, {}},
        {"4. missing days answered Yes", {{QStringLiteral("DOLGOZO2_ID"), szabo}, {QStringLiteral("GYAKORASZ20"), 10}},
         {}, {}, {Answer::Yes}, {}},
        {"5. special headcount required", {{QStringLiteral("SPECOKTTIP_ID"), 2}},
         QString::fromUtf8("A spec. szakm. okt. létszámot kötelező kitölteni!"), {}, {}, {}},
        {"6. no 3x figures in a 2x group",
         {{QStringLiteral("SPECOKTTIP_ID"), 3}, {QStringLiteral("SPECOKTTIP_ID"), 2}, {QStringLiteral("SPECOKT2X0"), 1}},
         QString::fromUtf8("A 3x spec. szakm. okt. létszámban nem lehet adat!"), {}, {}, {}},
        {"7. no headcount at all", {{QStringLiteral("TANSZERZ0"), 0}, {QStringLiteral("GYAKORASZ12"), 0}},
         QString::fromUtf8("Az összlétszám nem lehet 0!"), {}, {}, {}},
        {"8. more special trainees than trainees", {{QStringLiteral("SPECOKTTIP_ID"), 2}, {QStringLiteral("SPECOKT2X0"), 4}},
         QString::fromUtf8("A spec. szakm. okt. létszám nagyobb mint az összlétszám!"), {}, {}, {}},
        {"9. special trainees only in a special group",
         {{QStringLiteral("SPECOKTTIP_ID"), 2}, {QStringLiteral("SPECOKT2X0"), 1}, {QStringLiteral("SPECOKTTIP_ID"), 1}},
         QString::fromUtf8("Csak spec. okt. csoportnál lehet spec. szakm. okt. létszám!"), {}, {}, {}},
        {"10. shortage figures only for a shortage trade", {{QStringLiteral("HIANYSZAK0"), 3}},
         QString::fromUtf8("Hiányszakmai létszámot csak hiányszakmánál adhat meg!"), QStringLiteral("OKJ_ID"), {}, {}},
        {"10. and 12. the shortage figure must equal the student-contract figure",
         {{QStringLiteral("OKJ_ID"), tradeIds[0]}, {QStringLiteral("HIANYSZAK0"), 2}},
         QString::fromUtf8("A hiányszakmánál megadott létszám hibás!"), {}, {},
         {QString::fromUtf8("Ellenőrízze, hogy a rögzített hiányszakma az adott régióban is hiányszakma-e!")}},
        {"12. the shortage figure equal to the student contracts over the periods",
         {{QStringLiteral("OKJ_ID"), tradeIds[0]}, {QStringLiteral("HIANYSZAK0"), 1}, {QStringLiteral("HIANYSZAK1"), 2}},
         {}, {}, {}, {QString::fromUtf8("Ellenőrízze, hogy a rögzített hiányszakma az adott régióban is hiányszakma-e!")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the table each time keeps the saved-row count check at exactly 1 and keeps the
        // group-chosen-again question from firing.
        ASSERT_OK(db().execute(QStringLiteral("delete from EBTANULOLETSZ2")));
        // Fresh dialogs drop the questions and informations of earlier cases; the case answers are
        // queued for the questions post asks, in order.
        dialogs = RecordingDialogs();
        dialogs.answers = c.answers;
        STanuloLetsz2 w(db(), session, dialogs, opener, clipboard);
        ASSERT_OK(w.open());
        ASSERT_OK(w.insert());
        // The valid row comes first through set(); the case steps then override it in their own
        // order.
        fillValidRow(w);
        type(w, c.typed);
        const Status s = w.post();
        EXPECT_EQ(dialogs.informations, c.informations);
        // The quiet stop: post fails with an empty message, the row stays in edit mode, and only
        // the missing-days question was asked. The Yes case also has a null message but falls
        // through to the saved branch.
        if (c.message.isNull() && !c.answers.isEmpty() && c.answers.first() == Answer::No) {
            EXPECT_FALSE(s.isOk());
            EXPECT_TRUE(s.message().isEmpty());
            EXPECT_TRUE(w.isEditing());
            EXPECT_EQ(dialogs.questions.size(), 1);
        } else if (c.message.isEmpty()) {
            EXPECT_OK(s);
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from EBTANULOLETSZ2")).toInt(), 1);
        } else {
            EXPECT_EQ(s.message(), c.message);
            EXPECT_EQ(w.refusedEditor(), c.focus);
            EXPECT_TRUE(w.isEditing());
        }
    }
}

TEST_P(HeadcountWindowsTest, UnsetInstructorsHaveNoDays)
{
    STanuloLetsz2 w(db(), session, dialogs, opener, clipboard);
    ASSERT_OK(w.open());
    ASSERT_OK(w.insert());
    fillValidRow(w);
    set(w, {{QStringLiteral("GYAKORASZ30"), 12}});
    ASSERT_OK(w.post());
    EXPECT_EQ(scalar(QStringLiteral("select GYAKORASZ30 from EBTANULOLETSZ2")).toInt(), 0);
}

TEST_P(HeadcountWindowsTest, AGroupChosenAgainIsAskedForAndStaysTwoRows)
{
    // This row goes in directly, so group1 already has a row when the window saves another one for
    // the same group.
    const int first = groupRow({{QStringLiteral("TANSZERZ0"), 2}, {QStringLiteral("DOLGOZO1_ID"), kovacs}, {QStringLiteral("SPECOKTTIP_ID"), 1}});
    for (Answer answer : {Answer::No, Answer::Yes}) {
        dialogs = RecordingDialogs();
        dialogs.answers = {answer};
        STanuloLetsz2 w(db(), session, dialogs, opener, clipboard);
        ASSERT_OK(w.open());
        ASSERT_OK(w.insert());
        fillValidRow(w);
        const Status s = w.post();
        // Both answers see the same single question; No leaves the row unsaved and still in edit
        // mode, Yes saves it.
        EXPECT_EQ(dialogs.questions, QStringList{QString::fromUtf8("Ezt a csoportot már válaszotta. Biztos, hogy újból kiválasztja?")});
        if (answer == Answer::No) {
            EXPECT_TRUE(s.message().isEmpty());
            EXPECT_TRUE(w.isEditing());
        } else {
            ASSERT_OK(s);
            EXPECT_NE(w.value(QStringLiteral("ID")).toInt(), first);
            // 3 comes from fillValidRow, not the 2 of the existing row, so Yes adds a separate row
            // rather than merging into the first one.
            EXPECT_EQ(w.value(QStringLiteral("TANSZERZ0")).toInt(), 3);
        }
    }
    // Two rows in total: the directly inserted one and the one saved after Yes.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from EBTANULOLETSZ2 where TANCSOP_ID=:G"), {{QStringLiteral("G"), group1}}).toInt(), 2);
}

TEST_P(HeadcountWindowsTest, RowsOfTheSameGroupAndTradeAreEditedAndDeletedOneByOne)
{
    // Both rows share group, trade, instructor and days and differ only in TANSZERZ0, 2 against 7.
    const QVariantMap same{{QStringLiteral("DOLGOZO1_ID"), kovacs}, {QStringLiteral("GYAKORASZ10"), 10}, {QStringLiteral("GYAKORASZ11"), 10},
                           {QStringLiteral("GYAKORASZ12"), 0}, {QStringLiteral("SPECOKTTIP_ID"), 1}};
    QVariantMap a = same, b = same;
    a.insert(QStringLiteral("TANSZERZ0"), 2);
    b.insert(QStringLiteral("TANSZERZ0"), 7);
    const int rowA = groupRow(a);
    const int rowB = groupRow(b);
    STanuloLetsz2 w(db(), session, dialogs, opener, clipboard);
    ASSERT_OK(w.open());
    // The row is found by ID because group and trade do not single it out.
    ASSERT_TRUE(w.dataset().locate(QStringLiteral("ID"), rowB));
    ASSERT_OK(w.edit());
    ASSERT_OK(w.setEditorValue(QStringLiteral("TANSZERZ0"), 8));
    ASSERT_OK(w.post());
    EXPECT_EQ(w.value(QStringLiteral("ID")).toInt(), rowB);
    const auto tanszerz = [this](int id) {
        return scalar(QStringLiteral("select TANSZERZ0 from EBTANULOLETSZ2 where ID=:I"), {{QStringLiteral("I"), id}}).toInt();
    };
    EXPECT_EQ(tanszerz(rowA), 2);
    EXPECT_EQ(tanszerz(rowB), 8);
    // remove deletes the current row, rowB, and rowA is left as it was.
    ASSERT_OK(w.remove());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from EBTANULOLETSZ2")).toInt(), 1);
    EXPECT_EQ(tanszerz(rowA), 2);
}

TEST_P(HeadcountWindowsTest, ClosingReconcilesTheDays)
{
    // Kovács (40, 60, 60) is given 30 + 20 days in period 0 by two groups; Szabó's own
    // record matches his groups but adds up to more than 251.
    ASSERT_OK(db().execute(QStringLiteral("update DOLGOZO set MUNKANAPSZ0=120, MUNKANAPSZ1=100, MUNKANAPSZ2=40 where ID=:I"),
                           {{QStringLiteral("I"), szabo}}));
    groupRow({{QStringLiteral("DOLGOZO1_ID"), kovacs}, {QStringLiteral("GYAKORASZ10"), 30}, {QStringLiteral("GYAKORASZ11"), 60},
              {QStringLiteral("DOLGOZO2_ID"), szabo}, {QStringLiteral("GYAKORASZ20"), 120}, {QStringLiteral("GYAKORASZ21"), 100}});
    groupRow({{QStringLiteral("DOLGOZO1_ID"), kovacs}, {QStringLiteral("GYAKORASZ10"), 20}, {QStringLiteral("GYAKORASZ12"), 60},
              {QStringLiteral("DOLGOZO3_ID"), szabo}, {QStringLiteral("GYAKORASZ32"), 40}});
    // Each instructor line lists, per period, the recorded days and then the days summed from the
    // groups: kovacs has 40 recorded against 30 + 20 = 50 in period 0. Lines end in \r.
    const QString lines = QString::fromUtf8("Kovács Béla: 40-50; 60-60; 60-60\rSzabó Éva: 120-120; 100-100; 40-40\r");
    // Yes keeps the window open for the days to be corrected, so requestClose returns false; No
    // lets it close. In both cases editing has ended and the clipboard holds the lines once.
    for (Answer answer : {Answer::Yes, Answer::No}) {
        dialogs = RecordingDialogs();
        clipboard.texts.clear();
        dialogs.answers = {answer};
        STanuloLetsz2 w(db(), session, dialogs, opener, clipboard);
        ASSERT_OK(w.open());
        ASSERT_OK(w.edit());
        ASSERT_OK(w.setEditorValue(QStringLiteral("ELTERESOKA"), QStringLiteral("nem mentett")));
        EXPECT_EQ(w.requestClose(), answer == Answer::No);
        EXPECT_FALSE(w.isEditing());
        EXPECT_EQ(clipboard.texts, QStringList{lines});
        EXPECT_EQ(dialogs.questions, QStringList{QString::fromUtf8("A csoportok alapján számolt és az oktatói rögzített munkanap eltér:\r\r")
                                                 + lines + QString::fromUtf8("\rJavítja most?")});
    }
    // Days that agree leave an empty clipboard and ask nothing.
    ASSERT_OK(db().execute(QStringLiteral("delete from EBTANULOLETSZ2")));
    dialogs = RecordingDialogs();
    clipboard.texts.clear();
    STanuloLetsz2 w(db(), session, dialogs, opener, clipboard);
    ASSERT_OK(w.open());
    EXPECT_TRUE(w.requestClose());
    // With no group rows, the clipboard still receives one empty string and no question is asked.
    EXPECT_EQ(clipboard.texts, QStringList{QString()});
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_P(HeadcountWindowsTest, TheButtonsReloadInstructorsAndGroups)
{
    STanuloLetsz2 w(db(), session, dialogs, opener, clipboard);
    ASSERT_OK(w.open());
    ASSERT_OK(w.insert());
    // Runs while each list window is shown: the instructors list adds one instructor and any other
    // list adds group C, so the reload after the list closes can be seen.
    opener.whileOpen = [this](forms::DataEntryController &list) {
        if (list.declaration().updateTable == QLatin1String("DOLGOZO"))
            instructorWithDays(QStringLiteral("Új Oktató"), 1, 1, 1);
        else
            insertRow(QStringLiteral("TANCSOP"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("C")}});
    };
    ASSERT_OK(w.trigger(STanuloLetsz2::instructorsButton));
    ASSERT_OK(w.trigger(STanuloLetsz2::groupsButton));
    // The captions are recorded in the order the buttons were triggered.
    EXPECT_EQ(opener.shown, (QStringList{QString::fromUtf8("Oktatók"), QString::fromUtf8("Tanulócsoportok")}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(w.lookupDataset(QStringLiteral("tblDOLGOZO%1").arg(n))->rowCount(), 3);
    EXPECT_EQ(w.lookupDataset(QStringLiteral("tblTANCSOP"))->rowCount(), 3);
    EXPECT_TRUE(w.isEditing());
}

// --- Partners and redirections -------------------------------------------------------------

TEST_P(HeadcountWindowsTest, PartnerHeadcountsAreSavedWithoutChecks)
{
    // The partner row has no type, instructor or days, yet it saves, and the partner name is
    // looked up into KAPCSINTNEV after post.
    const int partner = insertRow(QStringLiteral("KAPCSINTEZM"), {{QStringLiteral("INTEZM_ID"), kInstitution}, {QStringLiteral("NEV"), QStringLiteral("Partner Kft.")}});
    forms::DataEntryController w(declareSTanuloLetsz(opener), db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_OK(w.insert());
    set(w, {{QStringLiteral("KAPCSINTEZM_ID"), partner}, {QStringLiteral("TANSZERZ1"), 4}, {QStringLiteral("CSAKOSSZEF"), 2}});
    ASSERT_OK(w.post());
    const int id = w.value(QStringLiteral("ID")).toInt();
    EXPECT_EQ(w.value(QStringLiteral("KAPCSINTNEV")).toString(), QStringLiteral("Partner Kft."));
    ASSERT_OK(w.edit());
    ASSERT_OK(w.setEditorValue(QStringLiteral("HALLGATO2"), 3));
    ASSERT_OK(w.post());
    // Editing and saving again keeps the same ID, and the new figure reaches EBTANULOLETSZ.
    EXPECT_EQ(w.value(QStringLiteral("ID")).toInt(), id);
    EXPECT_EQ(scalar(QStringLiteral("select HALLGATO2 from EBTANULOLETSZ where ID=:I"), {{QStringLiteral("I"), id}}).toInt(), 3);
}

TEST_P(HeadcountWindowsTest, TheRedirectionGateAddsLines3And12)
{
    struct Case {
        double line3, line12;
        double total;
    };
    const Case cases[] = {{0, 0, 0}, {150, 0, 150}, {0, 20, 20}, {100, -100, 0}};
    for (const Case &c : cases) {
        setLine(kInstitution, 3, QStringLiteral("ELLENORZENDO"), c.line3);
        setLine(kInstitution, 29, QStringLiteral("ELLENORZENDO"), c.line12);
        auto total = redirectionLinesTotal(db(), kInstitution);
        ASSERT_OK(total.status());
        EXPECT_EQ(*total, c.total);
    }
    S4KiegAtir w(db(), session, dialogs, opener);
    ASSERT_OK(w.open());
    EXPECT_EQ(w.linesTotal(), 0.0);
    ASSERT_OK(db().execute(QStringLiteral("delete from EBEV where INTEZM_ID=7 and EBEVSZOV_ID=29")));
    EXPECT_EQ(redirectionLinesTotal(db(), kInstitution).message(), QString::fromUtf8("Nem létező EBEV sor: 12."));
}

TEST_P(HeadcountWindowsTest, RedirectionChecks)
{
    struct Case {
        const char *name;
        bool redirectedTrainees;
        QVariantMap typed;
        QString message;
        QString focus;
    };
    // A handed-over redirection with a cost and a headcount, which passes every check.
    const QVariantMap valid{{QStringLiteral("KAPCSKOD"), 2}, {QStringLiteral("OKTATOKTG"), 1000}, {QStringLiteral("LETSZAM"), 2}};
    // Copies the valid values and overrides them with the given keys, because QMap::insert of a
    // map replaces existing keys.
    auto with = [&valid](QVariantMap more) {
        QVariantMap m = valid;
        m.insert(more);
        return m;
    };
    const Case cases[] = {
        {"handed over", false, valid, {}, {}},
        {"no direction", false, with({{QStringLiteral("KAPCSKOD"), QVariant()}}),
         QString::fromUtf8("Az átirányítási kapcsolatot meg kell adnia!"), QStringLiteral("KAPCSKOD")},
        {"taken over without redirected trainees", false, with({{QStringLiteral("KAPCSKOD"), 1}}),
         QString::fromUtf8("Az átirányítási kapcsolatot meg lehet Átvétel, mert nincs kieg. átir. létszám!"), QStringLiteral("KAPCSKOD")},
        {"taken over with redirected trainees", true, with({{QStringLiteral("KAPCSKOD"), 1}}), {}, {}},
        {"no cost", false, with({{QStringLiteral("OKTATOKTG"), 0}}), QString::fromUtf8("Legalább egy költség mezőt ki kell töltenie!"),
         QStringLiteral("OKTATOKTG")},
        {"no headcount", false, with({{QStringLiteral("LETSZAM"), 0}}), QString::fromUtf8("A létszámot kötelező kitölteni!"),
         QStringLiteral("LETSZAM")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing both tables gives each case only the group row it adds itself.
        ASSERT_OK(db().execute(QStringLiteral("delete from EBTANULOLETSZ2")));
        ASSERT_OK(db().execute(QStringLiteral("delete from KIEGATIR")));
        // One period empty: the other still counts.
        if (c.redirectedTrainees)
            groupRow({{QStringLiteral("KIEGKEPZ0"), 2}, {QStringLiteral("KIEGKEPZ1"), QVariant()}});
        S4KiegAtir w(db(), session, dialogs, opener);
        ASSERT_OK(w.open());
        ASSERT_OK(w.insert());
        set(w, c.typed);
        const Status s = w.post();
        if (c.message.isEmpty()) {
            EXPECT_OK(s);
        } else {
            EXPECT_EQ(s.message(), c.message);
            EXPECT_EQ(w.refusedEditor(), c.focus);
        }
    }
}

TEST_P(HeadcountWindowsTest, TheRedirectionTotalFollowsTheCosts)
{
    S4KiegAtir w(db(), session, dialogs, opener);
    ASSERT_OK(w.open());
    ASSERT_OK(w.insert());
    // The total is computed and never typed: 1000 + 250 + 50 gives 1300, and setting ANYAGKTG to 0
    // brings it to 1050.
    EXPECT_FALSE(w.isEditable(QStringLiteral("OSSZESKTG")));
    set(w, {{QStringLiteral("OKTATOKTG"), 1000}, {QStringLiteral("ANYAGKTG"), 250}, {QStringLiteral("EGYEBKTG"), 50}});
    EXPECT_EQ(w.value(QStringLiteral("OSSZESKTG")).toDouble(), 1300.0);
    ASSERT_OK(w.setEditorValue(QStringLiteral("ANYAGKTG"), 0));
    EXPECT_EQ(w.value(QStringLiteral("OSSZESKTG")).toDouble(), 1050.0);
}

// Registers each test of this fixture once for every configured database engine.
ZORVAT_INSTANTIATE_ENGINES(HeadcountWindowsTest);

} // namespace
} // namespace zorvat::test
