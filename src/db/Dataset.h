#pragma once

#include "DatasetField.h"
#include "DatasetRow.h"

#include <core/Result.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace zorvat::db {

class Database;
class NamedParameters;

/// Browse, Edit and Insert as the windows know them; Inactive while closed.
enum class DatasetState { Inactive, Browse, Edit, Insert };

/// The rows of one query with a current row, edited one record at a time and written back
/// to one table by its key. Every data-entry window and report reads through datasets.
///
/// Rows are fetched on demand: open() reads the first fetchSize() rows, moving past the
/// buffer and locate() read on, last() and fetchAll() read everything. rowCount() is the
/// number of rows read so far; it is the full count once isFullyFetched().
///
/// Editing: edit() copies the current row into an edit buffer, insert()/append() start a
/// new one (the new-record handler gives defaults), setValue() changes the buffer, post()
/// runs the before-post handler and writes: an UPDATE of the changed columns only (refused
/// when another client changed the row since it was read: the record then shows the row as
/// saved with the user's typed values over it, still in Edit, and a second post writes), an
/// INSERT that reads the database-assigned key back (or uses the key the before-post
/// handler set), inside a transaction. A refusal or a database error leaves the record in
/// Edit/Insert with the entered values, and the error comes back to the caller.
///
/// Field names are case-insensitive (PostgreSQL folds unquoted names to lower case) and
/// are exposed upper-cased. Column types come from the catalogue where the column is
/// declared (booleans and dates come back from the engines as integers and texts), else
/// from the result.
///
///     Dataset assets(db);
///     assets.setSql("select A.*, (select NEV from DT_KODOK where ID=A.DT_MUSZAKIALL_ID) as MUSZAKNEV"
///                   " from DT_AVB A where INTEZM_ID=:IntID order by AVBSZAM");
///     assets.setUpdateTable("DT_AVB");
///     assets.setParameter("IntID", institutionId);
///     assets.setOnNewRecord([=](Dataset &ds) {
///         ds.setValue("INTEZM_ID", institutionId);
///         ds.setValue("ELOTALALT", false);
///     });
///     assets.setBeforePost([](Dataset &ds) -> Status {
///         if (!ds.value("TELJFIGY").toBool() && ds.value("TELJFIGYERTEK").toDouble() >= ds.value("BRERTEK").toDouble())
///             return Error{"Elfogadott érték hiba!"};
///         return {};
///     });
///     assets.setRefreshAfterPost(true); // fresh sub-selects, the saved row current at its place
///     if (Status s = assets.open(); !s)
///         return s;
///     ...
///     if (Status s = assets.edit(); !s)
///         return s;
///     assets.setValue("ELOTALALT", true);
///     if (Status s = assets.post(); !s)
///         showError(s.message()); // still in Edit, the typed values kept
///
/// On SQLite the rows not yet read stay in an open statement, which holds the connection's
/// read snapshot. Before a write through a dataset, the other datasets on the connection
/// read their pending rows to the end; so does the writing one, unless it refreshes after
/// the post anyway (then only if the write fails on the old snapshot, and it is retried).
/// Code that writes to the database past the datasets does not get this: a long list left
/// half read keeps its snapshot until it is read out or closed.
class Dataset : public QObject {
    Q_OBJECT

public:
    /// Where the dataset will be after a reopen: the row with a key, else a row number.
    struct Bookmark {
        QVariant key;
        int row = -1;
        bool isValid() const { return !key.isNull() || row >= 0; }
    };

    using Handler = std::function<Status(Dataset &)>;
    using Calculation = std::function<QVariant(const DatasetRow &)>;

    explicit Dataset(Database &database, QObject *parent = nullptr);
    ~Dataset() override;

    Database &database() const { return m_database; }

    // --- The query ----------------------------------------------------------------------
    /// SQL with ":Name" parameters. Changing it closes the dataset.
    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    /// Names compare case-insensitively (IntID and IntId are one). A bool is sent as 0/1
    /// and a date in the engine's date form, as the columns store them. Takes effect at the
    /// next open.
    void setParameter(const QString &name, const QVariant &value);
    QVariant parameter(const QString &name) const;
    /// The table that post() and remove() write; empty: the dataset is read-only. Only
    /// fields that are declared columns of it are written. Takes effect at the next open.
    void setUpdateTable(const QString &table);
    const QString &updateTable() const { return m_updateTable; }
    /// The key column of the update table ("ID" unless set); also the bookmark.
    void setKeyField(const QString &field);
    const QString &keyField() const { return m_keyField; }
    /// Declares a field's type where neither the catalogue nor the result tells it
    /// (a sub-select that returns a date, say). Takes effect at the next open.
    void setFieldType(const QString &field, FieldType type);
    /// Rows read at open and by each fetchMore() (256 unless set).
    void setFetchSize(int rows);
    int fetchSize() const { return m_fetchSize; }
    /// After every successful post, refresh() on the saved row (before the after-post
    /// handler): what a data-entry window does after each save. Off unless set.
    void setRefreshAfterPost(bool refresh) { m_refreshAfterPost = refresh; }
    bool refreshesAfterPost() const { return m_refreshAfterPost; }
    /// The owner reads the list again after every post, after its own after-post handler (a
    /// data-entry window does): the rows not read yet are not read before the write either.
    void setRereadByOwnerAfterPost(bool reread) { m_rereadByOwner = reread; }
    /// Keeps the prepared statement when the dataset closes, so that the next open with other
    /// parameter values only binds and runs it again (a list re-read per institution, say).
    /// SQLite datasets always keep it; this makes a PostgreSQL one keep it too (off unless
    /// set: a reused statement that fails inside a transaction aborts it). Changing the SQL
    /// drops the statement.
    void setKeepPrepared(bool keep);
    bool keepsPrepared() const { return m_keepPrepared; }
    /// For a reader that walks the rows once from the first to the last and asks some of
    /// their fields (a document's list): from the next open the dataset holds only the
    /// current row, and converts a field only when it is asked (once per row). Anything that
    /// needs other rows (prior(), last(), moveTo(), locate(), lookup(), rowCount(), editing,
    /// a row() other than the current one, a value after next() found no further row) reads
    /// the rows up to the current one into the buffer first and goes on buffered until the
    /// next open, with the answers a buffered dataset gives: a PostgreSQL result is read
    /// again from its start; on SQLite the statement runs again, reading the same snapshot
    /// while the first one is still open. Item models are not told about rows read this way:
    /// a window's dataset does not read forward. A record() view shows the current row,
    /// whichever it is when the view is read. Off unless set.
    void setForwardReading(bool forward) { m_forwardReading = forward; }
    bool readsForward() const { return m_forwardReading; }

    // --- Opening -------------------------------------------------------------------------
    /// Runs the query and reads the first rows; the first row becomes current. Every
    /// parameter of the SQL must have been set.
    Status open();
    /// Closes; an unposted edit is discarded.
    void close();
    bool isOpen() const { return m_state != DatasetState::Inactive; }
    /// Runs the query again and moves back to the row that was current, found by its key;
    /// when that row is gone, to the last row. The usual step after a post, so that
    /// sub-selects and computed columns are fresh and the row is current at its new place.
    Status refresh();
    /// Runs the query again and moves to the bookmark; when it is no longer valid, to the
    /// last row.
    Status refreshAt(const Bookmark &bookmark);
    /// Reads the current row again through the dataset's own query, narrowed to its key, so
    /// that its sub-selects and computed columns are fresh without reading the list again.
    /// False, with nothing changed, when the row no longer belongs to the list or cannot be
    /// read alone: refresh() is the way then. Where the row stays is the caller's knowledge
    /// (nothing it is ordered by changed).
    bool refreshCurrentRow();
    /// While editing: the row as it is stored now becomes the base of the edit, for a
    /// window that wrote the row itself meanwhile (a generator's total, say), so that the
    /// save is not taken for another client's. What the user typed stays; the other fields
    /// show the stored values.
    Status acceptStoredRow();

    // --- Fields -------------------------------------------------------------------------
    /// Adds a field computed from the row at every read; keep it cheap. Stays across reopens.
    void addCalculatedField(const QString &name, FieldType type, Calculation calculation);
    /// Adds a field showing the value of resultField in the row of source whose
    /// sourceKeyField equals this row's keyField (texts compare case-insensitively).
    /// The source is read to the end when first looked into.
    void addLookupField(const QString &name, const QString &keyField, Dataset &source,
                        const QString &sourceKeyField, const QString &resultField,
                        FieldType type = FieldType::Text);
    const QList<DatasetField> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    /// The index of a field, -1 when there is none.
    int fieldIndex(const QString &name) const;
    /// The field's description; nullptr when there is none.
    const DatasetField *field(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // --- Current record -----------------------------------------------------------------
    /// The value of a field in the current record (the edit buffer while editing); a null
    /// QVariant when the field is NULL, when there is no current row, or the name is unknown.
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    /// Changes a field of the edit buffer (Edit or Insert state only). The value is
    /// converted to the field's type; a null QVariant makes it NULL. False, with a warning,
    /// when the dataset is not editing, the name is unknown, the field is calculated or the
    /// value does not convert.
    bool setValue(const QString &field, const QVariant &value);
    /// The current record as a row view (the edit buffer while editing).
    DatasetRow record() const;
    /// A buffered row (the edit buffer for the current row while in Edit state).
    DatasetRow row(int row) const;
    /// A field of a buffered row, as row(row).value(field) but by index.
    QVariant valueAt(int row, int field) const;

    // --- Moving ---------------------------------------------------------------------------
    // Movement works in Browse state only (the row cannot change while it is edited).
    int currentRow() const { return m_current; }
    int rowCount() const;
    bool isEmpty() const { return m_rowCount == 0; }
    /// True after next() found no further row, or when there are no rows.
    bool eof() const { return m_eof; }
    /// True after prior() found no earlier row, after first(), or when there are no rows.
    bool bof() const { return m_bof; }
    bool first();
    bool next();
    bool prior();
    /// Reads every row and moves to the last one.
    bool last();
    /// Moves to a row, reading on as far as needed.
    bool moveTo(int row);
    /// Moves to the first row whose field equals the value (null matches null); reads on
    /// as far as needed. The current row stays when none matches.
    bool locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    /// Moves to the first row whose field, as text, starts with the text (case-insensitive;
    /// incremental search of the grids); reads on as far as needed. False when none does.
    bool locatePrefix(const QString &field, const QString &text);
    /// The value of resultField in the first row whose keyField equals keyValue (texts
    /// compare case-insensitively), without moving; reads every row.
    QVariant lookup(const QString &keyField, const QVariant &keyValue, const QString &resultField);
    Bookmark bookmark() const;
    bool moveToBookmark(const Bookmark &bookmark);

    // --- Fetching -------------------------------------------------------------------------
    bool isFullyFetched() const;
    bool canFetchMore() const;
    /// Reads up to count more rows (fetchSize() when 0); returns how many were read.
    int fetchMore(int count = 0);
    void fetchAll();
    /// The error that stopped reading rows, if any (the rows read before it stay).
    const Status &readStatus() const { return m_readStatus; }
    /// Reads out every dataset of the connection that still holds unread rows: what a write
    /// of the caller's own (its own transaction, a statement past the datasets) does first,
    /// so that no open statement holds an old read snapshot of the connection.
    static void finishPendingReads(Database &database);

    // --- Editing --------------------------------------------------------------------------
    DatasetState state() const { return m_state; }
    bool isEditing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }
    bool isReadOnly() const { return m_updateTable.isEmpty(); }
    /// Starts editing the current row (after the before-edit handler agrees).
    Status edit();
    /// Starts a new record that will be placed before the current row.
    Status insert();
    /// Starts a new record that will be placed after the last row.
    Status append();
    /// Validates (before-post handler), writes, and returns to Browse on the saved row
    /// (refreshed when setRefreshAfterPost() is on); then runs the after-post handler and
    /// returns its result. An error after the write (the refresh's, the handler's) comes
    /// back too, the row being saved and the dataset in Browse.
    ///
    /// An edited row whose key is empty has no stored row yet (a row of an outer join: a
    /// catalogue line the institution has no values for): its save inserts it, with every
    /// non-empty column of the record, and the row gets the key the database assigned.
    Status post();
    /// Discards the edit buffer and returns to Browse.
    void cancel();
    /// Deletes the current row (after the before-delete handler agrees).
    Status remove();
    /// True when the field was changed in the edit buffer (Edit) or set (Insert).
    bool isModified(const QString &field) const;

    // --- Handlers (one each, set by the owner; a refusing Status stops the operation) ----
    void setBeforeEdit(Handler handler) { m_beforeEdit = std::move(handler); }
    void setBeforeInsert(Handler handler) { m_beforeInsert = std::move(handler); }
    /// Gives a new record its defaults; runs in Insert state.
    void setOnNewRecord(std::function<void(Dataset &)> handler) { m_onNewRecord = std::move(handler); }
    /// Validates the record and may complete it (a program-assigned key, say).
    void setBeforePost(Handler handler) { m_beforePost = std::move(handler); }
    /// Runs after a successful write, in Browse state; its error is post()'s result.
    void setAfterPost(Handler handler) { m_afterPost = std::move(handler); }
    void setBeforeDelete(Handler handler) { m_beforeDelete = std::move(handler); }

signals:
    // For windows.
    void stateChanged(zorvat::db::DatasetState state);
    /// After the current row changed (a move, an open, a post of a new row, a delete).
    void currentRowChanged(int row);
    /// A field of the edit buffer changed.
    void fieldChanged(const QString &field);

    // For item models: the same protocol as QAbstractItemModel's.
    void aboutToBeReset();
    void wasReset();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    /// The shown values of a row changed (an edit in progress, a post, a cancel).
    void rowChanged(int row);

private:
    struct CalculatedDefinition {
        DatasetField field;
        Calculation calculation;
    };

    const QVariant *rowValues(int row) const { return m_values.data() + qsizetype(row) * m_dataFieldCount; }
    QVariant fieldValue(const QVariant *values, int field) const;
    QVariant fromEngine(const QVariant &value, const DatasetField &field) const;
    QVariant normalized(const QVariant &value, const DatasetField &field, bool *ok = nullptr) const;
    bool sameValue(const QVariant &a, const QVariant &b, Qt::CaseSensitivity cs) const;
    void buildFields(const QSqlRecord &record);
    void appendCalculatedField(const DatasetField &field, Calculation calculation);
    bool setCurrent(int row);
    bool fetchUpTo(int row);
    int readRows(int count, bool notify);
    bool execute(QSqlQuery &query) const;
    bool stepRow();
    QVariant streamedValue(int field) const;
    void stopStreaming();
    /// For the const readers: the buffered rows are what a buffered dataset would hold.
    void stopStreamingForRead() const
    {
        if (m_streaming)
            const_cast<Dataset *>(this)->stopStreaming();
    }
    Status startInsert(int insertAt);
    Status writeUpdate();
    Status writeInsert(QVariant *assignedKey);
    Status checkRowUnchanged(const QVariant &key);
    /// The row of `key` as the dataset's own query gives it (an empty vector when the
    /// query gives no row or several); `key` as the engine holds it.
    Result<std::vector<QVariant>> readRowByKey(const QVariant &key);
    Status checkWritable() const;
    void finishPendingReads(bool includingOwn);
    bool hasPendingRead() const;
    Status write(QVariant *assignedKey);
    void releaseQuery();
    void invalidateLookupIndex();
    friend class DatasetRow;

    Database &m_database;
    QString m_sql;
    std::unique_ptr<NamedParameters> m_parsedSql; // m_sql's placeholders, parsed at the first open
    QVariantMap m_parameters;
    QString m_updateTable;
    QString m_keyField = QStringLiteral("ID");
    QHash<QString, FieldType> m_declaredTypes; // upper-case name -> type
    int m_fetchSize = 256;
    bool m_refreshAfterPost = false;
    bool m_rereadByOwner = false;
    bool m_conflicted = false; // the last write found the row changed by another client
    bool m_storingNewRow = false; // the last write inserted an edited row that had no stored row

    DatasetState m_state = DatasetState::Inactive;
    std::unique_ptr<QSqlQuery> m_query;
    bool m_keepPrepared = false; // also on PostgreSQL (see setKeepPrepared())
    // A SQLite query's statement, read directly after its first row (see readRows()).
    sqlite3_stmt *m_statement = nullptr;
    QString m_querySql; // the positional SQL of m_query
    QVariantList m_boundValues; // its parameter values, as the engine takes them
    // The statement of the last open, reset, kept for the next open on the same SQL.
    std::unique_ptr<QSqlQuery> m_prepared;
    QString m_preparedSql;
    bool m_fullyFetched = true;
    Status m_readStatus;
    // Set while rows are being added or removed: whoever hears of the change (a model, a
    // view) must not start reading more rows in the middle of it.
    bool m_changingRows = false;
    QList<DatasetField> m_fields;
    QHash<QString, int> m_fieldIndex; // upper-case name -> index
    int m_dataFieldCount = 0;
    QList<CalculatedDefinition> m_calculated; // kept across reopens
    QHash<int, Calculation> m_calculations; // field index -> calculation
    // The columns m_fields were built from: a reopen giving the same columns keeps them
    // (a list re-targeted per row of another is opened thousands of times).
    QSqlRecord m_fieldsRecord;
    const void *m_fieldsCatalog = nullptr;
    bool m_fieldsBuilt = false;

    std::vector<QVariant> m_values; // m_rowCount rows of m_dataFieldCount values

    // Forward reading (see setForwardReading()): while streaming, m_values is empty, the
    // query stands on the current row, m_rowCount is the number of rows read so far, and the
    // fields asked on the current row are kept in m_streamRow (valid where m_streamRowSerial
    // equals m_streamSerial, which each step moves on).
    bool m_forwardReading = false;
    bool m_streaming = false;
    bool m_streamEnded = false; // stepped past the last row: the current row is no longer readable
    mutable std::vector<QVariant> m_streamRow;
    mutable std::vector<quint64> m_streamRowSerial;
    quint64 m_streamSerial = 0;
    qsizetype m_rowCount = 0;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;

    std::vector<QVariant> m_editBuffer;
    std::vector<bool> m_modified;
    int m_insertAt = -1; // Insert state: the row the new record takes; -1 appends

    // Key value (normalised text) -> row, per key field, built by lookup().
    QHash<int, QHash<QString, int>> m_lookupIndex;

    Handler m_beforeEdit;
    Handler m_beforeInsert;
    std::function<void(Dataset &)> m_onNewRecord;
    Handler m_beforePost;
    Handler m_afterPost;
    Handler m_beforeDelete;
};

} // namespace zorvat::db

Q_DECLARE_METATYPE(zorvat::db::DatasetState)
