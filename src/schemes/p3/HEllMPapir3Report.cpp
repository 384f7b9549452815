#include "HEllMPapir3Report.h"

#include <docgen/FieldFormats.h>

namespace zorvat::p3 {

HEllMPapir3Report::HEllMPapir3Report()
{
    setTemplateName(QStringLiteral("HEllMPapir3"));
    setDocumentName(QStringLiteral("HEllMPapir"));
    setUnknownTokens(docgen::UnknownTokens::Empty);
    setScheme({QStringLiteral("35"), QStringLiteral("33"), {}});
    // Values as they are stored, NULL as nothing (a float would otherwise print 0).
    docgen::FieldFormats formats;
    formats.floatStyle = docgen::FloatStyle::Plain;
    setFieldFormats(formats);
    addRowSource(QStringLiteral("A"), QStringLiteral("select * from FT_VOLT20E where INTEZM_ID=:IntID order by ID"));
}

} // namespace zorvat::p3
