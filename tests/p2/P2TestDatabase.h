#pragma once

#include "RecordingDialogs.h"
#include "RecordingOpener.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <db/CoreSchema.h>
#include <db/Database.h>
#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>
#include <schemes/p1/P1Schema.h>
#include <schemes/p2/P2Schema.h>

#include <QSqlQuery>
#include <functional>

namespace zorvat::test {

/// The shared tables, Program #1's code table (DT_KODOK) and the Program #2 tables with
/// the catalogue and code lists the layout step writes.
inline const db::SchemaCatalog &p2Catalog()
{
    static const db::SchemaCatalog catalog = [] {
        db::SchemaCatalog c;
        c.addModule(db::coreSchemaModule());
        c.addModule(p1::p1SchemaModule());
        c.addModule(p2::p2SchemaModule());
        return c;
    }();
    return catalog;
}

/// A Program #2 database with one current institution and helpers for its rows.
class P2DatabaseTest : public DatabaseTest {
protected:
    static constexpr int kInstitution = 7;
    static constexpr int kOther = 8;

    const db::SchemaCatalog *catalog() const override { return &p2Catalog(); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        for (int id : {kInstitution, kOther})
            ASSERT_OK(db().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), id},
                                                             {QStringLiteral("NEV"), QStringLiteral("Intézmény %1").arg(id)},
                                                             {QStringLiteral("SZERZSZ2"), QStringLiteral("SZFP-2-%1").arg(id)},
                                                             {QStringLiteral("SZERZSZ31"), QStringLiteral("MIN-31-%1").arg(id)}}));
        session.setInstitution(kInstitution);
    }

    /// Inserts a row of the institution (the current one unless given).
    qint64 insertRow(const QString &table, QVariantMap values, int institution = kInstitution)
    {
        values.insert(QStringLiteral("INTEZM_ID"), institution);
        return DatabaseTest::insertRow(table, values);
    }

    /// A settlement line of the institution (ID = institution × 10000 + line).
    void insertLine(const QString &table, int line, QVariantMap values = {}, int institution = kInstitution)
    {
        values.insert(QStringLiteral("ID"), institution * 10000 + line);
        values.insert(QStringLiteral("P2_EBEVSZOV_ID"), line);
        insertRow(table, values, institution);
    }

    void insertGoal(const QString &table, const QString &area, int institution = kInstitution)
    {
        insertRow(table, {{QStringLiteral("P2_FTER_ID"), area}}, institution);
    }


    /// A column of one settlement line; null when there is no such line.
    QVariant lineValue(const QString &table, int line, const QString &column, int institution = kInstitution)
    {
        return scalar(QStringLiteral("select %1 from %2 where INTEZM_ID=:I and P2_EBEVSZOV_ID=:L").arg(column, table),
                      {{QStringLiteral("I"), institution}, {QStringLiteral("L"), line}});
    }

    /// The line numbers of the institution in a settlement table.
    QList<int> lines(const QString &table, int institution = kInstitution)
    {
        QList<int> out;
        auto q = db().query(QStringLiteral("select P2_EBEVSZOV_ID from %1 where INTEZM_ID=:I order by P2_EBEVSZOV_ID").arg(table),
                            {{QStringLiteral("I"), institution}});
        EXPECT_TRUE(q.isOk());
        if (q)
            while (q.value().next())
                out << q.value().value(0).toInt();
        return out;
    }

    Session session;
    RecordingDialogs dialogs;
};

} // namespace zorvat::test
