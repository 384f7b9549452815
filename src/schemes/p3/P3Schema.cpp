#include "P3Schema.h"

namespace zorvat::p3 {

db::SchemaModule p3SchemaModule()
{
    using db::TableBuilder;
    db::SchemaModule m;
    m.name = QStringLiteral("p3");
    // The line catalogue; a line that cannot be inspected only takes the accepted and
    // self-revision amounts.
    m.tables << TableBuilder(QStringLiteral("FT_EBEVSZOV")).key().boolean(QStringLiteral("NEMLEHETELL"));
    m.tables << TableBuilder(QStringLiteral("FT_EBEV"))
                    .identity()
                    .integer(QStringLiteral("INTEZM_ID"))
                    .integer(QStringLiteral("FT_EBEVSZOV_ID"))
                    .boolean(QStringLiteral("ELLENORZOTT"))
                    .index({QStringLiteral("INTEZM_ID")});
    return m;
}

} // namespace zorvat::p3
