/*
 * Converts between a sender's resistance and its reading by linear interpolation over a
 * SenderCurve's eight points, in either direction.
 */
#include "sim/lib/sender_curve.h"

#include <cmath>

namespace qdx::sim {

double SenderCurve::valueAt(double r) const
{
    if (r <= resistance[0])
        return value[0];
    for (int i = 0; i < 7; ++i) {
        const double r0 = resistance[i], r1 = resistance[i + 1];
        // Stretches whose resistance does not rise are skipped. Example with points 210 and 280
        // reading 140 and 110: r = 245 gives 140 + (110 - 140) x 35 / 70 = 125.
        if (r1 > r0 && r >= r0 && r <= r1)
            return value[i] + (value[i + 1] - double(value[i])) * (r - r0) / (r1 - r0);
    }
    return value[7];
}

double SenderCurve::resistanceFor(double v) const
{
    for (int i = 0; i < 7; ++i) {
        const double v0 = value[i], v1 = value[i + 1];
        // Readings may fall along the curve, so a stretch is matched between its smaller and
        // larger value; a flat stretch gives its first resistance.
        if (v >= qMin(v0, v1) && v <= qMax(v0, v1)) {
            if (v1 == v0)
                return resistance[i];
            return resistance[i] + (resistance[i + 1] - double(resistance[i])) * (v - v0) / (v1 - v0);
        }
    }
    // Outside the curve: the end point whose value is nearer.
    return std::abs(v - value[0]) <= std::abs(v - value[7]) ? resistance[0] : resistance[7];
}

} // namespace qdx::sim
