#pragma once

#include <QElapsedTimer>
#include <QTableView>
#include <functional>

namespace zorvat::db {
class DatasetModel;
}

namespace zorvat::ui {

class RowIndicatorModel;

/// The read-only grid of a data-entry window: whole rows selected, hidden columns hidden,
/// columns filling the width, a row indicator in the vertical header; the selection
/// follows the dataset's current row and moves it. Typing searches where a search
/// handler is set.
class DataGrid : public QTableView {
    Q_OBJECT

public:
    explicit DataGrid(QWidget *parent = nullptr);

    /// The model must outlive the grid (or be its child).
    void setDatasetModel(db::DatasetModel *model);
    db::DatasetModel *datasetModel() const { return m_model; }
    /// Incremental search: called with the text typed so far (keys typed within the
    /// keyboard input interval of each other add up); true when a row was found.
    void setSearchHandler(std::function<bool(const QString &)> handler) { m_search = std::move(handler); }

    void keyboardSearch(const QString &search) override;

private:
    void followDataset();
    void adjustColumns();

    db::DatasetModel *m_model = nullptr;
    std::function<bool(const QString &)> m_search;
    QString m_typed;
    QElapsedTimer m_sinceTyped;
    bool m_following = false;
};

} // namespace zorvat::ui
