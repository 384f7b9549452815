#pragma once

#include <docgen/TemplateDataProvider.h>

#include <QHash>
#include <QMap>
#include <QStringList>

namespace zorvat::test {

/// A provider driven by tables: token and field replies, how many records each row
/// source has, condition answers. It logs every call ("token:X", "field:X",
/// "row:SRC CMD=true", "cond:X", "notify"), can cancel or fail at a given token.
class ScriptedProvider : public docgen::TemplateDataProvider {
public:
    QHash<QString, QString> tokens;     ///< missing: nullopt (the token stays)
    QHash<QString, QString> fields;     ///< "SRC.FIELD" -> reply; "{n}" in it is the record number
    QHash<QString, QString> recordFields; ///< "SRC.FIELD@n" -> the reply on record n only
    QStringList missingFields;          ///< "SRC.FIELD@n": no reply on record n (the token stays)
    QHash<QString, int> recordCounts;   ///< source -> records; missing source: nullopt
    QHash<QString, QList<int>> countsPerRun; ///< source -> records of its first, second… run through (else recordCounts)
    QHash<QString, bool> conditions;    ///< missing: nullopt
    int cancelAfterTokens = -1;         ///< asks to stop when this many tokens were seen
    QString failOnToken;                ///< fail() when this token or field ("SRC.FIELD@n": on record n) is asked
    QStringList log;

    std::optional<QString> tokenValue(const QString &token) override;
    std::optional<QString> fieldValue(const QString &field) override;
    std::optional<bool> rowCommand(const QString &source, const QString &command) override;
    std::optional<bool> condition(const QString &name) override;
    void beforeFill() override { log << QStringLiteral("begin"); }
    void commandTokenFound() override { log << QStringLiteral("notify"); }
    void beforeSave() override { log << QStringLiteral("save"); }
    bool isCancelRequested() const override;
    void templateWarning(const QString &message) override { log << QStringLiteral("warning:") + message; }

private:
    QHash<QString, int> m_position; // source -> current record (0 = closed)
    QHash<QString, int> m_runs;     // source -> run throughs begun
    mutable int m_tokensSeen = 0;
};

} // namespace zorvat::test
