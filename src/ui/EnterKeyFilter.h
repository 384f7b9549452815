#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace zorvat::ui {

/// Turns Enter into Tab in a data-entry window, so that Enter moves to the next editor:
/// when the focused control is (part of) a text-based editor (line edit, number, date,
/// lookup combo box, memo) or a check box. Left alone: Enter in a combo box whose list is
/// dropped down (it chooses the entry and the focus stays), in memos where line breaks
/// are allowed, and everywhere else (the grid, buttons).
///
/// It sees the keys before the focused control does (an application-wide filter that
/// only acts inside its window).
class EnterKeyFilter : public QObject {
    Q_OBJECT

public:
    /// moveFocusOn moves the focus to the next control of the window, as Tab would.
    EnterKeyFilter(QWidget *window, std::function<void()> moveFocusOn, QObject *parent = nullptr);
    ~EnterKeyFilter() override;

    /// Memos keep Enter as a line break (findings windows).
    void setMemoKeepsEnter(bool keeps) { m_memoKeepsEnter = keeps; }

    /// Whether Enter pressed in this control becomes Tab.
    bool entersAsTab(QWidget *focused) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_moveFocusOn;
    bool m_memoKeepsEnter = false;
};

} // namespace zorvat::ui
