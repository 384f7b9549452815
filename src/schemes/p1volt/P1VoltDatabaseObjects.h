#pragma once

#include <core/Result.h>

#include <QList>
#include <QString>
#include <optional>

namespace zorvat::db {
class Database;
}

/// The database objects of Program #1Volt, written once for both engines and created by a
/// step of the "p1volt" schema module. A table function of the classic database is a view
/// here with the function's parameters as columns (INTEZM_ID, the kind TIPUS), filtered by
/// the caller; a stored procedure is SQL the scheme library runs in one transaction.
///
/// How the figures are derived (the notes' computation texts print exactly these, so a
/// note's computation and its finding agree):
///
/// Periods of the declaration year 2007: 0 = 1 January to 30 April, 1 = 1 May to
/// 31 August, 2 = 1 September to 31 December (the calendar NAPTAR has one row per day with
/// its period, its month and whether it is a working day, Monday to Friday). The
/// institution's declaration period is BEVIDOKEZD..BEVIDOVEG (the whole year when empty).
///
/// BEVIDOHOMNAP (INTEZM_ID, TIPUS 0 or 1): HOSZAM0..2 months per period, HOSZAM all,
/// HOSZAM0P1 = HOSZAM0 + HOSZAM1; MNAPSZAM0..2 the working days of the declaration period
/// in each period, MNAPSZAM all. The kinds differ in the months only: kind 0 counts a
/// month when the declaration period covers all of it (the findings' averages and the
/// notes use it), kind 1 counts every month the period touches (the maximum rules and the
/// working-day limits use it). For the default period both give 4, 4, 4 and 12.
///
/// Headcounts (EBTANULOLETSZ2, one row per teaching group and trade; figures per period):
/// - SUM_ATLAGLETSZ (INTEZM_ID): the sums of every category column over the rows.
/// - ALELTERES (INTEZM_ID, BEVSOR, EBEVSZOV_ID, EBERTEK, ALERTEK, ALERTEK2T): one row per
///   headcount line 54–66 and 68 the institution has (line 67 has no column, so no row).
///   EBERTEK = the line's ELLENORZENDO. ALERTEK for a column "X2" is the sum of X2; for
///   "X01" with X = CSAKOSSZEF or EMHALLGATO the sum of X0 + X1; for any other "X01"
///   (sum X0 · HOSZAM0 + sum X1 · HOSZAM1) / HOSZAM0P1 with the kind-0 months (0 when
///   HOSZAM0P1 is 0). ALERTEK2T = ALERTEK rounded to 2 decimals.
///
/// Instructors (DOLGOZO; qualification groups: 1 = VEGZETTSEG_ID 1, 2 = 2 and 3, 3 = 4):
/// - V_DLGTELJHO (DOLGOZO_ID, INTEZM_ID, HOSZAM0..2, HOSZAM): months of the instructor's
///   service per period: whole months inside both the declaration period and his
///   VALTOZASKEZD..VALTOZASVEG (each end open when empty). The stored procedure DLGTELJHO.
/// - V_DLGORAATLAG (DOLGOZO_ID, INTEZM_ID, VEGZETTSEG_ID, DOLGMINOS_ID, ORAATLAG): the
///   scalar function DLGORAATLAG, (ORAKSZAMA0 · HOSZAM0 + ORAKSZAMA1 · HOSZAM1 + ORAKSZAMA2
///   · HOSZAM2) / (8 · HOSZAM) with his V_DLGTELJHO months, 0 when HOSZAM is 0: the share
///   of a full-time instructor he was.
/// - V_DATLLETSZ (INTEZM_ID, VEGZETTSEG 1–3, ORAATLAG): the sum of ORAATLAG over the
///   group's instructors with ORAATLAG > 0 and DOLGMINOS_ID other than 3.
/// - DALELTERES: as ALELTERES for lines 71–73 (group = line − 70): ALERTEK = V_DATLLETSZ's
///   ORAATLAG rounded to a whole number, ALERTEK2T to 2 decimals.
///
/// Accounted headcounts per instructor (the groups he teaches as instructor 1, 2 or 3):
/// - per group and period the group's headcount (every category but the shortage-trade
///   one, which is part of the student-contract one), at most the group size
///   ASZELTERLETSZ (8 when empty or 0); LSZp = the sum over his groups;
/// - GYAKNAPARANYp = his training days in period p over his groups / the institution's
///   working days MNAPSZAMp (kind 0), at most 1, rounded to 4 decimals (0 without days);
/// - TENYEZO3p = the period's months HOSZAMp (kind 0).
/// - V_DELSZLETSZAM0/1/2 (INTEZM_ID, DOLGOZO_ID, VEGZETTSEG, ORAATLAG, ELSZLETSZAM,
///   TENYEZO3, ELSZOSSZEG): ELSZLETSZAM = LSZp · GYAKNAPARANYp; ELSZOSSZEG =
///   ELSZLETSZAM · TENYEZO3 · 65500 · SZORZO / 12 rounded to whole forints, SZORZO 3.0, 4.0,
///   4.5 for the groups 1, 2, 3.
/// - V_DELSZLETSZAM: one row per instructor with LSZ0..2, TENYEZO30..32, GYAKNAPARANY0..2,
///   ELSZOSSZEG (the three periods' sum) and ALERTEK2T = (LSZ0 · TENYEZO30 · GYAKNAPARANY0 +
///   LSZ1 · TENYEZO31 · GYAKNAPARANY1 + LSZ2 · TENYEZO32 · GYAKNAPARANY2) / (TENYEZO30 +
///   TENYEZO31 + TENYEZO32) rounded to 2 decimals (0 without months).
/// - DELSZLETSZAM: as ALELTERES for lines 75–77 (group = line − 74): ALERTEK = the sum of
///   the group's ALERTEK2T, ALERTEK2T = that rounded to 2 decimals.
///
/// recalcEBEV: ELLENORZENDO = ELFOG + ONELL and HELLELFOG = ELLENORZENDO + HELL (empty as
/// 0) for every line that is not computed; then every computed line is the sum of its
/// parts (lineTotals()), column by column.
///
/// MEGALLAP.SORSZAM: a trigger gives a new finding without one the institution's maximum
/// + 1.
namespace zorvat::p1volt {

/// Creates (or re-creates) the objects above.
Status createDatabaseObjects(db::Database &database);

/// The stored procedure recalcEBEV: recomputes the institution's lines in one transaction.
Status recalcEBEV(db::Database &database, int institutionId);

/// DLGTELJHO: the months of an instructor's service per period.
struct ServiceMonths {
    int months0 = 0;
    int months1 = 0;
    int months2 = 0;
    int months = 0;
};
Result<ServiceMonths> dlgTeljHo(db::Database &database, int instructorId);
/// DLGORAATLAG: the share of a full-time instructor (0 for an unknown instructor).
Result<double> dlgOraAtlag(db::Database &database, int instructorId);

/// The column of the group headcount table EBTANULOLETSZ2 a headcount line averages
/// ("TANSZERZ01" for line 54: "01" the first two periods, "2" the third); empty for any
/// other line (line 67 has none).
QString headcountColumn(int line);

/// The view SQL texts, for reading and the tests.
QList<QPair<QString, QString>> viewDefinitions();

} // namespace zorvat::p1volt
