/*
 * Builds SQL text for the summaries. The four LineScheme factories fix each scheme's table and
 * column names. linesFrom feeds countsSql, and inspectedIdsSql embeds the whole counts query as a
 * derived table. The free functions give per-institution asset counts and the conditions of the
 * asset categories over an alias the caller chooses; callers run the resulting strings.
 */
#include "SummarySql.h"

namespace zorvat::summaries {

LineScheme LineScheme::program1Volt()
{
    return {QStringLiteral("EBEV"), QStringLiteral("EBEVSZOV"), QStringLiteral("EBEVSZOV_ID"), QStringLiteral("SZERZSZ1"),
            QStringLiteral("MEGALLAP"), {}, 0};
}

LineScheme LineScheme::program2()
{
    // Both Program2 sub-programmes share P2_EBEVSZOV and split it by lineSet. Below ID 86, rows
    // with CIMKE 'MIN' belong to 2.3 only and all other rows to Program2 only. Rows with ID 86 or
    // above belong to both.
    return {QStringLiteral("P21_EBEV"), QStringLiteral("P2_EBEVSZOV"), QStringLiteral("P2_EBEVSZOV_ID"),
            QStringLiteral("SZERZSZ2"), QStringLiteral("P21_MEGALL"), QStringLiteral("(S.CIMKE<>'MIN' or S.ID>=86)"), 1};
}

LineScheme LineScheme::program23()
{
    return {QStringLiteral("P22_EBEV"), QStringLiteral("P2_EBEVSZOV"), QStringLiteral("P2_EBEVSZOV_ID"),
            QStringLiteral("SZERZSZ31"), QStringLiteral("P22_MEGALL"), QStringLiteral("(S.CIMKE='MIN' or S.ID>=86)"), 2};
}

LineScheme LineScheme::program3()
{
    LineScheme part{QStringLiteral("FT_EBEV"), QStringLiteral("FT_EBEVSZOV"), QStringLiteral("FT_EBEVSZOV_ID"),
                    QStringLiteral("SZERZSZ33"), QStringLiteral("FT_MEGALL"), {}, 0};
    // Overrides the default SZAMITOTT, so Program3's counts go by NEMLEHETELL.
    part.notToCheck = QStringLiteral("NEMLEHETELL");
    return part;
}

QString LineScheme::linesFrom() const
{
    QString from = QStringLiteral("%1 E join %2 S on S.ID=E.%3").arg(lineTable, catalogue, lineColumn);
    // With an empty lineSet the join keeps every catalogue line.
    if (!lineSet.isEmpty())
        from += QStringLiteral(" and ") + lineSet;
    return from;
}

QString LineScheme::countsSql() const
{
    // abs(coalesce(flag, 0) - 1) turns a flag of NULL or 0 into 1 and a flag of 1 into 0, so SZAM
    // counts the lines to check. For example, flags NULL, 0 and 1 give 1 + 1 + 0 = 2.
    return QStringLiteral("select E.INTEZM_ID, sum(abs(coalesce(S.%2, 0)-1)) as SZAM, "
                          "sum(case when E.ELLENORZOTT=1 then 1 else 0 end) as ELL from %1 group by E.INTEZM_ID")
        .arg(linesFrom(), notToCheck);
}

QString LineScheme::inspectedIdsSql() const
{
    // The inner join drops institutions with no lines at all. The filter also drops an institution
    // whose lines are all flagged (SZAM 0) or none of whose lines is checked (ELL 0).
    return QStringLiteral("select I.ID from INTEZM I join (%1) C on C.INTEZM_ID=I.ID "
                          "where I.%2 is not null and C.SZAM>0 and C.ELL>0")
        .arg(countsSql(), contract);
}

QString assetCountsSql(AssetCount count)
{
    // An asset with ESZKHIANY_ID NULL and ELOTALALT 0 is left out under Checked. Under Viewable,
    // NULL = 7 is unknown, so the case gives 0 and the asset is counted.
    const QString uncounted = count == AssetCount::Checked
                                  ? QStringLiteral("coalesce(ESZKHIANY_ID, 7)=7 and coalesce(ELOTALALT, 0)=0")
                                  : QStringLiteral("ESZKHIANY_ID=7");
    // ELL adds 1 minus 1 for each uncounted row, so it equals SZAM minus the uncounted rows.
    return QStringLiteral("select INTEZM_ID, count(*) as SZAM, sum(1-case when %1 then 1 else 0 end) as ELL "
                          "from DT_AVB group by INTEZM_ID")
        .arg(uncounted);
}

QString atDeclaredSite(const QString &alias)
{
    // Every field must be equal. A NULL on either side matches no row, so exists is false and the
    // asset counts as not at its declared site.
    return QStringLiteral("exists (select 1 from DT_BERHELY B where B.ID=%1.DT_BERHELY_ID and B.IRSZ=%1.BHIRSZ "
                          "and B.VAROS=%1.BHVAROS and B.CIM=%1.BHCIM)")
        .arg(alias);
}

QString assetCategory(AssetCategory category, RelationCodes relation, const QString &alias)
{
    switch (category) {
    case AssetCategory::NotFound:
        // A NULL ELOTALALT counts as not found, and so does any value other than 1.
        return QStringLiteral("coalesce(%1.ELOTALALT, 0)<>1").arg(alias);
    case AssetCategory::FoundNotInUse:
        // ELOTALALT must be exactly 1 here, while a NULL HASZNALATBAN counts as not in use.
        return QStringLiteral("(coalesce(%1.HASZNALATBAN, 0)<>1 and %1.ELOTALALT=1)").arg(alias);
    case AssetCategory::TrainingRelation:
        return relation == RelationCodes::Both ? QStringLiteral("%1.DT_SZKHASZN_ID in (1403, 1404)").arg(alias)
                                               : QStringLiteral("%1.DT_SZKHASZN_ID=1403").arg(alias);
    case AssetCategory::NotFoundWithReason:
        return QStringLiteral("(coalesce(%1.ELOTALALT, 0)=0 and %1.ESZKHIANY_ID is not null)").arg(alias);
    case AssetCategory::NotAtDeclaredSite:
        // The subquery uses the same alias, so it checks the asset's own row. exists is never
        // unknown, so the outer not gives a definite result.
        return QStringLiteral("(%1.ELOTALALT=1 and not %2)").arg(alias, atDeclaredSite(alias));
    case AssetCategory::BookedElsewhere:
        return QStringLiteral("(%1.ELOTALALT=1 and %1.FOKSZLAMAS=1)").arg(alias);
    }
    return {};
}

} // namespace zorvat::summaries
