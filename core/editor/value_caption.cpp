/*
 * Turns a slider position into its caption text for each CaptionFormat. The tenths and pressure
 * captions are worked out in integers, so the decimal shown follows from the position exactly
 * rather than from a rounded double.
 */
#include "core/editor/value_caption.h"

#include "core/config/number_text.h"

#include <cmath>

namespace qdx {

namespace {

// v / 10 with one decimal, exactly.
QString tenths(int v)
{
    // The sign is written on its own because a / 10 loses it for small values: -5 gives a / 10 = 0
    // and a % 10 = 5, shown as "-0.5".
    const int a = std::abs(v);
    return QStringLiteral("%1%2.%3").arg(v < 0 ? QStringLiteral("-") : QString()).arg(a / 10).arg(a % 10);
}

} // namespace

QString valueCaption(CaptionFormat format, int v, double fullLoad)
{
    switch (format) {
    case CaptionFormat::Plain:
        return QString::number(v);
    case CaptionFormat::Seconds:
        return QString::number(v) + u's';
    case CaptionFormat::TenthSeconds:
    case CaptionFormat::InputDelay:
        return tenths(v) + u's';
    case CaptionFormat::Volts:
        return QString::number(v) + u'V';
    case CaptionFormat::TenthVolts:
        return tenths(v) + u'V';
    case CaptionFormat::TenthHertz:
        return tenths(v) + QStringLiteral("Hz");
    case CaptionFormat::Rpm:
        return QString::number(v) + QStringLiteral("RPM");
    case CaptionFormat::Percent:
        return QString::number(v) + u'%';
    case CaptionFormat::Temperature: {
        // The whole part of v x 9 / 5 + 32.
        const int f = int(std::floor(v * 9 / 5.0 + 32));
        return QStringLiteral("%1°C/%2°F").arg(v).arg(f);
    }
    case CaptionFormat::Pressure: {
        // v / 200 x 29 psi, one decimal, halves away from zero: tenths = v x 29 / 20.
        const long long num = 29LL * v;
        // Adding half the divisor to twice the numerator rounds to the nearest tenth, with halves
        // going away from zero. For 103, num is 2987 and (5974 + 20) / 40 is 149, shown as 14.9.
        // The negative side mirrors this on the magnitude.
        const long long t = num >= 0 ? (2 * num + 20) / 40 : -((-2 * num + 20) / 40);
        const long long a = t < 0 ? -t : t;
        return QStringLiteral("%1KPa/%2%3.%4PSI")
            .arg(v)
            .arg(t < 0 ? QStringLiteral("-") : QString())
            .arg(a / 10)
            .arg(a % 10);
    }
    case CaptionFormat::PickupSpeed:
        return QString::number(v) + QStringLiteral(" RPM");
    case CaptionFormat::CrankFrequency:
        return tenths(v) + QStringLiteral(" Hz");
    case CaptionFormat::CrankPressure:
        return QString::number(v) + QStringLiteral("KPa");
    case CaptionFormat::Overcurrent:
        // The percentage is followed by the current it stands for: 120 with a full load of 500
        // gives 600.0A.
        return QString::number(v) + QStringLiteral("%    ") + fixedDecimal(fullLoad * v / 100.0, 1) + u'A';
    }
    // Reached only for a value outside the listed formats.
    return QString::number(v);
}

} // namespace qdx
