#pragma once

#include <forms/NavigatorButtons.h>

#include <QHash>
#include <QWidget>

class QToolButton;

namespace zorvat::ui {

/// The record navigator of a data-entry window: Edit, Post, Cancel, Insert, Append,
/// Delete (and the movement buttons, which no window shows), each with a Hungarian hint.
/// Which buttons show and work is the controller's decision.
class RecordNavigator : public QWidget {
    Q_OBJECT

public:
    explicit RecordNavigator(QWidget *parent = nullptr);

    void setVisibleButtons(forms::NavigatorButtons buttons);
    void setEnabledButtons(forms::NavigatorButtons buttons);
    /// nullptr for the buttons the navigator does not have (Refresh, bookmarks, Filter).
    QToolButton *button(forms::NavigatorButton which) const { return m_buttons.value(unsigned(which)); }

signals:
    void clicked(zorvat::forms::NavigatorButton button);

private:
    QHash<unsigned, QToolButton *> m_buttons;
};

} // namespace zorvat::ui
