#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zorvat::db {

/// SQL text with ":Name" parameters turned into positional "?" placeholders, so both
/// engines bind the same way. Names compare case-insensitively (":IntID" and ":IntId"
/// are one parameter). String literals, quoted names, comments and "::" casts are left alone.
class NamedParameters {
public:
    explicit NamedParameters(const QString &sql);

    /// The SQL with "?" in place of every ":Name".
    const QString &positionalSql() const { return m_sql; }
    /// Parameter names in order of appearance, one entry per placeholder (repeats kept).
    const QStringList &placeholders() const { return m_placeholders; }
    /// Distinct names, first spelling kept.
    QStringList names() const;
    bool hasParameter(const QString &name) const;

    /// The values for the placeholders, in order, from a name → value map looked up
    /// case-insensitively. Missing names give a null value and are listed in *missing.
    QVariantList bindValues(const QVariantMap &values, QStringList *missing = nullptr) const;

private:
    QString m_sql;
    QStringList m_placeholders;
};

/// Looks a name up in a map case-insensitively.
QVariant valueIgnoringCase(const QVariantMap &values, const QString &name, bool *found = nullptr);

} // namespace zorvat::db
