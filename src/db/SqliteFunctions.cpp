/*
 * Bridges Qt's SQLite connections to the SQLite C API. It takes the raw sqlite3 handle from the Qt
 * driver and uses it to register SQL functions and a collation, restrict a connection, run
 * multi-statement scripts and copy a database to a file. The text callbacks return NULL for NULL
 * input and hand SQLite a copy of their UTF-8 result. Failures come back as an Error holding
 * SQLite's message, or a fixed text when no handle is available.
 */
#include "SqliteFunctions.h"

#include "HungarianCollation.h"

#include <core/Formats.h>

#include <QDateTime>
#include <QFile>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>


namespace zorvat::db {

namespace {

void formatFloatFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // A NULL value, or a call with another argument count, yields NULL. A NULL pattern is
    // formatted as an empty one.
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const double value = sqlite3_value_double(argv[0]);
    const auto *patternText = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const QByteArray out = formats::formatFloat(value, QString::fromUtf8(patternText ? patternText : "")).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since out is freed when the function returns.
    sqlite3_result_text(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void lenFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    QString s = QString::fromUtf8(text ? text : "");
    // Only spaces are trimmed, and only at the end: "ab  " gives 2 and "  ab" gives 4. The count
    // is in QString UTF-16 units, not bytes, so a two-byte accented letter counts once.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    sqlite3_result_int(context, int(s.size()));
}

void getdateFunction(sqlite3_context *context, int, sqlite3_value **)
{
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    sqlite3_result_text(context, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

// upper() of every letter, not only of the ASCII ones, as PostgreSQL's upper() in a
// UTF-8 database.
void upperFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray out = QString::fromUtf8(text ? text : "").toUpper().toUtf8();
    sqlite3_result_text(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// Reorders SQLite's (length, pointer) pairs into the (pointer, length) order that
// compareHungarianUtf8 takes.
int hungarianCollation(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    return compareHungarianUtf8(left, leftLength, right, rightLength);
}

} // namespace

Status registerSqliteFunctions(QSqlDatabase &database)
{
    const QVariant handle = database.driver()->handle();
    // The Qt SQLite driver exposes its connection as a QVariant of type sqlite3*, and any other
    // type name fails here.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return Error{QStringLiteral("Az SQLite kapcsolat belső azonosítója nem érhető el.")};
    sqlite3 *db = *static_cast<sqlite3 *const *>(handle.data());
    if (!db)
        return Error{QStringLiteral("Az SQLite kapcsolat nincs megnyitva.")};
    // The deterministic flag lets SQLite reuse a result for equal arguments and use the function
    // in indexes. getdate goes without it because its result changes between calls.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function_v2(db, "FormatFloat", 2, flags, nullptr, formatFloatFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "len", 1, flags, nullptr, lenFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "getdate", 0, SQLITE_UTF8, nullptr, getdateFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, upperFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "hu", SQLITE_UTF8, nullptr, hungarianCollation, nullptr);
    // Registration stops at the first failure, and the functions registered before it stay.
    if (rc != SQLITE_OK)
        return Error{QString::fromUtf8(sqlite3_errmsg(db))};
    return Status::ok();
}

namespace {
// Returns nullptr both for a non-SQLite driver and for a null handle, so callers report either
// case as a connection that is not open.
sqlite3 *sqliteHandle(QSqlDatabase &database)
{
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}
} // namespace

Status makeSqliteDefensive(QSqlDatabase &database)
{
    sqlite3 *db = sqliteHandle(database);
    if (!db)
        return Error{QStringLiteral("Az SQLite kapcsolat nincs megnyitva.")};
    // Each option is set only if the previous one succeeded. Defensive mode blocks SQL features
    // that could deliberately corrupt the file. The untrusted schema keeps schema-defined SQL from
    // calling functions not marked innocuous, and triggers and views are switched off outright.
    int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    if (rc != SQLITE_OK)
        return Error{QString::fromUtf8(sqlite3_errmsg(db))};
    // Caps a string or blob at 256 MiB and an SQL text at 1,000,000 bytes. An attachment limit of
    // 0 makes every ATTACH fail.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 256 * 1024 * 1024);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1000000);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    // From here on, every write statement on this connection fails.
    if (sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Error{QString::fromUtf8(sqlite3_errmsg(db))};
    return Status::ok();
}

Status executeSqliteScript(QSqlDatabase &database, const QString &sql)
{
    sqlite3 *db = sqliteHandle(database);
    if (!db)
        return Error{QStringLiteral("Az SQLite kapcsolat nincs megnyitva.")};
    char *message = nullptr;
    const QByteArray text = sql.toUtf8();
    // sqlite3_exec runs the statements one after another and stops at the first failing one. The
    // statements before it stay applied unless an enclosing transaction is undone.
    if (sqlite3_exec(db, text.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        // The message is allocated by SQLite and must be released with sqlite3_free, which accepts
        // null.
        sqlite3_free(message);
        return Error{error};
    }
    return Status::ok();
}

Status backupSqliteDatabase(QSqlDatabase &source, const QString &targetFile)
{
    sqlite3 *from = sqliteHandle(source);
    if (!from)
        return Error{QStringLiteral("Az SQLite kapcsolat nincs megnyitva.")};
    sqlite3 *to = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(targetFile).constData(), &to,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString error;
    if (rc == SQLITE_OK) {
        // One step copies every page under one read transaction of the source: a
        // consistent moment, while other connections go on writing (WAL).
        if (sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main")) {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            // A -1 step copies every page and returns SQLITE_DONE on success, and then the finish
            // code becomes the result. Any other step code, such as SQLITE_BUSY, is kept.
            if (rc == SQLITE_DONE)
                rc = finished;
        } else {
            // A failed backup_init leaves its error on the destination connection.
            rc = sqlite3_errcode(to);
        }
    }
    // The copy carries the source's WAL flag; a backup is one self-contained file.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(to, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        error = QString::fromUtf8(to ? sqlite3_errmsg(to) : sqlite3_errstr(rc));
    // Runs on every path; closing a null handle does nothing.
    sqlite3_close_v2(to);
    if (!error.isEmpty())
        return Error{error};
    return Status::ok();
}

} // namespace zorvat::db
