#include "ProgramCatalog.h"

#include <db/CoreSchema.h>
#include <schemes/p1/P1Schema.h>

namespace zorvat::program {

const db::SchemaCatalog &programCatalog()
{
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        c.addModule(p1::p1SchemaModule());
        return c;
    }();
    return catalog;
}

} // namespace zorvat::program
