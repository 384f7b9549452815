#pragma once

#include <QString>
#include <QVariant>

namespace zorvat::db {

class Dataset;

/// Read access to one row of a Dataset by field name (case-insensitive), calculated and
/// lookup fields included. A short-lived view: it is valid until the dataset's rows change
/// (a fetch, post, delete or reopen), so use it where it is handed over and do not keep it.
class DatasetRow {
public:
    DatasetRow() = default;

    bool isValid() const { return m_dataset != nullptr && m_values != nullptr; }
    QVariant value(const QString &field) const;
    QVariant value(int field) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    const Dataset *dataset() const { return m_dataset; }

private:
    friend class Dataset;
    DatasetRow(const Dataset *dataset, const QVariant *values) : m_dataset(dataset), m_values(values) {}

    const Dataset *m_dataset = nullptr;
    const QVariant *m_values = nullptr;
};

} // namespace zorvat::db
