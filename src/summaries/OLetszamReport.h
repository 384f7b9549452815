#pragma once

#include <summaries/SummaryScheme.h>

#include <docgen/CrossInstitutionReport.h>

namespace zorvat::summaries {

/// "Összesítés a létszámok alakulásáról" (TwrdOLetszam4, …1, …3) and "Részletes létszámok
/// alakulása" (TwrdOReszlLetszam4, …1, …3): the supported headcounts added up over the inspected
/// institutions, or per institution.
///
/// Program #1 reads headcount table I (DT_LETSZ) and table II (DT_SZLETSZ):
///
/// | source | totals (OLetszam4)                           | per institution (OReszlLetszam4)         |
/// |--------|----------------------------------------------|------------------------------------------|
/// | L1     | per trade: OKJ_ID (the qualification, else    | the institution's rows with VTL          |
/// |        | the trade group), SZMCSOP_ID, SZAKMANEV, sums | ("Igen" when VOLTTAMLETSZ), by group, ID |
/// | L1O    | the sums, VTLDB (rows with VOLTTAMLETSZ), DARAB (rows)                                   |
/// | L1SZ   | per trade group SZMCSOP_ID, SZMCSOPNEV and the sums                                      |
/// | L2     | per contract kind DT_SZFAJTA_ID, NEV and LETSZ1 … LETSZ3                                 |
/// | L2O    | the three totals                                                                         |
///
/// The sums are TAM1, OSSZ1, TAM2, TERV2, OSSZ2, TAM3, OSSZ3, each row with VALT
/// (percentChangeSql()). The totals cover the institutions with SZERZSZ4, assets and a
/// viewable-asset count above 0; the per-institution document walks the institutions with
/// SZERZSZ4, assets and a checked-asset count above 0 twice, as INT1 and INT2 (by ID), and
/// the per-institution sources follow whichever of the two moved last.
///
/// Program #1Volt reads the average headcounts per qualification (OI_OKJATLAGLETSZAM over the
/// inspected institutions, OKJATLAGLETSZAM per institution): L1 per OKJ_ID with SZAKMANEV
/// and TANSZ, EM, EGYEB, OSSZ; L1O their totals; L1SZ per trade group SZMCSOP_ID with
/// SZMCSOPNEV. The per-institution document walks the inspected institutions (INT, by name).
///
/// Program #3 reads the headcounts of the teaching groups (FT_LETSZ with its group
/// FT_OKTCSOP) at the two reference dates, IDOSZAK 1 (2008.01.31) and 2 (2008.06.01):
///
/// | source | rows                                                                              |
/// |--------|-----------------------------------------------------------------------------------|
/// | L1     | every headcount row: OKJ_ID, SZAKMANEV, OKTCSOPNEV (the group), EVFOLYNEV (its     |
/// |        | school year), OSSZ1/NELF1 (all / not entitled) in period 1, else 0, OSSZ2/NELF2 in |
/// |        | any other period, else 0; by IDOSZAK, OKJ_ID; the totals add INTEZM_ID and INTNEV |
/// | L1O    | the sums of OSSZ1, NELF1, OSSZ2, NELF2 and VALT, the change of OSSZ from period 1 to 2 |
/// | L1SZ   | the same per profession OKJ_ID with SZAKMANEV, by OKJ_ID                           |
///
/// The totals cover the inspected Program #3 institutions; the per-institution document walks
/// them (INT, by ID) and L1, L1O, L1SZ follow it.
class OLetszamReport : public docgen::CrossInstitutionReport {
public:
    enum class Scope { Totals, PerInstitution };

    OLetszamReport(SummaryScheme scheme, Scope scope);

    /// The change from the first to the third headcount in per cent as a whole-number text
    /// ("33", "-25"): (round(tam3 / tam1, 2) − 1) × 100, rounded in decimal (halves away
    /// from zero) with whole-number arithmetic, so that both engines agree and 7 / 40 gives
    /// "-82"; "-" when tam1 is not above 0 or empty, empty when tam3 is.
    static QString percentChangeSql(const QString &tam1, const QString &tam3);

    /// Program #1: the IDs of the institutions the totals cover (SZERZSZ4, assets, a
    /// count of the given kind above 0).
    static QString program1InstitutionIdsSql(AssetCount count);
    /// Program #1 sources over the institutions in `institutions` (an ID list or ":IntID").
    static QString tradesSql(const QString &institutions, Scope scope);
    static QString totalsSql(const QString &institutions);
    static QString tradeGroupsSql(const QString &institutions);
    static QString contractKindsSql(const QString &institutions, Scope scope);
    static QString contractTotalsSql(const QString &institutions);

    /// Program #1Volt sources over the rows of `averages` (the view, filtered or not).
    static QString averagesByQualificationSql(const QString &averages);
    static QString averagesTotalSql(const QString &averages);
    static QString averagesByTradeGroupSql(const QString &averages);

    /// Program #3 sources over the institutions in `institutions` (an ID list or ":IntID").
    static QString groupHeadcountsSql(const QString &institutions, Scope scope);
    static QString periodTotalsSql(const QString &institutions);
    static QString periodsByProfessionSql(const QString &institutions);
};

} // namespace zorvat::summaries
