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

} // namespace qdx
