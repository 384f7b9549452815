#pragma once

#include "ConnectionConfig.h"
#include "Dialect.h"

#include <core/Result.h>

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantMap>

#include <memory>

namespace zorvat::db {

class SchemaCatalog;

/// The one database connection of a run, with the dialect of its engine.
/// SQL passed to query/execute/scalar may hold ":Name" parameters (case-insensitive);
/// errors come back as values carrying the database's own text.
/// On SQLite, execute, scalar and insert keep the statements they prepare, by SQL text, and
/// only bind them again the next time (a loop of inserts parses its SQL once); query hands
/// its statement to the caller and prepares each time.
class Database {
public:
    explicit Database(ConnectionConfig config);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Status open();
    void close();
    bool isOpen() const;
    /// Closes, switches to another configuration (another database name) and opens.
    Status reopen(const ConnectionConfig &config);
    /// Closes and switches to another configuration; the next open() uses it.
    void setConfig(const ConnectionConfig &config);

    const ConnectionConfig &config() const { return m_config; }
    const Dialect &dialect() const { return m_dialect; }
    QSqlDatabase connection() const;
    const QString &connectionName() const { return m_connectionName; }

    /// The catalogue of declared tables (for column types), when the schema is known.
    const SchemaCatalog *catalog() const { return m_catalog; }
    void setCatalog(const SchemaCatalog *catalog) { m_catalog = catalog; }

    /// Prepares and runs SQL with named parameters; the query is positioned before the first row.
    Result<QSqlQuery> query(const QString &sql, const QVariantMap &parameters = {}) const;
    Status execute(const QString &sql, const QVariantMap &parameters = {}) const;
    /// The first column of the first row; a null QVariant when there is no row.
    Result<QVariant> scalar(const QString &sql, const QVariantMap &parameters = {}) const;
    /// Runs one SQL statement as it is, with no parameter parsing.
    Status executeRaw(const QString &sql) const;
    /// Runs a batch of statements as it is (structure-change scripts), on both engines.
    Status executeScript(const QString &sql) const;
    /// Inserts one row and returns the key the database assigned (or the one given).
    Result<qint64> insert(const QString &table, const QVariantMap &values, const QString &keyColumn = QStringLiteral("ID")) const;

    /// Transactions nest: only the outermost begin/commit reach the engine; an inner
    /// rollback makes the outer commit fail and roll back.
    Status beginTransaction();
    Status commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }

    /// The text of a Qt SQL error as the user should see it: the database's own message.
    static QString errorText(const QSqlError &error);
    /// After a loop over query.next(): an error when the rows ended because reading failed
    /// (a read error is not the end of the data).
    ///
    ///     while (q.next()) { ... }
    ///     if (Status s = Database::readEnd(q); !s) return s;
    static Status readEnd(const QSqlQuery &query);

private:
    struct KeptStatement;

    Status openConnection();
    Status endTransaction(bool commit);
    /// Runs SQL through a kept statement (SQLite) or a new one; the caller reads what it
    /// needs and finishes it.
    Result<std::shared_ptr<KeptStatement>> run(const QString &sql, const QVariantMap &parameters) const;
    void dropKeptStatements() const;

    ConnectionConfig m_config;
    Dialect m_dialect;
    QString m_connectionName;
    const SchemaCatalog *m_catalog = nullptr;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    mutable QHash<QString, std::shared_ptr<KeptStatement>> m_keptStatements;
};

/// Rolls back unless committed. Every save runs inside one.
///
///     TransactionGuard guard(db);
///     if (!guard) return guard.status();
///     ... writes ...
///     return guard.commit();
class TransactionGuard {
public:
    explicit TransactionGuard(Database &database);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    explicit operator bool() const { return m_status.isOk(); }
    const Status &status() const { return m_status; }
    Status commit();

private:
    Database &m_database;
    Status m_status;
    bool m_done = false;
};

} // namespace zorvat::db
