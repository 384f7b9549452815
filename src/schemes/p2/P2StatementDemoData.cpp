/*
 * Writes demo rows for one institution in one mode: programmes and person rows, then the statement
 * answers into the INTEZM row, then the detail lists and, for Program #2 only, the training data.
 * The programme IDs returned by the inserts feed the person rows, the regrouping answers and the
 * participations, which is why the programmes are written first. Nothing here opens a transaction,
 * so a failed insert leaves the rows already written in place. tables() names the tables these
 * rows go into; the INTEZM answers are updates and are not among them.
 */
#include "P2StatementDemoData.h"

#include "P2Mode.h"
#include "S2StatementLists.h"

#include <db/Database.h>

#include <QVariantMap>

namespace zorvat::p2 {

namespace {

// values is taken by copy, so the caller's map keeps no INTEZM_ID. The result carries the ID of
// the new row, which callers use as a foreign key.
Result<qint64> add(db::Database &database, const QString &table, QVariantMap values, int institutionId)
{
    values.insert(QStringLiteral("INTEZM_ID"), institutionId);
    return database.insert(table, values);
}

Status writeAnswers(db::Database &database, const P2Mode &mode, int institutionId, const QList<qint64> &programmes)
{
    // The parity of the ID picks the case. Institution 7 gives TELJESELL2=1, FELHELL2=1,
    // DOKHIANY2=0, VOLTTAMKIUT2=1 and MOBHELYORA2=36; institution 8 gives the opposite answers and
    // 0 hours.
    const bool full = institutionId % 2 == 1;
    QVariantMap v{
        {QStringLiteral("P2_TELJESELL2"), full ? 1 : 0},
        {QStringLiteral("P2_EMSZLAELL2"), 1},
        {QStringLiteral("P2_SZLAEGYEZ2"), 0}, // opens "Eltérés részletezése"
        {QStringLiteral("P2_FELHELL2"), full ? 1 : 0},
        {QStringLiteral("P2_ELSZHIANY2"), 0},
        {QStringLiteral("P2_ELSZKVETES2"), 0},
        {QStringLiteral("P2_ELSZKVETESOSSZ2"), 125000}, // cleared to 0 when the handling is not checked
        {QStringLiteral("P2_KONYVKVETES2"), 1},
        {QStringLiteral("P2_DOKELL2"), 1},
        {QStringLiteral("P2_DOKHIANY2"), full ? 0 : 1},
        {QStringLiteral("P2_VANELKNYILV2"), 1},
        {QStringLiteral("P2_ELKNYILVMOD_ID2"), 1001},
        {QStringLiteral("P2_VOLTSZERZVALT2"), 1},
        {QStringLiteral("P2_VOLTTAMKIUT2"), full ? 1 : 0},
        {QStringLiteral("P2_VOLTHELYDIJ2"), 1},
        {QStringLiteral("P2_MOBELMORA2"), 40},
        {QStringLiteral("P2_MOBHELYORA2"), full ? 36 : 0},
        {QStringLiteral("P2_MOBJOGCMEGJ2"), 0}, // opens "Személyek részletezése"
        {QStringLiteral("ELTEROKA2"), QStringLiteral("A helyszínen bemutatott számlák alapján javítva.")},
    };
    // A balanced regrouping: 100 000 + 50 000 increase against 150 000 decrease.
    if (programmes.size() >= 2) {
        // Slots 1, 2 and 4 are filled and slot 3 is left empty; 100 000 + 50 000 matches the 150
        // 000 on the second programme. Both modes write at least two programmes, so this branch is
        // taken from write().
        v.insert(QStringLiteral("P2_VOLTATCSOP2"), 1);
        v.insert(QStringLiteral("P2_ATCSOPRG_ID12"), programmes.at(0));
        v.insert(QStringLiteral("P2_ATCSOP1OSSZEG2"), 100000);
        v.insert(QStringLiteral("P2_ATCSOPRG_ID22"), programmes.at(0));
        v.insert(QStringLiteral("P2_ATCSOP2OSSZEG2"), 50000);
        v.insert(QStringLiteral("P2_ATCSOPRG_ID42"), programmes.at(1));
        v.insert(QStringLiteral("P2_ATCSOP4OSSZEG2"), 150000);
    }
    // QVariantMap iterates in key order, so V0, V1, … follow the alphabetical order of the column
    // names. mode.column turns each '2'-suffixed key into the mode's own INTEZM column, and the
    // values are bound as parameters rather than put into the SQL text.
    QStringList assignments;
    QVariantMap parameters{{QStringLiteral("Id"), institutionId}};
    int n = 0;
    for (auto it = v.cbegin(); it != v.cend(); ++it, ++n) {
        const QString parameter = QStringLiteral("V%1").arg(n);
        assignments << QStringLiteral("%1=:%2").arg(mode.column(it.key()), parameter);
        parameters.insert(parameter, it.value());
    }
    return database.execute(
        QStringLiteral("update INTEZM set %1 where ID=:Id").arg(assignments.join(QStringLiteral(", "))), parameters);
}

Status writeLists(db::Database &database, const P2Mode &mode, int institutionId)
{
    // The detail-list tables are shared by both schemes; ALPRG set to the mode number keeps each
    // scheme's rows apart.
    const int alprg = mode.number();
    const QList<std::pair<StatementList, QList<QVariantMap>>> rows{
        {StatementList::SzlaEgyez,
         {{{"SZLASZAM", "SZ-2011/101"}, {"SZALLITONEV", QStringLiteral("Papír-Írószer Bt.")}, {"BRERTEK", 125000}, {"P2_AVBELTOK_ID", 601}},
          {{"SZLASZAM", "SZ-2011/144"}, {"SZALLITONEV", QStringLiteral("Oktatás-Szerviz Kft.")}, {"BRERTEK", 48000}, {"P2_AVBELTOK_ID", 602}}}},
        {StatementList::ElszHiany,
         {{{"BIZSZAM", "V-17"}, {"OSSZEG", 32000}, {"HIANYOK", QStringLiteral("Nem került főkönyvi számlára.")}},
          {{"BIZSZAM", "V-23"}, {"OSSZEG", 5400}, {"HIANYOK", QStringLiteral("Hiányzó kontírozás.")}}}},
        {StatementList::DokHiany,
         {{{"BIZSZAM", "K-04"}, {"OSSZEG", 76000}, {"UTALVHIANY", 1}, {"NINCSMEGVAL", 0}, {"NINCSSZERZSZ", 1}},
          {{"BIZSZAM", "K-09"}, {"OSSZEG", 12000}, {"UTALVHIANY", 0}, {"NINCSMEGVAL", 1}, {"NINCSSZERZSZ", 0}}}},
        {StatementList::SzerzValt,
         {{{"MEGNEVEZES", QStringLiteral("Székhely")}, {"ADAT", QStringLiteral("Új cím: Fő utca 12.")}, {"IRASBERT", 1}},
          {{"MEGNEVEZES", QStringLiteral("Képviselő")}, {"ADAT", QStringLiteral("Új igazgató")}, {"IRASBERT", 0}}}},
        {StatementList::TamKiut,
         {{{"KEDVEZMENYEZETT", QStringLiteral("Partneriskola Alapítvány")}, {"OSSZEG", 200000}, {"KTGTERVBEN", 1}}}},
        {StatementList::Szamfejtes, {{{"NEV", QStringLiteral("Szabó Márta")}, {"OSSZEG", 18000}}}},
    };
    // Each entry is copied so that ALPRG can be added without touching the constant table. The
    // first failing insert stops the loop.
    for (const auto &[list, entries] : rows)
        for (QVariantMap values : entries) {
            values.insert(QStringLiteral("ALPRG"), alprg);
            if (auto id = add(database, statementListTable(list), values, institutionId); !id)
                return id.status();
        }
    return Status::ok();
}

} // namespace

// Built once on the first call. It holds every statement list from kStatementLists, followed by
// the programme, plan and training tables.
const QStringList &P2StatementDemoData::tables()
{
    static const QStringList list = [] {
        QStringList l;
        for (StatementList s : kStatementLists)
            l << statementListTable(s);
        l << QStringLiteral("P2_PRG") << QStringLiteral("P2_TERV") << QStringLiteral("P21_KEPZES")
          << QStringLiteral("P21_RESZTV") << QStringLiteral("P21_TANTARGY") << QStringLiteral("P21_OKTNYELV");
        return l;
    }();
    return list;
}

Status P2StatementDemoData::write(db::Database &database, const P2Mode &mode, int institutionId)
{
    // Programmes of the mode's areas, and the persons they reached.
    const QString area = mode.isProgram23() ? P2Mode::program23Area() : QStringLiteral("A1");
    QList<qint64> programmes;
    // Program #2 (2.3) gets two programmes in its own area, and Program #2 gets three, in A1, A21
    // and A22. Later code relies on these counts through programmes.at(0..2).
    const QList<std::pair<const char *, const char *>> names =
        mode.isProgram23() ? QList<std::pair<const char *, const char *>>{{"Minőségirányítási kézikönyv", "MIN"},
                                                                          {"Belső auditor képzés", "MIN"}}
                           : QList<std::pair<const char *, const char *>>{{"Moduláris program bevezetése", "A1"},
                                                                          {"Közismereti tantárgyak megújítása", "A21"},
                                                                          {"Szakmai alapozó képzés", "A22"}};
    // n numbers the accreditation numbers within the institution: institution 7 gets AK-7-1,
    // AK-7-2 and AK-7-3.
    int n = 0;
    for (const auto &[name, programmeArea] : names) {
        auto id = add(database, QStringLiteral("P2_PRG"),
                      {{QStringLiteral("NEV"), QString::fromUtf8(name)},
                       {QStringLiteral("AKKRSZAM"), QStringLiteral("AK-%1-%2").arg(institutionId).arg(++n)},
                       {QStringLiteral("P2_FTER_ID"), QString::fromLatin1(programmeArea)}},
                      institutionId);
        if (!id)
            return id.status();
        programmes << *id;
    }
    // A complete row, and one whose realised participant days have no plan (refused when saved).
    const QList<QVariantMap> persons{
        {{"P2_PRG_ID", programmes.at(0)}, {"TERVKOZRLETSZ", 4}, {"MEGVKOZRLETSZ", 3}, {"TERVKOZRNAP", 10}, {"MEGVKOZRNAP", 12},
         {"TERVKOZRORA", 80}, {"MEGVKOZRORA", 84}, {"TERVRESZVLETSZ", 25}, {"MEGVRESZVLETSZ", 22}, {"TERVRESZVNAP", 10},
         {"MEGVRESZVNAP", 10}, {"TERVRESZVORA", 60}, {"MEGVRESZVORA", 60}},
        {{"P2_PRG_ID", programmes.at(1)}, {"TERVKOZRLETSZ", 2}, {"MEGVKOZRLETSZ", 0}, {"TERVRESZVNAP", 0}, {"MEGVRESZVNAP", 5}},
    };
    // Both person rows get the mode's area: A1 for Program #2, otherwise program23Area().
    for (QVariantMap values : persons) {
        values.insert(QStringLiteral("P2_FTER_ID"), area);
        if (auto id = add(database, QStringLiteral("P2_TERV"), values, institutionId); !id)
            return id.status();
    }
    // The answers need the programme IDs for the regrouping, so they come after the programmes.
    if (Status s = writeAnswers(database, mode, institutionId, programmes); !s)
        return s;
    if (Status s = writeLists(database, mode, institutionId); !s)
        return s;
    // The P21_ training tables belong to Program #2 only, so mode 2.3 stops here.
    if (mode.isProgram23())
        return Status::ok();

    // Training data of Program #2.
    QList<qint64> subjects;
    for (const char *subject : {"Matematika", "Magyar nyelv és irodalom", "Informatika", "Angol nyelv"}) {
        auto id = add(database, QStringLiteral("P21_TANTARGY"), {{QStringLiteral("NEV"), QString::fromUtf8(subject)}}, institutionId);
        if (!id)
            return id.status();
        subjects << *id;
    }
    const QList<std::tuple<const char *, const char *, int>> participants{
        {"Kovács Judit", "tanár", 2}, {"Varga László", "gyakorlati oktató", 1}, {"Farkas Ildikó", "igazgatóhelyettes", 3}};
    int k = 0;
    // Each participant teaches `taught` subjects, starting at its own index and wrapping round the
    // four. k=0 gets subjects 0 and 1, k=1 gets subject 1, and k=2 gets subjects 2, 3 and 0,
    // stored in P21_TANTARGY1_ID onward.
    for (const auto &[name, role, taught] : participants) {
        QVariantMap values{{QStringLiteral("NEV"), QString::fromUtf8(name)}, {QStringLiteral("BEOSZTAS"), QString::fromUtf8(role)}};
        for (int t = 0; t < taught; ++t)
            values.insert(QStringLiteral("P21_TANTARGY%1_ID").arg(t + 1), subjects.at((k + t) % subjects.size()));
        auto id = add(database, QStringLiteral("P21_RESZTV"), values, institutionId);
        if (!id)
            return id.status();
        // The first participant goes to A21 with the A21 programme (index 1), and the others go to
        // A22 with index 2, which exists because Program #2 writes three programmes. The languages
        // run 301, 302, 303.
        const QString participationArea = k == 0 ? QStringLiteral("A21") : QStringLiteral("A22");
        if (auto p = add(database, QStringLiteral("P21_KEPZES"),
                         {{QStringLiteral("P2_FTER_ID"), participationArea},
                          {QStringLiteral("P2_PRG_ID"), programmes.at(k == 0 ? 1 : 2)},
                          {QStringLiteral("P21_RESZTV_ID"), *id},
                          {QStringLiteral("P2_NYELV_ID"), 301 + k}},
                         institutionId);
            !p)
            return p.status();
        ++k;
    }
    for (int language : {301, 302})
        if (auto id = add(database, QStringLiteral("P21_OKTNYELV"), {{QStringLiteral("P2_NYELV_ID"), language}}, institutionId); !id)
            return id.status();
    return Status::ok();
}

} // namespace zorvat::p2
