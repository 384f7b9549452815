/*
 * Loads a template's data from JSON into tokens, conditions and named record sources, and answers
 * a template's questions from them. fromJson first tries FastReader, a single-pass reader that
 * writes records straight into the provider. Whenever that reader meets anything it does not
 * handle, the file is read again with QJsonDocument and converted by fromDocument, which also
 * produces the error messages. Both paths store records as vectors of Field and register sources
 * through addSource under lower-case names. findSource then hands out a Source, which steps
 * through its records with open/next and prints a field through formatField, while tokens print
 * through formatValue; both share formatNumber.
 */
#include "JsonDataProvider.h"

#include <core/Formats.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace zorvat::docgen {

namespace {

// Whole numbers whose magnitude stays under 2^53, where a double still holds every integer
// exactly, print as plain digits: 1234.0 gives "1234" and -7.0 gives "-7". Any other number goes
// to formats::formatFloat with ",0", or with ",0.00" when the name contains "_SZAZALEK" in any
// case, so 12.5 under "ARANY_SZAZALEK" uses the two-decimal pattern.
QString formatNumber(double number, const QString &name)
{
    if (std::floor(number) == number && std::fabs(number) < 9007199254740992.0)
        return QString::number(qint64(number));
    const bool percent = name.contains(QLatin1String("_SZAZALEK"), Qt::CaseInsensitive);
    return formats::formatFloat(number, percent ? QStringLiteral(",0.00") : QStringLiteral(",0"));
}

} // namespace

/// Reads the usual data file in one pass, without building a JSON document first: the
/// records straight into the sources. Whatever it does not take on as it is (a syntax
/// error, a name given twice, an array or object as a field's value, a number out of
/// range) it leaves to Qt's reader, which gives the same answers and the messages.
class JsonDataProvider::FastReader {
public:
    // m_p walks forward through the bytes of json and m_end marks one past the last; the reader
    // keeps only pointers into the array, so json must outlive it.
    explicit FastReader(const QByteArray &json) : m_p(json.constData()), m_end(json.constData() + json.size()) {}

    // Accepts only a top-level object with each key at most once. "sources" is read field by
    // field; "tokens" and "conditions" are skipped to find their extent, and that slice alone is
    // parsed by QJsonDocument; other keys are only checked for syntax. Returning false leaves
    // provider partly filled, and fromJson then throws it away.
    bool read(JsonDataProvider &provider)
    {
        skipBlanks();
        if (!take('{'))
            return false;
        // Keys seen so far at the top level; an exact repeat ends the fast pass, so Qt's reader
        // decides what a repeated key means.
        QStringList keys;
        skipBlanks();
        if (take('}'))
            return atEnd();
        while (true) {
            QString key;
            if (!readString(key) || keys.contains(key))
                return false;
            keys << key;
            skipBlanks();
            if (!take(':'))
                return false;
            skipBlanks();
            if (key == QLatin1String("sources")) {
                if (!readSources(provider))
                    return false;
            } else if (key == QLatin1String("tokens") || key == QLatin1String("conditions")) {
                // The slice wraps the bytes between start and m_p without a copy; only the object
                // parsed from it is kept.
                const char *start = m_p;
                if (!skipValue(0))
                    return false;
                QJsonParseError error;
                const QJsonDocument part = QJsonDocument::fromJson(QByteArray::fromRawData(start, m_p - start), &error);
                if (error.error != QJsonParseError::NoError || !part.isObject())
                    return false;
                (key == QLatin1String("tokens") ? provider.m_tokens : provider.m_conditions) = part.object();
            } else if (!skipValue(0)) {
                return false;
            }
            skipBlanks();
            if (take(','))
                skipBlanks();
            else if (take('}'))
                break;
            else
                return false;
        }
        // Every condition must be true or false; any other value sends the file to the slow path,
        // where fromDocument names that condition in its error.
        for (auto it = provider.m_conditions.constBegin(); it != provider.m_conditions.constEnd(); ++it)
            if (!it.value().isBool())
                return false;
        // Trailing blanks are allowed, but any other byte after the closing brace fails the fast
        // pass.
        return atEnd();
    }

private:
    bool atEnd()
    {
        skipBlanks();
        return m_p == m_end;
    }
    void skipBlanks()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool take(char c)
    {
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    // Compares bytes without reading past m_end; on a mismatch m_p stays where it was.
    bool takeWord(const char *word)
    {
        const size_t length = std::strlen(word);
        if (size_t(m_end - m_p) < length || std::memcmp(m_p, word, length) != 0)
            return false;
        m_p += length;
        return true;
    }

    // Shifts value left by one hex digit before adding the new one, so four calls build a 16-bit
    // code: "00e9" gives 0xE9. A non-hex character returns false with value already shifted, and
    // the caller gives up.
    static bool hex(char c, unsigned &value)
    {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= unsigned(c - 'A' + 10);
        else
            return false;
        return true;
    }
    bool readUnit(unsigned &unit)
    {
        if (m_end - m_p < 4)
            return false;
        unit = 0;
        for (int i = 0; i < 4; ++i)
            if (!hex(*m_p++, unit))
                return false;
        return true;
    }
    // Encodes a code point as one to four UTF-8 bytes by its range: 0xE9 becomes two bytes, 0xC3
    // 0xA9; 0x20AC takes three and 0x1F600 four.
    static void appendUtf8(std::string &out, unsigned code)
    {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // A string with no escape is decoded straight from the input bytes. Only at the first
    // backslash are the bytes so far copied into decoded, and the rest is unescaped there. Raw
    // bytes below 0x20 and unknown escapes fail, as JSON forbids them.
    bool readString(QString &out)
    {
        if (!take('"'))
            return false;
        const char *start = m_p;
        // wide records whether any raw byte at or above 0x80 was seen; only then is a replacement
        // character in the result taken as a sign of bytes that are not UTF-8, which sends the
        // whole file to Qt's reader.
        bool wide = false;
        while (m_p < m_end && *m_p != '"' && *m_p != '\\') {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c < 0x20)
                return false;
            wide = wide || c >= 0x80;
            ++m_p;
        }
        if (m_p >= m_end)
            return false;
        std::string decoded;
        const char *text = start;
        qsizetype length = m_p - start;
        if (*m_p == '\\') {
            decoded.assign(start, size_t(m_p - start));
            while (true) {
                if (m_p >= m_end)
                    return false;
                const auto c = static_cast<unsigned char>(*m_p++);
                if (c == '"')
                    break;
                if (c < 0x20)
                    return false;
                if (c != '\\') {
                    wide = wide || c >= 0x80;
                    decoded += char(c);
                    continue;
                }
                if (m_p >= m_end)
                    return false;
                switch (*m_p++) {
                case '"': decoded += '"'; break;
                case '\\': decoded += '\\'; break;
                case '/': decoded += '/'; break;
                case 'b': decoded += '\b'; break;
                case 'f': decoded += '\f'; break;
                case 'n': decoded += '\n'; break;
                case 'r': decoded += '\r'; break;
                case 't': decoded += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    if (!readUnit(code))
                        return false;
                    if (code >= 0xDC00 && code <= 0xDFFF)
                        return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        unsigned low = 0;
                        if (!takeWord("\\u") || !readUnit(low) || low < 0xDC00 || low > 0xDFFF)
                            return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(decoded, code);
                    break;
                }
                default:
                    return false;
                }
            }
            text = decoded.data();
            length = qsizetype(decoded.size());
        } else {
            ++m_p; // the closing quote
        }
        out = QString::fromUtf8(text, length);
        // A byte sequence that is not UTF-8 is Qt's reader's to report.
        return !wide || !out.contains(QChar::ReplacementCharacter);
    }

    // Checks the JSON number grammar by hand before converting: an optional minus, a single 0 or
    // digits starting with 1-9, then an optional fraction and exponent, each needing at least one
    // digit. With "01" it stops after the 0, so the "1" fails in the caller; "1." and "1e" fail
    // here.
    bool readNumber(double &out)
    {
        const char *start = m_p;
        take('-');
        if (take('0')) {
        } else if (m_p < m_end && *m_p >= '1' && *m_p <= '9') {
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        } else {
            return false;
        }
        // whole stays true only without a fraction or exponent, so "3" is read as an integer and
        // "3.0" as a double.
        bool whole = true;
        if (take('.')) {
            whole = false;
            if (m_p >= m_end || *m_p < '0' || *m_p > '9')
                return false;
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            whole = false;
            ++m_p;
            if (!take('+'))
                take('-');
            if (m_p >= m_end || *m_p < '0' || *m_p > '9')
                return false;
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        }
        // As Qt's reader: a whole number that fits in 64 bits is read as one.
        if (whole) {
            qint64 value = 0;
            const auto [end, error] = std::from_chars(start, m_p, value);
            // An integer too long for 64 bits, such as one of 20 digits, fails here as out of
            // range and is read again below as a double.
            if (error == std::errc() && end == m_p) {
                out = double(value);
                return true;
            }
        }
        // Whatever the C locale says the decimal separator is.
        const auto [end, error] = std::from_chars(start, m_p, out);
        // A number too large for a double, such as "1e400", fails the fast pass instead of
        // becoming infinity.
        return error == std::errc() && end == m_p && std::isfinite(out);
    }

    // Checks one value of any kind and moves past it without keeping it. Nesting deeper than 512
    // levels gives up and leaves the file to Qt's reader. An empty container closes at once, and a
    // comma must be followed by another member, so "[1,]" fails.
    bool skipValue(int depth)
    {
        if (depth > 512 || m_p >= m_end)
            return false;
        switch (*m_p) {
        case '"': {
            QString ignored;
            return readString(ignored);
        }
        case '{':
        case '[': {
            const char close = *m_p == '{' ? '}' : ']';
            const bool object = close == '}';
            ++m_p;
            skipBlanks();
            if (take(close))
                return true;
            while (true) {
                if (object) {
                    QString key;
                    if (!readString(key))
                        return false;
                    skipBlanks();
                    if (!take(':'))
                        return false;
                    skipBlanks();
                }
                if (!skipValue(depth + 1))
                    return false;
                skipBlanks();
                if (take(','))
                    skipBlanks();
                else
                    return take(close);
            }
        }
        case 't': return takeWord("true");
        case 'f': return takeWord("false");
        case 'n': return takeWord("null");
        default: {
            double ignored = 0;
            return readNumber(ignored);
        }
        }
    }

    // Reads one field value, choosing its kind by the first byte. An array or object as a field's
    // value fails the fast pass; recordOf later keeps such a value as compact JSON text.
    bool readField(Field &field)
    {
        if (m_p >= m_end)
            return false;
        switch (*m_p) {
        case '"':
            field.kind = Field::Kind::Text;
            return readString(field.text);
        case 't':
            field.kind = Field::Kind::Bool;
            // A yes/no is stored as the number 1 or 0, which formatField turns back into "True" or
            // "False".
            field.number = 1;
            return takeWord("true");
        case 'f':
            field.kind = Field::Kind::Bool;
            field.number = 0;
            return takeWord("false");
        case 'n':
            field.kind = Field::Kind::Null;
            return takeWord("null");
        case '[':
        case '{':
            return false;
        default:
            field.kind = Field::Kind::Number;
            return readNumber(field.number);
        }
    }

    // A field name: the records of a source repeat the same few names, each made a text once.
    bool readName(QString &out)
    {
        // Scans ahead for the closing quote without moving m_p. A name with an escape or a control
        // byte is not cached and goes to readString. Otherwise its raw bytes are compared with the
        // names met before, and a match reuses that QString and jumps past the quote.
        const char *start = m_p + 1;
        const char *end = start;
        while (end < m_end && *end != '"' && *end != '\\' && static_cast<unsigned char>(*end) >= 0x20)
            ++end;
        if (m_p >= m_end || *m_p != '"' || end >= m_end || *end != '"')
            return readString(out);
        const QByteArrayView bytes(start, end - start);
        for (const auto &[raw, name] : m_names) {
            if (raw == bytes) {
                out = name;
                m_p = end + 1;
                return true;
            }
        }
        if (!readString(out))
            return false;
        // At most 256 distinct names are kept, which bounds the linear search; further names are
        // still read, only not cached.
        if (m_names.size() < 256)
            m_names.emplace_back(bytes.toByteArray(), out);
        return true;
    }

    // A record is read field by field in file order, and a name repeated exactly within one record
    // fails the fast pass. Names that differ only in case are both kept, and Source::find chooses
    // between them.
    bool readRecord(Record &record)
    {
        if (!take('{'))
            return false;
        skipBlanks();
        if (take('}'))
            return true;
        while (true) {
            Field field;
            if (!readName(field.name))
                return false;
            for (const Field &earlier : record)
                if (earlier.name == field.name)
                    return false;
            skipBlanks();
            if (!take(':'))
                return false;
            skipBlanks();
            if (!readField(field))
                return false;
            record.push_back(std::move(field));
            skipBlanks();
            if (take(','))
                skipBlanks();
            else
                return take('}');
        }
    }

    // Each source must be an array of objects, and a source with no records is still added. A name
    // already present in any case fails the fast pass, so "MR" beside "mr" is settled by
    // fromDocument.
    bool readSources(JsonDataProvider &provider)
    {
        if (!take('{'))
            return false;
        skipBlanks();
        if (take('}'))
            return true;
        while (true) {
            QString name;
            if (!readString(name) || provider.m_sourceIndex.contains(name.toLower()))
                return false;
            skipBlanks();
            if (!take(':'))
                return false;
            skipBlanks();
            if (!take('['))
                return false;
            std::vector<Record> records;
            skipBlanks();
            if (!take(']')) {
                while (true) {
                    Record record;
                    if (!readRecord(record))
                        return false;
                    records.push_back(std::move(record));
                    skipBlanks();
                    if (take(','))
                        skipBlanks();
                    else if (take(']'))
                        break;
                    else
                        return false;
                }
            }
            provider.addSource(name, std::move(records));
            skipBlanks();
            if (take(','))
                skipBlanks();
            else
                return take('}');
        }
    }

    const char *m_p;
    const char *m_end;
    std::vector<std::pair<QByteArray, QString>> m_names;
};

// An unreadable file gives an error naming the path; a readable one is parsed whole by fromJson.
Result<JsonDataProvider> JsonDataProvider::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("Az adatfájl nem olvasható: %1").arg(path)};
    return fromJson(file.readAll());
}

// The fast pass runs on a fresh provider. If it returns false, that partly filled provider goes
// out of scope and the whole text is parsed again from the start with QJsonDocument, whose error
// carries the character offset.
Result<JsonDataProvider> JsonDataProvider::fromJson(const QByteArray &json)
{
    {
        JsonDataProvider provider;
        if (FastReader(json).read(provider))
            return provider;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Error{QStringLiteral("Az adatfájl nem érvényes JSON (%1. karakter): %2")
                         .arg(parseError.offset)
                         .arg(parseError.errorString())};
    if (!document.isObject())
        return Error{QStringLiteral("Az adatfájl nem JSON objektum.")};
    return fromDocument(document.object());
}

// A missing "tokens", "sources" or "conditions" counts as an empty object, since toObject() of an
// undefined value is empty; one that is present but of another type is an error. Sources are added
// in the object's key order, so of two names that differ only in case, the later replaces the
// earlier in addSource.
Result<JsonDataProvider> JsonDataProvider::fromDocument(const QJsonObject &root)
{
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
        // Every record must be an object; the error names the first source in key order that
        // breaks this.
        for (const QJsonValue &record : records)
            valid = valid && record.isObject();
        if (!valid)
            return Error{QStringLiteral("Az adatfájlban a(z) \"%1\" forrás nem rekordok (objektumok) listája.").arg(it.key())};
        std::vector<Record> converted;
        converted.reserve(size_t(records.size()));
        for (const QJsonValue &record : records)
            converted.push_back(recordOf(record.toObject()));
        provider.addSource(it.key(), std::move(converted));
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

// Sources are looked up by lower-case name. A name already present replaces that source's records
// in place and keeps its index, so m_sourceIndex and m_lastIndex stay valid.
void JsonDataProvider::addSource(const QString &name, std::vector<Record> records)
{
    const QString key = name.toLower();
    if (const qsizetype index = m_sourceIndex.value(key, -1); index >= 0) {
        m_sources[size_t(index)] = Source(std::move(records));
    } else {
        m_sourceIndex.insert(key, qsizetype(m_sources.size()));
        m_sources.push_back(Source(std::move(records)));
    }
}

// Turns a Qt object into a Record in the object's key order. A null value keeps kind Null, and
// strings, arrays and objects become text through formatValue.
JsonDataProvider::Record JsonDataProvider::recordOf(const QJsonObject &object)
{
    Record record;
    record.reserve(size_t(object.size()));
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        Field field;
        field.name = it.key();
        const QJsonValue value = it.value();
        switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            break;
        case QJsonValue::Bool:
            field.kind = Field::Kind::Bool;
            field.number = value.toBool() ? 1 : 0;
            break;
        case QJsonValue::Double:
            field.kind = Field::Kind::Number;
            field.number = value.toDouble();
            break;
        default:
            field.kind = Field::Kind::Text;
            field.text = formatValue(value, field.name);
            break;
        }
        record.push_back(std::move(field));
    }
    return record;
}

// Opening puts the cursor on the first record, so with no records hasRecord() is false at once;
// reopening starts over.
Status JsonDataProvider::Source::open()
{
    m_current = 0;
    return Status::ok();
}

// Moves to the following record and reports whether one exists; past the last it keeps returning
// false.
bool JsonDataProvider::Source::next()
{
    ++m_current;
    return hasRecord();
}

// Tries three ways in order: the position where this name matched last, then an exact scan that
// remembers the position for the next record, then a case-insensitive match. When records list NEV
// then OSSZEG, OSSZEG is found at index 1 without a scan; only exact matches are cached.
const JsonDataProvider::Field *JsonDataProvider::Source::find(const Record &record, const QString &name) const
{
    if (const auto hint = m_positions.constFind(name); hint != m_positions.cend())
        if (*hint < qsizetype(record.size()) && record[size_t(*hint)].name == name)
            return &record[size_t(*hint)];
    for (size_t i = 0; i < record.size(); ++i) {
        if (record[i].name == name) {
            m_positions.insert(name, qsizetype(i));
            return &record[i];
        }
    }
    // In any case: the first name in the order a JSON object keeps its names in.
    const Field *found = nullptr;
    for (const Field &field : record)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0 && (!found || field.name < found->name))
            found = &field;
    return found;
}

std::optional<QString> JsonDataProvider::Source::text(const QString &field) const
{
    // Without a record the names cannot be checked: an empty answer.
    if (!hasRecord())
        return QString();
    // A name the current record lacks, even when case is ignored, gives nullopt.
    const Field *value = find(m_records[size_t(m_current)], field);
    if (!value)
        return std::nullopt;
    return formatField(*value, field);
}

RecordSourceProvider::RecordSource *JsonDataProvider::findSource(const QString &name)
{
    // Templates ask the same source many times in a row. (The sources are all known at
    // load time, so a found one stays where it is.)
    if (name != m_lastAsked || m_lastAsked.isNull()) {
        // A null name is stored as an empty text, so m_lastAsked is null only before the first
        // call, which forces the first lookup. An unknown name caches -1 and gives nullptr.
        m_lastAsked = name.isNull() ? QStringLiteral("") : name;
        m_lastIndex = m_sourceIndex.value(name.toLower(), -1);
    }
    return m_lastIndex < 0 ? nullptr : &m_sources[size_t(m_lastIndex)];
}

// Prints a stored field as formatValue prints the same JSON value. Text fields already hold arrays
// and objects as compact JSON, so the two agree for every kind.
QString JsonDataProvider::formatField(const Field &field, const QString &name)
{
    switch (field.kind) {
    case Field::Kind::Null:
        return {};
    case Field::Kind::Bool:
        return field.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Field::Kind::Number:
        return formatNumber(field.number, name);
    case Field::Kind::Text:
        return field.text;
    }
    return {};
}

// Arrays and objects print as compact JSON, and a number prints through formatNumber, where the
// token or field name chooses the pattern.
QString JsonDataProvider::formatValue(const QJsonValue &value, const QString &name)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QJsonValue::Double:
        return formatNumber(value.toDouble(), name);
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
    // Tokens match by exact name, as QJsonObject keys do; a missing one goes to unknownToken().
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
    // Conditions were checked at load to be true or false, so toBool() returns the stored value; a
    // missing name goes to unknownCondition().
    return it->toBool();
}

} // namespace zorvat::docgen
