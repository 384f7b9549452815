/*
 * Implements lookups over a declared table and a builder that assembles such declarations through
 * chained calls. Each builder call appends to or changes its single TableDef and returns the
 * builder. build and the conversion return a copy of that TableDef. Columns added without a
 * version inherit the table's since.
 */
#include "TableDef.h"

namespace zorvat::db {

const ColumnDef *TableDef::column(const QString &columnName) const
{
    // The match ignores case, so "sorszam" finds SORSZAM. The returned pointer points into columns
    // and must not be kept across a change to that list.
    for (const ColumnDef &c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString TableDef::keyColumn() const
{
    // The first Identity or Key column wins, and a composite primaryKey yields an empty name.
    for (const ColumnDef &c : columns)
        if (c.isKey())
            return c.name;
    return primaryKey.size() == 1 ? primaryKey.first() : QString();
}

bool TableDef::hasIdentity() const
{
    // Key columns do not count; only an Identity column does.
    for (const ColumnDef &c : columns)
        if (c.type == ColumnType::Identity)
            return true;
    return false;
}

TableBuilder::TableBuilder(QString name, int since)
{
    m_def.name = std::move(name);
    m_def.since = since;
}

TableBuilder TableBuilder::institutionTable(QString name, int since)
{
    const QString institutionId = QStringLiteral("INTEZM_ID");
    TableBuilder t(std::move(name), since);
    // For a table "EBEV" this adds ID, INTEZM_ID and the index "IX_EBEV_INTEZM_ID".
    t.identity().integer(institutionId).index({institutionId});
    return t;
}

TableBuilder &TableBuilder::add(const QString &name, ColumnType type, int length, int since)
{
    ColumnDef c;
    c.name = name;
    c.type = type;
    c.length = length;
    // A since of 0 or less inherits the table's. In a table since 3, integer("X") gets 3 and
    // integer("Y", 5) gets 5.
    c.since = since > 0 ? since : m_def.since;
    m_def.columns << c;
    return *this;
}

TableBuilder &TableBuilder::identity(const QString &name) { return add(name, ColumnType::Identity, 0, 0); }
TableBuilder &TableBuilder::key(const QString &name) { return add(name, ColumnType::Key, 0, 0); }
TableBuilder &TableBuilder::integer(const QString &name, int since) { return add(name, ColumnType::Integer, 0, since); }
TableBuilder &TableBuilder::smallInt(const QString &name, int since) { return add(name, ColumnType::SmallInt, 0, since); }
TableBuilder &TableBuilder::word(const QString &name, int since) { return add(name, ColumnType::Word, 0, since); }
TableBuilder &TableBuilder::text(const QString &name, int length, int since) { return add(name, ColumnType::Text, length, since); }
TableBuilder &TableBuilder::fixedText(const QString &name, int length, int since) { return add(name, ColumnType::FixedText, length, since); }
TableBuilder &TableBuilder::memo(const QString &name, int since) { return add(name, ColumnType::Memo, 0, since); }
TableBuilder &TableBuilder::boolean(const QString &name, int since) { return add(name, ColumnType::Bool, 0, since); }
TableBuilder &TableBuilder::real(const QString &name, int since) { return add(name, ColumnType::Float, 0, since); }
TableBuilder &TableBuilder::dateTime(const QString &name, int since) { return add(name, ColumnType::DateTime, 0, since); }
TableBuilder &TableBuilder::blob(const QString &name, int since) { return add(name, ColumnType::Blob, 0, since); }

TableBuilder &TableBuilder::generated(const QString &name, ColumnType type, const QString &expression, int since)
{
    add(name, type, 0, since);
    // Sets the expression on the column that add just appended.
    m_def.columns.last().generatedAs = expression;
    return *this;
}

TableBuilder &TableBuilder::column(ColumnDef def)
{
    // ColumnDef starts with since 1, so a def left at that default keeps 1 even in a table
    // declared since 3. Only 0 or less inherits.
    if (def.since <= 0)
        def.since = m_def.since;
    m_def.columns << def;
    return *this;
}

TableBuilder &TableBuilder::primaryKey(const QStringList &columns)
{
    // Replaces any earlier list.
    m_def.primaryKey = columns;
    return *this;
}

TableBuilder &TableBuilder::index(const QStringList &columns, bool unique)
{
    IndexDef idx;
    idx.columns = columns;
    idx.unique = unique;
    // Columns {INTEZM_ID, EBEVSZOV_ID} on table EBEV give the name
    // "IX_EBEV_INTEZM_ID_EBEVSZOV_ID".
    idx.name = QStringLiteral("IX_%1_%2").arg(m_def.name, columns.join(QLatin1Char('_')));
    m_def.indexes << idx;
    return *this;
}

TableBuilder &TableBuilder::extendsTable()
{
    m_def.extension = true;
    return *this;
}

} // namespace zorvat::db
