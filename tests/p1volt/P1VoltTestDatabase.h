/*
 * Supplies a fixture for database tests that use the Program #1Volt schema, together with the
 * catalogue it is built on. p1voltCatalog() combines the core, Program #1 and Program #1Volt
 * schema modules once, and every fixture instance points at that same object. P1VoltDatabaseTest
 * adds row helpers on top of DatabaseTest. insertLines must run for an institution before setLine
 * or lineValue, because those two only update or read existing EBEV rows keyed by institution and
 * line.
 */
#pragma once

#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/CoreSchema.h>
#include <db/Database.h>
#include <schemes/p1/P1Schema.h>
#include <schemes/p1volt/P1VoltReferenceData.h>
#include <schemes/p1volt/P1VoltSchema.h>

#include <QDate>

namespace zorvat::test {

/// The shared tables, Program #1's registers and the Program #1Volt tables.
inline const db::SchemaCatalog &p1voltCatalog()
{
    // The function-local static is built once, on the first call, by the immediately invoked
    // lambda. C++ makes that initialization thread-safe, and the pointer handed out at catalog()
    // stays valid for the whole run. The modules are added in the order core, Program #1, Program
    // #1Volt.
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        c.addModule(p1::p1SchemaModule());
        c.addModule(p1volt::p1voltSchemaModule());
        return c;
    }();
    return catalog;
}

/// A database with the Program #1Volt schema and helpers to write its rows.
class P1VoltDatabaseTest : public DatabaseTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &p1voltCatalog(); }

    // `more` is taken by value, so the caller's map is left unchanged. QVariantMap::insert
    // replaces existing keys, so ID and NEV always override any ID or NEV keys the caller passed
    // in.
    void insertInstitution(int id, QVariantMap more = {})
    {
        more.insert(QStringLiteral("ID"), id);
        more.insert(QStringLiteral("NEV"), QStringLiteral("Intézmény %1").arg(id));
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), more));
    }

    /// One EBEV row for every catalogue line, all amounts empty.
    void insertLines(int institution)
    {
        // Each catalogue line gets one row with only its keys and ELLENORZOTT 0. The amount
        // columns are left unset.
        for (const p1volt::CatalogueLine &l : p1volt::catalogueLines())
            ASSERT_OK(db().insert(QStringLiteral("EBEV"), {{QStringLiteral("INTEZM_ID"), institution},
                                                          {QStringLiteral("EBEVSZOV_ID"), l.id},
                                                          {QStringLiteral("ELLENORZOTT"), 0}}));
    }

    // The column name is spliced in with arg() because an identifier cannot be a bound parameter.
    // Only the value and the keys are bound.
    void setLine(int institution, int line, const QString &column, const QVariant &value)
    {
        ASSERT_OK(db().execute(QStringLiteral("update EBEV set %1=:V where INTEZM_ID=:I and EBEVSZOV_ID=:L").arg(column),
                               {{QStringLiteral("V"), value}, {QStringLiteral("I"), institution}, {QStringLiteral("L"), line}}));
    }

    // This uses EXPECT rather than ASSERT because gtest's fatal assertions can't be used in a
    // function that returns a value. On failure the message is logged and an invalid QVariant is
    // returned.
    QVariant lineValue(int institution, int line, const QString &column)
    {
        auto v = db().scalar(QStringLiteral("select %1 from EBEV where INTEZM_ID=:I and EBEVSZOV_ID=:L").arg(column),
                             {{QStringLiteral("I"), institution}, {QStringLiteral("L"), line}});
        EXPECT_TRUE(v.isOk()) << v.message().toStdString();
        return v ? *v : QVariant();
    }


    // Converts through the engine's dialect to its DateTime storage form, so a comparison matches
    // what that engine actually stores.
    QVariant dateValue(const QDate &d) { return db().dialect().toDatabase(d, db::ColumnType::DateTime); }

};

} // namespace zorvat::test
