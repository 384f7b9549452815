#pragma once

#include "Dataset.h"

#include <core/Formats.h>

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>

namespace zorvat::db {

/// A read-only table model over a Dataset, for the grids of data-entry windows and lists.
/// Rows come in as the view scrolls (canFetchMore/fetchMore read the dataset on in chunks),
/// so a grid over tens of thousands of rows opens at once. The model follows the dataset:
/// reopening resets it, a post or delete shows at once, and currentRowChanged() tells a view
/// which row to select, while setCurrentRow() moves the dataset when the user selects.
///
/// Display texts use the program's formats: dates "yyyy.MM.dd", numbers with a blank as
/// thousands separator (or the column's display format, ",0 Ft" and the like), right
/// aligned; booleans as check states.
///
///     DatasetModel model(assets);
///     model.setColumns({{"ID", {}, {}, true},
///                       {"AVBSZAM", "Áll. bsz."},
///                       {"ESZKOZNEV", "Eszköz"},
///                       {"BRERTEK", "Érték", formats::DisplayFormat::Whole},
///                       {"ELOTALALT", "Elő?"}});
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    /// One grid column.
    struct Column {
        QString field;
        /// The header text; the field name when empty.
        QString caption;
        /// For numbers; without it whole numbers show plain and others grouped with up
        /// to two decimals.
        std::optional<formats::DisplayFormat> format;
        /// Bound but not shown (ID, INTEZM_ID): the view hides it (isColumnHidden()).
        bool hidden = false;
    };

    /// The raw field value of a cell (a null QVariant for NULL).
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit DatasetModel(Dataset &dataset, QObject *parent = nullptr);

    Dataset *dataset() const { return m_dataset; }
    /// The columns to show; without any, every field of the dataset in its order.
    void setColumns(QList<Column> columns);
    const QList<Column> &columns() const { return m_columns; }
    bool isColumnHidden(int column) const;
    /// The column showing a field, -1 when none does.
    int columnOf(const QString &field) const;
    /// A value for a role other than display, alignment and check state, per row (a
    /// background colour for settled rows, say). The value is passed through as it is.
    void setRowRole(int role, std::function<QVariant(const DatasetRow &)> provider);

    int currentRow() const;
    /// Moves the dataset's current row (when the user selects a row in the view).
    bool setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    /// The text a cell shows for a value of a field.
    static QString displayText(const QVariant &value, FieldType type, const std::optional<formats::DisplayFormat> &format);

signals:
    void currentRowChanged(int row);

private:
    void resolveColumns();
    const Column *columnAt(int column) const;

    QPointer<Dataset> m_dataset;
    QList<Column> m_columns;
    bool m_allFields = true;
    bool m_resetting = false;
    QList<Column> m_shown;     // m_columns, or one per dataset field
    QList<int> m_fieldIndexes; // dataset field index per shown column, -1 when unknown
    QHash<int, std::function<QVariant(const DatasetRow &)>> m_rowRoles;
};

} // namespace zorvat::db
