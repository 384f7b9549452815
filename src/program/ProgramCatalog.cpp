#include "ProgramCatalog.h"

#include <db/CoreSchema.h>

namespace zorvat::program {

const db::SchemaCatalog &programCatalog()
{
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        return c;
    }();
    return catalog;
}

} // namespace zorvat::program
