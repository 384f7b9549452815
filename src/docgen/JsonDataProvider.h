#pragma once

#include <docgen/TemplateDataProvider.h>

#include <core/Result.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zorvat {
class UserDialogs;
}

namespace zorvat::docgen {

/// Answers a template from a JSON document, the way a report answers it from its queries:
///
///     {"tokens":     {"INT_NEV": "Minta Iskola"},
///      "sources":    {"MR": [{"NEV": "Kovács", "OSSZEG": 1234.5}, ...]},
///      "conditions": {"NEMVOLT13": true}}
///
/// {F MR.NEV} reads the current record of source MR (opening it on its first record when
/// it was not yet read); {T MR NEXT} positions on the first record and then steps, answers
/// false after the last one and closes the source, so a later block lists it again.
/// Source and field names compare case-insensitively; "RECNO" gives the record number.
/// Unknown names get the reports' messages and an empty answer.
class JsonDataProvider : public TemplateDataProvider {
public:
    static Result<JsonDataProvider> fromJson(const QByteArray &json);
    static Result<JsonDataProvider> fromFile(const QString &path);

    /// Where messages about unknown names go; none by default (they are still collected).
    void setDialogs(UserDialogs *dialogs) { m_dialogs = dialogs; }
    /// Every message given during filling, in order.
    const QStringList &messages() const { return m_messages; }

    std::optional<QString> tokenValue(const QString &token) override;
    std::optional<QString> fieldValue(const QString &field) override;
    std::optional<bool> rowCommand(const QString &source, const QString &command) override;
    std::optional<bool> condition(const QString &name) override;

    /// A JSON value as a report prints a field of that name: whole numbers as they are,
    /// other numbers with ",0" (",0.00" when the name contains "_SZAZALEK"), true/false as
    /// "True"/"False", null as an empty text.
    static QString formatValue(const QJsonValue &value, const QString &name);

private:
    struct Source {
        QJsonArray records;
        qsizetype current = -1; // -1: closed
        QJsonObject record;     // the current record, when there is one

        void moveTo(qsizetype index);
    };

    JsonDataProvider() = default;
    void report(const QString &message);
    Source *findSource(const QString &name);

    QJsonObject m_tokens;
    QHash<QString, Source> m_sources; // by lower-case name
    QString m_lastAsked;              // the last source name asked, and its key
    QString m_lastKey;
    QJsonObject m_conditions;
    UserDialogs *m_dialogs = nullptr;
    QStringList m_messages;
};

} // namespace zorvat::docgen
