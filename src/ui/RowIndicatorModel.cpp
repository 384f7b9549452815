/*
 * Marks the current row with ▶ in the vertical header and keeps that mark repainted. m_marked
 * remembers the last marked row, so when the current row moves, both the old and the new header
 * section are announced as changed.
 */
#include "RowIndicatorModel.h"

namespace zorvat::ui {

RowIndicatorModel::RowIndicatorModel(db::Dataset &dataset, QObject *parent) : db::DatasetModel(dataset, parent)
{
    connect(this, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        const int old = m_marked;
        m_marked = row;
        const int count = rowCount();
        // Checked against rowCount because either row may be -1, or past the end after rows went
        // away.
        if (old >= 0 && old < count)
            emit headerDataChanged(Qt::Vertical, old, old);
        if (row >= 0 && row < count)
            emit headerDataChanged(Qt::Vertical, row, row);
    });
    // A reset repaints every section anyway, so only m_marked is brought back in line with the
    // current row.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_marked = currentRow(); });
}

QVariant RowIndicatorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Vertical)
        return db::DatasetModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return section == currentRow() ? QStringLiteral("▶") : QString();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return QVariant();
}

} // namespace zorvat::ui
