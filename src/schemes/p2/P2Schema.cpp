#include "P2Schema.h"

#include "P2CostColumns.h"
#include "P2Mode.h"
#include "P2ReferenceData.h"
#include "P2Triggers.h"

#include <db/Database.h>

namespace zorvat::p2 {

namespace {

using db::TableBuilder;
using db::TableDef;

// The layout version in which the scheme got its full set of tables; the first version
// held only the settlement lines that tell which lines are checked.
constexpr int kFull = 2;
// The version in which each scheme got its own support due after inspection
// (P2_ELLALAPJANJAROTAM2 / 31), apart from Program #1's ELLALAPJANJAROTAM.
constexpr int kDueSupport = 3;

const QString intezmId = QStringLiteral("INTEZM_ID");
const QString lineId = QStringLiteral("P2_EBEVSZOV_ID");

// A table whose rows belong to one institution: identity key, INTEZM_ID and its index.
TableBuilder institutionTable(const QString &name)
{
    return TableBuilder::institutionTable(name, kFull);
}

// A detail list of the institution statement, kept apart per scheme by ALPRG (the mode).
TableBuilder statementList(const QString &name)
{
    TableBuilder t = institutionTable(name);
    t.smallInt(QStringLiteral("ALPRG"));
    return t;
}

// A settlement line of one institution; its ID is the institution ID × 10000 + the line
// number, so it is given by the program.
TableDef settlementLines(const QString &name)
{
    return TableBuilder(name)
        .key()
        .integer(intezmId)
        .integer(lineId)
        .boolean(QStringLiteral("ELLENORZOTT"))
        .real(QStringLiteral("ELFOG"), kFull)
        .real(QStringLiteral("ONELL"), kFull)
        .real(QStringLiteral("ELLENORZENDO"), kFull)
        .real(QStringLiteral("HELL"), kFull)
        .real(QStringLiteral("HELLELFOG"), kFull)
        .index({intezmId})
        .index({intezmId, lineId});
}

// Findings of the settlement lines; ID from NextID. KTG_ID names the cost row a generated
// finding (GEPI) came from, so that its explanation survives a regeneration. BIZSZAM holds
// 25 characters, as the contract and invoice numbers of the cost rows it is copied from.
TableDef findings(const QString &name)
{
    return TableBuilder(name, kFull)
        .key()
        .integer(intezmId)
        .integer(lineId)
        .integer(QStringLiteral("P2_MEGALLMOD_ID"))
        .boolean(QStringLiteral("FELJEGYZES"))
        .text(QStringLiteral("BIZSZAM"), 25)
        .text(QStringLiteral("ELTERESOKA"), 5000)
        .real(QStringLiteral("BIZOSSZEG"))
        .real(QStringLiteral("KIFOGOSSZEG"))
        .boolean(QStringLiteral("GEPI"))
        .smallInt(QStringLiteral("SORSZAM"))
        .integer(QStringLiteral("KTG_ID"))
        .index({intezmId})
        .index({intezmId, lineId});
}

// Applied development goals: one row per area of the institution.
TableDef goals(const QString &name)
{
    return institutionTable(name)
        .fixedText(QStringLiteral("P2_FTER_ID"), 3)
        .dateTime(QStringLiteral("KEZDDAT"))
        .dateTime(QStringLiteral("VEGDAT"))
        .index({intezmId, QStringLiteral("P2_FTER_ID")}, true);
}

TableDef costItems(CostKind kind)
{
    TableBuilder t = institutionTable(costTable(kind));
    t.fixedText(QStringLiteral("P2_FTER_ID"), 3)
        .integer(QStringLiteral("P2_PNR_ID"))
        .text(QStringLiteral("SZOVEG"), 250)
        .integer(QStringLiteral("P2_MEGALLMOD_ID"));
    for (const CostComponent &c : costColumns(kind))
        t.real(c.column).real(c.accepted()).real(c.difference()).integer(c.acceptance());
    t.real(QStringLiteral("OSSZKTG")).real(QStringLiteral("ELFOSSZKTG")).real(QStringLiteral("EMOSSZKTG"));
    if (kind == CostKind::Personnel) {
        t.dateTime(QStringLiteral("MBIZKEZD"))
            .dateTime(QStringLiteral("MBIZVEG"))
            .text(QStringLiteral("MBIZSZERZ"), 25)
            .real(QStringLiteral("OSSZJAR"))
            .real(QStringLiteral("ELFOSSZJAR"))
            .real(QStringLiteral("EMOSSZJAR"))
            .integer(QStringLiteral("ORIG_TERV_ID"));
    } else {
        t.dateTime(QStringLiteral("TELJDAT")).text(QStringLiteral("SZLASZAM"), 25).integer(QStringLiteral("TERV_ID"));
    }
    t.index({intezmId, QStringLiteral("P2_FTER_ID")});
    return t;
}

// The scheme's INTEZM columns that the shared declaration does not have, for both suffixes.
TableDef intezmColumns()
{
    TableBuilder t(QStringLiteral("INTEZM"));
    t.extendsTable();
    for (const P2Mode mode : {P2Mode::program2(), P2Mode::program23()}) {
        auto col = [&](const QString &name) { return mode.column(name + QLatin1Char('2')); };
        for (const char *b : {"P2_TELJESELL", "P2_EMSZLAELL", "P2_FELHELL", "P2_ELSZHIANY", "P2_DOKELL",
                              "P2_DOKHIANY", "P2_VOLTTAMKIUT", "P2_VOLTATCSOP", "P2_VOLTHELYDIJ"})
            t.boolean(col(QString::fromLatin1(b)), kFull);
        for (int k = 1; k <= 6; ++k)
            t.integer(col(QStringLiteral("P2_ATCSOPRG_ID%1").arg(k)), kFull)
                .real(col(QStringLiteral("P2_ATCSOP%1OSSZEG").arg(k)), kFull);
        t.real(col(QStringLiteral("P2_ELLALAPJANJAROTAM")), kDueSupport);
    }
    return t;
}

} // namespace

db::SchemaModule p2SchemaModule()
{
    db::SchemaModule m;
    m.name = QStringLiteral("p2");

    // The line catalogue, shared by both scheme modes; computed lines hold totals.
    m.tables << TableBuilder(QStringLiteral("P2_EBEVSZOV"))
                    .key()
                    .boolean(QStringLiteral("SZAMITOTT"))
                    .text(QStringLiteral("CIMKE"), 10, kFull)
                    .text(QStringLiteral("SZOVEG"), 250, kFull)
                    .text(QStringLiteral("DSPFORMAT"), 6, kFull);
    m.tables << settlementLines(QStringLiteral("P21_EBEV"));
    m.tables << settlementLines(QStringLiteral("P22_EBEV"));

    // Code lists: P2_KODOK numbers its codes group × 100 + ordinal; P2_FTER the areas.
    m.tables << TableBuilder(QStringLiteral("P2_KODOK"), kFull)
                    .key()
                    .integer(QStringLiteral("CSOPORT"))
                    .smallInt(QStringLiteral("SORSZAM"))
                    .text(QStringLiteral("NEV"), 140)
                    .index({QStringLiteral("CSOPORT")});
    m.tables << TableBuilder(QStringLiteral("P2_FTER"), kFull)
                    .fixedText(QStringLiteral("ID"), 3)
                    .text(QStringLiteral("NEV"), 250)
                    .primaryKey({QStringLiteral("ID")});

    for (const P2Mode mode : {P2Mode::program2(), P2Mode::program23()}) {
        m.tables << findings(mode.findingsTable());
        m.tables << goals(mode.goalsTable());
    }

    // Partners, programmes and persons reached; shared by both schemes.
    m.tables << institutionTable(QStringLiteral("P2_PNR"))
                    .text(QStringLiteral("NEV"), 100)
                    .fixedText(QStringLiteral("IRSZ"), 4)
                    .text(QStringLiteral("VAROS"), 30)
                    .text(QStringLiteral("CIM"), 100)
                    .fixedText(QStringLiteral("ADOSZAM"), 11)
                    .text(QStringLiteral("FKNYTSZAM"), 25)
                    .text(QStringLiteral("IGSZAM"), 25)
                    .text(QStringLiteral("EGYEBAZO"), 25)
                    .fixedText(QStringLiteral("TIPUS"), 1);
    m.tables << costItems(CostKind::Personnel);
    m.tables << costItems(CostKind::Material);
    m.tables << institutionTable(QStringLiteral("P2_PRG"))
                    .text(QStringLiteral("NEV"), 100)
                    .text(QStringLiteral("AKKRSZAM"), 25)
                    .text(QStringLiteral("EGYEBAZO"), 25)
                    .fixedText(QStringLiteral("P2_FTER_ID"), 3);
    {
        TableBuilder t = institutionTable(QStringLiteral("P2_TERV"));
        t.fixedText(QStringLiteral("P2_FTER_ID"), 3).integer(QStringLiteral("P2_PRG_ID"));
        for (const char *who : {"KOZR", "RESZV"})
            for (const char *measure : {"LETSZ", "NAP", "ORA"})
                for (const char *when : {"TERV", "MEGV"})
                    t.integer(QStringLiteral("%1%2%3").arg(QLatin1String(when), QLatin1String(who), QLatin1String(measure)));
        m.tables << t;
    }

    // The detail lists of the institution statement.
    m.tables << statementList(QStringLiteral("P2_SZLAELT"))
                    .text(QStringLiteral("SZLASZAM"), 25)
                    .text(QStringLiteral("SZALLITONEV"), 250)
                    .real(QStringLiteral("BRERTEK"))
                    .integer(QStringLiteral("P2_AVBELTOK_ID"));
    m.tables << statementList(QStringLiteral("P2_SZLAELT3"))
                    .text(QStringLiteral("SZLASZAM"), 25)
                    .text(QStringLiteral("SZALLITONEV"), 250)
                    .real(QStringLiteral("BRERTEK"))
                    .integer(QStringLiteral("P2_SZLAELT"));
    m.tables << statementList(QStringLiteral("P2_ELSZHIANY"))
                    .text(QStringLiteral("BIZSZAM"), 25)
                    .real(QStringLiteral("OSSZEG"))
                    .text(QStringLiteral("HIANYOK"), 250);
    m.tables << statementList(QStringLiteral("P2_DOKHIANY"))
                    .text(QStringLiteral("BIZSZAM"), 25)
                    .real(QStringLiteral("OSSZEG"))
                    .boolean(QStringLiteral("UTALVHIANY"))
                    .boolean(QStringLiteral("NINCSMEGVAL"))
                    .boolean(QStringLiteral("NINCSSZERZSZ"));
    m.tables << statementList(QStringLiteral("P2_SZERZVALT"))
                    .text(QStringLiteral("MEGNEVEZES"), 250)
                    .text(QStringLiteral("ADAT"), 250)
                    .boolean(QStringLiteral("IRASBERT"));
    m.tables << statementList(QStringLiteral("P2_TAMKIUT"))
                    .text(QStringLiteral("KEDVEZMENYEZETT"), 100)
                    .real(QStringLiteral("OSSZEG"))
                    .boolean(QStringLiteral("KTGTERVBEN"));
    m.tables << statementList(QStringLiteral("P2_SZAMFEJT")).text(QStringLiteral("NEV"), 60).real(QStringLiteral("OSSZEG"));

    // Training data of Program #2 only.
    m.tables << institutionTable(QStringLiteral("P21_TANTARGY")).text(QStringLiteral("NEV"), 50);
    {
        TableBuilder t = institutionTable(QStringLiteral("P21_RESZTV"));
        t.text(QStringLiteral("NEV"), 50).text(QStringLiteral("BEOSZTAS"), 100);
        for (int k = 1; k <= 5; ++k)
            t.integer(QStringLiteral("P21_TANTARGY%1_ID").arg(k));
        m.tables << t;
    }
    m.tables << institutionTable(QStringLiteral("P21_KEPZES"))
                    .fixedText(QStringLiteral("P2_FTER_ID"), 3)
                    .integer(QStringLiteral("P2_PRG_ID"))
                    .integer(QStringLiteral("P21_RESZTV_ID"))
                    .integer(QStringLiteral("P2_NYELV_ID"));
    m.tables << institutionTable(QStringLiteral("P21_OKTNYELV")).integer(QStringLiteral("P2_NYELV_ID"));

    m.tables << intezmColumns();

    m.steps << db::MigrationStep{kFull, QStringLiteral("Program #2 elszámolási sorok indexe"), [](db::Database &database) {
                                     // Settlement lines made by the first layout have the index on
                                     // the institution only; a new database has both already.
                                     for (const char *table : {"P21_EBEV", "P22_EBEV"})
                                         if (Status s = database.executeRaw(
                                                 QStringLiteral("CREATE INDEX IF NOT EXISTS IX_%1_INTEZM_ID_P2_EBEVSZOV_ID "
                                                                "ON %1 (INTEZM_ID, P2_EBEVSZOV_ID)")
                                                     .arg(QLatin1String(table)));
                                             !s)
                                             return s;
                                     return Status::ok();
                                 }};
    m.steps << db::MigrationStep{kFull, QStringLiteral("Program #2 tételes költségek és megállapítások számított oszlopai"),
                                 [](db::Database &database) { return createTriggers(database); }};
    m.steps << db::MigrationStep{kFull, QStringLiteral("Program #2 kódtáblák és elszámolási sorok feltöltése"),
                                 [](db::Database &database) { return writeReferenceRows(database); }};
    return m;
}

} // namespace zorvat::p2
