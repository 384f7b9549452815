/*
 * Declares the "core" schema module: its table definitions and its numbered migration steps.
 * Tables are described with TableBuilder's chained calls, each naming one column, key or index in
 * sequence. intezmTable builds one wide table by repeating column families per suffix and per
 * prefix. coreSchemaModule collects it with the smaller tables and two steps, and both steps act
 * only on PostgreSQL.
 */
#include "CoreSchema.h"

#include "Database.h"
#include "PostgresFunctions.h"

namespace zorvat::db {

namespace {

// The chain starts with identity(), then fixed columns, then the families below. Everything is
// appended to the same builder t, which is returned as a TableDef at the end.
TableDef intezmTable()
{
    TableBuilder t(QStringLiteral("INTEZM"));
    t.identity()
        .text(QStringLiteral("NEV"), 150)
        .fixedText(QStringLiteral("IRSZ"), 4)
        .text(QStringLiteral("VAROS"), 30)
        .text(QStringLiteral("CIM"), 100)
        .fixedText(QStringLiteral("ADOSZAM"), 13)
        .text(QStringLiteral("TKVNEV"), 50)
        .text(QStringLiteral("TKVBEOSZTAS"), 50)
        .text(QStringLiteral("TKVTELEFON"), 50)
        .text(QStringLiteral("EMAIL"), 50)
        .text(QStringLiteral("TELEFON"), 50)
        .text(QStringLiteral("FAX"), 30)
        .word(QStringLiteral("CEG_ID"))
        .smallInt(QStringLiteral("GFORMA_ID"))
        .word(QStringLiteral("KONYVVEZ_ID"))
        .integer(QStringLiteral("REGIO_ID"))
        .boolean(QStringLiteral("AFAVJOG"))
        .text(QStringLiteral("OMAZO"), 20)
        .fixedText(QStringLiteral("JELSZO"), 24)
        .fixedText(QStringLiteral("JELSZO2"), 12)
        .boolean(QStringLiteral("MIKROVALL"));

    // Per-scheme column families; the suffix names the scheme.
    const QStringList allSuffixes{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("31"),
                                  QStringLiteral("33"), QStringLiteral("4")};
    // Each of the five suffixes gets the same nine columns with the suffix appended. Suffix "31"
    // gives NYTSZAM31 through ELLMODD31, so the loop declares 45 columns. ELTEROKA33 comes from
    // here at 500 characters, the same width migration step 2 gives existing PostgreSQL tables.
    for (const QString &s : allSuffixes) {
        t.text(QStringLiteral("NYTSZAM") + s, 20)
            .text(QStringLiteral("SZERZSZ") + s, 20)
            .dateTime(QStringLiteral("HELLDAT") + s)
            .text(QStringLiteral("HELLHELY") + s, 30)
            .text(QStringLiteral("ELTEROKA") + s, 500)
            .boolean(QStringLiteral("VOLTESZR") + s)
            .boolean(QStringLiteral("VOLTTMOD") + s)
            .boolean(QStringLiteral("VOLTVAL") + s)
            .dateTime(QStringLiteral("ELLMODD") + s);
    }
    // Only three suffixes get the PROJK/PROJV pair, declared in the order 4, 2, 31. Suffixes "1"
    // and "33" get none.
    for (const QString &s : {QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("31")})
        t.dateTime(QStringLiteral("PROJK") + s).dateTime(QStringLiteral("PROJV") + s);

    // Program #1Volt (no prefix).
    t.real(QStringLiteral("BRUTTOKOT"))
        .dateTime(QStringLiteral("BEVIDOKEZD"))
        .dateTime(QStringLiteral("BEVIDOVEG"));
    // The names are ASCII literals, so fromLatin1 converts them exactly. Each one becomes a
    // boolean column in list order.
    for (const char *b : {"ELTUZLEV", "ZAROBEV", "TEVKEZDOBEV", "KTGELSZTETELES", "KTGELSZATALANY", "ELTEROTMSZEKH", "VOLTVIFIZ"})
        t.boolean(QString::fromLatin1(b));
    t.real(QStringLiteral("VIFIZOSSZ"))
        .boolean(QStringLiteral("VOLTMPATAM"))
        .real(QStringLiteral("MPATAMOSSZ"))
        .boolean(QStringLiteral("VOLTSZKTERIT"))
        .real(QStringLiteral("SZKTERITOSSZ"))
        .integer(QStringLiteral("ETKMOD_ID"))
        .boolean(QStringLiteral("VOLTSZINTVIZSGA"))
        .boolean(QStringLiteral("VOLTIDEIGLATIR"))
        .integer(QStringLiteral("GYKSZOLGMOD_ID"))
        .boolean(QStringLiteral("ISKOLARENDSZGYK"))
        .boolean(QStringLiteral("SAJATMVKEPZ"))
        .integer(QStringLiteral("SAJATMVKLETSZ"))
        .integer(QStringLiteral("SAJATMVKNAP"))
        .boolean(QStringLiteral("VOLTSZERZVALT"))
        .integer(QStringLiteral("AFAVT_ID"))
        .integer(QStringLiteral("ISKRGYKF_ID"))
        .boolean(QStringLiteral("VOLTKOZTART"))
        .real(QStringLiteral("KOZTART1"))
        .real(QStringLiteral("KOZTART2"))
        .real(QStringLiteral("KOZTART3"))
        .boolean(QStringLiteral("AGKGYK"))
        .dateTime(QStringLiteral("RESZHELLDAT1"))
        .dateTime(QStringLiteral("RESZHELLDAT2"))
        .text(QStringLiteral("RESZHELY1"), 30)
        .text(QStringLiteral("RESZHELY2"), 30)
        .real(QStringLiteral("ELLALAPJANJAROTAM"))
        .dateTime(QStringLiteral("PALYBANYUJTDAT"));

    // Program #1 (DT_).
    t.integer(QStringLiteral("DT_TAMTANLETSZ"))
        .real(QStringLiteral("DT_ELFOGOSSZ"))
        .real(QStringLiteral("DT_ONRESZOSSZ"))
        .real(QStringLiteral("DT_TAMARANY"))
        .boolean(QStringLiteral("DT_VOLTKOZBESZ"))
        .integer(QStringLiteral("DT_KOZBTIP_ID"))
        .integer(QStringLiteral("DT_NVKOZBTIP_ID"));
    // Six boolean columns, declared in list order.
    for (const char *b : {"DT_KOZBJARMU", "DT_KOZBTAVK", "DT_KOZBSZTE", "DT_KOZBSZV", "DT_KOZBIRODA", "DT_KOZBBUTOR"})
        t.boolean(QString::fromLatin1(b));
    t.integer(QStringLiteral("DT_KOZBTV_ID")).integer(QStringLiteral("DT_KOZBTVDB")).integer(QStringLiteral("DT_KOZBTV4_ID"));
    // Six smallInt columns, declared in list order.
    for (const char *s : {"DT_KOZB15M", "DT_KOZB15MF", "DT_KOZB45M", "DT_KOZB45MF", "DT_KOZB12M", "DT_KOZB12MF"})
        t.smallInt(QString::fromLatin1(s));
    t.integer(QStringLiteral("DT_NEMVKOZBOK_ID"));
    // Six more boolean columns. The DT_ESZKBESELT integer follows them and precedes the next
    // group.
    for (const char *b : {"DT_AVBEGYEZ", "DT_SZLAEGYEZ", "DT_SZLAEGYEZ2", "DT_SZLAEGYEZ3", "DT_AVBEGYEZ2", "DT_ESZKBESMEGF"})
        t.boolean(QString::fromLatin1(b));
    t.integer(QStringLiteral("DT_ESZKBESELT"));
    for (const char *b : {"DT_AVBKIALL", "DT_AVBEGYEZ3", "DT_VANELKNYILV"})
        t.boolean(QString::fromLatin1(b));
    t.integer(QStringLiteral("DT_ELKNYILVMOD_ID"));
    for (const char *b : {"DT_TOKETART", "DT_LEKOTTART", "DT_LEKOTTART2", "DT_VOLTSZERZVALT", "DT_VOLTKARB", "DT_VOLTKARB2"})
        t.boolean(QString::fromLatin1(b));
    t.integer(QStringLiteral("DT_VOLTKARB_ID"))
        .boolean(QStringLiteral("DT_VOLTKOZTART"))
        .real(QStringLiteral("DT_KOZTART1"))
        .real(QStringLiteral("DT_KOZTART2"))
        .real(QStringLiteral("DT_KOZTART3"))
        .boolean(QStringLiteral("DT_FKVATVEZ"))
        .boolean(QStringLiteral("DT_FKV1"))
        .boolean(QStringLiteral("DT_MINDUJ"))
        .integer(QStringLiteral("DT_AFAVT_ID"));
    // Six real columns, declared in list order.
    for (const char *f : {"DT_BESZERZESZKERTEK", "DT_ELFOGESZKERTEK", "DT_ELFHATOTAMOSSZ", "DT_MAXTAMFO", "DT_ELLFAJLTAM", "DT_SZERZONRESZOSSZ"})
        t.real(QString::fromLatin1(f));

    // Program #3 (FT_).
    t.dateTime(QStringLiteral("FT_EIDO1"))
        .dateTime(QStringLiteral("FT_EIDO2"))
        .text(QStringLiteral("FT_UGYINEV"), 50)
        .text(QStringLiteral("FT_UGYICIM"), 50)
        .integer(QStringLiteral("FT_AFAVT_ID"))
        .fixedText(QStringLiteral("FT_TEAOR_ID"), 4)
        .boolean(QStringLiteral("FT_MINDMV"))
        .boolean(QStringLiteral("FT_VPOTL"))
        .boolean(QStringLiteral("FT_VPOTL2"))
        .real(QStringLiteral("FT_VPOTOSSZ"))
        .boolean(QStringLiteral("FT_VOLT20E"))
        .boolean(QStringLiteral("FT_VOLTSZERZVALT"))
        .boolean(QStringLiteral("FT_VANELKNYILV"))
        .integer(QStringLiteral("FT_ELKNYILVMOD_ID"))
        .boolean(QStringLiteral("FT_AGKGYK"))
        .boolean(QStringLiteral("FT_AGKARB"))
        .real(QStringLiteral("FT_AGKARBOSSZ"))
        .boolean(QStringLiteral("FT_SZLAEGYEZ"))
        .boolean(QStringLiteral("FT_CSAKISK"))
        .boolean(QStringLiteral("FT_MINDTE"));
    // Six integer columns, declared in list order.
    for (const char *i : {"FT_MLETSZ1", "FT_MLETSZ2", "FT_ELETSZ1", "FT_ELETSZ2", "FT_TLETSZ1", "FT_TLETSZ2"})
        t.integer(QString::fromLatin1(i));
    t.boolean(QStringLiteral("FT_TAMJOG")).boolean(QStringLiteral("FT_TAMJOG2"));

    // Program #2 and #2 (2.3) (P2_ + name + suffix).
    for (const QString &s : {QStringLiteral("2"), QStringLiteral("31")}) {
        // col appends the current suffix. For s = "2", P2_TAMARANY becomes P2_TAMARANY2; for "31",
        // P2_TAMARANY31. The lambda is created inside the loop body, so each pass captures that
        // pass's s.
        auto col = [&](const char *name) { return QString::fromLatin1(name) + s; };
        // Each pass declares the whole P2_ family: 13 chained columns, 6 reals from the inner loop
        // and 7 closing columns, which is 26 per suffix and 52 for both.
        t.real(col("P2_TAMARANY"))
            .integer(col("P2_AFAVT_ID"))
            .boolean(col("P2_SZLAEGYEZ"))
            .boolean(col("P2_SZLAEGYEZ3"))
            .boolean(col("P2_BIZBESMEGF"))
            .integer(col("P2_BIZBESELT"))
            .boolean(col("P2_VANELKNYILV"))
            .integer(col("P2_ELKNYILVMOD_ID"))
            .boolean(col("P2_VOLTSZERZVALT"))
            .boolean(col("P2_VOLTKOZTART"))
            .real(col("P2_KOZTART1"))
            .real(col("P2_KOZTART2"))
            .real(col("P2_KOZTART3"));
        // These six reals get the suffix through col, like the rest of the family.
        for (const char *f : {"P2_BESZERZESZKERTEK", "P2_ELFOGESZKERTEK", "P2_ELFOGOSSZ", "P2_ELFHATOTAMOSSZ", "P2_ONRESZOSSZ", "P2_SZERZONRESZOSSZ"})
            t.real(col(f));
        t.boolean(col("P2_ELSZKVETES"))
            .boolean(col("P2_KONYVKVETES"))
            .real(col("P2_ELSZKVETESOSSZ"))
            .real(col("P2_KONYVKVETESOSSZ"))
            .integer(col("P2_MOBELMORA"))
            .integer(col("P2_MOBHELYORA"))
            .boolean(col("P2_MOBJOGCMEGJ"));
    }
    // The index on CEG_ID is declared after all columns of the table.
    t.index({QStringLiteral("CEG_ID")});
    return t;
}

} // namespace

// Tables are appended in the order listed. Steps carry numbers 1 and 2, and each returns a Status
// from the Database it is given.
SchemaModule coreSchemaModule()
{
    SchemaModule m;
    m.name = QStringLiteral("core");
    m.tables << intezmTable();
    // CEG is built inline from a temporary builder; it has an identity column and six text
    // columns.
    m.tables << TableBuilder(QStringLiteral("CEG"))
                    .identity()
                    .text(QStringLiteral("NEV"), 25)
                    .text(QStringLiteral("SZEKHELY"), 50)
                    .text(QStringLiteral("TELEFON"), 50)
                    .text(QStringLiteral("EMAIL"), 50)
                    .text(QStringLiteral("HONLAP"), 50)
                    .text(QStringLiteral("UGYVEZETO"), 50);
    // LOGIN_PWD holds a salted password hash (libsodium's encoded form, up to 128 characters).
    m.tables << TableBuilder(QStringLiteral("FELHASZN"))
                    .identity()
                    .text(QStringLiteral("NEV"), 30)
                    .text(QStringLiteral("LOGINNEV"), 8)
                    .boolean(QStringLiteral("ENGEDELYEZETT"))
                    .smallInt(QStringLiteral("JOG"))
                    .text(QStringLiteral("LOGIN_PWD"), 128)
                    .boolean(QStringLiteral("TMODOSITO"))
                    .word(QStringLiteral("CEG_ID"))
                    .index({QStringLiteral("LOGINNEV")});
    // GFORMA has an identity column, a 40-character name and one boolean.
    m.tables << TableBuilder(QStringLiteral("GFORMA"))
                    .identity()
                    .text(QStringLiteral("NEV"), 40)
                    .boolean(QStringLiteral("GT"));
    m.tables << TableBuilder(QStringLiteral("KONYVVEZ")).identity().text(QStringLiteral("NEV"), 30);
    m.tables << TableBuilder(QStringLiteral("REGIO"))
                    .identity()
                    .text(QStringLiteral("NEV"), 20)
                    .text(QStringLiteral("KOD"), 4)
                    .real(QStringLiteral("DT_MAXTAMFO"));
    // FLTIPUS starts with key() instead of identity(), unlike the other single-key tables here.
    m.tables << TableBuilder(QStringLiteral("FLTIPUS")).key().text(QStringLiteral("NEV"), 150);
    // FLELEM has no identity column. Its primary key is the pair ID and FLTIPUS_ID, so the same ID
    // may repeat under different FLTIPUS_ID values.
    m.tables << TableBuilder(QStringLiteral("FLELEM"))
                    .integer(QStringLiteral("ID"))
                    .integer(QStringLiteral("FLTIPUS_ID"))
                    .text(QStringLiteral("NEV"), 150)
                    .primaryKey({QStringLiteral("ID"), QStringLiteral("FLTIPUS_ID")});
    // FELADAT's three integer references are plain columns, and only INTEZM_ID is indexed.
    m.tables << TableBuilder(QStringLiteral("FELADAT"))
                    .identity()
                    .integer(QStringLiteral("INTEZM_ID"))
                    .integer(QStringLiteral("FLTIPUS_ID"))
                    .integer(QStringLiteral("FLELEM_ID"))
                    .index({QStringLiteral("INTEZM_ID")});
    // On PostgreSQL the whole function script runs through executeScript. On SQLite the step
    // succeeds without work, because Database::openConnection registers SQLite functions on each
    // writable connection.
    m.steps << MigrationStep{1, QStringLiteral("SQL functions"), [](Database &db) {
        return db.dialect().isPostgres() ? db.executeScript(postgresFunctionsSql()) : Status::ok();
    }};
    // Layout 1 had ELTEROKA33 as a text of 10 characters, too short for the statement's
    // explanation; SQLite never enforced the length, PostgreSQL widens it keeping the values.
    m.steps << MigrationStep{2, QStringLiteral("ELTEROKA33 500 karakteres"), [](Database &db) {
        // Widening from 10 to 500 characters cannot cut any stored value, so the ALTER needs no
        // conversion of the data.
        return db.dialect().isPostgres()
                   ? db.executeRaw(QStringLiteral("ALTER TABLE INTEZM ALTER COLUMN ELTEROKA33 TYPE VARCHAR(500)"))
                   : Status::ok();
    }};
    return m;
}

} // namespace zorvat::db
