/*
 * Checks DatasetModel, the Qt item model over a Dataset, against XT_TETEL rows of institution 1
 * opened by the fixture's tetel helper. The tests drive the dataset directly by moving, editing,
 * inserting, deleting, refreshing and closing it. They then check that the model's row count,
 * signals, current row and cells follow, and that QAbstractItemModelTester logs nothing during any
 * of it. Further tests cover lazy fetching in batches of the dataset's fetch size, cell and header
 * formatting through a column list, the static displayText formatter, a row role provider, and a
 * model that outlives its dataset.
 */
#include "DatasetTestSchema.h"

#include <db/DatasetModel.h>

#include <QAbstractItemModelTester>
#include <QDate>
#include <QDateTime>
#include <QSignalSpy>

using namespace zorvat;
using namespace zorvat::db;

namespace {

// Collects what QAbstractItemModelTester reports, so that a broken model fails the test.
class ModelTesterWarnings {
public:
    // The list is static because a Qt message handler is a plain function pointer with no object.
    // It is cleared here so an instance reports only what was logged during its own lifetime, and
    // the replaced handler is kept for the destructor to put back.
    ModelTesterWarnings() { s_messages.clear(); m_previous = qInstallMessageHandler(&ModelTesterWarnings::handle); }
    ~ModelTesterWarnings() { qInstallMessageHandler(m_previous); }
    const QStringList &messages() const { return s_messages; }

private:
    // Keeps only non-debug messages from categories starting with "qt.modeltest", where the tester
    // logs in Warning mode. Every other message is dropped, not passed on to the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtDebugMsg && context.category && QByteArray(context.category).startsWith("qt.modeltest"))
            s_messages << message;
    }
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

class DatasetModelTest : public test::DatabaseTest {
protected:
    const SchemaCatalog *catalog() const override { return &test::datasetTestCatalog(); }

    // fetchSize sets how many rows each read brings in. The new-record handler fills INTEZM_ID, so
    // a row inserted through the dataset belongs to the :IntID=1 result.
    std::unique_ptr<Dataset> tetel(int fetchSize = 256)
    {
        auto ds = std::make_unique<Dataset>(db());
        ds->setSql(QStringLiteral("select * from XT_TETEL where INTEZM_ID=:IntID order by AVBSZAM"));
        ds->setUpdateTable(QStringLiteral("XT_TETEL"));
        ds->setParameter(QStringLiteral("IntID"), 1);
        ds->setFetchSize(fetchSize);
        ds->setOnNewRecord([](Dataset &d) { d.setValue(QStringLiteral("INTEZM_ID"), 1); });
        return ds;
    }

    static QList<DatasetModel::Column> gridColumns()
    {
        // Entries give field, header, optional display format and hidden flag. ID has no header
        // and is hidden; the header check further down shows the field name standing in for an
        // empty header. BRERTEK is shown in the Forint format.
        return {{QStringLiteral("ID"), QString(), std::nullopt, true},
                {QStringLiteral("AVBSZAM"), QStringLiteral("Áll. bsz.")},
                {QStringLiteral("NEV"), QStringLiteral("Eszköz")},
                {QStringLiteral("BRERTEK"), QStringLiteral("Érték"), formats::DisplayFormat::Forint},
                {QStringLiteral("DARAB"), QStringLiteral("db")},
                {QStringLiteral("ELOTALALT"), QStringLiteral("Elő?")},
                {QStringLiteral("AKTDAT"), QStringLiteral("Aktiválás")}};
    }
};

TEST_P(DatasetModelTest, PassesTheModelTesterThroughFetchEditInsertDeleteAndReopen)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 300));
    auto ds = tetel(64);
    ASSERT_OK(ds->open());
    DatasetModel model(*ds);
    model.setColumns(gridColumns());
    // Installed after the model exists but before the tester is attached, so the checks the tester
    // runs when it attaches are captured as well.
    ModelTesterWarnings warnings;
    // Warning mode makes the tester log each failure instead of aborting, so every failure reaches
    // ModelTesterWarnings and the final expectation prints them all.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    // With 300 rows and fetch size 64, open read 64 rows. This pulls one more batch, so the edits
    // below run while rows are still unread.
    model.fetchMore(QModelIndex());
    ASSERT_TRUE(ds->moveTo(3));
    ASSERT_OK(ds->edit());
    ds->setValue(QStringLiteral("NEV"), QStringLiteral("Javított"));
    ASSERT_OK(ds->post());
    ASSERT_OK(ds->insert());
    ds->setValue(QStringLiteral("AVBSZAM"), QStringLiteral("A0003x"));
    ASSERT_OK(ds->post());
    ASSERT_OK(ds->append());
    ASSERT_OK(ds->post());
    ASSERT_OK(ds->remove());
    ASSERT_TRUE(ds->first());
    ASSERT_OK(ds->remove());
    ASSERT_OK(ds->refresh());
    ds->close();
    ASSERT_OK(ds->open());
    // An empty column list shows every field. That is one more layout change the tester has to see
    // reported consistently.
    model.setColumns({});
    // The collected messages are joined into the failure output, so a broken model invariant is
    // named in the report.
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(QLatin1Char('\n')).toStdString();
}

TEST_P(DatasetModelTest, FetchesRowsOnlyWhenTheViewAsks)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 1000));
    auto ds = tetel(256);
    ASSERT_OK(ds->open());
    DatasetModel model(*ds);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // open read one batch: 256 of the 1000 rows, and the model exposes only those.
    EXPECT_EQ(model.rowCount(), 256);
    ASSERT_TRUE(model.canFetchMore(QModelIndex()));
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 512);
    // A whole batch arrives as one rowsInserted signal, whose arguments are parent, first and
    // last: rows 256 to 511.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 256);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 511);

    // Moving the dataset far down reads on; the model hears of the rows.
    ASSERT_TRUE(ds->locate(QStringLiteral("AVBSZAM"), QStringLiteral("A0700")));
    // A0700 is row 699, inside the third batch, so locate reads on to 768 rows. The model's count
    // must follow the dataset's without being asked to fetch.
    EXPECT_EQ(model.rowCount(), ds->rowCount());
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    // Batches of 256 reach 1000 rows on the fourth read, the last one partial, and canFetchMore
    // then turns false.
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.data(model.index(999, model.columnOf(QStringLiteral("AVBSZAM")))).toString(), QStringLiteral("A1000"));
}

TEST_P(DatasetModelTest, ShowsFormattedValuesAlignedAndTheEditInProgress)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 2));
    // Only the row with DARAB=1 gets a value and a date, so the second row keeps a null AKTDAT for
    // the empty-text check.
    ASSERT_OK(db().execute(QStringLiteral("update XT_TETEL set BRERTEK=1234567, AKTDAT='2011-03-05' where DARAB=1")));
    auto ds = tetel();
    ASSERT_OK(ds->open());
    DatasetModel model(*ds);
    model.setColumns(gridColumns());

    // Cells are found by field name through columnOf, so the checks hold whatever order the
    // columns are in.
    const auto cell = [&](int row, const char *field, int role = Qt::DisplayRole) {
        return model.data(model.index(row, model.columnOf(QString::fromLatin1(field))), role);
    };
    // The Forint format groups thousands with spaces and adds " Ft". Dates show as year.month.day,
    // and a null date shows as empty text.
    EXPECT_EQ(cell(0, "BRERTEK").toString(), QStringLiteral("1 234 567 Ft"));
    EXPECT_EQ(cell(0, "AKTDAT").toString(), QStringLiteral("2011.03.05"));
    EXPECT_EQ(cell(1, "AKTDAT").toString(), QString());
    EXPECT_EQ(cell(0, "NEV").toString(), QStringLiteral("Eszköz 1"));
    // ELOTALALT is a Bool field. It answers CheckStateRole with Checked for true and Unchecked for
    // false, and the inserted rows start true, then false.
    EXPECT_EQ(cell(0, "ELOTALALT", Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(cell(1, "ELOTALALT", Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // ValueRole gives the raw field value, a double, without formatting.
    EXPECT_EQ(cell(0, "BRERTEK", DatasetModel::ValueRole), QVariant(1234567.0));
    // Only the horizontal alignment bits are compared: the money and count columns align right,
    // text aligns left.
    EXPECT_EQ(qvariant_cast<Qt::Alignment>(cell(0, "BRERTEK", Qt::TextAlignmentRole)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(qvariant_cast<Qt::Alignment>(cell(0, "DARAB", Qt::TextAlignmentRole)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(qvariant_cast<Qt::Alignment>(cell(0, "NEV", Qt::TextAlignmentRole)) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Áll. bsz."));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_TRUE(model.isColumnHidden(0));
    EXPECT_FALSE(model.isColumnHidden(1));
    // Cells cannot be edited in the view; changes go through the dataset.
    EXPECT_FALSE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));

    // The row being edited shows what is typed.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ASSERT_OK(ds->edit());
    ds->setValue(QStringLiteral("BRERTEK"), 5000);
    EXPECT_EQ(cell(0, "BRERTEK").toString(), QStringLiteral("5 000 Ft"));
    // Only a lower bound is checked, because setValue may signal more than one change.
    EXPECT_GE(changed.count(), 1);
    ds->cancel();
    // After cancel the cell shows the stored value again, so the model showed the edit buffer only
    // while the row was being edited.
    EXPECT_EQ(cell(0, "BRERTEK").toString(), QStringLiteral("1 234 567 Ft"));

    // A column of a field the query does not have stays empty.
    model.setColumns({{QStringLiteral("NINCS"), QStringLiteral("Nincs")}});
    // The column still exists though NINCS matches no field of the query; its cells hold an
    // invalid QVariant.
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
}

TEST(DatasetModelDisplayText, FollowsTheProgramFormats)
{
    using formats::DisplayFormat;
    // Each case gives value, field type, optional format and expected text. A null value and a
    // Bool both give empty text. A Float without a format drops a zero fraction but keeps a
    // nonzero one after a point. An Integer is not grouped. A QDate shows only the date, while a
    // QDateTime adds the time.
    const struct {
        QVariant value;
        FieldType type;
        std::optional<DisplayFormat> format;
        QString text;
    } cases[] = {
        {QVariant(), FieldType::Float, DisplayFormat::Forint, QString()},
        {0.0, FieldType::Float, DisplayFormat::Forint, QStringLiteral("0 Ft")},
        {1234567.0, FieldType::Float, std::nullopt, QStringLiteral("1 234 567")},
        {1234.5, FieldType::Float, std::nullopt, QStringLiteral("1 234.5")},
        {-2500.0, FieldType::Float, DisplayFormat::Forint, QStringLiteral("-2 500 Ft")},
        {12, FieldType::Integer, DisplayFormat::Persons, QStringLiteral("12 fő")},
        {120001, FieldType::Integer, std::nullopt, QStringLiteral("120001")},
        {QDate(2011, 3, 5), FieldType::DateTime, std::nullopt, QStringLiteral("2011.03.05")},
        {QDateTime(QDate(2011, 3, 5), QTime(8, 5, 0)), FieldType::DateTime, std::nullopt, QStringLiteral("2011.03.05 08:05:00")},
        {QStringLiteral("szöveg"), FieldType::Text, std::nullopt, QStringLiteral("szöveg")},
        {true, FieldType::Bool, std::nullopt, QString()},
    };
    for (const auto &c : cases) {
        // The expected text labels the case in a failure message.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(DatasetModel::displayText(c.value, c.type, c.format), c.text);
    }
}

TEST_P(DatasetModelTest, FollowsTheCurrentRowAndResetsOnReopen)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 10));
    auto ds = tetel();
    ASSERT_OK(ds->open());
    DatasetModel model(*ds);
    // The signal's first argument is the new current row.
    QSignalSpy current(&model, &DatasetModel::currentRowChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    ASSERT_TRUE(ds->moveTo(3));
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.takeFirst().at(0).toInt(), 3);

    // setCurrentRow moves the dataset itself and reports whether the move happened.
    EXPECT_TRUE(model.setCurrentRow(7));
    EXPECT_EQ(ds->currentRow(), 7);
    EXPECT_EQ(model.currentRow(), 7);

    // refresh re-reads the rows, so the model resets. It keeps row 7 current and signals that row
    // again.
    ASSERT_OK(ds->refresh());
    EXPECT_GE(reset.count(), 1);
    EXPECT_EQ(model.currentRow(), 7);
    EXPECT_EQ(current.last().at(0).toInt(), 7);

    // While a row is edited the selection cannot move it.
    ASSERT_OK(ds->edit());
    // The dataset is in Edit, so the move is refused and the dataset stays on row 7.
    EXPECT_FALSE(model.setCurrentRow(2));
    EXPECT_EQ(ds->currentRow(), 7);
    ds->cancel();

    // Without columns every field shows; the row role provider colours rows.
    model.setRowRole(Qt::BackgroundRole, [](const DatasetRow &row) -> QVariant {
        // The provider gets each row's values and answers the role for every column of that row;
        // an invalid QVariant leaves the role empty.
        return row.value(QStringLiteral("ELOTALALT")).toBool() ? QVariant(QStringLiteral("zöld")) : QVariant();
    });
    // No columns were set in this test, so there is one column per dataset field.
    EXPECT_EQ(model.columnCount(), ds->fieldCount());
    EXPECT_EQ(model.data(model.index(0, 0), Qt::BackgroundRole).toString(), QStringLiteral("zöld"));
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::BackgroundRole).isValid());

    ds->close();
    // Closing empties the model and sets the current row to -1.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.currentRow(), -1);
}

TEST_P(DatasetModelTest, OutlivesItsDataset)
{
    ASSERT_OK(test::insertTetelRows(db(), 1, 3));
    auto ds = tetel();
    ASSERT_OK(ds->open());
    DatasetModel model(*ds);
    model.setColumns(gridColumns());
    // Destroying the dataset while the model lives: afterwards the model must answer like an empty
    // model.
    ds.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.data(model.index(0, 1)).isValid());
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}

ZORVAT_INSTANTIATE_ENGINES(DatasetModelTest);

} // namespace
