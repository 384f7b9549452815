// Professions, teaching groups and headcounts, headless.
#include "P3WindowTest.h"

#include <schemes/p3/S3Professions.h>

namespace zorvat::test {
namespace {

using p3::S3Letsz;
using p3::S3OktCsop;
using p3::S3OktSzakm;

// Shares the window fixture with addProfession and addGroup for seeding professions and groups.
class S3ProfessionsTest : public P3WindowTest {};

// The half is rounded up to a half-year: 1 gives 0.5, 1.5 gives 1, 2.5 gives 1.5 and 3 gives 1.5.
// Durations outside the listed range, 4 and 0, give 0.
TEST(HalfTrainingTimeTest, HalfRoundedUpToAHalfYear)
{
    const std::pair<double, double> cases[] = {{0.5, 0.5}, {1, 0.5}, {1.5, 1}, {2, 1}, {2.5, 1.5}, {3, 1.5}, {4, 0}, {0, 0}};
    for (const auto &[years, half] : cases)
        EXPECT_EQ(p3::halfTrainingTime(years), half) << years;
}

// Typing KEPZIDO fills ALAPKEPZIDO with its half: 2 gives 1 and 3 gives 1.5. The half may then be
// overridden (2.0 under 3 is saved), but a later KEPZIDO change recomputes it, so 2.5 replaces the
// typed 3.0 with 1.5. Re-typing 3.0 over 2.5 is refused, and cancelling leaves the stored 2.0. The
// year lookup offers 6 rows.
TEST_P(S3ProfessionsTest, TrainingTimeSetsTheHalfWhichMayNotExceedIt)
{
    S3OktSzakm w(db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_OK(w.insert());
    ASSERT_OK(w.setEditorValue(QStringLiteral("OKJ_ID"), QStringLiteral("33 5424 01")));
    ASSERT_OK(w.setEditorValue(QStringLiteral("KEPZIDO"), 2.0));
    EXPECT_DOUBLE_EQ(w.value(QStringLiteral("ALAPKEPZIDO")).toDouble(), 1.0);
    ASSERT_OK(w.post());
    EXPECT_EQ(w.value(QStringLiteral("OKJNEV")).toString(), QStringLiteral("Asztalos"));
    ASSERT_OK(w.edit());
    ASSERT_OK(w.setEditorValue(QStringLiteral("KEPZIDO"), 3.0));
    EXPECT_DOUBLE_EQ(w.value(QStringLiteral("ALAPKEPZIDO")).toDouble(), 1.5);
    // Another half may be chosen afterwards.
    ASSERT_OK(w.setEditorValue(QStringLiteral("ALAPKEPZIDO"), 2.0));
    EXPECT_DOUBLE_EQ(w.value(QStringLiteral("ALAPKEPZIDO")).toDouble(), 2.0);
    ASSERT_OK(w.post());
    ASSERT_OK(w.edit());
    ASSERT_OK(w.setEditorValue(QStringLiteral("ALAPKEPZIDO"), 3.0));
    ASSERT_OK(w.setEditorValue(QStringLiteral("KEPZIDO"), 2.5));
    EXPECT_DOUBLE_EQ(w.value(QStringLiteral("ALAPKEPZIDO")).toDouble(), 1.5);
    ASSERT_OK(w.setEditorValue(QStringLiteral("ALAPKEPZIDO"), 3.0));
    EXPECT_EQ(w.post().message(), QStringLiteral("A képzési idő vagy a fele hibás!"));
    EXPECT_TRUE(w.isEditing());
    w.cancel();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select ALAPKEPZIDO from FT_OKTSZAKM")).toDouble(), 2.0);
    EXPECT_EQ(w.lookupDataset(QStringLiteral("tblEV"))->rowCount(), 6);
}

// After editing the second of two professions, the post keeps that row current at index 1 with the
// same ID. Its half is recomputed from the new duration of 2 to 1.0.
TEST_P(S3ProfessionsTest, ASavedProfessionIsReadAgainInItsPlace)
{
    addProfession(QStringLiteral("31 5211 09"), 1, 0.5);
    addProfession(QStringLiteral("54 5213 01"), 3, 1.5);
    S3OktSzakm w(db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_TRUE(w.dataset().locate(QStringLiteral("OKJ_ID"), QStringLiteral("54 5213 01")));
    const QVariant id = w.value(QStringLiteral("ID"));
    ASSERT_OK(w.edit());
    ASSERT_OK(w.setEditorValue(QStringLiteral("KEPZIDO"), 2.0));
    ASSERT_OK(w.post());
    EXPECT_EQ(w.value(QStringLiteral("ID")), id);
    EXPECT_EQ(w.dataset().currentRow(), 1);
    EXPECT_DOUBLE_EQ(w.value(QStringLiteral("ALAPKEPZIDO")).toDouble(), 1.0);
}

// One group to save: the year ID chosen for it and whether saving must succeed.
struct GroupCase {
    int year;
    bool accepted;
};

// Choosing the profession copies its duration and half into the group. The year must fit within
// that half: the first two year IDs are accepted and the other two refused with one message. The
// accepted rows show the looked-up profession and year names, and exactly 2 rows are stored.
TEST_P(S3ProfessionsTest, AGroupsHalfYearMustFitTheProfessionsHalf)
{
    addProfession(QStringLiteral("33 5424 01"), 2, 1); // half 1.0: half-years 1 and 2
    const GroupCase cases[] = {{501, true}, {502, true}, {503, false}, {506, false}};
    S3OktCsop w(db(), session, dialogs);
    ASSERT_OK(w.open());
    for (const GroupCase &c : cases) {
        SCOPED_TRACE(c.year);
        ASSERT_OK(w.insert());
        ASSERT_OK(w.setEditorValue(QStringLiteral("NEV"), QStringLiteral("Csoport %1").arg(c.year)));
        ASSERT_OK(w.setEditorValue(QStringLiteral("OKJ_ID"), QStringLiteral("33 5424 01")));
        EXPECT_DOUBLE_EQ(w.value(QStringLiteral("KEPZIDO")).toDouble(), 2.0);
        EXPECT_DOUBLE_EQ(w.value(QStringLiteral("ALAPKEPZIDO")).toDouble(), 1.0);
        ASSERT_OK(w.setEditorValue(QStringLiteral("FT_EVFOLY_ID"), c.year));
        const Status s = w.post();
        if (c.accepted) {
            ASSERT_OK(s);
            EXPECT_EQ(w.value(QStringLiteral("SZAKMANEV")).toString(), QStringLiteral("Asztalos"));
            EXPECT_EQ(w.value(QStringLiteral("EVFOLYNEV")).toString().isEmpty(), false);
        } else {
            EXPECT_EQ(s.message(), QStringLiteral("Az képzési idő fele alapján a csoport nem lehet alapképzési csoport!"));
            w.cancel();
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_OKTCSOP")).toInt(), 2);
}

// A headcount window lists and offers only its own period. Of the three own groups, period 2
// offers just the one saved in ID even, and period 1 offers two, led by odd. The group of
// institution 8 is never offered. Total headcount may not be less than the contract headcount: 10
// against 12 is refused, 10 against 10 saves.
TEST_P(S3ProfessionsTest, HeadcountWindowOffersTheGroupsOfItsDate)
{
    addProfession(QStringLiteral("33 5424 01"), 3, 1.5);
    const int odd = addGroup(kInstitution, QStringLiteral("33 5424 01"), 501, QStringLiteral("1/A"));
    addGroup(kInstitution, QStringLiteral("33 5424 01"), 503, QStringLiteral("2/A"));
    const int even = addGroup(kInstitution, QStringLiteral("33 5424 01"), 502, QStringLiteral("1/A II"));
    addGroup(8, QStringLiteral("33 5424 01"), 504, QStringLiteral("másé"));

    // The window takes its period number and caption. The '&' accelerator marker is dropped from
    // the declared caption.
    S3Letsz second(2, QStringLiteral("Létszámok alakulása &II. (2008.06.01)"), db(), session, dialogs);
    EXPECT_EQ(second.declaration().caption, QStringLiteral("Létszámok alakulása II. (2008.06.01)"));
    ASSERT_OK(second.open());
    const db::Dataset *offered = second.lookupDataset(QStringLiteral("tblCSOPORT"));
    ASSERT_EQ(offered->rowCount(), 1);
    EXPECT_EQ(offered->row(0).value(QStringLiteral("ID")).toInt(), even);
    ASSERT_OK(second.insert());
    // A new row takes its IDOSZAK from the window's period.
    EXPECT_EQ(second.value(QStringLiteral("IDOSZAK")).toInt(), 2);
    ASSERT_OK(second.setEditorValue(QStringLiteral("FT_OKTCSOP_ID"), even));
    EXPECT_DOUBLE_EQ(second.value(QStringLiteral("ALAPKEPZIDO")).toDouble(), 1.5);
    EXPECT_FALSE(second.value(QStringLiteral("EVFOLYNEV")).toString().isEmpty());
    ASSERT_OK(second.setEditorValue(QStringLiteral("OSSZLETSZ"), 10));
    ASSERT_OK(second.setEditorValue(QStringLiteral("NEMELFLETSZ"), 12));
    EXPECT_EQ(second.post().message(), QStringLiteral("Az összes létszám nem lehet kisebb, mint a 2007.09.01 utáni szerződéses létszám!"));
    ASSERT_OK(second.setEditorValue(QStringLiteral("NEMELFLETSZ"), 10));
    ASSERT_OK(second.post());
    EXPECT_EQ(second.value(QStringLiteral("OKTCSOPNEV")).toString(), QStringLiteral("1/A II"));
    EXPECT_EQ(scalar(QStringLiteral("select IDOSZAK from FT_LETSZ")).toInt(), 2);

    // The first period's window sees none of the row saved under period 2.
    S3Letsz first(1, QStringLiteral("Létszámok alakulása I. (2008.01.31)"), db(), session, dialogs);
    ASSERT_OK(first.open());
    EXPECT_EQ(first.lookupDataset(QStringLiteral("tblCSOPORT"))->rowCount(), 2);
    EXPECT_EQ(first.lookupDataset(QStringLiteral("tblCSOPORT"))->row(0).value(QStringLiteral("ID")).toInt(), odd);
    // The other date's rows are not listed.
    EXPECT_EQ(first.dataset().rowCount(), 0);
}

ZORVAT_INSTANTIATE_ENGINES(S3ProfessionsTest);

} // namespace
} // namespace zorvat::test
