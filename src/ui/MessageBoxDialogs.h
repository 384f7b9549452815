#pragma once

#include <core/UserDialogs.h>

#include <QPointer>

class QWidget;

namespace zorvat::ui {

class StatusBox;

/// The widget implementation of the dialogs that lower layers use: message boxes with
/// Hungarian buttons and the "Program status" box.
class MessageBoxDialogs : public UserDialogs {
public:
    MessageBoxDialogs() = default;
    ~MessageBoxDialogs() override;

    /// The window the boxes belong to (none until the main window exists).
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    void showError(const QString &text) override;
    void showInformation(const QString &text) override;
    Answer ask(const QString &question, QuestionButtons buttons) override;
    void showStatus(const QString &message) override;
    void hideStatus() override;

private:
    QPointer<QWidget> m_parent;
    QPointer<StatusBox> m_statusBox;
};

} // namespace zorvat::ui
