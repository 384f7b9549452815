#pragma once

#include <summaries/SummaryScheme.h>

#include <docgen/CrossInstitutionReport.h>

namespace zorvat::summaries {

/// "Összesítés a létszámok alakulásáról" (TwrdOLetszam4, …1) and "Részletes létszámok
/// alakulása" (TwrdOReszlLetszam4, …1): the supported headcounts added up over the inspected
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
};

} // namespace zorvat::summaries
