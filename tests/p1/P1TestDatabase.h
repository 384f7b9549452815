/*
 * Test support for databases with the Program #1 schema. It provides a catalogue of the core and
 * scheme modules, built once, and a fixture that gives this catalogue to DatabaseTest. The fixture
 * also has helpers to insert business forms and institutions, convert dates through the engine's
 * dialect, and read single values.
 */
#pragma once

#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/CoreSchema.h>
#include <db/Database.h>
#include <schemes/p1/P1Schema.h>

#include <QDate>

namespace zorvat::test {

/// The shared tables and the Program #1 tables.
inline const db::SchemaCatalog &p1Catalog()
{
    // The lambda runs once on the first call, and every later caller gets the same catalogue
    // object.
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        c.addModule(p1::p1SchemaModule());
        return c;
    }();
    return catalog;
}

/// A database with the Program #1 schema, and small helpers to write its rows.
class P1DatabaseTest : public DatabaseTest {
protected:
    // Overrides the catalogue that DatabaseTest is given for this fixture.
    const db::SchemaCatalog *catalog() const override { return &p1Catalog(); }

    /// Forms of business: 21 a budget institution, 23 a business organisation.
    static constexpr int schoolForm = 21;
    static constexpr int businessForm = 23;

    void insertForms()
    {
        // GT is 0 for the budget form and 1 for the business form.
        ASSERT_OK(db().insert(QStringLiteral("GFORMA"), {{QStringLiteral("ID"), schoolForm}, {QStringLiteral("NEV"), QStringLiteral("Költségvetési szerv")}, {QStringLiteral("GT"), 0}}));
        ASSERT_OK(db().insert(QStringLiteral("GFORMA"), {{QStringLiteral("ID"), businessForm}, {QStringLiteral("NEV"), QStringLiteral("Gazdasági társaság")}, {QStringLiteral("GT"), 1}}));
    }

    // Defaults to the budget form and an empty contract number. The name is built from the ID, so
    // id 7 gives "Intézmény 7".
    void insertInstitution(int id, int form = schoolForm, const QString &contract = QString())
    {
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), id},
                                                         {QStringLiteral("NEV"), QStringLiteral("Intézmény %1").arg(id)},
                                                         {QStringLiteral("GFORMA_ID"), form},
                                                         {QStringLiteral("SZERZSZ4"), contract}}));
    }

    // Dates pass through the dialect as DateTime values, both when written and when read back.
    QVariant dateValue(const QDate &d) { return db().dialect().toDatabase(d, db::ColumnType::DateTime); }
    QDate readDate(const QVariant &v) { return db().dialect().fromDatabase(v, db::ColumnType::DateTime).toDate(); }

    /// The first column of a query as an integer.
    qint64 count(const QString &sql, const QVariantMap &parameters = {})
    {
        // Any engine's scalar result is accepted; only its first column is used.
        auto v = db().scalar(sql, parameters);
        EXPECT_TRUE(v.isOk()) << sql.toStdString() << ": " << v.message().toStdString();
        // A failed query is recorded as a failure and returns -1, so the caller's comparison also
        // fails instead of reading an empty result.
        return v ? v->toLongLong() : -1;
    }
};

} // namespace zorvat::test
