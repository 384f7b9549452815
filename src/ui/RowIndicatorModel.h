#pragma once

#include <db/DatasetModel.h>

namespace zorvat::ui {

/// A dataset model whose vertical header marks the current row, as a grid's row
/// indicator does.
class RowIndicatorModel : public db::DatasetModel {
    Q_OBJECT

public:
    explicit RowIndicatorModel(db::Dataset &dataset, QObject *parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int m_marked = -1;
};

} // namespace zorvat::ui
