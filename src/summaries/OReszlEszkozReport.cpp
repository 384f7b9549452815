/*
 * Builds Program #1's per-asset findings document. The institution list (INT) drives three sources
 * bound to :IntID, and a grand total runs over every institution with SZERZSZ4. assetAmounts is
 * the shared core: one row per asset with six amount columns. Each amount is the asset's
 * TELJFIGYERTEK when its condition holds and NULL otherwise. The listing filters these rows and
 * the sums add them up. The ELVEGZES token reads SZAM and ELL of the current INT row, so it
 * answers only while INT has a current row.
 */
#include "OReszlEszkozReport.h"

#include <summaries/SummarySql.h>

#include <docgen/ReportProvider.h>

namespace zorvat::summaries {

namespace {

const QString institutions = QStringLiteral("INT");
// The six amount columns, in the order assetAmounts defines them. amountSums, amountTypes and the
// non-zero filter in assetsSql all walk this list, so a new amount belongs both here and in
// assetAmounts.
const QStringList amounts{QStringLiteral("NEMELOT"),  QStringLiteral("NEMTAMCEL"),  QStringLiteral("NINCSHASZN"),
                          QStringLiteral("NEMBHELY"), QStringLiteral("NEMBHKONYV"), QStringLiteral("NULLATL")};

// Found, or presented to the inspector without being identified.
const QString foundOrPresented = QStringLiteral("(A.ELOTALALT=1 or A.ESZKBEMUT=1)");

// One row per asset of the institutions `where` selects, with the six amounts.
QString assetAmounts(const QString &where)
{
    // No case has an else branch, so an amount is NULL, not 0, when its condition fails. NULLATL
    // subtracts HIANYBRERTEK, e.g. 1000 − 200 gives 800, and a NULL HIANYBRERTEK makes NULLATL
    // NULL as well.
    const QString value = QStringLiteral("A.TELJFIGYERTEK");
    return QStringLiteral(
               "select A.ID, A.INTEZM_ID, A.AVBSZAM, A.ESZKOZNEV, A.TIPUS, "
               "case when A.MENNYISEG=1 then '' else '(' || cast(A.MENNYISEG as varchar(20)) || ' db)' end as MSTR, "
               "A.GYSZAM, A.LELTSZAM, (select H.NEV from ESZKHIANY H where H.ID=A.ESZKHIANY_ID) as HIANYOK, "
               "case when %2 then %1 end as NEMELOT, "
               "case when A.DT_SZKHASZN_ID=1403 then %1 end as NEMTAMCEL, "
               "case when %3 then %1 end as NINCSHASZN, "
               "case when %4 and not %5 then %1 end as NEMBHELY, "
               "case when %4 and A.FOKSZLAMAS=1 then %1 end as NEMBHKONYV, "
               // No supported headcount of the asset's trade group at the institution.
               "case when A.SZMCSOP_ID is not null and not exists (select 1 from DT_LETSZ L where L.INTEZM_ID=A.INTEZM_ID and L.SZMCSOP_ID=A.SZMCSOP_ID "
               "and (L.TAM3>0 or L.VOLTTAMLETSZ=1)) then %1-A.HIANYBRERTEK end as NULLATL "
               "from DT_AVB A where %6")
        .arg(value, assetCategory(AssetCategory::NotFound), assetCategory(AssetCategory::FoundNotInUse), foundOrPresented,
             atDeclaredSite(), where);
}

// The coalesce sits outside sum, so an institution with no asset rows gets six zeros rather than
// NULLs, and AS and AO print numbers.
QString amountSums(const QString &alias)
{
    QStringList sums;
    for (const QString &a : amounts)
        sums << QStringLiteral("coalesce(sum(%1.%2), 0) as %2").arg(alias, a);
    return sums.join(QStringLiteral(", "));
}

QHash<QString, db::FieldType> amountTypes()
{
    QHash<QString, db::FieldType> types;
    for (const QString &a : amounts)
        types.insert(a, db::FieldType::Float);
    return types;
}

// Bound per institution for A1, AS and EM. The grand total uses its own condition over the
// SZERZSZ4 list instead.
const QString oneInstitution = QStringLiteral("A.INTEZM_ID=:IntID");

} // namespace

OReszlEszkozReport::OReszlEszkozReport() : CrossInstitutionReport(QStringLiteral("OReszlEszkoz4"))
{
    // SZAM and ELL come from assetCountsSql(Checked) through institutionsSql and feed the ELVEGZES
    // token below.
    addRowSource(institutions, institutionsSql(), {},
                 {{QStringLiteral("SZAM"), db::FieldType::Integer}, {QStringLiteral("ELL"), db::FieldType::Integer}});
    // The per-institution sources start again on every institution of INT.
    addFollowingSource(QStringLiteral("A1"), assetsSql(), institutions, Reopen::OnUse, amountTypes());
    addFollowingSource(QStringLiteral("AS"), institutionSumsSql(), institutions, Reopen::OnUse, amountTypes());
    // AO is a plain row source, so it is not tied to the current INT row like A1, AS and EM.
    addRowSource(QStringLiteral("AO"), grandTotalSql(), {}, amountTypes());
    QHash<QString, db::FieldType> sumTypes;
    // A quantity column and a value column per category, S1DB … S6FT, matching the names
    // categorySumsSql builds.
    for (int category = 1; category <= 6; ++category) {
        sumTypes.insert(QStringLiteral("S%1DB").arg(category), db::FieldType::Float);
        sumTypes.insert(QStringLiteral("S%1FT").arg(category), db::FieldType::Float);
    }
    addFollowingSource(QStringLiteral("EM"), categorySumsSql(), institutions, Reopen::OnUse, sumTypes);
    docgen::FieldFormats formats;
    // When no asset matches a category, its sums are NULL; this setting prints them empty rather
    // than 0.
    formats.nullAmountsEmpty = true;
    setFieldFormats(formats);
    addToken(QStringLiteral("ELVEGZES"), [](docgen::ReportProvider &data) {
        // Before INT has a row, or past its last one, there is no current institution, so the
        // token yields empty text.
        if (!data.source(institutions) || data.value(institutions, QStringLiteral("ID")).isNull())
            return QString();
        return inspectionState(data.value(institutions, QStringLiteral("SZAM")).toLongLong(),
                               data.value(institutions, QStringLiteral("ELL")).toLongLong());
    });
}

QString OReszlEszkozReport::inspectionState(qint64 szam, qint64 ell)
{
    // Examples: SZAM 5 with ELL 5 is complete, SZAM 5 with ELL 2 is partial, ELL 0 is not checked,
    // and SZAM 0 with ELL 0 also falls to not checked.
    if (szam >= 1 && szam == ell)
        return QStringLiteral("Teljeskörűen ellenőrízve");
    if (ell >= 1 && szam != ell)
        return QStringLiteral("Részben ellenőrízve");
    return QStringLiteral("Nem ellenőrízve");
}

QString OReszlEszkozReport::institutionsSql()
{
    // The inner join keeps only institutions that appear in the checked-asset counts. A tie in
    // name falls back to ID, so the order is stable.
    return QStringLiteral("select I.ID, I.NEV, I.IRSZ, I.VAROS, I.CIM, I.SZERZSZ4, C.SZAM, C.ELL from INTEZM I "
                          "join (%1) C on C.INTEZM_ID=I.ID where I.SZERZSZ4 is not null "
                          "order by I.NEV collate hu, I.ID")
        .arg(assetCountsSql(AssetCount::Checked));
}

QString OReszlEszkozReport::assetsSql()
{
    QStringList any;
    for (const QString &a : amounts)
        any << QStringLiteral("coalesce(R.%1, 0)<>0").arg(a);
    // The amounts must be computed before they can be tested, hence the CTE. An asset whose six
    // amounts are all NULL or 0 is dropped.
    return QStringLiteral("with R as (%1) select R.* from R where %2 order by R.ESZKOZNEV collate hu, R.AVBSZAM, R.ID")
        .arg(assetAmounts(oneInstitution), any.join(QStringLiteral(" or ")));
}

QString OReszlEszkozReport::institutionSumsSql()
{
    return QStringLiteral("with R as (%1) select %2 from R").arg(assetAmounts(oneInstitution), amountSums(QStringLiteral("R")));
}

QString OReszlEszkozReport::grandTotalSql()
{
    // Every institution with SZERZSZ4, without the count join that INT applies.
    const QString listed = QStringLiteral("A.INTEZM_ID in (select I.ID from INTEZM I where I.SZERZSZ4 is not null)");
    return QStringLiteral("with R as (%1) select %2 from R").arg(assetAmounts(listed), amountSums(QStringLiteral("R")));
}

QString OReszlEszkozReport::categorySumsSql()
{
    // The order fixes the numbering: condition n becomes SnDB and SnFT. Category 1 is presented
    // but not found. Category 4 is neither found nor presented but carries a missing-reason code.
    const QStringList conditions{
        QStringLiteral("A.ELOTALALT<>1 and A.ESZKBEMUT=1"),
        assetCategory(AssetCategory::FoundNotInUse),
        assetCategory(AssetCategory::TrainingRelation, RelationCodes::Both),
        QStringLiteral("A.ELOTALALT=0 and A.ESZKBEMUT=0 and A.ESZKHIANY_ID is not null"),
        foundOrPresented + QStringLiteral(" and not ") + atDeclaredSite(),
        foundOrPresented + QStringLiteral(" and A.FOKSZLAMAS=1"),
    };
    QStringList sums;
    for (int category = 1; category <= 6; ++category)
        sums << QStringLiteral("sum(case when %1 then A.MENNYISEG end) as S%2DB, sum(case when %1 then A.TELJFIGYERTEK end) as S%2FT")
                    .arg(conditions[category - 1])
                    .arg(category);
    // Unlike amountSums there is no coalesce here, so an empty category stays NULL and prints
    // empty.
    return QStringLiteral("select %1 from DT_AVB A where %2").arg(sums.join(QStringLiteral(", ")), oneInstitution);
}

} // namespace zorvat::summaries
