/*
 * Draws one input contact as two terminal leads with a blade between them: green and flat across
 * the gap while closed, tilted up in the ink colour while open, and at reduced opacity while
 * faded. The setters only store a flag and schedule a repaint, and paintEvent derives every length
 * from the current size.
 */
#include "ui/supervision/contact_picture.h"

#include <QPainter>

#include <cmath>

namespace qdx {

ContactPicture::ContactPicture(QWidget *parent)
    : QWidget(parent)
{
    // The fixed policy keeps the widget at sizeHint, three text heights wide and one and a half
    // high.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ContactPicture::setClosed(bool closed)
{
    // An unchanged value returns early, so no repaint is scheduled.
    if (closed == m_closed)
        return;
    m_closed = closed;
    update();
}

void ContactPicture::setFaded(bool faded)
{
    if (faded == m_faded)
        return;
    m_faded = faded;
    update();
}

QSize ContactPicture::sizeHint() const
{
    const int em = fontMetrics().height();
    return {em * 3, em + em / 2};
}

void ContactPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_faded)
        p.setOpacity(0.4);
    const double w = width(), h = height();
    const double y = h * 0.7;
    // The 1.5 pixel floor keeps small pictures visible; at 24 pixels high the stroke is 2 and each
    // terminal dot has radius 2.6.
    const double stroke = std::max(1.5, h / 12);
    const QColor ink = palette().color(QPalette::WindowText);
    const QColor closedColour(0, 150, 60);
    QPen pen(m_closed ? closedColour : ink, stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const double a = w * 0.3, b = w * 0.7;
    p.drawLine(QPointF(w * 0.05, y), QPointF(a, y));
    p.drawLine(QPointF(b, y), QPointF(w * 0.95, y));
    // Open, the blade keeps the length b - a but rises 0.6 radians from the left terminal.
    if (m_closed)
        p.drawLine(QPointF(a, y), QPointF(b, y));
    else
        p.drawLine(QPointF(a, y), QPointF(a + (b - a) * std::cos(0.6), y - (b - a) * std::sin(0.6)));
    // The terminals are drawn last and filled with the base colour, so they cover the line ends as
    // hollow rings.
    p.setBrush(palette().color(QPalette::Base));
    p.setPen(QPen(ink, stroke * 0.7));
    const double dot = stroke * 1.3;
    p.drawEllipse(QPointF(a, y), dot, dot);
    p.drawEllipse(QPointF(b, y), dot, dot);
}

} // namespace qdx
