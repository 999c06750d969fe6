/*
 * Picks shades by the lightness of the palette's window, under 128 counting as dark, the same test
 * InterfacePalette::isDark makes.
 */
#include "ui/widgets/signal_colour.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace qdx {

void setSignalColour(QLabel *label, SignalColour colour)
{
    const bool darkWindow = label->palette().color(QPalette::Window).lightness() < 128;
    QColor shade;
    switch (colour) {
    case SignalColour::Normal:
        shade = darkWindow ? QColor(90, 210, 110) : QColor(0, 128, 0);
        break;
    case SignalColour::Warning:
        shade = darkWindow ? QColor(255, 165, 60) : QColor(192, 96, 0);
        break;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, shade);
    label->setPalette(palette);
}

QColor lampFace(const QColor &colour, const QPalette &palette)
{
    const bool darkWindow = palette.color(QPalette::Window).lightness() < 128;
    // Pale means nearly grey and bright: white (saturation 0, lightness 255) qualifies, pure green
    // (saturation 255) does not, so only the unlit face is dimmed.
    const bool pale = colour.hslSaturation() < 40 && colour.lightness() > 160;
    if (!darkWindow || !pale)
        return colour;
    return QColor(84, 84, 88);
}

} // namespace qdx
