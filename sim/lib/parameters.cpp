#include "sim/lib/parameters.h"

namespace qdx::sim {

namespace {

// Parameters 0..83 as the configuration editor starts them.
constexpr std::array<quint16, 84> kSettings = {
    10, 5, 184, 276, 10, 0, 1, 1, 3, 0,           // 0..9
    8, 10, 10, 0, 10, 10, 0, 20, 0, 50,           // 10..19
    118, 4, 100, 264, 196, 1200, 1710, 450, 570, 98, // 20..29
    103, 10, 50, 80, 0, 0, 0, 0, 0, 60,           // 30..39
    330, 80, 25, 1, 1, 0, 500, 500, 120, 1296,    // 40..49
    30, 0, 2, 3, 5, 6, 0, 0, 1, 20,               // 50..59
    2, 20, 10, 20, 11, 20, 12, 20, 0, 0,          // 60..69
    0, 1, 1, 0, 2, 360, 140, 200, 0, 0,           // 70..79
    0, 8, 8, 3,                                   // 80..83
};

// The custom sender curves, resistances in tenths of an ohm.
constexpr std::array<quint16, 48> kCurves = {
    0, 210, 280, 390, 560, 1160, 2580, 3000,      // temperature sender resistance
    140, 110, 100, 90, 80, 60, 40, 20,            // temperature, deg C
    250, 350, 590, 980, 1340, 1620, 1920, 2000,   // oil pressure sender resistance
    0, 0, 200, 400, 600, 800, 1000, 1000,         // oil pressure, kPa
    0, 200, 400, 800, 1000, 1200, 1600, 2000,     // fuel level sender resistance
    0, 10, 20, 40, 50, 60, 80, 100,               // fuel level, %
};

} // namespace

ParameterArray defaultParameters(int model, bool autoStart, quint8 address)
{
    ParameterArray p{};
    for (size_t n = 0; n < kSettings.size(); ++n)
        p[n] = kSettings[n];
    if (model == 0) {
        // The sensor-open actions exist on the U/E model only.
        p[43] = 0;
        p[44] = 0;
    }
    p[param::ModuleAddress] = address;
    for (int k = 0; k < kCalibrationChannels; ++k)
        p[param::Calibration + k] = neutralCoefficient(k);
    p[param::ModuleType] = quint16(model * 10 + (autoStart ? 1 : 0));
    for (size_t i = 0; i < kCurves.size(); ++i)
        p[param::TempCurve + i] = kCurves[i];
    return p;
}

} // namespace qdx::sim
