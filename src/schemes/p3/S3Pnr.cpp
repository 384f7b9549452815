/*
 * Declares an editable list of the institution's suppliers in FT_PNR, sorted by name, with a
 * single name field as both column and editor.
 */
#include "S3Pnr.h"

namespace zorvat::p3 {

using namespace forms;

DataEntryDeclaration S3Pnr::declare()
{
    // No insert or delete flags are set, so the framework's defaults for FT_PNR apply.
    return DataEntryDeclaration{
        .caption = QStringLiteral("Kapcsolódó szállítók"),
        .sql = QStringLiteral("select * from FT_PNR where INTEZM_ID=:IntId order by NEV"),
        .updateTable = QStringLiteral("FT_PNR"),
        .columns = {{QStringLiteral("NEV"), QStringLiteral("Név")}},
        .editors = {textEditor(QStringLiteral("NEV"), QStringLiteral("Név:"))},
    };
}

S3Pnr::S3Pnr(db::Database &database, const Session &session, UserDialogs &dialogs, QObject *parent)
    : DataEntryController(declare(), database, session, dialogs, parent)
{
}

} // namespace zorvat::p3
