/*
 * Declares the data-entry windows that maintain the OKJ and SZMCSOP registers. Each declaration
 * gives its query, update table, grid columns, editors and one lookup for a foreign key. The
 * editors write to the register's own columns, while the grid and search work on the aliased copy
 * of the key.
 */
#include "P1ReferenceLists.h"

namespace zorvat::p1 {

using namespace forms;

// The grids show the typed keys, which a list's ID column would hide: the key comes once
// more under a name of its own.

forms::DataEntryDeclaration declareSOKJKarb()
{
    // Searching works on the OKJ_KOD copy. The key itself is edited as text, because OKJ IDs are
    // register numbers such as "33 5211 01". The trade group is picked from qrySzmcsop, which
    // shows NEV and ID and stores ID.
    return DataEntryDeclaration{
        .caption = QStringLiteral("OKJ karbantartó"),
        .sql = QStringLiteral("select O.*, O.ID as OKJ_KOD from OKJ O order by O.ID"),
        .updateTable = QStringLiteral("OKJ"),
        .columns = {{QStringLiteral("OKJ_KOD"), QStringLiteral("OKJ")},
                    {QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés")},
                    {QStringLiteral("SZMCSOP_ID"), QStringLiteral("Szmcsop.")}},
        .searchField = QStringLiteral("OKJ_KOD"),
        .editors = {textEditor(QStringLiteral("ID"), QStringLiteral("OKJ:")),
                    lookupEditor(QStringLiteral("SZMCSOP_ID"), QStringLiteral("Szakmacsoport (képzési terület):"),
                                 QStringLiteral("qrySzmcsop")),
                    textEditor(QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés:"))},
        .lookups = {LookupSource{QStringLiteral("qrySzmcsop"), QStringLiteral("select * from SZMCSOP order by ID"),
                                 QStringLiteral("ID"), QStringLiteral("NEV"), {QStringLiteral("NEV"), QStringLiteral("ID")}, {}}},
    };
}

forms::DataEntryDeclaration declareSSzmcsopKarb()
{
    // The SZMCSOP key is numeric and edited with a numeric editor. Unlike the OKJ window, no
    // search field is declared. The field is picked from qrySzakter by the same ID/NEV pattern.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Szakmacsoport karbantartó"),
        .sql = QStringLiteral("select S.*, S.ID as AZO from SZMCSOP S order by S.ID"),
        .updateTable = QStringLiteral("SZMCSOP"),
        .columns = {{QStringLiteral("AZO"), QStringLiteral("Azo.")},
                    {QStringLiteral("NEV"), QStringLiteral("Megnevezés")},
                    {QStringLiteral("SZAKTER_ID"), QStringLiteral("Szakterület")}},
        .editors = {numericEditor(QStringLiteral("ID"), QStringLiteral("Azonosító:"), std::nullopt),
                    lookupEditor(QStringLiteral("SZAKTER_ID"), QStringLiteral("Szakterület"), QStringLiteral("qrySzakter")),
                    textEditor(QStringLiteral("NEV"), QStringLiteral("Megnevezés:"))},
        .lookups = {LookupSource{QStringLiteral("qrySzakter"), QStringLiteral("select * from SZAKTER order by ID"),
                                 QStringLiteral("ID"), QStringLiteral("NEV"), {QStringLiteral("NEV"), QStringLiteral("ID")}, {}}},
    };
}

} // namespace zorvat::p1
