#pragma once

#include "P2Mode.h"

#include <QString>

/// The row sources of the Program #2 inspection reports (HelyszEllJk21 / HelyszEllJk22)
/// as SQL over the mode's tables. The report lists them, and the figures the report and
/// the support due are computed from (P2ReportFigures) are read with the same SQL, so the
/// document and the stored value cannot disagree. Every text takes ":IntID".
namespace zorvat::p2::reportsql {

/// SZAM: lines not computed; ELL: lines marked checked, over the mode's lines.
QString elvegzes(const P2Mode &mode);
/// Every line of the mode with its CIMKE, by line number.
QString ebev(const P2Mode &mode);
/// The lines the on-site check changed: CIMKE, SZOVEG, DSPFORMAT and HELL (for a computed
/// line HELLELFOG − ELLENORZENDO).
QString eeb(const P2Mode &mode);
/// The lines that have a finding other than a correction (reason 118).
QString mell(const P2Mode &mode);
/// The findings of one line (:EbevszovID) other than corrections, by SORSZAM.
QString mr(const P2Mode &mode);
/// Every line of the mode with CIMKE, SZOVEG and DSPFORMAT.
QString eb06(const P2Mode &mode);
/// VOLTAFAVIIG / VOLTARAFAVIIG: findings with reason 105 / 113.
QString afaViigMegall(const P2Mode &mode);
/// Planned-person rows of the mode's areas with contributors (TERVK) / participants (TERVR).
QString tervk(const P2Mode &mode);
QString tervr(const P2Mode &mode);
/// The cost differences: material and personnel rows with a reason other than 118, then
/// the findings marked FELJEGYZES; columns BIZSZAM, MEGBIZOTT, OK, OSSZEG.
QString ktgElt(const P2Mode &mode);
/// OSSZEG: the total of ktgElt.
QString ktgEltO(const P2Mode &mode);
/// Program #2 only: training participants by area, programme and language.
QString kepzes();
/// Program #2 only: the institution's programmes.
QString nj2();

/// The institution's contract changes of the mode (ALPRG), with IE 'Igen' / 'Nem'.
QString av(const P2Mode &mode);
/// Invoice mismatches: SZLASZAM, SZALLITONEV, BRERTEK, OK (the reason's name).
QString b2(const P2Mode &mode);
/// Invoice mismatches of the second kind: one row per invoice and per reason bit set in
/// its P2_SZLAELT (DT_KODOK group 6 as bits).
QString b4(const P2Mode &mode);
/// The names of the document deviations (DT_KODOK group 8 as bits) set in the
/// institution's P2_BIZBESELT2 / 31.
QString b6(const P2Mode &mode);
/// The whole DT_KODOK.
QString kodok();
/// The institution's tasks: FLELEM_ID, FLTIPUS_ID, RESZTER, FELADAT.
QString feladat();
/// Partners per development area of the mode: FTERNEV, P2_FTER_ID, FKDB, IGDB, EGYEBDB,
/// OSSZDB, JKNDB.
QString pnr(const P2Mode &mode);
/// The settlement deficiencies of the mode (ALPRG).
QString elszHiany(const P2Mode &mode);
/// The documentation deficiencies of the mode (ALPRG): BIZSZAM, OSSZEG, HIANYOK, then the
/// findings with reason 109 or 110.
QString dokHiany(const P2Mode &mode);
/// The support payments of the mode (ALPRG), with TERVBEN 'Igen' / 'Nem'.
QString tamKiut(const P2Mode &mode);
/// Program #2 only: the partners other than of type "E".
QString nj1();
/// Program #2 only: up to three programme regroupings from the INTEZM row.
QString atcsop();
/// Program #2 only: the payroll rows of the mode (ALPRG).
QString szamfejt(const P2Mode &mode);

/// "select count(*) from (SQL) X"
QString countOf(const QString &rowSourceSql);

} // namespace zorvat::p2::reportsql
