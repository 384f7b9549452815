/*
 * Rewrites SQL that uses :name placeholders into positional ? markers, recording each placeholder
 * name in order of appearance, repeats included. Quoted text, bracketed names and comments are
 * copied unchanged, so a colon inside them is not taken as a placeholder. bindValues then produces
 * one value per recorded placeholder, looked up by name without regard to case.
 */
#include "NamedParameters.h"

namespace zorvat::db {

namespace {
// A name cannot start with a digit, so ":1" stays literal text.
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
} // namespace

NamedParameters::NamedParameters(const QString &sql)
{
    m_sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == close) {
                    // A doubled quote inside ' or " does not end the literal. A ] has no such
                    // escape.
                    if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                        j += 2; // doubled quote inside a literal
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // For an unterminated literal j reaches n, so the rest of the text is copied and i = n
            // + 1 ends the loop.
            m_sql += sql.mid(i, std::min(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            // The newline itself is not consumed here. The next pass copies it as ordinary text.
            m_sql += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment swallows the rest of the text.
            j = j < 0 ? n : j + 2;
            m_sql += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char(':')) {
            // Skipping both colons keeps "x::int" from being read as the placeholder ":int".
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) { // "::" cast
                m_sql += QLatin1String("::");
                i += 2;
                continue;
            }
            if (i + 1 < n && isNameStart(sql.at(i + 1))) {
                qsizetype j = i + 1;
                while (j < n && isNameChar(sql.at(j)))
                    ++j;
                // For "A=:a and B=:A" the text becomes "A=? and B=?", and the recorded names are a
                // and A.
                m_placeholders << sql.mid(i + 1, j - i - 1);
                m_sql += QLatin1Char('?');
                i = j;
                continue;
            }
        }
        m_sql += c;
        ++i;
    }
}

QStringList NamedParameters::names() const
{
    // Duplicates are dropped without regard to case, keeping the first spelling seen: a and A give
    // just a.
    QStringList out;
    for (const QString &p : m_placeholders)
        if (!out.contains(p, Qt::CaseInsensitive))
            out << p;
    return out;
}

bool NamedParameters::hasParameter(const QString &name) const
{
    return m_placeholders.contains(name, Qt::CaseInsensitive);
}

QVariant valueIgnoringCase(const QVariantMap &values, const QString &name, bool *found)
{
    if (auto it = values.constFind(name); it != values.constEnd()) {
        if (found)
            *found = true;
        return it.value();
    }
    // The exact key is tried first. Failing that, the first key in map order that matches without
    // regard to case wins.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return it.value();
        }
    }
    if (found)
        *found = false;
    return {};
}

QVariantList NamedParameters::bindValues(const QVariantMap &values, QStringList *missing) const
{
    QVariantList out;
    out.reserve(m_placeholders.size());
    // A repeated placeholder is bound once per occurrence. A missing name yields a null QVariant
    // and is listed in missing only once.
    for (const QString &p : m_placeholders) {
        bool found = false;
        out << valueIgnoringCase(values, p, &found);
        if (!found && missing && !missing->contains(p, Qt::CaseInsensitive))
            *missing << p;
    }
    return out;
}

} // namespace zorvat::db
