#pragma once

#include <QDialog>

class QLabel;

namespace zorvat::ui {

/// The small "Program status" tool window shown during long work on the one UI thread.
class StatusBox : public QDialog {
    Q_OBJECT
public:
    explicit StatusBox(QWidget *parent = nullptr);
    void setMessage(const QString &message);
    QString message() const;

private:
    QLabel *m_label;
};

} // namespace zorvat::ui
