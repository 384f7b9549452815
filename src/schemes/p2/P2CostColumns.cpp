/*
 * Holds the fixed component lists of the two itemised cost tables. It also maps a cost kind to its
 * list and table, and a settlement line number to its cost kind. Each list is a function-local
 * static: it is built once on first call and returned by reference, so every caller shares the
 * same list.
 */
#include "P2CostColumns.h"

namespace zorvat::p2 {

namespace {
// Decodes the UTF-8 literals so the accented captions arrive intact in QString.
QString s(const char *text) { return QString::fromUtf8(text); }
} // namespace

const QList<CostComponent> &personnelCostColumns()
{
    // REPRKTG is the only hidden personnel component. No personnel component has an OTV caption or
    // is OTV-only.
    static const QList<CostComponent> list{
        {QStringLiteral("BERKTG"), s("Bér")},
        {QStringLiteral("NYUGDIJJ"), s("Nyugdíj, eü. jár.")},
        {QStringLiteral("MADOIJ"), s("M.adói járulék")},
        {QStringLiteral("EUJ"), s("EHO")},
        {QStringLiteral("UTIKTG"), s("Utiköltség")},
        {QStringLiteral("REPRKTG"), s("Repr. költség"), {}, false, true},
    };
    return list;
}

const QList<CostComponent> &materialCostColumns()
{
    // The first nine components carry a separate OTV caption and are in use for every area. The
    // last nine are OTV-only and have no OTV caption of their own.
    static const QList<CostComponent> list{
        {QStringLiteral("IRODASZER"), s("Papír, irodaszer, el. adath."), s("I/1. Feladatlapok, javítók. készítése")},
        {QStringLiteral("TANKONYV"), s("Útikönyvek"), s("I/2. Feladatlapok, javítók. ellen.")},
        {QStringLiteral("SZKRT"), s("Szakértői és egyéb szolg."), s("I/3. Sokszorosítás")},
        {QStringLiteral("TEREMB"), s("Bérleti díj"), s("I/4. Expediálás")},
        {QStringLiteral("KEPZES"), s("Képzés, továbbképzés ktg."), s("I/5. Szervezés, komm., levelezés")},
        {QStringLiteral("UTAZASI"), s("Utazási ktg."), s("II/1. Terem- és eszközbérlet")},
        {QStringLiteral("ETKEZESI"), s("Étkezési ktg."), s("II/2. Ellátási ktg., (szállás, étkezés)")},
        {QStringLiteral("SZALLAS"), s("Szállás ktg."), s("II/3. Felügyeleti díj")},
        {QStringLiteral("EGYEB"), s("Belépőjegy és egyéb ktg."), s("II/4. Javítás")},
        {QStringLiteral("II5"), s("II/5. Javítás ellenőrzése"), {}, true},
        {QStringLiteral("II6"), s("II/6. Zsűrizés (szóbeli)"), {}, true},
        {QStringLiteral("II7"), s("II/7.Zsűrizés (pályázatírók esetén)"), {}, true},
        {QStringLiteral("II8"), s("II/8. Közlekedési költség"), {}, true},
        {QStringLiteral("III1"), s("III/1. Versenyzők díjazása (tárgyi)"), {}, true},
        {QStringLiteral("III2"), s("III/2. Felkészítők díjazása (tárgyi)"), {}, true},
        {QStringLiteral("III3"), s("III/3. Felkészítők díjazása (pénzdíj)"), {}, true},
        {QStringLiteral("III4"), s("III/4. Díjkiosztó rend. (személyi)"), {}, true},
        {QStringLiteral("III5"), s("III/5. Díjkiosztás (dologi költségek)"), {}, true},
    };
    return list;
}

const QList<CostComponent> &costColumns(CostKind kind)
{
    // Any kind other than Personnel yields the material list; costTable() follows the same rule.
    return kind == CostKind::Personnel ? personnelCostColumns() : materialCostColumns();
}

QString costTable(CostKind kind)
{
    return kind == CostKind::Personnel ? QStringLiteral("P2_SZEMKTG") : QStringLiteral("P2_DOLKTG");
}

std::optional<CostKind> costKindOfLine(int line)
{
    // Lines outside 1 to 85 have no cost kind whatever their last digit.
    if (line <= 0 || line >= 86)
        return std::nullopt;
    switch (line % 10) {
    case 1:
    case 6:
        return CostKind::Personnel;
    case 2:
    case 7:
        return CostKind::Material;
    default:
        return std::nullopt;
    }
}

} // namespace zorvat::p2
