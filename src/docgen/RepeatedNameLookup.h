#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace zorvat::docgen {

/// What a document looks up by name on every row of a list: the rows ask the same names in
/// the same order, and each time in the same string (the filler converts a token's text
/// once). So the entry after the one found last is tried first, by the string's address,
/// and only a miss hashes the name. A string whose text is shared is never changed, and the
/// entry holds its own share of it, so the same address with the same length is the same name.
template <typename Value>
class RepeatedNameLookup {
public:
    /// The entry for `name`, or null. Valid until the next insert or clear.
    const Value *find(const QString &name) const
    {
        if (!m_entries.empty()) {
            if (m_next >= m_entries.size())
                m_next = 0;
            const Entry &expected = m_entries[m_next];
            if (expected.name.constData() == name.constData() && expected.name.size() == name.size()) {
                ++m_next;
                return &expected.value;
            }
        }
        const auto known = m_byName.constFind(name);
        if (known == m_byName.cend())
            return nullptr;
        m_next = *known + 1;
        return &m_entries[*known].value;
    }

    /// Adds `name` (not yet present); the entry, valid until the next insert or clear.
    const Value &insert(const QString &name, Value value)
    {
        m_byName.insert(name, m_entries.size());
        m_entries.push_back({name, std::move(value)});
        m_next = m_entries.size();
        return m_entries.back().value;
    }

    void clear()
    {
        m_entries.clear();
        m_byName.clear();
        m_next = 0;
    }

private:
    struct Entry {
        QString name;
        Value value;
    };
    std::vector<Entry> m_entries; // in the order first asked
    QHash<QString, size_t> m_byName; // index into m_entries
    mutable size_t m_next = 0;
};

} // namespace zorvat::docgen
