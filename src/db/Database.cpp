/*
 * Wraps one named Qt SQL connection to SQLite or PostgreSQL. Opening applies each engine's
 * options, and every query turns named parameters into positional ones through NamedParameters. On
 * SQLite, prepared statements are cached by their SQL text and reused; on PostgreSQL each run
 * prepares its own. Transactions nest by counting, so only the outermost begin, commit or rollback
 * reaches the server, and a failed inner level makes the outer commit roll back. TransactionGuard
 * pairs one begin with a rollback on destruction unless commit() was called.
 */
#include "Database.h"

#include "NamedParameters.h"
#include "SqliteFunctions.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

namespace zorvat::db {

namespace {
// Statements kept per connection; past this many (SQL built with values in its text) they
// are all dropped and kept anew.
constexpr qsizetype kMaxKeptStatements = 200;

// The atomic counter is shared by all instances and starts at 0, so the first name is "zorvat-1".
// No two Database objects register the same name.
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("zorvat-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}
} // namespace

// The parsed form and the query live together, so a cached statement can be bound and run again
// without parsing. Forward-only stops the driver from keeping already-read rows.
struct Database::KeptStatement {
    explicit KeptStatement(const QString &sql, const QSqlDatabase &db) : parsed(sql), query(db) { query.setForwardOnly(true); }
    NamedParameters parsed;
    QSqlQuery query;
};

Database::Database(ConnectionConfig config)
    : m_config(std::move(config)), m_dialect(m_config.driver), m_connectionName(nextConnectionName())
{
}

// close() runs first to drop cached queries and close the connection, and only then is the name
// removed from Qt's registry.
Database::~Database()
{
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    // The false argument looks the connection up without opening it, so a closed connection stays
    // closed.
    return QSqlDatabase::database(m_connectionName, false);
}

bool Database::isOpen() const
{
    // contains is checked first because setConfig may have removed the name from the registry.
    return QSqlDatabase::contains(m_connectionName) && connection().isOpen();
}

QString Database::errorText(const QSqlError &error)
{
    // The server's own message is preferred, then Qt's combined text, then the driver's text. The
    // result is empty only if all three are.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

// For use after a read loop: next() returning false does not tell the end of the rows from a
// failure, so lastError decides.
Status Database::readEnd(const QSqlQuery &query)
{
    if (query.lastError().isValid())
        return Error{QStringLiteral("Az adatok olvasása megszakadt: %1").arg(errorText(query.lastError()))};
    return Status::ok();
}

Status Database::open()
{
    if (isOpen())
        return Status::ok();
    return openConnection();
}

Status Database::openConnection()
{
    // A registered connection is reused, and a new one is registered only after setConfig removed
    // it or on the first open.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(m_dialect.qtDriverName(), m_connectionName);
    if (!db.isValid())
        return Error{QStringLiteral("A(z) %1 adatbázis-meghajtó nem érhető el.").arg(m_dialect.qtDriverName())};

    if (m_dialect.isSqlite()) {
        // The folder is created first, since SQLite creates the file but not its directories.
        QDir().mkpath(QFileInfo(m_config.sqliteFile).absolutePath());
        db.setDatabaseName(m_config.sqliteFile);
        // The busy time-out is given in milliseconds. The default 5 seconds gives
        // QSQLITE_BUSY_TIMEOUT=5000.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_config.connectTimeoutSeconds * 1000);
        if (m_config.readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
    } else {
        // The name is lower-cased, so the default "ZRV2011" opens database zrv2011.
        db.setDatabaseName(m_config.databaseName.toLower());
        if (!m_config.host.isEmpty())
            db.setHostName(m_config.host);
        db.setPort(m_config.port);
        if (!m_config.operatingSystemAuthentication) {
            db.setUserName(m_config.userName);
            db.setPassword(m_config.password);
        } else {
            // The credentials are cleared explicitly, since a reused registered connection would
            // otherwise keep the earlier ones.
            db.setUserName(QString());
            db.setPassword(QString());
        }
        QString options = QStringLiteral("connect_timeout=%1").arg(m_config.connectTimeoutSeconds);
        if (!m_config.sslMode.isEmpty()) {
            // The value becomes part of libpq's connection string: only its own words pass.
            static const QStringList modes{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                           QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
            // The comparison is exact. fromSettings has already trimmed and lower-cased the value,
            // so " Require" arrives as "require" and passes.
            if (!modes.contains(m_config.sslMode))
                return Error{QStringLiteral("Hibás SSLMODE beállítás: %1 (lehet: %2)").arg(m_config.sslMode, modes.join(QStringLiteral(", ")))};
            options += QStringLiteral(";sslmode=") + m_config.sslMode;
        }
        db.setConnectOptions(options);
    }
    if (!db.open())
        return Error{errorText(db.lastError())};

    if (m_dialect.isSqlite() && m_config.readOnly) {
        // A file from outside: its views, triggers and schema functions are not trusted,
        // and it is not switched to WAL (which would write to it).
        if (Status s = makeSqliteDefensive(db); !s) {
            db.close();
            return s;
        }
    } else if (m_dialect.isSqlite()) {
        if (Status s = registerSqliteFunctions(db); !s)
            return s;
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    } else {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET client_min_messages TO warning"));
        if (!m_config.searchPath.isEmpty()
            && !q.exec(QStringLiteral("SET search_path TO %1").arg(m_config.searchPath)))
            return Error{errorText(q.lastError())};
    }
    // A fresh connection has no open transaction, so the nesting counters restart at zero.
    m_transactionDepth = 0;
    m_rollbackOnly = false;
    return Status::ok();
}

void Database::close()
{
    dropKeptStatements();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    m_transactionDepth = 0;
    m_rollbackOnly = false;
}

void Database::setConfig(const ConnectionConfig &config)
{
    close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    m_config = config;
    m_dialect = Dialect(config.driver);
}

Status Database::reopen(const ConnectionConfig &config)
{
    setConfig(config);
    return openConnection();
}

// Not cached. Each call parses and prepares anew, then hands the executed query to the caller for
// reading.
Result<QSqlQuery> Database::query(const QString &sql, const QVariantMap &parameters) const
{
    if (!isOpen())
        return Error{QStringLiteral("Nincs kapcsolat az adatbázissal.")};
    const NamedParameters parsed(sql);
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(parsed.positionalSql()))
        return Error{errorText(q.lastError())};
    const QVariantList values = parsed.bindValues(parameters);
    // bindValues returns values in placeholder order, so position i matches the i-th "?" in
    // positionalSql.
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values.at(i));
    if (!q.exec())
        return Error{errorText(q.lastError())};
    return q;
}

Result<std::shared_ptr<Database::KeptStatement>> Database::run(const QString &sql, const QVariantMap &parameters) const
{
    if (!isOpen())
        return Error{QStringLiteral("Nincs kapcsolat az adatbázissal.")};
    // A PostgreSQL statement is prepared on the server; there each run prepares its own.
    const bool keep = m_dialect.isSqlite();
    // The cache is keyed by the full SQL text, so statements differing only in literal values are
    // cached separately.
    std::shared_ptr<KeptStatement> statement = keep ? m_keptStatements.value(sql) : nullptr;
    if (!statement) {
        statement = std::make_shared<KeptStatement>(sql, connection());
        if (!statement->query.prepare(statement->parsed.positionalSql()))
            return Error{errorText(statement->query.lastError())};
        if (keep) {
            // With 200 entries cached, the whole cache is emptied before the new one is added, so
            // the 201st distinct text leaves exactly one entry. A statement already handed out
            // stays valid through its shared_ptr.
            if (m_keptStatements.size() >= kMaxKeptStatements)
                dropKeptStatements();
            m_keptStatements.insert(sql, statement);
        }
    }
    const QVariantList values = statement->parsed.bindValues(parameters);
    for (qsizetype i = 0; i < values.size(); ++i)
        statement->query.bindValue(int(i), values.at(i));
    if (!statement->query.exec()) {
        const QString message = errorText(statement->query.lastError());
        // finish() releases the failed result, so the cached query starts clean when the same SQL
        // runs again.
        statement->query.finish();
        return Error{message};
    }
    // The statement is returned positioned before its first row, and the caller must finish() it,
    // as execute and scalar do.
    return statement;
}

void Database::dropKeptStatements() const
{
    m_keptStatements.clear();
}

Status Database::execute(const QString &sql, const QVariantMap &parameters) const
{
    auto statement = run(sql, parameters);
    if (!statement)
        return statement.error();
    (*statement)->query.finish();
    return Status::ok();
}

Result<QVariant> Database::scalar(const QString &sql, const QVariantMap &parameters) const
{
    auto statement = run(sql, parameters);
    if (!statement)
        return statement.error();
    QSqlQuery &query = (*statement)->query;
    QVariant value; // null when there is no row
    if (query.next())
        value = query.value(0);
    // finish() frees the result even when rows remain, so the cached statement can be rerun.
    query.finish();
    return value;
}

Status Database::executeRaw(const QString &sql) const
{
    if (!isOpen())
        return Error{QStringLiteral("Nincs kapcsolat az adatbázissal.")};
    QSqlQuery q(connection());
    // Runs the text unprepared and without parameters, exactly as given.
    if (!q.exec(sql))
        return Error{errorText(q.lastError())};
    return Status::ok();
}

Status Database::executeScript(const QString &sql) const
{
    if (!isOpen())
        return Error{QStringLiteral("Nincs kapcsolat az adatbázissal.")};
    // The SQLite path hands the whole script to executeSqliteScript, while PostgreSQL takes the
    // text in a single exec.
    if (m_dialect.isSqlite()) {
        QSqlDatabase db = connection();
        return executeSqliteScript(db, sql);
    }
    return executeRaw(sql);
}

Result<qint64> Database::insert(const QString &table, const QVariantMap &values, const QString &keyColumn) const
{
    QStringList columns;
    QStringList placeholders;
    QVariantMap params;
    int n = 0;
    // Column names come from the map keys and go into the SQL text. Values are bound as :p0, :p1,
    // … in the map's sorted key order. {NEV:"x", TELEFON:"y"} yields INSERT INTO t (NEV, TELEFON)
    // VALUES (:p0, :p1).
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        columns << it.key();
        const QString p = QStringLiteral("p%1").arg(n++);
        placeholders << QLatin1Char(':') + p;
        params.insert(p, it.value());
    }
    QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
    // RETURNING makes the insert yield one row whose first column scalar() reads as the new key.
    sql += QStringLiteral(" RETURNING ") + keyColumn;
    auto key = scalar(sql, params);
    if (!key)
        return key.error();
    // toLongLong turns a null key into 0.
    return key->toLongLong();
}

Status Database::beginTransaction()
{
    // Only the outermost level sends BEGIN, and it clears any earlier rollback-only mark.
    if (m_transactionDepth == 0) {
        // On SQLite, IMMEDIATE takes the write lock at once (waiting for the busy time-out),
        // so a value read inside the transaction cannot go stale before the write.
        QSqlQuery q(connection());
        if (!q.exec(m_dialect.isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
            return Error{errorText(q.lastError())};
        m_rollbackOnly = false;
    }
    ++m_transactionDepth;
    return Status::ok();
}

Status Database::commit()
{
    // A commit with no open transaction succeeds without doing anything.
    if (m_transactionDepth == 0)
        return Status::ok();
    // An inner commit only lowers the depth. For example, at depth 2 commit leaves depth 1 and
    // nothing is sent.
    if (--m_transactionDepth > 0)
        return Status::ok();
    // An inner level rolled back earlier, so the outermost commit becomes a ROLLBACK and reports
    // failure.
    if (m_rollbackOnly) {
        endTransaction(false);
        m_rollbackOnly = false;
        return Error{QStringLiteral("A műveletet visszavontuk, mert egy része nem sikerült.")};
    }
    // If COMMIT fails, a ROLLBACK is attempted so the connection does not stay inside a
    // transaction, and the COMMIT error is returned.
    if (Status s = endTransaction(true); !s) {
        endTransaction(false);
        return s;
    }
    return Status::ok();
}

void Database::rollback()
{
    if (m_transactionDepth == 0)
        return;
    // An inner rollback cannot undo only its own part, so it marks the whole transaction
    // rollback-only.
    if (--m_transactionDepth > 0) {
        m_rollbackOnly = true;
        return;
    }
    endTransaction(false);
    m_rollbackOnly = false;
}

Status Database::endTransaction(bool commit)
{
    QSqlQuery q(connection());
    if (!q.exec(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")))
        return Error{errorText(q.lastError())};
    return Status::ok();
}

TransactionGuard::TransactionGuard(Database &database) : m_database(database)
{
    m_status = m_database.beginTransaction();
    // If the begin failed, m_done stops the destructor from rolling back a level that was never
    // opened.
    m_done = !m_status.isOk();
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done)
        m_database.rollback();
}

Status TransactionGuard::commit()
{
    // A second commit reports that the transaction has already ended, while a failed begin returns
    // its own error.
    if (m_done)
        return m_status.isOk() ? Error{QStringLiteral("A tranzakció már lezárult.")} : m_status;
    m_done = true;
    return m_database.commit();
}

} // namespace zorvat::db
