/*
 * Fills the Program #1Volt demo database: reference rows and shortage trades first, then each
 * institution's master data, declaration lines, lists, statement rows and findings, then its
 * documents, and last the Program 1 institution findings. Institutions with ID up to 20 are
 * written and given findings before the rest, because their findings come from views that compute
 * over every institution. Each institution's variant follows the parity of its position in the ID
 * list: even positions are itemised, odd ones flat rate. Every step returns the first failing
 * status, and nothing written before it is undone.
 */
#include "P1VoltDemoData.h"

#include "FindingsGenerators.h"
#include "P1VoltDatabaseObjects.h"
#include "P1VoltDocumentDemoData.h"
#include "P1VoltReferenceData.h"
#include "P1VoltStatementDemoData.h"

#include <db/Database.h>
#include <db/NextId.h>

#include <QDate>
#include <QSqlQuery>

#include <algorithm>
#include <iterator>

namespace zorvat::p1volt {

namespace {

// One declared line: accepted goes into ELFOG and selfRevision into ONELL; recalcEBEV later sums
// them into ELLENORZENDO.
struct LineAmount {
    int line;
    double accepted;
    double selfRevision;
};

// Declared amounts (eFt, persons, months) of both variants; lines not listed stay empty.
const LineAmount commonLines[] = {
    {1, 160000, 0}, {2, 2400, 0},  {3, 150, 0},   {25, 200, 0},  {26, 100, 0}, {30, 400, 0}, {31, 120, 0},
    {32, 60, 0},    {33, 90, 0},   {34, 250, 0},  {35, 500, 0},  {36, 40, 0},  {37, 1800, 0}, {38, 0, 0},
    {39, 3, 0},     {41, 500, 0},  {42, 300, 0},  {54, 7, 0},    {55, 10, 0},  {56, 2, 0},   {57, 3, 0},
    {58, 2, 0},     {59, 4, 0},    {60, 2, 0},    {61, 5, 0},    {62, 3, 0},   {63, 4, 0},   {64, 2, 0},
    {65, 6, 0},     {66, 2, 0},    {67, 10, 0},   {68, 2, 0},    {71, 1, 0},   {72, 1, 0},   {73, 1, 0},
    {75, 2, 0},     {76, 1, 0},    {77, 1, 0},
};
// Itemised: 5.1.a.ab. (180) is above its maximum.
const LineAmount itemisedLines[] = {
    {5, 2000, -100}, {6, 180, 0}, {7, 300, 0}, {8, 600, 0}, {9, 700, 0}, {10, 80, 0}, {11, 300, 0}, {12, 400, 0},
    {13, 100, 0},    {14, 350, 0}, {15, 40, 0}, {16, 60, 0}, {17, 50, 0}, {18, 1500, 0}, {19, 400, 0},
};
// Flat rate: 7.c. (3000) is above its maximum.
const LineAmount flatRateLines[] = {{21, 2500, 0}, {22, 900, 0}, {23, 3000, 0}};

} // namespace

// Each step depends on the rows written before it; the first error stops the run.
Status P1VoltDemoData::write()
{
    if (Status s = writeReferenceRows(m_database); !s)
        return s;
    auto okj = m_database.query(QStringLiteral("select ID from OKJ order by ID"));
    if (!okj)
        return okj.status();
    QStringList trades;
    // Takes at most the first four trades by ID (fewer if OKJ has fewer rows) and gives each its
    // own region, 1 to 4 in order.
    while (okj.value().next() && trades.size() < 4)
        trades << okj.value().value(0).toString();
    int region = 1;
    for (const QString &trade : trades)
        if (Status s = m_database.insert(QStringLiteral("HIANYOKJ"), {{QStringLiteral("REGIO_ID"), region++}, {QStringLiteral("OKJ_ID"), trade}}).status(); !s)
            return s;
    // The order by matters: it puts IDs of 20 and below at the front, so handMade below counts
    // exactly the leading entries that the first pass covers.
    auto institutions = m_database.query(QStringLiteral("select distinct INTEZM_ID from FELADAT where FLTIPUS_ID=4 order by INTEZM_ID"));
    if (!institutions)
        return institutions.status();
    QList<int> ids;
    while (institutions.value().next())
        ids << institutions.value().value(0).toInt();
    // The hand-made institutions (the first 20) first, the generated ones after them: the
    // hand-made ones' findings are generated from views that compute over every institution,
    // so they are written while those views hold only the hand-made rows.
    const qsizetype handMade = std::count_if(ids.cbegin(), ids.cend(), [](int id) { return id <= 20; });
    // Two index ranges over the same list, for example IDs 1..25 give 0..19 and then 20..24. The
    // variant is the parity of the position, not of the ID.
    for (const auto &[first, end] : {std::pair{qsizetype(0), handMade}, std::pair{handMade, ids.size()}}) {
        for (qsizetype i = first; i < end; ++i)
            if (Status s = writeInstitution(ids.at(i), int(i % 2)); !s)
                return s;
        // The findings are generated from every headcount row, the statement's among them.
        for (qsizetype i = first; i < end; ++i) {
            // Statement rows are written before the findings because the generators read every
            // headcount row, the statement's included.
            if (Status s = writeStatementDemoRows(m_database, ids.at(i), int(i % 2)); !s)
                return s;
            if (Status s = writeFindings(ids.at(i), int(i % 2)); !s)
                return s;
        }
    }
    // Documents come after every institution and use the same position parity, so each institution
    // keeps its variant.
    for (int i = 0; i < ids.size(); ++i)
        if (Status s = writeDocumentDemoRows(m_database, ids.at(i), i % 2); !s)
            return s;
    // Runs last, once every institution and its findings exist.
    return writeProgram1InstitutionFindings(m_database);
}

// Updates the institution's INTEZM row, then adds its declaration lines with amounts and check
// marks, groups, instructors, headcounts, exams, workshops and partner institutions, all tagged
// with its INTEZM_ID.
Status P1VoltDemoData::writeInstitution(int id, int variant)
{
    db::Database &db = m_database;
    const db::Dialect &dialect = db.dialect();
    // Converts a calendar date into the dialect's DateTime value, so the same code writes dates
    // for both engines.
    auto date = [&](int y, int m, int d) { return dialect.toDatabase(QDate(y, m, d), db::ColumnType::DateTime); };
    // Takes the values by copy so it can add INTEZM_ID to every row it writes.
    auto insert = [&](const QString &table, QVariantMap values) -> Result<qint64> {
        values.insert(QStringLiteral("INTEZM_ID"), id);
        return db.insert(table, values);
    };
    const bool itemised = variant == 0;
    // The ID padded to three digits, for example 7 gives "007"; 1234 stays "1234".
    const QString key = QStringLiteral("%1").arg(id, 3, 10, QLatin1Char('0'));

    // The itemised variant's declaration period starts on 1 March, so by the header's month rules
    // period 0 has 2 months (March and April) against 4 for the flat rate's whole year.
    QVariantMap master{{QStringLiteral("SZERZSZ1"), QStringLiteral("SZH-2007/%1").arg(key)},
                       {QStringLiteral("NYTSZAM1"), QStringLiteral("B-%1/2008").arg(key)},
                       {QStringLiteral("HELLDAT1"), date(2008, 5, 14)},
                       {QStringLiteral("HELLHELY1"), QStringLiteral("székhely")},
                       {QStringLiteral("KTGELSZTETELES"), itemised ? 1 : 0},
                       {QStringLiteral("KTGELSZATALANY"), itemised ? 0 : 1},
                       {QStringLiteral("MIKROVALL"), itemised ? 1 : 0},
                       {QStringLiteral("ZAROBEV"), 0},
                       {QStringLiteral("TEVKEZDOBEV"), itemised ? 1 : 0},
                       {QStringLiteral("BEVIDOKEZD"), itemised ? date(2007, 3, 1) : date(2007, 1, 1)},
                       {QStringLiteral("BEVIDOVEG"), date(2007, 12, 31)},
                       {QStringLiteral("ID"), id}};
    // Builds "KEY=:KEY" for every key except ID, which only binds the where clause; the same map
    // supplies every parameter, :ID included.
    QStringList sets;
    for (auto it = master.cbegin(); it != master.cend(); ++it)
        if (it.key() != QLatin1String("ID"))
            sets << QStringLiteral("%1=:%1").arg(it.key());
    if (Status s = db.execute(QStringLiteral("update INTEZM set %1 where ID=:ID").arg(sets.join(QStringLiteral(", "))), master); !s)
        return s;

    // The declaration's lines.
    for (const CatalogueLine &l : catalogueLines())
        if (Status s = insert(QStringLiteral("EBEV"), {{QStringLiteral("EBEVSZOV_ID"), l.id}, {QStringLiteral("ELLENORZOTT"), 0}}).status(); !s)
            return s;
    // The common lines plus exactly one variant's lines: itemised 5–19 or flat rate 21–23.
    QList<LineAmount> amounts(std::begin(commonLines), std::end(commonLines));
    if (itemised)
        amounts.append(QList<LineAmount>(std::begin(itemisedLines), std::end(itemisedLines)));
    else
        amounts.append(QList<LineAmount>(std::begin(flatRateLines), std::end(flatRateLines)));
    // Only lines below 20 are marked checked here; every other listed line is left unchecked.
    for (const LineAmount &a : amounts)
        if (Status s = db.execute(QStringLiteral("update EBEV set ELFOG=:E, ONELL=:O, ELLENORZOTT=:C where INTEZM_ID=:I and EBEVSZOV_ID=:L"),
                                  {{QStringLiteral("E"), a.accepted}, {QStringLiteral("O"), a.selfRevision},
                                   {QStringLiteral("C"), a.line < 20 ? 1 : 0}, {QStringLiteral("I"), id}, {QStringLiteral("L"), a.line}});
            !s)
            return s;
    // The hand-made institutions (the first 20) have their first lines checked; beyond them the
    // checks stand at every stage, so that the summaries over every institution have all three
    // kinds: by ID one in three has every line to check checked, one in three none.
    if (id > 20 && id % 3 != 2)
        if (Status s = db.execute(QStringLiteral("update EBEV set ELLENORZOTT=case when :All=1 and EBEVSZOV_ID in "
                                                 "(select ID from EBEVSZOV where SZAMITOTT=0) then 1 else 0 end where INTEZM_ID=:I"),
                                  {{QStringLiteral("All"), id % 3 == 0 ? 1 : 0}, {QStringLiteral("I"), id}});
            !s)
            return s;

    // Master lists.
    QList<qint64> groups;
    // The group IDs are kept in insertion order; the headcount rows below refer to them by index.
    for (const char *name : {"I/A szakmunkás csoport", "II/B szakközépiskolai csoport", "Felsőfokú szakképzés 1. évfolyam"}) {
        auto g = insert(QStringLiteral("TANCSOP"), {{QStringLiteral("NEV"), QString::fromUtf8(name)}});
        if (!g)
            return g.status();
        groups << *g;
    }
    // qualification becomes VEGZETTSEG_ID, capacity DOLGMINOS_ID and hours each period's
    // ORAKSZAMA.
    struct Teacher {
        const char *name;
        int qualification;
        int capacity;
        int hours;
    };
    // Qualification groups by the header's mapping: 1 is the first instructor, 2 is the second and
    // fourth, 3 is the third. The fourth has DOLGMINOS_ID 3, so V_DATLLETSZ leaves him out, and he
    // gets no working days and FOALLASU 0. For the flat rate, with no VALTOZASKEZD, the first has
    // ORAATLAG (8·4+8·4+8·4)/(8·12) = 1 and the second 6/8 = 0.75.
    const Teacher teachers[] = {{"Kovács Béla", 1, 1, 8}, {"Szabó Éva", 2, 1, 6}, {"Nagy István", 4, 1, 8}, {"Tóth Anna", 3, 3, 4}};
    QList<qint64> staff;
    for (const Teacher &t : teachers) {
        auto d = insert(QStringLiteral("DOLGOZO"),
                        {{QStringLiteral("NEV"), QString::fromUtf8(t.name)}, {QStringLiteral("VEGZETTSEG_ID"), t.qualification},
                         {QStringLiteral("DOLGMINOS_ID"), t.capacity}, {QStringLiteral("MUNKAVISZONY"), 1},
                         {QStringLiteral("FOALLASU"), t.capacity == 1 ? 1 : 0}, {QStringLiteral("ORAKSZAMA0"), t.hours},
                         {QStringLiteral("ORAKSZAMA1"), t.hours}, {QStringLiteral("ORAKSZAMA2"), t.hours},
                         {QStringLiteral("MUNKANAPSZ0"), t.capacity == 3 ? QVariant() : QVariant(40)},
                         {QStringLiteral("MUNKANAPSZ1"), t.capacity == 3 ? QVariant() : QVariant(60)},
                         {QStringLiteral("MUNKANAPSZ2"), t.capacity == 3 ? QVariant() : QVariant(60)},
                         {QStringLiteral("SZUNMNAP"), 0},
                         {QStringLiteral("VALTOZASKEZD"), itemised ? date(2007, 3, 1) : QVariant()}});
        if (!d)
            return d.status();
        staff << *d;
    }
    const QList<QVariantMap> headcounts{
        {{QStringLiteral("TANCSOP_ID"), groups[0]}, {QStringLiteral("TANSZERZ0"), 6}, {QStringLiteral("TANSZERZ1"), 6},
         {QStringLiteral("HIANYSZAK0"), 2}, {QStringLiteral("HIANYSZAK1"), 2}, {QStringLiteral("CSAKOSSZEF0"), 2},
         {QStringLiteral("CSAKOSSZEF1"), 1}, {QStringLiteral("KIEGKEPZ0"), 1}, {QStringLiteral("KIEGKEPZ1"), 1},
         {QStringLiteral("DOLGOZO1_ID"), staff[0]}, {QStringLiteral("GYAKORASZ10"), 30}, {QStringLiteral("GYAKORASZ11"), 40},
         {QStringLiteral("DOLGOZO2_ID"), staff[1]}, {QStringLiteral("GYAKORASZ20"), 20}, {QStringLiteral("GYAKORASZ21"), 20},
         {QStringLiteral("ASZELTERLETSZ"), 8}, {QStringLiteral("SPECOKTTIP_ID"), 1}},
        {{QStringLiteral("TANCSOP_ID"), groups[1]}, {QStringLiteral("TANSZERZ2"), 10}, {QStringLiteral("HIANYSZAK2"), 3},
         {QStringLiteral("SZAKMUNK2"), 4}, {QStringLiteral("SZAKKOZEP2"), 5}, {QStringLiteral("HALLGATO2"), 2},
         {QStringLiteral("EMHALLGATO2"), 2}, {QStringLiteral("DOLGOZO1_ID"), staff[1]}, {QStringLiteral("GYAKORASZ12"), 50},
         {QStringLiteral("DOLGOZO2_ID"), staff[2]}, {QStringLiteral("GYAKORASZ22"), 40}, {QStringLiteral("ASZELTERLETSZ"), 15},
         {QStringLiteral("SPECOKTTIP_ID"), 1}},
        {{QStringLiteral("TANCSOP_ID"), groups[2]}, {QStringLiteral("HALLGATO0"), 4}, {QStringLiteral("HALLGATO1"), 4},
         {QStringLiteral("EMHALLGATO0"), 3}, {QStringLiteral("EMHALLGATO1"), 3}, {QStringLiteral("SZAKMUNK0"), 2},
         {QStringLiteral("SZAKKOZEP0"), 2}, {QStringLiteral("DOLGOZO1_ID"), staff[2]}, {QStringLiteral("GYAKORASZ10"), 30},
         {QStringLiteral("GYAKORASZ11"), 30}, {QStringLiteral("ASZELTERLETSZ"), 15}, {QStringLiteral("SPECOKTTIP_ID"), 1}},
    };
    // Every headcount row gets the lowest trade ID.
    auto trade = db.scalar(QStringLiteral("select min(ID) from OKJ"));
    if (!trade)
        return trade.status();
    // h is a copy, so OKJ_ID can be added before the insert.
    for (QVariantMap h : headcounts) {
        h.insert(QStringLiteral("OKJ_ID"), *trade);
        if (Status s = insert(QStringLiteral("EBTANULOLETSZ2"), h).status(); !s)
            return s;
    }
    // Two level exams, on 12 June (2 examiners, 12 examinees) and on 11 June (1 examiner, 8
    // examinees).
    for (const auto &[examiners, examinees] : {std::pair{2, 12}, std::pair{1, 8}})
        if (Status s = insert(QStringLiteral("SZINTVIZSGA"), {{QStringLiteral("IDOPONT"), date(2007, 6, 10 + examiners)},
                                                              {QStringLiteral("VIZSGAZTATOSZAM"), examiners},
                                                              {QStringLiteral("VIZSGAZOSZAM"), examinees}}).status();
            !s)
            return s;
    // Only the first workshop is accounted, has a chamber inspector and carries a certificate
    // number built from the key.
    const QList<QVariantMap> workshops{
        {{QStringLiteral("NEV"), QString::fromUtf8("Fémipari tanműhely")}, {QStringLiteral("SZEKHELY"), QString::fromUtf8("Ipari park 3.")},
         {QStringLiteral("TANMTIP_ID"), 1}, {QStringLiteral("TULAJDONTIP_ID"), 1}, {QStringLiteral("ELSZAMOLVA"), 1},
         {QStringLiteral("VANKAMTAN"), 1}, {QStringLiteral("TANUSITVANY"), QStringLiteral("KT-%1").arg(key)}},
        {{QStringLiteral("NEV"), QString::fromUtf8("Villamos képzőhely")}, {QStringLiteral("SZEKHELY"), QString::fromUtf8("Gyár utca 12.")},
         {QStringLiteral("TANMTIP_ID"), 2}, {QStringLiteral("TULAJDONTIP_ID"), 2}, {QStringLiteral("ELSZAMOLVA"), 0},
         {QStringLiteral("VANKAMTAN"), 0}}};
    for (const QVariantMap &w : workshops)
        if (Status s = insert(QStringLiteral("TANMUHELY"), w).status(); !s)
            return s;
    // The partner IDs are kept in order for the support rows below.
    QList<qint64> partners;
    for (const auto &[name, town] : {std::pair{"Gépgyártó Zrt.", "Győr"}, std::pair{"Műszaki Szakközépiskola", "Pápa"}}) {
        auto p = insert(QStringLiteral("KAPCSINTEZM"), {{QStringLiteral("NEV"), QString::fromUtf8(name)}, {QStringLiteral("IRSZ"), QStringLiteral("9000")},
                                                        {QStringLiteral("VAROS"), QString::fromUtf8(town)}, {QStringLiteral("CIM"), QString::fromUtf8("Fő út 1.")}});
        if (!p)
            return p.status();
        partners << *p;
    }
    // The first partner's 500 of support is paid in two transfers, 300 and 200.
    if (Status s = insert(QStringLiteral("KAPCSFEJLMEGALL"), {{QStringLiteral("KAPCSINTEZM_ID"), partners[0]}, {QStringLiteral("TAMOSSZEG"), 500},
                                                              {QStringLiteral("ATUTOSSZ1"), 300}, {QStringLiteral("ATUTDATUM1"), date(2007, 4, 2)},
                                                              {QStringLiteral("ATUTOSSZ2"), 200}, {QStringLiteral("ATUTDATUM2"), date(2007, 9, 3)}}).status();
        !s)
        return s;
    // The second partner has 300 of support and no transfer rows.
    if (Status s = insert(QStringLiteral("KAPCSFEJLMEGALL"), {{QStringLiteral("KAPCSINTEZM_ID"), partners[1]}, {QStringLiteral("TAMOSSZEG"), 300}}).status(); !s)
        return s;

    return Status::ok();
}

// Writes the institution's pay rows and a hand-entered finding, recomputes the lines, and for IDs
// up to 20 also runs the finding generators and recomputes again.
Status P1VoltDemoData::writeFindings(int id, int variant)
{
    db::Database &db = m_database;
    const bool itemised = variant == 0;
    auto staffIds = db.query(QStringLiteral("select ID from DOLGOZO where INTEZM_ID=:I order by ID"), {{QStringLiteral("I"), id}});
    if (!staffIds)
        return staffIds.status();
    QList<qint64> staff;
    while (staffIds.value().next())
        staff << staffIds.value().value(0).toLongLong();
    // At least two instructors are needed because staff[0] and staff[1] are marked below.
    if (staff.size() < 2)
        return Error{QStringLiteral("A mintaadatok bérellenőrzéséhez hiányoznak a dolgozók.")};

    // The pay check, its calculated wages from the instructors' days in every group row:
    // two of the four selected, with their objected differences.
    const double declaredWages[] = {1800000, 1500000, 2200000, 600000};
    // One pay row per instructor in ID order, up to four, each with its declared wage and a
    // calculated wage of 0.
    for (int i = 0; i < staff.size() && i < int(std::size(declaredWages)); ++i)
        if (Status s = db.insert(QStringLiteral("DOLGDIJAZAS"), {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("DOLGOZO_ID"), staff[i]},
                                                                 {QStringLiteral("ELLENORZOTT"), 0}, {QStringLiteral("BEVALLBER"), declaredWages[i]},
                                                                 {QStringLiteral("SZAMOLTBER"), 0}}).status();
            !s)
            return s;
    // The calculations and generators below read views over every institution: done for the
    // hand-made institutions (the first 20) only, so that a demo of thousands of institutions
    // is not quadratic; the generated ones keep their declared amounts and hand-entered finding.
    const bool handMade = id <= 20;
    // Generated institutions keep SZAMOLTBER at 0.
    if (handMade)
        if (Status s = recomputeCalculatedWages(db, id); !s)
            return s;
    // Marks the first two instructors checked, with the difference calculated minus declared.
    // Without recomputation that is the negated declared wage, for example −1,800,000 for the
    // first.
    if (Status s = db.execute(QStringLiteral("update DOLGDIJAZAS set ELLENORZOTT=1, ELTEROBER=SZAMOLTBER-BEVALLBER, ELTEROJARULEK=0 "
                                             "where INTEZM_ID=:I and DOLGOZO_ID in (:A, :B)"),
                              {{QStringLiteral("I"), id}, {QStringLiteral("A"), staff[0]}, {QStringLiteral("B"), staff[1]}});
        !s)
        return s;

    // A hand-entered finding of the first itemised line (or of the flat-rate 7.c.), then
    // the generated ones, then the recalculation.
    const int findingLine = itemised ? 5 : 23;
    auto finding = db::insertWithNextId(db, QStringLiteral("MEGALLAP"), id,
                                        {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("EBEVSZOV_ID"), findingLine},
                                         {QStringLiteral("MEGALLAPMOD_ID"), 1}, {QStringLiteral("BIZSZAM"), QStringLiteral("SZ-2007/118")},
                                         {QStringLiteral("BIZOSSZEG"), 150}, {QStringLiteral("KIFOGOSSZEG"), -50},
                                         {QStringLiteral("FELJEGYZES"), 0}, {QStringLiteral("GEPI"), 0},
                                         {QStringLiteral("ELTERESOKA"), QString::fromUtf8("A számla nem a gyakorlati képzés költségét tartalmazza.")}});
    if (!finding)
        return finding.status();
    if (Status s = db.execute(QStringLiteral("update EBEV set HELL=-50 where INTEZM_ID=:I and EBEVSZOV_ID=:L"),
                              {{QStringLiteral("I"), id}, {QStringLiteral("L"), findingLine}});
        !s)
        return s;
    // The generators compare with the amounts to be inspected: computed first.
    if (Status s = recalcEBEV(db, id); !s)
        return s;
    // Generated institutions stop here, with only the hand-entered finding.
    if (!handMade)
        return Status::ok();
    // The flag is true for the flat-rate variant only.
    if (Status s = generateHeadcountFindings(db, id, !itemised).status(); !s)
        return s;
    if (Status s = generatePayFinding(db, id).status(); !s)
        return s;
    // The second recalculation comes after the generators, so the computed lines are summed again
    // from whatever the generators wrote.
    return recalcEBEV(db, id);
}

} // namespace zorvat::p1volt
