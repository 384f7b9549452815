/*
 * Defines the delivered reference rows of P2_FTER, P2_EBEVSZOV and P2_KODOK, and inserts the ones
 * a database lacks. Each list is a function-local static built once on first use; the catalogue is
 * generated from the area list, and the codes from grouped name lists. writeReferenceRows reads
 * the existing IDs of each table and then inserts only the missing rows, areas first, then
 * catalogue lines, then codes, inside one transaction that is committed only if every insert
 * succeeds.
 */
#include "P2ReferenceData.h"

#include <db/Database.h>

#include <QSet>

namespace zorvat::p2 {

namespace {

// Converts the UTF-8 literals, whose names contain accented characters, into QString.
QString s(const char *text) { return QString::fromUtf8(text); }

// The DSPFORMAT given to every delivered catalogue line.
const QString forint = QStringLiteral("Ft");

} // namespace

const QList<DevelopmentArea> &referenceAreas()
{
    static const QList<DevelopmentArea> list{
        {QStringLiteral("A1"), s("Szakképzés tartalmi fejlesztése, moduláris képzési programok bevezetése"), 11},
        {QStringLiteral("A2"), s("Pedagógusok, gyakorlati oktatók továbbképzése"), 16},
        {QStringLiteral("A3"), s("Szakképzési taneszközök és tananyagok fejlesztése"), 21},
        {QStringLiteral("A21"), s("Közismereti oktatás fejlesztése"), 26},
        {QStringLiteral("A22"), s("Szakmai alapképzés fejlesztése"), 31},
        {QStringLiteral("A24"), s("Idegen nyelvi képzés fejlesztése"), 36},
        {QStringLiteral("OTV"), s("Országos szakmai tanulmányi versenyek szervezése"), 41},
        {QStringLiteral("MOB"), s("Tanárok és tanulók szakmai mobilitása"), 46},
        {QStringLiteral("MIN"), s("Minőségirányítási rendszer kiépítése és fejlesztése"), 51},
    };
    return list;
}

const QList<CatalogueLine> &referenceLines()
{
    static const QList<CatalogueLine> list = [] {
        QList<CatalogueLine> l;
        // Each area yields five consecutive lines. MIN, starting at 51, gives 51 personnel, 52
        // material, 53 equipment, 54 other, and 55 "MIN fejlesztési cél összesen", which is marked
        // computed.
        for (const DevelopmentArea &a : referenceAreas()) {
            l << CatalogueLine{a.firstLine, a.id, s("Személyi jellegű ráfordítások (megbízási díjak és járulékaik)"), false, forint};
            l << CatalogueLine{a.firstLine + 1, a.id, s("Dologi ráfordítások (számlával igazolt költségek)"), false, forint};
            l << CatalogueLine{a.firstLine + 2, a.id, s("Eszközbeszerzés"), false, forint};
            l << CatalogueLine{a.firstLine + 3, a.id, s("Egyéb költségek"), false, forint};
            l << CatalogueLine{a.firstLine + 4, a.id, a.id + s(" fejlesztési cél összesen"), true, forint};
        }
        l << CatalogueLine{lines::personnelTotal, s("ÖSSZ"), s("Személyi jellegű ráfordítások összesen"), true, forint};
        l << CatalogueLine{lines::materialTotal, s("ÖSSZ"), s("Dologi ráfordítások összesen"), true, forint};
        l << CatalogueLine{lines::grandTotal, s("ÖSSZ"), s("Felhasználás összesen (főösszesítő)"), true, forint};
        l << CatalogueLine{lines::ownContribution, s("ÖNR"), s("Saját forrás (önrész)"), false, forint};
        l << CatalogueLine{lines::support, s("TÁM"), s("Támogatás összege (88. sor - 89. sor)"), true, forint};
        return l;
    }();
    return list;
}

const QList<P2Code> &referenceCodes()
{
    static const QList<P2Code> list = [] {
        // Each code's ID is group × 100 + position: the 18th reason of group 1 becomes 118, and
        // the languages become 301–306. A group with at most 99 names keeps its IDs inside its own
        // hundred.
        const QList<QPair<int, QList<const char *>>> groups{
            {1,
             {"A bizonylat nem az elszámolási időszakra vonatkozik",
              "A költség nem a támogatott fejlesztési cél érdekében merült fel",
              "A költség nem szerepelt a jóváhagyott költségtervben",
              "A bizonylat nem eredeti vagy nincs záradékolva",
              "Tételes ÁFA visszaigénylés mellett az ÁFA is elszámolásra került",
              "Számítási hiba",
              "A kifizetés nem igazolt",
              "A teljesítésigazolás hiányzik",
              "Hiányzott az utalványozás",
              "Hiányzott a megvalósulás (igénybevétel, átvétel) igazolása",
              "A költségkategória korlátjának túllépése",
              "A megbízási szerződés hiányzik",
              "Arányos ÁFA visszaigénylés mellett az ÁFA is elszámolásra került",
              "A szerződés nem a kedvezményezettel jött létre",
              "Nem elszámolható költség",
              "A járulékok téves elszámolása",
              "Kettős elszámolás",
              "Rögzítési hiba javítása (nem megállapítás)"}},
            {2, {"igen", "nem", "részben"}},
            {3, {"angol", "német", "francia", "olasz", "spanyol", "orosz"}},
            {4,
             {"A bizonylatok hiányosan kerültek benyújtásra", "A bizonylatok késve kerültek benyújtásra",
              "A bizonylatmásolatok nem voltak hitelesítve"}},
        };
        QList<P2Code> codes;
        for (const auto &[group, names] : groups)
            for (int i = 0; i < names.size(); ++i)
                codes << P2Code{group * 100 + i + 1, group, s(names.at(i))};
        return codes;
    }();
    return list;
}

Status writeReferenceRows(db::Database &database)
{
    // Every insert runs in this transaction. Any early return leaves it uncommitted.
    db::TransactionGuard guard(database);
    if (!guard)
        return guard.status();
    // IDs are collected as trimmed text so that padded character keys and numeric keys can both be
    // checked by string. On a query failure, its error is passed back to the caller.
    auto existing = [&](const QString &table) -> Result<QSet<QString>> {
        auto q = database.query(QStringLiteral("select ID from %1").arg(table));
        if (!q)
            return q.error();
        QSet<QString> ids;
        while (q.value().next())
            ids.insert(q.value().value(0).toString().trimmed());
        return ids;
    };
    auto areas = existing(QStringLiteral("P2_FTER"));
    if (!areas)
        return areas.status();
    for (const DevelopmentArea &a : referenceAreas())
        if (!areas->contains(a.id))
            if (Status s = database.insert(QStringLiteral("P2_FTER"), {{QStringLiteral("ID"), a.id}, {QStringLiteral("NEV"), a.name}}).status(); !s)
                return s;
    auto catalogue = existing(QStringLiteral("P2_EBEVSZOV"));
    if (!catalogue)
        return catalogue.status();
    // Numeric catalogue IDs are compared as text, for example "86", to match how the lambda above
    // stored them.
    for (const CatalogueLine &l : referenceLines())
        if (!catalogue->contains(QString::number(l.id)))
            if (Status s = database.insert(QStringLiteral("P2_EBEVSZOV"),
                                           {{QStringLiteral("ID"), l.id},
                                            {QStringLiteral("CIMKE"), l.label},
                                            {QStringLiteral("SZOVEG"), l.text},
                                            {QStringLiteral("SZAMITOTT"), l.computed ? 1 : 0},
                                            {QStringLiteral("DSPFORMAT"), l.unit}})
                                   .status();
                !s)
                return s;
    auto codes = existing(QStringLiteral("P2_KODOK"));
    if (!codes)
        return codes.status();
    // SORSZAM is recovered from the ID: 203 gives 3.
    for (const P2Code &c : referenceCodes())
        if (!codes->contains(QString::number(c.id)))
            if (Status s = database.insert(QStringLiteral("P2_KODOK"), {{QStringLiteral("ID"), c.id},
                                                                        {QStringLiteral("CSOPORT"), c.group},
                                                                        {QStringLiteral("SORSZAM"), c.id % 100},
                                                                        {QStringLiteral("NEV"), c.name}})
                                   .status();
                !s)
                return s;
    return guard.commit();
}

} // namespace zorvat::p2
