/*
 * Builds the framework-formation document from the instructors' settlement views, split by
 * qualification groups 1–3. For each group A{q} lists the rows of periods 1 and 2 with a total row
 * per instructor, O{q} sums those periods, A{q}0 lists period 0 and O{q}0 sums it; O and O0 are
 * the same sums over every group. Unknown tokens print empty and prepare() refuses flat-rate
 * institutions.
 */
#include "KeretkepzReport.h"

#include <db/Database.h>
#include <docgen/ReportProvider.h>

namespace zorvat::p1volt {

namespace {

using db::FieldType;

// The multiplier of the minimum wage per qualification group.
QString multiplier(int qualification)
{
    // Group 1 → "3.0", 2 → "4.0", any other value, 3 included, → "4.5"; the text is spliced into
    // SQL as SZORZO.
    switch (qualification) {
    case 1: return QStringLiteral("3.0");
    case 2: return QStringLiteral("4.0");
    default: return QStringLiteral("4.5");
    }
}

QString periodRows(int period, int qualification)
{
    // The period number is both IDOSZAK and the view suffix: period 1 reads V_DELSZLETSZAM1. NEV2
    // and FOSSZ2 are null here so the twelve columns line up with the total row in the union.
    return QStringLiteral("select %1 as IDOSZAK, V.DOLGOZO_ID, V.ORAATLAG, V.ELSZLETSZAM, V.TENYEZO3, V.ELSZOSSZEG as FOSSZ, "
                          "D.NEV, cast(null as varchar(50)) as NEV2, cast(null as double precision) as FOSSZ2, 65500 as MINBER, "
                          "%2 as SZORZO, case when D.FOALLASU=1 then 'I' else 'N' end as FOALL "
                          "from V_DELSZLETSZAM%1 V join DOLGOZO D on D.ID=V.DOLGOZO_ID "
                          "where V.INTEZM_ID=:IntID and V.VEGZETTSEG=%3")
        .arg(period)
        .arg(multiplier(qualification))
        .arg(qualification);
}

// The amounts of periods 1 and 2 of the institution (of one qualification group, or all: 0).
QString laterAmounts(int qualification)
{
    // A qualification of 0 or less adds no filter, covering every group.
    const QString group = qualification > 0 ? QStringLiteral(" and VEGZETTSEG=%1").arg(qualification) : QString();
    // union all keeps both rows when an instructor appears in both periods, so each amount is
    // summed.
    return QStringLiteral("select DOLGOZO_ID, ELSZOSSZEG from V_DELSZLETSZAM1 where INTEZM_ID=:IntID%1 "
                          "union all select DOLGOZO_ID, ELSZOSSZEG from V_DELSZLETSZAM2 where INTEZM_ID=:IntID%1")
        .arg(group);
}

QString firstPeriodTotal(int qualification)
{
    // Standard SQL sum over no rows gives null, not 0.
    const QString group = qualification > 0 ? QStringLiteral(" and VEGZETTSEG=%1").arg(qualification) : QString();
    return QStringLiteral("select sum(ELSZOSSZEG) as FOSSZ from V_DELSZLETSZAM0 where INTEZM_ID=:IntID%1").arg(group);
}

const QHash<QString, FieldType> instructorTypes{
    {QStringLiteral("IDOSZAK"), FieldType::Text},      {QStringLiteral("DOLGOZO_ID"), FieldType::Integer},
    {QStringLiteral("ORAATLAG"), FieldType::Float},    {QStringLiteral("ELSZLETSZAM"), FieldType::Float},
    {QStringLiteral("TENYEZO3"), FieldType::Float},    {QStringLiteral("FOSSZ"), FieldType::Float},
    {QStringLiteral("NEV"), FieldType::Text},          {QStringLiteral("NEV2"), FieldType::Text},
    {QStringLiteral("FOSSZ2"), FieldType::Float},      {QStringLiteral("MINBER"), FieldType::Integer},
    {QStringLiteral("SZORZO"), FieldType::Float},      {QStringLiteral("FOALL"), FieldType::Text}};
const QHash<QString, FieldType> totalTypes{{QStringLiteral("FOSSZ"), FieldType::Float}};

} // namespace

QString KeretkepzReport::flatRateMessage()
{
    return QStringLiteral("Átalány bevallás esetén a keretképzés nem értelemezett!");
}

QString KeretkepzReport::instructorsSql(int qualification)
{
    // Each instructor's period rows, then his total row; the name orders them together.
    const QString total =
        QStringLiteral("select 3 as IDOSZAK, X.DOLGOZO_ID, null, null, null, null, null, D.NEV || ' összesen', sum(X.ELSZOSSZEG), "
                       "null, null, null from (%1) X join DOLGOZO D on D.ID=X.DOLGOZO_ID group by X.DOLGOZO_ID, D.NEV")
            .arg(laterAmounts(qualification));
    // Ordered by the name, or by NEV2 on a total row: "Kiss" rows of periods 1 and 2 come before
    // "Kiss összesen".
    return QStringLiteral("select * from (%1 union all %2 union all %3) R order by coalesce(R.NEV, R.NEV2) collate hu, R.IDOSZAK")
        .arg(periodRows(1, qualification), periodRows(2, qualification), total);
}

KeretkepzReport::KeretkepzReport()
{
    setTemplateName(QStringLiteral("Keretkepz"));
    setDocumentName(QStringLiteral("Keretkepz"));
    setScheme({QStringLiteral("11"), QStringLiteral("1"), {}});
    setUnknownTokens(docgen::UnknownTokens::Empty);
    docgen::FieldFormats formats;
    formats.integerFormat = QStringLiteral(",0");
    formats.twoDecimalParts = {QStringLiteral("TENY"), QStringLiteral("TELJ"), QStringLiteral("ELSZ"), QStringLiteral("ORAA"),
                               QStringLiteral("SZORZO")};
    formats.nullAmountsEmpty = true;
    setFieldFormats(formats);

    for (int q = 1; q <= 3; ++q) {
        addRowSource(QStringLiteral("A%1").arg(q), instructorsSql(q), {}, instructorTypes);
        // Sums the same later-period amounts that A{q}'s total rows add up per instructor.
        addRowSource(QStringLiteral("O%1").arg(q), QStringLiteral("select sum(X.ELSZOSSZEG) as FOSSZ from (%1) X").arg(laterAmounts(q)), {},
                     totalTypes);
        // Named "A10", "A20", "A30"; a null name sorts as '' and equal names fall back to the
        // employee id.
        addRowSource(QStringLiteral("A%1").arg(q) + QLatin1Char('0'),
                     QStringLiteral("select D.NEV, case when D.FOALLASU=1 then 'I' else 'N' end as FOALL, V.ORAATLAG, V.ELSZLETSZAM, "
                                    "V.TENYEZO3, V.ELSZOSSZEG as FOSSZ from V_DELSZLETSZAM0 V join DOLGOZO D on D.ID=V.DOLGOZO_ID "
                                    "where V.INTEZM_ID=:IntID and V.VEGZETTSEG=%1 order by coalesce(D.NEV, '') collate hu, D.ID")
                         .arg(q),
                     {}, instructorTypes);
        addRowSource(QStringLiteral("O%1").arg(q) + QLatin1Char('0'), firstPeriodTotal(q), {}, totalTypes);
    }
    // Qualification 0 gives no group filter, so O and O0 cover every group.
    addRowSource(QStringLiteral("O"), QStringLiteral("select sum(X.ELSZOSSZEG) as FOSSZ from (%1) X").arg(laterAmounts(0)), {}, totalTypes);
    addRowSource(QStringLiteral("O0"), firstPeriodTotal(0), {}, totalTypes);
}

Status KeretkepzReport::prepare(docgen::ReportProvider &data)
{
    // Flat-rate institutions get an error carrying flatRateMessage().
    if (data.institutionValue(QStringLiteral("KTGELSZATALANY")).toBool())
        return Error{flatRateMessage()};
    return Status::ok();
}

} // namespace zorvat::p1volt
