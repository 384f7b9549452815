/*
 * Supplies a schema catalogue and a row-filling helper for dataset tests. datasetTestCatalog
 * builds the catalogue on its first call and returns that same instance afterwards.
 * insertTetelRows fills XT_TETEL for one institution inside a single transaction.
 */
#pragma once

#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/CoreSchema.h>
#include <db/Database.h>
#include <db/SchemaCatalog.h>

namespace zorvat::test {

/// The shared tables plus small tables shaped like the institution-bound tables the
/// windows edit: XT_TETEL (database-assigned ID, one column of every type), XT_KOD (a code
/// list for lookups) and XT_MEGALL (program-assigned ID, a NOT NULL and a unique column).
inline const db::SchemaCatalog &datasetTestCatalog()
{
    // A function-local static set by an immediately called lambda is built once, on the first
    // call, and C++ makes that first initialisation thread-safe.
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        // The core module goes in first, so the shared tables sit beside the three test tables.
        c.addModule(db::coreSchemaModule());
        db::SchemaModule m;
        m.name = QStringLiteral("datasettest");
        m.tables << db::TableBuilder(QStringLiteral("XT_TETEL"))
                        .identity()
                        .integer(QStringLiteral("INTEZM_ID"))
                        .text(QStringLiteral("AVBSZAM"), 25)
                        .text(QStringLiteral("NEV"), 60)
                        .real(QStringLiteral("BRERTEK"))
                        .integer(QStringLiteral("DARAB"))
                        .boolean(QStringLiteral("ELOTALALT"))
                        .dateTime(QStringLiteral("AKTDAT"))
                        .text(QStringLiteral("MEGJ"), 250)
                        .integer(QStringLiteral("KOD_ID"))
                        .index({QStringLiteral("INTEZM_ID")});
        m.tables << db::TableBuilder(QStringLiteral("XT_KOD")).identity().text(QStringLiteral("NEV"), 40);
        // NEV is declared by hand so that its notNull flag can be set before column() adds it.
        db::ColumnDef nev{QStringLiteral("NEV"), db::ColumnType::Text, 60};
        nev.notNull = true;
        m.tables << db::TableBuilder(QStringLiteral("XT_MEGALL"))
                        .key()
                        .integer(QStringLiteral("INTEZM_ID"))
                        .column(nev)
                        .text(QStringLiteral("KOD"), 10)
                        .index({QStringLiteral("KOD")}, true);
        c.addModule(m);
        return c;
    }();
    return catalog;
}

/// Inserts XT_TETEL rows of one institution, AVBSZAM "A0001", "A0002", ... in one transaction.
inline Status insertTetelRows(db::Database &database, int institution, int count, int firstNumber = 1)
{
    // A false guard means no transaction was begun, and its status is returned before any insert.
    db::TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    for (int i = 0; i < count; ++i) {
        // With firstNumber 1 and count 3, n runs 1, 2, 3, giving AVBSZAM "A0001".."A0003", BRERTEK
        // 1000.0..3000.0 and ELOTALALT 1, 0, 1. The zero-padded width of 4 keeps numbers up to
        // 9999 the same length; "A0012" comes from n = 12.
        const int n = firstNumber + i;
        auto id = database.insert(QStringLiteral("XT_TETEL"),
                                  {{QStringLiteral("INTEZM_ID"), institution},
                                   {QStringLiteral("AVBSZAM"), QStringLiteral("A%1").arg(n, 4, 10, QLatin1Char('0'))},
                                   {QStringLiteral("NEV"), QStringLiteral("Eszköz %1").arg(n)},
                                   {QStringLiteral("BRERTEK"), n * 1000.0},
                                   {QStringLiteral("DARAB"), n},
                                   {QStringLiteral("ELOTALALT"), n % 2}});
        // The first failing insert returns its status at once, so commit is never reached.
        if (!id)
            return id.status();
    }
    // The commit's own status is the result once every row has gone in.
    return guard.commit();
}

} // namespace zorvat::test
