/*
 * Tests the data-entry window from declareS4KepzSzak against a test database. The fixture inserts
 * DT_KEPZSZAK rows for an institution and builds a fresh DataEntryController over them. One test
 * shows that the window will not open when only another institution's rows exist. The other checks
 * the row order, that a row without a qualification shows its group in parentheses, that inserting
 * and deleting are refused, and that only MEGSZDAT can be edited and saved.
 */
#include "P1WindowTest.h"

#include <schemes/p1/S4KepzSzak.h>

#include <QDate>

using namespace zorvat;
using namespace zorvat::p1;
using forms::DataEntryController;

namespace {

class S4KepzSzakTest : public test::P1WindowTest {
protected:
    // The institution defaults to kInstitution, so a row belongs to the window's own institution
    // unless kOtherInstitution is passed.
    void insertTarget(const QVariant &qualification, const QVariant &group, const QString &name, int institution = kInstitution)
    {
        insertRow(QStringLiteral("DT_KEPZSZAK"),
                  {{QStringLiteral("OKJ_ID"), qualification}, {QStringLiteral("SZMCSOP_ID"), group}, {QStringLiteral("SZAKMANEV"), name}},
                  institution);
    }

    std::unique_ptr<DataEntryController> window()
    {
        // Each call builds a new controller; db, session and dialogs come from the P1WindowTest
        // fixture.
        return std::make_unique<DataEntryController>(declareS4KepzSzak(), db(), session, dialogs);
    }
};

TEST_P(S4KepzSzakTest, WithoutTargetsTheWindowDoesNotOpen)
{
    // The only row belongs to another institution, so the window has nothing to list and open must
    // fail with the message below.
    insertTarget(QStringLiteral("33 5211 01"), 5, QStringLiteral("Másik intézményé"), kOtherInstitution);
    auto w = window();
    Status s = w->open();
    EXPECT_FALSE(s.isOk());
    EXPECT_EQ(s.message(), QStringLiteral("Nincs rögzített képzési szak a létszám alakulási menüpontban!"));
}

TEST_P(S4KepzSzakTest, TargetsAreListedByTradeGroupAndOnlyTheirEndDateIsEntered)
{
    insertTarget(QStringLiteral("33 5211 01"), 5, QStringLiteral("Gépi forgácsoló"));
    insertTarget(QVariant(), 4, QStringLiteral("Informatika"));
    insertTarget(QStringLiteral("31 5211 09"), 5, QStringLiteral("Hegesztő"));
    auto w = window();
    ASSERT_OK(w->open());

    // A trade without a qualification shows its trade group in parentheses.
    const int code = w->dataset().fieldIndex(QStringLiteral("OKJ_KOD"));
    QStringList shown;
    for (int row = 0; row < w->dataset().rowCount(); ++row)
        shown << w->dataset().valueAt(row, code).toString();
    // The row with a null OKJ_ID in group 4 comes first as "(4)"; the two group-5 rows follow, "31
    // 5211 09" before "33 5211 01".
    EXPECT_EQ(shown, (QStringList{QStringLiteral("(4)"), QStringLiteral("31 5211 09"), QStringLiteral("33 5211 01")}));

    EXPECT_FALSE(w->isInsertAllowed());
    EXPECT_FALSE(w->isDeleteAllowed());
    EXPECT_FALSE(w->insert().isOk());
    EXPECT_FALSE(w->remove().isOk());
    ASSERT_OK(w->edit());
    for (const char *field : {"OKJ_ID", "SZMCSOPNEV", "SZAKMANEV"})
        EXPECT_FALSE(w->isEditable(QString::fromLatin1(field))) << field;
    // The name field is read-only, so setting it fails even while editing.
    EXPECT_FALSE(w->setEditorValue(QStringLiteral("SZAKMANEV"), QStringLiteral("Más")).isOk());
    ASSERT_OK(w->setEditorValue(QStringLiteral("MEGSZDAT"), QStringLiteral("2010.06.30")));
    ASSERT_OK(w->post());
    // The edit ran on row 0, the group-4 row, so the date lands in the row with SZMCSOP_ID=4, and
    // posting keeps row 0 current.
    EXPECT_EQ(readDate(scalar(QStringLiteral("select MEGSZDAT from DT_KEPZSZAK where SZMCSOP_ID=4"))), QDate(2010, 6, 30));
    EXPECT_EQ(w->dataset().currentRow(), 0);
}

ZORVAT_INSTANTIATE_ENGINES(S4KepzSzakTest);

} // namespace
