/*
 * A combo box lists the rows of a lookup dataset through a DatasetModel, shows the display field
 * and commits the key field of the chosen row. showValue finds a key's row by a linear search and
 * selects it with signals blocked. A pick from the list goes through activated, and Delete or
 * Backspace commit a null. While not editable, the popup, the wheel and every key except Tab and
 * Backtab do nothing. An optional row filter hides rows just before the list opens.
 */
#include "LookupFieldEditor.h"

#include <db/Dataset.h>
#include <db/DatasetModel.h>
#include <forms/DataEntryDeclaration.h>
#include <forms/FormValues.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

namespace zorvat::ui {

LookupFieldEditor::LookupFieldEditor(db::Dataset &lookup, const forms::LookupSource &source, QWidget *parent)
    : QComboBox(parent), m_lookup(&lookup), m_model(new db::DatasetModel(lookup, this))
{
    // With no list fields, the display field is the only column, and each column's title is its
    // field name.
    const QStringList shown = source.listFields.isEmpty() ? QStringList{source.displayField} : source.listFields;
    QList<db::DatasetModel::Column> columns;
    for (const QString &field : shown)
        columns << db::DatasetModel::Column{field, field};
    m_model->setColumns(columns);
    setModel(m_model);
    // A negative result from columnOf falls back to the first column.
    setModelColumn(std::max(0, m_model->columnOf(source.displayField)));
    // When this index is negative, keyAt returns null and rowOf returns -1 for any input.
    m_keyField = lookup.fieldIndex(source.keyField);
    // Only several columns need a table view; a single column keeps the default list.
    if (shown.size() > 1) {
        auto *table = new QTableView(this);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setShowGrid(false);
        table->setWordWrap(false);
        setView(table);
    }
    setMaxVisibleItems(12);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // No row is selected at first, so an empty field shows blank.
    setCurrentIndex(-1);
    // A refused commit clears the box instead of leaving the refused row shown.
    connect(this, &QComboBox::activated, this, [this](int row) {
        if (!commit(keyAt(row)))
            setCurrentIndex(-1);
    });
}

QVariant LookupFieldEditor::keyAt(int row) const
{
    if (!m_lookup || row < 0 || row >= m_lookup->rowCount() || m_keyField < 0)
        return QVariant();
    return m_lookup->valueAt(row, m_keyField);
}

int LookupFieldEditor::rowOf(const QVariant &key) const
{
    if (!m_lookup || key.isNull() || m_keyField < 0)
        return -1;
    // The first matching row wins, so duplicate keys resolve to the lowest row.
    for (int row = 0; row < m_lookup->rowCount(); ++row)
        if (forms::sameValue(m_lookup->valueAt(row, m_keyField), key))
            return row;
    return -1;
}

void LookupFieldEditor::showValue(const QVariant &value)
{
    // With signals blocked, listeners of index changes do not see a shown value as a user's
    // choice.
    const QSignalBlocker quiet(this);
    setCurrentIndex(rowOf(value));
}

void LookupFieldEditor::showPopup()
{
    if (!m_editable)
        return;
    // Hidden rows are worked out again each time the list opens, so the filter may depend on state
    // that changed since the last time.
    if (m_offered) {
        auto *list = qobject_cast<QListView *>(view());
        auto *table = qobject_cast<QTableView *>(view());
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const bool hidden = !m_offered(row);
            if (list)
                list->setRowHidden(row, hidden);
            else if (table)
                table->setRowHidden(row, hidden);
        }
    }
    // The list is as wide as its content, and never narrower than the box.
    int width = 0;
    if (auto *table = qobject_cast<QTableView *>(view())) {
        table->resizeColumnsToContents();
        for (int c = 0; c < m_model->columnCount(); ++c)
            width += table->columnWidth(c);
    } else {
        width = view()->sizeHintForColumn(modelColumn());
    }
    // Adds room for the frame on both sides, the scroll bar and 8 pixels: columns of 120 and 200,
    // a 1-pixel frame and a 15-pixel bar give 345.
    width += 2 * view()->frameWidth() + view()->verticalScrollBar()->sizeHint().width() + 8;
    view()->setMinimumWidth(std::max(width, this->width()));
    QComboBox::showPopup();
}

void LookupFieldEditor::keyPressEvent(QKeyEvent *event)
{
    // Ignored keys go on to the parent instead of opening or changing the box.
    if (!m_editable) {
        // Moving on still works; choosing does not.
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
            QComboBox::keyPressEvent(event);
        else
            event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        // On an empty box nothing happens; otherwise the null is committed first, and the box is
        // cleared only when the commit is accepted.
        if (currentIndex() >= 0 && commit(QVariant()))
            setCurrentIndex(-1);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void LookupFieldEditor::wheelEvent(QWheelEvent *event)
{
    // An ignored wheel event goes on to the parent, so scrolling over a locked box does not change
    // its value.
    if (m_editable)
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

} // namespace zorvat::ui
