/*
 * Shows an integer bit set as a list of checkable items and writes it back one bit at a time.
 * m_showing is raised for the span of setItems, showValue and setEditable, so itemSwitched ignores
 * the itemChanged signals those updates raise. Only a user's switch reaches commit.
 */
#include "CheckListFieldEditor.h"

#include <forms/CheckListBits.h>

#include <QScopedValueRollback>

namespace zorvat::ui {

CheckListFieldEditor::CheckListFieldEditor(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    connect(this, &QListWidget::itemChanged, this, &CheckListFieldEditor::itemSwitched);
}

void CheckListFieldEditor::setItems(const QStringList &items)
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    clear();
    for (const QString &text : items) {
        auto *item = new QListWidgetItem(text, this);
        item->setFlags(m_editable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    // The list is sized for three to eight rows: 2 items still take 3 rows, and 12 items take 8
    // and scroll.
    const int rows = std::clamp(int(items.size()), 3, 8);
    setFixedHeight(sizeHintForRow(0) * rows + 2 * frameWidth() + 4);
}

void CheckListFieldEditor::showValue(const QVariant &value)
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    // A null value gives 0, so every item shows unchecked.
    m_bits = value.toLongLong();
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(forms::isItemChecked(m_bits, i) ? Qt::Checked : Qt::Unchecked);
}

void CheckListFieldEditor::setEditable(bool editable)
{
    if (editable == m_editable)
        return;
    m_editable = editable;
    const QScopedValueRollback<bool> showing(m_showing, true);
    for (int i = 0; i < count(); ++i)
        item(i)->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
}

void CheckListFieldEditor::itemSwitched(QListWidgetItem *switched)
{
    if (m_showing)
        return;
    // Only the switched item's bit changes; all other bits, including those beyond the items,
    // carry over. If commit fails, the boxes are redrawn from m_bits, the value last shown.
    const qint64 bits = forms::withItemChecked(m_bits, row(switched), switched->checkState() == Qt::Checked);
    if (!commit(bits))
        showValue(m_bits);
}

} // namespace zorvat::ui
