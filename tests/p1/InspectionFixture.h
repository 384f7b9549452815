/*
 * Gives the Program #1 tests a database fixture whose helpers write the rows the inspection code
 * reads. SetUp runs the base setup, inserts the forms, then task type 1 and its element 2.
 * addInstitution links each institution to that pair through a FELADAT row, so the helpers only
 * work after SetUp. Each add helper starts from a row of defaults, lets the caller's map replace
 * any of them, and stores QDate values of date columns through dateValue. setColumns changes an
 * institution that already exists, with one UPDATE per column.
 */
#pragma once

#include "P1TestDatabase.h"

#include <QDate>

namespace zorvat::test {

/// A database with the Program #1 schema and helpers that write the rows the inspection
/// report reads: institutions with their master amounts, assets, headcounts, sites.
class P1InspectionTest : public P1DatabaseTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; every insert below goes through its db().
        P1DatabaseTest::SetUp();
        insertForms();
        ASSERT_OK(db().insert(QStringLiteral("FLTIPUS"), {{QStringLiteral("ID"), 1}, {QStringLiteral("NEV"), QStringLiteral("Beruházás")}}));
        // The element's FLTIPUS_ID refers to the type written just above, and addInstitution
        // hard-codes these ids 1 and 2 in each FELADAT row.
        ASSERT_OK(db().insert(QStringLiteral("FLELEM"), {{QStringLiteral("ID"), 2}, {QStringLiteral("FLTIPUS_ID"), 1},
                                                        {QStringLiteral("NEV"), QStringLiteral("Eszközbeszerzés")}}));
    }

    /// An institution of Program #1 with a task of type 1, element 2, and the given columns.
    void addInstitution(int id, const QVariantMap &columns = {})
    {
        QVariantMap row{{QStringLiteral("ID"), id},
                        {QStringLiteral("NEV"), QStringLiteral("Intézmény %1").arg(id)},
                        {QStringLiteral("VAROS"), QStringLiteral("Szeged")},
                        {QStringLiteral("CIM"), QStringLiteral("Fő tér 1.")},
                        {QStringLiteral("GFORMA_ID"), schoolForm}};
        // A caller's column replaces the default of the same key, since QVariantMap::insert
        // overwrites; for example GFORMA_ID may swap schoolForm for businessForm.
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
            row.insert(it.key(), isDateColumn(it.key()) ? dateValue(it.value().toDate()) : it.value());
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), row));
        // Ties the institution to type 1 and element 2 written in SetUp.
        ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), id}, {QStringLiteral("FLTIPUS_ID"), 1},
                                                         {QStringLiteral("FLELEM_ID"), 2}}));
    }

    /// An asset; dates may be given as QDate.
    qint64 addAsset(int institution, const QString &receipt, const QVariantMap &columns = {})
    {
        // POTLO 0 marks an ordinary asset rather than a replacement; the asset has one piece
        // unless MENNYISEG is given.
        QVariantMap row{{QStringLiteral("INTEZM_ID"), institution},
                        {QStringLiteral("AVBSZAM"), receipt},
                        {QStringLiteral("ESZKOZNEV"), QStringLiteral("Eszköz ") + receipt},
                        {QStringLiteral("MENNYISEG"), 1},
                        {QStringLiteral("POTLO"), 0}};
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
            row.insert(it.key(), isDateColumn(it.key()) ? dateValue(it.value().toDate()) : it.value());
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot return from a function that
        // yields a value; a failed insert gives -1, which the caller may still pass on as an asset
        // id.
        auto id = db().insert(QStringLiteral("DT_AVB"), row);
        EXPECT_TRUE(id.isOk()) << id.message().toStdString();
        return id ? *id : -1;
    }

    /// A row of headcount table I.
    void addHeadcount(int institution, const QString &qualification, int tam1, int tam3, const QVariantMap &more = {})
    {
        // An empty qualification is stored as null. OSSZ1 copies tam1, TAM2 is 0 and VOLTTAMLETSZ
        // follows tam3: addHeadcount(id, q, 5, 0) writes VOLTTAMLETSZ 0.
        QVariantMap row{{QStringLiteral("INTEZM_ID"), institution},
                        {QStringLiteral("OKJ_ID"), qualification.isEmpty() ? QVariant() : QVariant(qualification)},
                        {QStringLiteral("SZMCSOP_ID"), 5},
                        {QStringLiteral("SZAKMANEV"), QStringLiteral("Szakma ") + qualification},
                        {QStringLiteral("OSSZ1"), tam1},
                        {QStringLiteral("TAM1"), tam1},
                        {QStringLiteral("TAM2"), 0},
                        {QStringLiteral("TAM3"), tam3},
                        {QStringLiteral("VOLTTAMLETSZ"), tam3 > 0 ? 1 : 0}};
        // Keys of more replace the defaults as given; unlike the other helpers, no date conversion
        // happens here.
        row.insert(more);
        ASSERT_OK(db().insert(QStringLiteral("DT_LETSZ"), row));
    }

    // Changes an existing institution row, one UPDATE per column, converting date columns as the
    // add helpers do.
    void setColumns(int institution, const QVariantMap &columns)
    {
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
            const QVariant v = isDateColumn(it.key()) ? dateValue(it.value().toDate()) : it.value();
            // Only the value and the id are bound; the column name is pasted into the statement
            // text, so keys must be real INTEZM column names.
            ASSERT_OK(db().execute(QStringLiteral("update INTEZM set %1=:V where ID=:ID").arg(it.key()),
                                   {{QStringLiteral("V"), v}, {QStringLiteral("ID"), institution}}));
        }
    }

private:
    // Any name containing DAT counts, such as HELLDAT4 or RESZHELLDAT1, plus the two PROJ columns;
    // the value of such a column is read with toDate() before conversion.
    static bool isDateColumn(const QString &column)
    {
        return column.contains(QLatin1String("DAT")) || column == QLatin1String("PROJK4") || column == QLatin1String("PROJV4");
    }
};

} // namespace zorvat::test
