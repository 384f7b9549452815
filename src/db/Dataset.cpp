#include "Dataset.h"

#include "Database.h"
#include "NamedParameters.h"
#include "SchemaCatalog.h"

#include <core/Formats.h>

#include <QMultiHash>
#include <QPointer>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <limits>

namespace zorvat::db {

namespace {

// Datasets whose statement still holds unread rows, per connection. Only SQLite leaves
// statements open (PostgreSQL results arrive whole), and there an open statement keeps the
// connection's read snapshot: a write through that connection after another client wrote
// would fail, and a cursor may meet the rows its own writes moved. So writes read them out.
QMultiHash<const Database *, Dataset *> &pendingReads()
{
    static QMultiHash<const Database *, Dataset *> datasets;
    return datasets;
}

// The statement under a SQLite query, for reading its rows past Qt's row cache (which
// converts every column of every row into a QVariant, texts through UTF-16, before the
// dataset converts them again); nullptr for other engines.
sqlite3_stmt *sqliteStatement(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    if (!result)
        return nullptr;
    const QVariant handle = result->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

// A column of the statement's current row as Qt's SQLite driver gives it (as text when the
// value is text, 64-bit integers, doubles, bytes; NULL as a null value).
QVariant sqliteValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB: {
        const char *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default: {
        // The text as stored (UTF-8); Qt asks SQLite for a UTF-16 copy of it first.
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

FieldType fieldTypeOf(ColumnType type)
{
    switch (type) {
    case ColumnType::Identity:
    case ColumnType::Key:
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Word: return FieldType::Integer;
    case ColumnType::Float: return FieldType::Float;
    case ColumnType::Bool: return FieldType::Bool;
    case ColumnType::DateTime: return FieldType::DateTime;
    case ColumnType::Blob: return FieldType::Blob;
    case ColumnType::Text:
    case ColumnType::FixedText:
    case ColumnType::Memo: return FieldType::Text;
    }
    return FieldType::Text;
}

ColumnType columnTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return ColumnType::Integer;
    case FieldType::Float: return ColumnType::Float;
    case FieldType::Bool: return ColumnType::Bool;
    case FieldType::DateTime: return ColumnType::DateTime;
    case FieldType::Blob: return ColumnType::Blob;
    case FieldType::Text: return ColumnType::Text;
    }
    return ColumnType::Text;
}

ColumnType columnTypeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return ColumnType::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return ColumnType::Float;
    case QMetaType::Bool: return ColumnType::Bool;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return ColumnType::DateTime;
    case QMetaType::QByteArray: return ColumnType::Blob;
    default: return ColumnType::Text;
    }
}

QVariant integerValue(qlonglong v)
{
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return int(v);
    return v;
}

// A date without a time part is a QDate, so that a date field compares and shows the same
// whether it came from the engine or from an editor.
QVariant dateValue(const QDateTime &dt)
{
    if (!dt.isValid())
        return QVariant();
    if (dt.time() == QTime(0, 0))
        return dt.date();
    return dt;
}

// The text form of a key for lookups: numbers by value (5 and 5.0 are one), texts
// case-insensitively.
QString lookupKey(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    default:
        // Receipt numbers "0012" and "12" are different keys: texts never compare as numbers.
        return QLatin1Char('T') + v.toString().toUpper();
    }
}

const QString kNotOpen = QStringLiteral("Az adathalmaz nincs megnyitva.");

} // namespace

QVariant DatasetRow::value(const QString &field) const
{
    if (!isValid())
        return QVariant();
    const int index = m_dataset->fieldIndex(field);
    if (index < 0) {
        qWarning("Dataset: no field %s", qPrintable(field));
        return QVariant();
    }
    return m_dataset->fieldValue(m_values, index);
}

QVariant DatasetRow::value(int field) const
{
    if (!isValid() || field < 0 || field >= m_dataset->fieldCount())
        return QVariant();
    return m_dataset->fieldValue(m_values, field);
}

Dataset::Dataset(Database &database, QObject *parent) : QObject(parent), m_database(database)
{
}

Dataset::~Dataset()
{
    releaseQuery();
}

// --- The query ----------------------------------------------------------------------------

void Dataset::setSql(const QString &sql)
{
    if (sql == m_sql)
        return;
    close();
    m_sql = sql;
    m_parsedSql.reset();
    m_prepared.reset();
    m_preparedSql.clear();
}

void Dataset::setKeepPrepared(bool keep)
{
    m_keepPrepared = keep;
    if (!keep) {
        m_prepared.reset();
        m_preparedSql.clear();
    }
}

void Dataset::setParameter(const QString &name, const QVariant &value)
{
    for (auto it = m_parameters.begin(); it != m_parameters.end();) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            it = m_parameters.erase(it);
        else
            ++it;
    }
    m_parameters.insert(name, value);
}

QVariant Dataset::parameter(const QString &name) const
{
    return valueIgnoringCase(m_parameters, name);
}

void Dataset::setUpdateTable(const QString &table)
{
    m_updateTable = table;
    m_fieldsBuilt = false;
}

void Dataset::setKeyField(const QString &field)
{
    m_keyField = field;
}

void Dataset::setFieldType(const QString &field, FieldType type)
{
    m_declaredTypes.insert(field.toUpper(), type);
    m_fieldsBuilt = false;
}

void Dataset::setFetchSize(int rows)
{
    m_fetchSize = std::max(1, rows);
}

// --- Opening ------------------------------------------------------------------------------

Status Dataset::open()
{
    if (isOpen())
        return Status::ok();
    if (m_sql.trimmed().isEmpty())
        return Error{QStringLiteral("Az adathalmaznak nincs lekérdezése.")};
    if (!m_database.isOpen())
        return Error{QStringLiteral("Nincs kapcsolat az adatbázissal.")};

    // A list re-targeted per row of another opens thousands of times on the same SQL.
    if (!m_parsedSql)
        m_parsedSql = std::make_unique<NamedParameters>(m_sql);
    const NamedParameters &parsed = *m_parsedSql;
    QStringList missing;
    const QVariantList values = parsed.bindValues(m_parameters, &missing);
    // An unset parameter would be bound as NULL and quietly give no rows.
    if (!missing.isEmpty())
        return Error{QStringLiteral("A lekérdezés paramétere nincs megadva: %1").arg(missing.join(QStringLiteral(", ")))};

    const Dialect &dialect = m_database.dialect();
    const QString sql = parsed.positionalSql();
    m_boundValues.clear();
    m_boundValues.reserve(values.size());
    for (QVariant v : values) {
        // Parameters compare with columns as the engines store them.
        if (v.typeId() == QMetaType::Bool)
            v = dialect.toDatabase(v, ColumnType::Bool);
        else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            v = dialect.toDatabase(v, ColumnType::DateTime);
        m_boundValues << v;
    }
    auto run = [this](QSqlQuery &query) { return execute(query); };
    // A dataset opened again on the same SQL (a list that follows another list's current
    // row) runs its statement again without preparing it anew; one the connection has
    // dropped meanwhile (closed and opened again) is prepared anew.
    std::unique_ptr<QSqlQuery> query;
    if (m_prepared && m_preparedSql == sql) {
        query = std::move(m_prepared);
        if (!run(*query))
            query.reset();
    }
    m_prepared.reset();
    if (!query) {
        query = std::make_unique<QSqlQuery>(m_database.connection());
        // SQLite steps through a forward-only statement row by row. A forward-only PostgreSQL
        // query would be read in single-row mode, and the next statement on the connection
        // would throw its unread rows away; a plain one arrives whole and stays readable.
        query->setForwardOnly(dialect.isSqlite());
        if (!query->prepare(sql))
            return Error{Database::errorText(query->lastError())};
        if (!run(*query))
            return Error{Database::errorText(query->lastError())};
    }
    m_querySql = sql;
    if (!query->isSelect())
        return Error{QStringLiteral("Az adathalmaz lekérdezése nem ad vissza sorokat.")};

    {
        const QScopedValueRollback<bool> changing(m_changingRows, true);
        emit aboutToBeReset();
        m_query = std::move(query);
        m_statement = m_query->isForwardOnly() ? sqliteStatement(*m_query) : nullptr;
        buildFields(m_query->record());
        m_values.clear();
        m_rowCount = 0;
        m_readStatus = Status::ok();
        m_fullyFetched = false;
        m_state = DatasetState::Browse;
        if (m_query->isForwardOnly())
            pendingReads().insert(&m_database, this);
        m_streaming = m_forwardReading;
        m_streamEnded = false;
        if (m_streaming) {
            if (m_streamRow.size() != size_t(std::max(1, m_dataFieldCount))) {
                m_streamRow.assign(size_t(std::max(1, m_dataFieldCount)), QVariant());
                m_streamRowSerial.assign(m_streamRow.size(), 0);
            }
            ++m_streamSerial;
            if (stepRow())
                m_rowCount = 1;
            else
                m_streamEnded = true;
        } else {
            readRows(m_fetchSize, false);
        }
        m_current = m_rowCount > 0 ? 0 : -1;
        m_bof = true;
        m_eof = m_rowCount == 0;
    }
    emit wasReset();
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
    return m_readStatus;
}

void Dataset::close()
{
    if (!isOpen())
        return;
    {
        const QScopedValueRollback<bool> changing(m_changingRows, true);
        emit aboutToBeReset();
        releaseQuery();
        m_state = DatasetState::Inactive;
        m_streaming = m_streamEnded = false;
        m_values.clear();
        m_rowCount = 0;
        m_editBuffer.clear();
        m_modified.clear();
        m_current = -1;
        m_bof = m_eof = true;
        invalidateLookupIndex();
    }
    emit wasReset();
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
}

Status Dataset::refresh()
{
    return refreshAt(bookmark());
}

Status Dataset::refreshAt(const Bookmark &bookmark)
{
    if (isEditing())
        return Error{QStringLiteral("Szerkesztés közben az adathalmaz nem frissíthető.")};
    close();
    if (Status s = open(); !s)
        return s;
    if (!bookmark.isValid() || !moveToBookmark(bookmark))
        last();
    return m_readStatus;
}

bool Dataset::refreshCurrentRow()
{
    stopStreaming();
    const int keyIndex = fieldIndex(m_keyField);
    if (m_state != DatasetState::Browse || m_current < 0 || keyIndex < 0 || keyIndex >= m_dataFieldCount)
        return false;
    const QVariant key = rowValues(m_current)[keyIndex];
    if (key.isNull())
        return false;
    auto row = readRowByKey(m_database.dialect().toDatabase(key, m_fields.at(keyIndex).columnType));
    if (!row || row->empty())
        return false;
    std::vector<QVariant> &values = row.value();
    std::move(values.begin(), values.end(), m_values.begin() + qsizetype(m_current) * m_dataFieldCount);
    invalidateLookupIndex();
    emit rowChanged(m_current);
    return true;
}

Status Dataset::acceptStoredRow()
{
    const int keyIndex = fieldIndex(m_keyField);
    if (m_state != DatasetState::Edit || m_current < 0 || keyIndex < 0 || keyIndex >= m_dataFieldCount)
        return Status::ok();
    const QVariant key = rowValues(m_current)[keyIndex];
    auto row = readRowByKey(m_database.dialect().toDatabase(key, m_fields.at(keyIndex).columnType));
    if (!row)
        return row.status();
    if (row->empty())
        return Error{QStringLiteral("A sort közben törölték, a módosítás nem menthető.")};
    std::vector<QVariant> &fresh = row.value();
    std::copy(fresh.begin(), fresh.end(), m_values.begin() + qsizetype(m_current) * m_dataFieldCount);
    for (int i = 0; i < m_dataFieldCount; ++i)
        if (!m_modified[size_t(i)] && !sameValue(m_editBuffer[size_t(i)], fresh[size_t(i)], Qt::CaseSensitive)) {
            m_editBuffer[size_t(i)] = fresh[size_t(i)];
            emit fieldChanged(m_fields.at(i).name);
        }
    invalidateLookupIndex();
    return Status::ok();
}

Result<std::vector<QVariant>> Dataset::readRowByKey(const QVariant &key)
{
    const int keyIndex = fieldIndex(m_keyField);
    const Dialect &dialect = m_database.dialect();
    QVariantMap parameters;
    for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it) {
        QVariant v = it.value();
        if (v.typeId() == QMetaType::Bool)
            v = dialect.toDatabase(v, ColumnType::Bool);
        else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            v = dialect.toDatabase(v, ColumnType::DateTime);
        parameters.insert(it.key(), v);
    }
    parameters.insert(QStringLiteral("zrowkey"), key);
    // The engines push the key condition into the query: one row is read, by its key.
    auto q = m_database.query(QStringLiteral("select * from (%1) zrow where zrow.%2 = :zrowkey").arg(m_sql, m_fields.at(keyIndex).name),
                              parameters);
    if (!q)
        return q.error();
    QSqlQuery query = std::move(q).value();
    std::vector<QVariant> values;
    if (query.record().count() != m_dataFieldCount || !query.next()) {
        if (Status s = Database::readEnd(query); !s)
            return s.error();
        return values;
    }
    values.reserve(size_t(m_dataFieldCount));
    for (int i = 0; i < m_dataFieldCount; ++i)
        values.push_back(fromEngine(query.value(i), m_fields.at(i)));
    if (query.next())
        return std::vector<QVariant>{}; // the key does not name one row
    return values;
}

// --- Fields -------------------------------------------------------------------------------

void Dataset::buildFields(const QSqlRecord &record)
{
    const SchemaCatalog *catalog = m_database.catalog();
    // The same columns (names, types, tables) as last time give the same fields.
    if (m_fieldsBuilt && m_fieldsCatalog == catalog && record == m_fieldsRecord)
        return;
    m_fieldsBuilt = false;
    m_fields.clear();
    m_fieldIndex.clear();
    m_calculations.clear();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField sqlField = record.field(i);
        DatasetField f;
        f.name = sqlField.name().toUpper();
        const QString origin = sqlField.tableName();
        const ColumnDef *column = nullptr;
        if (catalog && !m_updateTable.isEmpty()
            && (origin.isEmpty() || origin.compare(m_updateTable, Qt::CaseInsensitive) == 0)) {
            column = catalog->column(m_updateTable, f.name);
            // A column the database computes is read, never written.
            f.isColumn = column != nullptr && !column->isGenerated();
        }
        if (!column && catalog && !origin.isEmpty())
            column = catalog->column(origin, f.name);

        if (auto declared = m_declaredTypes.constFind(f.name); declared != m_declaredTypes.constEnd())
            f.columnType = columnTypeOf(*declared);
        else if (column)
            f.columnType = column->type;
        else if (auto anywhere = catalog ? catalog->columnTypeAnywhere(f.name) : std::nullopt)
            f.columnType = *anywhere;
        else
            f.columnType = columnTypeOf(sqlField.metaType());
        f.type = fieldTypeOf(f.columnType);
        if (!m_fieldIndex.contains(f.name))
            m_fieldIndex.insert(f.name, int(m_fields.size()));
        m_fields << f;
    }
    m_dataFieldCount = int(m_fields.size());
    for (const CalculatedDefinition &c : std::as_const(m_calculated))
        appendCalculatedField(c.field, c.calculation);
    m_fieldsRecord = record;
    m_fieldsCatalog = catalog;
    m_fieldsBuilt = true;
}

void Dataset::appendCalculatedField(const DatasetField &field, Calculation calculation)
{
    const int index = int(m_fields.size());
    if (!m_fieldIndex.contains(field.name))
        m_fieldIndex.insert(field.name, index);
    m_fields << field;
    m_calculations.insert(index, std::move(calculation));
}

void Dataset::addCalculatedField(const QString &name, FieldType type, Calculation calculation)
{
    DatasetField f;
    f.name = name.toUpper();
    f.type = type;
    f.columnType = columnTypeOf(type);
    f.kind = FieldKind::Calculated;
    m_calculated << CalculatedDefinition{f, calculation};
    m_fieldsBuilt = false;
    if (isOpen()) {
        emit aboutToBeReset();
        appendCalculatedField(f, std::move(calculation));
        emit wasReset();
    }
}

void Dataset::addLookupField(const QString &name, const QString &keyField, Dataset &source,
                             const QString &sourceKeyField, const QString &resultField, FieldType type)
{
    QPointer<Dataset> src(&source);
    addCalculatedField(name, type, [src, keyField, sourceKeyField, resultField](const DatasetRow &row) -> QVariant {
        if (!src)
            return QVariant();
        return src->lookup(sourceKeyField, row.value(keyField), resultField);
    });
    m_calculated.last().field.kind = FieldKind::Lookup;
    if (const int index = fieldIndex(name); index >= m_dataFieldCount)
        m_fields[index].kind = FieldKind::Lookup;
}

int Dataset::fieldIndex(const QString &name) const
{
    // Names are kept in capitals and mostly asked so: then no capitalised copy is made.
    if (const auto exact = m_fieldIndex.constFind(name); exact != m_fieldIndex.cend())
        return *exact;
    return m_fieldIndex.value(name.toUpper(), -1);
}

const DatasetField *Dataset::field(const QString &name) const
{
    const int index = fieldIndex(name);
    return index < 0 ? nullptr : &m_fields.at(index);
}

QVariant Dataset::fieldValue(const QVariant *values, int field) const
{
    if (field < m_dataFieldCount) {
        if (m_streaming && values == m_streamRow.data())
            return streamedValue(field);
        return values[field];
    }
    const auto it = m_calculations.constFind(field);
    if (it == m_calculations.constEnd() || !*it)
        return QVariant();
    return normalized((*it)(DatasetRow(this, values)), m_fields.at(field));
}

QVariant Dataset::fromEngine(const QVariant &value, const DatasetField &field) const
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    // Every value of every row passes here: the usual cases go without a detour.
    const int typeId = value.typeId();
    switch (field.type) {
    case FieldType::Integer: {
        if (typeId == QMetaType::Int)
            return value;
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        return ok ? integerValue(v) : QVariant();
    }
    case FieldType::Float:
        if (typeId == QMetaType::Double)
            return value;
        break;
    case FieldType::Text:
        if (typeId == QMetaType::QString)
            return value;
        break;
    case FieldType::Bool:
        if (typeId == QMetaType::LongLong || typeId == QMetaType::Int)
            return value.toLongLong() != 0;
        break;
    case FieldType::DateTime:
        // SQLite's date texts are mostly dates alone; read as a QDate they skip the local
        // time conversion of a QDateTime, which consults the time zone files every time.
        if (typeId == QMetaType::QString) {
            const QString text = value.toString();
            if (text.size() == 10)
                if (const QDate date = QDate::fromString(text, Qt::ISODate); date.isValid())
                    return date;
        }
        break;
    case FieldType::Blob:
        break;
    }
    return m_database.dialect().fromDatabase(value, field.columnType);
}

QVariant Dataset::normalized(const QVariant &value, const DatasetField &field, bool *ok) const
{
    if (ok)
        *ok = true;
    if (value.isNull() || !value.isValid())
        return QVariant();
    bool converted = true;
    QVariant out;
    switch (field.type) {
    case FieldType::Integer: {
        if (value.typeId() == QMetaType::Double) {
            out = integerValue(qRound64(value.toDouble()));
            break;
        }
        const qlonglong v = value.toLongLong(&converted);
        out = integerValue(v);
        break;
    }
    case FieldType::Float:
        out = value.toDouble(&converted);
        break;
    case FieldType::Bool:
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            out = !(s.isEmpty() || s == QLatin1String("0") || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
        } else {
            out = value.toBool();
        }
        break;
    case FieldType::DateTime:
        if (value.typeId() == QMetaType::QDate) {
            out = value.toDate().isValid() ? value : QVariant();
            converted = value.toDate().isValid();
        } else if (value.typeId() == QMetaType::QDateTime) {
            out = dateValue(value.toDateTime());
            converted = out.isValid();
        } else if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (auto d = formats::parseDate(s)) {
                out = *d;
            } else {
                out = m_database.dialect().fromDatabase(s, ColumnType::DateTime);
                converted = out.isValid();
            }
        } else {
            converted = false;
        }
        break;
    case FieldType::Text:
        // A text value is never NULL by accident: NULL is asked for with a null QVariant.
        out = value.toString().isNull() ? QString(QLatin1String("")) : value.toString();
        break;
    case FieldType::Blob:
        out = value.toByteArray();
        break;
    }
    if (ok)
        *ok = converted;
    return converted ? out : QVariant();
}

bool Dataset::sameValue(const QVariant &a, const QVariant &b, Qt::CaseSensitivity cs) const
{
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    if (aNull || bNull)
        return aNull == bNull;
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), cs) == 0;
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

// --- Current record -----------------------------------------------------------------------

QVariant Dataset::value(const QString &field) const
{
    return record().value(field);
}

DatasetRow Dataset::record() const
{
    if (isEditing())
        return DatasetRow(this, m_editBuffer.data());
    if (m_current < 0)
        return DatasetRow();
    if (m_streaming) {
        if (!m_streamEnded)
            return DatasetRow(this, m_streamRow.data());
        stopStreamingForRead();
    }
    return DatasetRow(this, rowValues(m_current));
}

DatasetRow Dataset::row(int row) const
{
    if (m_streaming) {
        if (row == m_current && row >= 0 && !m_streamEnded)
            return DatasetRow(this, m_streamRow.data());
        stopStreamingForRead();
    }
    if (row < 0 || row >= m_rowCount)
        return DatasetRow();
    if (m_state == DatasetState::Edit && row == m_current)
        return DatasetRow(this, m_editBuffer.data());
    return DatasetRow(this, rowValues(row));
}

QVariant Dataset::valueAt(int row, int field) const
{
    return this->row(row).value(field);
}

bool Dataset::setValue(const QString &field, const QVariant &value)
{
    const int index = fieldIndex(field);
    if (!isEditing() || index < 0 || index >= m_dataFieldCount) {
        qWarning("Dataset: cannot set %s (%s)", qPrintable(field),
                 !isEditing() ? "not editing" : index < 0 ? "no such field" : "calculated field");
        return false;
    }
    bool ok = false;
    const QVariant v = normalized(value, m_fields.at(index), &ok);
    if (!ok) {
        qWarning("Dataset: %s does not take the value %s", qPrintable(field), qPrintable(value.toString()));
        return false;
    }
    m_editBuffer[index] = v;
    m_modified[index] = true;
    emit fieldChanged(m_fields.at(index).name);
    if (m_state == DatasetState::Edit)
        emit rowChanged(m_current);
    return true;
}

bool Dataset::isModified(const QString &field) const
{
    const int index = fieldIndex(field);
    if (!isEditing() || index < 0 || index >= m_dataFieldCount)
        return false;
    if (m_state == DatasetState::Insert)
        return m_modified[index];
    return !sameValue(m_editBuffer[index], rowValues(m_current)[index], Qt::CaseSensitive);
}

// --- Moving -------------------------------------------------------------------------------

bool Dataset::setCurrent(int row)
{
    m_bof = m_eof = false;
    if (row != m_current) {
        m_current = row;
        emit currentRowChanged(row);
    }
    return true;
}

bool Dataset::first()
{
    if (m_state != DatasetState::Browse)
        return false;
    if (m_current > 0)
        stopStreaming();
    if (m_rowCount == 0) {
        m_bof = m_eof = true;
        return false;
    }
    setCurrent(0);
    m_bof = true;
    return true;
}

bool Dataset::next()
{
    if (m_state != DatasetState::Browse)
        return false;
    if (m_streaming) {
        if (m_current >= 0 && !m_streamEnded) {
            if (stepRow()) {
                ++m_streamSerial;
                m_rowCount = m_current + 2;
                return setCurrent(m_current + 1);
            }
            m_streamEnded = true;
        }
        m_eof = true;
        return false;
    }
    if (fetchUpTo(m_current + 1))
        return setCurrent(m_current + 1);
    m_eof = true;
    return false;
}

bool Dataset::prior()
{
    if (m_state != DatasetState::Browse)
        return false;
    if (m_current > 0)
        stopStreaming();
    if (m_current > 0)
        return setCurrent(m_current - 1);
    m_bof = true;
    return false;
}

bool Dataset::last()
{
    if (m_state != DatasetState::Browse)
        return false;
    fetchAll();
    if (m_rowCount == 0) {
        m_bof = m_eof = true;
        return false;
    }
    setCurrent(int(m_rowCount) - 1);
    m_eof = true;
    return true;
}

bool Dataset::moveTo(int row)
{
    if (m_state != DatasetState::Browse || row < 0)
        return false;
    stopStreaming();
    if (!fetchUpTo(row))
        return false;
    return setCurrent(row);
}

bool Dataset::locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs)
{
    const int index = fieldIndex(field);
    if (m_state != DatasetState::Browse || index < 0)
        return false;
    stopStreaming();
    bool ok = false;
    QVariant target = normalized(value, m_fields.at(index), &ok);
    if (!ok)
        target = value;
    for (int r = 0; r < m_rowCount || (canFetchMore() && readRows(m_fetchSize, true) > 0); ++r) {
        if (sameValue(fieldValue(rowValues(r), index), target, cs))
            return setCurrent(r);
    }
    return false;
}

bool Dataset::locatePrefix(const QString &field, const QString &text)
{
    const int index = fieldIndex(field);
    if (m_state != DatasetState::Browse || index < 0 || text.isEmpty())
        return false;
    stopStreaming();
    for (int r = 0; r < m_rowCount || (canFetchMore() && readRows(m_fetchSize, true) > 0); ++r) {
        if (fieldValue(rowValues(r), index).toString().startsWith(text, Qt::CaseInsensitive))
            return setCurrent(r);
    }
    return false;
}

QVariant Dataset::lookup(const QString &keyField, const QVariant &keyValue, const QString &resultField)
{
    const int keyIndex = fieldIndex(keyField);
    const int resultIndex = fieldIndex(resultField);
    if (!isOpen() || keyIndex < 0 || resultIndex < 0)
        return QVariant();
    const QString key = lookupKey(keyValue);
    if (key.isEmpty())
        return QVariant();
    stopStreaming();
    fetchAll();
    auto index = m_lookupIndex.find(keyIndex);
    if (index == m_lookupIndex.end()) {
        QHash<QString, int> rows;
        rows.reserve(m_rowCount);
        for (int r = 0; r < m_rowCount; ++r) {
            const QString k = lookupKey(fieldValue(rowValues(r), keyIndex));
            if (!k.isEmpty() && !rows.contains(k))
                rows.insert(k, r);
        }
        index = m_lookupIndex.insert(keyIndex, rows);
    }
    const auto found = index->constFind(key);
    if (found == index->constEnd())
        return QVariant();
    return fieldValue(rowValues(*found), resultIndex);
}

Dataset::Bookmark Dataset::bookmark() const
{
    Bookmark b;
    if (m_current < 0 || !isOpen())
        return b;
    b.row = m_current;
    if (const int key = fieldIndex(m_keyField); key >= 0 && key < m_dataFieldCount)
        b.key = m_streaming ? record().value(key) : rowValues(m_current)[key];
    return b;
}

bool Dataset::moveToBookmark(const Bookmark &bookmark)
{
    if (!bookmark.key.isNull() && hasField(m_keyField))
        return locate(m_keyField, bookmark.key);
    return bookmark.row >= 0 && moveTo(bookmark.row);
}

// --- Fetching -----------------------------------------------------------------------------

int Dataset::rowCount() const
{
    stopStreamingForRead();
    return int(m_rowCount);
}

bool Dataset::isFullyFetched() const
{
    stopStreamingForRead();
    return m_fullyFetched;
}

bool Dataset::canFetchMore() const
{
    stopStreamingForRead();
    return isOpen() && !m_fullyFetched && !m_changingRows;
}

int Dataset::fetchMore(int count)
{
    stopStreaming();
    return readRows(count > 0 ? count : m_fetchSize, true);
}

void Dataset::fetchAll()
{
    stopStreaming();
    while (canFetchMore() && readRows(std::max(m_fetchSize, 4096), true) > 0) {
    }
}

bool Dataset::fetchUpTo(int row)
{
    while (row >= m_rowCount && canFetchMore())
        if (readRows(std::max(m_fetchSize, int(row - m_rowCount + 1)), true) == 0)
            break;
    return row >= 0 && row < m_rowCount;
}

int Dataset::readRows(int count, bool notify)
{
    // Rows announced while others are being added or removed would land in the middle of
    // that change; the initial read of open() announces nothing and may run.
    if (!m_query || m_fullyFetched || (notify && m_changingRows))
        return 0;
    const QScopedValueRollback<bool> changing(m_changingRows, true);
    // Rows are converted into the buffer behind the visible count first, so that models
    // hear about them before rowCount() includes them.
    const qsizetype first = m_rowCount;
    int read = 0;
    while (read < count) {
        if (!stepRow())
            break;
        if (m_statement) {
            for (int i = 0; i < m_dataFieldCount; ++i)
                m_values.push_back(fromEngine(sqliteValue(m_statement, i), m_fields.at(i)));
        } else {
            for (int i = 0; i < m_dataFieldCount; ++i)
                m_values.push_back(fromEngine(m_query->value(i), m_fields.at(i)));
        }
        ++read;
    }
    if (read == 0)
        return 0;
    if (notify)
        emit rowsAboutToBeInserted(int(first), int(first) + read - 1);
    m_rowCount += read;
    invalidateLookupIndex();
    if (notify)
        emit rowsInserted(int(first), int(first) + read - 1);
    return read;
}

bool Dataset::execute(QSqlQuery &query) const
{
    for (qsizetype i = 0; i < m_boundValues.size(); ++i)
        query.bindValue(int(i), m_boundValues.at(i));
    return query.exec();
}

bool Dataset::stepRow()
{
    // The first row comes through Qt, which read it when it ran the statement (and noticed
    // an empty result); the rest straight from the statement.
    if (m_statement && m_query->at() >= 0) {
        const int step = sqlite3_step(m_statement);
        if (step == SQLITE_ROW)
            return true;
        if (step != SQLITE_DONE) {
            m_readStatus = Error{QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement))).trimmed()};
            qWarning("Dataset: reading rows failed: %s", qPrintable(m_readStatus.message()));
        }
    } else {
        if (m_query->next())
            return true;
        if (m_query->lastError().isValid()) {
            m_readStatus = Error{Database::errorText(m_query->lastError())};
            qWarning("Dataset: reading rows failed: %s", qPrintable(m_readStatus.message()));
        }
    }
    // A PostgreSQL result read forward stays whole, for a later read from its start (see
    // stopStreaming()); a SQLite statement is reset, which ends its read snapshot.
    if (m_streaming && !m_statement)
        m_fullyFetched = true;
    else
        releaseQuery();
    return false;
}

QVariant Dataset::streamedValue(int field) const
{
    if (m_streamEnded) {
        stopStreamingForRead();
        return m_streamRow[size_t(field)];
    }
    QVariant &value = m_streamRow[size_t(field)];
    quint64 &serial = m_streamRowSerial[size_t(field)];
    if (serial != m_streamSerial) {
        value = fromEngine(m_statement ? sqliteValue(m_statement, field) : m_query->value(field), m_fields.at(field));
        serial = m_streamSerial;
    }
    return value;
}

void Dataset::stopStreaming()
{
    if (!m_streaming)
        return;
    m_streaming = false;
    const int current = m_current;
    if (current < 0)
        return; // no rows: nothing was read, nothing is left to read
    m_values.clear();
    m_rowCount = 0;
    // A buffered dataset holds the first batch and every whole batch read after it.
    const int target = m_fetchSize * (current / m_fetchSize + 1);
    if (current == 0 && !m_streamEnded) {
        // Still on the first row (a list opened and then searched): nothing was left behind,
        // the query reads on from where it stands.
        m_values.reserve(size_t(m_dataFieldCount));
        for (int i = 0; i < m_dataFieldCount; ++i) {
            if (m_streamRowSerial[size_t(i)] == m_streamSerial)
                m_values.push_back(m_streamRow[size_t(i)]);
            else
                m_values.push_back(fromEngine(m_statement ? sqliteValue(m_statement, i) : m_query->value(i), m_fields.at(i)));
        }
        m_rowCount = 1;
        readRows(target - 1, false);
    } else if (m_query && !m_statement) {
        // A PostgreSQL result arrived whole: it is read again from its start.
        m_query->seek(-1);
        m_fullyFetched = false;
        readRows(target, false);
    } else {
        // A SQLite statement only steps forward: it runs again. While the first one is still
        // open it holds the connection's read snapshot, so the second reads the same rows.
        std::unique_ptr<QSqlQuery> previous = std::move(m_query);
        m_statement = nullptr;
        std::unique_ptr<QSqlQuery> query;
        if (!previous && m_prepared && m_preparedSql == m_querySql)
            query = std::move(m_prepared);
        if (!query || !execute(*query)) {
            query = std::make_unique<QSqlQuery>(m_database.connection());
            query->setForwardOnly(m_database.dialect().isSqlite());
            if (!query->prepare(m_querySql) || !execute(*query)) {
                m_readStatus = Error{Database::errorText(query->lastError())};
                query.reset();
            }
        }
        if (previous) {
            previous->finish();
            m_prepared = std::move(previous);
            m_preparedSql = m_querySql;
        }
        pendingReads().remove(&m_database, this);
        if (query) {
            m_query = std::move(query);
            m_statement = sqliteStatement(*m_query);
            m_fullyFetched = false;
            pendingReads().insert(&m_database, this);
        } else {
            m_fullyFetched = true;
        }
        readRows(target, false);
    }
    if (current >= m_rowCount) {
        // The rows read before are no longer there to be read again.
        if (m_readStatus)
            m_readStatus = Error{QStringLiteral("Az adathalmaz sorai olvasás közben megváltoztak.")};
        m_current = int(m_rowCount) - 1;
        m_eof = true;
        m_bof = m_rowCount == 0;
        return;
    }
    // A view of the current row taken while streaming reads on from the buffer's copy.
    const QVariant *values = rowValues(current);
    m_streamRow.assign(values, values + m_dataFieldCount);
}

void Dataset::releaseQuery()
{
    pendingReads().remove(&m_database, this);
    m_statement = nullptr;
    if (m_query) {
        m_query->finish();
        // SQLite keeps the statement, reset, for the next open (see open()); a PostgreSQL
        // statement that failed inside a transaction would abort it, so there only a dataset
        // that asked for it keeps its statement.
        if (m_database.dialect().isSqlite() || m_keepPrepared) {
            m_prepared = std::move(m_query);
            m_preparedSql = m_querySql;
        }
        m_query.reset();
    }
    m_fullyFetched = true;
}

void Dataset::finishPendingReads(bool includingOwn)
{
    const QList<Dataset *> datasets = pendingReads().values(&m_database);
    for (Dataset *d : datasets)
        if (d != this || includingOwn)
            d->fetchAll();
}

void Dataset::finishPendingReads(Database &database)
{
    const QList<Dataset *> datasets = pendingReads().values(&database);
    for (Dataset *d : datasets)
        d->fetchAll();
}

bool Dataset::hasPendingRead() const
{
    return pendingReads().contains(&m_database, const_cast<Dataset *>(this));
}

void Dataset::invalidateLookupIndex()
{
    m_lookupIndex.clear();
}

// --- Editing ------------------------------------------------------------------------------

Status Dataset::checkWritable() const
{
    if (!isOpen())
        return Error{kNotOpen};
    if (m_updateTable.isEmpty())
        return Error{QStringLiteral("Az adathalmaz csak olvasható.")};
    // Only declared columns are written back; without the declaration nothing would be.
    const SchemaCatalog *catalog = m_database.catalog();
    if (!isIdentifier(m_updateTable) || !catalog || !catalog->table(m_updateTable))
        return Error{QStringLiteral("A(z) %1 tábla nem szerepel az adatbázis leírásában.").arg(m_updateTable)};
    const DatasetField *key = field(m_keyField);
    if (!key || !key->isColumn)
        return Error{QStringLiteral("Az adathalmazból hiányzik a(z) %1 kulcsmező.").arg(m_keyField)};
    return Status::ok();
}

Status Dataset::edit()
{
    if (isEditing())
        return Status::ok();
    if (Status s = checkWritable(); !s)
        return s;
    if (m_current < 0)
        return Error{QStringLiteral("Nincs szerkeszthető sor.")};
    stopStreaming();
    if (m_beforeEdit)
        if (Status s = m_beforeEdit(*this); !s)
            return s;
    const QVariant *values = rowValues(m_current);
    m_editBuffer.assign(values, values + m_dataFieldCount);
    m_modified.assign(size_t(m_dataFieldCount), false);
    m_state = DatasetState::Edit;
    emit stateChanged(m_state);
    return Status::ok();
}

Status Dataset::insert()
{
    return startInsert(m_current < 0 ? 0 : m_current);
}

Status Dataset::append()
{
    return startInsert(-1);
}

Status Dataset::startInsert(int insertAt)
{
    if (isEditing())
        return Error{QStringLiteral("Az adathalmaz már szerkesztés alatt áll.")};
    if (Status s = checkWritable(); !s)
        return s;
    if (m_beforeInsert)
        if (Status s = m_beforeInsert(*this); !s)
            return s;
    stopStreaming();
    m_editBuffer.assign(size_t(m_dataFieldCount), QVariant());
    m_modified.assign(size_t(m_dataFieldCount), false);
    m_insertAt = insertAt;
    m_state = DatasetState::Insert;
    // Defaults first, so that whoever follows the state change sees them.
    if (m_onNewRecord)
        m_onNewRecord(*this);
    emit stateChanged(m_state);
    return Status::ok();
}

Status Dataset::post()
{
    if (!isEditing())
        return Error{QStringLiteral("Nincs mentendő sor.")};
    if (m_beforePost)
        if (Status s = m_beforePost(*this); !s)
            return s;
    if (!isEditing())
        return Error{QStringLiteral("Nincs mentendő sor.")};

    // This dataset's own unread rows are read first too, unless the refresh after the post
    // replaces them anyway; then they are read only if the write needs it (below).
    finishPendingReads(!m_refreshAfterPost && !m_rereadByOwner);
    if (m_state == DatasetState::Insert && m_insertAt < 0 && !m_refreshAfterPost)
        fetchAll(); // appended after the last row, which must be known
    QVariant key;
    if (Status s = write(&key); !s)
        return s;
    if (m_storingNewRow) {
        const int keyIndex = fieldIndex(m_keyField);
        m_editBuffer[keyIndex] = normalized(key, m_fields.at(keyIndex));
    }

    if (m_refreshAfterPost) {
        const int keyIndex = fieldIndex(m_keyField);
        Bookmark saved;
        saved.key = m_state == DatasetState::Insert ? normalized(key, m_fields.at(keyIndex)) : m_editBuffer[keyIndex];
        m_state = DatasetState::Browse;
        m_editBuffer.clear();
        emit stateChanged(m_state);
        if (Status s = refreshAt(saved); !s)
            return s;
    } else if (m_state == DatasetState::Edit) {
        std::copy(m_editBuffer.begin(), m_editBuffer.end(), m_values.begin() + qsizetype(m_current) * m_dataFieldCount);
        m_state = DatasetState::Browse;
        m_editBuffer.clear();
        invalidateLookupIndex();
        emit rowChanged(m_current);
        emit stateChanged(m_state);
    } else {
        const int keyIndex = fieldIndex(m_keyField);
        m_editBuffer[keyIndex] = normalized(key, m_fields.at(keyIndex));
        const int at = m_insertAt < 0 ? int(m_rowCount) : std::min(m_insertAt, int(m_rowCount));
        {
            const QScopedValueRollback<bool> changing(m_changingRows, true);
            emit rowsAboutToBeInserted(at, at);
            m_values.insert(m_values.begin() + qsizetype(at) * m_dataFieldCount,
                            std::make_move_iterator(m_editBuffer.begin()), std::make_move_iterator(m_editBuffer.end()));
            ++m_rowCount;
            m_state = DatasetState::Browse;
            m_editBuffer.clear();
            invalidateLookupIndex();
            emit rowsInserted(at, at);
        }
        m_current = at;
        m_bof = m_eof = false;
        emit currentRowChanged(at);
        emit stateChanged(m_state);
    }
    if (m_afterPost)
        return m_afterPost(*this);
    return Status::ok();
}

Status Dataset::write(QVariant *assignedKey)
{
    m_conflicted = false;
    const int keyIndex = fieldIndex(m_keyField);
    // An edited row without a key has no stored row yet: it is inserted.
    m_storingNewRow = m_state == DatasetState::Edit && keyIndex >= 0 && keyIndex < m_dataFieldCount && m_editBuffer[keyIndex].isNull();
    const bool update = m_state == DatasetState::Edit && !m_storingNewRow;
    Status s = update ? writeUpdate() : writeInsert(assignedKey);
    // An SQLite statement this dataset still reads from holds an old read snapshot, which
    // makes the write fail once another client has written; read it out and try again.
    // A row found changed by another client is not tried again: the user sees it first.
    if (!s && !m_conflicted && hasPendingRead()) {
        fetchAll();
        s = update ? writeUpdate() : writeInsert(assignedKey);
    }
    return s;
}

Status Dataset::writeUpdate()
{
    const QVariant *original = rowValues(m_current);
    const Dialect &dialect = m_database.dialect();
    QStringList assignments;
    QVariantMap parameters;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const DatasetField &f = m_fields.at(i);
        // Only what this record changed: another window may hold the same row and
        // change other columns of it.
        if (!f.isColumn || sameValue(m_editBuffer[i], original[i], Qt::CaseSensitive))
            continue;
        const QString p = QStringLiteral("p%1").arg(i);
        assignments << QStringLiteral("%1 = :%2").arg(f.name, p);
        parameters.insert(p, dialect.toDatabase(m_editBuffer[i], f.columnType));
    }
    if (assignments.isEmpty())
        return Status::ok();
    const int keyIndex = fieldIndex(m_keyField);
    parameters.insert(QStringLiteral("zkey"), dialect.toDatabase(original[keyIndex], m_fields.at(keyIndex).columnType));
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :zkey")
                            .arg(m_updateTable, assignments.join(QStringLiteral(", ")), m_fields.at(keyIndex).name);

    TransactionGuard guard(m_database);
    if (!guard)
        return guard.status();
    // Optimistic save: the row as it is now, read under the write lock (SQLite's immediate
    // transaction, PostgreSQL's FOR UPDATE), must still be the row this record was read
    // as. Otherwise another client saved it meanwhile, and writing would overwrite that
    // save or merge into a row neither save check accepted.
    if (Status s = checkRowUnchanged(parameters.value(QStringLiteral("zkey"))); !s)
        return s;
    auto result = m_database.query(sql, parameters);
    if (!result)
        return result.status();
    if (result->numRowsAffected() == 0)
        return Error{QStringLiteral("A sort közben törölték, a módosítás nem menthető.")};
    return guard.commit();
}

Status Dataset::checkRowUnchanged(const QVariant &key)
{
    const int keyIndex = fieldIndex(m_keyField);
    const QString deleted = QStringLiteral("A sort közben törölték, a módosítás nem menthető.");
    // The write lock first (SQLite's immediate transaction holds it already).
    if (m_database.dialect().isPostgres()) {
        auto locked = m_database.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :zkey FOR UPDATE")
                                           .arg(m_fields.at(keyIndex).name, m_updateTable),
                                       {{QStringLiteral("zkey"), key}});
        if (!locked)
            return locked.status();
        if (!locked.value().next()) {
            if (Status s = Database::readEnd(locked.value()); !s)
                return s;
            return Error{deleted};
        }
    }
    // The row read again through the dataset's own query, so that a column the query
    // shows through an expression (coalesce(X, 0) as X) compares like with like.
    auto row = readRowByKey(key);
    if (!row)
        return row.status();
    if (row->empty())
        return Error{deleted};
    const QVariant *original = rowValues(m_current);
    std::vector<QVariant> fresh = std::move(row).value();
    bool changed = false;
    for (int i = 0; i < m_dataFieldCount; ++i)
        if (m_fields.at(i).isColumn && !sameValue(fresh[size_t(i)], original[i], Qt::CaseSensitive))
            changed = true;
    if (!changed)
        return Status::ok();

    // The record now shows the row as saved by the other client, with what the user typed
    // over it, still in Edit: a second save writes it, after the user has seen both.
    m_conflicted = true;
    std::copy(fresh.begin(), fresh.end(), m_values.begin() + qsizetype(m_current) * m_dataFieldCount);
    QStringList shownChanged;
    for (int i = 0; i < m_dataFieldCount; ++i)
        if (!m_modified[size_t(i)] && !sameValue(m_editBuffer[size_t(i)], fresh[size_t(i)], Qt::CaseSensitive)) {
            m_editBuffer[size_t(i)] = fresh[size_t(i)];
            shownChanged << m_fields.at(i).name;
        }
    invalidateLookupIndex();
    for (const QString &name : std::as_const(shownChanged))
        emit fieldChanged(name);
    emit rowChanged(m_current);
    return Error{QStringLiteral("A sort közben egy másik felhasználó módosította, ezért a mentés nem történt meg. "
                                "Az ablak most a mentett adatokat mutatja az Ön által beírt értékekkel együtt: "
                                "ellenőrizze őket, és mentse újra.")};
}

Status Dataset::writeInsert(QVariant *assignedKey)
{
    const Dialect &dialect = m_database.dialect();
    const int keyIndex = fieldIndex(m_keyField);
    QVariantMap values;
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const DatasetField &f = m_fields.at(i);
        // Columns nobody set are left to the table's defaults (a row stored from an edit
        // takes every value it shows).
        if (!f.isColumn || (m_storingNewRow ? m_editBuffer[i].isNull() : !m_modified[i]))
            continue;
        if (i == keyIndex && m_editBuffer[i].isNull())
            continue; // the database assigns it
        values.insert(f.name, dialect.toDatabase(m_editBuffer[i], f.columnType));
    }
    TransactionGuard guard(m_database);
    if (!guard)
        return guard.status();
    auto key = m_database.insert(m_updateTable, values, m_fields.at(keyIndex).name);
    if (!key)
        return key.status();
    if (Status s = guard.commit(); !s)
        return s;
    // A key the record gives itself (a register number typed in) is the row's key as it
    // is; only a key left to the database is read back.
    *assignedKey = m_editBuffer[keyIndex].isNull() ? QVariant(*key) : m_editBuffer[keyIndex];
    return Status::ok();
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const bool wasEdit = m_state == DatasetState::Edit;
    m_state = DatasetState::Browse;
    m_editBuffer.clear();
    m_modified.clear();
    if (wasEdit)
        emit rowChanged(m_current);
    emit stateChanged(m_state);
}

Status Dataset::remove()
{
    if (isEditing())
        return Error{QStringLiteral("Szerkesztés közben a sor nem törölhető.")};
    if (Status s = checkWritable(); !s)
        return s;
    if (m_current < 0)
        return Error{QStringLiteral("Nincs törölhető sor.")};
    if (m_beforeDelete)
        if (Status s = m_beforeDelete(*this); !s)
            return s;
    stopStreaming();
    finishPendingReads(true);
    const int keyIndex = fieldIndex(m_keyField);
    const DatasetField &key = m_fields.at(keyIndex);
    {
        TransactionGuard guard(m_database);
        if (!guard)
            return guard.status();
        // A row another client deleted already is gone as asked; nothing to report.
        if (Status s = m_database.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :zkey").arg(m_updateTable, key.name),
                                          {{QStringLiteral("zkey"), m_database.dialect().toDatabase(rowValues(m_current)[keyIndex], key.columnType)}});
            !s)
            return s;
        if (Status s = guard.commit(); !s)
            return s;
    }
    const int row = m_current;
    {
        const QScopedValueRollback<bool> changing(m_changingRows, true);
        emit rowAboutToBeRemoved(row);
        const auto begin = m_values.begin() + qsizetype(row) * m_dataFieldCount;
        m_values.erase(begin, begin + m_dataFieldCount);
        --m_rowCount;
        invalidateLookupIndex();
        emit rowRemoved(row);
    }
    // The row after the deleted one takes its place; the last row when it was the last.
    m_current = std::min(row, int(m_rowCount) - 1);
    m_bof = m_eof = m_rowCount == 0;
    emit currentRowChanged(m_current);
    return Status::ok();
}

} // namespace zorvat::db
