/*
 * Builds the findings window of one declaration line by filling the framework's findings options.
 * It sets the MEGALLAP query filtered by institution and line, the line and reason fields, the
 * reason list, the line and the amount pattern, then passes them to findingsDeclaration.
 */
#include "SMegallap.h"

#include <forms/FindingsDeclaration.h>

namespace zorvat::p1volt {

forms::DataEntryDeclaration declareSMegallap(int line, const QString &caption, const QString &amountPattern)
{
    forms::FindingsWindowOptions o;
    // An empty caption leaves the options' own caption unchanged.
    if (!caption.isEmpty())
        o.caption = caption;
    o.sql = QStringLiteral("select *, (select NEV from MEGALLAPMOD where ID=MEGALLAPMOD_ID) as MEGALLSZOV from MEGALLAP "
                           "where INTEZM_ID=:IntID and EBEVSZOV_ID=:EbevszovID order by EBEVSZOV_ID, MEGALLAPMOD_ID");
    o.table = QStringLiteral("MEGALLAP");
    o.lineField = QStringLiteral("EBEVSZOV_ID");
    o.reasonField = QStringLiteral("MEGALLAPMOD_ID");
    o.reasonSql = QStringLiteral("select * from MEGALLAPMOD order by ID");
    o.line = line;
    o.amountPattern = amountPattern;
    return forms::findingsDeclaration(o);
}

} // namespace zorvat::p1volt
