/*
 * Declares the institution's partner list, ordered and searched by name. One flag sets both
 * inserting and deleting. The type picker reads a constant two-row query, so its only choices are
 * "S" and "D".
 */
#include "S2Pnr.h"

namespace zorvat::p2 {

using namespace forms;

S2Pnr::S2Pnr(bool insertAllowed, db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent)
    : DataEntryController(declare(insertAllowed), database, session, dialogs, parent)
{
}

DataEntryDeclaration S2Pnr::declare(bool insertAllowed)
{
    const QString types = QStringLiteral("types");
    // FKNYTSZAM, IGSZAM and EGYEBAZO are grid columns with no editor here, while IRSZ and CIM have
    // editors but no column. The TIPUS default is neither of the lookup's two values.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Kapcsolódó partnerek"),
        .sql = QStringLiteral("select * from P2_PNR where INTEZM_ID=:IntId order by NEV"),
        .updateTable = QStringLiteral("P2_PNR"),
        .insertAllowed = insertAllowed,
        .deleteAllowed = insertAllowed,
        .columns = {{QStringLiteral("NEV"), QStringLiteral("Név")},
                    {QStringLiteral("VAROS"), QStringLiteral("Város")},
                    {QStringLiteral("ADOSZAM"), QStringLiteral("Adószám")},
                    {QStringLiteral("FKNYTSZAM"), QStringLiteral("Fknyt.")},
                    {QStringLiteral("IGSZAM"), QStringLiteral("Ig. sz.")},
                    {QStringLiteral("EGYEBAZO"), QStringLiteral("Egyéb azo")},
                    {QStringLiteral("TIPUS"), QStringLiteral("T.")}},
        .searchField = QStringLiteral("NEV"),
        .editors = {textEditor(QStringLiteral("NEV"), QStringLiteral("Név:")),
                    textEditor(QStringLiteral("IRSZ"), QStringLiteral("Irányítószám:")),
                    textEditor(QStringLiteral("VAROS"), QStringLiteral("Város:")),
                    textEditor(QStringLiteral("CIM"), QStringLiteral("Utca, hsz.:")),
                    textEditor(QStringLiteral("ADOSZAM"), QStringLiteral("Adószám:")),
                    lookupEditor(QStringLiteral("TIPUS"), QStringLiteral("Típus:"), types)},
        .lookups = {LookupSource{.name = types,
                                 .sql = QStringLiteral("select 'S' as ID, 'Személyi' as NEV union all "
                                                       "select 'D' as ID, 'Dologi' as NEV")}},
        .defaults = {{QStringLiteral("TIPUS"), QStringLiteral("E")}},
    };
}

} // namespace zorvat::p2
