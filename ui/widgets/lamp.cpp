/*
 * Paints a round lamp; the setters repaint only on a real change, and the face comes from lampFace
 * so pale lamps stay dim on dark palettes.
 */
#include "ui/widgets/lamp.h"

#include "ui/widgets/signal_colour.h"

#include <QPainter>

namespace qdx {

Lamp::Lamp(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Lamp::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void Lamp::setFaded(bool faded)
{
    if (faded == m_faded)
        return;
    m_faded = faded;
    update();
}

void Lamp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_faded)
        painter.setOpacity(0.35);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(lampFace(m_color, palette()));
    // The shorter side less two leaves room for the outline: 16 by 20 gives a 14-pixel circle
    // offset by 1 and 3.
    const int side = qMin(width(), height()) - 2;
    painter.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}

} // namespace qdx
