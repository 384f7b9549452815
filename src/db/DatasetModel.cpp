/*
 * Adapts a Dataset to Qt's table-model protocol. The constructor turns each row signal of the
 * dataset into the matching begin/end call of the model. resolveColumns() maps every shown column
 * to a dataset field index, so data() reads cells by index rather than by name. The shown columns
 * are either the caller's list or one per dataset field, and they are re-resolved at each reset.
 * Rows arrive lazily: the view calls fetchMore(), the dataset reads on and announces the new rows
 * through the connected insert signals.
 */
#include "DatasetModel.h"

namespace zorvat::db {

DatasetModel::DatasetModel(Dataset &dataset, QObject *parent) : QAbstractTableModel(parent), m_dataset(&dataset)
{
    connect(&dataset, &Dataset::aboutToBeReset, this, [this] {
        // Set before beginResetModel() so that canFetchMore() already refuses while views react to
        // the reset.
        m_resetting = true;
        beginResetModel();
    });
    connect(&dataset, &Dataset::wasReset, this, [this] {
        // A reopen may bring other fields, so the column-to-field map is rebuilt before
        // endResetModel(). When every field is shown, the column list follows the new fields too.
        resolveColumns();
        endResetModel();
        m_resetting = false;
    });
    connect(&dataset, &Dataset::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&dataset, &Dataset::rowsInserted, this, [this] { endInsertRows(); });
    connect(&dataset, &Dataset::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(&dataset, &Dataset::rowRemoved, this, [this] { endRemoveRows(); });
    connect(&dataset, &Dataset::rowChanged, this, [this](int row) {
        // The dataset may report a row the model does not hold yet, or there may be no columns;
        // either would give invalid indexes to dataChanged().
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(&dataset, &Dataset::currentRowChanged, this, &DatasetModel::currentRowChanged);
    // A dataset that goes away leaves an empty grid, not a dangling one.
    connect(&dataset, &QObject::destroyed, this, [this] {
        beginResetModel();
        // With every index at -1, data() returns nothing for any cell, whatever rows remain.
        m_fieldIndexes.fill(-1);
        endResetModel();
    });
    resolveColumns();
}

void DatasetModel::setColumns(QList<Column> columns)
{
    m_resetting = true;
    beginResetModel();
    m_columns = std::move(columns);
    // An empty list means the columns are taken from the dataset's fields at each resolve.
    m_allFields = m_columns.isEmpty();
    resolveColumns();
    endResetModel();
    m_resetting = false;
}

void DatasetModel::resolveColumns()
{
    if (m_allFields) {
        m_shown.clear();
        if (m_dataset)
            for (const DatasetField &f : m_dataset->fields())
                m_shown << Column{f.name, f.name, std::nullopt, false};
    } else {
        m_shown = m_columns;
    }
    m_fieldIndexes.clear();
    for (const Column &c : std::as_const(m_shown))
        m_fieldIndexes << (m_dataset ? m_dataset->fieldIndex(c.field) : -1);
}

const DatasetModel::Column *DatasetModel::columnAt(int column) const
{
    return column >= 0 && column < m_shown.size() ? &m_shown.at(column) : nullptr;
}

bool DatasetModel::isColumnHidden(int column) const
{
    const Column *c = columnAt(column);
    return c && c->hidden;
}

int DatasetModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DatasetModel::setRowRole(int role, std::function<QVariant(const DatasetRow &)> provider)
{
    m_rowRoles.insert(role, std::move(provider));
    // Only the given role is announced, so views re-ask that role without redrawing texts.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {role});
}

int DatasetModel::currentRow() const
{
    return m_dataset ? m_dataset->currentRow() : -1;
}

bool DatasetModel::setCurrentRow(int row)
{
    // The dataset moves only in Browse state, so this is false while a row is edited.
    return m_dataset && m_dataset->moveTo(row);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataset)
        return 0;
    return m_dataset->rowCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QString DatasetModel::displayText(const QVariant &value, FieldType type, const std::optional<formats::DisplayFormat> &format)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (type) {
    case FieldType::Integer:
    case FieldType::Float:
        if (format)
            return formats::display(value.toDouble(), *format);
        // Keys and codes show as stored: 12345 stays "12345".
        if (type == FieldType::Integer)
            return value.toString(); // keys and codes: no grouping
        return formats::formatFloat(value.toDouble(), QStringLiteral(",0.##"));
    case FieldType::DateTime:
        // A DateTime field holds a QDate when there is no time part, so the runtime type chooses
        // the date or date-time form.
        if (value.typeId() == QMetaType::QDate)
            return formats::formatDate(value.toDate());
        return formats::formatDateTime(value.toDateTime());
    case FieldType::Bool:
        return QString(); // shown as a check state
    case FieldType::Blob:
        return QString();
    case FieldType::Text:
        return value.toString();
    }
    return value.toString();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataset || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    // A column past the map, or one with an unknown field, yields -1.
    const int field = m_fieldIndexes.value(index.column(), -1);
    const DatasetRow row = m_dataset->row(index.row());
    // Row roles are checked before the field, so they answer even for unmapped columns, and a role
    // given here overrides the model's own answer for it.
    if (auto provider = m_rowRoles.constFind(role); provider != m_rowRoles.constEnd())
        return (*provider)(row);
    if (field < 0)
        return QVariant();
    const DatasetField &f = m_dataset->fields().at(field);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row.value(field), f.type, m_shown.at(index.column()).format);
    case Qt::EditRole:
    case ValueRole:
        return row.value(field);
    case Qt::TextAlignmentRole:
        if (f.isNumeric())
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (f.type == FieldType::Bool)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::CheckStateRole:
        if (f.type != FieldType::Bool)
            return QVariant();
        // Returned as an int, which is what views expect for the check-state role.
        return int(row.value(field).toBool() ? Qt::Checked : Qt::Unchecked);
    default:
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const Column *c = columnAt(section);
        if (!c)
            return QVariant();
        return c->caption.isEmpty() ? c->field : c->caption;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No editable flag: values change only through the dataset's edit and post.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    // Not while a reset is being announced: whoever reacts to modelReset first would get
    // rows inserted before the others have heard that the reset is over.
    return !parent.isValid() && !m_resetting && m_dataset && m_dataset->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    // The dataset announces the rows it reads; the model passes them on.
    if (canFetchMore(parent))
        m_dataset->fetchMore();
}

} // namespace zorvat::db
