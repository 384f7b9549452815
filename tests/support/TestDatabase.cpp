/*
 * Gives each engine-parameterized test its own database: an SQLite file test.sqlite under m_dir,
 * or, for Postgres, a new schema with a random name. The constructor opens the connection and,
 * when given a catalog, upgrades it through SchemaManager. It keeps the first failure in m_error
 * rather than stopping, and DatabaseTest::SetUp fails the test with that text. The destructor
 * closes the connection before dropping the schema over a separate one.
 */
#include "TestDatabase.h"

#include <db/CoreSchema.h>
#include <db/SchemaManager.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>

namespace zorvat::test {

namespace {

db::ConnectionConfig postgresAdminConfig()
{
    db::ConnectionConfig c;
    c.driver = DatabaseDriver::Postgres;
    c.host = qEnvironmentVariable("ZORVAT_TEST_PG_HOST");
    c.port = qEnvironmentVariableIntValue("ZORVAT_TEST_PG_PORT");
    // An unset or non-numeric ZORVAT_TEST_PG_PORT reads as 0, which falls back to 5432.
    if (c.port == 0)
        c.port = 5432;
    c.databaseName = qEnvironmentVariable("ZORVAT_TEST_PG_DATABASE", QStringLiteral("zorvat_test"));
    c.userName = qEnvironmentVariable("ZORVAT_TEST_PG_USER", QStringLiteral("postgres"));
    c.password = qEnvironmentVariable("ZORVAT_TEST_PG_PASSWORD");
    return c;
}

} // namespace

// SQLite is always listed. Postgres is added only when ZORVAT_TEST_PG_HOST is set and non-empty.
std::vector<Engine> availableEngines()
{
    std::vector<Engine> engines{Engine::Sqlite};
    if (!qEnvironmentVariableIsEmpty("ZORVAT_TEST_PG_HOST"))
        engines.push_back(Engine::Postgres);
    return engines;
}

std::string engineName(const ::testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

const db::SchemaCatalog &TestDatabase::coreCatalog()
{
    // Built once on first use and shared by all callers; it holds only the core schema module.
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        return c;
    }();
    return catalog;
}

TestDatabase::TestDatabase(Engine engine, const db::SchemaCatalog *catalog) : m_engine(engine)
{
    if (engine == Engine::Sqlite) {
        m_config.driver = DatabaseDriver::Sqlite;
        m_config.sqliteFile = m_dir.filePath(QStringLiteral("test.sqlite"));
    } else {
        m_config = postgresAdminConfig();
        // The name is "t_" followed by the first 16 hex digits of a new UUID, so each TestDatabase
        // works in its own schema.
        m_schema = QStringLiteral("t_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
        db::Database admin(m_config);
        if (Status s = admin.open(); !s) {
            m_error = QStringLiteral("PostgreSQL test server: ") + s.message();
        } else if (Status s = admin.executeRaw(QStringLiteral("CREATE SCHEMA ") + m_schema); !s) {
            m_error = s.message();
        }
        // The search path is set even when creating the schema failed. The open below is then
        // skipped, because m_error is no longer empty.
        m_config.searchPath = m_schema;
    }
    m_database = std::make_unique<db::Database>(m_config);
    // Each later step runs only while m_error is still empty, so the message kept is the first
    // one.
    if (m_error.isEmpty())
        if (Status s = m_database->open(); !s)
            m_error = s.message();
    if (m_error.isEmpty() && catalog) {
        m_database->setCatalog(catalog);
        if (Status s = db::SchemaManager(*m_database, *catalog).upgrade(); !s)
            m_error = s.message();
    }
}

TestDatabase::~TestDatabase()
{
    // The test connection is closed first, so the drop runs with no connection of this object
    // still open.
    m_database.reset();
    if (!m_schema.isEmpty()) {
        db::ConnectionConfig admin = m_config;
        // The search path is cleared so the admin connection does not point at the schema it is
        // about to drop.
        admin.searchPath.clear();
        db::Database database(admin);
        if (database.open())
            (void)database.executeRaw(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schema));
    }
}

std::unique_ptr<db::Database> TestDatabase::openAnotherConnection() const
{
    // Shares the config and catalog of the test connection. The open status is discarded, so the
    // caller must check the connection itself.
    auto other = std::make_unique<db::Database>(m_config);
    other->setCatalog(m_database->catalog());
    (void)other->open();
    return other;
}

void DatabaseTest::SetUp()
{
    m_testDb = std::make_unique<TestDatabase>(GetParam(), catalog());
    ASSERT_TRUE(m_testDb->error().isEmpty()) << m_testDb->error().toStdString();
}

// Records a non-fatal failure naming the SQL and returns a null QVariant, so the test keeps
// running.
QVariant DatabaseTest::scalar(const QString &sql, const QVariantMap &parameters)
{
    auto v = db().scalar(sql, parameters);
    EXPECT_TRUE(v.isOk()) << sql.toStdString() << ": " << v.message().toStdString();
    return v.isOk() ? *v : QVariant();
}

// Records a non-fatal failure naming the table and returns -1 in place of the new ID.
qint64 DatabaseTest::insertRow(const QString &table, const QVariantMap &values)
{
    auto id = db().insert(table, values);
    EXPECT_TRUE(id.isOk()) << table.toStdString() << ": " << id.message().toStdString();
    return id.isOk() ? *id : -1;
}

} // namespace zorvat::test
