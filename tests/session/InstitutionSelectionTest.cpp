/*
 * The tests check how selectInstitution and reselectInstitution turn an institution's FELADAT
 * tasks and INTEZM contract columns into menu states, captions, folder paths, task text and
 * contract flags. MenuRuleTest runs a table of task sets on SQLite only. SelectionTest receives
 * its parameters from the engine instantiation macro. ContractFlagTest calls the pure
 * contractFlags function with one case per contract pattern.
 */
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <session/InstitutionSelection.h>

using namespace zorvat;
using namespace zorvat::session;

namespace {

// One FELADAT row, holding the task type id (FLTIPUS_ID) and the element id (FLELEM_ID).
struct Task {
    int type;
    int element;
};

// One row of the menu table: the label tags failure messages, the other fields hold the expected
// visibility and captions.
struct MenuCase {
    const char *label;
    QList<Task> tasks;
    bool program1;
    const char *program1Caption;
    bool program2;
    const char *program2Caption;
    bool program23;
};

class SelectionTest : public test::DatabaseTest {
protected:
    // The expected picture and document folder paths are built under this root.
    ProgramFolder folder{QStringLiteral("/opt/zorvat")};

    void addInstitution(int id, const QVariantMap &contracts = {})
    {
        // The contract columns go in first, and ID and NEV are then inserted over the same map.
        QVariantMap row = contracts;
        row.insert(QStringLiteral("ID"), id);
        row.insert(QStringLiteral("NEV"), QStringLiteral("Intézmény"));
        ASSERT_OK(db().insert(QStringLiteral("INTEZM"), row));
    }
    void addTask(int institution, Task t)
    {
        ASSERT_OK(db().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), institution},
                                                         {QStringLiteral("FLTIPUS_ID"), t.type},
                                                         {QStringLiteral("FLELEM_ID"), t.element}}));
    }
};

// The menu rules do not depend on the engine: one table of cases on SQLite.
class MenuRuleTest : public ::testing::TestWithParam<MenuCase> {
protected:
    ProgramFolder folder{QStringLiteral("/opt/zorvat")};
    void SetUp() override
    {
        // A fresh SQLite database with only the core catalog is created for each case.
        m_testDb = std::make_unique<test::TestDatabase>(test::Engine::Sqlite, &test::TestDatabase::coreCatalog());
    }
    zorvat::db::Database &database() { return m_testDb->db(); }
    std::unique_ptr<test::TestDatabase> m_testDb;
};

TEST_P(MenuRuleTest, TasksDecideTheSchemeMenus)
{
    const MenuCase &c = GetParam();
    ASSERT_OK(database().insert(QStringLiteral("INTEZM"), {{QStringLiteral("ID"), 5}, {QStringLiteral("NEV"), QStringLiteral("X")}}));
    for (const Task &t : c.tasks)
        ASSERT_OK(database().insert(QStringLiteral("FELADAT"), {{QStringLiteral("INTEZM_ID"), 5}, {QStringLiteral("FLTIPUS_ID"), t.type},
                                                               {QStringLiteral("FLELEM_ID"), t.element}}));
    auto s = selectInstitution(database(), folder, 5, QStringLiteral("X"));
    ASSERT_OK(s);
    EXPECT_EQ(s->program1.visible, c.program1) << c.label;
    // For program1, enabled always equals visible.
    EXPECT_EQ(s->program1.enabled, c.program1) << c.label;
    EXPECT_EQ(s->program1.caption, QString::fromUtf8(c.program1Caption)) << c.label;
    EXPECT_EQ(s->program2.visible, c.program2) << c.label;
    EXPECT_EQ(s->program2.caption, QString::fromUtf8(c.program2Caption)) << c.label;
    EXPECT_EQ(s->program23.visible, c.program23) << c.label;
    // The program23 caption is the same in every case, whether the menu is visible or not.
    EXPECT_EQ(s->program23.caption, QStringLiteral("Program #2 (2.3)")) << c.label;
    EXPECT_FALSE(s->program3.visible || s->program3.enabled) << c.label;
    EXPECT_FALSE(s->program1Volt.visible || s->program1Volt.enabled) << c.label;
    EXPECT_EQ(s->openProgram1, c.program1) << c.label;
    // Program #2 opens when either of its menus, program2 or program23, is visible.
    EXPECT_EQ(s->openProgram2, c.program2 || c.program23) << c.label;
    EXPECT_FALSE(s->openProgram1Volt || s->openProgram3) << c.label;
    EXPECT_EQ(s->createDocumentsDir, c.program1) << c.label;

    // With the former schemes on, both are offered and opened for every institution; the
    // other menus follow the tasks as before.
    auto former = selectInstitution(database(), folder, 5, QStringLiteral("X"), true);
    ASSERT_OK(former);
    EXPECT_TRUE(former->program3.visible && former->program3.enabled) << c.label;
    EXPECT_TRUE(former->program1Volt.visible && former->program1Volt.enabled) << c.label;
    EXPECT_EQ(former->program1Volt.caption, QStringLiteral("Program #1Volt")) << c.label;
    EXPECT_EQ(former->program3.caption, QStringLiteral("Program #3")) << c.label;
    EXPECT_TRUE(former->openProgram1Volt && former->openProgram3) << c.label;
    EXPECT_EQ(former->program1.visible, c.program1) << c.label;
    EXPECT_EQ(former->openProgram1, c.program1) << c.label;
    EXPECT_EQ(former->openProgram2, c.program2 || c.program23) << c.label;
}

// Matching captions append "type.element" to the menu name. For example, tasks (1,2),(1,1) give
// "Program #1 (1.2)". Type 2 with elements 1 and 3 shows both program2 and program23, while type 2
// with element 4 alone shows only program2. Element 5 of type 2, and tasks of types 3 and 4, show
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuRuleTest,
    ::testing::Values(
        MenuCase{"no tasks", {}, false, "Program #1", false, "Program #2", false},
        MenuCase{"type 1 elements 1 then 2", {{1, 2}, {1, 1}}, true, "Program #1 (1.2)", false, "Program #2", false},
        MenuCase{"type 2 elements 1 and 3", {{2, 1}, {2, 3}}, false, "Program #1", true, "Program #2 (2.1)", true},
        MenuCase{"type 2 element 4", {{2, 4}}, false, "Program #1", true, "Program #2 (2.4)", false},
        MenuCase{"type 2 element 5 offers nothing", {{2, 5}}, false, "Program #1", false, "Program #2", false},
        MenuCase{"types 3 and 4 offer nothing", {{3, 1}, {4, 1}}, false, "Program #1", false, "Program #2", false}));

TEST_P(SelectionTest, LabelAndFoldersUseTheThreeDigitKey)
{
    addInstitution(5);
    addInstitution(1234);
    auto five = selectInstitution(db(), folder, 5, QStringLiteral("Kossuth Iskola"));
    ASSERT_OK(five);
    // The key is padded with zeros to three digits: 5 becomes "005" in the label and in both
    // folders. A wider id such as 1234 is kept as it is.
    EXPECT_EQ(five->institutionLabel, QStringLiteral("Kossuth Iskola - (005)"));
    EXPECT_EQ(five->picturesDir, QStringLiteral("/opt/zorvat/Kepek/005"));
    EXPECT_EQ(five->documentsDir, QStringLiteral("/opt/zorvat/Doksik/005"));
    auto big = selectInstitution(db(), folder, 1234, QStringLiteral("Nagy"));
    ASSERT_OK(big);
    EXPECT_EQ(big->institutionLabel, QStringLiteral("Nagy - (1234)"));
}

TEST_P(SelectionTest, TaskTextCarriesEachTaskWithItsContractNumber)
{
    ASSERT_OK(db().insert(QStringLiteral("FLTIPUS"), {{QStringLiteral("ID"), 1}, {QStringLiteral("NEV"), QStringLiteral("Beruházás")}}));
    ASSERT_OK(db().insert(QStringLiteral("FLTIPUS"), {{QStringLiteral("ID"), 2}, {QStringLiteral("NEV"), QStringLiteral("Fejlesztés")}}));
    ASSERT_OK(db().insert(QStringLiteral("FLELEM"), {{QStringLiteral("ID"), 1}, {QStringLiteral("FLTIPUS_ID"), 1}, {QStringLiteral("NEV"), QStringLiteral("Eszközök")}}));
    ASSERT_OK(db().insert(QStringLiteral("FLELEM"), {{QStringLiteral("ID"), 3}, {QStringLiteral("FLTIPUS_ID"), 2}, {QStringLiteral("NEV"), QStringLiteral("Program")}}));
    // SZERZSZ4 and SZERZSZ31 hold the contract numbers shown under the type 1 and type 2 tasks of
    // this data.
    addInstitution(7, {{QStringLiteral("SZERZSZ4"), QStringLiteral("DT-1/2005")}, {QStringLiteral("SZERZSZ31"), QStringLiteral("MIN-31")}});
    addTask(7, {1, 1});
    addTask(7, {2, 3});
    auto s = selectInstitution(db(), folder, 7, QStringLiteral("X"));
    ASSERT_OK(s);
    // Each task produces "<type id>. <type name>", then " - <element id>. <element name>", then a
    // contract line. The blocks are separated by a blank line, with no trailing one.
    EXPECT_EQ(s->taskText, QStringLiteral("1. Beruházás\n - 1. Eszközök\n\nSzerződésszám: DT-1/2005\n\n"
                                          "2. Fejlesztés\n - 3. Program\n\nSzerződésszám: MIN-31"));
    EXPECT_EQ(s->contractNumber, QStringLiteral("MIN-31"));
    // is2005 comes from the "/2005" ending and isMIN31 from "MIN-31".
    EXPECT_TRUE(s->flags.is2005);
    EXPECT_TRUE(s->flags.isMIN31);
    EXPECT_FALSE(s->program2AccreditedItemsEnabled);
    EXPECT_FALSE(s->program2NotesEnabled);
}

TEST_P(SelectionTest, NoTasksMeansNoFlagsAndAnEmptyTaskText)
{
    addInstitution(8, {{QStringLiteral("SZERZSZ4"), QStringLiteral("SZFP-1/2008")}});
    auto s = selectInstitution(db(), folder, 8, QStringLiteral("X"));
    ASSERT_OK(s);
    EXPECT_TRUE(s->taskText.isEmpty());
    // The same contract gives is2008 and isSZFP4 in contractFlags, so without tasks the flags stay
    // false even though the contract column is filled.
    EXPECT_FALSE(s->flags.is2008 || s->flags.isSZFP4);
}

TEST_P(SelectionTest, ReselectingAVanishedInstitutionForgetsIt)
{
    addInstitution(9);
    auto found = reselectInstitution(db(), folder, 9);
    ASSERT_OK(found);
    EXPECT_EQ(found->institutionId, 9);
    // A missing id is not an error: it yields a result with institutionId -1 and hidden menus.
    auto gone = reselectInstitution(db(), folder, 10);
    ASSERT_OK(gone);
    EXPECT_EQ(gone->institutionId, -1);
    EXPECT_FALSE(gone->program1.visible);
}

ZORVAT_INSTANTIATE_ENGINES(SelectionTest);

struct FlagCase {
    const char *szerzsz4;
    const char *szerzsz2;
    const char *szerzsz31;
    // The seven booleans fill ContractFlags in the order of its declaration.
    ContractFlags expected;
};

class ContractFlagTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(ContractFlagTest, PrefixesAndSuffixesClassifyContracts)
{
    const FlagCase &c = GetParam();
    const ContractFlags f = contractFlags(QString::fromUtf8(c.szerzsz4), QString::fromUtf8(c.szerzsz2), QString::fromUtf8(c.szerzsz31));
    EXPECT_EQ(f.is2005, c.expected.is2005);
    EXPECT_EQ(f.is2008, c.expected.is2008);
    EXPECT_EQ(f.isSZFP4, c.expected.isSZFP4);
    EXPECT_EQ(f.isSZFP2, c.expected.isSZFP2);
    EXPECT_EQ(f.isMIN31, c.expected.isMIN31);
    EXPECT_EQ(f.isMOB2, c.expected.isMOB2);
    EXPECT_EQ(f.isOTV2, c.expected.isOTV2);
}

// Traced cases: "DT-12/2005" sets only is2005, while "SZFP-DT/2008" sets both is2008 and isSZFP4.
// The lower-case "szfp-" keeps only is2008, so the prefix match is case-sensitive. "SZFP-2" in the
// second column sets isSZFP2, "MOB-2" with "MIN-31" sets isMOB2 and isMIN31, and "OTV-2" sets
// isOTV2.
INSTANTIATE_TEST_SUITE_P(
    Contracts, ContractFlagTest,
    ::testing::Values(FlagCase{"DT-12/2005", "", "", {true, false, false, false, false, false, false}},
                      FlagCase{"SZFP-DT/2008", "", "", {false, true, true, false, false, false, false}},
                      FlagCase{"szfp-DT/2008", "", "", {false, true, false, false, false, false, false}}, // case-sensitive
                      FlagCase{"", "SZFP-2", "", {false, false, false, true, false, false, false}},
                      FlagCase{"", "MOB-2", "MIN-31", {false, false, false, false, true, true, false}},
                      FlagCase{"", "OTV-2", "", {false, false, false, false, false, false, true}}));

} // namespace
