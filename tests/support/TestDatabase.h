#pragma once

#include <db/Database.h>
#include <db/SchemaCatalog.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zorvat::test {

enum class Engine { Sqlite, Postgres };

/// The engines this run can test: SQLite always; PostgreSQL when ZORVAT_TEST_PG_HOST is
/// set (the README's test command starts a throwaway server and sets it).
std::vector<Engine> availableEngines();
std::string engineName(const ::testing::TestParamInfo<Engine> &info);

/// A fresh, empty database for one test: a temporary SQLite file, or a new schema on the
/// test PostgreSQL server (dropped afterwards). With a catalogue, its schema is created.
class TestDatabase {
public:
    explicit TestDatabase(Engine engine, const db::SchemaCatalog *catalog = nullptr);
    ~TestDatabase();

    /// Empty when the database is usable, else why not.
    const QString &error() const { return m_error; }
    Engine engine() const { return m_engine; }
    db::Database &db() { return *m_database; }
    /// The configuration of this test database (for opening more connections).
    const db::ConnectionConfig &config() const { return m_config; }
    /// A second connection to the same database, as another client would have.
    std::unique_ptr<db::Database> openAnotherConnection() const;

    /// The catalogue with the shared tables only.
    static const db::SchemaCatalog &coreCatalog();

private:
    Engine m_engine;
    QTemporaryDir m_dir;
    db::ConnectionConfig m_config;
    std::unique_ptr<db::Database> m_database;
    QString m_schema;
    QString m_error;
};

/// Base fixture for database tests parameterised over the engines.
///
///     class MyTest : public zorvat::test::DatabaseTest {};
///     TEST_P(MyTest, Works) { ASSERT_OK(db().execute("...")); }
///     ZORVAT_INSTANTIATE_ENGINES(MyTest);
class DatabaseTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
    void TearDown() override { m_testDb.reset(); }
    /// Override to create the test database with another catalogue.
    virtual const db::SchemaCatalog *catalog() const { return &TestDatabase::coreCatalog(); }
    db::Database &db() { return m_testDb->db(); }
    TestDatabase &testDb() { return *m_testDb; }

    /// One value read by the statement; a failure fails the test and gives null.
    QVariant scalar(const QString &sql, const QVariantMap &parameters = {});
    /// Inserts a row and gives its ID; a failure fails the test and gives -1.
    qint64 insertRow(const QString &table, const QVariantMap &values);

private:
    std::unique_ptr<TestDatabase> m_testDb;
};

} // namespace zorvat::test

#define ZORVAT_INSTANTIATE_ENGINES(Suite)                                                      \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(zorvat::test::availableEngines()), \
                             zorvat::test::engineName)
