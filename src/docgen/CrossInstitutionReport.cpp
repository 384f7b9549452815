/*
 * Sets up the base of the cross-institution reports: the constructor fixes the report kind, the
 * handling of unknown tokens and the template name, and addFollowingSource adds a row source whose
 * IntID parameter follows the driver's ID column.
 */
#include "CrossInstitutionReport.h"

namespace zorvat::docgen {

CrossInstitutionReport::CrossInstitutionReport(const QString &name)
{
    setKind(ReportKind::CrossInstitution);
    setUnknownTokens(UnknownTokens::Empty);
    setTemplateName(name);
    // The output is named "O" + document name.
    setDocumentName(name.startsWith(QLatin1Char('O')) ? name.mid(1) : name);
}

void CrossInstitutionReport::addFollowingSource(const QString &name, const QString &sql, const QString &driver,
                                                Reopen reopen, const QHash<QString, db::FieldType> &fieldTypes)
{
    addRowSource(name, sql,
                 {LinkedParameter{QStringLiteral("IntID"), driver, QStringLiteral("ID"), reopen == Reopen::AtOnce}}, fieldTypes);
}

} // namespace zorvat::docgen
