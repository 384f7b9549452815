/*
 * Describes the Program #3 schema module: the settlement tables, the invoices with their
 * suppliers, the professions, teaching groups and headcounts, the statement's detail lists and
 * TEAOR, followed by two migration steps. Each table is declared with a chained TableBuilder and
 * appended to the module's table list; the layout number v2 marks what layout 2 adds. In FT_SZLA,
 * ELLMEGALL is computed by the database as coalesce(ELFOGERTEK, 0) − coalesce(ERTEK, 0): an
 * invoice of 100 000 with 80 000 accepted gives −20 000, and one with no accepted amount gives
 * −100 000. The module's steps, both at layout 2, seed the reference rows from P3ReferenceData and
 * then create the database objects.
 */
#include "P3Schema.h"

#include "P3DatabaseObjects.h"
#include "P3ReferenceData.h"

namespace zorvat::p3 {

namespace {

using db::TableBuilder;

// Column names used by several tables below.
const QString intezmId = QStringLiteral("INTEZM_ID");
const QString okjId = QStringLiteral("OKJ_ID");
// Layout number passed to the columns and tables that layout 2 adds; calls without it, such as
// FT_EBEVSZOV's key and NEMLEHETELL, belong to layout 1.
constexpr int v2 = 2;

// Every table built through this helper is declared with layout 2.
TableBuilder institutionTable(const QString &name)
{
    return TableBuilder::institutionTable(name, v2);
}

} // namespace

// The module returned here carries the table declarations and the migration steps appended below.
db::SchemaModule p3SchemaModule()
{
    db::SchemaModule m;
    m.name = QStringLiteral("p3");

    // The settlement: the line catalogue (a line that cannot be inspected only takes the
    // accepted and self-revision amounts), the institution's values, the findings.
    m.tables << TableBuilder(QStringLiteral("FT_EBEVSZOV"))
                    .key()
                    .boolean(QStringLiteral("NEMLEHETELL"))
                    .text(QStringLiteral("CIMKE"), 10, v2)
                    .text(QStringLiteral("SZOVEG"), 200, v2)
                    .boolean(QStringLiteral("SZAMITOTT"), v2)
                    .boolean(QStringLiteral("FELIRAT"), v2)
                    .text(QStringLiteral("DSPFORMAT"), 6, v2);
    // ELLENORZOTT is a layout-1 column, while the five amount columns are added in layout 2; the
    // index covers INTEZM_ID alone, for reading one institution's values.
    m.tables << TableBuilder(QStringLiteral("FT_EBEV"))
                    .identity()
                    .integer(intezmId)
                    .integer(QStringLiteral("FT_EBEVSZOV_ID"))
                    .boolean(QStringLiteral("ELLENORZOTT"))
                    .real(QStringLiteral("ELFOG"), v2)
                    .real(QStringLiteral("ONELL"), v2)
                    .real(QStringLiteral("ELLENORZENDO"), v2)
                    .real(QStringLiteral("HELL"), v2)
                    .real(QStringLiteral("HELLELFOG"), v2)
                    .index({intezmId});
    // FT_KODOK uses key() rather than identity() because its IDs are written explicitly as group ×
    // 100 + ordinal by the seed step; CSOPORT is indexed for reading one group's codes.
    m.tables << TableBuilder(QStringLiteral("FT_KODOK"), v2)
                    .key()
                    .integer(QStringLiteral("CSOPORT"))
                    .smallInt(QStringLiteral("SORSZAM"))
                    .text(QStringLiteral("NEV"), 140)
                    .index({QStringLiteral("CSOPORT")});
    // ID from NextID (institution × 10000 + n); SORSZAM is given by the database at insert.
    m.tables << TableBuilder(QStringLiteral("FT_MEGALL"), v2)
                    .key()
                    .integer(intezmId)
                    .integer(QStringLiteral("FT_EBEVSZOV_ID"))
                    .integer(QStringLiteral("FT_MEGALLMOD_ID"))
                    .text(QStringLiteral("BIZSZAM"), 20)
                    .real(QStringLiteral("BIZOSSZEG"))
                    .real(QStringLiteral("KIFOGOSSZEG"))
                    .text(QStringLiteral("ELTERESOKA"), 5000)
                    .boolean(QStringLiteral("FELJEGYZES"))
                    .boolean(QStringLiteral("GEPI"))
                    .smallInt(QStringLiteral("SORSZAM"))
                    .index({intezmId, QStringLiteral("FT_EBEVSZOV_ID")})
                    // NextID's and SORSZAM's maximum per institution, one seek each.
                    .index({intezmId, QStringLiteral("ID")})
                    .index({intezmId, QStringLiteral("SORSZAM")});

    // Invoices of the lines B15., C21. and D25. (groups 1, 2, 4) and their suppliers.
    m.tables << institutionTable(QStringLiteral("FT_SZLA"))
                    .word(QStringLiteral("MELLSSZ"))
                    .integer(QStringLiteral("FT_PNR_ID"))
                    .text(QStringLiteral("SZLASZ"), 30)
                    .text(okjId, 13)
                    .dateTime(QStringLiteral("TELJDAT"))
                    .text(QStringLiteral("SZOVEG"), 250)
                    .real(QStringLiteral("ERTEK"))
                    .integer(QStringLiteral("FT_SZLAKAPCS_ID"))
                    .real(QStringLiteral("ELFOGERTEK"))
                    .integer(QStringLiteral("FT_MEGALLMOD_ID"))
                    // The invoice's finding: the accepted amount less the invoice amount.
                    .generated(QStringLiteral("ELLMEGALL"), db::ColumnType::Float,
                               QStringLiteral("coalesce(ELFOGERTEK, 0) - coalesce(ERTEK, 0)"))
                    .index({intezmId, QStringLiteral("MELLSSZ")});
    // Suppliers hold only a name; FT_SZLA rows point at them through FT_PNR_ID.
    m.tables << institutionTable(QStringLiteral("FT_PNR")).text(QStringLiteral("NEV"), 100);

    // Professions taught (one row per institution and profession), teaching groups, and
    // the groups' headcounts at the two reference dates.
    m.tables << institutionTable(QStringLiteral("FT_OKTSZAKM"))
                    .text(okjId, 13)
                    .real(QStringLiteral("KEPZIDO"))
                    .real(QStringLiteral("ALAPKEPZIDO"))
                    .index({intezmId, okjId}, true);
    // A teaching group is tied to a profession by the same 13-character OKJ_ID text that
    // FT_OKTSZAKM keys on, and to a school year by FT_EVFOLY_ID.
    m.tables << institutionTable(QStringLiteral("FT_OKTCSOP"))
                    .text(okjId, 13)
                    .integer(QStringLiteral("FT_EVFOLY_ID"))
                    .text(QStringLiteral("NEV"), 50);
    // Headcounts are looked up per teaching group through the FT_OKTCSOP_ID index; IDOSZAK tells
    // the reference dates apart.
    m.tables << institutionTable(QStringLiteral("FT_LETSZ"))
                    .smallInt(QStringLiteral("IDOSZAK"))
                    .integer(QStringLiteral("FT_OKTCSOP_ID"))
                    .integer(QStringLiteral("OSSZLETSZ"))
                    .integer(QStringLiteral("NEMELFLETSZ"))
                    .index({QStringLiteral("FT_OKTCSOP_ID")});

    // The statement's detail lists.
    m.tables << institutionTable(QStringLiteral("FT_MINDMV"))
                    .text(okjId, 13)
                    .text(QStringLiteral("ESZKOZNEV"), 60)
                    .integer(QStringLiteral("HIANYDB"))
                    .integer(QStringLiteral("FT_HIANYOK_ID"))
                    .real(QStringLiteral("HIANYERTEK"))
                    .text(QStringLiteral("SOR"), 30);
    // Small machines and tools above 20 000 Ft: reported in the statement, found (E...)
    // and missing (H...) at the on-site inspection.
    m.tables << institutionTable(QStringLiteral("FT_VOLT20E"))
                    .text(QStringLiteral("ESZKOZNEV"), 100)
                    .integer(QStringLiteral("MENNYISEG"))
                    .real(QStringLiteral("ERTEK"))
                    .integer(QStringLiteral("EMENNYISEG"))
                    .real(QStringLiteral("EERTEK"))
                    .integer(QStringLiteral("HMENNYISEG"))
                    .real(QStringLiteral("HERTEK"))
                    .smallInt(QStringLiteral("ESZKHIANY_ID"));
    // SOR here, as in FT_MINDMV, holds an invoice number: the demo writes FT_SZLA's SZLASZ into
    // it, and both columns are 30 characters wide.
    m.tables << institutionTable(QStringLiteral("FT_AGKGYK"))
                    .text(okjId, 13)
                    .text(QStringLiteral("SOR"), 30)
                    .text(QStringLiteral("MEGNEVEZES"), 60)
                    .real(QStringLiteral("OSSZEG"))
                    .text(QStringLiteral("OK"), 250);
    {
        // Built in a named variable rather than a single chain because the day-count columns are
        // added in a loop.
        TableBuilder t = institutionTable(QStringLiteral("FT_CSAKISK"));
        t.integer(QStringLiteral("TANMUHELY_ID"));
        // The six day-count columns, in this order; the demo writes rows under the same six names.
        for (const char *days : {"ISKRTAN", "ISKRFEL", "TANFFEL", "GAZDSZERV", "BERBEADAS", "EGYEB"})
            t.integer(QString::fromLatin1(days));
        // Appended only after all of its columns are declared.
        m.tables << t;
    }
    m.tables << institutionTable(QStringLiteral("FT_SZLAELT"))
                    .text(QStringLiteral("SZLASZAM"), 25)
                    .text(QStringLiteral("SZALLITONEV"), 250)
                    .real(QStringLiteral("BRERTEK"))
                    .integer(QStringLiteral("DT_AVBELTOK_ID"));
    m.tables << institutionTable(QStringLiteral("FT_MINDTE"))
                    .text(QStringLiteral("ESZKOZNEV"), 100)
                    .integer(QStringLiteral("MENNYISEG"))
                    .real(QStringLiteral("ERTEK"))
                    .boolean(QStringLiteral("FOKSZLA1"))
                    .boolean(QStringLiteral("FOKSZLA5"));
    m.tables << institutionTable(QStringLiteral("FT_SZERZVALT"))
                    .text(QStringLiteral("MEGNEVEZES"), 250)
                    .text(QStringLiteral("ADAT"), 250)
                    .boolean(QStringLiteral("IRASBERT"));

    // Main activities (TEÁOR), with their parent code.
    m.tables << TableBuilder(QStringLiteral("TEAOR"), v2)
                    .fixedText(QStringLiteral("ID"), 4)
                    .text(QStringLiteral("NEV"), 100)
                    .fixedText(QStringLiteral("SZULO"), 4)
                    .primaryKey({QStringLiteral("ID")});

    // Since writeReferenceRows empties its tables before inserting, this step can run again
    // without duplicating rows.
    m.steps << db::MigrationStep{v2, QStringLiteral("Program #3 katalógusok feltöltése"),
                                 [](db::Database &database) { return writeReferenceRows(database); }};
    // Appended after the seeding step, so within layout 2 it comes second in the module's step
    // list.
    m.steps << db::MigrationStep{v2, QStringLiteral("Program #3 adatbázis-objektumai"),
                                 [](db::Database &database) { return createDatabaseObjects(database); }};
    return m;
}

} // namespace zorvat::p3
