/*
 * Builds one of two accredited-list reports: the list kind picks the template and document name
 * and the row-source query for A. The scheme is fixed, and unknown tokens are left empty.
 */
#include "AccreditedListReport.h"

namespace zorvat::p2 {

QString AccreditedListReport::sql(List list)
{
    // Partners of type E are left out; the programme list has no type filter.
    if (list == List::Partners)
        return QStringLiteral("select NEV, IRSZ, VAROS, CIM, FKNYTSZAM, IGSZAM, EGYEBAZO from P2_PNR "
                              "where INTEZM_ID=:IntID and TIPUS<>'E' order by 1");
    return QStringLiteral("select NEV, AKKRSZAM, EGYEBAZO from P2_PRG where INTEZM_ID=:IntID order by 1");
}

AccreditedListReport::AccreditedListReport(List list)
{
    const QString name = list == List::Partners ? QStringLiteral("AkkrPartner") : QStringLiteral("AkkrProgram");
    setTemplateName(name);
    setDocumentName(name);
    // Both lists are named after Program #2 with element 1, whichever menu they come from.
    setScheme({QStringLiteral("21"), QStringLiteral("2"), {}});
    setUnknownTokens(docgen::UnknownTokens::Empty);
    addRowSource(QStringLiteral("A"), sql(list));
}

} // namespace zorvat::p2
