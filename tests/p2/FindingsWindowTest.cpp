/*
 * Exercises the findings window (S2Megall) on one settlement line. It covers a fresh finding's
 * defaults, id and serial number, and the refusal of an objected amount that is unset or zero. It
 * also covers how the note flag clears and locks the document fields, and how a generated row can
 * take only an explanation. Every test opens its window through openWindow and, as a TEST_P, runs
 * once for each parameter that ZORVAT_INSTANTIATE_ENGINES supplies.
 */
#include "P2TestDatabase.h"

#include <schemes/p2/S2Megall.h>

using namespace zorvat;
using namespace zorvat::p2;

namespace {

class FindingsWindowTest : public test::P2DatabaseTest {
protected:
    // Opens a window on the given line in the given mode, sharing the fixture's session and
    // dialogs. The check is EXPECT_TRUE rather than an assertion because gtest assertions cannot
    // be used in a function that returns a value. The window comes back even when open failed, so
    // the caller's next steps report their own errors.
    std::unique_ptr<S2Megall> openWindow(int line = 11, const P2Mode &mode = P2Mode::program2())
    {
        auto w = std::make_unique<S2Megall>(mode, line, QStringLiteral("Ft"), db(), session, dialogs);
        Status s = w->open();
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        return w;
    }
};

TEST_P(FindingsWindowTest, ANewFindingBelongsToTheLineAndTakesItsIdFromNextId)
{
    auto w = openWindow();
    // insert fills the line id from the window's line, 11 here, and starts both GEPI and
    // FELJEGYZES as false, leaving the note selectable while the row is new.
    ASSERT_OK(w->insert());
    EXPECT_EQ(w->value(QStringLiteral("P2_EBEVSZOV_ID")).toInt(), 11);
    EXPECT_FALSE(w->value(QStringLiteral("GEPI")).toBool());
    EXPECT_FALSE(w->value(QStringLiteral("FELJEGYZES")).toBool());
    EXPECT_TRUE(w->isEditable(QStringLiteral("FELJEGYZES")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("P2_MEGALLMOD_ID"), 107));
    ASSERT_OK(w->setEditorValue(QStringLiteral("BIZSZAM"), QStringLiteral("SZ-1/2010")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("BIZOSSZEG"), 50000));
    // KIFOGOSSZEG has not been set yet, so the post is refused. Setting it to 0 at the next step
    // yields the same message, so unset and zero are both rejected while a negative amount passes.
    EXPECT_EQ(w->post().message(), QStringLiteral("A kifogásolt összeg nem lehet 0-a!"));
    ASSERT_OK(w->setEditorValue(QStringLiteral("KIFOGOSSZEG"), 0));
    EXPECT_EQ(w->post().message(), QStringLiteral("A kifogásolt összeg nem lehet 0-a!"));
    ASSERT_OK(w->setEditorValue(QStringLiteral("KIFOGOSSZEG"), -20000));
    ASSERT_OK(w->post());
    // The id is kInstitution * 10000 plus the next number: 1 for the first finding and 2 for the
    // second. SORSZAM starts at 1, and MEGALLSZOV is filled from reason 107.
    EXPECT_EQ(w->value(QStringLiteral("ID")).toInt(), kInstitution * 10000 + 1);
    EXPECT_EQ(w->value(QStringLiteral("SORSZAM")).toInt(), 1);
    EXPECT_EQ(w->value(QStringLiteral("MEGALLSZOV")).toString(), QStringLiteral("A kifizetés nem igazolt"));
    // A second finding with only an amount set still posts, so reason, document number and
    // document amount are not needed for the post to succeed.
    ASSERT_OK(w->insert());
    ASSERT_OK(w->setEditorValue(QStringLiteral("KIFOGOSSZEG"), 100));
    ASSERT_OK(w->post());
    EXPECT_EQ(w->value(QStringLiteral("ID")).toInt(), kInstitution * 10000 + 2);
    // The note cannot be chosen once the finding exists.
    ASSERT_OK(w->edit());
    EXPECT_FALSE(w->isEditable(QStringLiteral("FELJEGYZES")));
}

TEST_P(FindingsWindowTest, ANoteHasNoDocument)
{
    auto w = openWindow();
    // Turning the note flag on after the document number and amount were typed clears both to null
    // and locks them, while the objected amount stays editable.
    ASSERT_OK(w->insert());
    ASSERT_OK(w->setEditorValue(QStringLiteral("BIZSZAM"), QStringLiteral("SZ-2")));
    ASSERT_OK(w->setEditorValue(QStringLiteral("BIZOSSZEG"), 1000));
    ASSERT_OK(w->setEditorValue(QStringLiteral("FELJEGYZES"), true));
    EXPECT_TRUE(w->value(QStringLiteral("BIZSZAM")).isNull());
    EXPECT_TRUE(w->value(QStringLiteral("BIZOSSZEG")).isNull());
    EXPECT_FALSE(w->isEditable(QStringLiteral("BIZSZAM")));
    EXPECT_FALSE(w->isEditable(QStringLiteral("BIZOSSZEG")));
    EXPECT_TRUE(w->isEditable(QStringLiteral("KIFOGOSSZEG")));
}

TEST_P(FindingsWindowTest, AGeneratedFindingTakesOnlyAnExplanation)
{
    ASSERT_OK(db().insert(QStringLiteral("P22_MEGALL"), {{QStringLiteral("ID"), 70001},
                                                         {QStringLiteral("INTEZM_ID"), kInstitution},
                                                         {QStringLiteral("P2_EBEVSZOV_ID"), 51},
                                                         {QStringLiteral("P2_MEGALLMOD_ID"), 107},
                                                         {QStringLiteral("BIZSZAM"), QStringLiteral("M-1")},
                                                         {QStringLiteral("KIFOGOSSZEG"), -200},
                                                         {QStringLiteral("GEPI"), 1}}));
    auto w = openWindow(51, P2Mode::program23());
    ASSERT_EQ(w->dataset().rowCount(), 1);
    ASSERT_OK(w->edit());
    // On a generated finding all five of these fields are locked; only ELTERESOKA is written next.
    for (const char *field : {"P2_MEGALLMOD_ID", "BIZSZAM", "BIZOSSZEG", "KIFOGOSSZEG", "FELJEGYZES"})
        EXPECT_FALSE(w->isEditable(QString::fromLatin1(field))) << field;
    ASSERT_OK(w->setEditorValue(QStringLiteral("ELTERESOKA"), QStringLiteral("Első sor\nmásodik sor")));
    ASSERT_OK(w->post());
    // Read back with plain SQL to show the multi-line text reaches the table unchanged after post.
    EXPECT_EQ(scalar(QStringLiteral("select ELTERESOKA from P22_MEGALL where ID=70001")).toString(),
              QStringLiteral("Első sor\nmásodik sor"));
    EXPECT_EQ(w->declaration().kind, forms::WindowKind::Findings);
}

ZORVAT_INSTANTIATE_ENGINES(FindingsWindowTest);

} // namespace
