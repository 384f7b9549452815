/*
 * Adds the statement answers behind the Program #3 documents to the institutions P3DemoData lists,
 * giving each institution one of five profiles by its position in that list modulo 5. Two code
 * lookups are made before the transaction opens. Then, for each institution, INTEZM is updated
 * from the profile, and the four statement tables are emptied for that institution and refilled
 * for kinds 0 and 1. Hand-entered notes are added for kind 1, their lines get HELL from their
 * findings, and recalcFT_EBEV runs. The kind-1 profession lookup reads the FT_OKTSZAKM rows that
 * P3DemoData writes.
 */
#include "P3DocumentDemoData.h"

#include "P3DatabaseObjects.h"
#include "P3DemoData.h"
#include "P3ReferenceData.h"

#include <db/Database.h>
#include <db/NextId.h>

namespace zorvat::p3 {

namespace {

// m1, e1, t1 and m2, e2, t2 fill FT_MLETSZ, FT_ELETSZ and FT_TLETSZ for the first and second
// dates, which Eligibility reads as masters, others and contracts; recovery also decides whether
// FT_AGKARBOSSZ gets 45 000.
struct Profile {
    const char *activity;
    int m1, e1, t1, m2, e2, t2;
    bool practicalOnly;
    bool recovery;
    int vat;
};

// Under Eligibility's rules: index 0 passes both dates (40 of 48, 83.33 %; 38 of 46, 82.61 %).
// Index 1 fails on activity 7412, on 34 of 49 (69.39 %) and on 24 pupils. Index 2 fails the first
// date (40 of 70, 57.14 %). Index 3 fails the second date with 24 pupils. Index 4 fails both
// shares (57.14 % and 52 of 82, 63.41 %).
const Profile profiles[] = {
    {"8042", 5, 3, 40, 4, 4, 38, true, false, 1501},
    {"7412", 10, 5, 34, 0, 0, 24, true, false, 1502},
    {"8532", 20, 10, 40, 3, 2, 36, true, true, 1502},
    {"8042", 4, 2, 30, 2, 2, 24, false, false, 1503},
    {"8532", 20, 10, 40, 15, 15, 52, false, true, 1502},
};

// SQL min gives NULL when the group has no DT_KODOK rows.
Result<QVariant> firstCode(db::Database &database, int group)
{
    return database.scalar(QStringLiteral("select min(ID) from DT_KODOK where CSOPORT=:G"), {{QStringLiteral("G"), group}});
}

// Inserts a hand-entered finding (FELJEGYZES 1, GEPI 0) through db::insertWithNextId; objected is
// the KIFOGOSSZEG later summed into the line's HELL.
Status addNote(db::Database &database, int institutionId, int line, int reason, const QString &document, double documentValue,
               double objected, const QString &why)
{
    return db::insertWithNextId(database, QStringLiteral("FT_MEGALL"), institutionId,
                                {{QStringLiteral("INTEZM_ID"), institutionId},
                                 {QStringLiteral("FT_EBEVSZOV_ID"), line},
                                 {QStringLiteral("FT_MEGALLMOD_ID"), reason},
                                 {QStringLiteral("BIZSZAM"), document},
                                 {QStringLiteral("BIZOSSZEG"), documentValue},
                                 {QStringLiteral("KIFOGOSSZEG"), objected},
                                 {QStringLiteral("ELTERESOKA"), why},
                                 {QStringLiteral("FELJEGYZES"), 1},
                                 {QStringLiteral("GEPI"), 0}})
        .status();
}

// Drops the inserted ID and keeps only the status.
Status insertRow(db::Database &database, const QString &table, const QVariantMap &values)
{
    return database.insert(table, values).status();
}

} // namespace

Status writeDocumentDemoData(db::Database &database)
{
    // The order of this list decides each institution's profile, so it follows institutions()'
    // ascending IDs.
    auto list = P3DemoData(database).institutions();
    if (!list)
        return list.status();
    // Looked up once, before the transaction, and reused for every institution.
    auto separateMethod = firstCode(database, 10);
    if (!separateMethod)
        return separateMethod.status();
    auto mismatchReason = firstCode(database, 5);
    if (!mismatchReason)
        return mismatchReason.status();

    db::TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    for (int i = 0; i < list->size(); ++i) {
        const int id = list->at(i);
        // Positions 0, 5, 10 and so on share profile 0; positions 1, 6, 11 and so on share profile
        // 1.
        const int kind = i % 5;
        const Profile &p = profiles[kind];
        // These match the date checks worked out for profiles: kinds 0 and 3 pass the first date,
        // and kinds 0 and 2 pass the second.
        const bool firstOk = kind == 0 || kind == 3;
        const bool secondOk = kind == 0 || kind == 2;
        const QVariantMap institution{
            {QStringLiteral("FT_TEAOR_ID"), QString::fromLatin1(p.activity)},
            {QStringLiteral("FT_MLETSZ1"), p.m1}, {QStringLiteral("FT_ELETSZ1"), p.e1}, {QStringLiteral("FT_TLETSZ1"), p.t1},
            {QStringLiteral("FT_MLETSZ2"), p.m2}, {QStringLiteral("FT_ELETSZ2"), p.e2}, {QStringLiteral("FT_TLETSZ2"), p.t2},
            {QStringLiteral("FT_TAMJOG"), firstOk ? 1 : 0}, {QStringLiteral("FT_TAMJOG2"), secondOk ? 1 : 0},
            {QStringLiteral("FT_AGKGYK"), p.practicalOnly ? 1 : 0}, {QStringLiteral("FT_AGKARB"), p.recovery ? 1 : 0},
            {QStringLiteral("FT_AGKARBOSSZ"), p.recovery ? QVariant(45000.0) : QVariant()},
            {QStringLiteral("FT_AFAVT_ID"), p.vat},
            {QStringLiteral("FT_VANELKNYILV"), kind == 0 || kind == 3 ? 1 : 0},
            {QStringLiteral("FT_ELKNYILVMOD_ID"), kind == 0 || kind == 3 ? *separateMethod : QVariant()},
            {QStringLiteral("FT_VOLT20E"), kind == 0 || kind == 1 ? 1 : 0},
            {QStringLiteral("FT_MINDMV"), kind == 1 ? 0 : 1},
            {QStringLiteral("FT_SZLAEGYEZ"), kind == 1 ? 0 : 1},
            {QStringLiteral("FT_VOLTSZERZVALT"), kind == 1 ? 1 : 0},
        };
        // Builds "COL=:COL" for each key, so each map key serves as both column name and parameter
        // name; ID is bound separately for the where clause.
        QStringList sets;
        QVariantMap parameters{{QStringLiteral("ID"), id}};
        for (auto it = institution.cbegin(); it != institution.cend(); ++it) {
            sets << QStringLiteral("%1=:%1").arg(it.key());
            parameters.insert(it.key(), it.value());
        }
        if (Status s = database.execute(QStringLiteral("update INTEZM set %1 where ID=:ID").arg(sets.join(QStringLiteral(", "))), parameters); !s)
            return s;

        // These tables are cleared per institution before refilling, so running the function again
        // leaves only this run's rows.
        for (const char *table : {"FT_VOLT20E", "FT_SZLAELT", "FT_SZERZVALT", "FT_MINDMV"})
            if (Status s = database.execute(QStringLiteral("delete from %1 where INTEZM_ID=:I").arg(QLatin1String(table)),
                                            {{QStringLiteral("I"), id}});
                !s)
                return s;
        const QVariant intId = id;
        // Kind 0 has nothing missing. Kind 1 lacks the one drill, giving EMENNYISEG 0, HMENNYISEG
        // 1, HERTEK 186 000 and ESZKHIANY_ID 402 instead of 0; the sander's value splits per unit
        // as 48 000 / 2 × 2.
        if (kind == 0 || kind == 1) {
            const struct {
                const char *name;
                int count;
                double value;
                int missing;
            } tools[] = {{"Oszlopos fúrógép", 1, 186000, kind == 1 ? 1 : 0}, {"Sarokcsiszoló, akkus", 2, 48000, 0}};
            for (const auto &t : tools)
                if (Status s = insertRow(database, QStringLiteral("FT_VOLT20E"),
                                         {{QStringLiteral("INTEZM_ID"), intId}, {QStringLiteral("ESZKOZNEV"), QString::fromUtf8(t.name)},
                                          {QStringLiteral("MENNYISEG"), t.count}, {QStringLiteral("ERTEK"), t.value},
                                          {QStringLiteral("EMENNYISEG"), t.count - t.missing},
                                          {QStringLiteral("EERTEK"), t.value / t.count * (t.count - t.missing)},
                                          {QStringLiteral("HMENNYISEG"), t.missing}, {QStringLiteral("HERTEK"), t.value / t.count * t.missing},
                                          {QStringLiteral("ESZKHIANY_ID"), t.missing ? QVariant(402) : QVariant(0)}});
                    !s)
                    return s;
        }
        // Only kind 1 gets an invoice mismatch, a contract change and a missing small-tool row.
        if (kind == 1) {
            if (Status s = insertRow(database, QStringLiteral("FT_SZLAELT"),
                                     {{QStringLiteral("INTEZM_ID"), intId}, {QStringLiteral("SZLASZAM"), QStringLiteral("SZ-2008/0412")},
                                      {QStringLiteral("SZALLITONEV"), QStringLiteral("Szerszám Centrum Kft.")},
                                      {QStringLiteral("BRERTEK"), 62500.0}, {QStringLiteral("DT_AVBELTOK_ID"), *mismatchReason}});
                !s)
                return s;
            if (Status s = insertRow(database, QStringLiteral("FT_SZERZVALT"),
                                     {{QStringLiteral("INTEZM_ID"), intId}, {QStringLiteral("MEGNEVEZES"), QStringLiteral("Székhely")},
                                      {QStringLiteral("ADAT"), QStringLiteral("6722 Szeged, Tisza Lajos krt. 12.")},
                                      {QStringLiteral("IRASBERT"), 1}});
                !s)
                return s;
            // Takes the institution's lowest OKJ_ID; with no professions the SQL min is NULL.
            auto profession = database.scalar(QStringLiteral("select min(OKJ_ID) from FT_OKTSZAKM where INTEZM_ID=:I"),
                                              {{QStringLiteral("I"), id}});
            if (!profession)
                return profession.status();
            if (Status s = insertRow(database, QStringLiteral("FT_MINDMV"),
                                     {{QStringLiteral("INTEZM_ID"), intId}, {QStringLiteral("OKJ_ID"), *profession},
                                      {QStringLiteral("ESZKOZNEV"), QStringLiteral("Csavarhúzókészlet")},
                                      {QStringLiteral("HIANYDB"), 2}, {QStringLiteral("FT_HIANYOK_ID"), 102},
                                      {QStringLiteral("HIANYERTEK"), 7800.0}});
                !s)
                return s;
        }

        // Notes entered by hand; their lines follow their findings.
        QList<int> changed;
        // The workshop note objects to -8 000, so that line's HELL drops by 8 000 from its
        // findings.
        if (kind == 1) {
            if (Status s = addNote(database, id, line::workshopInvoices, 301, QStringLiteral("KV-2008/117"), 96000, -8000,
                                   QStringLiteral("A tanműhely közüzemi számlájából a bérbe adott helyiség fogyasztása nem a "
                                                  "gyakorlati képzést szolgálta; a terület arányában 8 000 Ft nem fogadható el."));
                !s)
                return s;
            changed << line::workshopInvoices;
        }
        if (kind == 1) {
            if (Status s = addNote(database, id, line::materialInvoices, 307, QStringLiteral("AN-2008/031"), 54000, -12000,
                                   QStringLiteral("A számlán szereplő festékanyag a karbantartó szakma gyakorlati képzéséhez nem "
                                                  "kapcsolódik, az iskola épületének felújításához használták fel."));
                !s)
                return s;
            // A note with KIFOGOSSZEG 0 still counts as a finding but adds nothing to HELL, so the
            // material line's notes add -12 000 in all.
            if (Status s = addNote(database, id, line::materialInvoices, 309, QStringLiteral("AN-2008/044"), 18500, 0,
                                   QStringLiteral("A számla másolata hiányzott, az eredeti bizonylatot a helyszínen bemutatták; "
                                                  "az összeg elfogadható."));
                !s)
                return s;
            changed << line::materialInvoices;
        }
        // Only lines given notes are rewritten; HELL becomes the KIFOGOSSZEG sum of all that
        // line's FT_MEGALL rows, generated findings included.
        for (int line : changed)
            if (Status s = database.execute(QStringLiteral("update FT_EBEV set HELL=(select coalesce(sum(M.KIFOGOSSZEG), 0) from FT_MEGALL M "
                                                           "where M.INTEZM_ID=FT_EBEV.INTEZM_ID and M.FT_EBEVSZOV_ID=FT_EBEV.FT_EBEVSZOV_ID) "
                                                           "where INTEZM_ID=:I and FT_EBEVSZOV_ID=:L"),
                                            {{QStringLiteral("I"), id}, {QStringLiteral("L"), line}});
                !s)
                return s;
        // Runs for every institution, even those with no notes.
        if (Status s = recalcFT_EBEV(database, id); !s)
            return s;
    }
    // Nothing written above is kept unless this commit succeeds.
    return guard.commit();
}

} // namespace zorvat::p3
