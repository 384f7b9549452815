/*
 * Reports long work in a dialog that does not block but takes application-wide input. Its bar is
 * driven by ProgressSteps through stepProgress, or by counts through showCounting and setCount. A
 * time label covers the saving phase, and the cancel button only sets a flag. showProgress comes
 * first: it resets the steps and the flag, sets a busy cursor once and centres the dialog on its
 * owner's window. Every update runs processEvents, so the dialog repaints and a cancel click is
 * seen.
 */
#include "ProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvat::ui {

namespace {
const QString generatingCaption = QStringLiteral("Listagenerálás...");
const QString savingCaption = QStringLiteral("Dokumentum mentése...");
} // namespace

ProgressWindow::ProgressWindow(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmListagenPgb"));
    setWindowTitle(generatingCaption);
    // Shown without blocking, but the other windows take no input while it is up: the
    // steps let pending messages run, and a menu command started from the main window in
    // the middle of a generation would run inside it.
    setWindowModality(Qt::ApplicationModal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pgbListagen"));
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(360);
    layout->addWidget(m_bar);

    m_timeLabel = new QLabel(this);
    m_timeLabel->setObjectName(QStringLiteral("lbIdo"));
    m_timeLabel->hide();
    layout->addWidget(m_timeLabel);

    m_cancelButton = new QPushButton(QStringLiteral("Megszakít"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnMegszakit"));
    m_cancelButton->setAutoDefault(false);
    layout->addWidget(m_cancelButton, 0, Qt::AlignHCenter);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        // Cancelling only records the request, which the running work must check. The button is
        // disabled so it cannot be pressed twice.
        m_cancelRequested = true;
        m_cancelButton->setEnabled(false);
    });
}

ProgressWindow::~ProgressWindow()
{
    restoreCursor();
}

void ProgressWindow::restoreCursor()
{
    // m_cursorSet pairs each override cursor with one restore, even when both hideProgress and the
    // destructor run.
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

void ProgressWindow::showProgress()
{
    m_steps.reset();
    m_cancelRequested = false;
    setWindowTitle(generatingCaption);
    m_bar->setRange(0, m_steps.maximum());
    m_bar->setValue(0);
    m_bar->show();
    m_timeLabel->hide();
    m_cancelButton->setEnabled(true);
    if (!m_cursorSet) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_cursorSet = true;
    }
    adjustSize();
    if (QWidget *owner = parentWidget())
        move(owner->window()->frameGeometry().center() - rect().center());
    show();
    raise();
    m_timer.start();
    QCoreApplication::processEvents();
}

void ProgressWindow::showCounting(const QString &caption, int maximum)
{
    showProgress();
    setWindowTitle(caption);
    // The maximum is kept at least 1, so a count of zero still gives a normal bar, not the busy
    // animation that a 0-0 range shows.
    m_bar->setRange(0, std::max(maximum, 1));
    m_bar->setValue(0);
    QCoreApplication::processEvents();
}

void ProgressWindow::setCount(int done, int maximum)
{
    if (m_bar->maximum() != std::max(maximum, 1))
        m_bar->setMaximum(std::max(maximum, 1));
    // done is capped at the maximum because QProgressBar ignores values outside its range;
    // over-counting shows a full bar.
    m_bar->setValue(std::min(done, m_bar->maximum()));
}

void ProgressWindow::stepProgress()
{
    m_steps.step();
    // The steps' maximum can change between steps, and the bar's range follows it.
    if (m_bar->maximum() != m_steps.maximum())
        m_bar->setMaximum(m_steps.maximum());
    m_bar->setValue(m_steps.position());
    QCoreApplication::processEvents();
}

void ProgressWindow::progressSaving()
{
    setWindowTitle(savingCaption);
    m_bar->setValue(m_bar->maximum());
    m_bar->hide();
    // The timer reads 0 when showProgress never started it.
    m_timeLabel->setText(ProgressSteps::savingText(m_timer.isValid() ? m_timer.elapsed() : 0));
    m_timeLabel->show();
    m_cancelButton->setEnabled(false);
    QCoreApplication::processEvents();
}

void ProgressWindow::hideProgress()
{
    restoreCursor();
    hide();
}

} // namespace zorvat::ui
