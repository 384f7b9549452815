/*
 * Shows the database backup and upload as a thin view over a BackupUploadController that does the
 * work. "Ment" calls the controller's save. Each changed signal runs refresh, which reads back the
 * status text, the save button state, the progress and the busy flag. closeRequested accepts the
 * dialog. The controller is opened in the constructor and refresh runs once right after, so the
 * first state is on screen before exec. Closing goes through the controller's cancel. The wait
 * cursor is pushed and popped in pairs, so the destructor can drop a cursor that is still set.
 */
#include "UploadDbWindow.h"

#include <service/BackupUploadController.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvat::app {

UploadDbWindow::UploadDbWindow(service::BackupUploadController &controller, QWidget *parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("frmUploadDB"));
    setWindowTitle(service::BackupUploadController::caption());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    m_lbStatus = new QLabel(this);
    m_lbStatus->setObjectName(QStringLiteral("lbStatus"));
    // Wide enough for the caption in the title bar (its font is usually bolder).
    m_lbStatus->setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 6 / 5 + 80);
    // The label is two text lines high, so a status that wraps onto a second line does not resize
    // the window.
    m_lbStatus->setMinimumHeight(m_lbStatus->fontMetrics().height() * 2);
    layout->addWidget(m_lbStatus);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbFtp"));
    m_progress->setTextVisible(false);
    // The bar keeps its place when hidden, so the window does not jump.
    QSizePolicy keep = m_progress->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keep);
    layout->addWidget(m_progress);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btnMent = new QPushButton(QStringLiteral("Ment"), this);
    m_btnMent->setObjectName(QStringLiteral("btnMent"));
    m_btnMent->setDefault(true);
    m_btnMegsem = new QPushButton(QStringLiteral("Mégsem"), this);
    m_btnMegsem->setObjectName(QStringLiteral("btnMegsem"));
    m_btnMegsem->setAutoDefault(false);
    buttons->addWidget(m_btnMent);
    buttons->addWidget(m_btnMegsem);
    layout->addLayout(buttons);

    connect(m_btnMent, &QPushButton::clicked, &m_controller, &service::BackupUploadController::save);
    connect(m_btnMegsem, &QPushButton::clicked, this, &UploadDbWindow::reject);
    connect(&m_controller, &service::BackupUploadController::changed, this, &UploadDbWindow::refresh);
    connect(&m_controller, &service::BackupUploadController::closeRequested, this, &QDialog::accept);
    // The changed connection is made before open, so any change that open reports already reaches
    // refresh. The explicit refresh covers the case where open emits nothing.
    m_controller.open();
    refresh();
}

UploadDbWindow::~UploadDbWindow()
{
    // If the dialog is destroyed while the controller is still busy, the override cursor is popped
    // here, so the application is not left with a wait cursor.
    setBusyCursor(false);
}

// The dialog closes only when the controller's cancel returns true. When it returns false, the
// window stays open and shows the state that follows.
void UploadDbWindow::reject()
{
    // While the work runs, "Mégsem" (and the title bar's close) stops it instead.
    if (m_controller.cancel())
        QDialog::reject();
}

void UploadDbWindow::setBusyCursor(bool busy)
{
    // QApplication override cursors stack, so each set needs exactly one restore. The flag keeps
    // them paired, and a repeated call with the same state does nothing.
    if (busy == m_cursorSet)
        return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    m_cursorSet = busy;
}

void UploadDbWindow::refresh()
{
    m_lbStatus->setText(m_controller.statusText());
    m_btnMent->setEnabled(m_controller.isSaveEnabled());
    m_progress->setVisible(m_controller.isProgressVisible());
    // QProgressBar counts in int: large files are shown in kilobytes.
    const qint64 max = m_controller.progressMaximum();
    // For example, a maximum of 3,000,000,000 bytes is more than 2,147,483,647, so the scale
    // becomes 1024 and the bar maximum becomes 2,929,687.
    const int scale = max > std::numeric_limits<int>::max() ? 1024 : 1;
    // The maximum is kept at 1 or more, because a QProgressBar whose minimum and maximum are both
    // 0 shows a busy indicator instead of a bar.
    m_progress->setMaximum(int(std::max<qint64>(max / scale, 1)));
    // The value is clamped to the maximum before scaling, so the bar never receives a value above
    // its maximum.
    m_progress->setValue(int(std::min(m_controller.progressValue(), max) / scale));
    setBusyCursor(m_controller.isBusy());
}

} // namespace zorvat::app
