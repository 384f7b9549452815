/*
 * Builds the on-site inspection report: named SQL row sources bound to the institution ID feed the
 * template's repeating sections, while tokens and conditions supply single values and yes/no
 * choices. prepare() runs recalcFT_EBEV and then readFigures, which gathers line amounts, counts,
 * headcounts and the overall difference into a P3ReportFigures stored in m_figures. The token and
 * condition lambdas registered in the constructor hold a reference to m_figures, so they read
 * whatever prepare() last stored, and they see the zero defaults before it runs. FO tokens turn a
 * line code into an FT_EBEVSZOV_ID through lineOfCode, and codeValue resolves single lines or O
 * sums; a missing line fails the document.
 */
#include "P3InspectionReport.h"

#include "P3DatabaseObjects.h"
#include "P3ReferenceData.h"
#include "P3Eligibility.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <db/Dataset.h>
#include <docgen/ReportProvider.h>

#include <QSqlQuery>
#include <QSqlRecord>

namespace zorvat::p3 {

namespace {

using db::FieldType;
using docgen::ReportProvider;

// Used for the amounts and headcounts the tokens print, so they all share the ",0" pattern of
// formats::formatFloat.
QString whole(double value)
{
    return formats::formatFloat(value, QStringLiteral(",0"));
}

// Inserts integers first, then amounts, then texts, so a name listed in two lists keeps the type
// of the later list.
QHash<QString, FieldType> types(std::initializer_list<const char *> integers, std::initializer_list<const char *> amounts = {},
                                std::initializer_list<const char *> texts = {})
{
    QHash<QString, FieldType> map;
    for (const char *name : integers)
        map.insert(QString::fromLatin1(name), FieldType::Integer);
    for (const char *name : amounts)
        map.insert(QString::fromLatin1(name), FieldType::Float);
    for (const char *name : texts)
        map.insert(QString::fromLatin1(name), FieldType::Text);
    return map;
}

// Starts with a space and ends in the institution filter, so callers append " and …" conditions or
// " order by"; every query built on it must bind :IntID.
const QString linesFrom = QStringLiteral(" from FT_EBEV EB join FT_EBEVSZOV ESZ on ESZ.ID=EB.FT_EBEVSZOV_ID where EB.INTEZM_ID=:IntID");
// Spliced with arg() into both the EEB source and the differences count in readFigures, so both
// use the same test for "not computed" (SZAMITOTT null or 0).
const QString notComputed = QStringLiteral("coalesce(ESZ.SZAMITOTT, 0)=0");
// The failing line's ID is appended to this prefix.
const QString missingLine = QStringLiteral("Nem létező EBEV sor: ");

// The lines of the workshop, tool and material invoices, whose accepted amounts the
// paragraphs EBV15, EBV21 and ANYAGKTG compare.
constexpr int workshopLine = line::workshopInvoices;
constexpr int toolLine = line::toolInvoices;
constexpr int materialLine = line::materialInvoices;

// The lines of the O sums.
const QList<int> sumO1{23, 42};
const QList<int> sumO2{24, 30, 36, 41};

// An integer-valued result of a query (the first column of the first row).
Result<QVariantList> firstRow(db::Database &database, const QString &sql, int institutionId)
{
    auto query = database.query(sql, {{QStringLiteral("IntID"), institutionId}});
    if (!query)
        return query.error();
    // Stays empty when the query yields no row; callers' value(0) then gives an invalid QVariant,
    // which toInt() turns into 0.
    QVariantList values;
    if (query.value().next())
        for (int i = 0; i < query.value().record().count(); ++i)
            values << query.value().value(i);
    // The end-of-read status is checked after the single row is taken, and a failure there
    // discards the values read.
    if (Status s = db::Database::readEnd(query.value()); !s)
        return s.error();
    return values;
}

} // namespace

// Lookup is exact and case-sensitive: "18a" gives 23, but "18A" gives −1.
int lineOfCode(const QString &code)
{
    static const QHash<QString, int> codes{
        {QStringLiteral("14"), 16},  {QStringLiteral("15"), 17},  {QStringLiteral("18a"), 23}, {QStringLiteral("18b"), 24},
        {QStringLiteral("20"), 27},  {QStringLiteral("21"), 28},  {QStringLiteral("22"), 30},  {QStringLiteral("24"), 33},
        {QStringLiteral("25"), 34},  {QStringLiteral("26"), 35},  {QStringLiteral("27"), 38},  {QStringLiteral("28"), 39},
        {QStringLiteral("29a"), 41}, {QStringLiteral("29b"), 42},
    };
    // −1 is not a key that readFigures can fill from a real ID, so codeValue reports −1 as the
    // missing line for an unknown code.
    return codes.value(code, -1);
}

// Selector 1 gives toInspect, 2 gives accepted, and anything else gives accepted − toInspect; for
// example, toInspect 100 and accepted 80 with selector 3 gives −20.
std::optional<double> P3ReportFigures::lineValue(int id, int selector) const
{
    auto it = lines.constFind(id);
    if (it == lines.constEnd())
        return std::nullopt;
    if (selector == 1)
        return it->toInspect;
    if (selector == 2)
        return it->accepted;
    return it->accepted - it->toInspect;
}

std::optional<double> P3ReportFigures::codeValue(const QString &code, int selector, int *missing) const
{
    // Every line in a sum uses the same selector; the first absent ID ends the sum and is stored
    // in missing, so only one ID is reported even when several are absent.
    auto sum = [&](const QList<int> &ids) -> std::optional<double> {
        double total = 0;
        for (int id : ids) {
            auto v = lineValue(id, selector);
            if (!v) {
                if (missing)
                    *missing = id;
                return std::nullopt;
            }
            total += *v;
        }
        return total;
    };
    // Codes starting with "O" never reach lineOfCode. "O1" and "O2" name the sums, and every other
    // O code (such as "O3") is their difference.
    if (code.startsWith(QLatin1Char('O'))) {
        if (code == QLatin1String("O1"))
            return sum(sumO1);
        if (code == QLatin1String("O2"))
            return sum(sumO2);
        // O2 is evaluated before O1, so when both sums lack lines, missing names the line absent
        // from O2.
        auto plus = sum(sumO2);
        if (!plus)
            return std::nullopt;
        auto minus = sum(sumO1);
        if (!minus)
            return std::nullopt;
        return *plus - *minus;
    }
    // An unknown code goes on as ID −1, fails lookup and reports −1 through missing.
    const int id = lineOfCode(code);
    auto v = lineValue(id, selector);
    if (!v && missing)
        *missing = id;
    return v;
}

P3InspectionReport::P3InspectionReport()
{
    setTemplateName(QStringLiteral("HelyszEllJk3"));
    setDocumentName(QStringLiteral("HelyszEllJk"));
    setScheme({QStringLiteral("35"), QStringLiteral("33"), {}});
    setCodeTable(QStringLiteral("DT_KODOK"));
    docgen::FieldFormats formats;
    // Integers print with grouping separators; the key and ID columns below override this with "0"
    // so identifiers print without separators.
    formats.integerFormat = QStringLiteral(",0");
    for (const char *code : {"ID", "CSOPORT", "SORSZAM", "FT_EBEVSZOV_ID", "FT_MEGALLMOD_ID", "INTEZM_ID", "RECNO", "IDOSZAK",
                             "FT_HIANYOK_ID", "ESZKHIANY_ID", "DT_AVBELTOK_ID", "FT_EVFOLY_ID", "FT_OKTCSOP_ID"})
        formats.displayFormats.insert(QString::fromLatin1(code), QStringLiteral("0"));
    setFieldFormats(formats);
    // Conditions the template uses but the report does not know are false, silently.
    setUnknownConditionMessage([](const QString &) { return QString(); });
    addRowSources();
    addTokens();
    addConditions();
}

// Each source is a named query the template iterates with :IntID bound; the list argument binds
// further parameters to a column of another source's current row, as MR does with MELL's ID.
void P3InspectionReport::addRowSources()
{
    // Uses the same two sums readFigures stores as inspectable and inspected; a line whose
    // NEMLEHETELL is null counts as inspectable.
    addRowSource(QStringLiteral("ELVEGZES"),
                 QStringLiteral("select coalesce(sum(case when coalesce(ESZ.NEMLEHETELL, 0)=0 then 1 else 0 end), 0) as SZAM, "
                                "coalesce(sum(case when coalesce(EB.ELLENORZOTT, 0)<>0 then 1 else 0 end), 0) as ELL")
                     + linesFrom,
                 {}, types({"SZAM", "ELL"}));
    addRowSource(QStringLiteral("EBEV"), QStringLiteral("select EB.*, ESZ.CIMKE") + linesFrom + QStringLiteral(" order by EB.FT_EBEVSZOV_ID"));
    // HELL is the stored EB.HELL for a line that is not computed, and otherwise HELLELFOG −
    // ELLENORZENDO with nulls as 0. For example, a computed line with 100 and 80 and HELL 0 lists
    // HELL −20. The row filter matches readFigures' differences count, so VOLTELTERES holds
    // exactly when EEB has rows.
    addRowSource(QStringLiteral("EEB"),
                 QStringLiteral("select ESZ.CIMKE, ESZ.SZOVEG, ESZ.DSPFORMAT, case when %1 then EB.HELL "
                                "else coalesce(EB.HELLELFOG, 0)-coalesce(EB.ELLENORZENDO, 0) end as HELL")
                         .arg(notComputed)
                     + linesFrom
                     + QStringLiteral(" and (coalesce(EB.HELL, 0)<>0 or (not %1 and coalesce(EB.ELLENORZENDO, 0)<>coalesce(EB.HELLELFOG, 0))) "
                                      "order by EB.FT_EBEVSZOV_ID")
                           .arg(notComputed),
                 {}, types({}, {"HELL"}));
    // Gives one row per settlement line that has findings; distinct is needed because a line can
    // have several FT_MEGALL rows. ID is the column MR binds.
    addRowSource(QStringLiteral("MELL"),
                 QStringLiteral("select distinct ESZ.CIMKE, ESZ.SZOVEG, ESZ.ID from FT_MEGALL M join FT_EBEVSZOV ESZ on "
                                "ESZ.ID=M.FT_EBEVSZOV_ID where M.INTEZM_ID=:IntID order by ESZ.ID"));
    // Each step of MELL starts MR again on the findings of the new line.
    addRowSource(QStringLiteral("MR"),
                 QStringLiteral("select M.*, ESZ.CIMKE, ESZ.SZOVEG, K.NEV as MEGALLSZOV from FT_MEGALL M "
                                "join FT_EBEVSZOV ESZ on ESZ.ID=M.FT_EBEVSZOV_ID left join FT_KODOK K on K.ID=M.FT_MEGALLMOD_ID "
                                "where M.INTEZM_ID=:IntID and M.FT_EBEVSZOV_ID=:EbevszovID order by M.SORSZAM, M.ID"),
                 {{QStringLiteral("EbevszovID"), QStringLiteral("MELL"), QStringLiteral("ID")}}, types({}, {}, {"MEGALLSZOV"}));
    // IE shows "Igen" only for IRASBERT 1; any other value, including null, shows "Nem".
    addRowSource(QStringLiteral("AV"),
                 QStringLiteral("select V.*, case when coalesce(V.IRASBERT, 0)=1 then 'Igen' else 'Nem' end as IE "
                                "from FT_SZERZVALT V where V.INTEZM_ID=:IntID order by V.ID"),
                 {}, types({}, {}, {"IE"}));
    // Counts the same rows as readFigures' missingTools, and V20 lists them.
    addRowSource(QStringLiteral("NET"),
                 QStringLiteral("select count(*) as DB from FT_VOLT20E where INTEZM_ID=:IntID and ESZKHIANY_ID>0"), {},
                 types({"DB"}));
    addRowSource(QStringLiteral("LETSZ"),
                 QStringLiteral("select IDOSZAK, sum(OSSZLETSZ) as OSSZ from FT_LETSZ where INTEZM_ID=:IntID group by IDOSZAK "
                                "order by IDOSZAK"),
                 {}, types({"IDOSZAK", "OSSZ"}));
    addRowSource(QStringLiteral("V20"),
                 QStringLiteral("select V.*, K.NEV as HIANYOK from FT_VOLT20E V left join FT_KODOK K on K.ID=V.ESZKHIANY_ID "
                                "where V.INTEZM_ID=:IntID and V.ESZKHIANY_ID>0 order by V.ESZKOZNEV, V.ID"),
                 {}, types({}, {}, {"HIANYOK"}));
    // Each headcount row fills either the period-1 pair (OSSZ1, NELF1) or the pair for any other
    // period (OSSZ2, NELF2), with the other pair at 0, so each column can be summed per period.
    addRowSource(QStringLiteral("L1"),
                 QStringLiteral("select C.OKJ_ID, O.MEGNEVEZES as SZAKMANEV, C.NEV as OKTCSOPNEV, E.NEV as EVFOLYNEV, L.IDOSZAK, "
                                "case when L.IDOSZAK=1 then coalesce(L.OSSZLETSZ, 0) else 0 end as OSSZ1, "
                                "case when L.IDOSZAK=1 then coalesce(L.NEMELFLETSZ, 0) else 0 end as NELF1, "
                                "case when L.IDOSZAK=1 then 0 else coalesce(L.OSSZLETSZ, 0) end as OSSZ2, "
                                "case when L.IDOSZAK=1 then 0 else coalesce(L.NEMELFLETSZ, 0) end as NELF2 "
                                "from FT_LETSZ L join FT_OKTCSOP C on C.ID=L.FT_OKTCSOP_ID left join OKJ O on O.ID=C.OKJ_ID "
                                "left join FT_KODOK E on E.ID=C.FT_EVFOLY_ID where L.INTEZM_ID=:IntID "
                                "order by L.IDOSZAK, C.OKJ_ID, C.NEV, L.ID"),
                 {}, types({"IDOSZAK", "OSSZ1", "NELF1", "OSSZ2", "NELF2"}, {}, {"SZAKMANEV", "EVFOLYNEV"}));
    // Same rows and order as EBEV, with the line text and its display format added.
    addRowSource(QStringLiteral("EB06"),
                 QStringLiteral("select EB.*, ESZ.CIMKE, ESZ.SZOVEG, ESZ.DSPFORMAT") + linesFrom + QStringLiteral(" order by EB.FT_EBEVSZOV_ID"));
    addRowSource(QStringLiteral("MV"),
                 QStringLiteral("select V.*, K.NEV as HIANYOK from FT_MINDMV V left join FT_KODOK K on K.ID=V.FT_HIANYOK_ID "
                                "where V.INTEZM_ID=:IntID order by V.ESZKOZNEV, V.ID"),
                 {}, types({}, {}, {"HIANYOK"}));
    addRowSource(QStringLiteral("KODOK"), QStringLiteral("select ID, CSOPORT, SORSZAM, NEV from DT_KODOK order by ID"));
    // Two rows per invoice mismatch: the supplier's name and the gross value.
    addRowSource(QStringLiteral("B2"),
                 QStringLiteral("select X.SZLASZAM, X.ELTFAJTA, X.ELTADAT, K.NEV as OK from ("
                                "select E.ID, 1 as SOR, E.SZLASZAM, E.DT_AVBELTOK_ID, 'Szállító megnevezés' as ELTFAJTA, "
                                "E.SZALLITONEV as ELTADAT from FT_SZLAELT E where E.INTEZM_ID=:IntID "
                                "union all "
                                "select E.ID, 2, E.SZLASZAM, E.DT_AVBELTOK_ID, 'Eszköz bruttó érték', "
                                "cast(cast(round(coalesce(E.BRERTEK, 0)) as bigint) as varchar(30)) from FT_SZLAELT E "
                                "where E.INTEZM_ID=:IntID) X left join DT_KODOK K on K.ID=X.DT_AVBELTOK_ID "
                                "order by X.SZLASZAM, X.ID, X.SOR"),
                 {}, types({}, {}, {"ELTFAJTA", "ELTADAT", "OK", "SZLASZAM"}));
    // count(OSSZLETSZ) skips null headcounts, and OSSZLETSZ−NEMELFLETSZ is null when either value
    // is null, so sum leaves such rows out; with no rows, DB and OSSZ are 0.
    addRowSource(QStringLiteral("VTL"),
                 QStringLiteral("select count(OSSZLETSZ) as DB, coalesce(sum(OSSZLETSZ-NEMELFLETSZ), 0) as OSSZ from FT_LETSZ "
                                "where INTEZM_ID=:IntID"),
                 {}, types({"DB", "OSSZ"}));
}

// Only an exact 0 gives the no-finding text. Otherwise the absolute value is printed and the sign
// picks the wording: −1500 prints 1500 with the "javára" wording, and +1500 with "befizetendő".
QString P3InspectionReport::conclusionText(double difference)
{
    if (difference == 0)
        return QStringLiteral("pénzforgalommal járó számszerűsített megállapítást nem");
    return whole(std::abs(difference)) + QStringLiteral(" Ft ellenőrzött ")
        + (difference < 0 ? QStringLiteral("javára járó összegű") : QStringLiteral("által befizetendő összegű"))
        + QStringLiteral(" megállapítást");
}

QString P3InspectionReport::workshopText(bool reached)
{
    return reached ? QStringLiteral("Az Összesített elszámolásban kimutatott tanműhelyi bérleti díj (közüzemi költségek) a képzést "
                                    "szolgáló tanműhelyre kerültek elszámolására, ezek elszámolása a tanulószerződéses létszámmal "
                                    "és az oktatási idővel arányos volt.")
                   : QStringLiteral("Az Összesített elszámolásban kimutatott tanműhelyi közüzemi költségek általában a képzést "
                                    "szolgáló tanműhelyre kerültek elszámolásra, de ezek összegeinél eltéréseket találtunk.");
}

QString P3InspectionReport::toolText(bool reached)
{
    return reached ? QStringLiteral("Az Összesített elszámolásban kimutatott szerszámköltség a képzést szolgálta")
                   : QStringLiteral("Az Összesített elszámolásba kimutatott szerszámköltség egyes esetekben nem a képzést "
                                    "szolgálta, illetve nem minősül szerszámköltségnek.");
}

// The rules are tried in order. If practicalOnly and recovery are both set, the second rule
// applies whatever reached is. If neither is set, the third applies. If practicalOnly is set
// without recovery and reached is false, the fourth applies. If practicalOnly is unset and
// recovery is set, the last applies.
QString P3InspectionReport::materialText(bool practicalOnly, bool recovery, double recoveryAmount, bool reached)
{
    const QString invoices = QStringLiteral("Az Összesített elszámolásban anyagköltségként elszámolt számlák");
    if (practicalOnly && !recovery && reached)
        return invoices
            + QStringLiteral(" az ellenőrzött nyilatkozata alapján csak a gyakorlati képzés érdekében beszerezett anyagokat "
                             "tartalmaztak, anyagköltség megtérülést nem tapasztaltunk.");
    if (practicalOnly && recovery)
        return invoices
            + QStringLiteral(" az ellenőrzött nyilatkozata alapján csak a gyakorlati képzés érdekében beszerezett anyagokat "
                             "tartalmaztak, azonban volt ")
            + whole(recoveryAmount) + QStringLiteral(" Ft összegű anyagköltség megtérülés.");
    if (!practicalOnly && !recovery)
        return invoices
            + QStringLiteral(", az ellenőrzött nyilatkozata alapján egyes esetekben nem a gyakorlati képzés érdekében beszerzett "
                             "anyagokat tartalmaztak, anyagköltség megtérülést nem tapasztaltunk.");
    if (practicalOnly)
        return QStringLiteral("Az Összesített elszámolásban kimutatott egyes anyagköltségek az ellenőrzés megállapításai szerint "
                              "nem az elszámolásban megjelölt szakma gyakorlati képzésével függnek össze, illetve nem minősülnek "
                              "anyagköltségnek.");
    return invoices
        + QStringLiteral(", az ellenőrzött nyilatkozata alapján egyes esetekben nem a gyakorlati képzés érdekében beszerzett "
                         "anyagokat tartalmaztak, illetve az ellenőrzés megállapítása szerint nem minősültek anyagköltségnek, "
                         "azonban volt ")
        + whole(recoveryAmount) + QStringLiteral(" Ft összegű anyagköltség megtérülés.");
}

// Only the IDs 1501 and 1502 have their own text; every other value, including the 0 that AFAVTJOG
// passes for null, takes the third.
QString P3InspectionReport::vatText(int entitlement)
{
    if (entitlement == 1501)
        return QStringLiteral("van");
    if (entitlement == 1502)
        return QStringLiteral("nincs");
    return QStringLiteral("nincs, de arányosítás történik");
}

QString P3InspectionReport::headcountText(bool everyProfessionSupported)
{
    return everyProfessionSupported
        ? QStringLiteral("Az ellenőrzés időpontjában támogatással érintett létszám van.")
        : QStringLiteral("Az ellenőrzés időpontjában nem minden szakmában van támogatással érintett létszám.");
}

// method is appended as given, so an empty name leaves the sentence ending after the colon.
QString P3InspectionReport::separateRecordsText(bool kept, const QString &method)
{
    if (kept)
        return QStringLiteral("Az ellenőrzött a támogatás és az önrész felhasználásáról elkülönített nyilvántartást vezet. "
                              "Az elkülönítés módja: ")
            + method;
    return QStringLiteral("Az ellenőrzött a támogatás és az önrész felhasználásáról elkülönített nyilvántartást nem vezetett.");
}

// The answers run while the template is filled. Lambdas that capture f read m_figures through the
// reference, and data.fail with an empty return reports an error instead of printing a value.
void P3InspectionReport::addTokens()
{
    const P3ReportFigures &f = m_figures;
    auto add = [this](const char *token, docgen::TokenAnswer answer) { addToken(QString::fromLatin1(token), std::move(answer)); };
    auto flag = [](ReportProvider &data, const char *column) { return data.institutionValue(QString::fromLatin1(column)).toBool(); };
    // A line's accepted amount reaches its amount to inspect; a missing line stops the document.
    auto reached = [&f](ReportProvider &data, int id) -> std::optional<bool> {
        auto accepted = f.lineValue(id, 2);
        auto toInspect = f.lineValue(id, 1);
        // Both amounts come from the same entry, so they are either both present or both absent.
        if (!accepted || !toInspect) {
            data.fail(missingLine + QString::number(id));
            return std::nullopt;
        }
        // Equal amounts count as reached: 100 against 100 gives true, and 80 against 100 gives
        // false.
        return *accepted >= *toInspect;
    };

    // Both token names share one answer; a null HELLDAT33 prints empty instead of formatting an
    // invalid date.
    for (const char *token : {"KELT33", "KELT3"})
        add(token, [](ReportProvider &data) {
            const QVariant v = data.institutionValue(QStringLiteral("HELLDAT33"));
            return v.isNull() ? QString() : formats::formatDate(v.toDate());
        });
    for (const char *token : {"HHELYSZIN33", "HHELYSZIN3"})
        add(token, [](ReportProvider &data) { return data.institutionValue(QStringLiteral("HELLHELY33")).toString(); });
    add("ELVEGZES1", [&f](ReportProvider &) {
        // The equality test comes first, so 0 inspected of 0 inspectable reads as complete;
        // otherwise any nonzero count means partial, and 0 means not done.
        if (f.inspected == f.inspectable)
            return QStringLiteral("teljeskörűen elvégezte");
        return f.inspected != 0 ? QStringLiteral("részben tudta elvégezni") : QStringLiteral("nem tudta elvégezni.");
    });
    add("ELVEGZES2", [&f](ReportProvider &) {
        if (f.inspected == f.inspectable)
            return QString();
        return f.inspected != 0 ? QStringLiteral("Nem kerültek ellenőrzésre a bevallás következőkben felsorolt sorai: ")
                                : QStringLiteral("A helyszíni ellenőrzés meghiúsulásának okai: ");
    });
    add("VEGKOV33", [&f](ReportProvider &) { return conclusionText(f.overallDifference); });
    // Prints the current MELL row index plus 1, plus 3: index 0 prints 4 and index 2 prints 6;
    // without the source or its rows it prints 3.
    add("MELLSSZ", [](ReportProvider &data) {
        db::Dataset *lines = data.source(QStringLiteral("MELL"));
        return QString::number((lines && !lines->isEmpty() ? lines->currentRow() + 1 : 0) + 3);
    });
    // Prints as a plain integer, without the grouping that whole() applies.
    add("20EDB", [&f](ReportProvider &) { return QString::number(f.missingTools); });
    add("L1TAN", [&f](ReportProvider &) { return whole(f.firstHeadcount); });
    add("L2TAN", [&f](ReportProvider &) { return whole(f.secondHeadcount); });
    // EBV15, EBV21 and ANYAGKTG share the reached check; when the line is missing, the failure is
    // reported and the token prints empty.
    add("EBV15", [reached](ReportProvider &data) {
        auto r = reached(data, workshopLine);
        return r ? workshopText(*r) : QString();
    });
    add("EBV21", [reached](ReportProvider &data) {
        auto r = reached(data, toolLine);
        return r ? toolText(*r) : QString();
    });
    add("ANYAGKTG", [reached, flag](ReportProvider &data) {
        auto r = reached(data, materialLine);
        if (!r)
            return QString();
        // A null FT_AGKGYK or FT_AGKARB converts to false, and a null FT_AGKARBOSSZ to 0.
        return materialText(flag(data, "FT_AGKGYK"), flag(data, "FT_AGKARB"),
                            data.institutionValue(QStringLiteral("FT_AGKARBOSSZ")).toDouble(), *r);
    });
    add("AFAVTJOG", [](ReportProvider &data) {
        const QVariant v = data.institutionValue(QStringLiteral("FT_AFAVT_ID"));
        return vatText(v.isNull() ? 0 : v.toInt());
    });
    add("MINDTAMLETSZ", [&f](ReportProvider &) { return headcountText(f.everyProfessionSupported); });
    add("ELKNYILV", [flag](ReportProvider &data) {
        // DT_KODOK is queried only when records are kept; if that read fails, the method name is
        // left empty instead of failing the document.
        if (!flag(data, "FT_VANELKNYILV"))
            return separateRecordsText(false, {});
        auto name = data.database().scalar(QStringLiteral("select NEV from DT_KODOK where ID=:I"),
                                           {{QStringLiteral("I"), data.institutionValue(QStringLiteral("FT_ELKNYILVMOD_ID"))}});
        return separateRecordsText(true, name ? name->toString() : QString());
    });
    add("NEMJOGSZOV", [](ReportProvider &data) {
        // Eligibility is read fresh from the database for the context's institution each time the
        // token is answered; a read error's message fails the document.
        Result<Eligibility> e = Eligibility::read(data.database(), data.context().institutionId);
        if (!e) {
            data.fail(e.message());
            return QString();
        }
        return e->reasons();
    });
    // "FO" + digit + "_" + code: the code's ELLENORZENDO (1), HELLELFOG (2) or their difference.
    addTokenFamily(QStringLiteral("FO"), [&f](ReportProvider &data, const QString &token) {
        const int selector = token.size() > 2 ? token.at(2).digitValue() : -1;
        // The fourth character (the underscore) is skipped without a check, and at most four
        // characters are taken, so "FO3_O3" gives code "O3".
        const QString code = token.mid(4, 4);
        int missing = -1;
        auto v = f.codeValue(code, selector, &missing);
        if (!v) {
            // An unknown code fails with ID −1.
            data.fail(missingLine + QString::number(missing));
            return QString();
        }
        return whole(*v);
    });
}

void P3InspectionReport::addConditions()
{
    const P3ReportFigures &f = m_figures;
    // toBool() turns a null institution value into false, so an unset flag makes the plain
    // condition false and the negated one true.
    auto flag = [](ReportProvider &data, const QString &column) { return data.institutionValue(column).toBool(); };
    auto add = [this](const char *name, docgen::ConditionAnswer answer) { addCondition(QString::fromLatin1(name), std::move(answer)); };
    // A flag of the institution and its negation.
    auto pair = [&](const char *column) {
        const QString name = QString::fromLatin1(column);
        addCondition(name, [flag, name](ReportProvider &data) { return flag(data, name); });
        addCondition(QLatin1Char('!') + name, [flag, name](ReportProvider &data) { return !flag(data, name); });
    };
    // Depends only on the inspected count: 0 inspected gives true whatever inspectable is.
    add("NEMVOLTELVEGEZVE", [&f](ReportProvider &) { return f.inspected == 0; });
    add("VOLTELTERES", [&f](ReportProvider &) { return f.differences; });
    add("NEMVOLTELTERES", [&f](ReportProvider &) { return !f.differences; });
    add("ADATVALT", [flag](ReportProvider &data) { return flag(data, QStringLiteral("FT_VOLTSZERZVALT")); });
    add("ADATNEMVALT", [flag](ReportProvider &data) { return !flag(data, QStringLiteral("FT_VOLTSZERZVALT")); });
    add("FT_VOLT20E", [flag](ReportProvider &data) { return flag(data, QStringLiteral("FT_VOLT20E")); });
    // Unlike the plain FT_VOLT20E, this is false only when the flag is set and no tools are
    // missing; with the flag set and 2 missing, it is true.
    add("!FT_VOLT20E", [flag, &f](ReportProvider &data) { return !(flag(data, QStringLiteral("FT_VOLT20E")) && f.missingTools == 0); });
    // False only when the flag is set and missingTools is nonzero; with the flag unset, both
    // negated conditions are true.
    add("!FT_VOLT20E2", [flag, &f](ReportProvider &data) { return !(flag(data, QStringLiteral("FT_VOLT20E")) && f.missingTools != 0); });
    pair("FT_TAMJOG");
    pair("FT_MINDMV");
    pair("FT_SZLAEGYEZ");
}

// The queries run in sequence, and the first error returns at once, so no partly filled figures
// leave this method.
Result<P3ReportFigures> P3InspectionReport::readFigures(db::Database &database, int institutionId)
{
    P3ReportFigures f;
    {
        auto query = database.query(QStringLiteral("select EB.FT_EBEVSZOV_ID, ESZ.CIMKE, EB.ELLENORZENDO, EB.HELLELFOG") + linesFrom,
                                    {{QStringLiteral("IntID"), institutionId}});
        if (!query)
            return query.error();
        // Lines are keyed by FT_EBEVSZOV_ID, and a repeated ID keeps the last row read. Labels are
        // trimmed, and null amounts become 0.
        while (query.value().next())
            f.lines.insert(query.value().value(0).toInt(), ReportLine{query.value().value(1).toString().trimmed(), query.value().value(2).toDouble(),
                                                               query.value().value(3).toDouble()});
        if (Status s = db::Database::readEnd(query.value()); !s)
            return s.error();
    }
    auto counts = firstRow(database,
                           QStringLiteral("select coalesce(sum(case when coalesce(ESZ.NEMLEHETELL, 0)=0 then 1 else 0 end), 0), "
                                          "coalesce(sum(case when coalesce(EB.ELLENORZOTT, 0)<>0 then 1 else 0 end), 0)")
                               + linesFrom,
                           institutionId);
    if (!counts)
        return counts.error();
    // With an empty row, both counts become 0, which ELVEGZES1 then reads as complete.
    f.inspectable = counts->value(0).toInt();
    f.inspected = counts->value(1).toInt();
    auto changed = firstRow(database,
                            QStringLiteral("select count(*)") + linesFrom
                                + QStringLiteral(" and (coalesce(EB.HELL, 0)<>0 or (not %1 and coalesce(EB.ELLENORZENDO, 0)<>"
                                                 "coalesce(EB.HELLELFOG, 0)))")
                                      .arg(notComputed),
                            institutionId);
    if (!changed)
        return changed.error();
    // Uses the same filter as the EEB source, so the flag is true exactly when that source has
    // rows.
    f.differences = changed->value(0).toInt() > 0;
    auto missing = firstRow(database, QStringLiteral("select count(*) from FT_VOLT20E where INTEZM_ID=:IntID and ESZKHIANY_ID>0"),
                            institutionId);
    if (!missing)
        return missing.error();
    // Matches the DB column of the NET source.
    f.missingTools = missing->value(0).toInt();
    {
        auto query = database.query(QStringLiteral("select IDOSZAK, sum(OSSZLETSZ) from FT_LETSZ where INTEZM_ID=:IntID group by IDOSZAK"),
                                    {{QStringLiteral("IntID"), institutionId}});
        if (!query)
            return query.error();
        while (query.value().next()) {
            const int period = query.value().value(0).toInt();
            // Periods other than 1 and 2 are ignored, and a period without rows leaves its
            // headcount at 0.
            if (period == 1)
                f.firstHeadcount = query.value().value(1).toDouble();
            else if (period == 2)
                f.secondHeadcount = query.value().value(1).toDouble();
        }
        if (Status s = db::Database::readEnd(query.value()); !s)
            return s.error();
    }
    // Every profession the institution teaches has an accepted headcount above 0 over its
    // groups' headcount rows (and it teaches at least one).
    auto professions = firstRow(database,
                                QStringLiteral("select count(*), coalesce(sum(case when coalesce(X.ELF, 0)>0 then 1 else 0 end), 0) "
                                               "from FT_OKTSZAKM S left join (select C.OKJ_ID, "
                                               "sum(coalesce(L.OSSZLETSZ, 0)-coalesce(L.NEMELFLETSZ, 0)) as ELF "
                                               "from FT_LETSZ L join FT_OKTCSOP C on C.ID=L.FT_OKTCSOP_ID "
                                               "where L.INTEZM_ID=:IntID group by C.OKJ_ID) X on X.OKJ_ID=S.OKJ_ID "
                                               "where S.INTEZM_ID=:IntID"),
                                institutionId);
    if (!professions)
        return professions.error();
    // With 3 professions of which 2 have a positive accepted headcount, the flag is false; with no
    // professions it is false too, because count > 0 is required.
    f.everyProfessionSupported = professions->value(0).toInt() > 0 && professions->value(0).toInt() == professions->value(1).toInt();
    // Selector 3 gives O2 minus O1 over HELLELFOG − ELLENORZENDO. value_or(0) turns a missing line
    // into 0 here instead of an error, so VEGKOV33 then prints the no-finding text.
    f.overallDifference = f.codeValue(QStringLiteral("O3"), 3).value_or(0);
    return f;
}

Status P3InspectionReport::prepare(ReportProvider &data)
{
    const int institutionId = data.context().institutionId;
    // The figures are read only after recalcFT_EBEV succeeds; its error returns before any query
    // runs.
    if (Status s = recalcFT_EBEV(data.database(), institutionId); !s)
        return s;
    auto figures = readFigures(data.database(), institutionId);
    if (!figures)
        return figures.status();
    // m_figures changes only on success; after a failure, the tokens keep reading the earlier
    // figures.
    m_figures = *figures;
    return Status::ok();
}

} // namespace zorvat::p3
