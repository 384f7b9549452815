#include "P1Schema.h"

#include "P1InspectionViews.h"
#include "P1ReferenceData.h"

#include <db/Database.h>

namespace zorvat::p1 {

namespace {

using db::TableBuilder;
using db::TableDef;

const QString intezmId = QStringLiteral("INTEZM_ID");

QStringList assetReportColumns()
{
    return {QStringLiteral("ESZKHIANY_ID"), QStringLiteral("DT_SZKHASZN_ID"), QStringLiteral("ELTHELYSZVIFIZ")};
}

TableBuilder institutionTable(const QString &name)
{
    return TableBuilder::institutionTable(name);
}

TableDef assetTable()
{
    TableBuilder t = institutionTable(QStringLiteral("DT_AVB"));
    t.integer(QStringLiteral("DT_BERHELY_ID"))
        .text(QStringLiteral("AVBSZAM"), 25)
        .text(QStringLiteral("ESZKOZNEV"), 60)
        .text(QStringLiteral("TIPUS"), 60)
        .text(QStringLiteral("GYSZAM"), 30)
        .text(QStringLiteral("LELTSZAM"), 30)
        .real(QStringLiteral("BRERTEK"))
        .boolean(QStringLiteral("TELJFIGY"))
        .real(QStringLiteral("TELJFIGYERTEK"))
        .boolean(QStringLiteral("FOKSZLA1"))
        .boolean(QStringLiteral("FOKSZLA5"))
        .boolean(QStringLiteral("FOKSZLAMAS"))
        .boolean(QStringLiteral("ESZKMENNY1DB"))
        .integer(QStringLiteral("MENNYISEG"))
        .text(QStringLiteral("MEGJEGYZES"), 250)
        .dateTime(QStringLiteral("AKTIVALASDAT"))
        .boolean(QStringLiteral("ELTELT5EV"))
        .boolean(QStringLiteral("ELOTALALT"))
        .boolean(QStringLiteral("HASZNALATBAN"))
        .integer(QStringLiteral("DT_MUSZAKIALL_ID"))
        .integer(QStringLiteral("DT_SZKHASZN_ID"))
        .smallInt(QStringLiteral("ESZKBEAZ_ID"))
        .integer(QStringLiteral("SZMCSOP_ID"))
        .boolean(QStringLiteral("FELROHATO"))
        .dateTime(QStringLiteral("FELROHATODAT"))
        .fixedText(QStringLiteral("BHIRSZ"), 4)
        .text(QStringLiteral("BHVAROS"), 30)
        .text(QStringLiteral("BHCIM"), 100)
        .text(QStringLiteral("PONTOSBERHELY"), 100)
        .boolean(QStringLiteral("ELTHELYSZVIFIZ"))
        .boolean(QStringLiteral("NSZFIENGEDELY"))
        .dateTime(QStringLiteral("NSZFIENGDAT"))
        .smallInt(QStringLiteral("ESZKHIANY_ID"))
        .integer(QStringLiteral("HIANYMENNYISEG"))
        .real(QStringLiteral("HIANYBRERTEK"))
        .boolean(QStringLiteral("HIANYVIFIZ"))
        .boolean(QStringLiteral("POTLO"))
        .integer(QStringLiteral("POTLOAVB_ID"))
        .dateTime(QStringLiteral("POTLASDATUM"))
        .text(QStringLiteral("POTLASBIZSZAM"), 30)
        .text(QStringLiteral("POTLASENGSZAM"), 30)
        .text(QStringLiteral("POTLASHASZNALO"), 50)
        .text(QStringLiteral("POTLASMEGJ"), 250)
        .real(QStringLiteral("POTLASBEFIZ"))
        .dateTime(QStringLiteral("POTLASBEFIZDATUM"))
        .boolean(QStringLiteral("ESZKBEMUT"))
        // The asset list of every window is read in receipt order.
        .index({intezmId, QStringLiteral("AVBSZAM")})
        // The change of an investment site moves the site's assets.
        .index({QStringLiteral("DT_BERHELY_ID")});
    // The inspection report picks assets by these: the reasons of repayment (the view
    // V_DT_AVB_VIFIZ), the shortage lists and sums, the ended training purposes.
    for (const QString &column : assetReportColumns())
        t.index({intezmId, column});
    return t;
}

TableDef headcountTableOne()
{
    TableBuilder t = institutionTable(QStringLiteral("DT_LETSZ"));
    t.text(QStringLiteral("OKJ_ID"), 13)
        .integer(QStringLiteral("SZMCSOP_ID"))
        .text(QStringLiteral("SZAKMANEV"), 60);
    for (const char *c : {"OSSZ1", "TAM1", "TERV2", "TAM2", "TAM3", "OSSZ2", "OSSZ3"})
        t.integer(QString::fromLatin1(c));
    t.boolean(QStringLiteral("VOLTTAMLETSZ"))
        .boolean(QStringLiteral("NSZFILCSERT"))
        .boolean(QStringLiteral("FELROHATO"))
        .dateTime(QStringLiteral("FELROHATODAT"));
    return t;
}

// The deviation lists of the institution statement. DT_AVBKIALL gets a key like the
// others, so that one of two rows naming the same receipt can be changed or deleted.
QList<TableDef> deviationTables()
{
    const QString avbszam = QStringLiteral("AVBSZAM");
    const QString szlaszam = QStringLiteral("SZLASZAM");
    QList<TableDef> tables;
    tables << institutionTable(QStringLiteral("DT_AVBELT")).text(avbszam, 25).integer(QStringLiteral("DT_AVBELTOK_ID"));
    tables << institutionTable(QStringLiteral("DT_AVBELT2")).text(avbszam, 25).integer(QStringLiteral("DT_AVBELTOK2"));
    tables << institutionTable(QStringLiteral("DT_AVBELT3")).text(avbszam, 25).integer(QStringLiteral("DT_AVBELTOK3"));
    tables << institutionTable(QStringLiteral("DT_AVBKIALL")).text(avbszam, 25);
    // The summaries look an asset up here by institution and asset number.
    tables << institutionTable(QStringLiteral("DT_HASZNALT")).text(avbszam, 25).index({intezmId, avbszam});
    tables << institutionTable(QStringLiteral("DT_SZLAELT"))
                  .text(szlaszam, 25)
                  .text(QStringLiteral("SZALLITONEV"), 250)
                  .real(QStringLiteral("BRERTEK"))
                  .integer(QStringLiteral("DT_AVBELTOK_ID"));
    tables << institutionTable(QStringLiteral("DT_SZLAELT2"))
                  .text(szlaszam, 25)
                  .text(avbszam, 25)
                  .text(QStringLiteral("ESZKOZNEV"), 250)
                  .real(QStringLiteral("BRERTEK"));
    tables << institutionTable(QStringLiteral("DT_SZLAELT3"))
                  .text(szlaszam, 25)
                  .text(QStringLiteral("SZALLITONEV"), 250)
                  .real(QStringLiteral("BRERTEK"))
                  .integer(QStringLiteral("DT_SZLAELT"));
    tables << institutionTable(QStringLiteral("DT_SZERZVALT"))
                  .text(QStringLiteral("MEGNEVEZES"), 250)
                  .text(QStringLiteral("ADAT"), 250)
                  .boolean(QStringLiteral("IRASBERT"));
    return tables;
}

} // namespace

db::SchemaModule p1SchemaModule()
{
    db::SchemaModule m;
    m.name = QStringLiteral("p1");

    // Code lists: DT_KODOK numbers its codes group × 100 + ordinal.
    m.tables << TableBuilder(QStringLiteral("DT_KODOK"))
                    .key()
                    .integer(QStringLiteral("CSOPORT"))
                    .smallInt(QStringLiteral("SORSZAM"))
                    .text(QStringLiteral("NEV"), 140)
                    .index({QStringLiteral("CSOPORT")});
    m.tables << TableBuilder(QStringLiteral("ESZKBEAZ")).key().text(QStringLiteral("NEV"), 60);
    m.tables << TableBuilder(QStringLiteral("ESZKHIANY")).key().text(QStringLiteral("NEV"), 50);

    // Registers of qualifications, trade groups and professional fields; IDs typed by hand.
    m.tables << TableBuilder(QStringLiteral("OKJ"))
                    .text(QStringLiteral("ID"), 13)
                    .text(QStringLiteral("MEGNEVEZES"), 60)
                    .integer(QStringLiteral("SZMCSOP_ID"))
                    .primaryKey({QStringLiteral("ID")});
    m.tables << TableBuilder(QStringLiteral("SZMCSOP"))
                    .key()
                    .text(QStringLiteral("NEV"), 25)
                    .word(QStringLiteral("SZAKTER_ID"));
    m.tables << TableBuilder(QStringLiteral("SZAKTER")).key().text(QStringLiteral("NEV"), 25);

    // Assets, their declared investment sites and the trades they serve.
    m.tables << assetTable();
    m.tables << institutionTable(QStringLiteral("DT_BERHELY"))
                    .text(QStringLiteral("SORSZAM"), 10)
                    .smallInt(QStringLiteral("SORSZAM_NUM"))
                    .text(QStringLiteral("IRSZ"), 4)
                    .text(QStringLiteral("VAROS"), 30)
                    .text(QStringLiteral("CIM"), 100);
    m.tables << institutionTable(QStringLiteral("DT_AVBOKJ"))
                    .integer(QStringLiteral("DT_AVB_ID"))
                    .text(QStringLiteral("OKJ_ID"), 13)
                    .integer(QStringLiteral("SZMCSOP_ID"))
                    .text(QStringLiteral("SZAKMANEV"), 60)
                    .index({QStringLiteral("DT_AVB_ID")});

    // Headcounts: table I per trade, table II per kind of training contract (its ID is
    // institution × 10000 + the ordinal of the contract kind, given by the program).
    m.tables << headcountTableOne();
    m.tables << TableBuilder(QStringLiteral("DT_SZLETSZ"))
                    .key()
                    .integer(intezmId)
                    .integer(QStringLiteral("DT_SZFAJTA_ID"))
                    .integer(QStringLiteral("LETSZ1"))
                    .integer(QStringLiteral("LETSZ2"))
                    .integer(QStringLiteral("LETSZ3"))
                    .index({intezmId});
    // Support targets: one per trade of table I, with the date the target ended.
    m.tables << institutionTable(QStringLiteral("DT_KEPZSZAK"))
                    .text(QStringLiteral("OKJ_ID"), 13)
                    .integer(QStringLiteral("SZMCSOP_ID"))
                    .text(QStringLiteral("SZAKMANEV"), 60)
                    .dateTime(QStringLiteral("MEGSZDAT"));

    m.tables << deviationTables();

    // The scheme's INTEZM columns beyond the shared declaration.
    m.tables << TableBuilder(QStringLiteral("INTEZM"))
                    .extendsTable()
                    .boolean(QStringLiteral("DT_ESZKBIZT"))
                    .integer(QStringLiteral("DT_ESZKBIZT_ID"))
                    .boolean(QStringLiteral("DT_FOLYIKTAMCELKEPZ"))
                    .dateTime(QStringLiteral("DT_UTAKTIVDAT"))
                    .integer(QStringLiteral("DT_TAMIRANY_ID"));

    m.steps << db::MigrationStep{1, QStringLiteral("Program #1 kódtáblák feltöltése"), [](db::Database &database) {
                                     return writeReferenceRows(database);
                                 }};
    // The views and the rounding the inspection report reads (P1InspectionViews.h).
    m.steps << db::MigrationStep{2, QStringLiteral("Program #1 jegyzőkönyv nézetei"), [](db::Database &database) {
                                     return createInspectionViews(database);
                                 }};
    // A database made before it has the used-asset list indexed by institution only.
    m.steps << db::MigrationStep{3, QStringLiteral("Program #1 használt eszközök indexe"), [](db::Database &database) {
                                     return database.executeRaw(QStringLiteral(
                                         "CREATE INDEX IF NOT EXISTS IX_DT_HASZNALT_INTEZM_ID_AVBSZAM ON DT_HASZNALT (INTEZM_ID, AVBSZAM)"));
                                 }};
    // A database made before them gets the asset indexes of the inspection report.
    m.steps << db::MigrationStep{4, QStringLiteral("Program #1 eszközök indexei"), [](db::Database &database) {
                                     for (const QString &column : assetReportColumns())
                                         if (Status s = database.executeRaw(
                                                 QStringLiteral("CREATE INDEX IF NOT EXISTS IX_DT_AVB_INTEZM_ID_%1 ON DT_AVB (INTEZM_ID, %1)")
                                                     .arg(column));
                                             !s)
                                             return s;
                                     return Status::ok();
                                 }};
    return m;
}

} // namespace zorvat::p1
