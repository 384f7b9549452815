#include "GridBinding.h"

#include <db/DatasetModel.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace zorvat::app {

void bindGrid(QTableView *view, db::DatasetModel *model)
{
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns as wide as their contents, the last one taking the rest of the width.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionsMovable(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setSortingEnabled(false);
    auto hideColumns = [view, model] {
        for (int c = 0; c < model->columnCount(); ++c)
            view->setColumnHidden(c, model->isColumnHidden(c));
    };
    hideColumns();
    QObject::connect(model, &QAbstractItemModel::modelReset, view, hideColumns);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [model](const QModelIndex &current) {
                         if (current.isValid() && current.row() != model->currentRow())
                             model->setCurrentRow(current.row());
                     });
    QObject::connect(model, &db::DatasetModel::currentRowChanged, view, [view, model](int) { syncGridToDataset(view, model); });
}

void syncGridToDataset(QTableView *view, db::DatasetModel *model)
{
    const int row = model->currentRow();
    if (row < 0 || row >= model->rowCount())
        return;
    int column = 0;
    while (column < model->columnCount() && model->isColumnHidden(column))
        ++column;
    const QModelIndex index = model->index(row, column);
    if (view->currentIndex().row() != row)
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

} // namespace zorvat::app
