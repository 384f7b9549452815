/*
 * Keeps the declared schema modules and indexes their tables by upper-cased name, so that lookups
 * ignore case. Extension tables, which add columns to a table another module owns, go into a
 * separate multi-index; they are consulted only for column lookups, never by table(). Index
 * entries are (module, table) positions in m_modules, and returned pointers point into that list,
 * so they stay valid only until the next addModule, since appending may move the stored modules.
 */
#include "SchemaCatalog.h"

namespace zorvat::db {

int SchemaModule::version() const
{
    // Starts at 1, so a module with no declarations still reports version 1.
    int v = 1;
    for (const TableDef &t : tables) {
        v = std::max(v, t.since);
        for (const ColumnDef &c : t.columns)
            v = std::max(v, c.since);
    }
    for (const MigrationStep &s : steps)
        v = std::max(v, s.version);
    return v;
}

void SchemaCatalog::addModule(SchemaModule module)
{
    // The module's future position, taken before it is moved into the list.
    const int moduleIndex = int(m_modules.size());
    for (int i = 0; i < module.tables.size(); ++i)
    {
        const QString key = module.tables.at(i).name.toUpper();
        // A later module declaring the same non-extension name replaces the earlier index entry;
        // extensions accumulate instead.
        if (module.tables.at(i).extension)
            m_extensions.insert(key, {moduleIndex, i});
        else
            m_tableIndex.insert(key, {moduleIndex, i});
    }
    m_modules << std::move(module);
}

const TableDef *SchemaCatalog::table(const QString &name) const
{
    const auto it = m_tableIndex.constFind(name.toUpper());
    if (it == m_tableIndex.constEnd())
        return nullptr;
    return &m_modules.at(it->first).tables.at(it->second);
}

const ColumnDef *SchemaCatalog::column(const QString &tableName, const QString &columnName) const
{
    if (const TableDef *t = table(tableName))
        if (const ColumnDef *c = t->column(columnName))
            return c;
    // Falls back to every extension registered under the name, in hash order, returning the first
    // that declares the column.
    for (auto it = m_extensions.constFind(tableName.toUpper()); it != m_extensions.constEnd() && it.key() == tableName.toUpper(); ++it)
        if (const ColumnDef *c = m_modules.at(it->first).tables.at(it->second).column(columnName))
            return c;
    return nullptr;
}

std::optional<ColumnType> SchemaCatalog::columnTypeAnywhere(const QString &columnName) const
{
    std::optional<ColumnType> found;
    for (const SchemaModule &m : m_modules) {
        for (const TableDef &t : m.tables) {
            if (const ColumnDef *c = t.column(columnName)) {
                ColumnType type = c->type;
                // Identity and Key count as Integer here, so an ID column declared as a key in one
                // table and as a plain integer elsewhere still agrees.
                if (type == ColumnType::Identity || type == ColumnType::Key)
                    type = ColumnType::Integer;
                // Any disagreement ends the search with no type at all; a column no table has also
                // yields no type.
                if (found && *found != type)
                    return std::nullopt;
                found = type;
            }
        }
    }
    return found;
}

} // namespace zorvat::db
