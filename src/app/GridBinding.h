#pragma once

class QTableView;

namespace zorvat::db {
class DatasetModel;
}

namespace zorvat::app {

/// A read-only grid over a dataset: whole-row selection, hidden columns hidden, columns
/// filling the width, row indicator, the selection following the dataset's current row
/// and moving it.
void bindGrid(QTableView *view, db::DatasetModel *model);
/// Selects the dataset's current row in the view.
void syncGridToDataset(QTableView *view, db::DatasetModel *model);

} // namespace zorvat::app
