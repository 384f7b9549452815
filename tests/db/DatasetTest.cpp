/*
 * Exercises Dataset: a cursor over one parameterised SQL query that reads rows in batches, or
 * keeps only the current one in forward reading, and writes changes back through a declared update
 * table. Most tests use tetel(), which gives one institution's XT_TETEL rows ordered by AVBSZAM
 * plus a KODNEV sub-select that is no table column. The dataset moves between Inactive, Browse,
 * Edit and Insert. edit, insert and append start a record, post writes it through the before-post
 * and after-post handlers, cancel drops it, and moves are refused while a record is open. The
 * tests cover typed values, parameters, errors, batch reading, writes that conflict with another
 * connection, refreshing and repositioning, calculated and lookup fields, signals, and forward
 * reading that must answer like buffered reading.
 */
#include "DatasetTestSchema.h"

#include <db/Dataset.h>

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <functional>

using namespace zorvat;
using namespace zorvat::db;

namespace {

// Four rows of which the third fails to compute (an integer overflow) after two good ones.
QString rowsFailingAtTheThird()
{
    // The literal is the largest 64-bit integer; subtracting 1 from its negation gives the
    // smallest, whose absolute value does not fit in 64 bits. Rows with X below 3 yield Y = X, so
    // rows 1 and 2 compute, and row 3 is the first where abs fails.
    return QStringLiteral("select X, case when X < 3 then X else abs(-9223372036854775807 - 1) end as Y from "
                          "(select 1 as X union all select 2 union all select 3 union all select 4) t");
}

// KODNEV comes from a correlated sub-select, so it is a dataset field but not a column of
// XT_TETEL; tests use it for fields that are read but never written.
const QString kTetelSql = QStringLiteral("select T.*, (select NEV from XT_KOD where ID=T.KOD_ID) as KODNEV "
                                         "from XT_TETEL T where INTEZM_ID=:IntID order by AVBSZAM");

class DatasetTest : public test::DatabaseTest {
protected:
    const SchemaCatalog *catalog() const override { return &test::datasetTestCatalog(); }

    // The parameter is the engine the suite runs on. Tests that match database error text choose
    // the expected wording by it.
    bool isPostgres() const { return GetParam() == test::Engine::Postgres; }

    /// The institution's XT_TETEL rows, editable.
    std::unique_ptr<Dataset> tetel(int institution = 1, int fetchSize = 256)
    {
        // No new-record handler is set here, so each test that appends sets INTEZM_ID itself or
        // installs its own handler.
        auto ds = std::make_unique<Dataset>(db());
        ds->setSql(kTetelSql);
        ds->setUpdateTable(QStringLiteral("XT_TETEL"));
        ds->setParameter(QStringLiteral("IntID"), institution);
        ds->setFetchSize(fetchSize);
        return ds;
    }

};

// --- Opening, types, parameters -------------------------------------------------------------

TEST_P(DatasetTest, FieldsAreTypedFromTheCatalogueAndNamedUpperCase)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 1));
    auto ds = tetel();
    ASSERT_OK(ds->open());
    // Names are looked up in mixed case, and every field's stored name is upper case. Types come
    // from the catalogue, so ELOTALALT is Bool though it is stored as 0/1. KODNEV, from the
    // sub-select, is the field marked as not a column.
    const struct {
        const char *name;
        FieldType type;
        bool column;
    } cases[] = {
        {"id", FieldType::Integer, true},        {"INTEZM_ID", FieldType::Integer, true},
        {"Nev", FieldType::Text, true},          {"BRERTEK", FieldType::Float, true},
        {"ELOTALALT", FieldType::Bool, true},    {"AKTDAT", FieldType::DateTime, true},
        {"KODNEV", FieldType::Text, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DatasetField *f = ds->field(QString::fromLatin1(c.name));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->name, QString::fromLatin1(c.name).toUpper());
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->isColumn, c.column);
    }
    // The value arrives as a Bool variant, not as the stored integer.
    EXPECT_EQ(ds->value(QStringLiteral("elotalalt")).typeId(), QMetaType::Bool);
    EXPECT_EQ(ds->value(QStringLiteral("NEV")).toString(), QStringLiteral("Eszköz 1"));
    // An unknown field name gives nullptr rather than an error.
    EXPECT_EQ(ds->field(QStringLiteral("NINCS")), nullptr);
}

TEST_P(DatasetTest, ValuesRoundTripWithNullKeptApartFromZeroAndEmptyText)
{
    // Each case appends one row with one field set. After a reopen, null must come back null,
    // apart from 0, 0.0, empty text and false, and a non-null value must keep its variant type, so
    // a QDate stays a QDate and a QDateTime keeps its time.
    const struct {
        const char *field;
        QVariant value;
    } cases[] = {
        {"DARAB", QVariant()},
        {"DARAB", 0},
        {"DARAB", -7},
        {"BRERTEK", 0.0},
        {"BRERTEK", 1234567.25},
        {"MEGJ", QVariant()},
        {"MEGJ", QStringLiteral("")},
        {"MEGJ", QStringLiteral("árvíztűrő tükörfúrógép")},
        {"ELOTALALT", QVariant()},
        {"ELOTALALT", true},
        {"ELOTALALT", false},
        {"AKTDAT", QVariant()},
        {"AKTDAT", QDate(2011, 3, 5)},
        {"AKTDAT", QDateTime(QDate(2011, 3, 5), QTime(14, 30, 15))},
    };
    auto ds = tetel();
    ASSERT_OK(ds->open());
    QList<QVariant> ids;
    for (const auto &c : cases) {
        ASSERT_OK(ds->append());
        // INTEZM_ID 1 keeps the row inside the :IntID result, so it is found again after the
        // reopen.
        ASSERT_TRUE(ds->setValue(QStringLiteral("INTEZM_ID"), 1));
        ASSERT_TRUE(ds->setValue(QString::fromLatin1(c.field), c.value));
        ASSERT_OK(ds->post());
        // post reads back the ID the database assigned; it is how each case's row is found after
        // the reopen.
        ids << ds->value(QStringLiteral("ID"));
    }
    // Closing and opening re-reads every row from the database, so the values are checked as
    // stored, not as buffered.
    ds->close();
    ASSERT_OK(ds->open());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        // A null QVariant prints as empty text, so "NULL" is added to tell it apart from the
        // empty-text case in the trace.
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.toString().toStdString() + (c.value.isNull() ? "NULL" : ""));
        ASSERT_TRUE(ds->locate(QStringLiteral("ID"), ids.at(qsizetype(i))));
        const QVariant v = ds->value(QString::fromLatin1(c.field));
        EXPECT_EQ(v.isNull(), c.value.isNull());
        if (!c.value.isNull()) {
            EXPECT_EQ(v.typeId(), c.value.typeId());
            EXPECT_EQ(v, c.value);
        }
    }
    // Booleans are stored as 0/1, so the classic "where X=1" finds them.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from XT_TETEL where ELOTALALT=1")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from XT_TETEL where ELOTALALT=0")).toInt(), 1);
    // Empty text is stored as '' rather than null, so exactly one row matches.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from XT_TETEL where MEGJ=''")).toInt(), 1);
}

TEST_P(DatasetTest, ParametersAreCaseInsensitiveAndConvertedLikeColumns)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 3));
    ASSERT_OK(test::insertTetelRows(db(), 2, 5));
    // The date goes to two of institution 1's three rows and to four of institution 2's five: the
    // six rows the date cases count.
    ASSERT_OK(db().execute(QStringLiteral("update XT_TETEL set AKTDAT='2011-03-05' where DARAB>=2")));

    Dataset ds(db());
    ds.setSql(QStringLiteral("select ID from XT_TETEL where INTEZM_ID=:IntID"));
    ds.setParameter(QStringLiteral("IntId"), 1);
    // Parameter names ignore case, so this replaces the 1, and the query returns institution 2's
    // five rows.
    ds.setParameter(QStringLiteral("intid"), 2); // the same parameter: replaces the value
    ASSERT_OK(ds.open());
    // rowCount counts only rows read so far, so everything is fetched before counting.
    ds.fetchAll();
    EXPECT_EQ(ds.rowCount(), 5);

    // A bool or a date parameter is compared with a 0/1 column or a stored date.
    const struct {
        const char *sql;
        QVariant value;
        int rows;
    } cases[] = {
        {"select ID from XT_TETEL where ELOTALALT=:Elo", true, 5},
        {"select ID from XT_TETEL where ELOTALALT=:Elo", false, 3},
        {"select ID from XT_TETEL where AKTDAT>=:Elo", QDate(2011, 3, 1), 6},
        {"select ID from XT_TETEL where AKTDAT<:Elo", QDate(2011, 3, 5), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql + std::string(" ") + c.value.toString().toStdString());
        Dataset q(db());
        q.setSql(QString::fromLatin1(c.sql));
        q.setParameter(QStringLiteral("ELO"), c.value);
        ASSERT_OK(q.open());
        q.fetchAll();
        EXPECT_EQ(q.rowCount(), c.rows);
    }
}

TEST_P(DatasetTest, OpenReportsMissingParameterAndDatabaseErrors)
{
    Dataset missing(db());
    missing.setSql(QStringLiteral("select * from XT_TETEL where INTEZM_ID=:IntID"));
    // :IntID was never given a value, so open fails with a message naming it, and the dataset
    // stays closed.
    Status s = missing.open();
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().contains(QStringLiteral("IntID"))) << s.message().toStdString();
    EXPECT_FALSE(missing.isOpen());

    Dataset broken(db());
    // The column does not exist. The database's error text, which names it in some letter case, is
    // returned by open.
    broken.setSql(QStringLiteral("select NINCSILYEN from XT_TETEL"));
    s = broken.open();
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.message().contains(QStringLiteral("NINCSILYEN"), Qt::CaseInsensitive)) << s.message().toStdString();
    EXPECT_FALSE(broken.isOpen());
}

TEST_P(DatasetTest, OpenedAgainItReadsTheRowsOfItsNewParametersAlsoAfterTheConnectionWasReopened)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 3));
    ASSERT_OK(test::insertTetelRows(db(), 2, 5));
    auto ds = tetel();
    // As a list that follows another list's current row: the same SQL, other values.
    for (const auto &[institution, reconnect] : {std::pair{1, false}, {2, false}, {1, true}, {2, false}}) {
        SCOPED_TRACE(institution);
        // On the third pass the connection is closed and opened again first, so open must work on
        // the reopened connection with the same SQL.
        if (reconnect) {
            db().close();
            ASSERT_OK(db().open());
        }
        ds->setParameter(QStringLiteral("IntID"), institution);
        ASSERT_OK(ds->open());
        ds->fetchAll();
        // Institution 1 has three rows and institution 2 has five, so a value bound on an earlier
        // open would show up as the wrong count.
        EXPECT_EQ(ds->rowCount(), institution == 1 ? 3 : 5);
        EXPECT_EQ(ds->value(QStringLiteral("INTEZM_ID")).toInt(), institution);
        ds->close();
    }
}

// --- Moving ----------------------------------------------------------------------------------

TEST_P(DatasetTest, ARowThatCannotBeReadIsAnErrorNotTheEndOfTheData)
{
    const QString sql = rowsFailingAtTheThird();
    Dataset ds(db());
    ds.setSql(sql);
    // With a fetch size of 1, each row is a separate read, so the failure comes from a read after
    // open.
    ds.setFetchSize(1);
    // An engine that computes the whole result up front fails open instead, and then there is
    // nothing further to check for the dataset.
    if (const Status opened = ds.open(); opened) {
        ds.fetchAll();
        EXPECT_FALSE(ds.readStatus().isOk());
        // A failed read status with fewer than 4 rows: the failure is reported as an error, not
        // taken for the end of the data.
        EXPECT_LT(ds.rowCount(), 4);
    }
    // The same for a plain query read in a loop.
    auto q = db().query(sql);
    if (q) {
        int rows = 0;
        while (q.value().next())
            ++rows;
        // readEnd tells a loop that stopped on a failure from one that reached the end; the row
        // count is printed to help diagnose a failure.
        EXPECT_FALSE(Database::readEnd(q.value()).isOk()) << rows;
    }
}

TEST_P(DatasetTest, MovingSetsBofAndEofTheClassicWay)
{
    auto ds = tetel();
    ASSERT_OK(ds->open());
    // An empty result has both bof and eof set, no current row, and every move returns false.
    EXPECT_TRUE(ds->bof());
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->currentRow(), -1);
    EXPECT_FALSE(ds->first());
    EXPECT_FALSE(ds->next());
    EXPECT_TRUE(ds->value(QStringLiteral("NEV")).isNull());
    ds->close();

    ASSERT_OK(test::insertTetelRows(db(), 1, 3));
    ASSERT_OK(ds->open());
    // With rows, open makes the first row current: bof is set, eof is not.
    EXPECT_TRUE(ds->bof());
    EXPECT_FALSE(ds->eof());
    QStringList seen;
    // next on the last row sets eof and leaves the last row, 2, current.
    for (ds->first(); !ds->eof(); ds->next())
        seen << ds->value(QStringLiteral("AVBSZAM")).toString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("A0001"), QStringLiteral("A0002"), QStringLiteral("A0003")}));
    EXPECT_EQ(ds->currentRow(), 2);

    seen.clear();
    // prior on the first row sets bof and leaves row 0 current.
    for (ds->last(); !ds->bof(); ds->prior())
        seen << ds->value(QStringLiteral("AVBSZAM")).toString();
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(ds->currentRow(), 0);

    EXPECT_TRUE(ds->moveTo(1));
    // Three rows end at index 2, so moving to 3 fails and row 1 stays current.
    EXPECT_FALSE(ds->moveTo(3));
    EXPECT_EQ(ds->currentRow(), 1);

    // The row cannot change while it is edited.
    ASSERT_OK(ds->edit());
    EXPECT_FALSE(ds->next());
    EXPECT_FALSE(ds->moveTo(0));
    EXPECT_FALSE(ds->locate(QStringLiteral("AVBSZAM"), QStringLiteral("A0003")));
    EXPECT_EQ(ds->currentRow(), 1);
}

TEST_P(DatasetTest, RowsAreReadOnDemand)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 1000));
    auto ds = tetel(1, 256);
    ASSERT_OK(ds->open());
    EXPECT_EQ(ds->rowCount(), 256);
    EXPECT_FALSE(ds->isFullyFetched());

    EXPECT_TRUE(ds->moveTo(255));
    // Row 256 has not been read yet, so next reads the next 256 rows and the count becomes 512.
    EXPECT_TRUE(ds->next()); // reads on
    EXPECT_EQ(ds->rowCount(), 512);
    // Index 256 is the 257th row in AVBSZAM order, which starts at A0001.
    EXPECT_EQ(ds->value(QStringLiteral("AVBSZAM")).toString(), QStringLiteral("A0257"));

    // The field name always ignores case; Qt::CaseInsensitive makes the value match ignore case
    // too. A0600 is row 599, and reaching it reads a third batch: 768 rows.
    EXPECT_TRUE(ds->locate(QStringLiteral("avbszam"), QStringLiteral("a0600"), Qt::CaseInsensitive));
    EXPECT_EQ(ds->currentRow(), 599);
    EXPECT_EQ(ds->rowCount(), 768);

    // last reads every remaining row: 1000 in all.
    EXPECT_TRUE(ds->last());
    EXPECT_EQ(ds->rowCount(), 1000);
    EXPECT_TRUE(ds->isFullyFetched());
    EXPECT_EQ(ds->value(QStringLiteral("DARAB")).toInt(), 1000);
    EXPECT_OK(ds->readStatus());

    // A value not present leaves the current row alone.
    EXPECT_FALSE(ds->locate(QStringLiteral("AVBSZAM"), QStringLiteral("X")));
    // A value that is not found leaves the current row on 999.
    EXPECT_EQ(ds->currentRow(), 999);
}

// A dataset that keeps its prepared statement reads each new parameter value afresh: closed
// halfway, read to the end, or with other SQL.
TEST_P(DatasetTest, AKeptStatementIsBoundAgainOnEveryOpen)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 300));
    ASSERT_OK(test::insertTetelRows(db(), 2, 3));
    auto ds = tetel(1, 256);
    ds->setKeepPrepared(true);
    // Pairs of institution and its row count. Institution 3 has no rows, and the institutions
    // alternate, so each open must bind its own value to the kept statement.
    const QList<std::pair<int, int>> opens{{1, 300}, {2, 3}, {1, 300}, {3, 0}, {2, 3}};
    for (const auto &[institution, rows] : opens) {
        SCOPED_TRACE(institution);
        ds->setParameter(QStringLiteral("IntID"), institution);
        ASSERT_OK(ds->open());
        if (rows > 0) {
            EXPECT_EQ(ds->value(QStringLiteral("INTEZM_ID")).toInt(), institution);
        }
        // Closed halfway (institution 1: 256 of 300 read) or after reading every row.
        if (institution == 1) {
            // 300 rows at a fetch size of 256: the open read one batch, so close comes with 44
            // rows unread.
            EXPECT_EQ(ds->rowCount(), 256);
        } else {
            // last reads to the end, so the statement is closed only after it is exhausted.
            ds->last();
            EXPECT_EQ(ds->rowCount(), rows);
        }
        ds->close();
    }
    // Other SQL drops the kept statement.
    ds->setSql(QStringLiteral("select count(*) as DB from XT_TETEL where INTEZM_ID=:IntID"));
    ds->setParameter(QStringLiteral("IntID"), 1);
    ASSERT_OK(ds->open());
    // The new SQL text cannot use the kept statement. A count of 300 shows the new statement got
    // institution 1 bound.
    EXPECT_EQ(ds->value(QStringLiteral("DB")).toInt(), 300);
}

TEST_P(DatasetTest, LocateComparesByValueAndFindsNull)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 4));
    // Every row except the one with DARAB 3, row 2, gets MEGJ and a date, so row 2 keeps MEGJ and
    // AKTDAT null.
    ASSERT_OK(db().execute(QStringLiteral("update XT_TETEL set MEGJ='x', AKTDAT='2011-03-05' where DARAB<>3")));
    auto ds = tetel();
    ASSERT_OK(ds->open());
    // Matching goes by value across types: 2.0 and "4" find integer DARAB rows, and 3000 finds row
    // 2's BRERTEK. A null value finds the row whose MEGJ is null. Text matches with case by
    // default, so "eszköz 4" is not found. A QDateTime at midnight matches the same date.
    const struct {
        const char *field;
        QVariant value;
        int row;
    } cases[] = {
        {"DARAB", 2, 1},
        {"DARAB", 2.0, 1},
        {"DARAB", QStringLiteral("4"), 3},
        {"BRERTEK", 3000, 2},
        {"MEGJ", QVariant(), 2},
        {"ELOTALALT", false, 1},
        {"NEV", QStringLiteral("Eszköz 4"), 3},
        {"NEV", QStringLiteral("eszköz 4"), -1},
        {"AKTDAT", QDate(2011, 3, 5), 0},
        {"AKTDAT", QDateTime(QDate(2011, 3, 5), QTime(0, 0)), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.toString().toStdString());
        // Every search starts from the last row. Finding a lower row shows that locate searches
        // from the start, and a miss leaves the last row current.
        ASSERT_TRUE(ds->moveTo(ds->rowCount() - 1));
        EXPECT_EQ(ds->locate(QString::fromLatin1(c.field), c.value), c.row >= 0);
        EXPECT_EQ(ds->currentRow(), c.row >= 0 ? c.row : ds->rowCount() - 1);
    }
}

// --- Editing ---------------------------------------------------------------------------------

TEST_P(DatasetTest, EditPostAndCancelRoundTrip)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 3));
    auto ds = tetel();
    ASSERT_OK(ds->open());
    ASSERT_TRUE(ds->moveTo(1));
    // The key is read before editing, so the stored row can be checked directly with SQL.
    const int id = ds->value(QStringLiteral("ID")).toInt();

    ASSERT_OK(ds->edit());
    EXPECT_EQ(ds->state(), DatasetState::Edit);
    // Set through a lower-case name. Modification is tracked per field, so DARAB is not marked
    // modified.
    ASSERT_TRUE(ds->setValue(QStringLiteral("nev"), QStringLiteral("Elvetett")));
    EXPECT_TRUE(ds->isModified(QStringLiteral("NEV")));
    EXPECT_FALSE(ds->isModified(QStringLiteral("DARAB")));
    // cancel restores the row's values and writes nothing.
    ds->cancel();
    EXPECT_EQ(ds->state(), DatasetState::Browse);
    EXPECT_EQ(ds->value(QStringLiteral("NEV")).toString(), QStringLiteral("Eszköz 2"));
    EXPECT_EQ(scalar(QStringLiteral("select NEV from XT_TETEL where ID=%1").arg(id)).toString(), QStringLiteral("Eszköz 2"));

    ASSERT_OK(ds->edit());
    ASSERT_TRUE(ds->setValue(QStringLiteral("NEV"), QStringLiteral("Javított")));
    // A null value is written as NULL.
    ASSERT_TRUE(ds->setValue(QStringLiteral("DARAB"), QVariant()));
    ASSERT_TRUE(ds->setValue(QStringLiteral("ELOTALALT"), true));
    ASSERT_OK(ds->post());
    EXPECT_EQ(ds->state(), DatasetState::Browse);
    EXPECT_EQ(ds->currentRow(), 1);
    EXPECT_EQ(ds->value(QStringLiteral("NEV")).toString(), QStringLiteral("Javított"));
    EXPECT_EQ(scalar(QStringLiteral("select NEV from XT_TETEL where ID=%1").arg(id)).toString(), QStringLiteral("Javított"));
    EXPECT_TRUE(scalar(QStringLiteral("select DARAB from XT_TETEL where ID=%1").arg(id)).isNull());
    // true is stored as 1.
    EXPECT_EQ(scalar(QStringLiteral("select ELOTALALT from XT_TETEL where ID=%1").arg(id)).toInt(), 1);

    // Outside Edit/Insert nothing can be set or posted.
    EXPECT_FALSE(ds->setValue(QStringLiteral("NEV"), QStringLiteral("x")));
    // After post the dataset is back in Browse, so both calls are refused.
    EXPECT_FALSE(ds->post().isOk());
}

TEST_P(DatasetTest, InsertReadsTheAssignedKeyBackAndPlacesTheRow)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 3));
    auto ds = tetel();
    // The new-record handler runs when the record starts, before any value is typed, so its values
    // show at once.
    ds->setOnNewRecord([](Dataset &d) {
        d.setValue(QStringLiteral("INTEZM_ID"), 1);
        d.setValue(QStringLiteral("ELOTALALT"), false);
    });
    ASSERT_OK(ds->open());
    ASSERT_TRUE(ds->moveTo(1));

    // insert puts the new record before the current row, taking index 1; append, further down,
    // puts it at the end.
    ASSERT_OK(ds->insert());
    EXPECT_EQ(ds->state(), DatasetState::Insert);
    EXPECT_EQ(ds->value(QStringLiteral("ELOTALALT")), QVariant(false));
    // The key stays null until post, because the database assigns it.
    EXPECT_TRUE(ds->value(QStringLiteral("ID")).isNull());
    ASSERT_TRUE(ds->setValue(QStringLiteral("AVBSZAM"), QStringLiteral("A0001b")));
    ASSERT_OK(ds->post());
    const QVariant id = ds->value(QStringLiteral("ID"));
    ASSERT_FALSE(id.isNull());
    // The key read back after post is the table's largest ID, the row just written.
    EXPECT_EQ(id, scalar(QStringLiteral("select max(ID) from XT_TETEL")).toInt());
    EXPECT_EQ(ds->currentRow(), 1); // before the row that was current
    EXPECT_EQ(ds->rowCount(), 4);
    EXPECT_EQ(scalar(QStringLiteral("select ELOTALALT from XT_TETEL where ID=%1").arg(id.toInt())).toInt(), 0);

    ASSERT_OK(ds->append());
    ASSERT_TRUE(ds->setValue(QStringLiteral("AVBSZAM"), QStringLiteral("A0000")));
    ASSERT_OK(ds->post());
    // The row stays at the end although A0000 would sort first, because no refresh follows the
    // post here.
    EXPECT_EQ(ds->currentRow(), 4); // at the end, until a refresh sorts it in
    EXPECT_GT(ds->value(QStringLiteral("ID")).toInt(), id.toInt());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from XT_TETEL")).toInt(), 5);
}

TEST_P(DatasetTest, ProgramAssignedKeyFromBeforePostIsUsed)
{
    Dataset ds(db());
    ds.setSql(QStringLiteral("select * from XT_MEGALL where INTEZM_ID=:IntID order by ID"));
    ds.setUpdateTable(QStringLiteral("XT_MEGALL"));
    ds.setParameter(QStringLiteral("IntID"), 7);
    // The before-post handler runs before the write, so a key set here is written as it stands.
    // With no rows for institution 7, the first key is 70001 and the second is max + 1 = 70002.
    ds.setBeforePost([this](Dataset &d) -> Status {
        if (d.isNull(QStringLiteral("ID"))) {
            auto max = db().scalar(QStringLiteral("select max(ID) from XT_MEGALL where INTEZM_ID=7"));
            // If the max query fails, its status is returned and the post is abandoned.
            if (!max)
                return max.status();
            d.setValue(QStringLiteral("ID"), max->isNull() ? 70001 : max->toInt() + 1);
        }
        return {};
    });
    ASSERT_OK(ds.open());
    for (const char *nev : {"első", "második"}) {
        ASSERT_OK(ds.append());
        ds.setValue(QStringLiteral("INTEZM_ID"), 7);
        ds.setValue(QStringLiteral("NEV"), QString::fromUtf8(nev));
        ASSERT_OK(ds.post());
    }
    EXPECT_EQ(ds.value(QStringLiteral("ID")).toInt(), 70002);
    EXPECT_EQ(scalar(QStringLiteral("select NEV from XT_MEGALL where ID=70001")).toString(), QStringLiteral("első"));
}

TEST_P(DatasetTest, ATextKeyTypedInStaysTheRowsKeyAfterTheInsert)
{
    // A register keyed by a number typed in, blanks and letters included.
    Dataset ds(db());
    ds.setSql(QStringLiteral("select * from XT_MEGALL order by KOD"));
    ds.setUpdateTable(QStringLiteral("XT_MEGALL"));
    // KOD, not ID, is the key used to find the row again.
    ds.setKeyField(QStringLiteral("KOD"));
    ASSERT_OK(ds.open());
    const struct {
        int id;
        const char *kod;
    } rows[] = {{1, "B 22"}, {2, "A 1"}};
    // The rows are inserted against KOD order, so "A 1", posted last, sorts first.
    for (const auto &r : rows) {
        ASSERT_OK(ds.append());
        ds.setValue(QStringLiteral("ID"), r.id);
        ds.setValue(QStringLiteral("NEV"), QStringLiteral("sor"));
        ds.setValue(QStringLiteral("KOD"), QString::fromLatin1(r.kod));
        ASSERT_OK(ds.post());
        EXPECT_EQ(ds.value(QStringLiteral("KOD")).toString(), QString::fromLatin1(r.kod));
    }
    // Read again, the row saved last is found by its key at its place (not the last row).
    ASSERT_OK(ds.refresh());
    // The refresh finds the record again by its KOD value "A 1", now at row 0.
    EXPECT_EQ(ds.currentRow(), 0);
    EXPECT_EQ(ds.value(QStringLiteral("ID")).toInt(), 2);
}

TEST_P(DatasetTest, RefusalBeforePostKeepsTheRecordAndItsValues)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 2));
    auto ds = tetel();
    // Refusing any BRERTEK of 0 or less lets the test check a refused post in both Edit and
    // Insert.
    ds->setBeforePost([](Dataset &d) -> Status {
        if (d.value(QStringLiteral("BRERTEK")).toDouble() <= 0)
            return Error{QStringLiteral("Elfogadott érték hiba!")};
        return {};
    });
    ASSERT_OK(ds->open());

    for (DatasetState state : {DatasetState::Edit, DatasetState::Insert}) {
        SCOPED_TRACE(state == DatasetState::Edit ? "edit" : "insert");
        // The Edit pass changes row 0; the Insert pass appends a new row.
        ASSERT_OK(state == DatasetState::Edit ? ds->edit() : ds->append());
        ds->setValue(QStringLiteral("INTEZM_ID"), 1);
        ds->setValue(QStringLiteral("NEV"), QStringLiteral("Begépelt"));
        ds->setValue(QStringLiteral("BRERTEK"), 0);
        Status s = ds->post();
        ASSERT_FALSE(s.isOk());
        EXPECT_EQ(s.message(), QStringLiteral("Elfogadott érték hiba!"));
        // A refused post keeps the state and the typed values and writes nothing.
        EXPECT_EQ(ds->state(), state);
        EXPECT_EQ(ds->value(QStringLiteral("NEV")).toString(), QStringLiteral("Begépelt"));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from XT_TETEL where NEV='Begépelt'")).toInt(), 0);
        // The user corrects the value and saves again.
        ds->setValue(QStringLiteral("BRERTEK"), 5);
        ASSERT_OK(ds->post());
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from XT_TETEL where NEV='Begépelt'")).toInt(), 1);
        // Renames every row, so the next pass's count of 'Begépelt' starts again from 0.
        ASSERT_OK(db().execute(QStringLiteral("update XT_TETEL set NEV='x'")));
    }
}

TEST_P(DatasetTest, DatabaseErrorKeepsTheInsertAndReportsTheDatabaseText)
{
    // The existing K1 row makes appending K1 again break the unique constraint; the other case
    // breaks not null with a null NEV.
    ASSERT_OK(db().insert(QStringLiteral("XT_MEGALL"), {{QStringLiteral("ID"), 1}, {QStringLiteral("NEV"), QStringLiteral("a")}, {QStringLiteral("KOD"), QStringLiteral("K1")}}));
    // Each case gives the substring expected in the database error, which differs between SQLite
    // and PostgreSQL.
    const struct {
        const char *name;
        QVariant nev;
        QVariant kod;
        QString sqliteText;
        QString postgresText;
    } cases[] = {
        {"not null", QVariant(), QStringLiteral("K2"), QStringLiteral("NOT NULL"), QStringLiteral("null value")},
        {"unique", QStringLiteral("b"), QStringLiteral("K1"), QStringLiteral("UNIQUE"), QStringLiteral("duplicate key")},
    };
    Dataset ds(db());
    ds.setSql(QStringLiteral("select * from XT_MEGALL order by ID"));
    ds.setUpdateTable(QStringLiteral("XT_MEGALL"));
    ASSERT_OK(ds.open());
    int nextId = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = ds.rowCount();
        ASSERT_OK(ds.append());
        ds.setValue(QStringLiteral("ID"), nextId);
        ds.setValue(QStringLiteral("NEV"), c.nev);
        ds.setValue(QStringLiteral("KOD"), c.kod);
        Status s = ds.post();
        ASSERT_FALSE(s.isOk());
        EXPECT_TRUE(s.message().contains(isPostgres() ? c.postgresText : c.sqliteText, Qt::CaseInsensitive)) << s.message().toStdString();
        EXPECT_EQ(ds.state(), DatasetState::Insert);
        EXPECT_EQ(ds.value(QStringLiteral("KOD")), c.kod);
        // The failed insert does not add a row to the dataset.
        EXPECT_EQ(ds.rowCount(), before);
        // The connection is usable and the record can be fixed and saved.
        ds.setValue(QStringLiteral("NEV"), QStringLiteral("jó"));
        // K12, then K13: new codes that do not clash with K1.
        ds.setValue(QStringLiteral("KOD"), QStringLiteral("K%1").arg(10 + nextId));
        ASSERT_OK(ds.post());
        EXPECT_EQ(ds.rowCount(), before + 1);
        ++nextId;
    }
    // The seed row plus one saved row per case.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from XT_MEGALL")).toInt(), 3);
}

TEST_P(DatasetTest, AnUpdateOfARowChangedMeanwhileIsRefusedWithTheTypedValuesKept)
{
    auto id = db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("NEV"), QStringLiteral("Iskola")}, {QStringLiteral("VAROS"), QStringLiteral("Pécs")}, {QStringLiteral("AFAVJOG"), 0}});
    ASSERT_OK(id);
    // A second connection stands for another client.
    auto other = testDb().openAnotherConnection();
    ASSERT_TRUE(other->isOpen());

    // Two windows (here two clients) hold the same institution row; each changes one column.
    const QString sql = QStringLiteral("select * from INTEZM where ID=:IntId");
    Dataset first(db());
    Dataset second(*other);
    // Both datasets open and edit the same row before either posts, so each holds the row as it
    // was first read.
    for (Dataset *d : {&first, &second}) {
        d->setSql(sql);
        d->setUpdateTable(QStringLiteral("INTEZM"));
        d->setParameter(QStringLiteral("IntID"), *id);
        ASSERT_OK(d->open());
        ASSERT_OK(d->edit());
    }
    first.setValue(QStringLiteral("NEV"), QStringLiteral("Új név"));
    second.setValue(QStringLiteral("VAROS"), QStringLiteral("Győr"));
    second.setValue(QStringLiteral("AFAVJOG"), true);
    // The first client writes NEV, so the stored row no longer matches what the second client
    // read.
    ASSERT_OK(first.post());

    // The second save would merge into a row neither client saw: refused, and the record
    // shows the first client's save with the second one's typed values over it.
    std::vector<QString> shown;
    QObject::connect(&second, &Dataset::fieldChanged, [&](const QString &f) { shown.push_back(f); });
    // The second post is refused because the row changed after it was read. The record is reloaded
    // with the first client's NEV, the typed VAROS and AFAVJOG are kept over it, and fieldChanged
    // fires only for NEV, the one field the reload changed.
    const Status refused = second.post();
    ASSERT_FALSE(refused.isOk());
    EXPECT_TRUE(refused.message().contains(QStringLiteral("másik felhasználó módosította"))) << refused.message().toStdString();
    EXPECT_EQ(second.state(), DatasetState::Edit);
    EXPECT_EQ(second.value(QStringLiteral("NEV")).toString(), QStringLiteral("Új név"));
    EXPECT_EQ(second.value(QStringLiteral("VAROS")).toString(), QStringLiteral("Győr"));
    EXPECT_EQ(second.value(QStringLiteral("AFAVJOG")), QVariant(true));
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("NEV")});
    auto stored = db().scalar(QStringLiteral("select VAROS from INTEZM where ID=:ID"), {{QStringLiteral("ID"), *id}});
    ASSERT_OK(stored);
    // Nothing of the second client's edit was written.
    EXPECT_EQ(stored->toString(), QStringLiteral("Pécs"));
    // Saved again after the user has seen both: written.
    ASSERT_OK(second.post());

    // After a refresh the first client sees both clients' changes.
    ASSERT_OK(first.refresh());
    EXPECT_EQ(first.value(QStringLiteral("NEV")).toString(), QStringLiteral("Új név"));
    EXPECT_EQ(first.value(QStringLiteral("VAROS")).toString(), QStringLiteral("Győr"));
    EXPECT_EQ(first.value(QStringLiteral("AFAVJOG")), QVariant(true));

    // A post with nothing changed writes nothing, and says so by succeeding.
    ASSERT_OK(first.edit());
    // Setting the value the field already holds does not mark it modified, so post has nothing to
    // write and succeeds.
    first.setValue(QStringLiteral("NEV"), QStringLiteral("Új név"));
    EXPECT_FALSE(first.isModified(QStringLiteral("NEV")));
    ASSERT_OK(first.post());
}

TEST_P(DatasetTest, UpdateOfARowDeletedMeanwhileFailsAndKeepsTheEdit)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 2));
    auto ds = tetel();
    ASSERT_OK(ds->open());
    ASSERT_OK(ds->edit());
    ds->setValue(QStringLiteral("NEV"), QStringLiteral("Késő"));
    auto other = testDb().openAnotherConnection();
    // A0001 is row 0, the row being edited. Once another connection deletes it, the update matches
    // no row, so post fails and the edit is kept.
    ASSERT_OK(other->execute(QStringLiteral("delete from XT_TETEL where AVBSZAM='A0001'")));
    Status s = ds->post();
    EXPECT_FALSE(s.isOk());
    EXPECT_EQ(ds->state(), DatasetState::Edit);
    EXPECT_EQ(ds->value(QStringLiteral("NEV")).toString(), QStringLiteral("Késő"));
}

TEST_P(DatasetTest, RemoveDeletesByKeyAndMovesToTheNextRow)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 3));
    // Institution 2 gets one row numbered from 50, outside this dataset; the table count of 3
    // further down shows that remove deleted by key only.
    ASSERT_OK(test::insertTetelRows(db(), 2, 1, 50));
    auto ds = tetel();
    // The before-delete handler refuses A0003; remove returns its message and keeps the row.
    ds->setBeforeDelete([](Dataset &d) -> Status {
        if (d.value(QStringLiteral("AVBSZAM")).toString() == QLatin1String("A0003"))
            return Error{QStringLiteral("Csak pótló eszköz állománybavételi bizonylata törölhető!")};
        return {};
    });
    ASSERT_OK(ds->open());

    ASSERT_TRUE(ds->moveTo(2));
    EXPECT_EQ(ds->remove().message(), QStringLiteral("Csak pótló eszköz állománybavételi bizonylata törölhető!"));
    EXPECT_EQ(ds->rowCount(), 3);

    ASSERT_TRUE(ds->moveTo(0));
    ASSERT_OK(ds->remove());
    EXPECT_EQ(ds->rowCount(), 2);
    // Removing row 0 moves the next row into its place and makes it current.
    EXPECT_EQ(ds->currentRow(), 0);
    EXPECT_EQ(ds->value(QStringLiteral("AVBSZAM")).toString(), QStringLiteral("A0002"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from XT_TETEL where AVBSZAM='A0001'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from XT_TETEL")).toInt(), 3);

    // An empty handler removes the check.
    ds->setBeforeDelete({});
    ASSERT_TRUE(ds->last());
    ASSERT_OK(ds->remove());
    // Removing the last of two rows makes the new last row, index 0, current.
    EXPECT_EQ(ds->currentRow(), 0); // the last row went; the new last is current
    ASSERT_OK(ds->remove());
    EXPECT_EQ(ds->currentRow(), -1);
    EXPECT_TRUE(ds->isEmpty());
    EXPECT_TRUE(ds->eof());
    // remove on an empty dataset fails.
    EXPECT_FALSE(ds->remove().isOk());
}

TEST_P(DatasetTest, WritesAreRefusedWhereTheyCannotReachOneDeclaredTable)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 1));
    // Cases: no update table, a table the catalogue does not declare, a string that is not a plain
    // table name, a query without the key column, and a key taken from another table through a
    // join. Each one still opens for reading, but edit, append and remove fail and the dataset
    // stays in Browse.
    const struct {
        const char *name;
        QString sql;
        QString table;
    } cases[] = {
        {"no update table", QStringLiteral("select * from XT_TETEL"), QString()},
        {"undeclared table", QStringLiteral("select * from XT_TETEL"), QStringLiteral("XT_NINCS")},
        {"not a name", QStringLiteral("select * from XT_TETEL"), QStringLiteral("XT_TETEL; drop table XT_KOD")},
        {"key not selected", QStringLiteral("select NEV from XT_TETEL"), QStringLiteral("XT_TETEL")},
        {"key from another table", QStringLiteral("select K.ID, T.NEV from XT_TETEL T join XT_KOD K on 1=1"), QStringLiteral("XT_TETEL")},
    };
    // An XT_KOD row, so the join case returns rows.
    ASSERT_OK(db().insert(QStringLiteral("XT_KOD"), {{QStringLiteral("NEV"), QStringLiteral("k")}}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Dataset ds(db());
        ds.setSql(c.sql);
        ds.setUpdateTable(c.table);
        ASSERT_OK(ds.open());
        EXPECT_FALSE(ds.edit().isOk());
        EXPECT_FALSE(ds.append().isOk());
        EXPECT_FALSE(ds.remove().isOk());
        EXPECT_EQ(ds.state(), DatasetState::Browse);
    }
}

// --- Reopening and positioning ---------------------------------------------------------------

TEST_P(DatasetTest, RefreshAfterPostFindsTheRowAtItsNewPlace)
{
    // Both ways a window refreshes after saving: the option, and its own after-post handler.
    for (bool option : {true, false}) {
        SCOPED_TRACE(option ? "setRefreshAfterPost" : "after-post handler");
        // Each pass starts from 600 fresh rows.
        ASSERT_OK(db().execute(QStringLiteral("delete from XT_TETEL")));
        ASSERT_OK(test::insertTetelRows(db(), 1, 600));
        // A fetch size of 100 means the refresh runs while rows are unread, and the moved row
        // lands far beyond the first batch.
        auto ds = tetel(1, 100);
        if (option)
            ds->setRefreshAfterPost(true);
        else
            ds->setAfterPost([](Dataset &d) { return d.refresh(); });
        ASSERT_OK(ds->open());
        ASSERT_TRUE(ds->locate(QStringLiteral("AVBSZAM"), QStringLiteral("A0002")));
        const QVariant id = ds->value(QStringLiteral("ID"));

        // The sort column changes: the row moves from the second place to the last.
        ASSERT_OK(ds->edit());
        ds->setValue(QStringLiteral("AVBSZAM"), QStringLiteral("Z0002"));
        ASSERT_OK(ds->post());
        EXPECT_EQ(ds->value(QStringLiteral("ID")), id);
        // Z0002 sorts after every A row, so it is last of 600, at index 599. The refresh reads
        // that far and makes the row current again by its ID.
        EXPECT_EQ(ds->currentRow(), 599);
        EXPECT_EQ(ds->state(), DatasetState::Browse);

        // A new row is current at its sorted place; its sub-select is fresh.
        auto kod = db().insert(QStringLiteral("XT_KOD"), {{QStringLiteral("NEV"), QStringLiteral("Kód")}});
        ASSERT_OK(kod);
        ASSERT_OK(ds->append());
        ds->setValue(QStringLiteral("INTEZM_ID"), 1);
        ds->setValue(QStringLiteral("AVBSZAM"), QStringLiteral("A0001x"));
        ds->setValue(QStringLiteral("KOD_ID"), *kod);
        ASSERT_OK(ds->post());
        // A0002 was renamed, so A0001x sorts between A0001 and A0003, at row 1.
        EXPECT_EQ(ds->currentRow(), 1);
        EXPECT_EQ(ds->value(QStringLiteral("AVBSZAM")).toString(), QStringLiteral("A0001x"));
        // Only KOD_ID was set, so KODNEV comes from the re-read query.
        EXPECT_EQ(ds->value(QStringLiteral("KODNEV")).toString(), QStringLiteral("Kód"));
        ds->fetchAll();
        EXPECT_EQ(ds->rowCount(), 601);

        // A refused post keeps the edit and every row.
        ds->setBeforePost([](Dataset &) { return Status(Error{QStringLiteral("Nem.")}); });
        ASSERT_TRUE(ds->first());
        ASSERT_OK(ds->edit());
        ds->setValue(QStringLiteral("NEV"), QStringLiteral("x"));
        EXPECT_FALSE(ds->post().isOk());
        ds->cancel();
        EXPECT_EQ(ds->rowCount(), 601);
    }
}

TEST_P(DatasetTest, RefreshFallsBackToTheLastRowWhenTheRowIsGone)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 5));
    auto ds = tetel();
    ASSERT_OK(ds->open());
    ASSERT_TRUE(ds->moveTo(1));
    // A bookmark of row 1, A0002, to return to after it is deleted.
    const Dataset::Bookmark mark = ds->bookmark();

    ASSERT_OK(ds->refresh());
    EXPECT_EQ(ds->currentRow(), 1);

    auto other = testDb().openAnotherConnection();
    ASSERT_OK(other->execute(QStringLiteral("delete from XT_TETEL where AVBSZAM='A0002'")));
    ASSERT_TRUE(ds->moveTo(0));
    ASSERT_OK(ds->refreshAt(mark));
    // A0002 is gone, so refreshAt falls back to the last row: four rows remain, and row 3 is
    // A0005.
    EXPECT_EQ(ds->currentRow(), 3);
    EXPECT_EQ(ds->value(QStringLiteral("AVBSZAM")).toString(), QStringLiteral("A0005"));

    ASSERT_TRUE(ds->moveTo(2));
    ASSERT_OK(other->execute(QStringLiteral("delete from XT_TETEL where AVBSZAM='A0004'")));
    // The current row 2, A0004, was deleted, so the refresh ends on the last row, which is now row
    // 2 with A0005.
    ASSERT_OK(ds->refresh());
    EXPECT_EQ(ds->currentRow(), 2);
    EXPECT_EQ(ds->value(QStringLiteral("AVBSZAM")).toString(), QStringLiteral("A0005"));

    // Refreshing in the middle of an edit would lose it: refused.
    ASSERT_OK(ds->edit());
    // A refresh during an edit is refused and the dataset stays in Edit.
    EXPECT_FALSE(ds->refresh().isOk());
    EXPECT_EQ(ds->state(), DatasetState::Edit);
}

TEST_P(DatasetTest, CloseDiscardsAnUnpostedRecord)
{
    auto ds = tetel();
    ASSERT_OK(ds->open());
    ASSERT_OK(ds->append());
    ds->setValue(QStringLiteral("NEV"), QStringLiteral("félig"));
    // Closing with an unposted append drops the record; nothing reaches the table.
    ds->close();
    EXPECT_EQ(ds->state(), DatasetState::Inactive);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from XT_TETEL")).toInt(), 0);
}

// --- Partly read rows and writes -------------------------------------------------------------

TEST_P(DatasetTest, WritesWhileRowsAreUnreadKeepEveryRowOnce)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 300));
    // A fetch size of 50 leaves 250 of the 300 rows unread.
    auto ds = tetel(1, 50);
    ASSERT_OK(ds->open());
    ASSERT_FALSE(ds->isFullyFetched());

    // An edit that moves a row ahead of the unread part, and a new row.
    ASSERT_OK(ds->edit());
    // Row 0 is renamed A0200x, which sorts into the unread part. When that part is read, the row
    // must not appear a second time.
    ds->setValue(QStringLiteral("AVBSZAM"), QStringLiteral("A0200x"));
    ASSERT_OK(ds->post());
    ASSERT_OK(ds->append());
    ds->setValue(QStringLiteral("INTEZM_ID"), 1);
    ds->setValue(QStringLiteral("AVBSZAM"), QStringLiteral("A0100x"));
    ASSERT_OK(ds->post());
    // The appended row sits after all 300 rows, so appending read the remaining rows first.
    EXPECT_EQ(ds->currentRow(), 300);

    ds->fetchAll();
    EXPECT_EQ(ds->rowCount(), 301);
    QSet<int> ids;
    for (int r = 0; r < ds->rowCount(); ++r)
        ids.insert(ds->valueAt(r, ds->fieldIndex(QStringLiteral("ID"))).toInt());
    // 301 distinct IDs: the edited row was not read twice, and the new row was not lost.
    EXPECT_EQ(ids.size(), 301);
}

TEST_P(DatasetTest, PostSucceedsWhileAnotherDatasetHasUnreadRowsAndAnotherClientWrote)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 500));
    auto id = db().insert(QStringLiteral("XT_KOD"), {{QStringLiteral("NEV"), QStringLiteral("régi")}});
    ASSERT_OK(id);
    // Reading 20 of 500 rows leaves big's statement open with rows unread.
    auto big = tetel(1, 20);
    ASSERT_OK(big->open());
    ASSERT_FALSE(big->isFullyFetched());

    auto other = testDb().openAnotherConnection();
    // Another client writes to the table that the post below also writes to.
    ASSERT_OK(other->execute(QStringLiteral("insert into XT_KOD (NEV) values ('másik kliens')")));

    Dataset codes(db());
    codes.setSql(QStringLiteral("select * from XT_KOD where ID=:Id"));
    codes.setUpdateTable(QStringLiteral("XT_KOD"));
    codes.setParameter(QStringLiteral("Id"), *id);
    ASSERT_OK(codes.open());
    ASSERT_OK(codes.edit());
    codes.setValue(QStringLiteral("NEV"), QStringLiteral("új"));
    // This post has to succeed while big's read is still open.
    ASSERT_OK(codes.post());
    // The unread rows of the other dataset are still there to read.
    big->fetchAll();
    EXPECT_EQ(big->rowCount(), 500);
    EXPECT_OK(big->readStatus());
    EXPECT_EQ(big->valueAt(499, big->fieldIndex(QStringLiteral("AVBSZAM"))).toString(), QStringLiteral("A0500"));
    EXPECT_EQ(other->scalar(QStringLiteral("select NEV from XT_KOD where ID=%1").arg(*id))->toString(), QStringLiteral("új"));

    // The same when the dataset posting is the one with unread rows, for both ways of
    // repositioning afterwards.
    for (bool option : {true, false}) {
        // Here the posting dataset is the one with unread rows, refreshing after the post or not.
        SCOPED_TRACE(option ? "setRefreshAfterPost" : "no refresh");
        auto ds = tetel(1, 20);
        ds->setRefreshAfterPost(option);
        ASSERT_OK(ds->open());
        ASSERT_OK(other->execute(QStringLiteral("insert into XT_KOD (NEV) values ('megint')")));
        ASSERT_OK(ds->edit());
        ds->setValue(QStringLiteral("MEGJ"), QStringLiteral("mentve"));
        ASSERT_OK(ds->post());
        EXPECT_EQ(ds->value(QStringLiteral("MEGJ")).toString(), QStringLiteral("mentve"));
        ds->fetchAll();
        EXPECT_EQ(ds->rowCount(), 500);
    }
}

// --- Calculated and lookup fields, handlers --------------------------------------------------

TEST_P(DatasetTest, CalculatedAndLookupFieldsFollowTheRowAndTheEditBuffer)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 3));
    for (const char *nev : {"Egy", "Kettő"})
        ASSERT_OK(db().insert(QStringLiteral("XT_KOD"), {{QStringLiteral("NEV"), QString::fromUtf8(nev)}}));
    // KOD_ID = DARAB gives rows 0 and 1 the codes 1 and 2, but row 2 points at code 3, which does
    // not exist yet. MEGJ is the lower-cased AVBSZAM, so the ESZKOZ lookup matches only because it
    // ignores case.
    ASSERT_OK(db().execute(QStringLiteral("update XT_TETEL set KOD_ID=DARAB, MEGJ=lower(AVBSZAM)")));

    Dataset codes(db());
    codes.setSql(QStringLiteral("select ID, NEV from XT_KOD order by ID"));
    ASSERT_OK(codes.open());
    // A second copy of the asset list, searched by receipt number without regard to case.
    Dataset assets(db());
    assets.setSql(QStringLiteral("select AVBSZAM, NEV from XT_TETEL"));
    ASSERT_OK(assets.open());

    auto ds = tetel();
    // The value is computed from the row's fields; a null DARAB gives a null total.
    ds->addCalculatedField(QStringLiteral("Osszes"), FieldType::Float, [](const DatasetRow &row) -> QVariant {
        if (row.isNull(QStringLiteral("DARAB")))
            return QVariant();
        return row.value(QStringLiteral("BRERTEK")).toDouble() * row.value(QStringLiteral("DARAB")).toInt();
    });
    // KODSZOVEG takes the NEV of the codes row whose ID equals this row's KOD_ID.
    ds->addLookupField(QStringLiteral("KODSZOVEG"), QStringLiteral("KOD_ID"), codes, QStringLiteral("ID"), QStringLiteral("NEV"));
    ds->addLookupField(QStringLiteral("ESZKOZ"), QStringLiteral("MEGJ"), assets, QStringLiteral("AVBSZAM"), QStringLiteral("NEV"));
    ASSERT_OK(ds->open());

    // OSSZES is BRERTEK × DARAB: 1000×1, 2000×2 and 3000×3. The field added as "Osszes" is found
    // as OSSZES.
    const struct {
        int row;
        double osszes;
        QVariant kod;
        QString eszkoz;
    } cases[] = {
        {0, 1000.0, QStringLiteral("Egy"), QStringLiteral("Eszköz 1")},
        {1, 4000.0, QStringLiteral("Kettő"), QStringLiteral("Eszköz 2")},
        {2, 9000.0, QVariant(), QStringLiteral("Eszköz 3")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const DatasetRow row = ds->row(c.row);
        EXPECT_DOUBLE_EQ(row.value(QStringLiteral("OSSZES")).toDouble(), c.osszes);
        EXPECT_EQ(row.value(QStringLiteral("KODSZOVEG")), c.kod);
        EXPECT_EQ(row.value(QStringLiteral("ESZKOZ")).toString(), c.eszkoz);
    }
    EXPECT_EQ(ds->field(QStringLiteral("KODSZOVEG"))->kind, FieldKind::Lookup);
    EXPECT_FALSE(ds->field(QStringLiteral("OSSZES"))->isColumn);

    ASSERT_TRUE(ds->first());
    ASSERT_OK(ds->edit());
    ds->setValue(QStringLiteral("DARAB"), 5);
    ds->setValue(QStringLiteral("KOD_ID"), 2);
    // 5 × 1000 = 5000, and code 2 is Kettő: calculated and lookup fields read the edit buffer.
    EXPECT_DOUBLE_EQ(ds->value(QStringLiteral("OSSZES")).toDouble(), 5000.0);
    EXPECT_EQ(ds->value(QStringLiteral("KODSZOVEG")).toString(), QStringLiteral("Kettő"));
    // A calculated field cannot be set.
    EXPECT_FALSE(ds->setValue(QStringLiteral("OSSZES"), 1.0));
    ds->setValue(QStringLiteral("DARAB"), QVariant());
    EXPECT_TRUE(ds->value(QStringLiteral("OSSZES")).isNull());
    ds->cancel();

    // The lookup sees the source's new rows after it is reopened.
    ASSERT_OK(db().insert(QStringLiteral("XT_KOD"), {{QStringLiteral("NEV"), QStringLiteral("Három")}}));
    // After the source's refresh, code 3 exists, so row 2's lookup finds it.
    ASSERT_OK(codes.refresh());
    EXPECT_EQ(ds->row(2).value(QStringLiteral("KODSZOVEG")).toString(), QStringLiteral("Három"));
    codes.close();
    // With the source closed, the lookup gives null.
    EXPECT_TRUE(ds->row(2).value(QStringLiteral("KODSZOVEG")).isNull());
}

TEST_P(DatasetTest, HandlersAndSignalsFollowTheStates)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 2));
    auto ds = tetel();
    QList<DatasetState> states;
    QList<int> rows;
    QStringList changed;
    QObject::connect(ds.get(), &Dataset::stateChanged, [&](DatasetState s) { states << s; });
    QObject::connect(ds.get(), &Dataset::currentRowChanged, [&](int r) { rows << r; });
    QObject::connect(ds.get(), &Dataset::fieldChanged, [&](const QString &f) { changed << f; });
    bool allowEdit = false;
    // Refusals from before-edit and before-insert come back as the statuses of edit and append.
    ds->setBeforeEdit([&](Dataset &) -> Status { return allowEdit ? Status() : Status(Error{QStringLiteral("Nem szerkeszthető.")}); });
    ds->setBeforeInsert([&](Dataset &) -> Status { return allowEdit ? Status() : Status(Error{QStringLiteral("Nem bővíthető.")}); });
    int afterPosts = 0;
    ds->setAfterPost([&](Dataset &d) {
        ++afterPosts;
        EXPECT_EQ(d.state(), DatasetState::Browse);
        return Status();
    });

    ASSERT_OK(ds->open());
    EXPECT_EQ(states, QList<DatasetState>{DatasetState::Browse});
    // open signals Browse and row 0 current.
    EXPECT_EQ(rows, QList<int>{0});

    EXPECT_EQ(ds->edit().message(), QStringLiteral("Nem szerkeszthető."));
    EXPECT_EQ(ds->append().message(), QStringLiteral("Nem bővíthető."));
    EXPECT_EQ(ds->state(), DatasetState::Browse);

    allowEdit = true;
    ASSERT_TRUE(ds->next());
    ASSERT_OK(ds->edit());
    ds->setValue(QStringLiteral("nev"), QStringLiteral("x"));
    ASSERT_OK(ds->post());
    // fieldChanged names the field once, in upper case.
    EXPECT_EQ(changed, QStringList{QStringLiteral("NEV")});
    EXPECT_EQ(afterPosts, 1);
    // The refused edits changed no state, so only the successful edit and its post were signalled.
    EXPECT_EQ(states, (QList<DatasetState>{DatasetState::Browse, DatasetState::Edit, DatasetState::Browse}));
    EXPECT_EQ(rows, (QList<int>{0, 1}));

    // An error of the after-post handler comes back from post(), the row being saved.
    ds->setAfterPost([](Dataset &) { return Status(Error{QStringLiteral("utána")}); });
    ASSERT_OK(ds->edit());
    ds->setValue(QStringLiteral("NEV"), QStringLiteral("y"));
    // post returns the after-post error, but the row is already written and the state is Browse.
    EXPECT_EQ(ds->post().message(), QStringLiteral("utána"));
    EXPECT_EQ(ds->state(), DatasetState::Browse);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from XT_TETEL where NEV='y'")).toInt(), 1);

    ds->close();
    EXPECT_EQ(states.last(), DatasetState::Inactive);
}

// execute, scalar and insert keep their SQLite statements by SQL text: each run binds its own
// values, a failed run leaves the statement working, and a table made anew meanwhile is reached.
TEST_P(DatasetTest, RepeatedStatementsBindTheirOwnValuesAfterAnErrorAndATableMadeAnew)
{
    // Created with executeRaw, outside the catalogue.
    ASSERT_OK(db().executeRaw(QStringLiteral("create table XT_ISMETELT (ID integer primary key, XI_NEV varchar(20))")));
    const QString insert = QStringLiteral("insert into XT_ISMETELT (ID, XI_NEV) values (:ID, :Nev)");
    const QString read = QStringLiteral("select XI_NEV from XT_ISMETELT where ID=:ID");
    auto name = [&](int id) {
        auto value = db().scalar(read, {{QStringLiteral("ID"), id}});
        EXPECT_TRUE(value.isOk()) << value.message().toStdString();
        return value.isOk() ? *value : QVariant(QStringLiteral("(error)"));
    };
    for (int id = 1; id <= 3; ++id)
        ASSERT_OK(db().execute(insert, {{QStringLiteral("ID"), id}, {QStringLiteral("Nev"), QStringLiteral("n%1").arg(id)}}));
    for (int id = 1; id <= 3; ++id)
        EXPECT_EQ(name(id).toString(), QStringLiteral("n%1").arg(id));
    // A missing row gives null, not an error.
    EXPECT_TRUE(name(9).isNull());
    // A duplicate key is the database's error; the same statement runs again after it.
    EXPECT_FALSE(db().execute(insert, {{QStringLiteral("ID"), 1}, {QStringLiteral("Nev"), QStringLiteral("x")}}).isOk());
    ASSERT_OK(db().execute(insert, {{QStringLiteral("ID"), 4}, {QStringLiteral("Nev"), QStringLiteral("n4")}}));
    EXPECT_EQ(name(4).toString(), QStringLiteral("n4"));
    EXPECT_EQ(name(1).toString(), QStringLiteral("n1"));
    // The table made anew with its columns in another order.
    ASSERT_OK(db().executeRaw(QStringLiteral("drop table XT_ISMETELT")));
    // The table is made anew with its columns in another order; the insert must still reach ID and
    // XI_NEV by name.
    ASSERT_OK(db().executeRaw(QStringLiteral("create table XT_ISMETELT (XI_MEGJ varchar(20), XI_NEV varchar(20), ID integer primary key)")));
    ASSERT_OK(db().execute(insert, {{QStringLiteral("ID"), 5}, {QStringLiteral("Nev"), QStringLiteral("n5")}}));
    EXPECT_EQ(name(5).toString(), QStringLiteral("n5"));
    // The old rows went with the dropped table.
    EXPECT_TRUE(name(1).isNull());
    ASSERT_OK(db().executeRaw(QStringLiteral("drop table XT_ISMETELT")));
}

// A dataset opened again on the same SQL keeps its fields only while its columns stay the
// same: a column whose type changed meanwhile is read with its new type.
TEST_P(DatasetTest, AReopenReadsTheColumnsAgainWhenTheyChanged)
{
    ASSERT_OK(db().executeRaw(QStringLiteral("create table XT_VALTOZO (ID integer primary key, XV_ERTEK integer)")));
    ASSERT_OK(db().execute(QStringLiteral("insert into XT_VALTOZO (ID, XV_ERTEK) values (1, 7)")));
    Dataset ds(db());
    ds.setSql(QStringLiteral("select ID, XV_ERTEK from XT_VALTOZO where ID=:ID"));
    // The statement is kept between opens, so the second open reuses it.
    ds.setKeepPrepared(true);
    ds.setParameter(QStringLiteral("ID"), 1);
    for (int open = 0; open < 2; ++open) {
        ASSERT_OK(ds.open());
        ASSERT_NE(ds.field(QStringLiteral("XV_ERTEK")), nullptr);
        EXPECT_EQ(ds.field(QStringLiteral("XV_ERTEK"))->type, FieldType::Integer);
        EXPECT_EQ(ds.value(QStringLiteral("XV_ERTEK")).toInt(), 7);
        ds.close();
    }
    ASSERT_OK(db().executeRaw(QStringLiteral("drop table XT_VALTOZO")));
    // XV_ERTEK is now text.
    ASSERT_OK(db().executeRaw(QStringLiteral("create table XT_VALTOZO (ID integer primary key, XV_ERTEK varchar(10))")));
    ASSERT_OK(db().execute(QStringLiteral("insert into XT_VALTOZO (ID, XV_ERTEK) values (1, 'hét')")));
    ASSERT_OK(ds.open());
    ASSERT_NE(ds.field(QStringLiteral("XV_ERTEK")), nullptr);
    // After the table changed, the field is typed Text, not the Integer of the earlier opens.
    EXPECT_EQ(ds.field(QStringLiteral("XV_ERTEK"))->type, FieldType::Text);
    EXPECT_EQ(ds.value(QStringLiteral("XV_ERTEK")).toString(), QStringLiteral("hét"));
    ds.close();
    ASSERT_OK(db().executeRaw(QStringLiteral("drop table XT_VALTOZO")));
}

// --- Forward reading -------------------------------------------------------------------------

namespace {

/// Every data field of the current record, by index, twice where asked (a field asked again
/// on the same row must give the same value).
QVariantList currentValues(const Dataset &ds, bool twice = false)
{
    // With twice set, each field is read again and its type compared, because forward reading must
    // give the same value for a field asked twice on one row.
    QVariantList values;
    const DatasetRow record = ds.record();
    for (int i = 0; i < ds.fieldCount(); ++i) {
        values << record.value(i);
        if (twice) {
            EXPECT_EQ(record.value(i).typeId(), values.last().typeId());
        }
    }
    return values;
}

void expectSameValues(const QVariantList &got, const QVariantList &expected)
{
    // Nullness, type and value are compared apart, so a null read as empty text or an integer read
    // as a double is reported.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.at(i).isNull(), expected.at(i).isNull());
        EXPECT_EQ(got.at(i).typeId(), expected.at(i).typeId());
        EXPECT_EQ(got.at(i), expected.at(i));
    }
}

} // namespace

TEST_P(DatasetTest, ForwardReadingGivesTheValuesAndTypesOfTheBufferedReading)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 3)); // AKTDAT, MEGJ and KOD_ID NULL, ELOTALALT 1 and 0
    // The fourth row fills every field, with empty text, a negative fraction, zero, a date,
    // accented text and a code, so each type appears non-null.
    const qint64 code = insertRow(QStringLiteral("XT_KOD"), {{QStringLiteral("NEV"), QStringLiteral("kód")}});
    insertRow(QStringLiteral("XT_TETEL"), {{QStringLiteral("INTEZM_ID"), 1},
                                           {QStringLiteral("AVBSZAM"), QStringLiteral("A0004")},
                                           {QStringLiteral("NEV"), QString()},
                                           {QStringLiteral("BRERTEK"), -0.5},
                                           {QStringLiteral("DARAB"), 0},
                                           {QStringLiteral("ELOTALALT"), 0},
                                           {QStringLiteral("AKTDAT"), db().dialect().toDatabase(QDate(2011, 3, 5), ColumnType::DateTime)},
                                           {QStringLiteral("MEGJ"), QStringLiteral("árvíztűrő")},
                                           {QStringLiteral("KOD_ID"), code}});
    auto buffered = tetel();
    ASSERT_OK(buffered->open());
    // The buffered reading gives the reference values.
    buffered->fetchAll();
    ASSERT_EQ(buffered->rowCount(), 4);
    std::vector<QVariantList> expected;
    for (buffered->first(); !buffered->eof(); buffered->next())
        expected.push_back(currentValues(*buffered));

    {
        auto forward = tetel();
        Dataset *ds = forward.get();
        ds->setForwardReading(true);
        // The calculated field is added after the data fields, so its value comes last in each
        // list.
        ds->addCalculatedField(QStringLiteral("KETSZER"), FieldType::Float,
                               [](const DatasetRow &row) { return row.value(QStringLiteral("BRERTEK")).toDouble() * 2; });
        ASSERT_OK(ds->open());
        // Read whole, each field twice; then with some fields never asked on a row.
        int row = 0;
        for (; !ds->eof(); ds->next(), ++row) {
            SCOPED_TRACE(row);
            ASSERT_LT(row, 4);
            QVariantList got = currentValues(*ds, true);
            // takeLast removes the calculated value, so the rest lines up with the buffered list.
            EXPECT_EQ(got.takeLast().toDouble(), expected[size_t(row)].at(ds->fieldIndex(QStringLiteral("BRERTEK"))).toDouble() * 2);
            expectSameValues(got, expected[size_t(row)]);
            EXPECT_EQ(ds->currentRow(), row);
        }
        EXPECT_EQ(row, 4);
        // Past the last row, next returns false.
        EXPECT_FALSE(ds->next());
        ds->close();

        ASSERT_OK(ds->open());
        const int nev = ds->fieldIndex(QStringLiteral("NEV"));
        const int kodnev = ds->fieldIndex(QStringLiteral("KODNEV"));
        for (row = 0; !ds->eof(); ds->next(), ++row) {
            SCOPED_TRACE(row);
            // Odd rows are passed without reading any field, so skipped values must not disturb
            // the rows after them.
            if (row % 2 == 1)
                continue; // nothing asked
            // KODNEV is asked in lower case and then again; both answers must match.
            EXPECT_EQ(ds->value(QStringLiteral("kodnev")), expected[size_t(row)].at(kodnev));
            EXPECT_EQ(ds->record().value(nev), expected[size_t(row)].at(nev));
            EXPECT_EQ(ds->value(QStringLiteral("KODNEV")), expected[size_t(row)].at(kodnev));
        }
        EXPECT_EQ(row, 4);
        ds->close();
    }
}

TEST_P(DatasetTest, ForwardReadingReopensWithNewParametersEmptyOrHalfRead)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 3));
    // Institution 2's two rows are numbered from 10: A0010 and A0011.
    ASSERT_OK(test::insertTetelRows(db(), 2, 2, 10));
    for (bool keepPrepared : {false, true}) {
        SCOPED_TRACE(keepPrepared);
        auto ds = tetel();
        ds->setForwardReading(true);
        ds->setKeepPrepared(keepPrepared);
        const struct {
            int institution;
            // A rowsRead of -1 never equals the count seen, so the loop reads to eof.
            int rowsRead; // before the close; -1: to the end
            QStringList expected;
        } cases[] = {
            {1, 1, {QStringLiteral("A0001")}},
            {2, -1, {QStringLiteral("A0010"), QStringLiteral("A0011")}},
            {3, -1, {}},
            {1, -1, {QStringLiteral("A0001"), QStringLiteral("A0002"), QStringLiteral("A0003")}},
            {2, 1, {QStringLiteral("A0010")}},
            {1, 2, {QStringLiteral("A0001"), QStringLiteral("A0002")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.institution);
            ds->setParameter(QStringLiteral("IntID"), c.institution);
            ASSERT_OK(ds->open());
            EXPECT_EQ(ds->isEmpty(), c.expected.isEmpty());
            // bof is set after open whether or not there are rows.
            EXPECT_EQ(ds->bof(), true);
            EXPECT_EQ(ds->eof(), c.expected.isEmpty());
            QStringList seen;
            for (; !ds->eof() && seen.size() != c.rowsRead; ds->next())
                seen << ds->value(QStringLiteral("AVBSZAM")).toString();
            EXPECT_EQ(seen, c.expected);
            // An empty result has no record, no current row and a count of 0, and every move
            // fails.
            if (c.expected.isEmpty()) {
                EXPECT_EQ(ds->currentRow(), -1);
                EXPECT_TRUE(ds->value(QStringLiteral("AVBSZAM")).isNull());
                EXPECT_FALSE(ds->record().isValid());
                EXPECT_FALSE(ds->first());
                EXPECT_FALSE(ds->next());
                EXPECT_EQ(ds->rowCount(), 0);
            }
            EXPECT_OK(ds->readStatus());
            ds->close();
        }
    }
}

TEST_P(DatasetTest, ForwardReadingStopsAtARowThatCannotBeRead)
{
    const QString sql = rowsFailingAtTheThird();
    Dataset ds(db());
    ds.setSql(sql);
    ds.setForwardReading(true);
    const Status opened = ds.open();
    if (!opened)
        return; // an engine that computes the whole result at once fails there
    QList<int> seen;
    for (; !ds.eof(); ds.next())
        seen << ds.value(QStringLiteral("Y")).toInt();
    EXPECT_FALSE(ds.readStatus().isOk());
    // Rows 1 and 2 are read, and the third row's read fails.
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    // The rows read stay readable as a buffered dataset gives them.
    EXPECT_EQ(ds.value(QStringLiteral("X")).toInt(), 2);
    EXPECT_EQ(ds.rowCount(), 2);
    EXPECT_FALSE(ds.readStatus().isOk());
}

// Whatever needs rows left behind, the count, or a write gets what a buffered dataset gives.
TEST_P(DatasetTest, ForwardReadingAnswersEverythingElseAsTheBufferedReading)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 7));
    // A fetch size of 3 puts batch edges at rows 3 and 6, so 4 and 5 steps land inside the second
    // batch.
    const int fetchSize = 3;
    const struct {
        const char *name;
        // Nine steps go past the seven rows.
        int steps; // next() calls before the operation; 9 walks past the end
        std::function<QVariant(Dataset &)> operation;
    } cases[] = {
        {"first", 4, [](Dataset &ds) { return ds.first(); }},
        {"first on the first row", 0, [](Dataset &ds) { return ds.first(); }},
        {"first after the end", 9, [](Dataset &ds) { return ds.first(); }},
        {"prior", 4, [](Dataset &ds) { return ds.prior(); }},
        {"prior on the first row", 0, [](Dataset &ds) { return ds.prior(); }},
        {"last", 1, [](Dataset &ds) { return ds.last(); }},
        {"moveTo back", 5, [](Dataset &ds) { return ds.moveTo(2); }},
        {"moveTo on", 1, [](Dataset &ds) { return ds.moveTo(5); }},
        {"rowCount", 0, [](Dataset &ds) { return ds.rowCount(); }},
        {"rowCount in the second batch", 4, [](Dataset &ds) { return ds.rowCount(); }},
        {"rowCount after the end", 9, [](Dataset &ds) { return ds.rowCount(); }},
        {"isFullyFetched", 2, [](Dataset &ds) { return ds.isFullyFetched(); }},
        {"canFetchMore", 5, [](Dataset &ds) { return ds.canFetchMore(); }},
        {"fetchMore", 1, [](Dataset &ds) { return ds.fetchMore(); }},
        {"locate back", 5, [](Dataset &ds) { return ds.locate(QStringLiteral("AVBSZAM"), QStringLiteral("A0002")); }},
        {"locate on the first row", 0, [](Dataset &ds) { return ds.locate(QStringLiteral("DARAB"), 6); }},
        {"locatePrefix", 3, [](Dataset &ds) { return ds.locatePrefix(QStringLiteral("NEV"), QStringLiteral("eszköz 7")); }},
        {"lookup", 2, [](Dataset &ds) { return ds.lookup(QStringLiteral("DARAB"), 1, QStringLiteral("AVBSZAM")); }},
        {"row behind", 4, [](Dataset &ds) { return ds.row(1).value(QStringLiteral("NEV")); }},
        {"valueAt ahead", 1, [](Dataset &ds) { return ds.valueAt(2, ds.fieldIndex(QStringLiteral("DARAB"))); }},
        {"valueAt current", 4, [](Dataset &ds) { return ds.valueAt(4, ds.fieldIndex(QStringLiteral("DARAB"))); }},
        {"value after the end", 9, [](Dataset &ds) { return ds.value(QStringLiteral("AVBSZAM")); }},
        {"bookmark", 4, [](Dataset &ds) { return ds.moveToBookmark(ds.bookmark()) ? ds.bookmark().key : QVariant(); }},
        {"refresh", 4, [](Dataset &ds) { return ds.refresh().isOk(); }},
        {"fetchAll then back", 4, [](Dataset &ds) { ds.fetchAll(); return ds.prior(); }},
        {"edit and post", 4, [](Dataset &ds) {
             const Status edited = ds.edit();
             ds.setValue(QStringLiteral("MEGJ"), QStringLiteral("írva"));
             return edited.isOk() && ds.post().isOk();
         }},
        {"append", 2, [](Dataset &ds) {
             const Status started = ds.append();
             // Institution 2 puts the appended row outside the query; the cleanup at the start of
             // each pass deletes it.
             ds.setValue(QStringLiteral("INTEZM_ID"), 2);
             return started.isOk() && ds.post().isOk();
         }},
        {"remove", 4, [](Dataset &ds) { return ds.remove().isOk(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Dataset>> datasets;
        QList<QVariant> answers;
        QStringList states;
        for (bool forward : {false, true}) {
            // The writing cases leave the table as they found it for the other reading.
            ASSERT_OK(db().execute(QStringLiteral("delete from XT_TETEL where INTEZM_ID=2")));
            ASSERT_OK(db().execute(QStringLiteral("update XT_TETEL set MEGJ=null")));
            // A remove case deleted a row, so all seven rows are rebuilt.
            if (db().scalar(QStringLiteral("select count(*) from XT_TETEL"))->toInt() != 7) {
                ASSERT_OK(db().execute(QStringLiteral("delete from XT_TETEL")));
                ASSERT_OK(test::insertTetelRows(db(), 1, 7));
            }
            auto ds = tetel(1, fetchSize);
            ds->setForwardReading(forward);
            ASSERT_OK(ds->open());
            for (int i = 0; i < c.steps; ++i)
                ds->next();
            // The operation's answer is compared between the two readings.
            answers << c.operation(*ds);
            // The state holds the current row, bof and eof, the count, the fully-fetched flag,
            // every row's AVBSZAM and MEGJ, the current value, the rows reached by reading on, and
            // the read status.
            QStringList state{QString::number(ds->currentRow()), ds->bof() ? QStringLiteral("bof") : QString(),
                              ds->eof() ? QStringLiteral("eof") : QString()};
            const int rows = ds->rowCount();
            state << QString::number(rows) << (ds->isFullyFetched() ? QStringLiteral("all") : QString());
            for (int r = 0; r < rows; ++r)
                state << ds->valueAt(r, ds->fieldIndex(QStringLiteral("AVBSZAM"))).toString()
                             + ds->valueAt(r, ds->fieldIndex(QStringLiteral("MEGJ"))).toString();
            state << ds->value(QStringLiteral("AVBSZAM")).toString();
            // Reading goes on from there.
            while (ds->next())
                state << ds->value(QStringLiteral("AVBSZAM")).toString();
            state << ds->readStatus().message();
            states << state.join(QLatin1Char(' '));
            // Both datasets stay open until the case ends, so the second reading runs while the
            // first still holds its statement.
            datasets.push_back(std::move(ds));
        }
        // Index 0 is the buffered reading, index 1 the forward reading.
        EXPECT_EQ(answers.at(1), answers.at(0));
        EXPECT_EQ(states.at(1), states.at(0));
    }
}

// On SQLite the rows left behind are read again by running the statement again: while the
// first statement is open it keeps its snapshot, so another client's write does not show.
TEST_P(DatasetTest, ForwardReadingGoesBackToTheRowsItRead)
{
    // Five rows numbered from 2: A0002 to A0006.
    ASSERT_OK(test::insertTetelRows(db(), 1, 5, 2));
    auto ds = tetel(1, 2);
    ds->setForwardReading(true);
    ASSERT_OK(ds->open());
    // Two moves reach row 2, A0004, with a fetch size of 2, so rows 0 to 3 have been read.
    ds->next();
    ds->next();
    EXPECT_EQ(ds->value(QStringLiteral("AVBSZAM")).toString(), QStringLiteral("A0004"));

    auto other = testDb().openAnotherConnection();
    // A0001 would sort first, so if the read saw it the rows would shift.
    ASSERT_OK(other->execute(QStringLiteral("insert into XT_TETEL (INTEZM_ID, AVBSZAM) values (1, 'A0001')")));
    ASSERT_TRUE(ds->prior());
    EXPECT_EQ(ds->currentRow(), 1);
    EXPECT_EQ(ds->value(QStringLiteral("AVBSZAM")).toString(), QStringLiteral("A0003"));
    // The count stays at the 4 rows read, without the other client's row.
    EXPECT_EQ(ds->rowCount(), 4);
    ASSERT_TRUE(ds->last());
    EXPECT_EQ(ds->rowCount(), 5);
    // last reads on to A0006 with 5 rows: the new row still does not show.
    EXPECT_EQ(ds->value(QStringLiteral("AVBSZAM")).toString(), QStringLiteral("A0006"));
    EXPECT_OK(ds->readStatus());
}

// Runs each TEST_P once per engine parameter; isPostgres tells the PostgreSQL run apart.
ZORVAT_INSTANTIATE_ENGINES(DatasetTest);

} // namespace
