/*
 * Holds the delivered reference texts as static tables and turns them once into the code,
 * qualification and trade-group lists. Each list is built on first call and kept as a
 * function-local static. writeReferenceRows turns these lists and the plain text tables into
 * column maps. Inside one transaction, insertMissing then adds only the rows whose ID the target
 * table lacks.
 */
#include "P1ReferenceData.h"

#include <db/Database.h>

#include <QSet>

namespace zorvat::p1 {

namespace {

// A code text with its group. Its ID and ordinal are not stored here; referenceCodes derives them
// from the entry's position within its group.
struct CodeText {
    int group;
    const char *name;
};

// In each group the n-th text is the code group × 100 + n.
const CodeText codeTexts[] = {
    {1, "Központosított közbeszerzési eljárás keretében"},
    {1, "Nem központosított közbeszerzési eljárás keretében"},
    {1, "Részben központosított, részben saját eljárás keretében"},

    {2, "Kbt. II. rész (közösségi értékhatárt elérő eljárás)"},
    {2, "Kbt. III. rész (nemzeti értékhatárt elérő eljárás)"},
    {2, "Kbt. IV. rész (nemzeti értékhatár alatti egyszerű eljárás)"},

    {3, "hirdetmény közzétételével induló"},
    {3, "három ajánlattevő felkérésével induló"},
    {3, "vegyes (hirdetményes és ajánlattételi felhívásos)"},

    {4, "a beszerzések értéke nem érte el a közbeszerzési értékhatárt"},
    {4, "az ellenőrzött nem tartozik a közbeszerzési törvény hatálya alá"},
    {4, "a beszerzés a törvény kivételi körébe tartozott"},
    {4, "a beszerzést sürgős szükség miatt közvetlenül rendelték meg"},

    {5, "Az eredeti bizonylat hiányzik"},
    {5, "A másolat adattartalma eltér az eredetitől"},
    {5, "Az eredeti bizonylat nincs aláírva"},
    {5, "A bizonylat sorszáma eltér"},

    {6, "A számla összege eltér a másolatétól"},
    {6, "A számla kelte vagy teljesítési időpontja eltér"},
    {6, "A szállító adatai hiányosak"},
    {6, "A számla nem nevezi meg pontosan az eszközt"},
    {6, "Hiányzik a vevő adószáma"},
    {6, "Hiányoznak a számla mellékletei"},

    {7, "Hiányzik a bizonylat sorszáma"},
    {7, "Hiányzik a kiállítás kelte"},
    {7, "Hiányzik a kiállító aláírása"},
    {7, "Hiányzik az eszköz leltári száma"},
    {7, "Hiányzik az aktiválás időpontja"},

    {8, "Tárgyi eszköz helyett anyagként számolták el"},
    {8, "Kis értékű eszközként egy összegben számolták el"},
    {8, "Nem a megfelelő mérlegsorra sorolták"},
    {8, "Az aktiválás nem a számviteli politika szerint történt"},

    {9, "Eltérő bruttó érték"},
    {9, "Eltérő leltári szám"},
    {9, "Eltérő gyári szám"},
    {9, "Eltérő aktiválási időpont"},
    {9, "Eltérő eszközmegnevezés"},

    {10, "külön főkönyvi számlán"},
    {10, "analitikus nyilvántartásban"},
    {10, "költséghely szerinti elkülönítéssel"},
    {10, "projekt szerinti munkaszámon"},

    {11, "Nem vezetnek külön karbantartási nyilvántartást"},
    {11, "A nyilvántartást a külső szervizpartner vezeti"},
    {11, "A nyilvántartás az ellenőrzés időpontjában nem volt elérhető"},

    {12, "a beszerzett eszköz nem szerepelt a központosított termékkörben"},
    {12, "a központosított eljárásban kínált ár kedvezőtlenebb volt"},
    {12, "az intézmény nem tartozik a központosított közbeszerzés hatálya alá"},

    {13, "Kifogástalan, rendeltetésszerűen használható"},
    {13, "Kisebb hibákkal használható"},
    {13, "Javításra szorul"},
    {13, "Használhatatlan, selejtezendő"},

    {14, "A támogatási célnak megfelelően használják"},
    {14, "Részben a támogatási célnak megfelelően használják"},
    {14, "A támogatási cél megszűnt"},

    {15, "Igen, az áfa visszaigényelhető"},
    {15, "Nem, az áfa nem igényelhető vissza"},
    {15, "Részben, arányosítással igényelhető vissza"},

    {16, "Tanulószerződés"},
    {16, "Együttműködési megállapodás"},
    {16, "Egyéb jogviszony"},

    {17, "Szakma (képzési szak)"},
    {17, "Szakmacsoport (képzési terület)"},

    {18, "Az eszközökre is kiterjedő általános vagyonbiztosítással rendelkezik"},
    {18, "A biztosítás költségét nem tudta vállalni"},
    {18, "A támogatási szerződés nem írta elő"},
};

// These texts get IDs from their position through idNameRows, starting at 1. Reordering changes
// which text a new database receives under an ID, while databases that already hold the rows keep
// theirs.
const char *const identificationTexts[] = {
    "Leltári szám alapján",
    "Gyári szám alapján",
    "Megnevezés és típus alapján",
    "Bizonylat és helyszín alapján",
};

// IDs 1 to 10 by position. unsettledAssetCount treats any positive ESZKHIANY_ID on an asset as a
// shortage reason.
const char *const shortageTexts[] = {
    "Pótolt",
    "Nem pótolt (selejtezett, megsemmisült)",
    "Külső gyakorlati képzőhelyen",
    "Javítás alatt",
    "Használatra átadva",
    "Értékesített",
    "Nem megtekinthető",
    "Összetett hiány ok",
    "Részben előtalált (mennyiségi eltérés)",
    "Jogosulatlanul elidegenített",
};

// IDs 1 to 4 by position; the field values of referenceTradeGroups use exactly these IDs.
const char *const fieldTexts[] = {"Műszaki", "Gazdasági-szolgáltatási", "Humán", "Agrár"};

// IDs are collected as text so that numeric keys and text keys such as "33 5211 01" compare the
// same way in the set. The table name is formatted straight into the SQL and comes only from the
// fixed names in writeReferenceRows.
Result<QSet<QString>> existingIds(db::Database &database, const QString &table)
{
    auto q = database.query(QStringLiteral("select ID from %1").arg(table));
    if (!q)
        return q.error();
    QSqlQuery query = std::move(q).value();
    QSet<QString> ids;
    while (query.next())
        ids.insert(query.value(0).toString());
    if (Status s = db::Database::readEnd(query); !s)
        return s.error();
    return ids;
}

// Inserts the rows whose ID the table does not have yet.
Status insertMissing(db::Database &database, const QString &table, const QList<QVariantMap> &rows)
{
    // The existing IDs are read once, before any insert, and the set is not updated as rows are
    // added.
    auto ids = existingIds(database, table);
    if (!ids)
        return ids.status();
    for (const QVariantMap &row : rows)
        if (!ids->contains(row.value(QStringLiteral("ID")).toString()))
            if (Status s = database.insert(table, row).status(); !s)
                return s;
    return Status::ok();
}

// Gives the i-th text the ID i + 1, so texts[0] becomes ID 1.
QList<QVariantMap> idNameRows(const char *const *texts, int count)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantMap{{QStringLiteral("ID"), i + 1}, {QStringLiteral("NEV"), QString::fromUtf8(texts[i])}};
    return rows;
}

} // namespace

const QList<Code> &referenceCodes()
{
    // The lambda runs only on the first call. The function-local static is initialised once, even
    // with concurrent callers.
    static const QList<Code> codes = [] {
        QList<Code> list;
        int group = 0;
        int ordinal = 0;
        for (const CodeText &t : codeTexts) {
            // The ordinal restarts at 1 whenever the group differs from the previous entry's, so a
            // group's entries must stay together. For example, the first group 1 text gets ordinal
            // 1 and ID 101, the next gets 102, and the first group 2 text gets 201. A group that
            // appeared again later would restart at 1 and repeat IDs.
            ordinal = t.group == group ? ordinal + 1 : 1;
            group = t.group;
            list << Code{group * 100 + ordinal, group, ordinal, QString::fromUtf8(t.name)};
        }
        return list;
    }();
    return codes;
}

const QList<Qualification> &referenceQualifications()
{
    // Each entry's third value is an ID of referenceTradeGroups; every value used here, from 5 to
    // 21, is present there.
    static const QList<Qualification> list{
        {QStringLiteral("31 5211 09"), QStringLiteral("Hegesztő"), 5},
        {QStringLiteral("33 5211 01"), QStringLiteral("Gépi forgácsoló"), 5},
        {QStringLiteral("33 5216 01"), QStringLiteral("Szerkezetlakatos"), 5},
        {QStringLiteral("54 5213 01"), QStringLiteral("Gépgyártástechnológiai technikus"), 5},
        {QStringLiteral("33 5221 01"), QStringLiteral("Villanyszerelő"), 6},
        {QStringLiteral("33 5223 01"), QStringLiteral("Elektroműszerész"), 6},
        {QStringLiteral("54 5244 01"), QStringLiteral("Elektronikai technikus"), 6},
        {QStringLiteral("54 4641 01"), QStringLiteral("Számítástechnikai szoftverüzemeltető"), 7},
        {QStringLiteral("54 4641 03"), QStringLiteral("Informatikai rendszergazda"), 7},
        {QStringLiteral("54 5241 01"), QStringLiteral("Vegyipari technikus"), 8},
        {QStringLiteral("33 5813 01"), QStringLiteral("Kőműves"), 9},
        {QStringLiteral("31 5811 01"), QStringLiteral("Festő, mázoló és tapétázó"), 9},
        {QStringLiteral("31 5421 01"), QStringLiteral("Női szabó"), 10},
        {QStringLiteral("33 5424 01"), QStringLiteral("Asztalos"), 11},
        {QStringLiteral("33 5229 01"), QStringLiteral("Nyomdaipari gépmester"), 12},
        {QStringLiteral("33 5254 01"), QStringLiteral("Autószerelő"), 13},
        {QStringLiteral("54 8503 01"), QStringLiteral("Környezetvédelmi technikus"), 14},
        {QStringLiteral("52 3431 01"), QStringLiteral("Irodai asszisztens"), 16},
        {QStringLiteral("33 3411 01"), QStringLiteral("Kereskedő"), 17},
        {QStringLiteral("33 7811 01"), QStringLiteral("Szakács"), 18},
        {QStringLiteral("31 7811 01"), QStringLiteral("Pincér"), 18},
        {QStringLiteral("33 5241 01"), QStringLiteral("Cukrász"), 21},
        {QStringLiteral("31 6217 01"), QStringLiteral("Mezőgazdasági gépész"), 20},
    };
    return list;
}

const QList<TradeGroup> &referenceTradeGroups()
{
    // Each entry's third value is a field ID from 1 to 4, the IDs idNameRows gives the fieldTexts
    // rows.
    static const QList<TradeGroup> list{
        {1, QStringLiteral("Egészségügy"), 3},
        {2, QStringLiteral("Szociális szolgáltatások"), 3},
        {3, QStringLiteral("Oktatás"), 3},
        {4, QStringLiteral("Művészet, közművelődés"), 3},
        {5, QStringLiteral("Gépészet"), 1},
        {6, QStringLiteral("Elektrotechnika"), 1},
        {7, QStringLiteral("Informatika"), 1},
        {8, QStringLiteral("Vegyipar"), 1},
        {9, QStringLiteral("Építészet"), 1},
        {10, QStringLiteral("Könnyűipar"), 1},
        {11, QStringLiteral("Faipar"), 1},
        {12, QStringLiteral("Nyomdaipar"), 1},
        {13, QStringLiteral("Közlekedés"), 1},
        {14, QStringLiteral("Környezetvédelem"), 1},
        {15, QStringLiteral("Közgazdaság"), 2},
        {16, QStringLiteral("Ügyvitel"), 2},
        {17, QStringLiteral("Kereskedelem-marketing"), 2},
        {18, QStringLiteral("Vendéglátás, turizmus"), 2},
        {19, QStringLiteral("Egyéb szolgáltatások"), 2},
        {20, QStringLiteral("Mezőgazdaság"), 4},
        {21, QStringLiteral("Élelmiszeripar"), 4},
    };
    return list;
}

Status writeReferenceRows(db::Database &database)
{
    // The column maps use the DT_KODOK column names that readCodesOfGroup reads back: ID, CSOPORT,
    // SORSZAM and NEV.
    QList<QVariantMap> codes;
    for (const Code &c : referenceCodes())
        codes << QVariantMap{{QStringLiteral("ID"), c.id}, {QStringLiteral("CSOPORT"), c.group},
                             {QStringLiteral("SORSZAM"), c.ordinal}, {QStringLiteral("NEV"), c.name}};
    QList<QVariantMap> groups;
    for (const TradeGroup &g : referenceTradeGroups())
        groups << QVariantMap{{QStringLiteral("ID"), g.id}, {QStringLiteral("NEV"), g.name}, {QStringLiteral("SZAKTER_ID"), g.field}};
    QList<QVariantMap> qualifications;
    for (const Qualification &q : referenceQualifications())
        qualifications << QVariantMap{{QStringLiteral("ID"), q.id}, {QStringLiteral("MEGNEVEZES"), q.name},
                                      {QStringLiteral("SZMCSOP_ID"), q.tradeGroup}};

    // All six tables are filled in one transaction. The commit is reached only when every table's
    // inserts succeed.
    db::TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    // The order puts each register before the one whose rows refer to it: SZAKTER before SZMCSOP,
    // and SZMCSOP before OKJ.
    const QList<QPair<QString, QList<QVariantMap>>> tables{
        {QStringLiteral("DT_KODOK"), codes},
        {QStringLiteral("ESZKBEAZ"), idNameRows(identificationTexts, int(std::size(identificationTexts)))},
        {QStringLiteral("ESZKHIANY"), idNameRows(shortageTexts, int(std::size(shortageTexts)))},
        {QStringLiteral("SZAKTER"), idNameRows(fieldTexts, int(std::size(fieldTexts)))},
        {QStringLiteral("SZMCSOP"), groups},
        {QStringLiteral("OKJ"), qualifications},
    };
    // The first table that fails stops the loop, and its status is returned without reaching the
    // commit.
    for (const auto &[table, rows] : tables)
        if (Status s = insertMissing(database, table, rows); !s)
            return s;
    return guard.commit();
}

} // namespace zorvat::p1
