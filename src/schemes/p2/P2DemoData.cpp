#include "P2DemoData.h"

#include "P2Mode.h"
#include "P2Recalculation.h"
#include "P2ReferenceData.h"
#include "P2SettlementLines.h"
#include "P2StatementDemoData.h"
#include "S2Ktg.h"
#include "S2Megall.h"

#include <core/Formats.h>
#include <core/UserDialogs.h>
#include <db/Database.h>
#include <db/NextId.h>

#include <QDate>
#include <QSqlQuery>

namespace zorvat::p2 {

namespace {

// The literals in this file hold accented text, so they are read as UTF-8.
QString s(const char *text) { return QString::fromUtf8(text); }

// The 2.3 mode always gets the single goal MIN, whatever the contract. In mode 1 the contract
// prefix picks the goals: "SZFP-12" gives A1, A2, A3, and an unmatched contract gives A1, A21.
QStringList goalsOf(const P2Mode &mode, const QString &contract)
{
    if (mode.isProgram23())
        return {QStringLiteral("MIN")};
    if (contract.startsWith(QLatin1String("SZFP")))
        return {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")};
    if (contract.startsWith(QLatin1String("OTV")))
        return {QStringLiteral("OTV")};
    if (contract.startsWith(QLatin1String("MOB")))
        return {QStringLiteral("MOB")};
    return {QStringLiteral("A1"), QStringLiteral("A21")};
}

// Looks the area up in the reference areas and returns 0 when it is not listed.
int firstLineOf(const QString &area)
{
    for (const DevelopmentArea &a : referenceAreas())
        if (a.id == area)
            return a.firstLine;
    return 0;
}

} // namespace

// Worked numbers: in mode 1, institution 7 gives 7 % 3 = 1, so Four. In mode 2 it gives 7 / 2 = 3
// and 3 % 3 = 0, so All.
P2DemoData::Checked P2DemoData::checkedLines(int institutionId, bool program23)
{
    // Every pattern occurs among the hand-made institutions of both modes.
    const int pattern = program23 ? institutionId / 2 % 3 : institutionId % 3;
    return pattern == 0 ? Checked::All : pattern == 1 ? Checked::Four : Checked::None;
}

Status P2DemoData::write()
{
    // Every delete and insert below runs under this guard; an early return skips commit(), so only
    // a full run is committed.
    db::TransactionGuard guard(m_database);
    if (!guard)
        return guard.status();
    for (const char *table : {"P21_EBEV", "P22_EBEV", "P21_MEGALL", "P22_MEGALL", "P21_PROJ", "P22_PROJ", "P2_PNR",
                              "P2_SZEMKTG", "P2_DOLKTG"})
        if (Status st = m_database.execute(QStringLiteral("delete from %1").arg(QLatin1String(table))); !st)
            return st;
    for (const QString &table : P2StatementDemoData::tables())
        if (Status st = m_database.execute(QStringLiteral("delete from %1").arg(table)); !st)
            return st;
    if (Status st = writeReferenceRows(m_database); !st)
        return st;

    // Element 3 is Program #2 (2.3); 1, 2 and 4 are Program #2 (the main window's rule).
    Result<QSqlQuery> tasks = m_database.query(
        QStringLiteral("select distinct F.INTEZM_ID, case when F.FLELEM_ID=3 then 1 else 0 end as MODE23, I.SZERZSZ2 "
                       "from FELADAT F join INTEZM I on I.ID=F.INTEZM_ID "
                       "where F.FLTIPUS_ID=2 and F.FLELEM_ID<5 order by F.INTEZM_ID, MODE23"));
    if (!tasks)
        return tasks.status();
    struct Entry {
        int id;
        bool program23;
        QString contract;
    };
    // The rows are copied out and the query finished before any write, so no result set stays open
    // while the inserts run on the same database.
    QList<Entry> institutions;
    while (tasks.value().next())
        institutions.append({tasks.value().value(0).toInt(), tasks.value().value(1).toInt() == 1,
                             tasks.value().value(2).toString()});
    tasks.value().finish();
    // The query orders by INTEZM_ID and then MODE23, so an institution with both tasks comes twice
    // in a row, mode 1 first. previous detects the first entry of each institution.
    int previous = -1;
    for (const Entry &e : institutions) {
        if (e.id != previous) {
            // Partners are shared by both schemes: written once per institution.
            m_personPartners.clear();
            m_invoicePartners.clear();
            const QList<std::tuple<const char *, const char *, const char *, const char *>> partners{
                {"Kiss Anna", "Debrecen", "S", "12345678-1-09"},      {"Nagy Péter", "Szeged", "S", "23456789-1-06"},
                {"Tóth Éva", "Pécs", "S", "34567890-1-02"},           {"Papír-Írószer Bt.", "Budapest", "D", "45678901-2-41"},
                {"Oktatás-Szerviz Kft.", "Győr", "D", "56789012-2-08"}, {"Utazási Iroda Zrt.", "Miskolc", "D", "67890123-2-05"},
                {"Rögzítésre vár Kft.", "Eger", "E", "78901234-2-10"},
            };
            // n numbers the partners from 0. IRSZ is 1000 + 1111·(n % 8), so n = 3 gives 4333.
            // Every third partner (n = 0, 3, 6) gets an FKNYTSZAM.
            int n = 0;
            for (const auto &[name, town, type, tax] : partners) {
                auto id = m_database.insert(QStringLiteral("P2_PNR"),
                                            {{QStringLiteral("INTEZM_ID"), e.id},
                                             {QStringLiteral("NEV"), s(name)},
                                             {QStringLiteral("VAROS"), s(town)},
                                             {QStringLiteral("IRSZ"), QStringLiteral("%1").arg(1000 + 1111 * (n % 8))},
                                             {QStringLiteral("CIM"), QStringLiteral("Fő utca %1.").arg(n + 1)},
                                             {QStringLiteral("ADOSZAM"), QString::fromLatin1(tax).left(11)},
                                             {QStringLiteral("FKNYTSZAM"), n % 3 == 0 ? QVariant(QStringLiteral("FK-%1").arg(100 + n)) : QVariant()},
                                             {QStringLiteral("TIPUS"), QString::fromLatin1(type)}});
                if (!id)
                    return id.status();
                // S partners feed the person list and D partners the invoice list. The E partner
                // is written but kept in neither, so writeArea never picks it.
                if (QLatin1String(type) == QLatin1String("S"))
                    m_personPartners << *id;
                else if (QLatin1String(type) == QLatin1String("D"))
                    m_invoicePartners << *id;
                ++n;
            }
            previous = e.id;
        }
        // A 2.3 task gives mode 2 and any other task mode 1, matching the MODE23 column.
        const P2Mode mode(e.program23 ? 2 : 1);
        if (Status st = writeInstitution(mode, e.id, e.contract); !st)
            return st;
        // The inspection columns carry the mode's suffix, so the two modes of one institution fill
        // separate INTEZM columns.
        if (Status st = writeInspection(mode.suffix(), e.id); !st)
            return st;
        if (Status st = P2StatementDemoData::write(m_database, mode, e.id); !st)
            return st;
    }
    return guard.commit();
}

Status P2DemoData::writeInstitution(const P2Mode &mode, int institutionId, const QString &contract)
{
    const QStringList areas = goalsOf(mode, contract);
    for (const QString &area : areas)
        if (Status st = m_database.execute(QStringLiteral("insert into %1 (INTEZM_ID, P2_FTER_ID, KEZDDAT, VEGDAT) "
                                                          "values (:I, :A, :Start, :End)")
                                               .arg(mode.goalsTable()),
                                           {{QStringLiteral("I"), institutionId},
                                            {QStringLiteral("A"), area},
                                            {QStringLiteral("Start"), m_database.dialect().toDatabase(QDate(2009, 9, 1), db::ColumnType::DateTime)},
                                            {QStringLiteral("End"), m_database.dialect().toDatabase(QDate(2010, 8, 31), db::ColumnType::DateTime)}});
            !st)
            return st;
    // The sync gets console dialogs that answer No, so it runs without a user.
    ConsoleDialogs quiet(Answer::No, true);
    if (Status st = syncSettlementLines(m_database, mode, institutionId, quiet); !st)
        return st;
    // ordinal counts the areas from 0 and feeds writeArea's seed.
    int ordinal = 0;
    for (const QString &area : areas)
        if (Status st = writeArea(mode, institutionId, area, firstLineOf(area), ordinal++); !st)
            return st;

    // The own contribution, then every line derived.
    const QVariantMap line89{{QStringLiteral("I"), institutionId}, {QStringLiteral("V"), 150000 + 10000 * (institutionId % 5)}};
    if (Status st = m_database.execute(QStringLiteral("update %1 set ELFOG=:V where INTEZM_ID=:I and P2_EBEVSZOV_ID=89")
                                           .arg(mode.settlementTable()),
                                       line89);
        !st)
        return st;
    if (Status st = recalcSettlement(m_database, mode, institutionId); !st)
        return st;

    // Checked: every line to check, four of them, or none.
    const Checked checked = checkedLines(institutionId, mode.isProgram23());
    // Only lines with SZAMITOTT=0 are candidates, taken in line order; All uses a limit of 1000
    // and Four a limit of 4.
    if (checked != Checked::None)
        if (Status st = m_database.execute(
                QStringLiteral("update %1 set ELLENORZOTT=1 where INTEZM_ID=:I and P2_EBEVSZOV_ID in (select EB.P2_EBEVSZOV_ID from %1 EB "
                               "join P2_EBEVSZOV ESZ on ESZ.ID=EB.P2_EBEVSZOV_ID where EB.INTEZM_ID=:I and ESZ.SZAMITOTT=0 "
                               "order by EB.P2_EBEVSZOV_ID limit %2)")
                    .arg(mode.settlementTable())
                    .arg(checked == Checked::All ? 1000 : 4),
                {{QStringLiteral("I"), institutionId}});
            !st)
            return st;

    // The settlement amounts of the supplementary data; some institutions' accepted use
    // value differs from line 88, so the settlement window has something to say.
    auto total = m_database.scalar(QStringLiteral("select ELLENORZENDO from %1 where INTEZM_ID=:I and P2_EBEVSZOV_ID=88")
                                       .arg(mode.settlementTable()),
                                   {{QStringLiteral("I"), institutionId}});
    auto support = m_database.scalar(QStringLiteral("select ELLENORZENDO from %1 where INTEZM_ID=:I and P2_EBEVSZOV_ID=90")
                                         .arg(mode.settlementTable()),
                                     {{QStringLiteral("I"), institutionId}});
    if (!total || !support)
        return !total ? total.status() : support.status();
    const double use = total->toDouble() + (institutionId % 4 == 3 ? 10000 : 0);
    const double granted = support->toDouble();
    // Own share is use minus granted. The rate is granted as a percentage of use, rounded to 2
    // places, so 300000 of 510000 gives 58.82. A use of 0 stores a null rate instead of dividing
    // by zero.
    const double own = use - granted;
    // Use, granted and own are each written to two mode columns, so both columns of a pair hold
    // the same value.
    return m_database.execute(QStringLiteral("update INTEZM set %1=:Use, %2=:Use, %3=:Granted, %4=:Granted, %5=:Own, %6=:Own, "
                                             "%7=:Rate where ID=:I")
                                  .arg(mode.column(QStringLiteral("P2_BESZERZESZKERTEK2")), mode.column(QStringLiteral("P2_ELFOGESZKERTEK2")),
                                       mode.column(QStringLiteral("P2_ELFOGOSSZ2")), mode.column(QStringLiteral("P2_ELFHATOTAMOSSZ2")),
                                       mode.column(QStringLiteral("P2_ONRESZOSSZ2")), mode.column(QStringLiteral("P2_SZERZONRESZOSSZ2")),
                                       mode.column(QStringLiteral("P2_TAMARANY2"))),
                              {{QStringLiteral("Use"), use},
                               {QStringLiteral("Granted"), granted},
                               {QStringLiteral("Own"), own},
                               {QStringLiteral("Rate"), use == 0 ? QVariant() : QVariant(formats::roundHalfAwayFromZero(granted * 100 / use, 2))},
                               {QStringLiteral("I"), institutionId}});
}

// seed varies the amounts per institution and area; institution 5 with ordinal 2 gives 5·7 + 2·3 =
// 41.
Status P2DemoData::writeArea(const P2Mode &mode, int institutionId, const QString &area, int firstLine, int ordinal)
{
    const int seed = institutionId * 7 + ordinal * 3;
    // Every row gets the institution and area added here, so the value maps below leave them out.
    auto insert = [&](const QString &table, QVariantMap values) {
        values.insert(QStringLiteral("INTEZM_ID"), institutionId);
        values.insert(QStringLiteral("P2_FTER_ID"), area);
        return m_database.insert(table, values).status();
    };
    // Personnel: in full; the wage in part (reason 107); a correction (118).
    const QList<std::tuple<double, double, int, QVariant, const char *>> people{
        {240000 + 10000 * (seed % 5), -1, 201, QVariant(), "Tananyagfejlesztés"},
        {180000, 150000, 203, 107, "Képzési program kidolgozása"},
        {90000, 0, 202, 118, "Szakértői vélemény"},
    };
    int n = 0;
    for (const auto &[wage, acceptedWage, acceptance, reason, task] : people) {
        // The pension contribution is 27% of the wage, rounded, so a wage of 180000 gives 48600.
        const double pension = formats::roundHalfAwayFromZero(wage * 0.27);
        // Partners are taken round-robin. max(1, size) keeps the modulus nonzero when the list is
        // empty, and value() then yields a default ID.
        QVariantMap row{{QStringLiteral("P2_PNR_ID"), m_personPartners.value(n % std::max<qsizetype>(1, m_personPartners.size()))},
                        {QStringLiteral("SZOVEG"), s(task)},
                        {QStringLiteral("MBIZSZERZ"), QStringLiteral("MB-%1/%2-%3").arg(institutionId).arg(firstLine).arg(n + 1)},
                        {QStringLiteral("MBIZKEZD"), m_database.dialect().toDatabase(QDate(2009, 10, 1), db::ColumnType::DateTime)},
                        {QStringLiteral("MBIZVEG"), m_database.dialect().toDatabase(QDate(2010, 5, 31), db::ColumnType::DateTime)},
                        {QStringLiteral("BERKTG"), wage},
                        {QStringLiteral("SZLAKBERKTG_ID"), acceptance},
                        {QStringLiteral("ELFBERKTG"), acceptance == 201 ? wage : acceptedWage},
                        {QStringLiteral("NYUGDIJJ"), pension},
                        {QStringLiteral("ELFNYUGDIJJ"), acceptance == 202 ? 0.0 : pension},
                        {QStringLiteral("SZLAKNYUGDIJJ_ID"), acceptance == 202 ? 202 : 201},
                        {QStringLiteral("P2_MEGALLMOD_ID"), reason}};
        // The remaining personnel acceptance columns all get 201.
        for (const char *c : {"MADOIJ", "EUJ", "UTIKTG", "REPRKTG"})
            row.insert(QStringLiteral("SZLAK%1_ID").arg(QLatin1String(c)), 201);
        if (Status st = insert(QStringLiteral("P2_SZEMKTG"), row); !st)
            return st;
        ++n;
    }
    // Material: in full; one component not accepted (105); a difference under half a forint.
    const bool otv = area == QLatin1String("OTV");
    const QList<std::tuple<const char *, double, double, int, QVariant>> invoices{
        {otv ? "II5" : "IRODASZER", 45000 + 1000 * (seed % 7), -1, 201, QVariant()},
        {otv ? "III1" : "UTAZASI", 62000, 0, 202, 105},
        {"KEPZES", 120000.4, 120000, 203, 106},
    };
    n = 0;
    for (const auto &[component, declared, accepted, acceptance, reason] : invoices) {
        QVariantMap row{{QStringLiteral("P2_PNR_ID"), m_invoicePartners.value(n % std::max<qsizetype>(1, m_invoicePartners.size()))},
                        {QStringLiteral("SZOVEG"), s(otv ? "Verseny lebonyolítása" : "Képzési anyagok beszerzése")},
                        {QStringLiteral("SZLASZAM"), QStringLiteral("SZ-%1/%2-%3").arg(institutionId).arg(firstLine).arg(n + 1)},
                        {QStringLiteral("TELJDAT"), m_database.dialect().toDatabase(QDate(2010, 3, 10 + n), db::ColumnType::DateTime)},
                        {QLatin1String(component), declared},
                        {QStringLiteral("ELF%1").arg(QLatin1String(component)), acceptance == 201 ? declared : accepted},
                        {QStringLiteral("SZLAK%1_ID").arg(QLatin1String(component)), acceptance},
                        {QStringLiteral("P2_MEGALLMOD_ID"), reason}};
        // Every other material column gets full acceptance, so only the invoice's own component
        // carries the tuple's acceptance.
        for (const CostComponent &c : materialCostColumns())
            if (c.column != QLatin1String(component))
                row.insert(c.acceptance(), acceptance::full);
        if (Status st = insert(QStringLiteral("P2_DOLKTG"), row); !st)
            return st;
        ++n;
    }
    // Generated findings are rebuilt from the cost rows just inserted: personnel on the area's
    // first line and material on the next.
    if (Status st = regenerateCostFindings(m_database, CostKind::Personnel, mode, institutionId, firstLine, area); !st)
        return st;
    if (Status st = regenerateCostFindings(m_database, CostKind::Material, mode, institutionId, firstLine + 1, area); !st)
        return st;

    // Hand-made findings: a missing authorisation (109), a note (110), a VAT finding (113
    // or 105) and a correction (118).
    const QList<std::tuple<int, int, const char *, double, bool, const char *>> findings{
        {firstLine + 3, 109, "K-12/2010", -15000, false, "Az utalványozás a bizonylaton nem szerepelt."},
        {firstLine + 3, 110, "", -8000, true, "A teljesítésigazolást utólag sem tudták bemutatni."},
        {firstLine + 2, ordinal % 2 == 0 ? 113 : 105, "E-7/2010", -27000, false, "Az ÁFA visszaigénylése mellett az ÁFA is elszámolásra került."},
        {firstLine + 2, 118, "E-9/2010", 2000, false, "Rögzítési hiba javítása."},
    };
    // Notes get no document number or amount. Other findings record a document amount four times
    // the objected sum, so -15000 gives 60000.
    for (const auto &[line, reason, document, objected, note, why] : findings) {
        QVariantMap values{{QStringLiteral("INTEZM_ID"), institutionId},
                           {QStringLiteral("P2_EBEVSZOV_ID"), line},
                           {QStringLiteral("P2_MEGALLMOD_ID"), reason},
                           {QStringLiteral("FELJEGYZES"), note ? 1 : 0},
                           {QStringLiteral("GEPI"), 0},
                           {QStringLiteral("ELTERESOKA"), s(why)},
                           {QStringLiteral("KIFOGOSSZEG"), objected}};
        if (!note) {
            values.insert(QStringLiteral("BIZSZAM"), s(document));
            values.insert(QStringLiteral("BIZOSSZEG"), std::abs(objected) * 4);
        }
        if (auto id = db::insertWithNextId(m_database, mode.findingsTable(), institutionId, values); !id)
            return id.status();
    }

    // The line amounts: the cost lines as their items, the others round sums; HELL is the
    // findings' total, as the settlement window leaves it.
    auto itemTotal = [&](const QString &table) {
        return m_database.scalar(QStringLiteral("select coalesce(sum(OSSZKTG), 0) from %1 where INTEZM_ID=:I and P2_FTER_ID=:A").arg(table),
                                 {{QStringLiteral("I"), institutionId}, {QStringLiteral("A"), area}});
    };
    auto personnel = itemTotal(QStringLiteral("P2_SZEMKTG"));
    auto material = itemTotal(QStringLiteral("P2_DOLKTG"));
    if (!personnel || !material)
        return !personnel ? personnel.status() : material.status();
    // Worked numbers: the second line is the material total plus 5000, with an ONELL of -5000
    // against it. The third is 350000 + 25000·(seed % 4), so seed 41 gives 375000.
    const QList<std::tuple<int, double, double>> amounts{
        {firstLine, personnel->toDouble(), 0},
        {firstLine + 1, material->toDouble() + 5000, -5000},
        {firstLine + 2, 350000 + 25000 * (seed % 4), 0},
        {firstLine + 3, 60000, 0},
    };
    // HELL is read after both the generated and the hand-made findings exist, so it covers them
    // all. Zero totals and zero corrections are stored as null.
    for (const auto &[line, accepted, correction] : amounts) {
        auto hell = S2Megall::objectedTotal(m_database, mode, institutionId, line);
        if (!hell)
            return hell.status();
        if (Status st = m_database.execute(QStringLiteral("update %1 set ELFOG=:E, ONELL=:O, HELL=:H where INTEZM_ID=:I and P2_EBEVSZOV_ID=:L")
                                               .arg(mode.settlementTable()),
                                           {{QStringLiteral("E"), accepted},
                                            {QStringLiteral("O"), correction == 0 ? QVariant() : QVariant(correction)},
                                            {QStringLiteral("H"), *hell == 0 ? QVariant() : QVariant(*hell)},
                                            {QStringLiteral("I"), institutionId},
                                            {QStringLiteral("L"), line}});
            !st)
            return st;
    }
    return Status::ok();
}

// The flags follow the ID. Odd IDs have remarks; of those, IDs with ID % 4 == 1 also have a reply;
// multiples of 3 are corrected. ID 9 has all three. The change date is set 30 days after the
// inspection only when there are remarks or a correction.
Status P2DemoData::writeInspection(const QString &suffix, int institutionId)
{
    const bool remarks = institutionId % 2 == 1;
    const bool reply = remarks && institutionId % 4 == 1;
    const bool corrected = institutionId % 3 == 0;
    const QDate inspected = QDate(2011, 4, 4).addDays(institutionId % 25);
    const db::Dialect &dialect = m_database.dialect();
    const QVariant dateOfChange = remarks || corrected
        ? dialect.toDatabase(inspected.addDays(30), db::ColumnType::DateTime)
        : QVariant();
    // HELLHELY is copied from the same row's VAROS column.
    return m_database.execute(
        QStringLiteral("update INTEZM set HELLDAT%1=:Inspected, HELLHELY%1=VAROS, VOLTESZR%1=:Remarks, "
                       "VOLTVAL%1=:Reply, VOLTTMOD%1=:Corrected, ELLMODD%1=:Changed where ID=:ID")
            .arg(suffix),
        {{QStringLiteral("Inspected"), dialect.toDatabase(inspected, db::ColumnType::DateTime)},
         {QStringLiteral("Remarks"), remarks ? 1 : 0},
         {QStringLiteral("Reply"), reply ? 1 : 0},
         {QStringLiteral("Corrected"), corrected ? 1 : 0},
         {QStringLiteral("Changed"), dateOfChange},
         {QStringLiteral("ID"), institutionId}});
}

} // namespace zorvat::p2
