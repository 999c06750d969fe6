/*
 * Clamps the leading number of a settings box's text into a range and returns it as text. The
 * time-out box uses 1 to 60 and the address box uses 1 to 254.
 */
#include "core/link/line_settings.h"

#include "core/config/number_text.h"


namespace qdx {

QString boundedNumberText(const QString &text, int minimum, int maximum)
{
    const double v = leadingNumber(text);
    if (v > maximum)
        return QString::number(maximum);
    if (v < minimum)
        return QString::number(minimum);
    return plainDecimal(v);
}

QString normalizedTimeoutText(const QString &text)
{
    return boundedNumberText(text, 1, 60);
}

QString normalizedAddressText(const QString &text)
{
    return boundedNumberText(text, 1, 254);
}

} // namespace qdx
