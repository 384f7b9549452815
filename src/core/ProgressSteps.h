#pragma once

#include <QString>

namespace zorvat {

/// The arithmetic of the document progress bar. The number of tokens is not known in
/// advance, so the bar never fills while tokens keep coming: it starts with a maximum of
/// 20 000 and a step of 10; at every position that is a multiple of 20 the step shrinks
/// as the bar passes 50, 60, 70, 80 and 90 per cent; and whenever fewer than 100 remain
/// to the maximum, the maximum grows by 200.
class ProgressSteps {
public:
    static constexpr int initialMaximum = 20000;
    static constexpr int initialStep = 10;

    /// Back to the start (position 0, the initial maximum and step).
    void reset() { *this = ProgressSteps(); }
    /// One step.
    void step();

    int position() const { return m_position; }
    int maximum() const { return m_maximum; }
    int stepSize() const { return m_step; }
    /// position × 100 / maximum, truncated.
    int percent() const;

    /// The time label shown while saving: "Generálás időtartama: HH:MM:SS.ZZZ. Word indítása...".
    static QString savingText(qint64 elapsedMilliseconds);

private:
    int m_position = 0;
    int m_maximum = initialMaximum;
    int m_step = initialStep;
};

} // namespace zorvat
