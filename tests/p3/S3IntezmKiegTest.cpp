// The Program #3 supplementary institution data, headless.
#include "P3StatementTest.h"

#include <schemes/p3/S3IntezmKieg.h>

namespace zorvat::test {
namespace {

using p3::S3IntezmKieg;

// No helpers of its own; the base fixture supplies db(), session, dialogs and the saved callback
// with its savedCalls counter.
class S3IntezmKiegTest : public P3StatementTest {};

// The dialog opens straight in edit mode, with both follow-up questions disabled until the
// objection flag VOLTESZR33 is ticked. Unticking the objection disables VOLTTMOD33 again and
// clears both follow-ups, even though they had been ticked.
TEST_P(S3IntezmKiegTest, TheObjectionOpensItsFollowUpQuestions)
{
    S3IntezmKieg w(db(), session, dialogs, saved);
    ASSERT_OK(w.open());
    ASSERT_TRUE(w.isEditing());
    EXPECT_FALSE(w.isEnabled(QStringLiteral("VOLTTMOD33")));
    EXPECT_FALSE(w.isEnabled(QStringLiteral("VOLTVAL33")));
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTESZR33"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTTMOD33"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTVAL33"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTESZR33"), false));
    EXPECT_FALSE(w.isEnabled(QStringLiteral("VOLTTMOD33")));
    EXPECT_FALSE(w.value(QStringLiteral("VOLTTMOD33")).toBool());
    EXPECT_FALSE(w.value(QStringLiteral("VOLTVAL33")).toBool());
}

// Although VOLTVAL33 is never set here, the saved record has it at 1 once VOLTTMOD33 is ticked, so
// a modification implies the answer. With no answer queued, confirming saves the headcounts and
// code and calls the saved callback once.
TEST_P(S3IntezmKiegTest, AModificationImpliesAnAnswer)
{
    S3IntezmKieg w(db(), session, dialogs, saved);
    ASSERT_OK(w.open());
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTESZR33"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("VOLTTMOD33"), true));
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_MLETSZ1"), 12));
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_TLETSZ2"), 4));
    ASSERT_OK(w.setEditorValue(QStringLiteral("FT_TEAOR_ID"), QStringLiteral("8022")));
    ASSERT_OK(w.trigger(S3IntezmKieg::okButton));
    EXPECT_EQ(savedCalls, 1);
    EXPECT_EQ(institution(QStringLiteral("VOLTTMOD33")).toInt(), 1);
    EXPECT_EQ(institution(QStringLiteral("VOLTVAL33")).toInt(), 1);
    EXPECT_EQ(institution(QStringLiteral("FT_MLETSZ1")).toInt(), 12);
    EXPECT_EQ(institution(QStringLiteral("FT_TLETSZ2")).toInt(), 4);
    EXPECT_EQ(institution(QStringLiteral("FT_TEAOR_ID")).toString().trimmed(), QStringLiteral("8022"));
}

// Answering No to the single confirmation question keeps the dialog editing with the typed
// contract number. The institution row stays null, no close is requested and the saved callback is
// not called.
TEST_P(S3IntezmKiegTest, AnsweringNoKeepsTheDialogOpenWithTheEnteredValues)
{
    S3IntezmKieg w(db(), session, dialogs, saved);
    bool closed = false;
    // The flag records whether any close request was emitted at all, whatever its accepted
    // argument.
    QObject::connect(&w, &forms::DataEntryController::windowCloseRequested, [&](bool) { closed = true; });
    ASSERT_OK(w.open());
    ASSERT_OK(w.setEditorValue(QStringLiteral("SZERZSZ33"), QStringLiteral("FT-2008/17")));
    dialogs.answers = {Answer::No};
    ASSERT_OK(w.trigger(S3IntezmKieg::okButton));
    EXPECT_EQ(dialogs.questions, QStringList{QString::fromUtf8("Minden adat megfelelő?")});
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w.isEditing());
    EXPECT_EQ(w.value(QStringLiteral("SZERZSZ33")).toString(), QStringLiteral("FT-2008/17"));
    EXPECT_TRUE(institution(QStringLiteral("SZERZSZ33")).isNull());
    EXPECT_EQ(savedCalls, 0);
}

ZORVAT_INSTANTIATE_ENGINES(S3IntezmKiegTest);

} // namespace
} // namespace zorvat::test
