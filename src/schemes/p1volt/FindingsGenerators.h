#pragma once

#include <core/Result.h>
#include <db/SettlementLines.h>

#include <QList>
#include <QString>

namespace zorvat::p1volt {

/// A finding a generator writes (GEPI = 1, FELJEGYZES = 1).
using GeneratedFinding = db::SettlementFinding;

/// The settlement tables of the declaration (EBEVSZOV, EBEV, MEGALLAP).
const db::SettlementTables &declarationTables();

/// The lines whose HELL the generators keep in step with their findings.
QList<int> generatedFindingLines();

/// What the headcount generation did.
struct HeadcountGeneration {
    int inserted = 0;
    int nonZero = 0; ///< inserted with a non-zero objected amount (to be printed)
};

/// "Létszám feljegyzések generálása": one finding per row of ALELTERES, DALELTERES and,
/// unless the institution accounts at a flat rate, DELSZLETSZAM, replacing the generated
/// findings of lines 54–66, 68, 71–73 and 75–77 (also when nothing new is inserted there).
/// Findings whose difference is 0 are written too.
Result<HeadcountGeneration> generateHeadcountFindings(db::Database &database, int institutionId, bool flatRate);

/// The finding text of a headcount difference.
QString headcountExplanation(double declared, double computed);

/// SZAMOLTBER of the pay check (sqlDDijSzam): for every employee of the institution that
/// occurs in V_DELSZLETSZAM or V_DELSZLETSZAM0, the sum of his ELSZOSSZEG in V_DELSZLETSZAM
/// minus the sum in V_DELSZLETSZAM0; other rows keep their value.
Status recomputeCalculatedWages(db::Database &database, int institutionId);

/// What the pay check found over the selected rows.
struct PayCheck {
    double declared = 0; ///< B = K(sum of BEVALLBER)
    double objected = 0; ///< D = K(sum of ELTEROBER + sum of ELTEROJARULEK)
    bool inserted = false;
};

/// The pay finding of line 18: replaces the generated finding of line 18 by one with D
/// when D is not 0, and sets HELL as the headcount generation does.
Result<PayCheck> generatePayFinding(db::Database &database, int institutionId);

QString payExplanation(double declared, double objected);

} // namespace zorvat::p1volt
