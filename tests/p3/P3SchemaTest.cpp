// The Program #3 schema: the seeded catalogue and codes agree with every ID, label and code
// the program and the documents name; the database objects on both engines; the upgrade
// from the first layout.
#include "P3TestDatabase.h"

#include <db/Dataset.h>
#include <db/SchemaManager.h>
#include <schemes/p3/P3DataModule.h>
#include <schemes/p3/P3DatabaseObjects.h>

#include "RecordingDialogs.h"

#include <QSqlQuery>

namespace zorvat::test {
namespace {

// Uses the P3 database fixture with no extra state.
class P3SchemaTest : public P3DatabaseTest {};

struct LabelCase {
    int id;
    const char *label;
};

// Lines named by ID in the settlement window (headcount and invoice lines), by code in the
// inspection report's "FO" tokens, and by label in the maxima and the report's paragraphs.
const LabelCase labelCases[] = {
    {9, "7."},    {12, "10."},  {17, "B15."}, {28, "C21."}, {34, "D25."}, {10, "8."},   {13, "11."},
    {14, "12."},  {15, "13."},  {16, "14."},  {23, "18a."}, {24, "18b."}, {27, "20."},  {30, "22."},
    {33, "24."},  {35, "26."},  {38, "27."},  {39, "28."},  {41, "29a."}, {42, "29b."}, {18, "15."},
    {29, "21."},  {36, "25."},
};

// Each listed line ID must carry exactly the expected CIMKE label.
TEST_P(P3SchemaTest, EveryLineTheProgramNamesHasItsLabel)
{
    for (const LabelCase &c : labelCases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(scalar(QStringLiteral("select CIMKE from FT_EBEVSZOV where ID=:ID"), {{QStringLiteral("ID"), c.id}}).toString(),
                  QString::fromUtf8(c.label));
    }
    // Row count equal to distinct label count means no two lines share a label.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_EBEVSZOV")).toInt(),
              scalar(QStringLiteral("select count(distinct CIMKE) from FT_EBEVSZOV")).toInt());
}

TEST_P(P3SchemaTest, TheLinesTheWindowsWorkOnCanBeInspected)
{
    // The headcount and invoice lines are inspected; lines 36 (a sum of the report) and
    // the report's summed lines exist.
    for (int id : {9, 12, 17, 28, 34, 10, 13, 14, 15}) {
        SCOPED_TRACE(id);
        // A sum of 0 expects all three flags clear on each listed line.
        EXPECT_EQ(scalar(QStringLiteral("select NEMLEHETELL + SZAMITOTT + FELIRAT from FT_EBEVSZOV where ID=:ID"),
                         {{QStringLiteral("ID"), id}})
                      .toInt(),
                  0);
    }
    // Headcount lines are displayed in persons and invoice lines in forints.
    EXPECT_EQ(scalar(QStringLiteral("select DSPFORMAT from FT_EBEVSZOV where ID=9")).toString(), QStringLiteral("fő"));
    EXPECT_EQ(scalar(QStringLiteral("select DSPFORMAT from FT_EBEVSZOV where ID=17")).toString(), QStringLiteral("Ft"));
    // Totals are computed, and neither they nor captions can be inspected.
    for (const db::LineTotal &t : p3::lineTotals())
        EXPECT_EQ(scalar(QStringLiteral("select SZAMITOTT * NEMLEHETELL from FT_EBEVSZOV where ID=:ID"), {{QStringLiteral("ID"), t.line}}).toInt(), 1);
    // No caption line may be inspectable.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_EBEVSZOV where FELIRAT=1 and NEMLEHETELL=0")).toInt(), 0);
    // At least one line that is neither caption nor computed still cannot be inspected.
    EXPECT_GT(scalar(QStringLiteral("select count(*) from FT_EBEVSZOV where FELIRAT=0 and SZAMITOTT=0 and NEMLEHETELL=1")).toInt(), 0);
}

TEST_P(P3SchemaTest, CodeGroupsAndTheCodesTheProgramUses)
{
    // Every code group from 1 to 5 must have at least one code.
    for (int group = 1; group <= 5; ++group)
        EXPECT_GT(scalar(QStringLiteral("select count(*) from FT_KODOK where CSOPORT=:G"), {{QStringLiteral("G"), group}}).toInt(), 0)
            << group;
    // Each code ID is group * 100 + ordinal, e.g. 201 is group 2, number 1.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_KODOK where ID <> CSOPORT*100+SORSZAM")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select NEV from FT_KODOK where ID=201 and CSOPORT=2")).toString(), QStringLiteral("Teljes összegben elfogadva"));
    EXPECT_EQ(scalar(QStringLiteral("select NEV from FT_KODOK where ID=203 and CSOPORT=2")).toString(), QStringLiteral("Részben elfogadva"));
    EXPECT_TRUE(scalar(QStringLiteral("select NEV from FT_KODOK where ID=310 and CSOPORT=3")).toString().startsWith(QStringLiteral("Létszámeltérés")));
    // School years: the last digit is the half-year, 1 to 6.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from FT_KODOK where CSOPORT=5 and ID - 500 between 1 and 6")).toInt(), 6);
    // Both accepted activity codes must exist in the activity table.
    for (const char *activity : {"8042", "8532"})
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from TEAOR where ID=:ID"), {{QStringLiteral("ID"), QString::fromLatin1(activity)}}).toInt(), 1);
}

TEST_P(P3SchemaTest, RecalculationSumsTheLinesAndLeavesCaptionsEmpty)
{
    insertInstitution(7);
    insertLines(7);
    insertInstitution(8);
    insertLines(8);
    setLine(7, 14, QStringLiteral("ELFOG"), 480000.0);
    setLine(7, 14, QStringLiteral("ONELL"), -24000.0);
    setLine(7, 14, QStringLiteral("HELL"), -48000.0);
    setLine(7, 15, QStringLiteral("ELFOG"), 240000.0);
    setLine(7, 1, QStringLiteral("ELFOG"), 5.0); // a caption's stray value is not summed
    // A value for institution 8, used below to check that the recalculation touches only
    // institution 7.
    setLine(8, 14, QStringLiteral("ELFOG"), 999.0);
    // Recalculates institution 7's lines from the values set above.
    ASSERT_OK(p3::recalcFT_EBEV(db(), 7));
    EXPECT_DOUBLE_EQ(lineValue(7, 14, QStringLiteral("ELLENORZENDO")).toDouble(), 456000.0);
    EXPECT_DOUBLE_EQ(lineValue(7, 14, QStringLiteral("HELLELFOG")).toDouble(), 408000.0);
    EXPECT_DOUBLE_EQ(lineValue(7, 15, QStringLiteral("HELLELFOG")).toDouble(), 240000.0);
    EXPECT_DOUBLE_EQ(lineValue(7, 16, QStringLiteral("ELLENORZENDO")).toDouble(), 696000.0);
    EXPECT_DOUBLE_EQ(lineValue(7, 16, QStringLiteral("HELLELFOG")).toDouble(), 648000.0);
    EXPECT_DOUBLE_EQ(lineValue(7, 16, QStringLiteral("HELL")).toDouble(), -48000.0);
    // The caption's stray ELFOG of 5 leaves its ELLENORZENDO null.
    EXPECT_TRUE(lineValue(7, 1, QStringLiteral("ELLENORZENDO")).isNull());
    // A total of totals: 27 = 22 (18a + 18b) + 19.
    setLine(7, 23, QStringLiteral("ELFOG"), 10.0);
    setLine(7, 24, QStringLiteral("ELFOG"), 20.0);
    setLine(7, 25, QStringLiteral("ELFOG"), 30.0);
    ASSERT_OK(p3::recalcFT_EBEV(db(), 7));
    // 10 + 20 + 30 = 60, summed through the intermediate total.
    EXPECT_DOUBLE_EQ(lineValue(7, 27, QStringLiteral("ELFOG")).toDouble(), 60.0);
    // The other institution is untouched.
    EXPECT_TRUE(lineValue(8, 14, QStringLiteral("ELLENORZENDO")).isNull());
}

TEST_P(P3SchemaTest, HeadcountViewTakesEachLinesReferenceDate)
{
    insertInstitution(7);
    insertLines(7);
    setLine(7, 9, QStringLiteral("ELLENORZENDO"), 24.4);
    setLine(7, 12, QStringLiteral("ELLENORZENDO"), 25.0);
    const int a = addGroup(7, QStringLiteral("A"), 501, QStringLiteral("1/A"));
    const int b = addGroup(7, QStringLiteral("A"), 503, QStringLiteral("2/A"));
    const int c = addGroup(7, QStringLiteral("A"), 502, QStringLiteral("1/A II"));
    addHeadcount(7, 1, a, 15, 2);
    addHeadcount(7, 1, b, 11, 0);
    addHeadcount(7, 2, c, 30, 6);
    addHeadcount(7, 2, 9999, 50, 0); // a group that is gone does not count
    auto q = db().query(QStringLiteral("select FT_EBEVSZOV_ID, OSSZLETSZ, NEMELFLETSZ, ELFLETSZ, ELERTEK from V_FT_EBEV_7_10 "
                                       "where INTEZM_ID=7 order by FT_EBEVSZOV_ID"));
    ASSERT_OK(q);
    QSqlQuery &rows = q.value();
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 9);
    EXPECT_EQ(rows.value(1).toInt(), 26);
    EXPECT_EQ(rows.value(2).toInt(), 2);
    EXPECT_EQ(rows.value(3).toInt(), 24);
    // ELERTEK carries the line's own ELLENORZENDO value.
    EXPECT_DOUBLE_EQ(rows.value(4).toDouble(), 24.4);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 12);
    EXPECT_EQ(rows.value(3).toInt(), 24);
    EXPECT_DOUBLE_EQ(rows.value(4).toDouble(), 25.0);
    EXPECT_FALSE(rows.next());
}

TEST_P(P3SchemaTest, InvoiceFindingIsComputedByTheDatabaseAndNeverWritten)
{
    insertInstitution(7);
    const int id = insertRow(QStringLiteral("FT_SZLA"), {{QStringLiteral("INTEZM_ID"), 7},
                                                        {QStringLiteral("MELLSSZ"), 1},
                                                        {QStringLiteral("SZLASZ"), QStringLiteral("SZ-1")},
                                                        {QStringLiteral("ERTEK"), 1000.0},
                                                        {QStringLiteral("ELFOGERTEK"), 600.0}});
    // ELLMEGALL is ELFOGERTEK − ERTEK: 600 − 1000 = −400.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select ELLMEGALL from FT_SZLA where ID=:ID"), {{QStringLiteral("ID"), id}}).toDouble(), -400.0);
    db::Dataset d(db());
    d.setSql(QStringLiteral("select * from FT_SZLA where INTEZM_ID=7"));
    d.setUpdateTable(QStringLiteral("FT_SZLA"));
    ASSERT_OK(d.open());
    ASSERT_OK(d.edit());
    d.setValue(QStringLiteral("ELFOGERTEK"), 1000.0);
    // The value written to ELLMEGALL is ignored; after the post it is recomputed as 1000 − 1000 =
    // 0.
    d.setValue(QStringLiteral("ELLMEGALL"), 12345.0);
    ASSERT_OK(d.post());
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select ELLMEGALL from FT_SZLA where ID=:ID"), {{QStringLiteral("ID"), id}}).toDouble(), 0.0);
    // An empty accepted amount counts as 0.
    ASSERT_OK(db().execute(QStringLiteral("update FT_SZLA set ELFOGERTEK=null")));
    // With ELFOGERTEK null the finding is 0 − 1000 = −1000.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select ELLMEGALL from FT_SZLA where ID=:ID"), {{QStringLiteral("ID"), id}}).toDouble(), -1000.0);
}

TEST_P(P3SchemaTest, FindingsAreNumberedPerInstitution)
{
    insertInstitution(7);
    insertInstitution(8);
    for (const auto &[id, institution] : {std::pair{70001, 7}, std::pair{70002, 7}, std::pair{80001, 8}})
        ASSERT_OK(db().insert(QStringLiteral("FT_MEGALL"), {{QStringLiteral("ID"), id},
                                                           {QStringLiteral("INTEZM_ID"), institution},
                                                           {QStringLiteral("FT_EBEVSZOV_ID"), 17},
                                                           {QStringLiteral("KIFOGOSSZEG"), 1.0}}));
    // SORSZAM counts from 1 within each institution: the second finding of 7 gets 2, the first of
    // 8 gets 1.
    EXPECT_EQ(scalar(QStringLiteral("select SORSZAM from FT_MEGALL where ID=70002")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select SORSZAM from FT_MEGALL where ID=80001")).toInt(), 1);
}

TEST_P(P3SchemaTest, OneValuesRowPerInstitutionAndLine)
{
    insertInstitution(7);
    insertLines(7);
    EXPECT_FALSE(db().insert(QStringLiteral("FT_EBEV"), {{QStringLiteral("INTEZM_ID"), 7}, {QStringLiteral("FT_EBEVSZOV_ID"), 9}}).isOk());
}

TEST_P(P3SchemaTest, DataModuleOpensItsLookups)
{
    insertInstitution(7, {{QStringLiteral("SZERZSZ33"), QStringLiteral("FT-7")}});
    RecordingDialogs dialogs;
    p3::P3DataModule module(db(), dialogs);
    // The institution row is opened first, then the lookups for that institution.
    ASSERT_OK(module.reopenIntezm(7));
    ASSERT_OK(module.openForInstitution(7));
    EXPECT_EQ(module.qryIntezm().value(QStringLiteral("SZERZSZ33")).toString(), QStringLiteral("FT-7"));
    // The module holds exactly the lookup datasets that lookupNames lists.
    EXPECT_EQ(module.datasetNames(), p3::P3DataModule::lookupNames());
    EXPECT_EQ(module.dataset(QStringLiteral("tblMEGALLMOD"))->rowCount(), 10);
    EXPECT_EQ(module.dataset(QStringLiteral("tblEVFOLY"))->rowCount(), 6);
    EXPECT_GT(module.dataset(QStringLiteral("tblTEAOR"))->rowCount(), 0);
    // Its save does nothing more than the save.
    ASSERT_OK(module.qryIntezm().edit());
    module.qryIntezm().setValue(QStringLiteral("FT_TAMJOG"), true);
    ASSERT_OK(module.qryIntezm().post());
    EXPECT_EQ(scalar(QStringLiteral("select FT_TAMJOG from INTEZM where ID=7")).toInt(), 1);
    // Closes what openForInstitution opened.
    module.closeForInstitution();
}

ZORVAT_INSTANTIATE_ENGINES(P3SchemaTest);

// The first layout (catalogue and values with their flags only), then the upgrade.
class P3UpgradeTest : public DatabaseTest {
protected:
    // The fixture supplies no catalog; the test sets and upgrades its own catalogs.
    const db::SchemaCatalog *catalog() const override { return nullptr; }
};

// Reduces a schema module to its first layout: only tables and columns with since up to 1 are
// kept.
db::SchemaModule firstLayout(const db::SchemaModule &full)
{
    db::SchemaModule m;
    m.name = full.name;
    // The table is taken by value, so dropping columns never changes the full module.
    for (db::TableDef t : full.tables) {
        if (t.since > 1)
            continue;
        QList<db::ColumnDef> columns;
        for (const db::ColumnDef &c : t.columns)
            if (c.since <= 1)
                columns << c;
        t.columns = columns;
        m.tables << t;
    }
    return m;
}

TEST_P(P3UpgradeTest, LayoutOneIsUpgradedWithItsRows)
{
    // An older catalog with the core, Program #1 and the reduced Program #3 module.
    db::SchemaCatalog older;
    older.addModule(db::coreSchemaModule());
    older.addModule(p1::p1SchemaModule());
    older.addModule(firstLayout(p3::p3SchemaModule()));
    db().setCatalog(&older);
    ASSERT_OK(db::SchemaManager(db(), older).upgrade());
    // Rows written under the first layout carry only the columns it had.
    ASSERT_OK(db().insert(QStringLiteral("FT_EBEVSZOV"), {{QStringLiteral("ID"), 9}, {QStringLiteral("NEMLEHETELL"), 0}}));
    ASSERT_OK(db().insert(QStringLiteral("FT_EBEV"), {{QStringLiteral("INTEZM_ID"), 7}, {QStringLiteral("FT_EBEVSZOV_ID"), 9},
                                                     {QStringLiteral("ELLENORZOTT"), 1}}));

    // Switches to the full catalog and upgrades the same database in place.
    db().setCatalog(&p3Catalog());
    ASSERT_OK(db::SchemaManager(db(), p3Catalog()).upgrade());
    EXPECT_EQ(*db::SchemaManager(db(), p3Catalog()).storedVersion(QStringLiteral("p3")), 2);
    // The headcount table came with the upgrade, and with it its index by institution, which
    // the headcount summaries read it by.
    const bool sqlite = db().dialect().isSqlite();
    // SQLite lists indexes in sqlite_master; on PostgreSQL unquoted names are folded to lower
    // case, hence the lower-case name there.
    auto index = db().scalar(sqlite ? QStringLiteral("select count(*) from sqlite_master where type='index' and name=:Name")
                                    : QStringLiteral("select count(*) from pg_indexes where indexname=:Name and schemaname=current_schema()"),
                             {{QStringLiteral("Name"), sqlite ? QStringLiteral("IX_FT_LETSZ_INTEZM_ID") : QStringLiteral("ix_ft_letsz_intezm_id")}});
    ASSERT_OK(index);
    EXPECT_EQ(index->toInt(), 1);
    auto label = db().scalar(QStringLiteral("select CIMKE from FT_EBEVSZOV where ID=9"));
    ASSERT_OK(label);
    // The upgrade fills the label of the line that already existed.
    EXPECT_EQ(label->toString(), QStringLiteral("7."));
    auto kept = db().scalar(QStringLiteral("select ELLENORZOTT from FT_EBEV where INTEZM_ID=7 and FT_EBEVSZOV_ID=9"));
    ASSERT_OK(kept);
    // The flag written under the old layout survives the upgrade.
    EXPECT_EQ(kept->toInt(), 1);
    // ELFOG 3 and ONELL 1 give ELLENORZENDO 3 + 1 = 4 after recalculation, read back through the
    // view as ELERTEK.
    ASSERT_OK(db().execute(QStringLiteral("update FT_EBEV set ELFOG=3, ONELL=1")));
    ASSERT_OK(p3::recalcFT_EBEV(db(), 7));
    auto view = db().scalar(QStringLiteral("select ELERTEK from V_FT_EBEV_7_10 where INTEZM_ID=7"));
    ASSERT_OK(view);
    EXPECT_DOUBLE_EQ(view->toDouble(), 4.0);
}

// Runs the upgrade test once per database engine.
ZORVAT_INSTANTIATE_ENGINES(P3UpgradeTest);

} // namespace
} // namespace zorvat::test
