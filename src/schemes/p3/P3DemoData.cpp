/*
 * Fills the Program #3 demo tables for each institution that institutions() returns, inside one
 * transaction that write() opens. write() writes the reference rows, empties the demo tables and
 * writes the reference rows again. For each institution it then calls three writers.
 * writeSettlement creates the FT_EBEV rows that every later step updates.
 * writeProfessionsAndHeadcounts and writeInvoices insert child rows and overwrite chosen FT_EBEV
 * lines through setLine. The settlement is then recomputed around the generated findings. Every
 * value comes from the institution ID and the fixed tables below, and any failing step returns its
 * status before guard.commit() is reached.
 */
#include "P3DemoData.h"

#include "P3DatabaseObjects.h"
#include "P3ReferenceData.h"
#include "S3EBev.h"
#include "S3Professions.h"
#include "S3Szla.h"

#include <db/Database.h>

#include <QDate>
#include <QSqlQuery>

namespace zorvat::p3 {

namespace {

// The tables the demo writes, children first.
const char *const demoTables[] = {"FT_MEGALL", "FT_SZLA", "FT_PNR", "FT_LETSZ", "FT_OKTCSOP", "FT_OKTSZAKM", "FT_EBEV"};

// One profession of each training time.
const std::pair<const char *, double> professions[] = {
    {"31 5211 09", 0.5}, {"33 5211 01", 1}, {"33 5216 01", 1.5}, {"33 5424 01", 2}, {"33 5254 01", 2.5}, {"54 5213 01", 3},
};

// writeInvoices inserts these into FT_PNR in this order, and DemoInvoice::supplier indexes this
// array, so its order must stay aligned with the invoices table.
const char *const suppliers[] = {"Elektromos Művek Zrt.", "Szerszám Kereskedelmi Kft.", "Anyagbeszerző Bt.", "Vízmű Zrt."};

// One FT_SZLA row before the per-institution changes: group goes to MELLSSZ and picks the slot in
// writeInvoices' totals array.
struct DemoInvoice {
    int group;
    int supplier; // index in suppliers
    int profession; // index in professions; -1: none
    double amount;
    // Compared with code::acceptedInFull and code::acceptedInPart to choose the ELFOGERTEK value;
    // it is also written as FT_SZLAKAPCS_ID.
    int acceptance;
    // Used only when acceptance is code::acceptedInPart, and unlike amount it is not shifted by
    // the institution's offset.
    double accepted; // accepted in part
    // A zero reason leaves FT_MEGALLMOD_ID out of the row.
    int reason;
    const char *text;
};

// The groups used are 1, 2 and 4, all within the five slots of writeInvoices' totals array;
// profession indexes run from 0 to 5 within professions, or are -1.
const DemoInvoice invoices[] = {
    {1, 0, -1, 182000, 201, 0, 0, "Tanműhely villamosenergia-díja"},
    {1, 3, -1, 64500, 201, 0, 0, "Tanműhely víz- és csatornadíja"},
    {1, 0, -1, 93200, 203, 61000, 308, "Közüzemi díj, részben a tanműhelyre"},
    {1, 3, -1, 25400, 202, 0, 302, "Előző évi vízdíj"},
    {2, 1, 1, 148000, 201, 0, 0, "Mérőeszközök"},
    {2, 1, 2, 76300, 203, 50000, 307, "Kéziszerszám-készlet"},
    {2, 1, 3, 41900, 202, 0, 301, "Irodai eszközök"},
    {2, 1, 4, 212000, 201, 0, 0, "Szerszámgép-tartozékok"},
    {4, 2, 0, 88000, 201, 0, 0, "Hegesztőanyag"},
    {4, 2, 3, 134500, 203, 120000, 304, "Faanyag"},
    {4, 2, 4, 57200, 202, 0, 309, "Takarítószerek"},
    {4, 2, 5, 99900, 201, 0, 0, "Gyakorló anyagok"},
};

} // namespace

// writeSettlement skips this catalogue line, so it gets no FT_EBEV row, and it is left out of the
// inspectable count.
int P3DemoData::lineWithoutRow()
{
    return 31;
}

// Cycles on the ID modulo 3: ID 6 gives every inspectable line, ID 7 gives 3 and ID 8 gives 0.
int P3DemoData::checkedLines(int institutionId, int inspectable)
{
    const int pattern = institutionId % 3;
    return pattern == 0 ? inspectable : pattern == 1 ? 3 : 0;
}

// Returns tasks of type 3 and tasks of type 2 with element 5, distinct and in ascending ID order;
// writeDocumentDemoData picks each institution's profile by its position in this list.
Result<QList<int>> P3DemoData::institutions() const
{
    Result<QSqlQuery> tasks = m_database.query(
        QStringLiteral("select distinct INTEZM_ID from FELADAT where FLTIPUS_ID=3 or (FLTIPUS_ID=2 and FLELEM_ID=5) "
                       "order by INTEZM_ID"));
    if (!tasks)
        return tasks.error();
    QList<int> list;
    while (tasks.value().next())
        list.append(tasks.value().value(0).toInt());
    return list;
}

// Must run first for an institution: it inserts one FT_EBEV row per catalogue line except
// lineWithoutRow(), and setLine only updates rows that already exist.
Status P3DemoData::writeSettlement(int institutionId)
{
    // Counts with the same conditions the second loop uses, so checkedLines receives the exact
    // number of lines that can be marked.
    int inspectable = 0;
    for (const CatalogueLine &l : catalogueLines())
        if (!l.notInspectable && l.id != lineWithoutRow())
            ++inspectable;
    int checked = checkedLines(institutionId, inspectable);
    for (const CatalogueLine &l : catalogueLines()) {
        if (l.id == lineWithoutRow())
            continue;
        QVariantMap row{{QStringLiteral("INTEZM_ID"), institutionId}, {QStringLiteral("FT_EBEVSZOV_ID"), l.id}};
        // The && stops checked-- from running for lines that cannot be inspected, so the budget is
        // spent only on inspectable lines in catalogue order; with checked 3, the first three
        // inspectable lines get 1 and all later ones 0.
        const bool isChecked = !l.notInspectable && checked-- > 0;
        row.insert(QStringLiteral("ELLENORZOTT"), isChecked ? 1 : 0);
        // Computed and caption lines are inserted without ELFOG, ONELL or HELL; the rows that get
        // HELL 0.0 here are the ones that write()'s "HELL is not null" update later reaches.
        if (!l.computed && !l.caption) {
            const QString unit = QString::fromUtf8(l.unit);
            double accepted = 0;
            if (unit == QStringLiteral("fő"))
                accepted = 20 + (institutionId + l.id) % 15;
            else if (unit == QStringLiteral("%"))
                accepted = 70 + (institutionId + l.id) % 25;
            else
                accepted = 100000.0 * (1 + (institutionId * 7 + l.id) % 12);
            row.insert(QStringLiteral("ELFOG"), accepted);
            // A self-revision of -10 000 Ft is written only on Ft lines whose ID is a multiple of
            // 5.
            row.insert(QStringLiteral("ONELL"), l.id % 5 == 0 && unit == QStringLiteral("Ft") ? -10000.0 : 0.0);
            row.insert(QStringLiteral("HELL"), 0.0);
        }
        if (Status s = m_database.insert(QStringLiteral("FT_EBEV"), row).status(); !s)
            return s;
    }
    // Recomputes the derived lines from the input rows just inserted.
    return recalcFT_EBEV(m_database, institutionId);
}

// column is spliced into the statement text; the value, the institution and the line are bound as
// parameters.
Status P3DemoData::setLine(int institutionId, int line, const QString &column, const QVariant &value)
{
    return m_database.execute(QStringLiteral("update FT_EBEV set %1=:V where INTEZM_ID=:I and FT_EBEVSZOV_ID=:L").arg(column),
                              {{QStringLiteral("V"), value}, {QStringLiteral("I"), institutionId}, {QStringLiteral("L"), line}});
}

Status P3DemoData::writeProfessionsAndHeadcounts(int institutionId)
{
    // Indexed by period, 1 or 2; slot 0 stays unused.
    int entitled[3] = {0, 0, 0};
    int n = 0;
    // n counts the professions from 1 and gives the group letter, A for the first and F for the
    // sixth.
    for (const auto &[okj, years] : professions) {
        ++n;
        if (Status s = m_database.insert(QStringLiteral("FT_OKTSZAKM"), {{QStringLiteral("INTEZM_ID"), institutionId},
                                                                          {QStringLiteral("OKJ_ID"), QString::fromLatin1(okj)},
                                                                          {QStringLiteral("KEPZIDO"), years},
                                                                          {QStringLiteral("ALAPKEPZIDO"), halfTrainingTime(years)}})
                              .status();
            !s)
            return s;
        // A group of each half-year the profession's half training time reaches, at most two.
        const int lastDigit = std::min(2, int(halfTrainingTime(years) * 2));
        for (int digit = 1; digit <= lastDigit; ++digit) {
            // The name uses (digit + 1) / 2, so digits 1 and 2 both give "1": the third
            // profession's two groups are both "1/C" and differ only in FT_EVFOLY_ID, 501 and 502.
            auto group = m_database.insert(QStringLiteral("FT_OKTCSOP"),
                                           {{QStringLiteral("INTEZM_ID"), institutionId},
                                            {QStringLiteral("OKJ_ID"), QString::fromLatin1(okj)},
                                            {QStringLiteral("FT_EVFOLY_ID"), 500 + digit},
                                            {QStringLiteral("NEV"), QStringLiteral("%1/%2").arg((digit + 1) / 2).arg(QChar(u'A' + n - 1))}});
            if (!group)
                return group.status();
            // Odd digits count towards the first reference date and even digits towards the
            // second.
            const int period = digit % 2 == 1 ? 1 : 2;
            // Totals run from 8 to 15 and not-entitled counts from 0 to 2. For example,
            // institution 4, profession 1, digit 1 gives total 8 + 6 % 8 = 14 and not entitled 2 %
            // 3 = 2, so entitled[1] grows by 12.
            const int total = 8 + (institutionId + n + digit) % 8;
            const int notEntitled = (n + digit) % 3;
            entitled[period] += total - notEntitled;
            if (Status s = m_database.insert(QStringLiteral("FT_LETSZ"), {{QStringLiteral("INTEZM_ID"), institutionId},
                                                                           {QStringLiteral("IDOSZAK"), period},
                                                                           {QStringLiteral("FT_OKTCSOP_ID"), *group},
                                                                           {QStringLiteral("OSSZLETSZ"), total},
                                                                           {QStringLiteral("NEMELFLETSZ"), notEntitled}})
                                  .status();
                !s)
                return s;
        }
    }
    // The declared headcounts: one above the groups' at the first date, 0.4 above at the
    // second (which rounds to the groups' figure).
    if (Status s = setLine(institutionId, line::firstHeadcount, QStringLiteral("ELFOG"), double(entitled[1] + 1)); !s)
        return s;
    if (Status s = setLine(institutionId, line::secondHeadcount, QStringLiteral("ELFOG"), entitled[2] + 0.4); !s)
        return s;
    // The entitled headcounts and the support: "12." above its maximum, "13." at it.
    if (Status s = setLine(institutionId, 10, QStringLiteral("ELFOG"), double(entitled[1])); !s)
        return s;
    if (Status s = setLine(institutionId, 13, QStringLiteral("ELFOG"), double(entitled[2])); !s)
        return s;
    if (Status s = setLine(institutionId, 14, QStringLiteral("ELFOG"), entitled[1] * 24000.0 + 24000.0); !s)
        return s;
    return setLine(institutionId, 15, QStringLiteral("ELFOG"), entitled[2] * 24000.0);
}

// Suppliers are inserted first, so their generated IDs, kept in supplierIds in suppliers order,
// can be looked up by DemoInvoice::supplier.
Status P3DemoData::writeInvoices(int institutionId)
{
    QList<qint64> supplierIds;
    for (const char *name : suppliers) {
        auto id = m_database.insert(QStringLiteral("FT_PNR"), {{QStringLiteral("INTEZM_ID"), institutionId},
                                                               {QStringLiteral("NEV"), QString::fromUtf8(name)}});
        if (!id)
            return id.status();
        supplierIds << *id;
    }
    // Indexed by DemoInvoice::group; the five slots cover groups 0 to 4.
    double totals[5] = {0, 0, 0, 0, 0};
    int n = 0;
    for (const DemoInvoice &i : invoices) {
        ++n;
        // Each institution shifts every amount by 0 to 6 thousand Ft: institution 10 adds 3 000,
        // so 182 000 becomes 185 000.
        const double amount = i.amount + (institutionId % 7) * 1000;
        const double accepted = i.acceptance == code::acceptedInFull ? amount : i.acceptance == code::acceptedInPart ? i.accepted : 0;
        // Invoice numbers pad n to three digits, so institution 12's fifth invoice is "SZ-12/005";
        // performance dates fall n × 9 days after the base date, spreading the twelve invoices
        // over 108 days.
        QVariantMap row{{QStringLiteral("INTEZM_ID"), institutionId},
                        {QStringLiteral("MELLSSZ"), i.group},
                        {QStringLiteral("FT_PNR_ID"), supplierIds.at(i.supplier)},
                        {QStringLiteral("SZLASZ"), QStringLiteral("SZ-%1/%2").arg(institutionId).arg(n, 3, 10, QLatin1Char('0'))},
                        {QStringLiteral("TELJDAT"), m_database.dialect().toDatabase(QDate(2008, 1, 10).addDays(n * 9), db::ColumnType::DateTime)},
                        {QStringLiteral("SZOVEG"), QString::fromUtf8(i.text)},
                        {QStringLiteral("ERTEK"), amount},
                        {QStringLiteral("FT_SZLAKAPCS_ID"), i.acceptance},
                        {QStringLiteral("ELFOGERTEK"), accepted}};
        if (i.profession >= 0)
            row.insert(QStringLiteral("OKJ_ID"), QString::fromLatin1(professions[i.profession].first));
        if (i.reason)
            row.insert(QStringLiteral("FT_MEGALLMOD_ID"), i.reason);
        if (Status s = m_database.insert(QStringLiteral("FT_SZLA"), row).status(); !s)
            return s;
        // The totals take the full shifted amount whatever the acceptance.
        totals[i.group] += amount;
    }
    // B15. and D25. agree with their invoices; C21. is 1 000 Ft more.
    const std::pair<int, double> lines[] = {{line::workshopInvoices, totals[1]}, {line::toolInvoices, totals[2] + 1000}, {line::materialInvoices, totals[4]}};
    // All three ELFOG values are written before any findings are regenerated in the next loop.
    for (const auto &[line, total] : lines)
        if (Status s = setLine(institutionId, line, QStringLiteral("ELFOG"), total); !s)
            return s;
    // Each line's findings are regenerated for the invoice group that S3EBev::invoiceGroup gives
    // for that line.
    for (const auto &[line, total] : lines)
        if (Status s = regenerateInvoiceFindings(m_database, institutionId, line, S3EBev::invoiceGroup(line)); !s)
            return s;
    return Status::ok();
}

Status P3DemoData::write()
{
    // Every step below runs inside this transaction; an early return skips commit().
    db::TransactionGuard guard(m_database);
    if (!guard)
        return guard.status();
    // The catalogues as delivered: the demo set is written over emptied tables.
    if (Status s = writeReferenceRows(m_database); !s)
        return s;
    // Deleted in the listed order, children before their parents.
    for (const char *table : demoTables)
        if (Status s = m_database.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(table))); !s)
            return s;
    // The catalogues again: the program's demo clears every table before the schemes write.
    if (Status s = writeReferenceRows(m_database); !s)
        return s;
    // FELADAT is not among the emptied tables, so the institutions come from the task rows as they
    // already stand.
    auto list = institutions();
    if (!list)
        return list.status();

    const db::Dialect &dialect = m_database.dialect();
    for (int institutionId : *list) {
        if (Status s = writeSettlement(institutionId); !s)
            return s;
        if (Status s = writeProfessionsAndHeadcounts(institutionId); !s)
            return s;
        if (Status s = writeInvoices(institutionId); !s)
            return s;
        if (Status s = recalcFT_EBEV(m_database, institutionId); !s)
            return s;
        // The findings of the headcounts; HELL of every line follows its findings.
        if (auto generated = generateHeadcountFindings(m_database, institutionId); !generated)
            return generated.status();
        // Sets HELL to the sum of KIFOGOSSZEG over that line's FT_MEGALL rows, or 0 when there are
        // none; rows whose HELL is null are not touched.
        if (Status s = m_database.execute(QStringLiteral("update FT_EBEV set HELL=(select coalesce(sum(M.KIFOGOSSZEG), 0) from FT_MEGALL M "
                                                         "where M.INTEZM_ID=FT_EBEV.INTEZM_ID and M.FT_EBEVSZOV_ID=FT_EBEV.FT_EBEVSZOV_ID) "
                                                         "where INTEZM_ID=:I and HELL is not null"),
                                          {{QStringLiteral("I"), institutionId}});
            !s)
            return s;
        // Recomputes again because HELL has just changed on the input lines.
        if (Status s = recalcFT_EBEV(m_database, institutionId); !s)
            return s;
        // Even IDs get remarks and a change date 21 days after the inspection; odd IDs get 0 and a
        // null date.
        const bool remarks = institutionId % 2 == 0;
        // The inspection date moves 0 to 19 days past the base date with the ID.
        const QDate inspected = QDate(2011, 5, 9).addDays(institutionId % 20);
        // HELLHELY33 is copied from the institution's own VAROS column; the contract number pads
        // the ID to four digits, so ID 42 gives "FT-0042/2010".
        if (Status s = m_database.execute(
                QStringLiteral("update INTEZM set SZERZSZ33=:Contract, HELLDAT33=:Inspected, HELLHELY33=VAROS, "
                               "VOLTESZR33=:Remarks, VOLTVAL33=:Remarks, VOLTTMOD33=0, ELLMODD33=:Changed where ID=:ID"),
                {{QStringLiteral("Contract"), QStringLiteral("FT-%1/2010").arg(institutionId, 4, 10, QLatin1Char('0'))},
                 {QStringLiteral("Inspected"), dialect.toDatabase(inspected, db::ColumnType::DateTime)},
                 {QStringLiteral("Remarks"), remarks ? 1 : 0},
                 {QStringLiteral("Changed"), remarks ? dialect.toDatabase(inspected.addDays(21), db::ColumnType::DateTime) : QVariant()},
                 {QStringLiteral("ID"), institutionId}});
            !s)
            return s;
    }
    // Nothing written above is kept unless this commit succeeds.
    return guard.commit();
}

} // namespace zorvat::p3
