/*
 * A scripted data provider for template fill tests. Every callback appends to log before it
 * answers, so a test can compare whole call sequences. rowCommand keeps each source's current
 * record in m_position and its run count in m_runs. fieldValue reads that position to choose
 * per-record replies and to fill in "{n}", so field replies depend on the row commands that came
 * before. Cancellation counts calls to isCancelRequested in m_tokensSeen.
 */
#include "ScriptedProvider.h"

namespace zorvat::test {

std::optional<QString> ScriptedProvider::tokenValue(const QString &token)
{
    log << QStringLiteral("token:") + token;
    if (!failOnToken.isEmpty() && token == failOnToken)
        fail(QStringLiteral("hiba a(z) %1 tokennél").arg(token));
    const auto it = tokens.constFind(token);
    return it == tokens.cend() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<QString> ScriptedProvider::fieldValue(const QString &field)
{
    log << QStringLiteral("field:") + field;
    const QString source = field.section(QLatin1Char('.'), 0, 0);
    // Keys the field by the current record, for example "L.NEV@7". A source that is closed or has
    // no records gives "@0".
    const QString onRecord = field + QLatin1Char('@') + QString::number(m_position.value(source));
    if (!failOnToken.isEmpty() && (field == failOnToken || onRecord == failOnToken))
        fail(QStringLiteral("hiba a(z) %1 mezőnél").arg(field));
    // A missing entry wins over a per-record reply, and a per-record reply wins over the general
    // one.
    if (missingFields.contains(onRecord))
        return std::nullopt;
    if (const auto own = recordFields.constFind(onRecord); own != recordFields.cend())
        return *own;
    const auto it = fields.constFind(field);
    if (it == fields.cend())
        return std::nullopt;
    // "Eszköz {n}" on record 3 gives "Eszköz 3".
    return QString(*it).replace(QStringLiteral("{n}"), QString::number(m_position.value(source)));
}

std::optional<bool> ScriptedProvider::rowCommand(const QString &source, const QString &command)
{
    std::optional<bool> answer;
    if (recordCounts.contains(source)) {
        int &position = m_position[source];
        // Position 0 means the source is closed, so this call opens a new run.
        if (position == 0)
            ++m_runs[source];
        ++position;
        const QList<int> runs = countsPerRun.value(source);
        const int run = m_runs.value(source);
        // Run n uses countsPerRun[n-1], and later runs use recordCounts. With {3, 0}, run 1
        // answers true three times and then false, and run 2 answers false at once. A false answer
        // resets the position to 0.
        const int count = run <= runs.size() ? runs.at(run - 1) : recordCounts.value(source);
        answer = command == QLatin1String("NEXT") && position <= count;
        if (!*answer)
            position = 0;
    }
    log << QStringLiteral("row:%1 %2=%3").arg(source, command, answer ? (*answer ? "true" : "false") : "none");
    return answer;
}

std::optional<bool> ScriptedProvider::condition(const QString &name)
{
    log << QStringLiteral("cond:") + name;
    const auto it = conditions.constFind(name);
    return it == conditions.cend() ? std::nullopt : std::optional<bool>(*it);
}

bool ScriptedProvider::isCancelRequested() const
{
    ++m_tokensSeen;
    // The default of -1 never cancels. With 2, the third call and every later call ask to stop.
    return cancelAfterTokens >= 0 && m_tokensSeen > cancelAfterTokens;
}

} // namespace zorvat::test
