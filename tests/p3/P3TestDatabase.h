/*
 * Provides a test fixture base whose database is built from the shared, Program #1 and Program #3
 * schema modules. It also has helpers that write institutions, settlement lines (FT_EBEV),
 * teaching groups and headcounts, and that read single line values. The catalogue is built once
 * per process and given to DatabaseTest through the catalog() override. The line helpers find a
 * row by institution and catalogue line ID, so insertLines must have run for an institution before
 * setLine or lineValue can reach its rows. Every helper write goes through ASSERT_OK or insertRow,
 * so a failed write stops the current test.
 */
#pragma once

#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/CoreSchema.h>
#include <db/Database.h>
#include <schemes/p1/P1Schema.h>
#include <schemes/p3/P3DatabaseObjects.h>
#include <schemes/p3/P3ReferenceData.h>
#include <schemes/p3/P3Schema.h>

#include <QDate>

namespace zorvat::test {

/// The shared tables, Program #1's registers (OKJ, DT_KODOK) and the Program #3 tables.
inline const db::SchemaCatalog &p3Catalog()
{
    // The lambda runs only on the first call, so the modules are added once and every later call
    // returns the same catalogue.
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        c.addModule(p1::p1SchemaModule());
        c.addModule(p3::p3SchemaModule());
        return c;
    }();
    return catalog;
}

/// A database with the Program #3 schema and helpers to write its rows.
class P3DatabaseTest : public DatabaseTest {
protected:
    // Through this override the base fixture creates its database from the modules above.
    const db::SchemaCatalog *catalog() const override { return &p3Catalog(); }

    // `more` is taken by value so the caller's extra columns can be extended here. ID and NEV
    // overwrite any keys of the same name in it. For example, id 7 gives the name "Intézmény 7".
    void insertInstitution(int id, QVariantMap more = {})
    {
        more.insert(QStringLiteral("ID"), id);
        more.insert(QStringLiteral("NEV"), QStringLiteral("Intézmény %1").arg(id));
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), more));
    }

    /// One FT_EBEV row for every catalogue line but those in `without`, amounts empty.
    void insertLines(int institution, const QList<int> &without = {})
    {
        // Lines are written in catalogue order with ELLENORZOTT 0, so every inserted line starts
        // unchecked. An id in `without` that is not in the catalogue changes nothing.
        for (const p3::CatalogueLine &l : p3::catalogueLines())
            if (!without.contains(l.id))
                ASSERT_OK(db().insert(QStringLiteral("FT_EBEV"), {{QStringLiteral("INTEZM_ID"), institution},
                                                                 {QStringLiteral("FT_EBEVSZOV_ID"), l.id},
                                                                 {QStringLiteral("ELLENORZOTT"), 0}}));
    }

    // The column name is pasted into the SQL text, so it must be a real FT_EBEV column; the value
    // and both keys are bound as parameters. When no row matches, the update changes nothing, so
    // call insertLines first.
    void setLine(int institution, int line, const QString &column, const QVariant &value)
    {
        ASSERT_OK(db().execute(QStringLiteral("update FT_EBEV set %1=:V where INTEZM_ID=:I and FT_EBEVSZOV_ID=:L").arg(column),
                               {{QStringLiteral("V"), value}, {QStringLiteral("I"), institution}, {QStringLiteral("L"), line}}));
    }

    // As in setLine, the column goes into the SQL text while the institution and line are bound.
    QVariant lineValue(int institution, int line, const QString &column)
    {
        return scalar(QStringLiteral("select %1 from FT_EBEV where INTEZM_ID=:I and FT_EBEVSZOV_ID=:L").arg(column),
                      {{QStringLiteral("I"), institution}, {QStringLiteral("L"), line}});
    }



    /// A teaching group of a profession with its year code; returns its ID.
    int addGroup(int institution, const QString &okj, int year, const QString &name)
    {
        // Returns the ID that insertRow reports for the new row; tests pass it to addHeadcount as
        // FT_OKTCSOP_ID.
        return insertRow(QStringLiteral("FT_OKTCSOP"), {{QStringLiteral("INTEZM_ID"), institution},
                                                        {QStringLiteral("OKJ_ID"), okj},
                                                        {QStringLiteral("FT_EVFOLY_ID"), year},
                                                        {QStringLiteral("NEV"), name}});
    }

    // Both counts are stored as given; the tests read total minus notEntitled as the entitled
    // count, so 26 and 2 mean 24.
    void addHeadcount(int institution, int period, int group, int total, int notEntitled)
    {
        insertRow(QStringLiteral("FT_LETSZ"), {{QStringLiteral("INTEZM_ID"), institution},
                                               {QStringLiteral("IDOSZAK"), period},
                                               {QStringLiteral("FT_OKTCSOP_ID"), group},
                                               {QStringLiteral("OSSZLETSZ"), total},
                                               {QStringLiteral("NEMELFLETSZ"), notEntitled}});
    }
};

} // namespace zorvat::test
