/*
 * Tests the Program 2 training-data windows: the menu precondition requireTrainingGoal, the
 * participation window from declareS2Kepzes, and the languages window from declareS2OktNyelv.
 * Windows are DataEntryControllers driven through insert, setEditorValue, post and trigger. Child
 * windows opened by buttons go through the RecordingOpener. Its `whileOpen` callback runs for each
 * child while that child is open, including children opened from a child. lookupValues turns one
 * field of a lookup dataset into trimmed strings, so whole lists can be compared.
 */
#include "P2TestDatabase.h"

#include <schemes/p2/S2TrainingData.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

class S2TrainingDataTest : public test::P2DatabaseTest {
protected:
    // A missing lookup records a failure and yields an empty list, instead of dereferencing null.
    QStringList lookupValues(forms::DataEntryController &window, const QString &lookup, const QString &field)
    {
        QStringList out;
        db::Dataset *d = window.lookupDataset(lookup);
        EXPECT_NE(d, nullptr);
        if (d)
            for (int row = 0; row < d->rowCount(); ++row)
                out << d->row(row).value(field).toString().trimmed();
        return out;
    }

    test::RecordingOpener opener{dialogs};
};

TEST_P(S2TrainingDataTest, MenuPreconditionsNeedAGoalOfTheirArea)
{
    struct Case {
        const char *name;
        // Own-institution P21_PROJ areas inserted for this case. An empty list means none.
        QStringList goals; ///< P21_PROJ areas of the institution
        QString a1OrA2;    ///< refusal of the training windows; empty: allowed
        QString a1;        ///< refusal of the languages window; empty: allowed
    };
    const QString noA = QStringLiteral("Nincs A1 vagy A2 feladat!");
    const QString noA1 = QStringLiteral("Nincs A1 feladat!");
    const Case cases[] = {
        {"NoGoals", {}, noA, noA1},
        {"OnlyOtherAreas", {QStringLiteral("OTV"), QStringLiteral("MOB")}, noA, noA1},
        {"A2Only", {QStringLiteral("A2")}, {}, noA1},
        {"A1", {QStringLiteral("A1")}, {}, {}},
    };
    // Neither of these goals counts: one is kOther's and the other is in P22_PROJ. The NoGoals
    // case still expects both refusals, which shows that only the institution's own P21_PROJ goals
    // are read.
    insertGoal(QStringLiteral("P21_PROJ"), QStringLiteral("A1"), kOther);
    insertGoal(QStringLiteral("P22_PROJ"), QStringLiteral("A1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_OK(db().execute(QStringLiteral("delete from P21_PROJ where INTEZM_ID=:I"), {{QStringLiteral("I"), kInstitution}}));
        for (const QString &area : c.goals)
            insertGoal(QStringLiteral("P21_PROJ"), area);
        // With false, an A1 or A2 goal is enough. With true, only A1 is. So A2Only passes the
        // first call and fails the second.
        EXPECT_EQ(requireTrainingGoal(db(), kInstitution, false).message(), c.a1OrA2);
        EXPECT_EQ(requireTrainingGoal(db(), kInstitution, true).message(), c.a1);
    }
}

TEST_P(S2TrainingDataTest, ParticipationNeedsAProgrammeAndShowsItsNames)
{
    const auto programme = insertRow(QStringLiteral("P2_PRG"), {{QStringLiteral("NEV"), QStringLiteral("Alapképzés")},
                                                               {QStringLiteral("P2_FTER_ID"), QStringLiteral("A22")}});
    // An OTV programme and an OTV participation row are written so the test can show that non-A
    // areas are filtered out of both the rows and the lookups.
    insertRow(QStringLiteral("P2_PRG"), {{QStringLiteral("NEV"), QStringLiteral("Verseny")}, {QStringLiteral("P2_FTER_ID"), QStringLiteral("OTV")}});
    const auto person = insertRow(QStringLiteral("P21_RESZTV"), {{QStringLiteral("NEV"), QStringLiteral("Kiss Anna")}});
    insertRow(QStringLiteral("P21_KEPZES"), {{QStringLiteral("P2_FTER_ID"), QStringLiteral("OTV")}});

    forms::DataEntryController w(declareS2Kepzes(session.flags, opener), db(), session, dialogs);
    ASSERT_OK(w.open());
    EXPECT_EQ(w.dataset().rowCount(), 0); // areas not beginning with "A" are left out
    // Only areas starting with "A" are offered. Among the programmes, only the A22 one reaches
    // qryPRG.
    EXPECT_EQ(lookupValues(w, QStringLiteral("tblFTER"), QStringLiteral("ID")),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A21"), QStringLiteral("A22"), QStringLiteral("A24")}));
    EXPECT_EQ(lookupValues(w, QStringLiteral("qryPRG"), QStringLiteral("NEV")), QStringList{QStringLiteral("Alapképzés")});
    EXPECT_EQ(lookupValues(w, QStringLiteral("tblNyelv"), QStringLiteral("NEV")).value(0), QStringLiteral("angol"));

    ASSERT_OK(w.insert());
    ASSERT_OK(w.setEditorValue(QStringLiteral("P2_FTER_ID"), QStringLiteral("A22")));
    ASSERT_OK(w.setEditorValue(QStringLiteral("P21_RESZTV_ID"), person));
    // A post without P2_PRG_ID is refused and stays in edit mode, so the programme can be filled
    // in before posting again.
    EXPECT_EQ(w.post().message(), QStringLiteral("A program kitöltése kötelező!"));
    EXPECT_TRUE(w.isEditing());
    ASSERT_OK(w.setEditorValue(QStringLiteral("P2_PRG_ID"), programme));
    ASSERT_OK(w.post());
    // NEV and PRGNEV are never set by the test. They are read back from the chosen participant and
    // programme after post.
    EXPECT_EQ(w.value(QStringLiteral("NEV")).toString(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(w.value(QStringLiteral("PRGNEV")).toString(), QStringLiteral("Alapképzés"));
}

// Kepzes → Resztv → Tantargy: each window keeps its own area list, and each caller reads
// the list the child maintains again.
TEST_P(S2TrainingDataTest, NestedWindowsKeepTheirOwnListsAndRereadTheChildren)
{
    forms::DataEntryController w(declareS2Kepzes(session.flags, opener), db(), session, dialogs);
    ASSERT_OK(w.open());
    const QStringList areas = lookupValues(w, QStringLiteral("tblFTER"), QStringLiteral("ID"));
    ASSERT_OK(w.insert());
    QStringList subjectsSeenByParticipants;
    // One callback serves both levels, so it tells them apart by updateTable. The participants
    // window triggers btnTantargy, which runs this callback again for the subjects window before
    // trigger returns.
    opener.whileOpen = [&](forms::DataEntryController &child) {
        if (child.declaration().updateTable == QLatin1String("P21_RESZTV")) {
            ASSERT_OK(child.insert());
            ASSERT_OK(child.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Nagy Béla")));
            ASSERT_OK(child.trigger(QStringLiteral("btnTantargy")));
            // Read after the nested trigger returns, so it already shows the subject posted in the
            // subjects window.
            subjectsSeenByParticipants = lookupValues(child, QStringLiteral("qryTANTARGY"), QStringLiteral("NEV"));
            ASSERT_OK(child.post());
        } else if (child.declaration().updateTable == QLatin1String("P21_TANTARGY")) {
            ASSERT_OK(child.insert());
            ASSERT_OK(child.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Matematika")));
            ASSERT_OK(child.post());
        }
    };
    ASSERT_OK(w.trigger(QStringLiteral("btnResztv")));
    EXPECT_EQ(opener.shown, (QStringList{QStringLiteral("Képzéseken résztvevők"), QStringLiteral("Tantárgyak")}));
    EXPECT_EQ(subjectsSeenByParticipants, QStringList{QStringLiteral("Matematika")});
    EXPECT_EQ(lookupValues(w, QStringLiteral("qryRESZTV"), QStringLiteral("NEV")), QStringList{QStringLiteral("Nagy Béla")});
    EXPECT_EQ(lookupValues(w, QStringLiteral("tblFTER"), QStringLiteral("ID")), areas);
    // The parent's insert survives both child windows; it is never posted or cancelled by them.
    EXPECT_TRUE(w.isEditing());
}

TEST_P(S2TrainingDataTest, AProgrammeAddedFromParticipationIsA1)
{
    session.flags.isSZFP2 = true;
    forms::DataEntryController w(declareS2Kepzes(session.flags, opener), db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_OK(w.insert());
    opener.whileOpen = [](forms::DataEntryController &programmes) {
        ASSERT_OK(programmes.insert());
        ASSERT_OK(programmes.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Új program")));
        ASSERT_OK(programmes.post());
    };
    ASSERT_OK(w.trigger(QStringLiteral("btnPrg")));
    // The programmes window opened from participation saves new programmes with area A1, although
    // the test never sets an area.
    EXPECT_EQ(scalar(QStringLiteral("select P2_FTER_ID from P2_PRG")).toString().trimmed(), QStringLiteral("A1"));
    EXPECT_EQ(lookupValues(w, QStringLiteral("qryPRG"), QStringLiteral("NEV")), QStringList{QStringLiteral("Új program")});
}

TEST_P(S2TrainingDataTest, LanguagesShowTheCodeName)
{
    // Opened without flags or an opener; the languages window takes only the database, session and
    // dialogs.
    forms::DataEntryController w(declareS2OktNyelv(), db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_OK(w.insert());
    ASSERT_OK(w.setEditorValue(QStringLiteral("P2_NYELV_ID"), 302));
    ASSERT_OK(w.post());
    // After post, NEV shows the name of the chosen language code, and INTEZM_ID is filled with the
    // session's institution without the test setting it.
    EXPECT_EQ(w.value(QStringLiteral("NEV")).toString(), QStringLiteral("német"));
    EXPECT_EQ(w.value(QStringLiteral("INTEZM_ID")).toInt(), kInstitution);
}

ZORVAT_INSTANTIATE_ENGINES(S2TrainingDataTest);

} // namespace
