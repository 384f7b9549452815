#pragma once

#include "TableDef.h"

#include <QString>

namespace zorvat::db {

/// What a field's values are, whatever the engine returned: integers as int (qlonglong
/// when they do not fit), floats as double, booleans as bool, dates as QDate (QDateTime
/// when there is a time part), texts as QString. NULL stays a null QVariant in every type.
enum class FieldType { Integer, Float, Bool, DateTime, Text, Blob };

/// Where a field's value comes from.
enum class FieldKind {
    Data,       ///< a column of the query's result
    Calculated, ///< computed from the row by a callback, at every read
    Lookup,     ///< looked up by key in another dataset
};

/// One field of a Dataset: its upper-case name, its type, and whether posting writes it
/// back to the update table.
struct DatasetField {
    QString name;
    FieldType type = FieldType::Text;
    FieldKind kind = FieldKind::Data;
    /// True for columns of the update table; other fields (sub-selects, joins, calculated
    /// fields) can be changed in the edit buffer but are never written.
    bool isColumn = false;
    /// The column type used to convert values to and from the engine.
    ColumnType columnType = ColumnType::Text;

    bool isNumeric() const { return type == FieldType::Integer || type == FieldType::Float; }
};

} // namespace zorvat::db
