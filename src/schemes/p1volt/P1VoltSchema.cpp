/*
 * Describes the scheme's database as a SchemaModule named p1volt, holding table definitions and
 * three migration steps. Tables are built with TableBuilder chains: institutionTable starts a
 * table with rows per institution, lookupTable a keyed ID/NEV list. Helper functions build the
 * wider headcount, redirection and instructor tables by looping over column stems and period
 * digits. The steps seed the catalogues, create the database objects and, at version 2, create the
 * headcount-average views, whose SQL names columns defined here.
 */
#include "P1VoltSchema.h"

#include "P1VoltDatabaseObjects.h"
#include "P1VoltHeadcountAverages.h"
#include "P1VoltReferenceData.h"

namespace zorvat::p1volt {

namespace {

using db::TableBuilder;
using db::TableDef;

// Shared name of the institution column, used in the indexes below.
const QString intezmId = QStringLiteral("INTEZM_ID");

TableBuilder institutionTable(const QString &name)
{
    return TableBuilder::institutionTable(name);
}

// A key plus a NEV text of the given length, 100 unless stated; writeReferenceRows fills these
// tables with ID/NEV lists.
TableBuilder lookupTable(const QString &name, int length = 100)
{
    TableBuilder t(name);
    t.key().text(QStringLiteral("NEV"), length);
    return t;
}

// The headcount categories of a period, with or without the continuous-practice column.
void categories(TableBuilder &t, const QString &digit, bool withContinuous)
{
    // Each stem gets the period digit appended, e.g. TANSZERZ0; HIANYSZAK has its own column,
    // although the averages view counts it as part of TANSZERZ.
    for (const char *stem : {"TANSZERZ", "HIANYSZAK", "SZAKMUNK", "SZAKKOZEP", "EMHALLGATO", "HALLGATO", "KIEGKEPZ"})
        t.integer(QString::fromLatin1(stem) + digit);
    if (withContinuous)
        t.integer(QStringLiteral("CSAKOSSZEF") + digit);
}

TableDef groupHeadcounts()
{
    // One row per group with the qualification code OKJ_ID, by which OKJATLAGLETSZAM groups its
    // averages.
    TableBuilder t = institutionTable(QStringLiteral("EBTANULOLETSZ2"));
    t.integer(QStringLiteral("TANCSOP_ID")).text(QStringLiteral("OKJ_ID"), 13);
    for (const char *d : {"0", "1", "2"})
        categories(t, QString::fromLatin1(d), QLatin1String(d) != QLatin1String("2"));
    for (const char *d : {"0", "1", "2"})
        t.integer(QStringLiteral("SPECOKT2X") + QString::fromLatin1(d)).integer(QStringLiteral("SPECOKT3X") + QString::fromLatin1(d));
    for (int n = 1; n <= 3; ++n)
        t.integer(QStringLiteral("DOLGOZO%1_ID").arg(n));
    // Nine columns from GYAKORASZ10 to GYAKORASZ32: the first digit runs 1–3 like the DOLGOZO%1_ID
    // columns, the second is the period 0–2.
    for (int n = 1; n <= 3; ++n)
        for (int p = 0; p <= 2; ++p)
            t.integer(QStringLiteral("GYAKORASZ%1%2").arg(n).arg(p));
    // This index on institution and group is declared without the true flag that EBEV passes.
    t.integer(QStringLiteral("SPECOKTTIP_ID"))
        .boolean(QStringLiteral("ALTSZABELTER"))
        .text(QStringLiteral("ASZELTEROK"), 500)
        .integer(QStringLiteral("ASZELTERLETSZ"))
        .text(QStringLiteral("ELTERESOKA"), 500)
        .dateTime(QStringLiteral("SZUNKEZD"))
        .dateTime(QStringLiteral("SZUNVEG"))
        .index({intezmId, QStringLiteral("TANCSOP_ID")});
    return t;
}

// Partner headcounts have only periods 1 and 2 and no per-period CSAKOSSZEF; a single CSAKOSSZEF
// column follows them.
TableDef partnerHeadcounts()
{
    TableBuilder t = institutionTable(QStringLiteral("EBTANULOLETSZ"));
    t.integer(QStringLiteral("KAPCSINTEZM_ID"));
    for (const char *d : {"1", "2"})
        categories(t, QString::fromLatin1(d), false);
    t.integer(QStringLiteral("CSAKOSSZEF")).text(QStringLiteral("ELTERESOKA"), 500);
    return t;
}

// Redirection rows name a partner through KAPCSINTEZM_ID and carry eight real cost columns, a
// headcount and an explanation.
TableDef redirections()
{
    TableBuilder t = institutionTable(QStringLiteral("KIEGATIR"));
    t.integer(QStringLiteral("KAPCSINTEZM_ID")).integer(QStringLiteral("KAPCSKOD"));
    for (const char *c : {"OKTATOKTG", "BEVALLKTG", "SZINTVKTG", "ORVOSIKTG", "TANMKTG", "ANYAGKTG", "EGYEBKTG", "OSSZESKTG"})
        t.real(QString::fromLatin1(c));
    t.integer(QStringLiteral("LETSZAM")).text(QStringLiteral("ELTERESOKA"), 500);
    return t;
}

TableDef instructors()
{
    TableBuilder t = institutionTable(QStringLiteral("DOLGOZO"));
    t.text(QStringLiteral("NEV"), 50)
        .integer(QStringLiteral("VEGZETTSEG_ID"))
        .integer(QStringLiteral("DOLGMINOS_ID"))
        .boolean(QStringLiteral("MUNKAVISZONY"))
        .boolean(QStringLiteral("FOALLASU"));
    // Hours and working days per period, with digits 0–2 as in the headcount tables.
    for (int p = 0; p <= 2; ++p)
        t.integer(QStringLiteral("ORAKSZAMA%1").arg(p));
    for (int p = 0; p <= 2; ++p)
        t.integer(QStringLiteral("MUNKANAPSZ%1").arg(p));
    t.integer(QStringLiteral("SZUNMNAP"))
        .integer(QStringLiteral("SZUNGYNAP"))
        .dateTime(QStringLiteral("VALTOZASKEZD"))
        .dateTime(QStringLiteral("VALTOZASVEG"));
    return t;
}

} // namespace

// Builds a fresh module on each call; tables and steps are appended in the order written here.
db::SchemaModule p1voltSchemaModule()
{
    db::SchemaModule m;
    m.name = QStringLiteral("p1volt");

    // The declaration: the line catalogue, the institution's lines, the findings.
    m.tables << TableBuilder(QStringLiteral("EBEVSZOV"))
                    .key()
                    .text(QStringLiteral("CIMKE"), 10)
                    .text(QStringLiteral("SZOVEG"), 250)
                    .boolean(QStringLiteral("SZAMITOTT"))
                    .text(QStringLiteral("DSPFORMAT"), 6);
    // HELL is the column the demo findings add objected amounts to, ELLENORZENDO the one
    // linesToInspect reads, and ELLENORZOTT the one the demo marks and the inspected-averages view
    // counts.
    m.tables << institutionTable(QStringLiteral("EBEV"))
                    .integer(QStringLiteral("EBEVSZOV_ID"))
                    .real(QStringLiteral("ELFOG"))
                    .real(QStringLiteral("ONELL"))
                    .real(QStringLiteral("ELLENORZENDO"))
                    .real(QStringLiteral("HELL"))
                    .real(QStringLiteral("HELLELFOG"))
                    .boolean(QStringLiteral("ELLENORZOTT"))
                    .index({intezmId, QStringLiteral("EBEVSZOV_ID")}, true);
    // Finding reasons, filled from findingReasons.
    m.tables << lookupTable(QStringLiteral("MEGALLAPMOD"));
    // ID from NextID (institution × 10000 + n); SORSZAM is given by the database at insert.
    m.tables << TableBuilder(QStringLiteral("MEGALLAP"))
                    .key()
                    .integer(intezmId)
                    .integer(QStringLiteral("EBEVSZOV_ID"))
                    .integer(QStringLiteral("MEGALLAPMOD_ID"))
                    .text(QStringLiteral("BIZSZAM"), 20)
                    .real(QStringLiteral("BIZOSSZEG"))
                    .real(QStringLiteral("KIFOGOSSZEG"))
                    .text(QStringLiteral("ELTERESOKA"), 5000)
                    .boolean(QStringLiteral("FELJEGYZES"))
                    .boolean(QStringLiteral("GEPI"))
                    .smallInt(QStringLiteral("SORSZAM"))
                    .index({intezmId, QStringLiteral("EBEVSZOV_ID")});

    // Instructors and their pay check.
    m.tables << instructors();
    // Pay-check rows are indexed by DOLGOZO_ID alone, without the institution column.
    m.tables << institutionTable(QStringLiteral("DOLGDIJAZAS"))
                    .integer(QStringLiteral("DOLGOZO_ID"))
                    .boolean(QStringLiteral("ELLENORZOTT"))
                    .real(QStringLiteral("BEVALLBER"))
                    .real(QStringLiteral("SZAMOLTBER"))
                    .real(QStringLiteral("ELTEROBER"))
                    .real(QStringLiteral("ELTEROJARULEK"))
                    .index({QStringLiteral("DOLGOZO_ID")});

    // Lookups of the scheme data module.
    for (const char *name : {"VEGZETTSEG", "DOLGMINOS", "ETKMOD", "GYKSZOLGMOD", "SZALLMOD", "TANMTIP", "TULAJDONTIP",
                             "SPECOKTTIP", "ISKRGYKF"})
        m.tables << lookupTable(QString::fromLatin1(name));

    // Headcounts.
    m.tables << groupHeadcounts();
    m.tables << partnerHeadcounts();
    m.tables << redirections();

    // Master lists.
    m.tables << institutionTable(QStringLiteral("TANCSOP")).text(QStringLiteral("NEV"), 100);
    m.tables << institutionTable(QStringLiteral("TANMUHELY"))
                    .text(QStringLiteral("NEV"), 50)
                    .text(QStringLiteral("SZEKHELY"), 100)
                    .integer(QStringLiteral("TANMTIP_ID"))
                    .integer(QStringLiteral("TULAJDONTIP_ID"))
                    .boolean(QStringLiteral("FOTEVEKENYSEGU"))
                    .boolean(QStringLiteral("ELSZAMOLVA"))
                    .boolean(QStringLiteral("MEGOSZTVA"))
                    .boolean(QStringLiteral("VANKAMTAN"))
                    .text(QStringLiteral("TANUSITVANY"), 30);
    m.tables << institutionTable(QStringLiteral("KAPCSINTEZM"))
                    .text(QStringLiteral("NEV"), 150)
                    .fixedText(QStringLiteral("IRSZ"), 4)
                    .text(QStringLiteral("VAROS"), 30)
                    .text(QStringLiteral("CIM"), 100);
    // HIANYOKJ has no institution column: it has an identity key, a REGIO_ID and an indexed
    // qualification code OKJ_ID.
    m.tables << TableBuilder(QStringLiteral("HIANYOKJ"))
                    .identity()
                    .integer(QStringLiteral("REGIO_ID"))
                    .text(QStringLiteral("OKJ_ID"), 13)
                    .index({QStringLiteral("OKJ_ID")});
    {
        // Four transfer pairs follow the amount, from ATUTOSSZ1/ATUTDATUM1 to
        // ATUTOSSZ4/ATUTDATUM4.
        TableBuilder t = institutionTable(QStringLiteral("KAPCSFEJLMEGALL"));
        t.integer(QStringLiteral("KAPCSINTEZM_ID")).real(QStringLiteral("TAMOSSZEG"));
        for (int n = 1; n <= 4; ++n)
            t.real(QStringLiteral("ATUTOSSZ%1").arg(n)).dateTime(QStringLiteral("ATUTDATUM%1").arg(n));
        t.text(QStringLiteral("ELTERESOKA"), 500);
        m.tables << t;
    }

    // The statement's detail lists.
    m.tables << institutionTable(QStringLiteral("TANMLETSZ"))
                    .integer(QStringLiteral("TANMUHELY_ID"))
                    .integer(QStringLiteral("LETSZAM"))
                    .integer(QStringLiteral("SZALLMOD_ID"))
                    .text(QStringLiteral("ELTERESOKA"), 500);
    m.tables << institutionTable(QStringLiteral("MPATAM")).text(QStringLiteral("NEV"), 250).real(QStringLiteral("OSSZEG"));
    // Same shape as MPATAM: a name and an amount per row.
    m.tables << institutionTable(QStringLiteral("SZKTERIT")).text(QStringLiteral("NEV"), 250).real(QStringLiteral("OSSZEG"));
    m.tables << institutionTable(QStringLiteral("SZINTVIZSGA"))
                    .dateTime(QStringLiteral("IDOPONT"))
                    .integer(QStringLiteral("VIZSGAZTATOSZAM"))
                    .integer(QStringLiteral("VIZSGAZOSZAM"))
                    .text(QStringLiteral("ELTERESOKA"), 500);
    m.tables << institutionTable(QStringLiteral("IDEIGLATIR"))
                    .text(QStringLiteral("OKJ_ID"), 13)
                    .text(QStringLiteral("HOVA"), 100)
                    .integer(QStringLiteral("LETSZAM"))
                    .dateTime(QStringLiteral("KEZDDATUM"))
                    .dateTime(QStringLiteral("VEGDATUM"));
    m.tables << institutionTable(QStringLiteral("ISKRGYK"))
                    .text(QStringLiteral("OKJ_ID"), 13)
                    .integer(QStringLiteral("TIPUS"))
                    .integer(QStringLiteral("LETSZAM"))
                    .boolean(QStringLiteral("LETSZFIGY"))
                    .integer(QStringLiteral("TANCSOP_ID"));
    // The demo writes one row here, with IRASBERT 0 for the itemised variant and 1 for flat rate.
    m.tables << institutionTable(QStringLiteral("ADATVALT"))
                    .text(QStringLiteral("MEGNEVEZES"), 250)
                    .text(QStringLiteral("ADAT"), 250)
                    .boolean(QStringLiteral("IRASBERT"));
    m.tables << institutionTable(QStringLiteral("AGKGYK"))
                    .text(QStringLiteral("SZLASZAM"), 30)
                    .text(QStringLiteral("MEGNEVEZES"), 60)
                    .real(QStringLiteral("OSSZEG"))
                    .text(QStringLiteral("OK"), 250);

    // The calendar of the declaration year: one row per day (P1VoltDatabaseObjects.h).
    m.tables << TableBuilder(QStringLiteral("NAPTAR"))
                    .identity()
                    .dateTime(QStringLiteral("DATUM"))
                    .integer(QStringLiteral("HONAP"))
                    .integer(QStringLiteral("HONAPNAPOK"))
                    .integer(QStringLiteral("IDOSZAK"))
                    .boolean(QStringLiteral("MUNKANAP"))
                    .index({QStringLiteral("DATUM")});

    // The scheme's INTEZM columns beyond the shared declaration.
    m.tables << TableBuilder(QStringLiteral("INTEZM")).extendsTable().boolean(QStringLiteral("ONELLENORZOTTBEV"));

    // Both version-1 steps are listed with the catalogue seeding first; writeReferenceRows
    // replaces its rows, so that step can run again without creating duplicates.
    m.steps << db::MigrationStep{1, QStringLiteral("Program #1Volt katalógusok feltöltése"),
                                 [](db::Database &database) { return writeReferenceRows(database); }};
    m.steps << db::MigrationStep{1, QStringLiteral("Program #1Volt adatbázis-objektumai"),
                                 [](db::Database &database) { return createDatabaseObjects(database); }};
    // This step builds views over EBTANULOLETSZ2, EBEV, EBEVSZOV and INTEZM, so those tables must
    // exist when it runs; createHeadcountAverageViews drops the views before creating them.
    m.steps << db::MigrationStep{2, QStringLiteral("Program #1Volt átlaglétszámai szakmánként"),
                                 [](db::Database &database) { return createHeadcountAverageViews(database); }};
    return m;
}

} // namespace zorvat::p1volt
