/*
 * Checks the life cycle of ProgressWindow: showProgress shows it, stepProgress advances the bar,
 * the cancel button sets a flag that the generator can poll, progressSaving switches to the
 * elapsed-time display, and hideProgress hides it.
 */
#include <ui/ProgressWindow.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using zorvat::ui::ProgressWindow;

namespace {

TEST(ProgressWindow, ShowsTheGenerationAndStopsOnMegszakit)
{
    ProgressWindow window;
    window.showProgress();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal); // shown without blocking, other windows locked
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window.windowTitle(), "Listagenerálás...");
    // With a maximum of 20000, each step adds 10, so three steps give 30.
    EXPECT_EQ(window.progressBar()->maximum(), 20000);
    EXPECT_FALSE(window.timeLabel()->isVisible());
    EXPECT_EQ(window.cancelButton()->text(), "Megszakít");

    for (int i = 0; i < 3; ++i)
        window.stepProgress();
    EXPECT_EQ(window.progressBar()->value(), 30);

    EXPECT_FALSE(window.isCancelRequested());
    // The click sets the flag once and disables the button, so it can be pressed only one time.
    QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(window.isCancelRequested());
    EXPECT_FALSE(window.cancelButton()->isEnabled());

    window.hideProgress();
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindow, SavingStateShowsTheDurationAndNoLongerOffersToStop)
{
    ProgressWindow window;
    window.showProgress();
    window.stepProgress();
    // Saving swaps the bar for the time label. The run takes under a minute, so the duration
    // starts 00:00:. Stopping is no longer offered.
    window.progressSaving();
    EXPECT_EQ(window.windowTitle(), "Dokumentum mentése...");
    EXPECT_FALSE(window.progressBar()->isVisible());
    EXPECT_TRUE(window.timeLabel()->isVisible());
    EXPECT_TRUE(window.timeLabel()->text().startsWith(QStringLiteral("Generálás időtartama: 00:00:")));
    EXPECT_TRUE(window.timeLabel()->text().endsWith(QStringLiteral(". Word indítása...")));
    EXPECT_FALSE(window.cancelButton()->isEnabled());
    window.hideProgress();
}

TEST(ProgressWindow, EscapeDoesNotCloseIt)
{
    ProgressWindow window;
    window.showProgress();
    // Escape neither closes the window nor requests a cancel.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isCancelRequested());
    window.hideProgress();
}

} // namespace
