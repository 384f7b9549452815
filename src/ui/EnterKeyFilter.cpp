#include "EnterKeyFilter.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zorvat::ui {

EnterKeyFilter::EnterKeyFilter(QWidget *window, std::function<void()> moveFocusOn, QObject *parent)
    : QObject(parent), m_window(window), m_moveFocusOn(std::move(moveFocusOn))
{
    qApp->installEventFilter(this);
}

EnterKeyFilter::~EnterKeyFilter()
{
    qApp->removeEventFilter(this);
}

bool EnterKeyFilter::entersAsTab(QWidget *focused) const
{
    if (!focused || !m_window || !m_window->isAncestorOf(focused))
        return false;
    // A combo box decides first, whichever part of it has the focus: with its list
    // dropped down Enter chooses the entry.
    for (QWidget *w = focused; w && w != m_window; w = w->parentWidget())
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return !combo->view()->isVisible();
    // The control itself or the editor it is part of (a memo's viewport), up to the window.
    for (QWidget *w = focused; w && w != m_window; w = w->parentWidget()) {
        if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
            return !m_memoKeepsEnter;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            return true;
        if (w == focused && qobject_cast<QCheckBox *>(w))
            return true;
        if (qobject_cast<QAbstractItemView *>(w))
            return false; // the grid or a check list
    }
    return false;
}

bool EnterKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    QWidget *focused = QApplication::focusWidget();
    if (watched != focused || !entersAsTab(focused))
        return false;
    m_moveFocusOn();
    return true;
}

} // namespace zorvat::ui
