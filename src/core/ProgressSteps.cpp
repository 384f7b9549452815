/*
 * Advances a progress bar whose end is never known and formats the label shown while saving.
 * step() moves the position, re-picks the step size from percent() at positions divisible by 20,
 * and then pushes the maximum further out. The result is that the bar slows down and never fills.
 */
#include "ProgressSteps.h"

namespace zorvat {

int ProgressSteps::percent() const
{
    // The product is widened to qint64 so that position × 100 cannot overflow int. For example,
    // 10000 of 20000 gives 50.
    return int(qint64(m_position) * 100 / m_maximum);
}

void ProgressSteps::step()
{
    m_position += m_step;
    // Starting from step 10, this holds on every second call. At position 10000 of 20000 the bar
    // is at 50 per cent, so the step drops to 5.
    if (m_position % 20 == 0) {
        const int p = percent();
        // Below 50 per cent the step stays as it is.
        if (p >= 50 && p <= 60)
            m_step = 5;
        else if (p > 60 && p <= 70)
            m_step = 4;
        else if (p > 70 && p <= 80)
            m_step = 3;
        else if (p > 80 && p <= 90)
            m_step = 2;
        else if (p > 90)
            m_step = 1;
    }
    // Checked at every step, so the position never passes the maximum.
    if (m_maximum - m_position < 100)
        m_maximum += 200;
}

QString ProgressSteps::savingText(qint64 elapsedMilliseconds)
{
    // A negative elapsed time is shown as zero.
    const qint64 ms = elapsedMilliseconds < 0 ? 0 : elapsedMilliseconds;
    // Example: 3723456 ms gives 1 hour, 62 % 60 = 2 minutes, 3723 % 60 = 3 seconds and 456 ms, so
    // the label reads "01:02:03.456". Hours are not wrapped at 24.
    const qint64 hours = ms / 3600000;
    const qint64 minutes = ms / 60000 % 60;
    const qint64 seconds = ms / 1000 % 60;
    const qint64 millis = ms % 1000;
    return QStringLiteral("Generálás időtartama: %1:%2:%3.%4. Word indítása...")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(millis, 3, 10, QLatin1Char('0'));
}

} // namespace zorvat
