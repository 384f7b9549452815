#pragma once

#include <core/ProgressDisplay.h>
#include <core/ProgressSteps.h>

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zorvat::ui {

/// The window shown while a document is generated ("Listagenerálás..."): a progress bar
/// that advances with every command token of the template by the rule of ProgressSteps,
/// a hidden time label and the button "Megszakít", which stops the generation at the
/// next token. It stays on top, has no title-bar buttons and shows a busy cursor. Showing
/// it does not block: the generation runs while it is up and lets pending window messages
/// run at every step, so that it stays painted and the button can be pressed; the other
/// windows take no input meanwhile.
class ProgressWindow : public QDialog, public ProgressDisplay {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget *owner = nullptr);
    ~ProgressWindow() override;

    void showProgress() override;
    void stepProgress() override;
    void progressSaving() override;
    void hideProgress() override;
    bool isCancelRequested() const override { return m_cancelRequested; }

    /// For work whose size is known (a count of items rather than template tokens): shows
    /// the window with its own caption and a bar of `maximum` items; setCount() advances it.
    void showCounting(const QString &caption, int maximum) override;
    void setCount(int done, int maximum) override;

    QProgressBar *progressBar() const { return m_bar; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QPushButton *cancelButton() const { return m_cancelButton; }

protected:
    /// The window cannot be closed by the user; only "Megszakít" stops the work.
    void reject() override {}

private:
    void restoreCursor();

    QProgressBar *m_bar = nullptr;
    QLabel *m_timeLabel = nullptr;
    QPushButton *m_cancelButton = nullptr;
    ProgressSteps m_steps;
    QElapsedTimer m_timer;
    bool m_cancelRequested = false;
    bool m_cursorSet = false;
};

} // namespace zorvat::ui
