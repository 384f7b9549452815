/*
 * Builds the Program #1 on-site inspection report. It registers the named row sources (SQL), text
 * tokens and yes/no conditions that the template refers to. prepare() must run before the document
 * is filled: it sets the scheme from the institution's type-1 task, reads whether the institution
 * is a business organisation, recalculates and stores the inspection amounts, and binds the SQL
 * parameters. Figure sources are one-row selects of bound parameters, so values computed once in
 * prepare appear as row sources without running their queries again. Tokens and conditions hold a
 * reference to m_figures, so they answer with whatever prepare last stored.
 */
#include "P1InspectionReport.h"

#include "P1Codes.h"
#include "P1InspectionReportSql.h"
#include "P1ProcurementText.h"
#include "P1Queries.h"

#include <core/Formats.h>
#include <db/Database.h>
#include <docgen/ReportProvider.h>
#include <docgen/TaskRows.h>

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace zorvat::p1 {

namespace {

using docgen::ReportProvider;
using db::FieldType;

// Whole numbers with thousands grouping.
QString whole(double value)
{
    return formats::formatFloat(value, QStringLiteral(",0"));
}

QString twoDecimals(double value)
{
    return formats::formatFloat(value, QStringLiteral("0.00"));
}

// A null column reads as false.
bool flag(ReportProvider &data, const char *column)
{
    return data.institutionValue(QString::fromLatin1(column)).toBool();
}

// A null stays empty, so "no code" is kept apart from code 0.
std::optional<int> codeColumn(ReportProvider &data, const char *column)
{
    const QVariant v = data.institutionValue(QString::fromLatin1(column));
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

// The NEV of a code of DT_KODOK; empty when there is none.
QString codeName(ReportProvider &data, const std::optional<int> &id)
{
    // No code gives empty text.
    if (!id)
        return {};
    const Result<QString> name = readCodeName(data.database(), *id);
    // A failed lookup also gives empty text, so the report still prints.
    return name ? *name : QString();
}

// A null count gives empty text, not "0".
QString countText(ReportProvider &data, const char *column)
{
    const QVariant v = data.institutionValue(QString::fromLatin1(column));
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// A name listed in both lists ends up as Float, because the amounts are inserted second.
QHash<QString, FieldType> types(std::initializer_list<const char *> integers, std::initializer_list<const char *> amounts = {})
{
    QHash<QString, FieldType> map;
    for (const char *name : integers)
        map.insert(QString::fromLatin1(name), FieldType::Integer);
    for (const char *name : amounts)
        map.insert(QString::fromLatin1(name), FieldType::Float);
    return map;
}

// The C row is always present. D and E appear only when :Van2005 = 1. Ordering by the text puts
// C., D. and E. in that order. Each amount is cast to a whole number.
const QString summaryRowsSql = QStringLiteral(
    "select 'C. Megállapított összeg (A+B):' as SZOVEG, cast(:OsszegC as numeric(12, 0)) as OSSZEG "
    "union all select 'D. Fajlagos támogatás túllépése', cast(:OsszegD as numeric(12, 0)) where :Van2005 = 1 "
    "union all select 'E. Mindösszesen megállapítás összege (C+D):', cast(:OsszegE as numeric(12, 0)) where :Van2005 = 1 "
    "order by 1");

} // namespace

P1InspectionReport::P1InspectionReport()
{
    setTemplateName(QStringLiteral("HelyszEllJk4"));
    setDocumentName(QStringLiteral("HelyszEllJk"));
    // A default scheme without a task. prepare() replaces it with the institution's own.
    setScheme({QStringLiteral("1"), QStringLiteral("4"), {}});
    setCodeTable(QStringLiteral("DT_KODOK"));
    docgen::FieldFormats formats;
    // Integers print with thousands grouping, apart from the code columns listed next.
    formats.integerFormat = QStringLiteral(",0");
    // Codes print as they are written, without thousands grouping.
    for (const char *code : {"ID", "CSOPORT", "SORSZAM", "SZMCSOP_ID", "FLTIPUS_ID", "FLELEM_ID", "OK_ID"})
        formats.displayFormats.insert(QString::fromLatin1(code), QStringLiteral("0"));
    setFieldFormats(formats);
    // A condition the template names but this class does not register is reported with this text.
    setUnknownConditionMessage([](const QString &name) { return QStringLiteral("Doc parancs nincs meg: ") + name; });
    // The row sources come first, then the tokens, then the conditions.
    addRowSources();
    addTokens();
    addConditions();
}

void P1InspectionReport::addRowSources()
{
    namespace sql = inspectionsql;
    // The VIFIZ column of the repayment row sources is an amount.
    const auto vifiz = types({}, {"VIFIZ"});
    // The sums and counts prepare() reads for the amounts are not read again.
    using F = const InspectionFigures &;
    const FieldType integer = FieldType::Integer;
    // Asset counts already read by readInspectionFigures, served from the bound figures.
    addFigureSource(QStringLiteral("Elvegzes"), {{"SZAM", integer, [](F f) { return qint64(f.assetCount); }},
                                                 {"ELL", integer, [](F f) { return qint64(f.inspectedCount); }}});
    addFigureSource(QStringLiteral("NemMegtek"), {{"NEMMEGTEK", integer, [](F f) { return qint64(f.notViewableCount); }},
                                                  {"OSSZ", integer, [](F f) { return f.pieceTotal; }},
                                                  {"POTLODB", integer, [](F f) { return f.replacementPieces; }},
                                                  {"BEAZDB", integer, [](F f) { return f.foundPieces; }},
                                                  {"NEMBEAZDB", integer, [](F f) { return f.notFoundPieces; }},
                                                  {"ESZKSZAM", integer, [](F f) { return qint64(f.assetCount); }}});
    addRowSource(QStringLiteral("Feladat"), sql::feladat());
    addRowSource(QStringLiteral("NEE"), sql::nee());
    addRowSource(QStringLiteral("KODOK"), sql::kodok());
    addRowSource(QStringLiteral("L2"), sql::l2());
    // These headcount columns are integers, so they pick up the integer format.
    addRowSource(QStringLiteral("L2O"), sql::l2o(), {}, types({"LETSZ1", "LETSZ2", "LETSZ3"}));
    addRowSource(QStringLiteral("L1"), sql::l1(), {}, types({"TAM1", "OSSZ1", "TAM2", "TERV2", "TAM3"}));
    // The totals of headcount table I, taken from the same figures the chain and the tokens use.
    addFigureSource(QStringLiteral("L1O"), {{"OSSZ1", integer, [](F f) { return f.headcount.reported; }},
                                            {"TAM1", integer, [](F f) { return f.headcount.atApplication; }},
                                            {"TERV2", integer, [](F f) { return f.headcount.plannedIndicator; }},
                                            {"TAM2", integer, [](F f) { return f.headcount.indicator; }},
                                            {"TAM3", integer, [](F f) { return f.headcount.current; }},
                                            {"VOLTDB", integer, [](F f) { return qint64(f.headcount.rowsWithSupportedHeadcount); }},
                                            {"SORDB", integer, [](F f) { return qint64(f.headcount.rows); }}});
    addRowSource(QStringLiteral("VTL"), sql::vtl());
    addRowSource(QStringLiteral("NEO"), sql::neo(), {}, types({"DB"}));
    addRowSource(QStringLiteral("AV"), sql::av());
    addRowSource(QStringLiteral("MELL"), sql::mell());
    addRowSource(QStringLiteral("A"), sql::foundAssets(), {}, types({"MALL", "SZKK"}, {"ERTEK"}));
    addRowSource(QStringLiteral("A2"), sql::missingAssets(), {}, types({"MALL", "SZKK"}, {"ERTEK"}));
    addRowSource(QStringLiteral("Pot"), sql::pot(), {}, types({}, {"TELJFIGYERTEK", "PTELJFIGYERTEK"}));
    addRowSource(QStringLiteral("EBH"), sql::ebh());
    addRowSource(QStringLiteral("NHA"), sql::nha());
    addRowSource(QStringLiteral("L1_2"), sql::l1_2(), {}, types({"TAM1", "TAM2", "TAM3"}));
    addRowSource(QStringLiteral("SZL"), sql::szl(), {}, types({"TANSZ", "MEGALL", "EGYEB"}));
    addRowSource(QStringLiteral("L1_3"), sql::l1_3());
    addRowSource(QStringLiteral("B1"), sql::b1());
    addRowSource(QStringLiteral("B2"), sql::b2());
    addRowSource(QStringLiteral("B3"), sql::b3());
    addRowSource(QStringLiteral("B4"), sql::b4());
    addRowSource(QStringLiteral("B5"), sql::b5());
    addRowSource(QStringLiteral("B6"), sql::b6());
    addRowSource(QStringLiteral("B7"), sql::b7());
    addRowSource(QStringLiteral("B8"), sql::b8());
    addRowSource(QStringLiteral("B9"), sql::b9());
    QHash<QString, FieldType> emTypes{{QStringLiteral("S13FO2"), FieldType::Integer}, {QStringLiteral("S13FO3"), FieldType::Integer}};
    for (const char *category : {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10", "S11", "S12", "S15", "S16", "S17", "S18"}) {
        emTypes.insert(QString::fromLatin1(category) + QStringLiteral("DB"), FieldType::Integer);
        emTypes.insert(QString::fromLatin1(category) + QStringLiteral("FT"), FieldType::Float);
    }
    addRowSource(QStringLiteral("EM"), sql::em(), {}, emTypes);
    addRowSource(QStringLiteral("L1SZ"), sql::l1sz(), {}, types({"OSSZ1", "TAM1", "TERV2", "TAM2", "TAM3"}));
    addRowSource(QStringLiteral("KepzSzak"), sql::kepzSzak());
    addRowSource(QStringLiteral("BH"), sql::bh());
    // Counts kept by the zeroCount checks, so the printed count matches the condition it belongs
    // to.
    addFigureSource(QStringLiteral("Mind1Szla"), {{"DB", integer, [](F f) { return f.notClass1Count; }}});
    addFigureSource(QStringLiteral("MindUjkentBesz"), {{"DB", integer, [](F f) { return f.usedAssetCount; }}});
    addFigureSource(QStringLiteral("MindTamCelHaszn"), {{"DB", integer, [](F f) { return f.attributableEndCount; }}});
    addRowSource(QStringLiteral("N1SZLA"), sql::n1Szla());
    addRowSource(QStringLiteral("NMU"), sql::nmu());
    addRowSource(QStringLiteral("NTC"), sql::ntc());
    // Two row sources built from the same SQL with different separator text.
    addRowSource(QStringLiteral("M5B"), sql::m5b(QStringLiteral(" * ")), {}, vifiz);
    addRowSource(QStringLiteral("M5B2"), sql::m5b(QStringLiteral("*")), {}, vifiz);
    // Sums of whole forints (each amount is rounded).
    addFigureSource(QStringLiteral("M5BO"), {{"VIFIZ", FieldType::Float, [](F f) { return std::llround(f.inputs.saleRepayment); }}});
    addRowSource(QStringLiteral("M5A"), sql::m5a(), {}, vifiz);
    addRowSource(QStringLiteral("M5A2"), sql::m5a2(), {}, vifiz);
    // The total of the asset findings (A) as whole forints, taken from the chain's input.
    addFigureSource(QStringLiteral("M5AO"), {{"VIFIZ", FieldType::Float, [](F f) { return std::llround(f.inputs.assetFindings); }}});
    // Each step of M5A starts M5AR again on the new asset.
    addRowSource(QStringLiteral("M5AR"), sql::m5ar(), {{QStringLiteral("AVBID"), QStringLiteral("M5A"), QStringLiteral("AVBID")}},
                 types({"OK_ID"}, {"VIFIZ"}));
    // Reads the OsszegC, OsszegD, OsszegE and Van2005 parameters that prepare() binds.
    addRowSource(QStringLiteral("C2"), summaryRowsSql, {}, types({}, {"OSSZEG"}));
    addRowSource(QStringLiteral("FTamVifiz"), sql::fTamVifiz(), {}, vifiz);
    addRowSource(QStringLiteral("ErtFigyMind"), sql::ertFigyMind(), {}, types({}, {"ERTEK"}));
    addRowSource(QStringLiteral("NSZFIBefizetett"), sql::nszfiBefizetett(), {}, types({}, {"BEFIZ"}));
}

// Example: source "L1O" with column "TAM1" gives the parameter Szamitott_L1O_TAM1 and the SQL
// "select cast(:Szamitott_L1O_TAM1 as bigint) as TAM1". The value function is kept in
// m_figureParameters so that prepare() can bind it.
void P1InspectionReport::addFigureSource(const QString &name, std::initializer_list<FigureColumn> columns)
{
    QStringList selected;
    QHash<QString, FieldType> fieldTypes;
    for (const FigureColumn &c : columns) {
        const QString column = QString::fromLatin1(c.name);
        const QString parameter = QStringLiteral("Szamitott_%1_%2").arg(name, column);
        selected << QStringLiteral("cast(:%1 as %2) as %3")
                        .arg(parameter, c.type == FieldType::Integer ? QStringLiteral("bigint") : QStringLiteral("double precision"), column);
        fieldTypes.insert(column, c.type);
        m_figureParameters.append({parameter, c.value});
    }
    addRowSource(name, QStringLiteral("select ") + selected.join(QStringLiteral(", ")), {}, fieldTypes);
}

// Three cases: all assets inspected (which includes 0 of 0), some inspected, or none inspected.
QString P1InspectionReport::conclusion(int assets, int inspected)
{
    if (inspected == assets)
        return QStringLiteral("Az ellenőrzött a támogatást döntő módon a támogatási szerződésben foglaltaknak megfelelően használta fel.");
    if (inspected != 0)
        return QStringLiteral("Az ellenőrzött a támogatást a jegyzőkönyv B/1 rész szerinti korlátozás figyelembevételével döntő módon "
                              "a támogatási szerződésben foglaltaknak megfelelően használta fel. Az ellenőrzött hibájából nem "
                              "ellenőrízhető eszközök esetében visszafizetési kötelezettséget állapítottunk meg.");
    return QStringLiteral("Az ellenőrzés elmaradása miatt végköveztetés megfogalmazására nincs lehetőség.");
}

// Lambdas that capture f read m_figures when the token is rendered, so they see the values set by
// prepare().
void P1InspectionReport::addTokens()
{
    const InspectionFigures &f = m_figures;
    auto add = [this](const char *token, docgen::TokenAnswer answer) { addToken(QString::fromLatin1(token), std::move(answer)); };

    add("MELLSSZ", [](ReportProvider &data) {
        // The attachment number is the MELL record number plus 2.
        return QString::number(data.recordNumber(QStringLiteral("MELL")) + 2);
    });
    add("HELLIDOK4", [](ReportProvider &data) {
        QStringList dates;
        // The dates appear in this order, with null dates skipped. For example, two set dates give
        // "d1, d2".
        for (const char *column : {"RESZHELLDAT1", "RESZHELLDAT2", "HELLDAT4"}) {
            const QVariant v = data.institutionValue(QString::fromLatin1(column));
            if (!v.isNull())
                dates << formats::formatDate(v.toDate());
        }
        return dates.join(QStringLiteral(", "));
    });
    add("ELVEGZES", [&f](ReportProvider &) { return conclusion(f.assetCount, f.inspectedCount); });
    // The pieces without the replacement pieces.
    add("ESZKOZDB", [&f](ReportProvider &) { return whole(double(f.pieceTotal - f.replacementPieces)); });
    add("POTLOESZKDB", [&f](ReportProvider &) { return whole(double(f.replacementPieces)); });
    add("BEAZESZKDB", [&f](ReportProvider &) { return whole(double(f.foundPieces)); });
    add("NBEAZESZKDB", [&f](ReportProvider &) { return whole(double(f.notFoundPieces)); });
    add("OSSZ1", [&f](ReportProvider &) { return whole(double(f.headcount.reported)); });
    add("TAM1", [&f](ReportProvider &) { return whole(double(f.headcount.atApplication)); });
    add("TAM3", [&f](ReportProvider &) { return whole(double(f.headcount.current)); });
    // SZFP4 contracts show that no data was due instead of the planned figure.
    add("UTINDTERV2", [&f](ReportProvider &data) {
        return data.context().flags.isSZFP4 ? QStringLiteral("adatszolg. nem kötelezett")
                                            : whole(double(f.headcount.plannedIndicator)) + QStringLiteral(" fő");
    });
    add("UTINDTAM2", [&f](ReportProvider &data) {
        return data.context().flags.isSZFP4 ? QStringLiteral("adatszolg. nem kötelezett")
                                            : whole(double(f.headcount.indicator)) + QStringLiteral(" fő");
    });
    add("VTL", [&f](ReportProvider &) {
        // Equal counts, including 0 rows of each, print "van.". Otherwise a list of trades
        // follows.
        return f.headcount.rowsWithSupportedHeadcount == f.headcount.rows
            ? QStringLiteral("van.")
            : QStringLiteral("nincs, az alábbi szakmákban/szakmacsoportokban:");
    });
    add("KOZBESZLEFOLYT", [](ReportProvider &data) {
        ProcurementAnswers a;
        a.held = flag(data, "DT_VOLTKOZBESZ");
        a.noProcurementReason = codeColumn(data, "DT_NEMVKOZBOK_ID");
        a.centralisation = codeColumn(data, "DT_KOZBTIP_ID");
        a.notCentralisedReason = codeColumn(data, "DT_NVKOZBTIP_ID");
        a.vehicles = flag(data, "DT_KOZBJARMU");
        a.telecom = flag(data, "DT_KOZBTAVK");
        a.computers = flag(data, "DT_KOZBSZTE");
        a.software = flag(data, "DT_KOZBSZV");
        a.officeEquipment = flag(data, "DT_KOZBIRODA");
        a.furniture = flag(data, "DT_KOZBBUTOR");
        a.actPart = codeColumn(data, "DT_KOZBTV_ID");
        a.procedureCount = countText(data, "DT_KOZBTVDB");
        a.partFourKind = codeColumn(data, "DT_KOZBTV4_ID");
        a.goodsWithin = countText(data, "DT_KOZB15M");
        a.goodsOver = countText(data, "DT_KOZB15MF");
        a.constructionWithin = countText(data, "DT_KOZB45M");
        a.constructionOver = countText(data, "DT_KOZB45MF");
        a.softwareWithin = countText(data, "DT_KOZB12M");
        a.softwareOver = countText(data, "DT_KOZB12MF");
        db::Database &database = data.database();
        // Code lookup for the paragraph. A query error or an unknown ID gives no code.
        return procurementParagraph(a, [&database](int id) -> std::optional<Code> {
            auto q = database.query(QStringLiteral("select ID, CSOPORT, SORSZAM, NEV from DT_KODOK where ID = :Id"),
                                    {{QStringLiteral("Id"), id}});
            if (!q)
                return std::nullopt;
            QSqlQuery query = std::move(q).value();
            if (!query.next())
                return std::nullopt;
            return Code{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(), query.value(3).toString()};
        });
    });
    add("ELKNYILV", [](ReportProvider &data) {
        if (flag(data, "DT_VANELKNYILV"))
            return QStringLiteral("Az ellenőrzött a támogatás és az önrész felhasználásáról elkülönített nyilvántartást vezet. "
                                  "Az elkülönítés módja: ")
                + codeName(data, codeColumn(data, "DT_ELKNYILVMOD_ID"));
        return QStringLiteral("Az ellenőrzött a támogatás és az önrész felhasználásáról elkülönített nyilvántartást nem vezetett.");
    });
    add("TOKETART", [](ReportProvider &data) {
        // Only bookkeeping mode 2 gets this paragraph. Every other mode gets empty text.
        if (data.institutionValue(QStringLiteral("KONYVVEZ_ID")).toInt() != 2)
            return QString();
        const bool capitalReserve = flag(data, "DT_TOKETART");
        const bool tiedUp = flag(data, "DT_LEKOTTART");
        const bool stillThere = flag(data, "DT_LEKOTTART2");
        if (capitalReserve && tiedUp && stillThere)
            return QStringLiteral("A gazdálkodó szervezet a kapott támogatást tőketartalékba helyezte, majd a lekötött tartalékba "
                                  "átvezette. A támogatás a bemutatott legutolsó főkönyvi kivonat szerint a helyszíni ellenőrzés "
                                  "időpontjában is lekötött tartalékként, illetve tőketartalékként van lekönyvelve.");
        if (capitalReserve && !tiedUp && stillThere)
            return QStringLiteral("A gazdálkodó szervezet a kapott támogatást tőketartalékba helyezte, de azt nem vezette át a "
                                  "lekötött tartalékba. A támogatás a bemutatott legutolsó főkönyvi kivonat szerint a helyszíni "
                                  "ellenőrzés időpontjában is tőketartalékként van lekönyvelve.");
        // The reserve was set up but is no longer booked (stillThere false), whether or not it was
        // tied up.
        if (capitalReserve)
            return QStringLiteral("A gazdálkodó szervezet a kapott támogatást tőketartalékba helyezte, de a helyszíni ellenőrzés  "
                                  "időpontjában már nem szerepel a saját tőke egyik elemének összegében sem.");
        return QStringLiteral("A gazdálkodó szervezet a kapott támogatást nem helyezte tőketartalékba.");
    });
    add("KARBANTART", [](ReportProvider &data) {
        if (!flag(data, "DT_VOLTKARB"))
            return QStringLiteral("A támogatásból beszerzett eszközök nem rendszeresen kerülnek karbantartásra, javításra.");
        const QString done = QStringLiteral("A támogatásból beszerzett eszközök rendszeres karbantartása, javítása megtörténik, az erre "
                                            "vonatkozó analitikus nyilvántartás az ellenőrzés számára ");
        // The second flag only chooses whether the records were shown.
        return done + (flag(data, "DT_VOLTKARB2") ? QStringLiteral("bemutatásra került.") : QStringLiteral("nem került bemutatásra."));
    });
    add("FKVATVEZ", [](ReportProvider &data) {
        return flag(data, "DT_FKVATVEZ")
            ? QStringLiteral("Az ellenőrzöttől kapott nyilatkozat alapján a tárgyi eszközök bruttó értékét és az elszámolt "
                             "értékcsökkenést a főkönyvben átvezették.")
            : QStringLiteral("Az ellenőrzöttől kapott nyilatkozat alapján a tárgyi eszközök bruttó értékét és az értékcsökkenést "
                             "nem minden esetben vezették át a főkönyvben.");
    });
    add("VIFIZJAVASLAT", [&f](ReportProvider &) {
        const QString start = QStringLiteral("A végrehajtott helyszíni ellenőrzés alapján ");
        // Tested first, so a zero repayable prints "no proposal" even when wholeSupportRepayable
        // is true with no support.
        if (f.chain.repayable <= 0)
            return start + QStringLiteral("visszafizetési javaslatunk nincs.");
        const QString detailed = start + QStringLiteral("a későbbiekben részletezettek szerint ");
        if (f.chain.wholeSupportRepayable)
            return detailed + QStringLiteral("a teljes kiutalt támogatás, a ") + whole(f.inputs.acceptedSupport)
                + QStringLiteral(" Ft visszafizetésére teszünk javaslatot.");
        return detailed + whole(f.chain.repayable) + QStringLiteral(" Ft visszafizetési javaslatunk van.");
    });
    add("FOLYIKGYK1", [&f](ReportProvider &data) {
        // "All" when practical training is still going on or every support target has ended.
        return flag(data, "DT_FOLYIKTAMCELKEPZ") || f.targetsEnded ? QStringLiteral("valamennyi") : QStringLiteral("a következő");
    });
    add("FOLYIKGYK2", [](ReportProvider &data) {
        return flag(data, "DT_FOLYIKTAMCELKEPZ") ? QStringLiteral("folyik") : QStringLiteral("nem folyik");
    });
    add("FOLYIKGYK4", [](ReportProvider &data) {
        return flag(data, "DT_FOLYIKTAMCELKEPZ") ? QString() : QStringLiteral("A gyakorlati képzés megszűnésének oka: ...");
    });
    add("KEPZIRANY", [](ReportProvider &data) {
        return data.institutionValue(QStringLiteral("DT_TAMIRANY_ID")).toInt() == code::directionTrade
            ? QStringLiteral("Szakma (képzési szak)")
            : QStringLiteral("Szakmacsoport (képzési terület)");
    });
    add("FOBERHELY", [&f](ReportProvider &) { return f.mainSite; });
    add("VANNEMELOTAL", [&f](ReportProvider &) {
        return f.notFoundPieces > 0 ? QStringLiteral(" a következő kivételekkel:") : QStringLiteral(".");
    });
    add("ESZKBIZTOSITAS", [](ReportProvider &data) {
        if (flag(data, "DT_ESZKBIZT"))
            return QStringLiteral("kötött");
        // Without its own insurance, general property insurance is named only when that code is
        // set.
        if (data.institutionValue(QStringLiteral("DT_ESZKBIZT_ID")).toInt() == code::generalPropertyInsurance)
            return QStringLiteral("nem kötött, de rendelkezett erre is kiterjedő általános vagyonbiztosítással");
        return QStringLiteral("nem kötött");
    });
    for (const char *column : {"DT_TAMARANY", "DT_ELLFAJLTAM"}) {
        const QString name = QString::fromLatin1(column);
        // The name is captured by value, because the loop's pointer does not outlive the loop.
        addToken(name, [name](ReportProvider &data) {
            const QVariant v = data.institutionValue(name);
            // A null column gives empty text. Otherwise the value prints with two decimals.
            return v.isNull() ? QString() : twoDecimals(v.toDouble());
        });
    }
    add("BEFIZETENDO", [&f](ReportProvider &) { return whole(f.chain.repayable); });
    add("VIFIZJAV", [&f](ReportProvider &) { return whole(f.chain.repaymentProposal); });
    add("FAJLTULLEPVIFIZ", [&f](ReportProvider &) { return whole(f.inputs.perHeadExcess); });
    add("ERTMIATTVIFIZ", [&f](ReportProvider &) { return whole(f.inputs.saleRepayment); });
    add("NSZFIBEFIZETETT", [&f](ReportProvider &) { return whole(f.inputs.paid); });
    add("ELLELFOGELSZOSSZ", [&f](ReportProvider &) { return whole(f.chain.acceptedAfterA); });
    add("JAROTAM", [&f](ReportProvider &) { return whole(f.chain.dueSupport); });
    add("ELLSAJATFORRAS", [&f](ReportProvider &) { return whole(f.chain.ownSource); });
    add("ELLTAMARANY", [&f](ReportProvider &) {
        return f.chain.supportRatio ? twoDecimals(*f.chain.supportRatio) : QStringLiteral("???");
    });
    add("MINDVIFIZ", [&f](ReportProvider &) {
        return f.chain.wholeSupportRepayable ? QStringLiteral("a kiutalt teljes támogatási összegre ") : QString();
    });
    add("FAJLTULLEP", [&f](ReportProvider &data) {
        // Only contracts of 2005 have part D. All others get empty text.
        if (!data.context().flags.is2005)
            return QString();
        return QStringLiteral("C. Fajlagos támogatás túllépése: ") + f.perHeadExcessCalculation + QStringLiteral(" -> Visszafizetendő: ")
            + whole(f.inputs.perHeadExcess) + QStringLiteral(" Ft");
    });
}

void P1InspectionReport::addConditions()
{
    const InspectionFigures &f = m_figures;
    auto add = [this](const char *name, std::function<bool(ReportProvider &)> answer) {
        addCondition(QString::fromLatin1(name), std::move(answer));
    };
    // Not viewable assets against all assets: a count of assets with a count of assets.
    add("NEMTELJES", [&f](ReportProvider &) { return f.notViewableCount > 0; });
    // True when no asset or every asset is not viewable. Example: 3 not viewable of 10 gives
    // false.
    add("!RESZBEN", [&f](ReportProvider &) { return f.notViewableCount < 1 || f.notViewableCount == f.assetCount; });
    add("NEMELL", [&f](ReportProvider &) { return f.assetCount == f.notViewableCount; });
    add("!NEMELL", [&f](ReportProvider &) { return f.assetCount != f.notViewableCount; });
    add("ADATVALT", [](ReportProvider &data) { return flag(data, "DT_VOLTSZERZVALT"); });
    add("ADATNEMVALT", [](ReportProvider &data) { return !flag(data, "DT_VOLTSZERZVALT"); });
    add("VANELTEROBH", [&f](ReportProvider &) { return f.movedAssets; });
    add("NINCSELTEROBH", [&f](ReportProvider &) { return !f.movedAssets; });
    add("NINCSPOT", [&f](ReportProvider &) { return f.noReplacement; });
    add("NINCS0TL", [&f](ReportProvider &) { return f.noUnsupportedTrade; });
    add("NEMMINDHASZNALATBAN", [&f](ReportProvider &) { return f.idleAssets; });
    add("MINDHASZNALATBAN", [&f](ReportProvider &) { return !f.idleAssets; });
    // Captures this, so it reads m_businessOrganisation as set by prepare().
    add("NEMGAZDSZERV", [this](ReportProvider &) { return !m_businessOrganisation; });
    // Each column gets a positive condition and its negation, with the "!" prefix.
    for (const char *column : {"DT_AVBEGYEZ", "DT_SZLAEGYEZ", "DT_SZLAEGYEZ2", "DT_SZLAEGYEZ3", "DT_AVBEGYEZ2", "DT_AVBKIALL",
                               "DT_AVBEGYEZ3", "DT_VOLTKOZTART", "DT_ESZKBESMEGF"}) {
        const QString name = QString::fromLatin1(column);
        addCondition(name, [name](ReportProvider &data) { return data.institutionValue(name).toBool(); });
        addCondition(QLatin1Char('!') + name, [name](ReportProvider &data) { return !data.institutionValue(name).toBool(); });
    }
    add("NINCSNEO", [&f](ReportProvider &) { return f.notFoundPieces == 0; });
    // A bookkeeping without a balance sheet of assets (1, 4) leaves out both statements.
    auto noAssetBooks = [](ReportProvider &data) {
        const int mode = data.institutionValue(QStringLiteral("KONYVVEZ_ID")).toInt();
        return mode == 1 || mode == 4;
    };
    // With bookkeeping mode 1 or 4, both DT_MINDUJ and !DT_MINDUJ are true.
    add("DT_MINDUJ", [noAssetBooks](ReportProvider &data) { return flag(data, "DT_MINDUJ") || noAssetBooks(data); });
    add("!DT_MINDUJ", [noAssetBooks](ReportProvider &data) { return !flag(data, "DT_MINDUJ") || noAssetBooks(data); });
    add("FOLYIKGYK3", [&f](ReportProvider &data) { return flag(data, "DT_FOLYIKTAMCELKEPZ") || f.targetsEnded; });
    add("MIND1SZLA", [&f](ReportProvider &) { return f.allClass1; });
    add("MINDUJKENTBESZ", [&f](ReportProvider &) { return f.allBoughtNew; });
    add("MINDTAMCELHASZN", [&f](ReportProvider &) { return f.noAttributableEnd; });
    add("!MINDTAMCELHASZN", [&f](ReportProvider &) { return !f.noAttributableEnd; });
    // This and its negation share one test, so exactly one of them holds.
    add("VANVIFIZ", [&f](ReportProvider &) { return f.chain.repayable > 0; });
    add("!VANVIFIZ", [&f](ReportProvider &) { return !(f.chain.repayable > 0); });
    add("LETSZNEMCSOKK", [&f](ReportProvider &) { return !f.headcountDropped; });
    add("KTFO", [](ReportProvider &data) { return data.context().flags.is2008; });
}

Status P1InspectionReport::prepare(ReportProvider &data)
{
    db::Database &database = data.database();
    const int institutionId = data.context().institutionId;
    // A failure in reading the tasks ends prepare() before anything is stored.
    Result<docgen::TaskRows> tasks = docgen::TaskRows::read(database, institutionId);
    if (!tasks)
        return tasks.status();
    // The institution's Program #1 task names the document and the scheme code.
    const auto &rows = tasks->rows();
    // Only the first task of type 1 counts. Without one, the scheme code stays "4" with no task
    // text.
    const auto program1 = std::find_if(rows.cbegin(), rows.cend(), [](const docgen::TaskRow &r) { return r.type == 1; });
    docgen::ReportScheme s{QStringLiteral("1"), QStringLiteral("4"), {}};
    if (program1 != rows.cend()) {
        // The task element is appended to the code. For example, element 3 gives "43".
        s.code += QString::number(program1->element);
        s.taskText = program1->elementName + QStringLiteral(", ") + program1->typeName;
    }
    setScheme(s);

    auto business = isBusinessOrganisation(database, institutionId);
    if (!business)
        return business.status();
    m_businessOrganisation = *business;

    // This also writes the amounts to INTEZM. On failure, m_figures keeps its earlier values.
    auto figures = recalcInspectionAmounts(database, institutionId, data.context().flags);
    if (!figures)
        return figures.status();
    m_figures = *figures;

    const RepaymentInputs &in = m_figures.inputs;
    // C = A + B and E = C + D. Example: A 100000, B 20000, D 5000 give C 120000 and E 125000.
    const double c = in.assetFindings + in.saleRepayment;
    setParameter(QStringLiteral("OsszegC"), c);
    setParameter(QStringLiteral("OsszegD"), in.perHeadExcess);
    setParameter(QStringLiteral("OsszegE"), c + in.perHeadExcess);
    // The C2 summary rows test this to show D and E.
    setParameter(QStringLiteral("Van2005"), data.context().flags.is2005 ? 1 : 0);
    // Binds every figure-source parameter from the new figures. This has to follow the
    // recalculation above.
    for (const auto &[parameter, value] : std::as_const(m_figureParameters))
        setParameter(parameter, value(m_figures));
    return Status::ok();
}

} // namespace zorvat::p1
