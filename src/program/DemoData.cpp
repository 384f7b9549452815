/*
 * Fills a database with a complete demonstration data set inside one transaction. It empties every
 * non-extension table of the program's schema modules, writes the shared lookups, firms and users,
 * a requested number of institutions cycled from a fixed pattern list, then each scheme's demo
 * rows, and last a Demo delivery record holding the institution and user counts. ownRowCounts and
 * holdsOtherData use that record to tell an empty database or an untouched demo set from one that
 * holds other data.
 */
#include "DemoData.h"

#include "ProgramCatalog.h"

#include <core/PasswordHash.h>
#include <db/Database.h>
#include <db/DeliveryRecord.h>
#include <schemes/p1/P1DemoData.h>
#include <schemes/p2/P2DemoData.h>
#include <schemes/p3/P3DemoData.h>
#include <schemes/p3/P3StatementDemoData.h>
#include <schemes/p3/P3DocumentDemoData.h>
#include <schemes/p1volt/P1VoltDemoData.h>

#include <QDate>

namespace zorvat::program {

namespace {

// One FELADAT row of an institution: type is an FLTIPUS ID and element an FLELEM ID, as
// writeLookups inserts them.
struct Task {
    int type;
    int element;
};

// One institution pattern: firm is a CEG ID (1 or 2, as writeUsers inserts them), region a REGIO
// ID from 1 to 5, and an empty contract string is written as an empty text.
struct DemoInstitution {
    const char *name;
    const char *postalCode;
    const char *town;
    const char *address;
    int firm;
    int form; // GFORMA: 21, 22 budget institutions, 23 business organisation
    int region;
    QList<Task> tasks;
    const char *contract4;  // SZERZSZ4
    const char *contract2;  // SZERZSZ2
    const char *contract31; // SZERZSZ31
};

// Hand-made institutions: each shows a menu rule of the main window.
const QList<DemoInstitution> &handMade()
{
    // A function-local static built on first call; writeInstitutions reuses its 20 patterns
    // cyclically.
    static const QList<DemoInstitution> list{
        {"Kossuth Lajos Szakközépiskola", "1011", "Budapest", "Fő utca 12.", 1, 21, 1, {{1, 1}}, "DT-0012/2005", "", ""},
        {"Petőfi Sándor Szakképző Iskola", "6720", "Szeged", "Tisza Lajos krt. 4.", 1, 21, 4, {{1, 1}, {1, 2}}, "DT-0107/2008", "", ""},
        {"Gépész Kft.", "9021", "Győr", "Bajcsy-Zsilinszky út 30.", 1, 23, 2, {{1, 1}}, "SZFP-DT-044/2008", "", ""},
        {"Vasút Szakképző Központ", "4025", "Debrecen", "Piac utca 51.", 1, 21, 5, {{2, 1}}, "", "SZFP-2-0031", ""},
        {"Mezőgazdasági Szakiskola", "7400", "Kaposvár", "Füredi utca 2.", 1, 21, 3, {{2, 3}}, "", "", "MIN-31-0008"},
        {"Építőipari Szakközépiskola", "3525", "Miskolc", "Széchenyi utca 16.", 1, 21, 5, {{2, 1}, {2, 3}}, "", "MOB-2-0102", "TAM-31-0201"},
        {"Kereskedelmi és Vendéglátó Iskola", "8000", "Székesfehérvár", "Budai út 3.", 1, 21, 2, {{2, 2}}, "", "OTV-2-0077", ""},
        {"Egészségügyi Szakképző", "7621", "Pécs", "Rákóczi út 8.", 1, 21, 3, {{2, 4}}, "", "TAMOP-2-0410", ""},
        {"Informatikai Szakközépiskola", "1134", "Budapest", "Váci út 47.", 1, 21, 1, {{2, 5}}, "", "", ""},
        {"Faipari Szakiskola", "9400", "Sopron", "Ady Endre utca 5.", 1, 22, 2, {{3, 1}}, "", "", ""},
        {"Nyomdaipari Kft.", "2400", "Dunaújváros", "Vasmű út 10.", 1, 23, 2, {{4, 1}}, "", "", ""},
        {"Új Intézmény feladat nélkül", "5000", "Szolnok", "Kossuth tér 1.", 1, 21, 4, {}, "", "", ""},
        {"Vegyipari Szakközépiskola", "8200", "Veszprém", "Óváros tér 22.", 2, 21, 2, {{1, 1}}, "DT-0333/2005", "", ""},
        {"Autószerelő Kft.", "6000", "Kecskemét", "Kiskőrösi út 18.", 2, 23, 4, {{1, 2}, {2, 1}}, "DT-0451/2008", "SZFP-2-0990", ""},
        {"Ruhaipari Szakiskola", "3300", "Eger", "Dobó tér 6.", 2, 21, 5, {{2, 3}}, "", "", "MIN-31-0120"},
        {"Villamosipari Szakközépiskola", "4400", "Nyíregyháza", "Széchenyi utca 28.", 2, 21, 5, {{1, 1}, {2, 2}}, "SZFP-DT-202/2005", "OTV-2-0341", ""},
        {"Élelmiszeripari Zrt.", "5600", "Békéscsaba", "Andrássy út 9.", 2, 23, 4, {{1, 1}}, "DT-0560/2008", "", ""},
        {"Turisztikai Szakképző", "8360", "Keszthely", "Kossuth Lajos utca 40.", 2, 21, 2, {{2, 1}, {2, 2}, {2, 3}}, "", "TAMOP-2-0555", "TAM-31-0556"},
        {"Szociális Szakiskola", "9700", "Szombathely", "Fő tér 1.", 2, 21, 2, {{2, 4}, {4, 2}}, "", "SZFP-2-0600", ""},
        {"Bányaipari Szakközépiskola", "2800", "Tatabánya", "Győri út 7.", 2, 21, 2, {{1, 2}}, "DT-0700/2005", "", ""},
    };
    return list;
}

} // namespace

Status DemoData::write(int institutions, const p1::P1DemoOptions &program1)
{
    // Every step below runs inside this guard's transaction, and only the last line commits it;
    // any failing step returns before that commit.
    db::TransactionGuard guard(m_database);
    if (!guard)
        return guard.status();
    // Clearing comes first, so the fixed IDs inserted below do not meet rows already there.
    if (Status s = clear(); !s)
        return s;
    if (Status s = writeLookups(); !s)
        return s;
    if (Status s = writeUsers(); !s)
        return s;
    // At least one institution is written, even for a count of 0 or below.
    if (Status s = writeInstitutions(std::max(institutions, 1)); !s)
        return s;
    if (Status s = p1::P1DemoData(m_database, program1).write(); !s)
        return s;
    if (Status s = p2::P2DemoData(m_database).write(); !s)
        return s;
    if (Status s = p3::P3DemoData(m_database).write(); !s)
        return s;
    if (Status s = p3::writeDocumentDemoData(m_database); !s)
        return s;
    if (Status s = p1volt::P1VoltDemoData(m_database).write(); !s)
        return s;
    // The Program #3 statement's rows refer to workshops, whose table Program #1Volt's demo rewrites.
    if (auto p3Institutions = p3::P3DemoData(m_database).institutions(); !p3Institutions)
        return p3Institutions.status();
    else if (Status s = p3::writeStatementDemo(m_database, *p3Institutions); !s)
        return s;
    // The mark that the rows are the demo data set, with the users and institutions it
    // wrote: writing it again over them needs no --force.
    auto written = ownRowCounts(m_database);
    // The counts are taken after every scheme has written, inside the same transaction, so they
    // match what the commit stores.
    if (!written)
        return written.status();
    // Earlier Demo marks are removed before the new one is added, leaving the counts just taken as
    // the mark to compare against.
    if (Status s = db::DeliveryRecord::removeAll(m_database, db::DeliveryRecord::Kind::Demo); !s)
        return s;
    if (Status s = db::DeliveryRecord::add(m_database, db::DeliveryRecord::Kind::Demo, QStringLiteral("demo"), *written); !s)
        return s;
    // The commit is the last step, and its status is the method's result.
    return guard.commit();
}

// Produces a fixed-order key, for example "INTEZM=20;FELHASZN=3"; the first failing count query
// ends it with that error.
Result<QString> DemoData::ownRowCounts(db::Database &database)
{
    QStringList counts;
    // The two tables are always counted in this order, which the empty-database comparison in
    // holdsOtherData relies on.
    for (const char *table : {"INTEZM", "FELHASZN"}) {
        auto rows = database.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table)));
        if (!rows)
            return rows.error();
        counts << QStringLiteral("%1=%2").arg(QString::fromLatin1(table)).arg(rows->toLongLong());
    }
    return counts.join(QLatin1Char(';'));
}

Result<bool> DemoData::holdsOtherData(db::Database &database)
{
    auto now = ownRowCounts(database);
    if (!now)
        return now.error();
    // A database with neither institutions nor users counts as empty, whatever the other tables
    // hold.
    if (*now == QLatin1String("INTEZM=0;FELHASZN=0"))
        return false; // an empty database
    // The demo data set as written (the mark records its counts): nobody added to it.
    auto demo = db::DeliveryRecord::contains(database, db::DeliveryRecord::Kind::Demo, *now, QStringLiteral("demo"));
    if (!demo)
        return demo.error();
    // Inverted: a mark matching the current counts means only demo data (false), and no matching
    // mark means other data (true).
    return !*demo;
}

Status DemoData::clear()
{
    // Extension tables are skipped and keep their rows; deletion follows the catalogue's module
    // and table order, and the first failing DELETE stops it.
    for (const db::SchemaModule &module : programCatalog().modules())
        for (const db::TableDef &table : module.tables)
            if (!table.extension)
                if (Status s = m_database.execute(QStringLiteral("DELETE FROM %1").arg(table.name)); !s)
                    return s;
    return Status::ok();
}

Status DemoData::writeLookups()
{
    // Keeps only the insert's status, so each loop can return on the first failed row.
    auto insert = [&](const QString &table, const QVariantMap &values) { return m_database.insert(table, values).status(); };
    // 21 and 22 keep budget accounts (bookkeeping mode 3); 23 is a business organisation.
    const QList<QPair<QString, bool>> forms{{QStringLiteral("Önállóan gazdálkodó költségvetési szerv"), false},
                                            {QStringLiteral("Részben önállóan gazdálkodó ktgv. szerv"), false},
                                            {QStringLiteral("Gazdasági társaság"), true},
                                            {QStringLiteral("Alapítvány"), false},
                                            {QStringLiteral("Egyéni vállalkozó"), true}};
    // IDs count up from 21, giving the five forms 21 to 25, with GT 1 for 23 and 25; the patterns
    // use 21, 22 and 23.
    int id = 21;
    for (const auto &[name, business] : forms)
        if (Status s = insert(QStringLiteral("GFORMA"), {{QStringLiteral("ID"), id++}, {QStringLiteral("NEV"), name}, {QStringLiteral("GT"), business ? 1 : 0}}); !s)
            return s;
    // KONYVVEZ gets IDs 1 to 3; writeInstitutions picks 3 for every form but 23 and 1 for 23.
    id = 1;
    for (const char *name : {"Kettős könyvvitel", "Egyszeres könyvvitel", "Költségvetési számvitel"})
        if (Status s = insert(QStringLiteral("KONYVVEZ"), {{QStringLiteral("ID"), id++}, {QStringLiteral("NEV"), QString::fromUtf8(name)}}); !s)
            return s;
    // DT_MAXTAMFO: the most Program #1 support one supported head may get in the region (Ft).
    const QList<std::tuple<const char *, const char *, double>> regions{
        {"Közép-Magyarország", "KM", 750000}, {"Közép-Dunántúl", "KD", 900000}, {"Dél-Dunántúl", "DD", 900000},
        {"Dél-Alföld", "DA", 950000}, {"Észak-Alföld", "EA", 950000}};
    // REGIO IDs 1 to 5 follow the list order, which the patterns' region numbers refer to.
    id = 1;
    for (const auto &[name, code, maximum] : regions)
        if (Status s = insert(QStringLiteral("REGIO"), {{QStringLiteral("ID"), id++}, {QStringLiteral("NEV"), QString::fromUtf8(name)},
                                                        {QStringLiteral("KOD"), QString::fromUtf8(code)}, {QStringLiteral("DT_MAXTAMFO"), maximum}}); !s)
            return s;
    const QList<QPair<int, const char *>> types{
        {1, "Decentralizált szakképzési támogatás (beruházás)"},
        {2, "Szakképzés-fejlesztési pályázatok"},
        {3, "Főtevékenység keretében nyújtott támogatás"},
        {4, "Gyakorlati képzés támogatása (korábbi részterület)"}};
    // FLTIPUS IDs are given explicitly, not counted.
    for (const auto &[typeId, name] : types)
        if (Status s = insert(QStringLiteral("FLTIPUS"), {{QStringLiteral("ID"), typeId}, {QStringLiteral("NEV"), QString::fromUtf8(name)}}); !s)
            return s;
    const QList<std::tuple<int, int, const char *>> elements{
        {1, 1, "Tárgyi eszköz beszerzés ellenőrzése"},
        {2, 1, "Eszközbeszerzés helyszíni ellenőrzése (második ütem)"},
        {1, 2, "Szakképzés-fejlesztési program (2.1)"},
        {2, 2, "Szakképzés-fejlesztési program (2.2)"},
        {3, 2, "Szakképzés-fejlesztési program (2.3)"},
        {4, 2, "Szakképzés-fejlesztési program (2.4)"},
        {5, 2, "Szakképzés-fejlesztési program (2.5)"},
        {1, 3, "Főtevékenység elszámolása"},
        {1, 4, "Éves bevallás ellenőrzése"},
        {2, 4, "Éves bevallás utóellenőrzése"}};
    // Element IDs restart within each type, so an element is identified only together with its
    // FLTIPUS_ID, as in the Task pairs.
    for (const auto &[elementId, typeId, name] : elements)
        if (Status s = insert(QStringLiteral("FLELEM"), {{QStringLiteral("ID"), elementId}, {QStringLiteral("FLTIPUS_ID"), typeId},
                                                         {QStringLiteral("NEV"), QString::fromUtf8(name)}}); !s)
            return s;
    return Status::ok();
}

Status DemoData::writeUsers()
{
    // Each firm row is read by index below as name, seat, phone, e-mail, homepage and manager; the
    // two rows become CEG 1 and 2.
    const QList<QStringList> firms{
        {QStringLiteral("Nadirka Kft."), QStringLiteral("1051 Budapest, Október 6. utca 7."), QStringLiteral("+36 1 555 0100"),
         QStringLiteral("iroda@nadirka.example"), QStringLiteral("www.nadirka.example"), QStringLiteral("Dr. Szabó Gábor")},
        {QStringLiteral("Revízor Bt."), QStringLiteral("6722 Szeged, Kárász utca 2."), QStringLiteral("+36 62 555 020"),
         QStringLiteral("info@revizor.example"), QStringLiteral("www.revizor.example"), QStringLiteral("Tóth Éva")}};
    int id = 1;
    for (const QStringList &f : firms) {
        if (Status s = m_database.insert(QStringLiteral("CEG"), {{QStringLiteral("ID"), id++}, {QStringLiteral("NEV"), f[0]},
                                                                 {QStringLiteral("SZEKHELY"), f[1]}, {QStringLiteral("TELEFON"), f[2]},
                                                                 {QStringLiteral("EMAIL"), f[3]}, {QStringLiteral("HONLAP"), f[4]},
                                                                 {QStringLiteral("UGYVEZETO"), f[5]}}).status(); !s)
            return s;
    }
    id = 1;
    for (const DemoLogin &login : demoLogins) {
        // An empty hash aborts the whole write with an error before any user row is inserted for
        // this login.
        const QString hash = PasswordHash::hash(QString::fromUtf8(login.password));
        if (hash.isEmpty())
            return Error{QStringLiteral("A jelszó titkosítása nem sikerült.")};
        // User IDs follow the order of demoLogins from 1; only the third user belongs to firm 2,
        // and TMODOSITO is 1 only for right 1.
        if (Status s = m_database.insert(QStringLiteral("FELHASZN"),
                                         {{QStringLiteral("ID"), id}, {QStringLiteral("NEV"), QString::fromUtf8(login.name)},
                                          {QStringLiteral("LOGINNEV"), QString::fromUtf8(login.login)},
                                          {QStringLiteral("ENGEDELYEZETT"), 1}, {QStringLiteral("JOG"), login.right},
                                          {QStringLiteral("LOGIN_PWD"), hash}, {QStringLiteral("TMODOSITO"), login.right == 1 ? 1 : 0},
                                          {QStringLiteral("CEG_ID"), id == 3 ? 2 : 1}}).status(); !s)
            return s;
        // id is advanced after the insert because the same value is read twice in the map, for ID
        // and for the firm choice.
        ++id;
    }
    return Status::ok();
}

Status DemoData::writeInstitutions(int count)
{
    const QList<DemoInstitution> &patterns = handMade();
    const db::Dialect &dialect = m_database.dialect();
    for (int i = 0; i < count; ++i) {
        // Patterns repeat cyclically: with 45 institutions, i 0–19 use them once, i 20–39 a second
        // time and i 40–44 a third.
        const DemoInstitution &p = patterns.at(i % patterns.size());
        const int id = i + 1;
        const int round = i / int(patterns.size());
        // The first round keeps the pattern's name; later rounds append a numbered site, e.g. i 25
        // is round 1 and gives pattern 5's name followed by " 2. telephely".
        const QString name = round == 0 ? QString::fromUtf8(p.name) : QStringLiteral("%1 %2. telephely").arg(QString::fromUtf8(p.name)).arg(round + 1);
        // The ID padded to three digits, id 7 giving "007"; IDs past 999 simply get longer.
        const QString key = QStringLiteral("%1").arg(id, 3, 10, QLatin1Char('0'));
        // The fields derive from the ID and the pattern: for id 3, ADOSZAM is "13023757-2-13".
        // Form 23 gives ügyvezető, bookkeeping 1, AFAVJOG 1 and an empty OMAZO; any other form
        // gives igazgató, bookkeeping 3, AFAVJOG 0 and an OMAZO of "0" followed by 30000+id.
        // HELLDAT4 moves one day per institution and repeats every 60, converted by the dialect
        // for a DateTime column.
        QVariantMap row{
            {QStringLiteral("ID"), id},
            {QStringLiteral("NEV"), name},
            {QStringLiteral("IRSZ"), QString::fromUtf8(p.postalCode)},
            {QStringLiteral("VAROS"), QString::fromUtf8(p.town)},
            {QStringLiteral("CIM"), QString::fromUtf8(p.address)},
            {QStringLiteral("ADOSZAM"), QStringLiteral("1%1%2-2-%3").arg(id % 10).arg(QStringLiteral("%1").arg(id * 7919 % 1000000, 6, 10, QLatin1Char('0'))).arg(10 + id % 40)},
            {QStringLiteral("TKVNEV"), QStringLiteral("Igazgató %1").arg(key)},
            {QStringLiteral("TKVBEOSZTAS"), p.form != 23 ? QStringLiteral("igazgató") : QStringLiteral("ügyvezető")},
            {QStringLiteral("TKVTELEFON"), QStringLiteral("+36 30 555 %1").arg(key)},
            {QStringLiteral("EMAIL"), QStringLiteral("titkarsag%1@intezmeny.example").arg(key)},
            {QStringLiteral("TELEFON"), QStringLiteral("+36 1 555 %1").arg(key)},
            {QStringLiteral("CEG_ID"), p.firm},
            {QStringLiteral("GFORMA_ID"), p.form},
            {QStringLiteral("KONYVVEZ_ID"), p.form != 23 ? 3 : 1},
            {QStringLiteral("REGIO_ID"), p.region},
            {QStringLiteral("AFAVJOG"), p.form != 23 ? 0 : 1},
            {QStringLiteral("OMAZO"), p.form != 23 ? QStringLiteral("0%1").arg(30000 + id) : QString()},
            {QStringLiteral("MIKROVALL"), 0},
            {QStringLiteral("SZERZSZ4"), QString::fromUtf8(p.contract4)},
            {QStringLiteral("SZERZSZ2"), QString::fromUtf8(p.contract2)},
            {QStringLiteral("SZERZSZ31"), QString::fromUtf8(p.contract31)},
            {QStringLiteral("HELLDAT4"), dialect.toDatabase(QDate(2011, 3, 1).addDays(i % 60), db::ColumnType::DateTime)},
            {QStringLiteral("HELLHELY4"), QString::fromUtf8(p.town)},
        };
        // The institution row goes in before its tasks, which refer to it by INTEZM_ID; a pattern
        // without tasks writes none.
        if (Status s = m_database.insert(QStringLiteral("INTEZM"), row).status(); !s)
            return s;
        for (const Task &t : p.tasks)
            if (Status s = m_database.insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), id},
                                                                       {QStringLiteral("FLTIPUS_ID"), t.type},
                                                                       {QStringLiteral("FLELEM_ID"), t.element}}).status(); !s)
                return s;
    }
    // These six tables got rows with explicit IDs, so their identity is reset wherever the dialect
    // supplies SQL; an empty string means there is nothing to run.
    for (const QString &table : {QStringLiteral("INTEZM"), QStringLiteral("CEG"), QStringLiteral("FELHASZN"),
                                 QStringLiteral("GFORMA"), QStringLiteral("KONYVVEZ"), QStringLiteral("REGIO")}) {
        const QString reset = dialect.resetIdentitySql(table, QStringLiteral("ID"));
        if (!reset.isEmpty())
            if (Status s = m_database.executeRaw(reset); !s)
                return s;
    }
    return Status::ok();
}

} // namespace zorvat::program
