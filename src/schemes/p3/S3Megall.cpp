/*
 * Builds the findings list of one settlement line over FT_MEGALL by filling the framework's
 * findings options: this program's table, fields, query and reason codes.
 */
#include "S3Megall.h"

#include <forms/FindingsDeclaration.h>

namespace zorvat::p3 {

forms::DataEntryDeclaration declareS3Megall(int line, const QString &caption, const QString &amountPattern)
{
    forms::FindingsWindowOptions o;
    // An empty caption keeps the options' default caption.
    if (!caption.isEmpty())
        o.caption = caption;
    o.sql = QStringLiteral("select *, (select NEV from FT_KODOK where ID=FT_MEGALLMOD_ID) as MEGALLSZOV from FT_MEGALL "
                           "where INTEZM_ID=:IntID and FT_EBEVSZOV_ID=:EbevszovID order by ID");
    o.table = QStringLiteral("FT_MEGALL");
    o.lineField = QStringLiteral("FT_EBEVSZOV_ID");
    o.reasonField = QStringLiteral("FT_MEGALLMOD_ID");
    o.reasonSql = QStringLiteral("select ID, NEV from FT_KODOK where CSOPORT=3 order by ID");
    // The line number ends up in FT_EBEVSZOV_ID, the field the query filters on through
    // :EbevszovID.
    o.line = line;
    o.amountPattern = amountPattern;
    o.documentRequired = false;
    return forms::findingsDeclaration(o);
}

} // namespace zorvat::p3
