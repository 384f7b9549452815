#pragma once

#include "P3WindowTest.h"

#include <schemes/p1volt/P1VoltSchema.h>

namespace zorvat::test {

/// The Program #3 tables with the workshops (TANMUHELY) the statement's lists refer to.
inline const db::SchemaCatalog &p3StatementCatalog()
{
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        c.addModule(p1::p1SchemaModule());
        c.addModule(p1volt::p1voltSchemaModule());
        c.addModule(p3::p3SchemaModule());
        return c;
    }();
    return catalog;
}

/// A Program #3 window test whose database also has the workshops.
class P3StatementTest : public P3WindowTest {
protected:
    const db::SchemaCatalog *catalog() const override { return &p3StatementCatalog(); }

    QVariant institution(const QString &column)
    {
        return scalar(QStringLiteral("select %1 from INTEZM where ID=%2").arg(column).arg(kInstitution));
    }

    int count(const QString &table) { return scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(); }

    RecordingOpener opener{dialogs};
    int savedCalls = 0;
    std::function<Status()> saved = [this] {
        ++savedCalls;
        return Status::ok();
    };
};

} // namespace zorvat::test
