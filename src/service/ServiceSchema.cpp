#include "ServiceSchema.h"

#include "ExpertPage.h"

namespace zorvat::service {

db::SchemaModule serviceSchemaModule()
{
    db::SchemaModule m;
    m.name = QStringLiteral("service");
    // The register's pages give no lengths: room for long names and places; the expertise
    // is cut to 250 characters before it is written.
    m.tables << db::TableBuilder(QStringLiteral("OKOKTSZNJ"))
                    .key()
                    .text(QStringLiteral("NEV"), 150)
                    .text(QStringLiteral("IGSZAM"), 50)
                    .text(QStringLiteral("LAKHELY"), 150)
                    .text(QStringLiteral("SZAKTER"), ExpertPage::expertiseLength);
    return m;
}

} // namespace zorvat::service
