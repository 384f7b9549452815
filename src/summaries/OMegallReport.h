#pragma once

#include <summaries/SummaryScheme.h>

#include <docgen/CrossInstitutionReport.h>

namespace zorvat::summaries {

/// "Összesített megállapítások" (TwrdOMegall4, …2, …1, …3): the findings of the inspected
/// institutions added up.
///
/// - Program #1 (OMegall4), source A: every asset of the institutions whose viewable-asset
///   count is above 0 (no contract test), by institution and asset number, with every
///   DT_AVB column, the institution's name INTNEV and ERTEK (TELJFIGYERTEK), ELOTAL ('I'
///   when found), NBK ('I' booked elsewhere, 'K' booked for 5 years), HASZN ('I' in use),
///   POT ('P' replacement), MALL and SZKK (the SORSZAM of its technical-condition and
///   training-relation codes), UJ ('N' when DT_HASZNALT lists it as bought used, else
///   'I') and SZAKMANEV (the qualification, else the trade group, of its trade row with
///   the lowest ID).
/// - Programs #1Volt, #2 and #3, source EEB: per declaration line over the inspected
///   institutions CIMKE, SZOVEG, DSPFORMAT and HELL, the sum of HELL of the lines not
///   computed and HELLELFOG − ELLENORZENDO of the computed ones, taking only lines with a
///   HELL other than 0 or computed lines whose ELLENORZENDO differs from HELLELFOG; by
///   line. Program #2 gives one row per line and sub-programme (ALPRG 1 or 2), ordered by
///   P2_EBEVSZOV_ID. HELL prints in the line's unit. Program #3 tells computed lines by
///   SZAMITOTT here, though it counts its inspected lines by NEMLEHETELL.
class OMegallReport : public docgen::CrossInstitutionReport {
public:
    explicit OMegallReport(SummaryScheme scheme);

    static QString assetsSql();
    static QString linesSql(SummaryScheme scheme);
};

/// "Összesített elfogadott bevallás / elszámolás" (TwrdOBevall1, …2, …3), source EB06: per
/// declaration line over the inspected institutions CIMKE, SZOVEG, DSPFORMAT and
/// HELLELFOG, the sum of the lines' HELLELFOG (in the line's unit), by line. Program #2
/// sums each sub-programme and then adds the two per line: one row per line.
class OBevallReport : public docgen::CrossInstitutionReport {
public:
    explicit OBevallReport(SummaryScheme scheme);

    static QString linesSql(SummaryScheme scheme);
};

} // namespace zorvat::summaries
