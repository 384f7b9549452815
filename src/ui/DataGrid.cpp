/*
 * Wraps a QTableView over a DatasetModel so that the selection and the dataset's current row track
 * each other. Model changes call followDataset() to select the current row, and a user's selection
 * change asks the model to move, snapping back when the move is refused. m_following stops the two
 * directions from feeding each other. Typed keys either go to Qt's own keyboard search or build up
 * text for a search handler supplied by the caller.
 */
#include "DataGrid.h"

#include <db/DatasetModel.h>

#include <QApplication>
#include <QHeaderView>
#include <QScopedValueRollback>

namespace zorvat::ui {

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
    verticalHeader()->setHighlightSections(false);
}

void DataGrid::setDatasetModel(db::DatasetModel *model)
{
    m_model = model;
    setModel(model);
    adjustColumns();
    // After a reset the columns may differ, so widths and hidden flags are redone before
    // reselecting.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        adjustColumns();
        followDataset();
    });
    connect(model, &db::DatasetModel::currentRowChanged, this, &DataGrid::followDataset);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // Changes made by followDataset itself, and moves to the row already current, are ignored.
        if (m_following || !current.isValid() || current.row() == m_model->currentRow())
            return;
        // The dataset refuses to move while a row is edited; the selection goes back.
        if (!m_model->setCurrentRow(current.row()))
            followDataset();
    });
    followDataset();
}

void DataGrid::followDataset()
{
    if (!m_model)
        return;
    const QScopedValueRollback<bool> following(m_following, true);
    const int row = m_model->currentRow();
    if (row < 0 || row >= m_model->rowCount()) {
        clearSelection();
        return;
    }
    int column = 0;
    // The current cell goes to the first visible column so that it never sits in a hidden one.
    while (column < m_model->columnCount() && m_model->isColumnHidden(column))
        ++column;
    const QModelIndex index = m_model->index(row, column);
    // Reselecting only when needed avoids re-emitting selection signals for a row that is already
    // selected.
    if (currentIndex().row() != row || !selectionModel()->isRowSelected(row, QModelIndex()))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void DataGrid::adjustColumns()
{
    if (!m_model || !m_model->dataset())
        return;
    // Texts share the width; numbers, dates and check boxes are as wide as they need.
    QHeaderView *header = horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        setColumnHidden(c, m_model->isColumnHidden(c));
        const db::DatasetField *field = m_model->dataset()->field(m_model->columns().value(c).field);
        // A column whose field is not found is sized like text.
        const bool text = !field || field->type == db::FieldType::Text;
        header->setSectionResizeMode(c, text ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
}

void DataGrid::keyboardSearch(const QString &search)
{
    if (!m_search) {
        QTableView::keyboardSearch(search);
        return;
    }
    // The view hands over each key on its own; the text typed so far is ours to keep.
    if (search.isEmpty() || !m_sinceTyped.isValid() || m_sinceTyped.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_typed += search;
    m_sinceTyped.start();
    if (!m_search(m_typed))
        m_typed.chop(search.size()); // a key that finds nothing is not kept
}

} // namespace zorvat::ui
