#include "JsonDataProvider.h"

#include <core/Formats.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace zorvat::docgen {

namespace {

QJsonValue valueIgnoringCase(const QJsonObject &record, const QString &name, bool *found)
{
    auto exact = record.constFind(name);
    if (exact != record.constEnd()) {
        *found = true;
        return *exact;
    }
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            *found = true;
            return it.value();
        }
    }
    *found = false;
    return {};
}

} // namespace

Result<JsonDataProvider> JsonDataProvider::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("Az adatfájl nem olvasható: %1").arg(path)};
    return fromJson(file.readAll());
}

Result<JsonDataProvider> JsonDataProvider::fromJson(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Error{QStringLiteral("Az adatfájl nem érvényes JSON (%1. karakter): %2")
                         .arg(parseError.offset)
                         .arg(parseError.errorString())};
    if (!document.isObject())
        return Error{QStringLiteral("Az adatfájl nem JSON objektum.")};
    const QJsonObject root = document.object();

    JsonDataProvider provider;
    const QJsonValue tokens = root.value(QStringLiteral("tokens"));
    if (!tokens.isUndefined() && !tokens.isObject())
        return Error{QStringLiteral("Az adatfájl \"tokens\" része nem objektum.")};
    provider.m_tokens = tokens.toObject();

    const QJsonValue sources = root.value(QStringLiteral("sources"));
    if (!sources.isUndefined() && !sources.isObject())
        return Error{QStringLiteral("Az adatfájl \"sources\" része nem objektum.")};
    const QJsonObject sourceObject = sources.toObject();
    for (auto it = sourceObject.constBegin(); it != sourceObject.constEnd(); ++it) {
        const QJsonArray records = it.value().toArray();
        bool valid = it.value().isArray();
        for (const QJsonValue &record : records)
            valid = valid && record.isObject();
        if (!valid)
            return Error{QStringLiteral("Az adatfájlban a(z) \"%1\" forrás nem rekordok (objektumok) listája.").arg(it.key())};
        const QString key = it.key().toLower();
        if (const qsizetype index = provider.m_sourceIndex.value(key, -1); index >= 0) {
            provider.m_sources[size_t(index)] = Source(records);
        } else {
            provider.m_sourceIndex.insert(key, qsizetype(provider.m_sources.size()));
            provider.m_sources.push_back(Source(records));
        }
    }

    const QJsonValue conditions = root.value(QStringLiteral("conditions"));
    if (!conditions.isUndefined() && !conditions.isObject())
        return Error{QStringLiteral("Az adatfájl \"conditions\" része nem objektum.")};
    provider.m_conditions = conditions.toObject();
    for (auto it = provider.m_conditions.constBegin(); it != provider.m_conditions.constEnd(); ++it)
        if (!it.value().isBool())
            return Error{QStringLiteral("Az adatfájlban a(z) \"%1\" feltétel értéke nem true vagy false.").arg(it.key())};
    return provider;
}

void JsonDataProvider::Source::moveTo(qsizetype index)
{
    m_current = index;
    m_record = index >= 0 && index < m_records.size() ? m_records.at(index).toObject() : QJsonObject();
}

Status JsonDataProvider::Source::open()
{
    moveTo(0);
    return Status::ok();
}

bool JsonDataProvider::Source::next()
{
    moveTo(m_current + 1);
    return hasRecord();
}

std::optional<QString> JsonDataProvider::Source::text(const QString &field) const
{
    // Without a record the names cannot be checked: an empty answer.
    if (!hasRecord())
        return QString();
    bool found = false;
    const QJsonValue value = valueIgnoringCase(m_record, field, &found);
    if (!found)
        return std::nullopt;
    return formatValue(value, field);
}

RecordSourceProvider::RecordSource *JsonDataProvider::findSource(const QString &name)
{
    // Templates ask the same source many times in a row. (The sources are all known at
    // load time, so a found one stays where it is.)
    if (name != m_lastAsked || m_lastAsked.isNull()) {
        m_lastAsked = name.isNull() ? QStringLiteral("") : name;
        m_lastIndex = m_sourceIndex.value(name.toLower(), -1);
    }
    return m_lastIndex < 0 ? nullptr : &m_sources[size_t(m_lastIndex)];
}

QString JsonDataProvider::formatValue(const QJsonValue &value, const QString &name)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::floor(number) == number && std::fabs(number) < 9007199254740992.0)
            return QString::number(qint64(number));
        const bool percent = name.contains(QLatin1String("_SZAZALEK"), Qt::CaseInsensitive);
        return formats::formatFloat(number, percent ? QStringLiteral(",0.00") : QStringLiteral(",0"));
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

std::optional<QString> JsonDataProvider::tokenValue(const QString &token)
{
    const auto it = m_tokens.constFind(token);
    if (it == m_tokens.constEnd())
        return unknownToken(token);
    return formatValue(*it, token);
}

std::optional<bool> JsonDataProvider::condition(const QString &name)
{
    const auto it = m_conditions.constFind(name);
    if (it == m_conditions.constEnd())
        return unknownCondition(name);
    return it->toBool();
}

} // namespace zorvat::docgen
