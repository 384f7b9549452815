#include "P2Schema.h"

namespace zorvat::p2 {

namespace {

using db::TableBuilder;
using db::TableDef;

// A settlement line of one institution; its ID is the institution ID × 10000 + the line
// number, so it is given by the program.
TableDef settlementLines(const QString &name)
{
    return TableBuilder(name)
        .key()
        .integer(QStringLiteral("INTEZM_ID"))
        .integer(QStringLiteral("P2_EBEVSZOV_ID"))
        .boolean(QStringLiteral("ELLENORZOTT"))
        .index({QStringLiteral("INTEZM_ID")});
}

} // namespace

db::SchemaModule p2SchemaModule()
{
    db::SchemaModule m;
    m.name = QStringLiteral("p2");
    // The line catalogue, shared by both scheme modes; computed lines hold totals.
    m.tables << TableBuilder(QStringLiteral("P2_EBEVSZOV")).key().boolean(QStringLiteral("SZAMITOTT"));
    m.tables << settlementLines(QStringLiteral("P21_EBEV"));
    m.tables << settlementLines(QStringLiteral("P22_EBEV"));
    return m;
}

} // namespace zorvat::p2
