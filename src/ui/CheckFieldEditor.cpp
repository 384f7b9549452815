/*
 * Presents one boolean field as a QCheckBox. showValue records the stored value in m_shown and
 * shows it; a click either commits the new state or sets the box back to m_shown.
 */
#include "CheckFieldEditor.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace zorvat::ui {

CheckFieldEditor::CheckFieldEditor(const QString &caption, QWidget *parent)
    : QWidget(parent), m_box(new QCheckBox(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_box->setAccessibleName(caption);
    layout->addWidget(m_box, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    // Focus given to the editor goes to the box, so it can be toggled from the keyboard.
    setFocusProxy(m_box);
    connect(m_box, &QCheckBox::clicked, this, &CheckFieldEditor::clicked);
}

void CheckFieldEditor::showValue(const QVariant &value)
{
    m_shown = value.toBool();
    m_box->setChecked(m_shown);
}

bool CheckFieldEditor::isChecked() const
{
    return m_box->isChecked();
}

void CheckFieldEditor::clicked(bool checked)
{
    // A check box has no read-only mode: a click outside an edit is undone.
    if (!m_editable) {
        m_box->setChecked(m_shown);
        return;
    }
    // A rejected commit puts back m_shown. After a successful one, m_shown changes only when
    // showValue is called again.
    if (!commit(checked))
        m_box->setChecked(m_shown);
}

} // namespace zorvat::ui
