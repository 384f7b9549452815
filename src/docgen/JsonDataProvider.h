#pragma once

#include <docgen/RecordSourceProvider.h>

#include <core/Result.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorvat::docgen {

/// Answers a template from a JSON document, the way a report answers it from its queries:
///
///     {"tokens":     {"INT_NEV": "Minta Iskola"},
///      "sources":    {"MR": [{"NEV": "Kovács", "OSSZEG": 1234.5}, ...]},
///      "conditions": {"NEMVOLT13": true}}
///
/// Sources step and unknown names are reported by the rules every report follows (see
/// RecordSourceProvider); field names compare case-insensitively.
class JsonDataProvider : public RecordSourceProvider {
public:
    static Result<JsonDataProvider> fromJson(const QByteArray &json);
    static Result<JsonDataProvider> fromFile(const QString &path);

    std::optional<QString> tokenValue(const QString &token) override;
    std::optional<bool> condition(const QString &name) override;

    /// A JSON value as a report prints a field of that name: whole numbers as they are,
    /// other numbers with ",0" (",0.00" when the name contains "_SZAZALEK"), true/false as
    /// "True"/"False", null as an empty text.
    static QString formatValue(const QJsonValue &value, const QString &name);

protected:
    RecordSource *findSource(const QString &name) override;

private:
    /// A value of a record, kept as formatValue() needs it.
    struct Field {
        enum class Kind { Null, Bool, Number, Text };
        QString name;
        Kind kind = Kind::Null;
        double number = 0; // a number; a yes/no as 0 or 1
        QString text;      // a text; an array or object as compact JSON
    };
    using Record = std::vector<Field>;

    class Source : public RecordSource {
    public:
        explicit Source(std::vector<Record> records = {}) : m_records(std::move(records)) {}
        bool isOpen() const override { return m_current >= 0; }
        Status open() override;
        void close() override { m_current = -1; }
        bool next() override;
        bool hasRecord() const override { return m_current >= 0 && m_current < qsizetype(m_records.size()); }
        int recordNumber() const override { return hasRecord() ? int(m_current) + 1 : 0; }
        std::optional<QString> text(const QString &field) const override;

    private:
        const Field *find(const Record &record, const QString &name) const;

        std::vector<Record> m_records;
        qsizetype m_current = -1; // -1: closed
        // Records mostly list their fields in one order: where a name was found last.
        mutable QHash<QString, qsizetype> m_positions;
    };
    class FastReader;

    JsonDataProvider() = default;
    static Result<JsonDataProvider> fromDocument(const QJsonObject &root);
    static Record recordOf(const QJsonObject &object);
    static QString formatField(const Field &field, const QString &name);
    void addSource(const QString &name, std::vector<Record> records);

    QJsonObject m_tokens;
    std::vector<Source> m_sources;
    QHash<QString, qsizetype> m_sourceIndex; // lower-case name -> index in m_sources
    QString m_lastAsked;                     // the last source name asked, and its index
    qsizetype m_lastIndex = -1;
    QJsonObject m_conditions;
};

} // namespace zorvat::docgen
