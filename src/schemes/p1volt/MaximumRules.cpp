/*
 * Computes the declaration's per-line maximum amounts from MaximumInputs and two lookup callbacks.
 * maximum() picks a rule by the line's label, evaluates it in long double and rounds the result
 * either to thousands of forints or to a whole number. Several rules store their results in
 * m_m1–m_m6, and later rules read them, so lines must be asked in declaration order; a value read
 * before its source line was asked is still 0. A label without a rule gives an empty optional, and
 * a missing source row gives an error instead of a value.
 */
#include "MaximumRules.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace zorvat::p1volt {

namespace {
constexpr long double minimumWage = 65500;
}

// Example: 12 500 gives 12.5 + 0.01 = 12.51, which rounds to 13. The added 0.01 moves a value
// sitting on an exact half upward before the half-even rounding sees it.
double roundToThousands(long double x)
{
    return roundHalfEven(x / 1000 + 0.01L);
}

QString missingLineMessage(const QString &label)
{
    return QStringLiteral("Nem létező EBEV sor: ") + label;
}

MaximumRules::MaximumRules(MaximumInputs inputs, Source rowAverage2T, Source lineValue)
    : m_in(inputs), m_rowAverage2T(std::move(rowAverage2T)), m_lineValue(std::move(lineValue))
{
}

// An empty callback counts the same as an absent row, so it gives the missing-line error instead
// of a call through an empty std::function.
Result<double> MaximumRules::rowAverage(const QString &label) const
{
    const std::optional<double> v = m_rowAverage2T ? m_rowAverage2T(label) : std::nullopt;
    if (!v)
        return Error{missingLineMessage(label)};
    return *v;
}

Result<double> MaximumRules::line(const QString &label) const
{
    const std::optional<double> v = m_lineValue ? m_lineValue(label) : std::nullopt;
    if (!v)
        return Error{missingLineMessage(label)};
    return *v;
}

Result<std::optional<double>> MaximumRules::maximum(const QString &label)
{
    using L = long double;
    const MaximumInputs &in = m_in;
    const L t0 = in.t0, t1 = in.t1, t2 = in.t2, h0 = in.h0, h1 = in.h1, h2 = in.h2;
    const L n0 = in.n0, n1 = in.n1, n2 = in.n2, n = in.n;

    // M1 multiplies the counts t0–t2 by their months n0–n2, then by half the minimum wage. With t0
    // = 10, n0 = 12 and the rest 0, that is 10 × 12 × 65 500 × 0.5 = 3 930 000, stored as 3 930.
    if (label == QLatin1String("5.1.a.aa.")) {
        m_m1 = roundToThousands((t0 * n0 + t1 * n1 + t2 * n2) * minimumWage * 0.5L);
        return std::optional<double>(m_m1);
    }
    if (label == QLatin1String("5.1.a.ab.")) {
        m_m2 = roundToThousands(L(in.hs2) * n2 * minimumWage * 0.2L);
        return std::optional<double>(m_m2);
    }
    // M3 is rounded to a whole number without the division by 1000, because M1 and M2 are already
    // in thousands.
    if (label == QLatin1String("5.1.c.")) {
        m_m3 = roundHalfEven((L(m_m1) + m_m2) * 0.29L);
        return std::optional<double>(m_m3);
    }
    // When the 31.3. row is missing, the error is returned and M4 keeps its earlier value, which
    // 5.2.b. then reads.
    if (label == QLatin1String("5.2.a.")) {
        auto r = rowAverage(QStringLiteral("31.3."));
        if (!r)
            return r.error();
        m_m4 = roundToThousands((L(in.sm2) + in.sk2 + *r) * minimumWage * 1.5L / 2);
        return std::optional<double>(m_m4);
    }
    if (label == QLatin1String("5.2.b."))
        return std::optional<double>(roundHalfEven(L(m_m4) * 0.11L));
    if (label == QLatin1String("5.3.a.")) {
        auto a = rowAverage(QStringLiteral("31.5.a."));
        if (!a)
            return a.error();
        auto b = rowAverage(QStringLiteral("31.5.b."));
        if (!b)
            return b.error();
        auto c = line(QStringLiteral("31.5.c."));
        if (!c)
            return c.error();
        return std::optional<double>(roundToThousands((L(*a) + *b) / 2 * minimumWage * L(*c)));
    }
    if (label == QLatin1String("5.3.b.")) {
        m_m5 = roundToThousands((h0 * n0 + h1 * n1 + h2 * n2) * minimumWage * 0.5L);
        return std::optional<double>(m_m5);
    }
    if (label == QLatin1String("5.3.c.")) {
        m_m6 = roundHalfEven(L(m_m5) * 0.29L);
        return std::optional<double>(m_m6);
    }
    // Example: 3 examiners count as 2, so 2 × 10 examinees × 65 500 = 1 310 000; 2 percent of
    // that, 26 200, gives 26.
    if (label == QLatin1String("5.5.")) {
        // 64-bit: the product of the counts and the wage does not wrap around.
        const qint64 product = std::min<qint64>(in.examiners, 2) * in.examinees * 65500;
        return std::optional<double>(roundToThousands(L(product) * 0.02L));
    }
    // The cap 589 500 becomes 589.51 and so 590. The smaller of the cap and the headcount-based
    // value is returned.
    if (label == QLatin1String("5.7.")) {
        // The first period's headcount is not multiplied by its months.
        const double cap = roundToThousands(589500);
        const double byHeads = roundToThousands(((t0 + h0) + (t1 + h1) * n1 + (t2 + h2) * n2) * 15000 / 12);
        return std::optional<double>(std::min(cap, byHeads));
    }
    if (label == QLatin1String("5.8.a.")) {
        if (in.flatRate)
            return std::optional<double>(0.0);
        const L o = L(in.accounted);
        return std::optional<double>(roundToThousands(o + o * 0.32L + L(in.factorDays) * 1950));
    }
    // Sums the stored M1, M2, M3, M5 and M6, but not M4. The result is only complete after all
    // five source lines were asked.
    if (label == QLatin1String("7.a."))
        return std::optional<double>(m_m1 + m_m2 + m_m3 + m_m5 + m_m6);
    // A total of 0 months gives no maximum instead of a division by zero. Period 0's months count
    // at most 3, and the total months at most 9.
    if (label == QLatin1String("7.c.")) {
        if (in.n == 0)
            return std::optional<double>();
        return std::optional<double>(roundToThousands((t0 + h0) * std::min(n0, L(3)) * minimumWage * 1.5L / n
                                                      + (t1 + h1 + t2 + h2) / 2 * std::min(n, L(9)) * minimumWage * 2 / n));
    }
    if (label == QLatin1String("14.")) {
        auto v = line(QStringLiteral("30."));
        if (!v)
            return v.error();
        return std::optional<double>(roundToThousands(L(*v) * 48000));
    }
    if (label == QLatin1String("15.")) {
        auto a = rowAverage(QStringLiteral("31.4.a."));
        if (!a)
            return a.error();
        auto b = rowAverage(QStringLiteral("31.4.b."));
        if (!b)
            return b.error();
        auto c = rowAverage(QStringLiteral("31.1.a."));
        if (!c)
            return c.error();
        auto d = rowAverage(QStringLiteral("31.1.b."));
        if (!d)
            return d.error();
        // All four row averages are read before the month check, so a missing row is an error even
        // when n is 0.
        if (in.n == 0)
            return std::optional<double>();
        return std::optional<double>(roundToThousands(((L(*a) + *b) / 2 + (L(*c) + *d) / 2) * minimumWage * 0.2L
                                                      + L(in.hs2) * minimumWage * n2 / n * 0.2L));
    }
    if (label == QLatin1String("16.")) {
        auto v = line(QStringLiteral("2."));
        if (!v)
            return v.error();
        const L f = in.micro ? 0.6L : 0.33L;
        return std::optional<double>(roundHalfEven(L(*v) * f + 0.01L));
    }
    return std::optional<double>();
}

} // namespace zorvat::p1volt
