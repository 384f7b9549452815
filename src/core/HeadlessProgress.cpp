/*
 * Mirrors a progress window's state without drawing anything: showProgress() resets the bar, step
 * count, saving label and cancel request and starts the timer, and showCounting() builds on that
 * reset.
 */
#include "HeadlessProgress.h"

namespace zorvat {

void HeadlessProgress::showProgress()
{
    m_state = State::Generating;
    m_bar.reset();
    m_stepCount = 0;
    m_savingText.clear();
    m_cancelRequested = false;
    m_timer.start();
}

void HeadlessProgress::stepProgress()
{
    m_bar.step();
    ++m_stepCount;
}

void HeadlessProgress::progressSaving()
{
    m_state = State::Saving;
    // Without a prior showProgress() the timer is invalid, so the label shows zero elapsed time.
    m_savingText = ProgressSteps::savingText(m_timer.isValid() ? m_timer.elapsed() : 0);
}

void HeadlessProgress::showCounting(const QString &caption, int maximum)
{
    showProgress();
    m_countingCaption = caption;
    m_count = 0;
    m_countMaximum = maximum;
}

void HeadlessProgress::setCount(int done, int maximum)
{
    m_count = done;
    m_countMaximum = maximum;
}

void HeadlessProgress::hideProgress()
{
    m_state = State::Hidden;
}

} // namespace zorvat
