#pragma once

#include <QString>

namespace zorvat::summaries {

/// The per-institution part of a scheme that keeps declaration lines: Program #1Volt
/// (EBEV over EBEVSZOV), Program #2 (P21_EBEV) and Program #2 (2.3) (P22_EBEV), each over
/// its own line set of P2_EBEVSZOV, and Program #3 (FT_EBEV over FT_EBEVSZOV).
struct LineScheme {
    QString lineTable;     ///< "P21_EBEV"
    QString catalogue;     ///< "P2_EBEVSZOV"
    QString lineColumn;    ///< "P2_EBEVSZOV_ID"
    QString contract;      ///< "SZERZSZ2"
    QString findingsTable; ///< "P21_MEGALL"
    /// The catalogue lines that belong to it, over the catalogue alias S; empty: all.
    QString lineSet;
    /// 1 or 2 for the Program #2 sub-programmes; 0 otherwise.
    int subProgramme = 0;
    /// The catalogue flag of the lines that are not to be checked: SZAMITOTT (computed);
    /// Program #3 counts and lists by NEMLEHETELL (not inspectable) instead, while its
    /// findings sums still tell computed lines by SZAMITOTT.
    QString notToCheck = QStringLiteral("SZAMITOTT");

    static LineScheme program1Volt();
    static LineScheme program2();
    static LineScheme program23();
    static LineScheme program3();

    /// "E.P21_EBEV join P2_EBEVSZOV S on S.ID=E.P2_EBEVSZOV_ID [and line set]"
    QString linesFrom() const;
    /// Per institution: INTEZM_ID, SZAM (lines to check: notToCheck not set), ELL (lines
    /// checked), over the lines of the scheme's line set.
    QString countsSql() const;
    /// The IDs of the inspected institutions: contract number set, SZAM > 0, ELL > 0.
    QString inspectedIdsSql() const;
};

/// A yes/no flag that was never set (NULL) counts as no everywhere here: an asset not yet
/// looked at is not found, a line never marked is not checked, a line never marked
/// computed is not computed.
///
/// Program #1 counts an asset as checked in two ways.
enum class AssetCount {
    /// Every asset except those not found (ELOTALALT = 0) whose shortage reason is empty or 7.
    Checked,
    /// Every asset except those with shortage reason 7 (not viewable).
    Viewable,
};

/// Per institution: INTEZM_ID, SZAM (its DT_AVB rows), ELL (by the count chosen).
QString assetCountsSql(AssetCount count);

/// The categories Program #1's asset summaries sort an asset (DT_AVB alias A) into.
enum class AssetCategory {
    NotFound,           ///< ELOTALALT <> 1
    FoundNotInUse,      ///< HASZNALATBAN <> 1 and ELOTALALT = 1
    TrainingRelation,   ///< DT_SZKHASZN_ID = 1403 (lists); with 1404 too for sums and filters
    NotFoundWithReason, ///< ELOTALALT = 0 and ESZKHIANY_ID is not NULL
    NotAtDeclaredSite,  ///< ELOTALALT = 1 and not at its declared site
    BookedElsewhere,    ///< ELOTALALT = 1 and FOKSZLAMAS = 1
};
enum class RelationCodes { Only1403, Both };

/// The condition of a category over the asset alias A.
QString assetCategory(AssetCategory category, RelationCodes relation = RelationCodes::Only1403, const QString &alias = QStringLiteral("A"));
/// The asset stands at its declared investment site: a DT_BERHELY row with the asset's
/// DT_BERHELY_ID whose IRSZ, VAROS, CIM equal its BHIRSZ, BHVAROS, BHCIM, field by field.
QString atDeclaredSite(const QString &alias = QStringLiteral("A"));

} // namespace zorvat::summaries
