// The maximum-value rules of the declaration as a table of exact numbers.
#include "TestHelpers.h"

#include <schemes/p1volt/MaximumRules.h>

#include <QHash>

using namespace zorvat;
using namespace zorvat::p1volt;

namespace {

// Fixed inputs that every hand-worked figure in ruleCases starts from. The three periods have 4
// months each (n = 12). For example, t0·n0 + t1·n1 + t2·n2 = 3·4 + 6·4 + 10·4 = 76, and 76 · 65500
// · 0.5 = 2 489 000 gives 5.1.a.aa.
MaximumInputs sampleInputs()
{
    MaximumInputs in;
    in.t0 = 3, in.t1 = 6, in.t2 = 10;
    in.h0 = 2, in.h1 = 1, in.h2 = 5;
    in.hs2 = 4, in.sm2 = 7, in.sk2 = 3;
    in.n0 = 4, in.n1 = 4, in.n2 = 4, in.n = 12;
    in.examiners = 3, in.examinees = 20;
    in.accounted = 1000000;
    in.factorDays = 24;
    return in;
}

// Row averages keyed by declaration label. The hash is static because from() captures it by
// reference, so it must outlive every MaximumRules built from it.
const QHash<QString, double> &sampleAverages()
{
    static const QHash<QString, double> v{{QStringLiteral("31.3."), 2.5},   {QStringLiteral("31.5.a."), 3},
                                          {QStringLiteral("31.5.b."), 1},   {QStringLiteral("31.4.a."), 2},
                                          {QStringLiteral("31.4.b."), 4},   {QStringLiteral("31.1.a."), 4.5},
                                          {QStringLiteral("31.1.b."), 10}};
    return v;
}

// Line values keyed by label. "30." is 3, which gives 14. as K(3 · 48000) = 144. "2." is 1234,
// which gives 16. as round(1234 · 0.33 + 0.01) = 407.
const QHash<QString, double> &sampleLines()
{
    static const QHash<QString, double> v{{QStringLiteral("31.5.c."), 5}, {QStringLiteral("30."), 3}, {QStringLiteral("2."), 1234}};
    return v;
}

// Wraps a hash as a MaximumRules::Source: a label that is present yields its value, and an absent
// one yields nullopt. The lambda holds only a reference, so the hash must stay alive as long as
// the rules object; the static hashes and the test-local `none` both do.
MaximumRules::Source from(const QHash<QString, double> &values)
{
    return [&values](const QString &label) -> std::optional<double> {
        if (auto it = values.constFind(label); it != values.constEnd())
            return *it;
        return std::nullopt;
    };
}

// An expected result per label; nullopt means the rule gives that line no maximum at all.
struct RuleCase {
    const char *label;
    std::optional<double> maximum;
};

// In EBEVSZOV_ID order, as the window computes them; each figure worked out by hand:
const RuleCase ruleCases[] = {
    {"5.1.a.aa.", 2489}, // K((3·4 + 6·4 + 10·4) · 65500 · 0.5) = K(2 489 000)
    {"5.1.a.ab.", 210},  // K(4 · 4 · 65500 · 0.2) = round(209.61)
    {"5.1.b.", std::nullopt},
    {"5.1.c.", 783},     // round((2489 + 210) · 0.29) = round(782.71)
    {"5.2.a.", 614},     // K((7 + 3 + 2.5) · 65500 · 1.5 / 2) = K(614 062.5)
    {"5.2.b.", 68},      // round(614 · 0.11) = round(67.54)
    {"5.3.a.", 655},     // K((3 + 1) / 2 · 65500 · 5)
    {"5.3.b.", 1048},    // K((2·4 + 1·4 + 5·4) · 65500 · 0.5)
    {"5.3.c.", 304},     // round(1048 · 0.29) = round(303.92)
    {"5.4.", std::nullopt},
    {"5.5.", 52},        // K(min(3, 2) · 20 · 65500 · 0.02)
    {"5.7.", 116},       // min(590, K((5 + 7·4 + 15·4) · 15000 / 12) = K(116 250))
    {"5.8.a.", 1367},    // K(1 000 000 · 1.32 + 24 · 1950)
    {"7.a.", 4834},      // 2489 + 210 + 783 + 1048 + 304
    {"7.c.", 1204},      // K(5 · 3 · 65500 · 1.5 / 12 + 22 / 2 · 9 · 65500 · 2 / 12) = K(1 203 562.5)
    {"14.", 144},        // K(3 · 48000)
    {"15.", 152},        // K((3 + 7.25) · 65500 · 0.2 + 4 · 65500 · 4 / 12 · 0.2) = K(151 741.67)
    {"16.", 407},        // round(1234 · 0.33 + 0.01)
    {"31.1.a.", std::nullopt},
};

// One MaximumRules object serves all cases in array order, so 5.1.c. and 7.a. see the maxima
// already computed for earlier lines. Reordering ruleCases changes their expected values.
// ASSERT_OK stops at the first label that errors, and SCOPED_TRACE names it.
TEST(MaximumRulesTest, EveryRuleInLineOrder)
{
    MaximumRules rules(sampleInputs(), from(sampleAverages()), from(sampleLines()));
    for (const RuleCase &c : ruleCases) {
        SCOPED_TRACE(c.label);
        auto m = rules.maximum(QString::fromUtf8(c.label));
        ASSERT_OK(m);
        EXPECT_EQ(*m, c.maximum);
    }
}

// One change to the sample inputs, applied to a fresh copy, with the label to check and the
// maximum expected after the change.
struct VariantCase {
    const char *name;
    std::function<void(MaximumInputs &)> change;
    const char *label;
    std::optional<double> maximum;
};

// Worked examples: one examiner gives K(min(1, 2) · 20 · 65500 · 0.02) = K(26 200) = 26, and micro
// at 60 % gives 1234 · 0.6 = 740.4, which rounds to 740.
const VariantCase variantCases[] = {
    {"flat rate: no instructors' pay", [](MaximumInputs &in) { in.flatRate = true; }, "5.8.a.", 0},
    {"micro enterprise: 60 %", [](MaximumInputs &in) { in.micro = true; }, "16.", 740},
    // 2 · 20 000 · 65 500 overflows 32 bits; here it does not: K(52 400 000 000 · 0.02).
    {"level examinations beyond 32 bits", [](MaximumInputs &in) { in.examinees = 20000; }, "5.5.", 52400},
    {"one examiner", [](MaximumInputs &in) { in.examiners = 1; }, "5.5.", 26},
    {"no months: no maximum for 7.c.", [](MaximumInputs &in) { in.n = 0; }, "7.c.", std::nullopt},
    {"no months: no maximum for 15.", [](MaximumInputs &in) { in.n = 0; }, "15.", std::nullopt},
    // (5 + 102 · 4 + 15 · 4) · 1250 = 591 250 is above the cap K(589 500) = 590.
    {"5.7. is capped at 590", [](MaximumInputs &in) { in.t1 = 101; }, "5.7.", 590},
};

// Each case copies sampleInputs and builds its own rules object, so neither the input change nor
// any cached maxima leak into the next case.
TEST(MaximumRulesTest, VariantsOfTheInstitution)
{
    for (const VariantCase &c : variantCases) {
        SCOPED_TRACE(c.name);
        MaximumInputs in = sampleInputs();
        c.change(in);
        MaximumRules rules(in, from(sampleAverages()), from(sampleLines()));
        auto m = rules.maximum(QString::fromUtf8(c.label));
        ASSERT_OK(m);
        EXPECT_EQ(*m, c.maximum);
    }
}

TEST(MaximumRulesTest, AMissingLineOrRowIsNamed)
{
    const QHash<QString, double> none;
    MaximumRules rules(sampleInputs(), from(none), from(none));
    for (const auto &[label, missing] : {std::pair{"5.2.a.", "31.3."}, {"5.3.a.", "31.5.a."}, {"14.", "30."}, {"16.", "2."}, {"15.", "31.4.a."}}) {
        auto m = rules.maximum(QString::fromUtf8(label));
        ASSERT_FALSE(m.isOk()) << label;
        EXPECT_EQ(m.message(), QStringLiteral("Nem létező EBEV sor: ") + QString::fromUtf8(missing));
    }
}

// On a fresh object, 5.1.c. reads the not yet computed 5.1.a.aa. and 5.1.a.ab. as 0, giving 0 ·
// 0.29 = 0. 7.a. then adds only what exists: 0 (5.1.c.) + 1048 (5.3.b.), with the rest uncomputed
// and read as 0.
TEST(MaximumRulesTest, LaterRulesReuseTheMaximaOfEarlierLines)
{
    // 5.1.c. computed before its lines reads M1 = M2 = 0; 7.a. adds whatever was computed.
    MaximumRules rules(sampleInputs(), from(sampleAverages()), from(sampleLines()));
    EXPECT_EQ(*rules.maximum(QStringLiteral("5.1.c.")), std::optional<double>(0));
    ASSERT_OK(rules.maximum(QStringLiteral("5.3.b.")));
    EXPECT_EQ(*rules.maximum(QStringLiteral("7.a.")), std::optional<double>(1048));
}

// roundHalfEven sends exact ties to the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2), while
// non-ties round normally. roundToThousands divides by 1000 before rounding, so 589 500 gives 590.
TEST(MaximumRulesTest, RoundingIsToEvenAtExactHalvesAndKDividesByAThousand)
{
    EXPECT_EQ(roundHalfEven(2.5L), 2);
    EXPECT_EQ(roundHalfEven(3.5L), 4);
    EXPECT_EQ(roundHalfEven(-2.5L), -2);
    EXPECT_EQ(roundHalfEven(2.51L), 3);
    EXPECT_EQ(roundToThousands(589500), 590); // 589.51
    EXPECT_EQ(roundToThousands(1000), 1);     // 1.01
    EXPECT_EQ(roundToThousands(-1000), -1);   // -0.99
    EXPECT_EQ(roundToThousands(0), 0);
}

// exceeds(maximum, value) is strict: a value equal to the maximum is not flagged, and a nullopt
// maximum never flags any value.
TEST(MaximumRulesTest, ALineAboveItsMaximumIsFlaggedOneEqualToItIsNot)
{
    EXPECT_FALSE(MaximumRules::exceeds(100.0, 100));
    EXPECT_TRUE(MaximumRules::exceeds(100.0, 100.5));
    EXPECT_FALSE(MaximumRules::exceeds(std::nullopt, 1e9));
}

} // namespace
