#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zorvat::service {
class BackupUploadController;
}

namespace zorvat::app {

/// "Adatbázis mentés (és feltöltése az ftp szerverre ha van internet)": a status label,
/// "Ment", "Mégsem" and a progress bar shown while the archive is sent. The work and its
/// messages are the controller's; the window shows its state and keeps the busy cursor
/// while it works. Closing it while it works stops the work instead.
class UploadDbWindow : public QDialog {
    Q_OBJECT
public:
    explicit UploadDbWindow(service::BackupUploadController &controller, QWidget *parent = nullptr);
    ~UploadDbWindow() override;

    QLabel *statusLabel() const { return m_lbStatus; }
    QPushButton *saveButton() const { return m_btnMent; }
    QPushButton *cancelButton() const { return m_btnMegsem; }
    QProgressBar *progressBar() const { return m_progress; }

public slots:
    void reject() override;

private:
    void refresh();
    void setBusyCursor(bool busy);

    service::BackupUploadController &m_controller;
    QLabel *m_lbStatus = nullptr;
    QPushButton *m_btnMent = nullptr;
    QPushButton *m_btnMegsem = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_cursorSet = false;
};

} // namespace zorvat::app
