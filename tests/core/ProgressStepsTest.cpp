/*
 * Checks how ProgressSteps advances a bar and stretches its maximum, how it formats the time shown
 * while saving, and the order of states in HeadlessProgress. Each table case steps a fresh bar a
 * given number of times, then compares its position, step size and maximum. A long loop checks
 * that the bar always keeps a margin before its end. A single test drives HeadlessProgress through
 * showing, stepping, cancelling, saving and hiding.
 */
#include <core/HeadlessProgress.h>
#include <core/ProgressSteps.h>

#include <gtest/gtest.h>

using namespace zorvat;

namespace {

// One row of the step table: after `steps` calls to step() on a fresh bar, the position, current
// step size and maximum it must show.
struct StepCase {
    int steps;
    int position;
    int stepSize;
    int maximum;
};

class ProgressStepRule : public ::testing::TestWithParam<StepCase> {};

// Positions worked out by hand from the rule: the step shrinks only at positions that are
// multiples of 20, by the percentage of the maximum at that moment.
TEST_P(ProgressStepRule, ShrinksTheStepAsTheBarFills)
{
    // A fresh bar starts at position 0 with step 10 and maximum 20000, as the first case of the
    // table shows.
    ProgressSteps bar;
    for (int i = 0; i < GetParam().steps; ++i)
        bar.step();
    EXPECT_EQ(bar.position(), GetParam().position);
    EXPECT_EQ(bar.stepSize(), GetParam().stepSize);
    EXPECT_EQ(bar.maximum(), GetParam().maximum);
}

// Example: 1000 steps of 10 reach 10000, half of 20000, so the step drops to 5. Then 400 steps of
// 5 give 12000 (60 %) with the step still 5, and 40 more give 12200, where 61 % brings it to 4. In
// the last two rows the maximum grows by 200 once fewer than 100 remain.
INSTANTIATE_TEST_SUITE_P(ProgressSteps, ProgressStepRule,
                         ::testing::Values(StepCase{0, 0, 10, 20000},
                                           StepCase{999, 9990, 10, 20000},     // 49 %: the step stays
                                           StepCase{1000, 10000, 5, 20000},    // 50 %
                                           StepCase{1400, 12000, 5, 20000},    // 60 % still 5
                                           StepCase{1440, 12200, 4, 20000},    // 61 %
                                           StepCase{1940, 14200, 3, 20000},    // 71 %
                                           StepCase{2600, 16180, 3, 20000},    // 16180 is no multiple of 20
                                           StepCase{2620, 16240, 2, 20000},    // 81 %
                                           StepCase{3600, 18200, 1, 20000},    // 91 %
                                           StepCase{5300, 19900, 1, 20000},    // 100 left: no raise yet
                                           StepCase{5301, 19901, 1, 20200})); // fewer than 100 left

// Two hundred thousand steps is far more than 20000 could hold even at step 1. Each one must still
// leave at least 100 between position and maximum, so the bar never reaches its end.
TEST(ProgressSteps, NeverFillsWhileTokensKeepComing)
{
    ProgressSteps bar;
    for (int i = 0; i < 200000; ++i) {
        bar.step();
        ASSERT_GE(bar.maximum() - bar.position(), 100) << "after " << i + 1 << " steps";
    }
}

// Elapsed milliseconds and the exact status line expected for them.
struct ElapsedCase {
    qint64 milliseconds;
    const char *text;
};

class ProgressSavingText : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ProgressSavingText, ShowsTheDurationAsHoursMinutesSecondsMilliseconds)
{
    EXPECT_EQ(ProgressSteps::savingText(GetParam().milliseconds).toStdString(), GetParam().text);
}

// 3723004 ms splits into 1 h, 2 min, 3 s and 4 ms, each zero-padded, giving 01:02:03.004; 59999 ms
// stays below one minute.
INSTANTIATE_TEST_SUITE_P(
    ProgressSteps, ProgressSavingText,
    ::testing::Values(ElapsedCase{0, "Generálás időtartama: 00:00:00.000. Word indítása..."},
                      ElapsedCase{3723004, "Generálás időtartama: 01:02:03.004. Word indítása..."},
                      ElapsedCase{59999, "Generálás időtartama: 00:00:59.999. Word indítása..."}));

TEST(HeadlessProgress, GoesThroughTheWindowsStatesAndCanBeStopped)
{
    HeadlessProgress progress;
    EXPECT_EQ(progress.state(), HeadlessProgress::State::Hidden);
    progress.showProgress();
    progress.stepProgress();
    progress.stepProgress();
    EXPECT_EQ(progress.state(), HeadlessProgress::State::Generating);
    EXPECT_EQ(progress.stepCount(), 2);
    // Two steps of the fresh bar's step of 10 give position 20.
    EXPECT_EQ(progress.bar().position(), 20);
    EXPECT_FALSE(progress.isCancelRequested());
    progress.requestCancel();
    EXPECT_TRUE(progress.isCancelRequested());
    progress.progressSaving();
    EXPECT_EQ(progress.state(), HeadlessProgress::State::Saving);
    // Only the fixed prefix is compared, because the duration depends on how long the test ran.
    EXPECT_TRUE(progress.savingText().startsWith(QStringLiteral("Generálás időtartama: ")));
    progress.hideProgress();
    EXPECT_EQ(progress.state(), HeadlessProgress::State::Hidden);
}

} // namespace
