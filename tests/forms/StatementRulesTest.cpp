/*
 * Drives a data-entry controller built from a declared statement window whose follow-up questions
 * are enabled, disabled and cleared by its rule list alone. After each answer it checks every
 * dependent control's enabled state and selected values. The fixture stores one statement row for
 * the institution the session is set to, matching the window's INTEZM_ID=:IntID select. That row
 * starts with no procurement held and a reason recorded, so the first step checks what the rules
 * give on open. A second test rebuilds the window per contract flag, because that flag is read
 * once, when the declaration is built.
 */
#include "FormsTestSchema.h"
#include "RecordingDialogs.h"

#include <forms/DataEntryController.h>

using namespace zorvat;
using namespace zorvat::forms;

namespace {

// A procurement statement whose dependent questions are nothing but a rule list: levels of
// controls enabled one on top of the other (a later rule overriding an earlier one), reasons
// cleared when their question no longer applies, a rule over another control's enabled
// state, and one control enabled by a contract flag for the window's whole life.
const QStringList kCoverage{QStringLiteral("KOZBJARMU"), QStringLiteral("KOZBTAVK"), QStringLiteral("KOZBSZTE"),
                            QStringLiteral("KOZBSZV"),   QStringLiteral("KOZBIRODA"), QStringLiteral("KOZBBUTOR")};
// Hidden numeric editors that still appear in the rule lists of every level, so their enabled
// state is tracked like that of any shown control.
const QStringList kBands{QStringLiteral("KOZB15M"), QStringLiteral("KOZB15MF"), QStringLiteral("KOZB45M"),
                         QStringLiteral("KOZB45MF"), QStringLiteral("KOZB12M"), QStringLiteral("KOZB12MF")};

// Rules apply in list order and a later rule overrides an earlier one for a shared control, so a
// deeper level is enabled only when the last rule naming it passes. Clearing links the levels:
// once KOZBTIP_ID becomes 101, KOZBTV_ID is disabled and cleared, so equals(KOZBTV_ID, 203) fails
// and KOZBTV4_ID and the bands go off too. The rules with clearWhenDisabled empty their control's
// value as it turns off.
DataEntryDeclaration statementWindow(const ContractFlags &flags)
{
    const QStringList level1 = QStringList{QStringLiteral("KOZBTIP_ID"), QStringLiteral("NVKOZBTIP_ID")} + kCoverage;
    const QStringList level2{QStringLiteral("KOZBTV_ID"), QStringLiteral("KOZBTVDB")};
    const QStringList level3{QStringLiteral("KOZBTV4_ID")};
    // One condition reused by most rules; the no-procurement reason uses its negation.
    const Condition held = isTrue(QStringLiteral("VOLTKOZBESZ"));
    // KOZBTVDB only accepts 1 to 9999; every lookup editor reads the kodok source declared below.
    QList<Editor> editors{
        checkEditor(QStringLiteral("VOLTKOZBESZ"), QStringLiteral("Közbeszerzési eljárást lefolytatták?")),
        lookupEditor(QStringLiteral("NEMVKOZBOK_ID"), QStringLiteral("Ha nem, miért nem:"), QStringLiteral("kodok")),
        lookupEditor(QStringLiteral("KOZBTIP_ID"), QStringLiteral("Központosított:"), QStringLiteral("kodok")),
        lookupEditor(QStringLiteral("NVKOZBTIP_ID"), QStringLiteral("Miért nem központosított:"), QStringLiteral("kodok")),
        lookupEditor(QStringLiteral("KOZBTV_ID"), QStringLiteral("Kbt. része:"), QStringLiteral("kodok")),
        numericEditor(QStringLiteral("KOZBTVDB"), QStringLiteral("Eljárások száma:"), formats::DisplayFormat::Pieces,
                      NumericRange{1, 9999}),
        lookupEditor(QStringLiteral("KOZBTV4_ID"), QStringLiteral("IV. rész szerinti eljárás:"), QStringLiteral("kodok")),
        checkEditor(QStringLiteral("ESZKBIZT"), QStringLiteral("Külön eszközbiztosítást kötöttek?")),
        lookupEditor(QStringLiteral("ESZKBIZT_ID"), QStringLiteral("Ha nem, miért nem:"), QStringLiteral("kodok"))};
    // Coverage checkboxes use their field name as caption.
    for (const QString &f : kCoverage)
        editors << checkEditor(f, f);
    for (const QString &f : kBands) // kept on the row, never shown
        editors << numericEditor(f, f, std::nullopt, ranges::pieces).makeHidden();
    // The fourth rule enables the bands only when KOZBTV4_ID modulo 100 is 2 or 3: 302 gives 2 and
    // enables them, while 311 gives 11 and leaves them off. The coverage rule has no held term, so
    // coverage follows KOZBTIP_ID alone even when no procurement was held. ESZKBIZT's condition is
    // the bool !flags.is2008, evaluated here once. ESZKBIZT_ID depends on ESZKBIZT being enabled
    // as well as unchecked, so it goes off together with ESZKBIZT.
    DataEntryDeclaration d{
        .caption = QStringLiteral("Intézmény nyilatkozata"),
        .sql = QStringLiteral("select * from FX_NYIL where INTEZM_ID=:IntID"),
        .updateTable = QStringLiteral("FX_NYIL"),
        .editors = editors,
        .lookups = {LookupSource{QStringLiteral("kodok"), QStringLiteral("select ID, NEV from FX_KOD order by ID")}},
        .rules = {
            {.controls = level1 + level2 + level3 + kBands, .enabledWhen = held},
            {.controls = level2 + level3 + kBands, .enabledWhen = held && notEquals(QStringLiteral("KOZBTIP_ID"), 101)},
            {.controls = level3 + kBands, .enabledWhen = held && equals(QStringLiteral("KOZBTV_ID"), 203)},
            {.controls = kBands,
             .enabledWhen = held && equals(QStringLiteral("KOZBTV_ID"), 203)
                 && [](const FormRecord &r) { return r.integer(QStringLiteral("KOZBTV4_ID")) % 100 == 2
                                                  || r.integer(QStringLiteral("KOZBTV4_ID")) % 100 == 3; }},
            {.controls = {QStringLiteral("NEMVKOZBOK_ID")}, .enabledWhen = !held, .clearWhenDisabled = true},
            {.controls = {QStringLiteral("NVKOZBTIP_ID")},
             .enabledWhen = held && equals(QStringLiteral("KOZBTIP_ID"), 102),
             .clearWhenDisabled = true},
            {.controls = kCoverage, .enabledWhen = oneOf(QStringLiteral("KOZBTIP_ID"), {101, 103})},
            {.controls = {QStringLiteral("KOZBTV_ID")},
             .enabledWhen = held && notEquals(QStringLiteral("KOZBTIP_ID"), 101),
             .clearWhenDisabled = true},
            {.controls = {QStringLiteral("ESZKBIZT")}, .enabledWhen = !flags.is2008},
            {.controls = {QStringLiteral("ESZKBIZT_ID")},
             .enabledWhen = isEnabled(QStringLiteral("ESZKBIZT")) && isFalse(QStringLiteral("ESZKBIZT")),
             .clearWhenDisabled = true},
        },
        .showGrid = false,
        .showNavigator = false,
        .editOnOpen = true,
    };
    return d;
}

class StatementRulesTest : public test::DatabaseTest {
protected:
    // Gives DatabaseTest the forms test catalog, so the tables this window reads and updates
    // exist.
    const db::SchemaCatalog *catalog() const override { return &test::formsTestCatalog(); }

    void SetUp() override
    {
        // Base setup first: db() must be ready before any insert.
        test::DatabaseTest::SetUp();
        // Institution 7 is the INTEZM_ID of the stored statement, so the window's select returns
        // that row.
        session.setInstitution(7);
        ASSERT_OK(test::insertCodes(db()));
        // Codes the steps choose: 203 for KOZBTV_ID, and 302, 303 and 311 for KOZBTV4_ID. Each
        // gets CSOPORT as its hundreds (311 / 100 = 3) and its own number as NEV, so the kodok
        // lookup lists them.
        for (int code : {203, 302, 303, 311})
            ASSERT_TRUE(db().insert(QStringLiteral("FX_KOD"), {{QStringLiteral("ID"), code},
                                                               {QStringLiteral("CSOPORT"), code / 100},
                                                               {QStringLiteral("NEV"), QString::number(code)}})
                            .isOk());
        // The stored statement opens with no procurement held but a reason recorded, and with
        // ESZKBIZT unchecked but its reason 101 filled in, which the second test expects kept or
        // cleared depending on the flag.
        ASSERT_TRUE(db().insert(QStringLiteral("FX_NYIL"), {{QStringLiteral("INTEZM_ID"), 7},
                                                            {QStringLiteral("VOLTKOZBESZ"), 0},
                                                            {QStringLiteral("NEMVKOZBOK_ID"), 102},
                                                            {QStringLiteral("ESZKBIZT"), 0},
                                                            {QStringLiteral("ESZKBIZT_ID"), 101}})
                        .isOk());
    }

    // Its flags are read only when statementWindow builds a declaration.
    Session session;
    test::RecordingDialogs dialogs;
};

TEST_P(StatementRulesTest, EachAnswerEnablesItsOwnFollowUpQuestions)
{
    // Built from the session's current flags; editOnOpen puts the window straight into editing.
    DataEntryController w(statementWindow(session.flags), db(), session, dialogs);
    ASSERT_OK(w.open());
    ASSERT_TRUE(w.isEditing()); // a statement is edited from the moment it opens

    // Every follow-up control, the hidden bands included, is checked at each step.
    const QStringList all = QStringList{QStringLiteral("NEMVKOZBOK_ID"), QStringLiteral("KOZBTIP_ID"),
                                        QStringLiteral("NVKOZBTIP_ID"),  QStringLiteral("KOZBTV_ID"),
                                        QStringLiteral("KOZBTVDB"),      QStringLiteral("KOZBTV4_ID")}
        + kCoverage + kBands;
    const struct {
        const char *name;
        const char *field;
        QVariant value;
        QStringList enabled; // every other control of `all` is disabled
        // Values expected after the step; only the listed keys are compared.
        QVariantMap values;
    } steps[] = {
        {"no procurement: only its reason", nullptr, {}, {QStringLiteral("NEMVKOZBOK_ID")},
         {{QStringLiteral("NEMVKOZBOK_ID"), 102}}},
        {"procurement held: centralisation asked, the reason cleared", "VOLTKOZBESZ", true,
         QStringList{QStringLiteral("KOZBTIP_ID"), QStringLiteral("KOZBTV_ID"), QStringLiteral("KOZBTVDB")},
         {{QStringLiteral("NEMVKOZBOK_ID"), QVariant()}}},
        {"101: coverage asked, the act part not", "KOZBTIP_ID", 101,
         QStringList{QStringLiteral("KOZBTIP_ID")} + kCoverage, {}},
        {"103: coverage and the act part", "KOZBTIP_ID", 103,
         QStringList{QStringLiteral("KOZBTIP_ID"), QStringLiteral("KOZBTV_ID"), QStringLiteral("KOZBTVDB")} + kCoverage,
         {}},
        {"part IV", "KOZBTV_ID", 203,
         QStringList{QStringLiteral("KOZBTIP_ID"), QStringLiteral("KOZBTV_ID"), QStringLiteral("KOZBTVDB"),
                     QStringLiteral("KOZBTV4_ID")}
             + kCoverage,
         {}},
        {"part IV kind of ordinal 2: the bands too", "KOZBTV4_ID", 302,
         QStringList{QStringLiteral("KOZBTIP_ID"), QStringLiteral("KOZBTV_ID"), QStringLiteral("KOZBTVDB"),
                     QStringLiteral("KOZBTV4_ID")}
             + kCoverage + kBands,
         {}},
        {"ordinal 11: no bands", "KOZBTV4_ID", 311,
         QStringList{QStringLiteral("KOZBTIP_ID"), QStringLiteral("KOZBTV_ID"), QStringLiteral("KOZBTVDB"),
                     QStringLiteral("KOZBTV4_ID")}
             + kCoverage,
         {}},
        {"102: the non-centralisation reason, no coverage", "KOZBTIP_ID", 102,
         QStringList{QStringLiteral("KOZBTIP_ID"), QStringLiteral("NVKOZBTIP_ID"), QStringLiteral("KOZBTV_ID"),
                     QStringLiteral("KOZBTVDB"), QStringLiteral("KOZBTV4_ID")},
         {{QStringLiteral("KOZBTV_ID"), 203}}},
        {"101 again: the act part cleared", "KOZBTIP_ID", 101, QStringList{QStringLiteral("KOZBTIP_ID")} + kCoverage,
         {{QStringLiteral("KOZBTV_ID"), QVariant()}, {QStringLiteral("NVKOZBTIP_ID"), QVariant()}}},
        {"not held after all: everything but the reason off", "VOLTKOZBESZ", false,
         QStringList{QStringLiteral("NEMVKOZBOK_ID")} + kCoverage, {{QStringLiteral("KOZBTIP_ID"), 101}}},
    };
    // All steps act on one window, so each starts from the state the previous step left and
    // reordering them changes what is expected. For example, the last step keeps KOZBTIP_ID at 101
    // from the step before, so coverage stays enabled.
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        // The first step changes nothing and checks the state the rules give right after open.
        if (s.field)
            ASSERT_OK(w.setEditorValue(QString::fromLatin1(s.field), s.value));
        for (const QString &c : all)
            EXPECT_EQ(w.isEnabled(c), s.enabled.contains(c)) << c.toStdString();
        for (auto it = s.values.cbegin(); it != s.values.cend(); ++it)
            EXPECT_EQ(w.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_P(StatementRulesTest, AFlagFixedForTheWindowsLifeDecidesADependentReason)
{
    const struct {
        bool is2008;
        bool insuranceAsked;
        QVariant reason;
    } cases[] = {{false, true, 101}, {true, false, QVariant()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.is2008);
        // Set before the window is built, since the declaration evaluates the flag only once.
        session.flags.is2008 = c.is2008;
        DataEntryController w(statementWindow(session.flags), db(), session, dialogs);
        ASSERT_OK(w.open());
        EXPECT_EQ(w.isEnabled(QStringLiteral("ESZKBIZT")), c.insuranceAsked);
        EXPECT_EQ(w.isEnabled(QStringLiteral("ESZKBIZT_ID")), c.insuranceAsked);
        EXPECT_EQ(w.value(QStringLiteral("ESZKBIZT_ID")), c.reason);
        // Ends the edit that editOnOpen started before the next window opens on the same row.
        w.cancel();
    }
}

// Registers the instantiations of this fixture; gtest runs no TEST_P case of a fixture that is
// never instantiated.
ZORVAT_INSTANTIATE_ENGINES(StatementRulesTest);

} // namespace
