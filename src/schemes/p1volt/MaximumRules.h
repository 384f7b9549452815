#pragma once

#include <core/Formats.h>
#include <core/Result.h>

#include <QString>
#include <functional>
#include <optional>

namespace zorvat::p1volt {

/// K(x): x in forints to thousands, x / 1000 + 0.01 rounded to the nearest whole number
/// with exact halves to the even neighbour (RoundToThousands).
double roundToThousands(long double x);
/// The same rounding without the division.
using formats::roundHalfEven;

/// What the maximum-value rules of the declaration read, gathered when the window opens.
struct MaximumInputs {
    // SUM_ATLAGLETSZ
    double t0 = 0, t1 = 0, t2 = 0; ///< TANSZERZ0..2
    double h0 = 0, h1 = 0, h2 = 0; ///< HALLGATO0..2
    double hs2 = 0;                ///< HIANYSZAK2
    double sm2 = 0;                ///< SZAKMUNK2
    double sk2 = 0;                ///< SZAKKOZEP2
    // BEVIDOHOMNAP(IntID, 1)
    int n0 = 0, n1 = 0, n2 = 0, n = 0;
    qint64 examiners = 0; ///< VT: sum of VIZSGAZTATOSZAM
    qint64 examinees = 0; ///< VZ: sum of VIZSGAZOSZAM
    qint64 accounted = 0; ///< O: sum of ELSZOSSZEG of the three period views
    double factorDays = 0; ///< GYN: sum of TENYEZO3 of capacity-1 instructors
    bool flatRate = false; ///< KTGELSZATALANY
    bool micro = false;    ///< MIKROVALL
};

/// The maximum-value rules, computed line by line in EBEVSZOV_ID order (the rules of
/// "5.1.c.", "5.2.b.", "5.3.c." and "7.a." reuse the maxima M1–M6 of earlier lines).
///
///     MaximumRules rules(inputs, rowAverage2T, lineValue);
///     for each line in ID order: auto max = rules.maximum(label);  // error: missing line
///
/// rowAverage2T(label) is ALERTEK2T of the ALELTERES row with that BEVSOR, lineValue(label)
/// HELLELFOG of the institution's line with that CIMKE; either gives nothing when there is
/// no such row, and the rule fails with "Nem létező EBEV sor: " + label.
class MaximumRules {
public:
    using Source = std::function<std::optional<double>(const QString &label)>;

    MaximumRules(MaximumInputs inputs, Source rowAverage2T, Source lineValue);

    /// The maximum of the line with this label; nothing for a line without a rule (and for
    /// "7.c." and "15." when the year has no months).
    Result<std::optional<double>> maximum(const QString &label);

    /// Whether a line's accepted-after-inspection amount exceeds its maximum.
    static bool exceeds(const std::optional<double> &maximum, double acceptedAfterInspection)
    {
        return maximum.has_value() && acceptedAfterInspection > *maximum;
    }

private:
    Result<double> rowAverage(const QString &label) const;
    Result<double> line(const QString &label) const;

    MaximumInputs m_in;
    Source m_rowAverage2T;
    Source m_lineValue;
    double m_m1 = 0, m_m2 = 0, m_m3 = 0, m_m4 = 0, m_m5 = 0, m_m6 = 0;
};

/// The message of a line or ALELTERES row a rule names but the institution lacks.
QString missingLineMessage(const QString &label);

} // namespace zorvat::p1volt
