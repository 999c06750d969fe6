/*
 * Draws a curve editor's plot and lets the mouse select and drag its points. Geometry comes from
 * the editor's layout in twips. paintEvent scales the painter so it can draw in twips, while
 * dotCentre and pointAt work in widget pixels. The mouse handlers only call selectPoint or dragTo;
 * the editor's pointMoved and selectionChanged signals then trigger the repaint. m_dragging is set
 * by a press on the selected point and cleared by a left release, and it drives both the dragTo
 * calls and the cursor shape.
 */
#include "ui/curves/curve_plot.h"

#include "core/config/number_text.h"
#include "core/curves/curve_controls.h"
#include "core/curves/curve_editor.h"
#include "ui/widgets/interface_palette.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace qdx {

namespace {

// These fixed colours ignore the palette. kOutOfRange is used for the arrow, the hollow dot's
// ring, the value text and the marker of an out-of-range selected point.
const QColor kSegment(255, 0, 0);
const QColor kMarker(255, 200, 0);
const QColor kOutOfRange(230, 110, 0);

} // namespace

CurvePlot::CurvePlot(CurveEditor *curve, const QList<int> &gridValues, QWidget *parent)
    : QWidget(parent)
    , m_curve(curve)
    , m_gridValues(gridValues)
{
    setObjectName(ctl::curve::Shape1);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // for the cursor over the marker
    // One repaint lambda serves both signals, so any point move or selection change schedules a
    // repaint.
    const auto repaint = [this] { update(); };
    connect(curve, &CurveEditor::pointMoved, this, repaint);
    connect(curve, &CurveEditor::selectionChanged, this, repaint);
}

void CurvePlot::setPixelsPerTwip(double scale)
{
    m_scale = scale;
    update();
}

QPointF CurvePlot::dotCentre(int point) const
{
    // Only points 0 to 7 exist. Any other index, or a destroyed editor, gives a null point.
    if (!m_curve || point < 0 || point > 7)
        return {};
    // Twips become pixels by multiplying with m_scale. At the default 1/15, a dot at x 1500 twips
    // lies at 100 px.
    return QPointF(m_curve->layout().dotX[size_t(point)], m_curve->dotCentreY(point)) * m_scale;
}

int CurvePlot::pointAt(const QPointF &pos) const
{
    if (!m_curve)
        return -1;
    // A dot is small; its target reaches a little beyond it, never as far as
    // the next dot. The selected point wins where two targets overlap.
    const double reach = qMax(m_curve->layout().dotSize * 0.75 * m_scale, 6.0);
    const auto hit = [&](int i) {
        const QPointF d = pos - dotCentre(i);
        return std::abs(d.x()) <= reach && std::abs(d.y()) <= reach;
    };
    // Testing the selected point first lets a drag start even where a neighbour's target overlaps
    // it.
    if (hit(m_curve->selectedPoint()))
        return m_curve->selectedPoint();
    for (int i = 0; i < 8; ++i) {
        if (hit(i))
            return i;
    }
    return -1;
}

QString CurvePlot::outOfRangeText(int point) const
{
    if (!m_curve || !m_curve->isOutOfRange(point))
        return {};
    // The result is empty for an in-range point or no editor, and event() hides the tooltip on an
    // empty result.
    return tr("%1 %2 is outside the axis").arg(plainDecimal(m_curve->pointValue(point)), m_unit);
}

void CurvePlot::paintEvent(QPaintEvent *)
{
    if (!m_curve)
        return;
    const CurveLayout &l = m_curve->layout();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(m_scale, m_scale);
    // The pen width that gives one device pixel: at scale 1/15 that is 15 twips.
    const double px = 1 / m_scale; // one pixel in twips

    // The plot and its grid, in the palette's colours: a dark palette gets a
    // dark plot with light dots.
    const QColor paper = palette().color(QPalette::Base);
    const QColor ink = palette().color(QPalette::Text);
    // A Base colour with lightness below 128 counts as a dark palette.
    const bool dark = paper.lightness() < 128;
    const QColor grid = InterfacePalette::mix(paper, ink, dark ? 0.3 : 0.25);
    const QColor dot = dark ? QColor(120, 165, 255) : QColor(0, 0, 160);
    const QRectF plot(l.plotLeft, l.plotTop, l.plotWidth, l.plotHeight);
    p.fillRect(plot, paper);
    p.setPen(QPen(grid, px));
    for (int v : m_gridValues) {
        const double y = m_curve->valueToPosition(v);
        p.drawLine(QPointF(l.plotLeft, y), QPointF(l.plotLeft + l.plotWidth, y));
    }
    // One vertical line goes through each dot column, and the line at gridRight closes the grid on
    // the right.
    for (int x : l.dotX)
        p.drawLine(QPointF(x, l.plotTop), QPointF(x, l.plotBottom()));
    p.drawLine(QPointF(l.gridRight, l.plotTop), QPointF(l.gridRight, l.plotBottom()));
    p.setPen(QPen(palette().color(QPalette::WindowText), px));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);

    // The segments, then the dots over them.
    QPolygonF line;
    // This polyline is also the source of each dot's centre (line[i]) and of the marker's position
    // below.
    for (int i = 0; i < 8; ++i)
        line << QPointF(l.dotX[size_t(i)], m_curve->dotCentreY(i));
    p.setPen(QPen(kSegment, 1.5 * px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(line);

    const double r = l.dotSize / 2.0;
    for (int i = 0; i < 8; ++i) {
        const QPointF c = line[i];
        if (m_curve->isOutOfRange(i)) {
            // On the edge, hollow, with an arrow beside it pointing the way
            // the value lies.
            const double dir = m_curve->isAboveAxis(i) ? -1 : 1;
            const double ax = c.x() + r + 60;
            QPainterPath arrow;
            arrow.moveTo(ax, c.y() + dir * 100);
            arrow.lineTo(ax - 55, c.y() - dir * 25);
            arrow.lineTo(ax + 55, c.y() - dir * 25);
            arrow.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(kOutOfRange);
            p.drawPath(arrow);
            p.setPen(QPen(kOutOfRange, 2 * px));
            p.setBrush(paper);
            p.drawEllipse(c, r, r);
        } else {
            p.setPen(QPen(paper, px));
            p.setBrush(dot);
            p.drawEllipse(c, r, r);
        }
    }

    // The value of a point beyond the axis, beside its arrow inside the
    // plot, in the window's font.
    p.save();
    // Text is laid out in pixels with the widget font, not scaled twips. That is why the centre
    // comes from dotCentre and the offset is multiplied by m_scale.
    p.resetTransform();
    p.setPen(kOutOfRange);
    const QFontMetricsF fm(font());
    for (int i = 0; i < 8; ++i) {
        if (!m_curve->isOutOfRange(i))
            continue;
        const QPointF c = dotCentre(i);
        const QString text = plainDecimal(m_curve->pointValue(i));
        const double h = fm.height();
        const double x = c.x() + (r + 120) * m_scale;
        // For a value above the axis the text starts 2 px below the dot's centre; otherwise it
        // ends 2 px above it.
        const double y = m_curve->isAboveAxis(i) ? c.y() + 2 : c.y() - 2 - h;
        p.drawText(QRectF(x, y, fm.horizontalAdvance(text) + 2, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    p.restore();

    // The marker on the selected dot: a square, not a disc, with the dot's
    // centre marked.
    const QPointF s = line[m_curve->selectedPoint()];
    p.setPen(QPen(Qt::black, px));
    p.setBrush(m_curve->isOutOfRange(m_curve->selectedPoint()) ? kOutOfRange : kMarker);
    p.drawRect(QRectF(s.x() - r, s.y() - r, 2 * r, 2 * r));
    p.setBrush(Qt::black);
    p.drawEllipse(s, 1.5 * px, 1.5 * px);
}

void CurvePlot::mousePressEvent(QMouseEvent *event)
{
    if (!m_curve || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int point = pointAt(event->position());
    // A press on another dot only selects it; a drag needs a second press on the now-selected
    // point.
    if (point == m_curve->selectedPoint())
        m_dragging = true; // the marker: it follows the pointer until released
    else if (point >= 0)
        m_curve->selectPoint(point);
    updateCursor(event->position());
    event->accept();
}

void CurvePlot::mouseMoveEvent(QMouseEvent *event)
{
    if (m_curve && m_dragging && (event->buttons() & Qt::LeftButton)) {
        // The pointer's y goes back to twips, and the editor turns it into a value.
        m_curve->dragTo(event->position().y() / m_scale);
        event->accept();
        return;
    }
    updateCursor(event->position());
    QWidget::mouseMoveEvent(event);
}

void CurvePlot::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    updateCursor(event->position());
    QWidget::mouseReleaseEvent(event);
}

void CurvePlot::updateCursor(const QPointF &pos)
{
    const bool onMarker = m_dragging || (m_curve && pointAt(pos) == m_curve->selectedPoint());
    setCursor(onMarker ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

bool CurvePlot::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // Every tooltip event is consumed, so the widget never shows a tooltip of its own.
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = outOfRangeText(pointAt(help->pos()));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace qdx
