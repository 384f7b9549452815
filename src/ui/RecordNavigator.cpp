/*
 * Builds the navigator's row of tool buttons from a fixed table of button kind, glyph and
 * Hungarian hint, and emits clicked with the kind when a button is pressed. The buttons are kept
 * in a hash keyed by the numeric value of their kind. setVisibleButtons and setEnabledButtons walk
 * that hash and test each kind's flag in the set they are given.
 */
#include "RecordNavigator.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace zorvat::ui {

using forms::NavigatorButton;

RecordNavigator::RecordNavigator(QWidget *parent) : QWidget(parent)
{
    // One row per button, in the left-to-right order they are laid out.
    const struct {
        NavigatorButton which;
        const char *glyph;
        const char *hint;
    } buttons[] = {
        {NavigatorButton::First, "|◀", "Első rekord"},
        {NavigatorButton::Prior, "◀", "Előző rekord"},
        {NavigatorButton::Next, "▶", "Következő rekord"},
        {NavigatorButton::Last, "▶|", "Utolsó rekord"},
        {NavigatorButton::Insert, "+", "Beszúrás"},
        {NavigatorButton::Append, "+↓", "Hozzáfűzés a végére"},
        {NavigatorButton::Delete, "−", "Törlés"},
        {NavigatorButton::Edit, "✎", "Módosítás"},
        {NavigatorButton::Post, "✔", "Mentés"},
        {NavigatorButton::Cancel, "✖", "Mégsem"},
    };
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QFont glyphFont = font();
    // The glyphs are drawn at 1.2 times the widget's point size, so 10 pt becomes 12 pt.
    glyphFont.setPointSizeF(glyphFont.pointSizeF() * 1.2);
    glyphFont.setBold(true);
    for (const auto &b : buttons) {
        auto *button = new QToolButton(this);
        button->setText(QString::fromUtf8(b.glyph));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setAccessibleName(QString::fromUtf8(b.hint));
        button->setFont(glyphFont);
        button->setMinimumSize(34, 28);
        // Tab focus only: a mouse click does not move the keyboard focus onto the button.
        button->setFocusPolicy(Qt::TabFocus);
        // which is captured by value for each button, so every button emits its own kind.
        connect(button, &QToolButton::clicked, this, [this, which = b.which] { emit clicked(which); });
        m_buttons.insert(unsigned(b.which), button);
        layout->addWidget(button);
    }
    // Buttons that hide leave room at the end, so the others keep their places.
    layout->addStretch(1);
    // Starts with the set that forms::visibleNavigatorButtons gives for (true, true); kinds
    // outside the set are hidden.
    setVisibleButtons(forms::visibleNavigatorButtons(true, true));
}

void RecordNavigator::setVisibleButtons(forms::NavigatorButtons buttons)
{
    // A kind missing from the set hides its button; the hash key is turned back into a
    // NavigatorButton for the flag test.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setVisible(buttons.testFlag(NavigatorButton(it.key())));
}

void RecordNavigator::setEnabledButtons(forms::NavigatorButtons buttons)
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(buttons.testFlag(NavigatorButton(it.key())));
}

} // namespace zorvat::ui
