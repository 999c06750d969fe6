/*
 * Paints the single-line mimic from four lamp flags, a mains-side flag and a faded flag; each
 * setter stores its value and repaints only on change. paintEvent derives one unit from the widget
 * size and places the source, breakers and bus along a horizontal line. It then works out from the
 * lamps which conductors are live. Small lambdas draw lines, breakers, sources, lamps and
 * captions, so every symbol scales with the unit.
 */
#include "ui/supervision/mimic_diagram.h"

#include "ui/widgets/lamp.h"
#include "ui/widgets/signal_colour.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qdx {

namespace {

// kLive colours energised conductors and closed blades; kDead greys every conductor without
// voltage.
const QColor kLive(0, 150, 60);  // a conductor that carries voltage
const QColor kDead(150, 150, 150);

// Indices into m_lamps, in the order setLamps receives them.
enum LampIndex { MainsNormal = 0, MainsOnLoad = 1, GensNormal = 2, GensOnLoad = 3 };

} // namespace

MimicDiagram::MimicDiagram(QWidget *parent)
    : QWidget(parent)
    , m_mainsText(tr("Mains"))
    , m_gensText(tr("Generator"))
    , m_loadText(tr("Load"))
    , m_normalText(tr("Normal"))
    , m_onLoadText(tr("On load"))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The captions it paints, for whoever checks what the page shows.
    setProperty("shownTexts", QStringList{m_mainsText, m_gensText, m_loadText, m_normalText, m_onLoadText});
}

void MimicDiagram::setLamps(const std::array<bool, 4> &lamps)
{
    if (lamps == m_lamps)
        return;
    m_lamps = lamps;
    update();
}

void MimicDiagram::setMainsSideVisible(bool visible)
{
    if (visible == m_mainsSide)
        return;
    m_mainsSide = visible;
    update();
}

void MimicDiagram::setFaded(bool faded)
{
    if (faded == m_faded)
        return;
    m_faded = faded;
    update();
}

QSize MimicDiagram::sizeHint() const
{
    const int em = fontMetrics().height();
    // 34 by 11 text heights matches the divisors paintEvent uses for its unit, so at the hinted
    // size one unit is one text height.
    return {em * 34, em * 11};
}

QSize MimicDiagram::minimumSizeHint() const
{
    const int em = fontMetrics().height();
    return {em * 22, em * 8};
}

void MimicDiagram::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (m_faded)
        p.setOpacity(0.4);

    const double w = width();
    const double h = height();
    // One unit scales every symbol with the widget.
    const double u = std::min(w / 34.0, h / 11.0);
    // Example: at 680 by 220 pixels, u = min(20, 20) = 20, so the source radius r is 30, the line
    // sits at y 92.4 and is 4.4 wide.
    const double lineY = h * 0.42;
    const double lineWidth = std::max(2.0, u * 0.22);
    const QColor ink = palette().color(QPalette::WindowText);

    const bool mains = m_mainsSide;
    // Positions along the line: source, breaker, bus, breaker, generator.
    const double xMains = w * 0.08;
    const double xMainsBreaker = w * 0.29;
    // Without the mains side, the bus moves left to 0.3 of the width and the generator side
    // spreads over the freed space.
    const double xBus = mains ? w * 0.5 : w * 0.3;
    const double xGensBreaker = mains ? w * 0.71 : w * 0.6;
    const double xGens = mains ? w * 0.92 : w * 0.88;
    const double r = u * 1.5; // radius of the source symbols

    const bool mainsLive = m_lamps[MainsNormal];
    const bool gensLive = m_lamps[GensNormal];
    const bool mainsClosed = m_lamps[MainsOnLoad];
    const bool gensClosed = m_lamps[GensOnLoad];
    // The bus counts as live whenever the generator breaker is closed, or the mains breaker is
    // closed while the mains side is drawn; source voltage is not checked here.
    const bool busLive = (mainsClosed && mains) || gensClosed;

    auto pen = [&](bool live, double width) {
        QPen pn(live ? kLive : kDead, width);
        pn.setCapStyle(Qt::RoundCap);
        return pn;
    };
    auto line = [&](double x1, double x2, bool live) {
        p.setPen(pen(live, lineWidth));
        p.drawLine(QPointF(x1, lineY), QPointF(x2, lineY));
    };
    // Captions go in a box 12 units wide and 2 high, hanging from y unless the alignment says
    // otherwise.
    auto caption = [&](double x, double y, const QString &text, Qt::Alignment align = Qt::AlignHCenter | Qt::AlignTop) {
        p.setPen(ink);
        const double half = u * 6;
        p.drawText(QRectF(x - half, y, 2 * half, u * 2), int(align), text);
    };
    // A breaker between x1 and x2: two contacts and a blade, closed along the
    // line or lifted open.
    auto breaker = [&](double x1, double x2, bool closed, bool liveIn, bool liveOut) {
        const double gap = u * 1.2;
        // The contacts sit 1.2 units either side of the span's middle; the lead into the first
        // carries liveIn and the lead out of the second carries liveOut.
        const double c1 = (x1 + x2) / 2 - gap, c2 = (x1 + x2) / 2 + gap;
        line(x1, c1, liveIn);
        line(c2, x2, liveOut);
        // The blade is green only when it is closed and fed from its input side.
        p.setPen(pen(closed && liveIn, lineWidth));
        const QPointF pivot(c1, lineY);
        // Open, the blade keeps the contact spacing as its length and rises 0.55 radians from the
        // left contact.
        const QPointF tip = closed ? QPointF(c2, lineY)
                                   : QPointF(c1 + 2 * gap * std::cos(0.55), lineY - 2 * gap * std::sin(0.55));
        p.drawLine(pivot, tip);
        p.setBrush(palette().color(QPalette::Base));
        p.setPen(QPen(ink, std::max(1.0, lineWidth / 2)));
        const double dot = u * 0.28;
        p.drawEllipse(QPointF(c1, lineY), dot, dot);
        p.drawEllipse(QPointF(c2, lineY), dot, dot);
    };
    // A round source symbol with a sine wave, and a letter for the generator.
    auto source = [&](double x, bool live, const QString &letter) {
        p.setBrush(palette().color(QPalette::Base));
        p.setPen(QPen(live ? kLive : ink, lineWidth));
        p.drawEllipse(QPointF(x, lineY), r, r);
        p.setPen(QPen(live ? kLive : ink, std::max(1.0, lineWidth * 0.6)));
        QPainterPath wave;
        // The wave spans 1.1 radii; with a letter it moves down 0.45 radii to leave the upper half
        // for the letter.
        const double ww = r * 1.1, wy = letter.isEmpty() ? lineY : lineY + r * 0.45, amp = r * 0.25;
        // 33 points trace one full sine period.
        for (int i = 0; i <= 32; ++i) {
            const double t = double(i) / 32;
            const QPointF pt(x - ww / 2 + ww * t, wy - amp * std::sin(t * 2 * M_PI));
            i ? wave.lineTo(pt) : wave.moveTo(pt);
        }
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        if (!letter.isEmpty()) {
            QFont f = font();
            f.setBold(true);
            // The pixel size follows the symbol radius but never drops below 8.
            f.setPixelSize(std::max(8, int(r * 0.9)));
            p.setFont(f);
            p.setPen(live ? kLive : ink);
            p.drawText(QRectF(x - r, lineY - r * 0.95, 2 * r, r * 1.2), Qt::AlignCenter, letter);
            // Restores the widget font so later captions are not bold.
            p.setFont(font());
        }
    };
    // A lamp with its caption above the line.
    auto lampAt = [&](double x, bool on, const QString &text) {
        const double lr = u * 0.55;
        // The lamp centre sits 1.6 units above the top of the source circle; breaker lamps use the
        // same height because r is shared.
        const QPointF c(x, lineY - r - u * 1.6);
        p.setPen(QPen(ink, 1));
        p.setBrush(lampFace(on ? Lamp::kGreen : Lamp::kWhite, palette()));
        p.drawEllipse(c, lr, lr);
        // Bottom alignment in a box that ends at the lamp's top edge puts the caption just above
        // the lamp.
        caption(x, c.y() - lr - u * 1.9, text, Qt::AlignHCenter | Qt::AlignBottom);
    };

    if (mains) {
        line(xMains + r, xMainsBreaker - u * 2.2, mainsLive);
        // The mains breaker's output lead is live only while the breaker is closed and mains is
        // live.
        breaker(xMainsBreaker - u * 2.2, xMainsBreaker + u * 2.2, mainsClosed, mainsLive, mainsClosed && mainsLive);
        line(xMainsBreaker + u * 2.2, xBus, busLive);
        source(xMains, mainsLive, QString());
        caption(xMains, lineY + r + u * 0.4, m_mainsText);
        lampAt(xMains, m_lamps[MainsNormal], m_normalText);
        lampAt(xMainsBreaker, m_lamps[MainsOnLoad], m_onLoadText);
    }
    line(xBus, xGensBreaker - u * 2.2, busLive);
    breaker(xGensBreaker - u * 2.2, xGensBreaker + u * 2.2, gensClosed, gensLive, gensClosed && gensLive);
    line(xGensBreaker + u * 2.2, xGens - r, gensLive);
    // The generator is the only source drawn with a letter.
    source(xGens, gensLive, QStringLiteral("G"));
    caption(xGens, lineY + r + u * 0.4, m_gensText);
    lampAt(xGens, m_lamps[GensNormal], m_normalText);
    lampAt(xGensBreaker, m_lamps[GensOnLoad], m_onLoadText);

    // The bus and the load it feeds.
    p.setPen(pen(busLive, lineWidth * 2.2));
    // The bus bar is a vertical stroke 2.2 times the line width, crossing the line by 1.3 units
    // each way.
    p.drawLine(QPointF(xBus, lineY - u * 1.3), QPointF(xBus, lineY + u * 1.3));
    p.setPen(pen(busLive, lineWidth));
    // The load feeder runs from below the bus bar to 0.9 units above the arrow tip, and the tip
    // sits 2.6 units above the bottom edge.
    const double loadTop = lineY + u * 1.3, loadTip = h - u * 2.6;
    p.drawLine(QPointF(xBus, loadTop), QPointF(xBus, loadTip - u * 0.9));
    QPainterPath arrow;
    // The arrowhead is 1.6 units wide and 1 unit deep, filled without an outline.
    arrow.moveTo(xBus - u * 0.8, loadTip - u * 1.0);
    arrow.lineTo(xBus + u * 0.8, loadTip - u * 1.0);
    arrow.lineTo(xBus, loadTip);
    arrow.closeSubpath();
    p.setBrush(busLive ? kLive : kDead);
    p.setPen(Qt::NoPen);
    p.drawPath(arrow);
    caption(xBus, loadTip + u * 0.3, m_loadText);
}

} // namespace qdx
