/*
 * Builds the program's schema catalog once, from the core module, each scheme's module and the
 * service module, and hands out that same instance to every caller.
 */
#include "ProgramCatalog.h"

#include <db/CoreSchema.h>
#include <schemes/p1/P1Schema.h>
#include <schemes/p2/P2Schema.h>
#include <schemes/p3/P3Schema.h>
#include <schemes/p1volt/P1VoltSchema.h>
#include <service/ServiceSchema.h>

namespace zorvat::program {

const db::SchemaCatalog &programCatalog()
{
    // A function-local static, so the modules are added on the first call only and every later
    // call returns a reference to the same catalog.
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        c.addModule(p1::p1SchemaModule());
        c.addModule(p2::p2SchemaModule());
        c.addModule(p3::p3SchemaModule());
        c.addModule(p1volt::p1voltSchemaModule());
        c.addModule(service::serviceSchemaModule());
        return c;
    }();
    return catalog;
}

} // namespace zorvat::program
