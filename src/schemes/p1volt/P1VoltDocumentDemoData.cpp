/*
 * Writes the demo rows that one institution's inspection documents show, and a few findings for a
 * Program #1 institution. writeDocumentDemoRows inserts each finding into MEGALLAP. When a finding
 * objects to an amount, it adds that amount to the HELL column of the matching EBEV line. It then
 * marks lines as inspected, adds a change of representative to ADATVALT, fills in the signing
 * representative on INTEZM and calls recalcEBEV last. Each step returns the first failing Status,
 * and rows already written stay in place.
 */
#include "P1VoltDocumentDemoData.h"

#include "P1VoltDatabaseObjects.h"

#include <db/Database.h>
#include <db/NextId.h>

namespace zorvat::p1volt {

namespace {

// Seed form of one MEGALLAP row: line goes to EBEVSZOV_ID, reason to MEGALLAPMOD_ID, document and
// documentAmount to BIZSZAM and BIZOSSZEG, objected to KIFOGOSSZEG, note to FELJEGYZES and
// explanation to ELTERESOKA.
struct DemoFinding {
    int line;
    int reason;
    const char *document;
    double documentAmount;
    double objected;
    bool note;
    const char *explanation;
};

} // namespace

Status writeDocumentDemoRows(db::Database &database, int id, int variant)
{
    // Variant 0 takes the itemised branches below; any other value takes the flat-rate ones.
    const bool itemised = variant == 0;
    // Writes one finding as hand-entered (GEPI 0); the institution ID is passed to
    // insertWithNextId as well as stored in INTEZM_ID.
    auto finding = [&](const DemoFinding &f) -> Status {
        return db::insertWithNextId(database, QStringLiteral("MEGALLAP"), id,
                                    {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("EBEVSZOV_ID"), f.line},
                                     {QStringLiteral("MEGALLAPMOD_ID"), f.reason}, {QStringLiteral("BIZSZAM"), QString::fromUtf8(f.document)},
                                     {QStringLiteral("BIZOSSZEG"), f.documentAmount}, {QStringLiteral("KIFOGOSSZEG"), f.objected},
                                     {QStringLiteral("FELJEGYZES"), f.note ? 1 : 0}, {QStringLiteral("GEPI"), 0},
                                     {QStringLiteral("ELTERESOKA"), QString::fromUtf8(f.explanation)}})
            .status();
    };
    auto addToLine = [&](int line, double difference) {
        return database.execute(QStringLiteral("update EBEV set HELL=coalesce(HELL, 0)+:D where INTEZM_ID=:I and EBEVSZOV_ID=:L"),
                                {{QStringLiteral("D"), difference}, {QStringLiteral("I"), id}, {QStringLiteral("L"), line}});
    };

    // Both variants get these three; the second objects to nothing, so it gives a finding that
    // leaves its line unchanged.
    QList<DemoFinding> findings{
        {30, 3, "SZ-2007/311", 120, -40, false, "A beszerzett eszköz nem a gyakorlati képzést szolgálja."},
        {30, 1, "SZ-2007/312", 80, 0, false, "A bizonylat utólag bemutatásra került, eltérés nincs."},
        {25, 4, "K-2007/09", 300, -60, false, "A kamarai tanúsítvány csak az egyik tanműhelyre vonatkozik."},
    };
    if (itemised) {
        findings << DemoFinding{7, 8, "", 0, -25, true,
                                "A tanulók egyéb juttatásai között a 2006. évre vonatkozó munkaruha-beszerzés is szerepel; "
                                "az ellenőrzés ezt a tárgyévi költségek közül kivette."};
        findings << DemoFinding{15, 9, "", 0, 0, true, "A szintvizsga költségét az ellenőrzött a helyszínen bemutatott számlával alátámasztotta."};
    } else {
        findings << DemoFinding{22, 8, "", 0, -100, true,
                                "Az együttműködési megállapodás alapján elszámolt átalány egy része a következő évet terheli."};
    }
    for (const DemoFinding &f : findings) {
        if (Status s = finding(f); !s)
            return s;
        if (f.objected != 0)
            if (Status s = addToLine(f.line, f.objected); !s)
                return s;
    }

    // The lines of the itemised costs were inspected; flat rate: every line but 7.c.
    if (Status s = database.execute(QStringLiteral("update EBEV set ELLENORZOTT=1 where INTEZM_ID=:I and EBEVSZOV_ID in "
                                                   "(select ID from EBEVSZOV where coalesce(SZAMITOTT, 0)=0) and EBEVSZOV_ID<>:Skip"),
                                    {{QStringLiteral("I"), id}, {QStringLiteral("Skip"), itemised ? -1 : 23}});
        !s)
        return s;

    // The statement's rows hold the answers about data changes and public dues and the
    // change of seat; these add the change of representative (not yet written down by the
    // flat-rate institution) and the representative who signs the report.
    if (Status s = database.insert(QStringLiteral("ADATVALT"), {{QStringLiteral("INTEZM_ID"), id},
                                                                  {QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Képviselő")},
                                                                  {QStringLiteral("ADAT"), QString::fromUtf8("Horváth Gábor ügyvezető")},
                                                                  {QStringLiteral("IRASBERT"), itemised ? 0 : 1}})
                       .status();
        !s)
        return s;
    // coalesce keeps a representative name and post the institution already has and fills only
    // empty ones; VOLTSZERZVALT is set either way.
    if (Status s = database.execute(QStringLiteral("update INTEZM set VOLTSZERZVALT=1, TKVNEV=coalesce(TKVNEV, :Rep), "
                                                   "TKVBEOSZTAS=coalesce(TKVBEOSZTAS, :Post) where ID=:I"),
                                    {{QStringLiteral("Rep"), QString::fromUtf8("Horváth Gábor")},
                                     {QStringLiteral("Post"), QString::fromUtf8("ügyvezető")}, {QStringLiteral("I"), id}});
        !s)
        return s;
    // Runs last so the computed totals include every HELL change made above.
    return recalcEBEV(database, id);
}

// Takes the lowest institution ID among the FELADAT rows of type 1. If there are no such rows, min
// returns null and the function succeeds without writing anything. Unlike writeDocumentDemoRows,
// it leaves EBEV unchanged and does not recalculate.
Status writeProgram1InstitutionFindings(db::Database &database)
{
    auto first = database.scalar(QStringLiteral("select min(INTEZM_ID) from FELADAT where FLTIPUS_ID=1"));
    if (!first)
        return first.status();
    if (first->isNull())
        return Status::ok();
    const int id = first->toInt();
    const DemoFinding findings[] = {
        {30, 3, "SZ-2007/041", 450, -120, false, "A tanműhely gépe nem a gyakorlati képzést szolgálja."},
        {14, 1, "SZ-2007/077", 90, -30, false, "Az étkeztetés költségét bizonylat nem támasztja alá."},
        {14, 9, "SZ-2007/078", 60, 0, false, "A pótlólag bemutatott számla alapján eltérés nincs."},
    };
    for (const DemoFinding &f : findings)
        if (Status s = db::insertWithNextId(database, QStringLiteral("MEGALLAP"), id,
                                            {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("EBEVSZOV_ID"), f.line},
                                             {QStringLiteral("MEGALLAPMOD_ID"), f.reason},
                                             {QStringLiteral("BIZSZAM"), QString::fromUtf8(f.document)},
                                             {QStringLiteral("BIZOSSZEG"), f.documentAmount}, {QStringLiteral("KIFOGOSSZEG"), f.objected},
                                             {QStringLiteral("FELJEGYZES"), 0}, {QStringLiteral("GEPI"), 0},
                                             {QStringLiteral("ELTERESOKA"), QString::fromUtf8(f.explanation)}})
                           .status();
            !s)
            return s;
    return Status::ok();
}

} // namespace zorvat::p1volt
