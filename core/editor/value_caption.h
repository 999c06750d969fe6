#pragma once

#include <QString>

namespace qdx {

// How a slider's value caption shows its position v.
enum class CaptionFormat {
    Plain,          // 7
    Seconds,        // 10s
    TenthSeconds,   // 1.0s
    InputDelay,     // 2.0s
    Volts,          // 184V
    TenthVolts,     // 8.0V
    TenthHertz,     // 45.0Hz
    Rpm,            // 1200RPM
    Percent,        // 25%
    Temperature,    // 98°C/208°F
    Pressure,       // 103KPa/14.9PSI
    PickupSpeed,    // 360 RPM
    CrankFrequency, // 14.0 Hz
    CrankPressure,  // 200KPa
    Overcurrent,    // 120%    600.0A (with the full load in amperes)
};

QString valueCaption(CaptionFormat format, int v, double fullLoad = 0);

} // namespace qdx
