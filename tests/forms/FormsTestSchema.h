/*
 * Builds, once per process, the schema catalog for the forms tests and provides helpers that fill
 * its tables. formsTestCatalog adds the core module and a formstest module. insertCodes loads
 * FX_KOD with IDs whose hundreds give the group and whose remainder gives the ordinal. insertSor
 * adds one FX_SOR row for an institution. The helpers write only to tables this catalog defines,
 * so they need a database built from it.
 */
#pragma once

#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/CoreSchema.h>
#include <db/Database.h>
#include <db/SchemaCatalog.h>

namespace zorvat::test {

/// The shared tables plus tables shaped like the ones data-entry windows edit:
/// FX_SOR (database-assigned ID, a NOT NULL name, one column of every editor kind),
/// FX_KOD (a code table, group × 100 + ordinal), FX_MEGALL (findings, ID from NextID) and
/// FX_NYIL (a statement: questions with dependent answers).
inline const db::SchemaCatalog &formsTestCatalog()
{
    // A static local built by an immediately called lambda. The language makes sure it is created
    // once, on the first call, even if several threads make that call together, and every later
    // call gets the same object.
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        db::SchemaModule m;
        m.name = QStringLiteral("formstest");
        // NEV is declared by hand so it can be marked NOT NULL, which the chained text() call does
        // not do.
        db::ColumnDef nev{QStringLiteral("NEV"), db::ColumnType::Text, 20};
        nev.notNull = true;
        m.tables << db::TableBuilder(QStringLiteral("FX_SOR"))
                        .identity()
                        .integer(QStringLiteral("INTEZM_ID"))
                        .column(nev)
                        .integer(QStringLiteral("SORREND"))
                        .real(QStringLiteral("OSSZEG"))
                        .boolean(QStringLiteral("VAN"))
                        .boolean(QStringLiteral("KESZ"))
                        .integer(QStringLiteral("OK_ID"))
                        .text(QStringLiteral("MEGJ"), 250)
                        .dateTime(QStringLiteral("DATUM"))
                        .integer(QStringLiteral("OKOK"));
        // FX_KOD uses key() rather than identity(), and insertCodes supplies every ID itself.
        m.tables << db::TableBuilder(QStringLiteral("FX_KOD"))
                        .key()
                        .integer(QStringLiteral("CSOPORT"))
                        .smallInt(QStringLiteral("SORSZAM"))
                        .text(QStringLiteral("NEV"), 140);
        m.tables << db::TableBuilder(QStringLiteral("FX_MEGALL"))
                        .key()
                        .integer(QStringLiteral("INTEZM_ID"))
                        .text(QStringLiteral("BIZSZAM"), 20)
                        .memo(QStringLiteral("ELTERESOKA"));
        // An institution statement's answers: yes/no questions with dependent reasons.
        db::TableBuilder nyil(QStringLiteral("FX_NYIL"));
        // This builder is filled step by step instead of in one chain, so the loops can add the
        // flag columns and the integer columns.
        nyil.identity().integer(QStringLiteral("INTEZM_ID"));
        for (const char *b : {"VOLTKOZBESZ", "KOZBJARMU", "KOZBTAVK", "KOZBSZTE", "KOZBSZV", "KOZBIRODA", "KOZBBUTOR",
                              "ESZKBIZT"})
            nyil.boolean(QString::fromLatin1(b));
        for (const char *i : {"KOZBTIP_ID", "NVKOZBTIP_ID", "NEMVKOZBOK_ID", "KOZBTV_ID", "KOZBTVDB", "KOZBTV4_ID",
                              "KOZB15M", "KOZB15MF", "KOZB45M", "KOZB45MF", "KOZB12M", "KOZB12MF", "ESZKBIZT_ID"})
            nyil.integer(QString::fromLatin1(i));
        m.tables << nyil.build();
        c.addModule(m);
        return c;
    }();
    return catalog;
}

/// Codes 101..103 (group 1) and 201..202 (group 2) of FX_KOD.
inline Status insertCodes(db::Database &database)
{
    const struct {
        int id;
        const char *name;
    } codes[] = {{101, "Első"}, {102, "Második"}, {103, "Harmadik"}, {201, "Más csoport"}, {202, "Más csoport 2"}};
    for (const auto &c : codes) {
        // Group and ordinal come from the ID: 102 gives CSOPORT 1 and SORSZAM 2.
        auto id = database.insert(QStringLiteral("FX_KOD"), {{QStringLiteral("ID"), c.id},
                                                             {QStringLiteral("CSOPORT"), c.id / 100},
                                                             {QStringLiteral("SORSZAM"), c.id % 100},
                                                             {QStringLiteral("NEV"), QString::fromUtf8(c.name)}});
        // Stops at the first failed insert and returns its status. Rows inserted before it are not
        // removed here.
        if (!id)
            return id.status();
    }
    return Status::ok();
}

/// One FX_SOR row; returns its ID.
inline Result<qint64> insertSor(db::Database &database, int institution, const QString &name, int order,
                                QVariantMap more = {})
{
    // These keys are set last, and QVariantMap::insert replaces existing entries, so they win over
    // the same keys passed in more.
    more.insert(QStringLiteral("INTEZM_ID"), institution);
    more.insert(QStringLiteral("NEV"), name);
    more.insert(QStringLiteral("SORREND"), order);
    return database.insert(QStringLiteral("FX_SOR"), more);
}

} // namespace zorvat::test
