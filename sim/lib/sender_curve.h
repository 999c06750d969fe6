#pragma once

#include <QtGlobal>

namespace qdx::sim {

// An eight-point sender curve as the configuration holds it: resistances in
// tenths of an ohm, points in order of rising resistance, and the reading at each.
struct SenderCurve
{
    const quint16 *resistance; // 8 values, 0.1 ohm
    const quint16 *value;      // 8 values

    // The reading for a resistance (tenths of an ohm), linear between points and
    // held at the end points beyond them.
    double valueAt(double resistanceTenths) const;
    // The resistance (tenths of an ohm) that reads `v`: the first stretch of the
    // curve that contains it; the nearest end point when none does.
    double resistanceFor(double v) const;
};

} // namespace qdx::sim
