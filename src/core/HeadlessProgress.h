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

    /// As the window's "Megszakít" button: the generation stops at the next token.
    void requestCancel() { m_cancelRequested = true; }

    State state() const { return m_state; }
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
    int m_stepCount = 0;
    bool m_cancelRequested = false;
};

} // namespace zorvat
