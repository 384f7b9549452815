#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvat::db {

/// The column types the schema uses. The dialect turns each into the engine's own type.
enum class ColumnType {
    Identity,  ///< integer key assigned by the database on insert
    Key,       ///< integer key assigned by the program (findings tables, NextID)
    Integer,   ///< 32-bit integer
    SmallInt,  ///< 16-bit integer
    Word,      ///< unsigned 16-bit integer
    Text,      ///< character string of at most length characters
    FixedText, ///< fixed-length character string (stored without padding)
    Memo,      ///< long text
    Bool,      ///< yes/no, stored as 0/1
    Float,     ///< double
    DateTime,  ///< date and time
    Blob,      ///< binary data
};

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Integer;
    int length = 0;
    /// The layout version of the owning module in which the column appeared.
    int since = 1;
    bool notNull = false;
    /// A literal SQL default ("0", "''"); empty for none.
    QString defaultValue;
    /// The expression of a column the database computes from the row's other columns
    /// (written once for both engines); empty for a stored column. Never written by the
    /// program: datasets and copies leave it out.
    QString generatedAs;

    bool isBool() const { return type == ColumnType::Bool; }
    bool isDate() const { return type == ColumnType::DateTime; }
    bool isKey() const { return type == ColumnType::Identity || type == ColumnType::Key; }
    bool isGenerated() const { return !generatedAs.isEmpty(); }
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
};

/// A table of the schema: its columns in order, its primary key, its indexes.
/// A table with an Identity or Key column has that column as its primary key;
/// otherwise primaryKey names the key columns (empty: no key).
struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList primaryKey;
    QList<IndexDef> indexes;
    /// The layout version of the owning module in which the table appeared.
    int since = 1;
    /// True when the declaration only adds columns to a table of another module
    /// (a scheme's own INTEZM columns); the table itself is not created.
    bool extension = false;

    const ColumnDef *column(const QString &columnName) const;
    /// The name of the Identity/Key column, or the single primary key column; empty if none.
    QString keyColumn() const;
    bool hasIdentity() const;
};

/// Small builder so table declarations read as lists.
class TableBuilder {
public:
    explicit TableBuilder(QString name, int since = 1);
    /// A table whose rows belong to one institution: identity ID, INTEZM_ID and its index.
    static TableBuilder institutionTable(QString name, int since = 1);
    TableBuilder &identity(const QString &name = QStringLiteral("ID"));
    TableBuilder &key(const QString &name = QStringLiteral("ID"));
    TableBuilder &integer(const QString &name, int since = 0);
    TableBuilder &smallInt(const QString &name, int since = 0);
    TableBuilder &word(const QString &name, int since = 0);
    TableBuilder &text(const QString &name, int length, int since = 0);
    TableBuilder &fixedText(const QString &name, int length, int since = 0);
    TableBuilder &memo(const QString &name, int since = 0);
    TableBuilder &boolean(const QString &name, int since = 0);
    TableBuilder &real(const QString &name, int since = 0);
    TableBuilder &dateTime(const QString &name, int since = 0);
    TableBuilder &blob(const QString &name, int since = 0);
    /// A column the database computes: `expression` over the row's other columns.
    TableBuilder &generated(const QString &name, ColumnType type, const QString &expression, int since = 0);
    TableBuilder &column(ColumnDef def);
    TableBuilder &primaryKey(const QStringList &columns);
    TableBuilder &index(const QStringList &columns, bool unique = false);
    /// Marks the declaration as columns added to another module's table.
    TableBuilder &extendsTable();
    TableDef build() const { return m_def; }
    operator TableDef() const { return m_def; }

private:
    TableBuilder &add(const QString &name, ColumnType type, int length, int since);
    TableDef m_def;
};

} // namespace zorvat::db
