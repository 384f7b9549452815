/*
 * Writes a repeatable set of Program #1 demo rows inside one database transaction. write() first
 * writes the reference rows. It then empties the institution-bound tables and restarts their
 * identities, and reads the qualifying institutions in ID order. For each institution it writes
 * sites, headcounts, training targets and assets, then deviation lists for the first one, and
 * finally updates the INTEZM row with totals taken from the written assets. Every value comes from
 * the institution's ID, its position in that order and the asset index, so a rerun produces the
 * same rows. Any failing statement ends write() before the guard's commit.
 */
#include "P1DemoData.h"

#include "CodeBits.h"
#include "P1Codes.h"
#include "P1Queries.h"
#include "P1ReferenceData.h"

#include <db/Database.h>

#include <cmath>

namespace zorvat::p1 {

namespace {

// The program's demo data writes 20 hand-made institutions first; more are generated after them.
constexpr int kHandMadeInstitutions = 20;

// The institution-bound Program #1 tables.
const char *const institutionTables[] = {
    "DT_AVBELT",   "DT_AVBELT2",   "DT_AVBELT3",  "DT_AVBKIALL", "DT_HASZNALT", "DT_SZLAELT", "DT_SZLAELT2",
    "DT_SZLAELT3", "DT_SZERZVALT", "DT_KEPZSZAK", "DT_SZLETSZ",  "DT_LETSZ",    "DT_AVBOKJ",  "DT_AVB",
    "DT_BERHELY",
};

// One catalogue entry for demo assets; writeAssets picks entry (index + institution ID) modulo the
// catalogue size, so each institution starts at a different kind.
struct AssetKind {
    const char *name;
    const char *type;
    int value; // gross value of one piece, Ft
};

// Kinds of at least 200000 Ft are booked under FOKSZLA1 in writeAssets; cheaper kinds go to
// FOKSZLA5 or FOKSZLAMAS.
const AssetKind assetKinds[] = {
    {"Esztergagép", "EU-400", 2450000},
    {"Asztali számítógép", "HP Compaq 6000", 185000},
    {"Projektor", "Epson EB-X12", 145000},
    {"CNC marógép", "Haas VF-2", 18500000},
    {"Hegesztő inverter", "Lincoln Invertec 160", 320000},
    {"Oszcilloszkóp", "Rigol DS1052E", 98000},
    {"Lézernyomtató", "HP LaserJet P2055", 79000},
    {"Interaktív tábla", "SMART Board 680", 520000},
    {"Szerszámkészlet", "Gedore 1500", 210000},
    {"Oszlopos fúrógép", "Optimum B24", 390000},
    {"Kompresszor", "Einhell 50 l", 125000},
    {"Motordiagnosztikai műszer", "Bosch KTS 540", 1250000},
    {"Kétoszlopos autóemelő", "Ravaglioli KPX 337", 2100000},
    {"Hordozható számítógép", "Lenovo ThinkPad T510", 245000},
    {"Szerver", "Dell PowerEdge T310", 690000},
    {"Hálózati kapcsoló", "Cisco SG300-28", 145000},
    {"Mikroszkóp", "Zeiss Primo Star", 310000},
    {"Kombi gőzpároló", "Rational SCC 61", 3200000},
    {"Ipari varrógép", "Juki DDL-8700", 185000},
    {"Lapszabász körfűrész", "Felder K 700", 5400000},
    {"Digitális fényképezőgép", "Canon EOS 550D", 210000},
    {"Mérőállomás", "Leica TS02", 1850000},
    {"Villamos mérőpanel", "Lucas-Nülle UniTrain", 860000},
    {"Tanulói munkapad", "Bott Cubio", 96000},
};

// Shortage reasons of the showcase institution, by asset index.
int showcaseShortage(int index)
{
    // Nine indices carry a reason and any other index returns 0, meaning no shortage. Only indices
    // below the showcase's asset count are reached: with 30 assets, index 33 never occurs and only
    // one sale is written. writeAssets treats the sale at 15 as paid back and the sale at 33 as
    // still to be repaid.
    switch (index) {
    case 6: return shortage::notReplaced;
    case 10: return shortage::replaced;
    case 12: return shortage::composite;
    case 15: return shortage::sold;
    case 19: return shortage::notViewable;
    case 22: return shortage::atExternalSite;
    case 26: return shortage::underRepair;
    case 30: return shortage::handedOver;
    case 33: return shortage::sold;
    default: return 0;
    }
}

// Keeps the order of referenceCodes(), so a code's position in the returned list is stable; a
// group with no codes yields an empty list.
QList<int> groupIds(CodeGroup group)
{
    QList<int> ids;
    for (const Code &c : referenceCodes())
        if (c.group == int(group))
            ids << c.id;
    return ids;
}

// Hands bitsFromCodes the group's IDs in reference order together with the chosen code IDs, and
// returns the bit value stored in one column.
int bits(CodeGroup group, const QList<int> &codes)
{
    return bitsFromCodes(groupIds(group), codes);
}

// Rounds half away from zero to whole forints, e.g. 185000 × 0.8 = 148000.
qint64 roundFt(double amount)
{
    return qint64(std::llround(amount));
}

} // namespace

// Holds a reference to the database, so the database must outlive every call to write().
P1DemoData::P1DemoData(db::Database &database, P1DemoOptions options) : m_database(database), m_options(options)
{
}

// Every date column gets the dialect's DateTime form, so the same QDate is stored the same way on
// each backend.
QVariant P1DemoData::date(const QDate &d) const
{
    return m_database.dialect().toDatabase(d, db::ColumnType::DateTime);
}

// Reference rows are written before clear(), the institutions are read after it, and the position
// in that ID-ordered list is the ordinal; ordinal 0 is the showcase.
Status P1DemoData::write()
{
    // If the transaction cannot start, nothing is written and the guard's status is returned.
    db::TransactionGuard guard(m_database);
    if (!guard)
        return guard.status();
    if (Status s = writeReferenceRows(m_database); !s)
        return s;
    if (Status s = clear(); !s)
        return s;
    // INTEZM is not among the cleared tables, so the institutions survive clear() and are only
    // updated later by writeMasterData.
    auto institutions = readInstitutions();
    if (!institutions)
        return institutions.status();
    // The first failing institution stops the loop, so commit is never reached.
    for (int i = 0; i < institutions->size(); ++i)
        if (Status s = writeInstitution(institutions->at(i), i); !s)
            return s;
    // The commit's own status is the result, so a failed commit is reported like any other step.
    return guard.commit();
}

// Empties each institution-bound table in list order. DT_AVBOKJ goes before DT_AVB and DT_AVB
// before DT_BERHELY, since their rows refer to those tables through DT_AVB_ID and DT_BERHELY_ID.
Status P1DemoData::clear()
{
    const db::Dialect &dialect = m_database.dialect();
    for (const char *name : institutionTables) {
        const QString table = QString::fromLatin1(name);
        if (Status s = m_database.execute(QStringLiteral("delete from %1").arg(table)); !s)
            return s;
        // writeHeadcounts sets DT_SZLETSZ IDs itself as institution ID × 10000 + kind position +
        // 1, so this table has no identity to restart.
        if (table == QLatin1String("DT_SZLETSZ"))
            continue; // its IDs are given by the program
        // Start the identities from 1 again, so that the same demo gives the same IDs.
        // SQLite's AUTOINCREMENT keeps the highest ID ever given in sqlite_sequence.
        const Status reset = dialect.isSqlite()
            ? m_database.execute(QStringLiteral("delete from sqlite_sequence where name=:Name"), {{QStringLiteral("Name"), table}})
            : m_database.executeRaw(dialect.resetIdentitySql(table, QStringLiteral("ID")));
        // A failed identity reset stops clearing; the tables later in the list keep their rows.
        if (!reset)
            return reset;
    }
    return Status::ok();
}

Result<QList<P1DemoData::Institution>> P1DemoData::readInstitutions()
{
    auto q = m_database.query(QStringLiteral(
        "select I.ID, I.IRSZ, I.VAROS, I.CIM, I.SZERZSZ4, coalesce(G.GT, 0), coalesce(I.KONYVVEZ_ID, 0), R.DT_MAXTAMFO "
        "from INTEZM I left join GFORMA G on G.ID=I.GFORMA_ID left join REGIO R on R.ID=I.REGIO_ID "
        "where exists (select 1 from FELADAT F where F.INTEZM_ID=I.ID and F.FLTIPUS_ID=1) order by I.ID"));
    if (!q)
        return q.error();
    QSqlQuery query = std::move(q).value();
    QList<Institution> list;
    while (query.next()) {
        Institution inst;
        inst.id = query.value(0).toInt();
        // The ID is padded to three digits, e.g. 7 gives "007", while 1234 stays "1234"; receipts,
        // inventory numbers and document numbers are built from this key.
        inst.key = QStringLiteral("%1").arg(inst.id, 3, 10, QLatin1Char('0'));
        inst.postalCode = query.value(1).toString();
        inst.town = query.value(2).toString();
        inst.address = query.value(3).toString();
        inst.contract = query.value(4).toString();
        // Any non-zero GT in the institution's GFORMA counts as a business organisation.
        inst.business = query.value(5).toInt() != 0;
        inst.bookkeeping = query.value(6).toInt();
        inst.maxSupport = query.value(7).toDouble();
        // A contract ending in neither year has both flags false. writeInstitution then dates it
        // as 2008, while the rules that test is2008 treat it like a contract that is not from
        // 2008.
        inst.is2005 = inst.contract.endsWith(QLatin1String("2005"));
        inst.is2008 = inst.contract.endsWith(QLatin1String("2008"));
        inst.isSzfp = inst.contract.startsWith(QLatin1String("SZFP"));
        list << inst;
    }
    return list;
}

// For a 2008 contract the project runs from 2008-09-01 to 2010-06-30. The last activation is ten
// days earlier, on 2010-06-20, and the end of the support target is 60 days after that, on
// 2010-08-19.
Status P1DemoData::writeInstitution(const Institution &inst, int ordinal)
{
    const bool showcase = ordinal == 0;
    const int year = inst.is2005 ? 2005 : 2008;
    const QDate projectStart(year, 9, 1);
    const QDate projectEnd(year + 2, 6, 30);
    const QDate lastActivation = projectEnd.addDays(-10);
    const QDate targetEnd = lastActivation.addDays(60);

    // The showcase gets all three addresses from writeSites; every other institution gets the
    // first two.
    auto sites = writeSites(inst, showcase ? 3 : 2);
    if (!sites)
        return sites.status();
    qint64 supported = 0;
    // supported receives the institution's TAM1 total, which writeMasterData stores as
    // DT_TAMTANLETSZ.
    auto trades = writeHeadcounts(inst, ordinal, targetEnd, &supported);
    if (!trades)
        return trades.status();
    // Needs the trades' ended flags, so it runs after writeHeadcounts.
    if (Status s = writeTargets(inst, *trades, targetEnd); !s)
        return s;
    // A negative asset count from the options is clamped to 0. No asset rows are then written, and
    // writeDeviations returns at once.
    const int count = showcase ? m_options.firstInstitutionAssets : m_options.otherInstitutionAssets;
    auto assets = writeAssets(inst, std::max(count, 0), showcase, *sites, *trades, projectStart, lastActivation, targetEnd);
    if (!assets)
        return assets.status();
    // Only the showcase gets deviation lists, built from its own receipts.
    if (showcase)
        if (Status s = writeDeviations(inst, *assets, *sites); !s)
            return s;
    // Because writeHeadcounts ends a trade for every ordinal except 3, 7, 11 and so on, only those
    // institutions keep DT_FOLYIKTAMCELKEPZ = 1.
    const bool targetEnded = std::any_of(trades->begin(), trades->end(), [](const Trade &t) { return t.ended; });
    return writeMasterData(inst, ordinal, showcase, projectStart, projectEnd, supported, targetEnded);
}

// Writes at most three sites, however large count is, and returns them with the IDs the database
// assigned.
Result<QList<P1DemoData::Site>> P1DemoData::writeSites(const Institution &inst, int count)
{
    // The house numbers come from the ID: ID 25 gives "Ipari út 8." (3 + 25 % 20) and "Sport utca
    // 8." (1 + 25 % 9).
    const QStringList addresses{inst.address, QStringLiteral("Ipari út %1. (tanműhely)").arg(3 + inst.id % 20),
                                QStringLiteral("Sport utca %1. (gyakorlóhely)").arg(1 + inst.id % 9)};
    QList<Site> sites;
    // SORSZAM is stored both as text and as a number.
    for (int i = 0; i < count && i < addresses.size(); ++i) {
        auto id = m_database.insert(QStringLiteral("DT_BERHELY"),
                                    {{QStringLiteral("INTEZM_ID"), inst.id},
                                     {QStringLiteral("SORSZAM"), QString::number(i + 1)},
                                     {QStringLiteral("SORSZAM_NUM"), i + 1},
                                     {QStringLiteral("IRSZ"), inst.postalCode},
                                     {QStringLiteral("VAROS"), inst.town},
                                     {QStringLiteral("CIM"), addresses.at(i)}});
        if (!id)
            return id.error();
        sites << Site{int(*id), inst.postalCode, inst.town, addresses.at(i)};
    }
    return sites;
}

// Relies on referenceQualifications() being non-empty: it falls back to the first entry and takes
// positions modulo its size.
Result<QList<P1DemoData::Trade>> P1DemoData::writeHeadcounts(const Institution &inst, int ordinal, const QDate &targetEnd,
                                                              qint64 *supportedHeadcount)
{
    const QList<Qualification> &qualifications = referenceQualifications();
    // An ID missing from the reference list silently yields the first qualification instead.
    auto qualification = [&](const QString &id) {
        for (const Qualification &q : qualifications)
            if (q.id == id)
                return q;
        return qualifications.first();
    };
    QList<Trade> trades;
    if (inst.business) {
        // Business organisations always train in the same three qualifications.
        for (const char *id : {"33 5211 01", "31 5211 09", "33 5254 01"}) {
            const Qualification q = qualification(QString::fromLatin1(id));
            trades << Trade{q.id, q.tradeGroup, q.name, false};
        }
    } else {
        // Takes four consecutive qualifications starting at (ID × 5) modulo the list size,
        // wrapping at the end. For example, ID 3 with 10 qualifications uses positions 5, 6, 7 and
        // 8.
        const int start = (inst.id * 5) % int(qualifications.size());
        for (int j = 0; j < 4; ++j) {
            const Qualification &q = qualifications.at((start + j) % qualifications.size());
            trades << Trade{q.id, q.tradeGroup, q.name, false};
        }
    }
    // Every fourth institution still trains in every supported direction.
    if (ordinal % 4 != 3)
        trades.last().ended = true;
    // Contracts of 2008 need a qualification on every row; the others may name a group only.
    if (!inst.is2008)
        trades << Trade{QString(), 7, referenceTradeGroups().at(6).name, false};

    // The indicator report is not kept for 2005 and SZFP contracts.
    const bool noIndicator = inst.is2005 || inst.isSzfp;
    // At this point a contract that is not from 2008 has a group-only trade at the end, with group
    // 7 and never ended, which was appended after the last real trade was marked ended. The three
    // sums collect TAM1, TAM2 and TAM3 over all rows.
    qint64 tam[3] = {0, 0, 0};
    for (int j = 0; j < trades.size(); ++j) {
        const Trade &t = trades.at(j);
        // Traced for ID 1 and row j = 1: seed 18, reported 18 + 18 % 17 = 19, TAM1 = 19 − 1 = 18,
        // TAM2 = 17 (0 without the indicator) and TAM3 = 17 (0 if ended). Reported counts fall
        // between 18 and 34.
        const int seed = inst.id * 7 + j * 11;
        const int reported = 18 + seed % 17;
        const int tam1 = reported - j % 3;
        const int tam2 = noIndicator ? 0 : tam1 - j % 2;
        const int tam3 = t.ended ? 0 : tam1 - j % 4;
        // Only ended trades of even ordinals are marked attributable, dated at the end of the
        // support target.
        const bool attributable = t.ended && ordinal % 2 == 0;
        QVariantMap row{
            {QStringLiteral("INTEZM_ID"), inst.id},
            {QStringLiteral("OKJ_ID"), t.qualification.isEmpty() ? QVariant() : QVariant(t.qualification)},
            {QStringLiteral("SZMCSOP_ID"), t.group},
            {QStringLiteral("SZAKMANEV"), t.name},
            {QStringLiteral("OSSZ1"), reported},
            {QStringLiteral("TAM1"), tam1},
            {QStringLiteral("TERV2"), noIndicator ? 0 : tam1 + 1},
            {QStringLiteral("TAM2"), tam2},
            {QStringLiteral("TAM3"), tam3},
            {QStringLiteral("OSSZ2"), noIndicator ? 0 : reported + 2},
            {QStringLiteral("OSSZ3"), reported + 1},
            {QStringLiteral("VOLTTAMLETSZ"), tam3 > 0 ? 1 : 0},
            {QStringLiteral("NSZFILCSERT"), t.ended ? 1 : 0},
            {QStringLiteral("FELROHATO"), attributable ? 1 : 0},
            {QStringLiteral("FELROHATODAT"), attributable ? date(targetEnd) : QVariant()},
        };
        if (Status s = m_database.insert(QStringLiteral("DT_LETSZ"), row).status(); !s)
            return s.error();
        tam[0] += tam1;
        tam[1] += tam2;
        tam[2] += tam3;
    }
    *supportedHeadcount = tam[0];

    // Table II of a business organisation: the same totals, split by kind of contract.
    if (inst.business) {
        // Table II has one row per contract kind. The first kind gets 60 % of each total and the
        // second 30 %, both rounded down, and any later kind gets the remainder. For example, 73
        // splits into 43, 21 and 9.
        const QList<int> kinds = groupIds(CodeGroup::TrainingContractKind);
        for (int k = 0; k < kinds.size(); ++k) {
            // IDs are given explicitly and stay unique while there are fewer than 10000 kinds,
            // e.g. institution 12 with kind 0 gets 120001.
            QVariantMap row{{QStringLiteral("ID"), inst.id * 10000 + k + 1},
                            {QStringLiteral("INTEZM_ID"), inst.id},
                            {QStringLiteral("DT_SZFAJTA_ID"), kinds.at(k)}};
            for (int c = 0; c < 3; ++c) {
                const qint64 first = tam[c] * 6 / 10;
                const qint64 second = tam[c] * 3 / 10;
                const qint64 share = k == 0 ? first : k == 1 ? second : tam[c] - first - second;
                row.insert(QStringLiteral("LETSZ%1").arg(c + 1), share);
            }
            if (Status s = m_database.insert(QStringLiteral("DT_SZLETSZ"), row).status(); !s)
                return s.error();
        }
    }
    return trades;
}

// After syncTrainingTargets, sets the end date on the DT_KEPZSZAK row of each ended trade, matched
// by OKJ_ID. Ended trades always carry a qualification, because the group-only trade is never
// ended.
Status P1DemoData::writeTargets(const Institution &inst, const QList<Trade> &trades, const QDate &endDate)
{
    if (Status s = syncTrainingTargets(m_database, inst.id); !s)
        return s;
    for (const Trade &t : trades) {
        if (!t.ended)
            continue;
        const Status s = m_database.execute(QStringLiteral("update DT_KEPZSZAK set MEGSZDAT=:Datum where INTEZM_ID=:IntId and OKJ_ID=:Okj"),
                                            {{QStringLiteral("Datum"), date(endDate)},
                                             {QStringLiteral("IntId"), inst.id},
                                             {QStringLiteral("Okj"), t.qualification}});
        if (!s)
            return s;
    }
    return Status::ok();
}

// Writes count DT_AVB rows, plus a second row for each replaced asset, together with their
// DT_AVBOKJ rows. It returns only the original assets. sites and trades must not be empty, since
// they are indexed modulo their size.
Result<QList<P1DemoData::Asset>> P1DemoData::writeAssets(const Institution &inst, int count, bool showcase, const QList<Site> &sites,
                                                         const QList<Trade> &trades, const QDate &projectStart,
                                                         const QDate &lastActivation, const QDate &targetEnd)
{
    const int kinds = int(std::size(assetKinds));
    // For both contract years this is 657 − 20 = 637 days, so each activation falls between 20
    // days after the start and one day before the last activation.
    const int activationSpan = std::max(1, int(projectStart.daysTo(lastActivation)) - 20);
    // The showcase is still being inspected: its last tenth is unchecked; so is the last
    // asset of every odd institution.
    // Beyond the hand-made institutions (the first 20) the inspections stand at every stage,
    // so that the summaries over every institution have all three kinds: by ID one in three
    // is fully inspected (nothing missing or left), one in three not begun (no asset seen).
    const bool generated = !showcase && inst.id > kHandMadeInstitutions;
    const bool fullyInspected = generated && inst.id % 3 == 0;
    const bool notBegun = generated && inst.id % 3 == 1;
    // The showcase leaves a tenth of its assets unchecked, but at least two: 40 assets give 4 and
    // 12 assets give 2. The unchecked assets are the last indices.
    const int unchecked = showcase ? std::max(2, count / 10)
                          : fullyInspected ? 0
                          : notBegun        ? count
                                            : (inst.id % 2 == 1 ? 1 : 0);
    // Trades of assets are not kept for 2005 contracts.
    const bool withTrades = !inst.is2005;
    QList<Asset> assets;
    for (int i = 0; i < count; ++i) {
        // The kind, the site and the trade each rotate with the asset index.
        const AssetKind &kind = assetKinds[(i + inst.id) % kinds];
        const Site &site = sites.at(i % sites.size());
        const Trade &trade = trades.at(i % trades.size());
        int reason = showcase ? showcaseShortage(i) : 0;
        // Partly inspected institutions that are not the showcase get one shortage, at asset 3,
        // and only when they have more than three assets.
        if (!showcase && i == 3 && !fullyInspected && !notBegun)
            reason = inst.id % 2 == 0 ? shortage::notViewable : shortage::notReplaced;
        // An asset with a shortage is never counted as unchecked, so it keeps its reason even
        // among the last indices.
        const bool isUnchecked = reason == 0 && i >= count - unchecked;
        const bool composite = reason == shortage::composite;
        // Composites hold 4 pieces. Indices with i % 7 == 5 hold 2 + i % 4 pieces, e.g. 3 for
        // asset 5, 2 for asset 12 and 5 for asset 19; all others hold one piece.
        const int quantity = composite ? 4 : (i % 7 == 5 ? 2 + i % 4 : 1);
        const double value = double(kind.value) * quantity;
        const bool partlyAccepted = i % 9 == 4;
        // Every ninth asset, starting at index 4, is accepted at 80 % of its gross value, rounded
        // to forints.
        const double accepted = partlyAccepted ? double(roundFt(value * 0.8)) : value;
        // (i × 37) modulo the span spreads the activation dates over the project.
        const QDate activation = projectStart.addDays(20 + (i * 37) % activationSpan);
        // A composite counts as found because only one of its pieces is missing; any other
        // shortage means not found.
        const bool found = !isUnchecked && (reason == 0 || composite);
        const bool idle = found && i % 17 == 8;
        // Moved assets are taken only from found assets that are in use: in the showcase those
        // with i % 19 == 7, elsewhere asset 1 of institutions whose ID is divisible by 3.
        const bool moved = found && !idle && (showcase ? i % 19 == 7 : (i == 1 && inst.id % 3 == 0));
        const bool servesEndedTrade = withTrades && trade.ended;
        // Key "007" and asset 0 give receipt "AB007/00001"; the shortage document number is
        // unpadded, "007/1".
        const QString receipt = QStringLiteral("AB%1/%2").arg(inst.key).arg(i + 1, 5, 10, QLatin1Char('0'));
        const QString number = QStringLiteral("%1/%2").arg(inst.key).arg(i + 1); // of shortage documents

        // Exactly one of FOKSZLA1, FOKSZLA5 and FOKSZLAMAS is 1. A moved asset gets either a
        // permission flag (odd index) or a permission date (even index), never both.
        QVariantMap row{
            {QStringLiteral("INTEZM_ID"), inst.id},
            {QStringLiteral("DT_BERHELY_ID"), site.id},
            {QStringLiteral("AVBSZAM"), receipt},
            {QStringLiteral("ESZKOZNEV"), QString::fromUtf8(kind.name)},
            {QStringLiteral("TIPUS"), QString::fromUtf8(kind.type)},
            {QStringLiteral("GYSZAM"), QStringLiteral("SN%1").arg(100000 + inst.id * 1000 + i * 37)},
            {QStringLiteral("LELTSZAM"), QStringLiteral("L-%1-%2").arg(inst.key).arg(i + 1, 5, 10, QLatin1Char('0'))},
            {QStringLiteral("BRERTEK"), value},
            {QStringLiteral("TELJFIGY"), partlyAccepted ? 0 : 1},
            {QStringLiteral("TELJFIGYERTEK"), accepted},
            {QStringLiteral("FOKSZLA1"), kind.value >= 200000 ? 1 : 0},
            {QStringLiteral("FOKSZLA5"), kind.value < 200000 && i % 23 != 11 ? 1 : 0},
            {QStringLiteral("FOKSZLAMAS"), kind.value < 200000 && i % 23 == 11 ? 1 : 0},
            {QStringLiteral("ESZKMENNY1DB"), quantity == 1 ? 1 : 0},
            {QStringLiteral("MENNYISEG"), quantity},
            {QStringLiteral("MEGJEGYZES"), quantity > 1 ? QVariant(QStringLiteral("%1db egy bizonylaton").arg(quantity)) : QVariant()},
            {QStringLiteral("AKTIVALASDAT"), date(activation)},
            {QStringLiteral("ELTELT5EV"), 0},
            {QStringLiteral("ELOTALALT"), found ? 1 : 0},
            {QStringLiteral("HASZNALATBAN"), found && !idle ? 1 : 0},
            {QStringLiteral("SZMCSOP_ID"), trade.group},
            {QStringLiteral("ELTHELYSZVIFIZ"), 0},
            {QStringLiteral("NSZFIENGEDELY"), moved && i % 2 == 1 ? 1 : 0},
            {QStringLiteral("HIANYVIFIZ"), 0},
            {QStringLiteral("POTLO"), 0},
            {QStringLiteral("ESZKBEMUT"), found ? 1 : 0},
        };
        // Only found assets get an identification and a location; idle ones also skip condition
        // and use. Unchecked assets get no location columns at all, while checked assets that were
        // not found keep the declared site's address.
        if (found) {
            row.insert(QStringLiteral("ESZKBEAZ_ID"), i % 5 == 2 ? 2 : defaultIdentification);
            if (!idle) {
                row.insert(QStringLiteral("DT_MUSZAKIALL_ID"), i % 29 == 13 ? code::conditionUnusable
                                                               : i % 11 == 7  ? code::conditionDefault + 1
                                                                              : code::conditionDefault);
                row.insert(QStringLiteral("DT_SZKHASZN_ID"), servesEndedTrade ? code::targetEnded
                                                             : i % 13 == 9    ? code::usedPartly
                                                                              : code::usedAsIntended);
                // FELROHATO is set only on assets that are in use and serve an ended trade.
                if (servesEndedTrade) {
                    row.insert(QStringLiteral("FELROHATO"), 1);
                    row.insert(QStringLiteral("FELROHATODAT"), date(targetEnd));
                }
            }
            // A moved asset keeps the site's postal code and town but gets a different street
            // address.
            const QString address = moved ? QStringLiteral("Rákóczi út %1.").arg(10 + i % 40) : site.address;
            row.insert(QStringLiteral("BHIRSZ"), site.postalCode);
            row.insert(QStringLiteral("BHVAROS"), site.town);
            row.insert(QStringLiteral("BHCIM"), address);
            row.insert(QStringLiteral("PONTOSBERHELY"), i % 3 == 0 ? QStringLiteral("%1. tanterem").arg(101 + i % 12)
                                                                   : QStringLiteral("Tanműhely %1").arg(1 + i % 4));
            if (moved && i % 2 == 0)
                row.insert(QStringLiteral("NSZFIENGDAT"), date(activation.addDays(90)));
        } else if (!isUnchecked) {
            // Not found: the location stays the declared site's.
            row.insert(QStringLiteral("BHIRSZ"), site.postalCode);
            row.insert(QStringLiteral("BHVAROS"), site.town);
            row.insert(QStringLiteral("BHCIM"), site.address);
        }
        // Every shortage row is dated 180 days after activation. A composite reports one piece at
        // one piece's value; any other reason reports the whole quantity and value.
        if (reason > 0) {
            const QDate documentDate = activation.addDays(180);
            row.insert(QStringLiteral("ESZKHIANY_ID"), reason);
            row.insert(QStringLiteral("HIANYMENNYISEG"), composite ? 1 : quantity);
            row.insert(QStringLiteral("HIANYBRERTEK"), composite ? double(kind.value) : value);
            row.insert(QStringLiteral("POTLASDATUM"), date(documentDate));
            switch (reason) {
            case shortage::notReplaced:
                row.insert(QStringLiteral("POTLASBIZSZAM"), QStringLiteral("SELEJT-") + number);
                row.insert(QStringLiteral("POTLASMEGJ"), QStringLiteral("Selejtezési jegyzőkönyv alapján kivezetve."));
                break;
            case shortage::atExternalSite:
                row.insert(QStringLiteral("POTLASBIZSZAM"), QStringLiteral("KIAD-") + number);
                row.insert(QStringLiteral("POTLASMEGJ"), QStringLiteral("Együttműködő gyakorlati képzőhelyen használják."));
                break;
            case shortage::underRepair:
                row.insert(QStringLiteral("POTLASBIZSZAM"), QStringLiteral("JAV-") + number);
                break;
            case shortage::handedOver:
                row.insert(QStringLiteral("POTLASBIZSZAM"), QStringLiteral("HASZN-") + number);
                row.insert(QStringLiteral("POTLASHASZNALO"), QStringLiteral("Városi Művelődési Központ"));
                break;
            case shortage::sold:
                row.insert(QStringLiteral("POTLASENGSZAM"), QStringLiteral("ENG-") + number);
                row.insert(QStringLiteral("POTLASBIZSZAM"), QStringLiteral("SZ-") + number);
                // One sale was paid back to the supervising institute, the other is to be repaid.
                if (i == 15) {
                    // Index 15 is the showcase's first sale; 30 % of its value is paid 20 days
                    // after the document. The other sale gets HIANYVIFIZ instead.
                    row.insert(QStringLiteral("POTLASBEFIZ"), double(roundFt(value * 0.3)));
                    row.insert(QStringLiteral("POTLASBEFIZDATUM"), date(documentDate.addDays(20)));
                } else {
                    row.insert(QStringLiteral("HIANYVIFIZ"), 1);
                }
                break;
            case shortage::notViewable:
                row.insert(QStringLiteral("POTLASMEGJ"), QStringLiteral("Az ellenőrzés napján az eszköz nem volt bemutatható."));
                break;
            case shortage::composite:
                row.insert(QStringLiteral("POTLASENGSZAM"), QStringLiteral("IG-%1/1, IG-%1/2").arg(inst.key));
                row.insert(QStringLiteral("POTLASMEGJ"), QStringLiteral("Egy darab selejtezve, a többi előtalálva."));
                break;
            // A replaced asset gets its document number later, from the update that links it to
            // its replacement.
            default:
                break;
            }
        }
        auto id = m_database.insert(QStringLiteral("DT_AVB"), row);
        if (!id)
            return id.error();
        const int assetId = int(*id);
        // The value kept is the gross value of the whole quantity, which writeDeviations reuses
        // for the invoice row.
        assets << Asset{assetId, receipt, QString::fromUtf8(kind.name), value};

        // Contracts of 2005 get no DT_AVBOKJ rows. Otherwise every sixth asset also serves the
        // next trade, provided neither trade has ended; the size check keeps the second trade
        // different from the first.
        QList<Trade> assetTrades;
        if (withTrades) {
            assetTrades << trade;
            if (i % 6 == 0 && !trade.ended && trades.size() > 1 && !trades.at((i + 1) % trades.size()).ended)
                assetTrades << trades.at((i + 1) % trades.size());
        }
        // A lambda, so the replacement row receives the same trade rows as the asset it replaces.
        auto writeTrades = [&](int forAsset) -> Status {
            for (const Trade &t : assetTrades) {
                // SZFP contracts cannot choose a qualification: their rows name the group.
                const bool byGroup = inst.isSzfp || t.qualification.isEmpty();
                const Status s = m_database.insert(QStringLiteral("DT_AVBOKJ"),
                                                   {{QStringLiteral("INTEZM_ID"), inst.id},
                                                    {QStringLiteral("DT_AVB_ID"), forAsset},
                                                    {QStringLiteral("OKJ_ID"), byGroup ? QVariant() : QVariant(t.qualification)},
                                                    {QStringLiteral("SZMCSOP_ID"), t.group},
                                                    {QStringLiteral("SZAKMANEV"), t.name}})
                                         .status();
                if (!s)
                    return s;
            }
            return Status::ok();
        };
        if (Status s = writeTrades(assetId); !s)
            return s.error();

        // The replacement has to be inserted first, because its new ID is written into the
        // replaced row's POTLOAVB_ID. Marking it POTLO = 1 keeps it out of the sums in
        // writeMasterData.
        if (reason == shortage::replaced) {
            // The replacement takes the replaced asset's site, booking, value and activation,
            // and has been inspected since.
            QVariantMap replacement = row;
            // These columns describe the shortage of the replaced asset and must not be copied
            // onto its successor.
            for (const char *column : {"ESZKHIANY_ID", "HIANYMENNYISEG", "HIANYBRERTEK", "POTLASDATUM", "MEGJEGYZES"})
                replacement.remove(QString::fromLatin1(column));
            replacement.insert(QStringLiteral("AVBSZAM"), receipt + QStringLiteral("P"));
            replacement.insert(QStringLiteral("TIPUS"), QString::fromUtf8(kind.type) + QStringLiteral(" (új típus)"));
            replacement.insert(QStringLiteral("GYSZAM"), QStringLiteral("SN%1P").arg(100000 + inst.id * 1000 + i * 37));
            replacement.insert(QStringLiteral("POTLO"), 1);
            replacement.insert(QStringLiteral("TELJFIGY"), 1);
            replacement.insert(QStringLiteral("TELJFIGYERTEK"), value);
            replacement.insert(QStringLiteral("ELOTALALT"), 1);
            replacement.insert(QStringLiteral("HASZNALATBAN"), 1);
            replacement.insert(QStringLiteral("ESZKBEMUT"), 1);
            replacement.insert(QStringLiteral("ESZKBEAZ_ID"), defaultIdentification);
            replacement.insert(QStringLiteral("DT_MUSZAKIALL_ID"), code::conditionDefault);
            replacement.insert(QStringLiteral("DT_SZKHASZN_ID"), code::usedAsIntended);
            replacement.insert(QStringLiteral("HIANYMENNYISEG"), 0);
            replacement.insert(QStringLiteral("HIANYBRERTEK"), 0.0);
            replacement.insert(QStringLiteral("PONTOSBERHELY"), QStringLiteral("Tanműhely 1"));
            // The replacement inherits the site location written for the unfound original.
            auto replacementId = m_database.insert(QStringLiteral("DT_AVB"), replacement);
            if (!replacementId)
                return replacementId.error();
            if (Status s = writeTrades(int(*replacementId)); !s)
                return s.error();
            const Status linked = m_database.execute(
                QStringLiteral("update DT_AVB set POTLOAVB_ID=:Potlo, POTLASBIZSZAM=:Bizonylat where ID=:Id"),
                {{QStringLiteral("Potlo"), *replacementId},
                 {QStringLiteral("Bizonylat"), QStringLiteral("POT-") + number},
                 {QStringLiteral("Id"), assetId}});
            if (!linked)
                return linked.error();
        }
    }
    return assets;
}

Status P1DemoData::writeDeviations(const Institution &inst, const QList<Asset> &assets, const QList<Site> &sites)
{
    // With no assets there are no receipts to refer to, so nothing is written.
    if (assets.isEmpty())
        return Status::ok();
    // Receipts are chosen by index modulo the asset count, so with few assets several lists can
    // name the same receipt.
    auto receipt = [&](int index) { return assets.at(index % assets.size()).receipt; };
    const Asset &invoiced = assets.at(3 % assets.size());
    // Uses the second site when there is one, otherwise the first.
    const Site &laterSite = sites.at(sites.size() > 1 ? 1 : 0);
    // The address is written as postal code, space, town, comma, street address.
    const QString laterAddress = laterSite.postalCode + QLatin1Char(' ') + laterSite.town + QStringLiteral(", ") + laterSite.address;
    // A receipt listed as missing its asset card (DT_AVBKIALL) is not also listed as
    // deviating from it (DT_AVBELT3).
    const QList<std::pair<const char *, QVariantMap>> rows{
        {"DT_AVBELT", {{QStringLiteral("AVBSZAM"), receipt(1)}, {QStringLiteral("DT_AVBELTOK_ID"), 501}}},
        {"DT_AVBELT", {{QStringLiteral("AVBSZAM"), receipt(4)}, {QStringLiteral("DT_AVBELTOK_ID"), 502}}},
        {"DT_AVBELT2", {{QStringLiteral("AVBSZAM"), receipt(2)}, {QStringLiteral("DT_AVBELTOK2"), bits(CodeGroup::ReceiptContentDeviation, {701, 704})}}},
        {"DT_AVBELT2", {{QStringLiteral("AVBSZAM"), receipt(7)}, {QStringLiteral("DT_AVBELTOK2"), bits(CodeGroup::ReceiptContentDeviation, {705})}}},
        {"DT_AVBELT3", {{QStringLiteral("AVBSZAM"), receipt(3)}, {QStringLiteral("DT_AVBELTOK3"), bits(CodeGroup::AssetCardDeviation, {901, 902})}}},
        {"DT_AVBKIALL", {{QStringLiteral("AVBSZAM"), receipt(5)}}},
        {"DT_HASZNALT", {{QStringLiteral("AVBSZAM"), receipt(8)}}},
        {"DT_HASZNALT", {{QStringLiteral("AVBSZAM"), receipt(9)}}},
        {"DT_SZLAELT", {{QStringLiteral("SZLASZAM"), QStringLiteral("SZ-2009/00412")},
                        {QStringLiteral("SZALLITONEV"), QStringLiteral("Gépker Kft.")},
                        {QStringLiteral("BRERTEK"), 2450000.0},
                        {QStringLiteral("DT_AVBELTOK_ID"), 601}}},
        {"DT_SZLAELT2", {{QStringLiteral("SZLASZAM"), QStringLiteral("SZ-2009/00587")},
                         {QStringLiteral("AVBSZAM"), invoiced.receipt},
                         {QStringLiteral("ESZKOZNEV"), invoiced.name + QStringLiteral(" (a számlán más típusszámmal)")},
                         {QStringLiteral("BRERTEK"), invoiced.value + 12000}}},
        {"DT_SZLAELT3", {{QStringLiteral("SZLASZAM"), QStringLiteral("SZ-2009/00633")},
                         {QStringLiteral("SZALLITONEV"), QStringLiteral("Irodatechnika Zrt.")},
                         {QStringLiteral("BRERTEK"), 264000.0},
                         {QStringLiteral("DT_SZLAELT"), bits(CodeGroup::InvoiceDeviation, {602, 605})}}},
        {"DT_SZERZVALT", {{QStringLiteral("MEGNEVEZES"), QStringLiteral("Beruházás helyszíne")},
                          {QStringLiteral("ADAT"), laterAddress},
                          {QStringLiteral("IRASBERT"), 1}}},
        {"DT_SZERZVALT", {{QStringLiteral("MEGNEVEZES"), QStringLiteral("Projekt befejezésének időpontja")},
                          {QStringLiteral("ADAT"), inst.is2005 ? QStringLiteral("2007.08.31") : QStringLiteral("2010.08.31")},
                          {QStringLiteral("IRASBERT"), 0}}},
    };
    // Rows are inserted in list order, and each one gets the institution's ID added before
    // insertion.
    for (const auto &[table, values] : rows) {
        QVariantMap row = values;
        row.insert(QStringLiteral("INTEZM_ID"), inst.id);
        if (Status s = m_database.insert(QString::fromLatin1(table), row).status(); !s)
            return s;
    }
    return Status::ok();
}

Status P1DemoData::writeMasterData(const Institution &inst, int ordinal, bool showcase, const QDate &projectStart,
                                   const QDate &projectEnd, qint64 supportedHeadcount, bool targetEnded)
{
    // Both sums stay 0 if the query returns no row.
    double purchased = 0;
    double acceptedAssets = 0;
    {
        // Replacement rows (POTLO = 1) are left out, so a replaced asset is counted once.
        auto q = m_database.query(QStringLiteral("select coalesce(sum(BRERTEK), 0), coalesce(sum(TELJFIGYERTEK), 0) from DT_AVB "
                                                 "where INTEZM_ID=:IntId and POTLO=0"),
                                  {{QStringLiteral("IntId"), inst.id}});
        if (!q)
            return q.status();
        QSqlQuery sums = std::move(q).value();
        if (sums.next()) {
            purchased = sums.value(0).toDouble();
            acceptedAssets = sums.value(1).toDouble();
        }
    }
    // Purchased = accepted support + own contribution; the committed contribution is the
    // part of the accepted assets the support does not cover.
    const qint64 support = roundFt(acceptedAssets * (inst.is2008 ? 0.75 : 0.6));
    // Support is 75 % of the accepted value for 2008 contracts and 60 % otherwise. For a 2008
    // contract with 1200000 purchased and 1000000 accepted: support is 750000, own contribution
    // 450000 and committed contribution 250000.
    const qint64 ownContribution = roundFt(purchased) - support;
    const qint64 committed = roundFt(acceptedAssets) - support;

    // DT_TAMARANY is the support rate as a percentage with two decimals, e.g. 750000 × 10000 /
    // 1000000 = 7500, stored as 75. It is null when nothing was accepted. The per-head amount is
    // filled only for 2005 contracts with a non-zero headcount.
    QVariantMap v{
        {QStringLiteral("NYTSZAM4"), QStringLiteral("NYT-DT-%1").arg(inst.key)},
        {QStringLiteral("PROJK4"), date(projectStart)},
        {QStringLiteral("PROJV4"), date(projectEnd)},
        {QStringLiteral("PALYBANYUJTDAT"), date(projectStart.addDays(-120))},
        {QStringLiteral("DT_UTAKTIVDAT"), date(projectEnd.addDays(-10))},
        {QStringLiteral("DT_BESZERZESZKERTEK"), double(roundFt(purchased))},
        {QStringLiteral("DT_ELFOGESZKERTEK"), double(roundFt(acceptedAssets))},
        {QStringLiteral("DT_ELFOGOSSZ"), double(support)},
        {QStringLiteral("DT_ELFHATOTAMOSSZ"), double(support)},
        {QStringLiteral("DT_ONRESZOSSZ"), double(ownContribution)},
        {QStringLiteral("DT_SZERZONRESZOSSZ"), double(committed)},
        {QStringLiteral("DT_TAMARANY"), acceptedAssets != 0 ? QVariant(std::nearbyint(double(support) * 10000 / acceptedAssets) / 100) : QVariant()},
        {QStringLiteral("DT_TAMTANLETSZ"), supportedHeadcount},
        {QStringLiteral("DT_ELLFAJLTAM"), inst.is2005 && supportedHeadcount != 0
                                              ? QVariant(std::nearbyint(double(support) / double(supportedHeadcount)))
                                              : QVariant()},
        {QStringLiteral("DT_MAXTAMFO"), inst.maxSupport},
        {QStringLiteral("DT_TAMIRANY_ID"), inst.is2005 ? code::directionTradeGroup : code::directionTrade},
        {QStringLiteral("DT_AFAVT_ID"), codeId(CodeGroup::VatTreatment, inst.business ? 1 : 2)},
        {QStringLiteral("VOLTESZR4"), 0},
        {QStringLiteral("VOLTVAL4"), 0},
        {QStringLiteral("VOLTTMOD4"), 0},
        // The statement: the showcase answered "no" wherever a deviation list exists.
        {QStringLiteral("DT_AVBEGYEZ"), showcase ? 0 : 1},
        {QStringLiteral("DT_AVBEGYEZ2"), showcase ? 0 : 1},
        {QStringLiteral("DT_AVBEGYEZ3"), showcase ? 0 : 1},
        {QStringLiteral("DT_AVBKIALL"), showcase ? 0 : 1},
        {QStringLiteral("DT_SZLAEGYEZ"), showcase ? 0 : 1},
        {QStringLiteral("DT_SZLAEGYEZ2"), showcase ? 0 : 1},
        {QStringLiteral("DT_SZLAEGYEZ3"), showcase ? 0 : 1},
        {QStringLiteral("DT_ESZKBESMEGF"), showcase ? 0 : 1},
        {QStringLiteral("DT_ESZKBESELT"), showcase ? bits(CodeGroup::ClassificationReason, {801, 803}) : 0},
        {QStringLiteral("DT_VANELKNYILV"), 1},
        {QStringLiteral("DT_ELKNYILVMOD_ID"), showcase ? 1002 : 1001},
        {QStringLiteral("DT_TOKETART"), inst.bookkeeping == 2 ? 1 : 0},
        {QStringLiteral("DT_LEKOTTART"), inst.bookkeeping == 2 ? 1 : 0},
        {QStringLiteral("DT_LEKOTTART2"), inst.bookkeeping == 2 ? 1 : 0},
        {QStringLiteral("DT_VOLTSZERZVALT"), showcase ? 1 : 0},
        {QStringLiteral("DT_VOLTKARB"), 1},
        {QStringLiteral("DT_VOLTKARB2"), showcase ? 0 : 1},
        {QStringLiteral("DT_VOLTKARB_ID"), showcase ? QVariant(1101) : QVariant()},
        {QStringLiteral("DT_VOLTKOZTART"), 0},
        {QStringLiteral("DT_FKVATVEZ"), 1},
        {QStringLiteral("DT_FKV1"), 1},
        {QStringLiteral("DT_MINDUJ"), showcase ? 0 : 1},
        // An ended support target and training in every direction exclude each other.
        {QStringLiteral("DT_FOLYIKTAMCELKEPZ"), targetEnded ? 0 : 1},
    };
    // The insurance question is not asked for contracts of 2008.
    if (!inst.is2008) {
        v.insert(QStringLiteral("DT_ESZKBIZT"), showcase ? 0 : 1);
        v.insert(QStringLiteral("DT_ESZKBIZT_ID"), showcase ? QVariant(code::generalPropertyInsurance) : QVariant());
    }
    // Procurement: the showcase ran a partly centralised procedure with Part IV
    // invitations; the others take turns among the remaining answers.
    const int procurement = showcase ? 0 : 1 + ordinal % 3;
    // Institutions other than the showcase cycle by ordinal: ordinal 1 takes answer 2, ordinal 2
    // takes answer 3, ordinal 3 takes answer 1 (no procurement), and so on.
    if (procurement == 1) {
        v.insert(QStringLiteral("DT_VOLTKOZBESZ"), 0);
        v.insert(QStringLiteral("DT_NEMVKOZBOK_ID"), codeId(CodeGroup::NoProcurementReason, 1));
    } else {
        v.insert(QStringLiteral("DT_VOLTKOZBESZ"), 1);
        if (procurement == 0) {
            v.insert(QStringLiteral("DT_KOZBTIP_ID"), code::partlyCentralised);
            v.insert(QStringLiteral("DT_KOZBTV_ID"), code::actPartFour);
            v.insert(QStringLiteral("DT_KOZBTVDB"), 3);
            v.insert(QStringLiteral("DT_KOZBTV4_ID"), codeId(CodeGroup::PartFourProcedure, 2));
            for (const char *c : {"DT_KOZBSZTE", "DT_KOZBIRODA", "DT_KOZBBUTOR"})
                v.insert(QString::fromLatin1(c), 1);
            const QList<std::pair<const char *, int>> bands{{"DT_KOZB15M", 2}, {"DT_KOZB15MF", 1}, {"DT_KOZB45M", 0},
                                                            {"DT_KOZB45MF", 0}, {"DT_KOZB12M", 1}, {"DT_KOZB12MF", 0}};
            for (const auto &[c, n] : bands)
                v.insert(QString::fromLatin1(c), n);
        } else if (procurement == 2) {
            v.insert(QStringLiteral("DT_KOZBTIP_ID"), code::centralised);
            v.insert(QStringLiteral("DT_KOZBSZTE"), 1);
            v.insert(QStringLiteral("DT_KOZBIRODA"), 1);
        } else {
            v.insert(QStringLiteral("DT_KOZBTIP_ID"), code::notCentralised);
            v.insert(QStringLiteral("DT_NVKOZBTIP_ID"), codeId(CodeGroup::NotCentralisedReason, 1));
            v.insert(QStringLiteral("DT_KOZBTV_ID"), codeId(CodeGroup::ProcurementActPart, 2));
            v.insert(QStringLiteral("DT_KOZBTVDB"), 1);
        }
    }
    // The showcase's partial report has a fixed date and uses the institution's town as its place.
    if (showcase) {
        v.insert(QStringLiteral("RESZHELLDAT1"), date(QDate(2011, 2, 15)));
        v.insert(QStringLiteral("RESZHELY1"), inst.town);
        v.insert(QStringLiteral("ELTEROKA4"), QStringLiteral("Az ellenőrzés során két eszköz leltári számát a kartonok alapján javítottuk."));
    }

    // Each map key becomes "KEY=:KEY" in the map's sorted key order, so every key must be both a
    // valid INTEZM column and a valid bind name.
    QStringList assignments;
    for (auto it = v.constBegin(); it != v.constEnd(); ++it)
        assignments << QStringLiteral("%1=:%1").arg(it.key());
    // The ID is added only after the assignments are built, so it appears only in the where
    // clause.
    v.insert(QStringLiteral("IntezmId"), inst.id);
    return m_database.execute(QStringLiteral("update INTEZM set %1 where ID=:IntezmId").arg(assignments.join(QStringLiteral(", "))), v);
}

} // namespace zorvat::p1
