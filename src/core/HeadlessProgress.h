#pragma once

#include "ProgressDisplay.h"
#include "ProgressSteps.h"

#include <QElapsedTimer>
#include <QString>

namespace zorvat {

/// Progress without a window, for the command line and tests: it keeps the bar's
/// arithmetic and the state the window would show, and can be asked to stop.
class HeadlessProgress : public ProgressDisplay {
public:
    enum class State { Hidden, Generating, Saving };

    void showProgress() override;
    void stepProgress() override;
    void progressSaving() override;
    void hideProgress() override;
    bool isCancelRequested() const override { return m_cancelRequested; }
    void showCounting(const QString &caption, int maximum) override;
    void setCount(int done, int maximum) override;

    /// As the window's "Megszakít" button: the generation stops at the next token.
    void requestCancel() { m_cancelRequested = true; }

    State state() const { return m_state; }
    /// The caption and the count of counted work (showCounting(), setCount()).
    const QString &countingCaption() const { return m_countingCaption; }
    int count() const { return m_count; }
    int countMaximum() const { return m_countMaximum; }
    /// Steps since showProgress().
    int stepCount() const { return m_stepCount; }
    const ProgressSteps &bar() const { return m_bar; }
    /// The time label of the saving state; empty before it.
    const QString &savingText() const { return m_savingText; }

private:
    State m_state = State::Hidden;
    ProgressSteps m_bar;
    QElapsedTimer m_timer;
    QString m_savingText;
    QString m_countingCaption;
    int m_count = 0;
    int m_countMaximum = 0;
    int m_stepCount = 0;
    bool m_cancelRequested = false;
};

} // namespace zorvat
