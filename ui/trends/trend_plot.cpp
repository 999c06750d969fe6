/*
 * Draws the trend as stacked QCustomPlot panes, one per TrendGroups group with ticked channels,
 * all sharing a time axis in seconds since the epoch. rebuild lays out the panes and graphs, and
 * it always leaves at least one pane, which the code that reads m_panes.front() relies on.
 * updateData thins the buffer to about one point per pixel column and rescales each pane's value
 * axis unless the user has taken it over with Ctrl. Following mode keeps the right edge on the
 * newest sample with a span of m_spanMs. m_settingRange blocks re-entry while one pane's range is
 * copied to the others, and m_dirty defers work while the widget is hidden. A cursor line on its
 * own buffered layer feeds a text readout, and the plots can be exported as a pixmap, PNG or SVG.
 */
#include "ui/trends/trend_plot.h"

#include "core/supervision/supervision_texts.h"
#include "core/trends/trend_groups.h"
#include "ui/trends/qcustomplot_include.h"
#include "ui/widgets/interface_palette.h"

#include <QBuffer>
#include <QDateTime>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace qdx {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A separate buffered layer lets the cursor move by replotting only that layer, without redrawing
// the graphs.
const QString kCursorLayer = QStringLiteral("cursor");
// Below this a pane's value axis has no room for two tick labels.
constexpr int kMinimumPaneHeight = 40;
// Together with the Ignored vertical policy below, this is the only height the plot asks of the
// window.
constexpr int kMinimumPlotHeight = 260;

// Colours that stay apart on white, in the order a pane's graphs take them,
// and their counterparts that stay apart on a dark plot.
const QColor kColours[] = {QColor(31, 119, 180), QColor(214, 39, 40),  QColor(44, 160, 44),  QColor(255, 127, 14),
                           QColor(148, 103, 189), QColor(140, 86, 75),  QColor(227, 119, 194), QColor(23, 190, 207),
                           QColor(188, 189, 34),  QColor(127, 127, 127), QColor(0, 0, 128),   QColor(128, 0, 0)};
const QColor kDarkColours[] = {QColor(90, 170, 240),  QColor(250, 110, 100), QColor(110, 210, 110), QColor(255, 170, 70),
                               QColor(190, 150, 240), QColor(210, 160, 130), QColor(245, 150, 215), QColor(80, 220, 235),
                               QColor(225, 225, 90),  QColor(190, 190, 190), QColor(140, 140, 255), QColor(255, 140, 160)};
// Both tables must have the same length so that one index is valid in either.
static_assert(std::size(kColours) == std::size(kDarkColours));

double seconds(qint64 ms)
{
    return double(ms) / 1000.0;
}

// Rounds to the nearest millisecond, so 0.0006 s becomes 1 ms rather than 0.
qint64 milliseconds(double s)
{
    return qint64(std::llround(s * 1000.0));
}

} // namespace

TrendPlot::TrendPlot(const TrendBuffer *buffer, QWidget *parent)
    : QWidget(parent)
    , m_buffer(buffer)
    , m_plot(new QCustomPlot(this))
{
    m_plot->setObjectName(QStringLiteral("Trend_Plot"));
    // The panes share whatever height the page has: how many readings are
    // ticked must not raise the main window's minimum size past the screen.
    m_plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_plot->setMinimumHeight(kMinimumPlotHeight);
    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    m_plot->setNoAntialiasingOnDrag(true);
    // Thinned graphs are drawn without smoothing: a plain polyline is several
    // times faster and looks the same.
    m_plot->setPlottingHints(QCP::phCacheLabels | QCP::phFastPolylines);
    // Each pane has a legend of its own.
    m_plot->setAutoAddPlottableToLegend(false);
    // The cursor layer sits above the main layer, so the cursor lines draw over the graphs.
    m_plot->addLayer(kCursorLayer, nullptr, QCustomPlot::limAbove);
    m_plot->layer(kCursorLayer)->setMode(QCPLayer::lmBuffered);
    // The filter watches the plot for Leave, to hide the cursor, and for Resize, to mark the data
    // stale.
    m_plot->installEventFilter(this);
    m_plot->setMouseTracking(true);
    connect(m_plot, &QCustomPlot::mousePress, this, &TrendPlot::mousePressed);
    connect(m_plot, &QCustomPlot::mouseWheel, this, &TrendPlot::mouseWheeled);
    connect(m_plot, &QCustomPlot::mouseMove, this, &TrendPlot::mouseMoved);
    connect(m_plot, &QCustomPlot::mouseDoubleClick, this, [this] { resetView(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);
    // Building at construction means m_panes is never empty afterwards.
    rebuild();
}

TrendPlot::~TrendPlot() = default;

// The colour depends on the channel's place within its group. The same channel keeps its colour
// whatever else is ticked, and graphs in one pane differ. A channel not found gives index 0, and
// the 13th channel of a group reuses the first colour.
QColor TrendPlot::colourOf(int channel, bool darkPalette)
{
    const int k = int(TrendGroups::channels(TrendGroups::groupOf(channel)).indexOf(channel));
    const int i = std::max(k, 0) % int(std::size(kColours));
    return darkPalette ? kDarkColours[i] : kColours[i];
}

// A new buffer resets auto-scaling and following and redraws at once rather than queued.
void TrendPlot::setBuffer(const TrendBuffer *buffer)
{
    if (buffer == m_buffer)
        return;
    m_buffer = buffer;
    hideCursor();
    for (Pane &pane : m_panes)
        pane.autoScale = true;
    m_following = true;
    followNewest();
    Q_EMIT followingChanged(true);
    m_dirty = true;
    replotNow();
}

void TrendPlot::setChannels(const QList<int> &channels)
{
    // Lists with the same channels in another order compare unequal and do rebuild.
    if (channels == m_channels)
        return;
    m_channels = channels;
    rebuild();
}

void TrendPlot::rebuild()
{
    // The current time range is saved before the panes are torn down; on the first call there are
    // no panes and 0..0 makes the follow below take over.
    const double from = m_panes.empty() ? 0 : m_panes.front().rect->axis(QCPAxis::atBottom)->range().lower;
    const double to = m_panes.empty() ? 0 : m_panes.front().rect->axis(QCPAxis::atBottom)->range().upper;
    m_plot->clearItems();
    m_plot->clearGraphs();
    // After this the rects and legends held in m_panes are freed, which is why m_panes is cleared
    // immediately afterwards.
    m_plot->plotLayout()->clear(); // deletes the panes' rects and legends
    m_plot->plotLayout()->setRowSpacing(0);
    m_panes.clear();
    delete m_margins;
    // The fresh margin group lines up the left and right margins of every pane, so all value axes
    // share one width.
    m_margins = new QCPMarginGroup(m_plot);

    // One pane per group, in group order, with the group's chosen channels.
    for (int g = 0; g < TrendGroups::count(); ++g) {
        Pane pane;
        pane.group = g;
        for (int c : m_channels)
            if (TrendGroups::groupOf(c) == g)
                pane.channels << c;
        if (!pane.channels.isEmpty())
            m_panes.push_back(pane);
    }
    // The placeholder pane has no channels, legend or graphs; it carries only the time axis.
    if (m_panes.empty()) {
        // An empty pane keeps the time axis in sight.
        m_panes.push_back(Pane{});
    }

    // One ticker is shared by all time axes, so updateTimeFormat changes every pane by changing
    // the front pane's ticker.
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    int row = 0;
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        Pane &pane = m_panes[i];
        if (!pane.channels.isEmpty()) {
            // The legend: one line above its pane, left-aligned, never over a
            // reading however short the pane is.
            auto *line = new QCPLayoutGrid;
            line->setMargins(QMargins());
            line->setAutoMargins(QCP::msNone);
            m_plot->plotLayout()->addElement(row, 0, line);
            // The tiny stretch gives the legend row only its minimum height and leaves the rest to
            // the axis rects.
            m_plot->plotLayout()->setRowStretchFactor(row++, 0.001);
            pane.legend = new QCPLegend;
            line->addElement(0, 0, pane.legend);
            line->addElement(0, 1, new QCPLayoutElement(m_plot));
            // The spacer column takes the spare width so the legend keeps to the left.
            line->setColumnStretchFactors({0.001, 1});
            pane.legend->setLayer(QStringLiteral("legend"));
            pane.legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
            // With a wrap of 0 and columns filled first, all entries sit on one line.
            pane.legend->setWrap(0);
            pane.legend->setFont(small);
            pane.legend->setRowSpacing(0);
            pane.legend->setColumnSpacing(12);
            pane.legend->setMargins(QMargins(2, 0, 2, 0));
        }
        pane.rect = new QCPAxisRect(m_plot);
        m_plot->plotLayout()->addElement(row++, 0, pane.rect);
        pane.rect->setMarginGroup(QCP::msLeft | QCP::msRight, m_margins);
        pane.rect->setMinimumSize(100, kMinimumPaneHeight);
        QCPAxis *time = pane.rect->axis(QCPAxis::atBottom);
        QCPAxis *value = pane.rect->axis(QCPAxis::atLeft);
        time->setTicker(ticker);
        // Only the last pane shows time labels; the panes above share its axis visually.
        time->setTickLabels(i + 1 == m_panes.size());
        // Above a pane only room for half its top value label; below it room
        // for the time labels under the last pane only.
        const bool last = i + 1 == m_panes.size();
        const int line = QFontMetrics(value->tickLabelFont()).height();
        pane.rect->setAutoMargins(last ? QCP::msLeft | QCP::msRight | QCP::msBottom : QCP::msLeft | QCP::msRight);
        // For a 14-pixel label line this leaves 8 pixels above each pane and 9 below each pane but
        // the last, whose bottom margin is automatic to fit the time labels.
        pane.rect->setMargins(QMargins(0, line / 2 + 1, 0, last ? 0 : line / 2 + 2));
        value->setLabel(pane.group >= 0 ? TrendGroups::axisTitle(pane.group) : QString());
        value->setLabelFont(small);
        value->setNumberFormat(QStringLiteral("g"));
        value->setNumberPrecision(6);
        pane.rect->setRangeDrag(Qt::Horizontal);
        pane.rect->setRangeZoom(Qt::Horizontal);
        // Both axes are registered for drag and zoom, and the orientation set above picks which
        // one acts; mousePressed and mouseWheeled switch it for Ctrl.
        pane.rect->setRangeDragAxes(time, value);
        pane.rect->setRangeZoomAxes(time, value);
        QCPAxisRect *rect = pane.rect;
        // Each pane reports range changes together with its own rect, so the handler can leave
        // that pane alone while it moves the others.
        connect(time, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
                [this, rect](const QCPRange &range) { timeRangeChanged(range, rect); });

        for (int k = 0; k < pane.channels.size(); ++k) {
            const LiveReading &reading = TrendBuffer::channel(pane.channels[k]);
            QCPGraph *graph = m_plot->addGraph(time, value);
            graph->setName(SupervisionTexts::text(reading.caption));
            // The buffer thins the samples itself, and marks gaps with NaN.
            graph->setAdaptiveSampling(false);
            graph->addToLegend(pane.legend);
            pane.graphs << graph;
        }
        // A straight line through (t, 0) and (t, 1) is vertical at time t, spanning the pane.
        pane.cursor = new QCPItemStraightLine(m_plot);
        pane.cursor->setLayer(kCursorLayer);
        pane.cursor->setClipAxisRect(pane.rect);
        pane.cursor->point1->setAxes(time, value);
        pane.cursor->point2->setAxes(time, value);
        pane.cursor->setVisible(false);
    }
    applyLook();

    // The guard keeps timeRangeChanged from treating the restored range as a user move.
    m_settingRange = true;
    for (Pane &pane : m_panes)
        pane.rect->axis(QCPAxis::atBottom)->setRange(from, to);
    m_settingRange = false;
    // Following, or having no valid saved range, puts the view back on the newest samples.
    if (from >= to || m_following)
        followNewest();
    m_dirty = true;
    replotNow();
}

void TrendPlot::applyLook()
{
    // Everything in the palette's colours: the plot's paper is the palette's
    // base, the axes and texts its text, the grid a shade between them.
    const QPalette pal = palette();
    const bool dark = InterfacePalette::isDark(pal);
    const QColor paper = pal.color(QPalette::Base);
    const QColor ink = pal.color(QPalette::Text);
    const QColor axis = InterfacePalette::mix(paper, ink, 0.6);
    const QColor grid = InterfacePalette::mix(paper, ink, dark ? 0.2 : 0.15);
    m_plot->setBackground(pal.color(QPalette::Window));
    for (Pane &pane : m_panes) {
        pane.rect->setBackground(paper);
        for (QCPAxis *a : pane.rect->axes()) {
            a->setBasePen(QPen(axis, 1));
            a->setTickPen(QPen(axis, 1));
            a->setSubTickPen(QPen(axis, 1));
            a->setTickLabelColor(ink);
            a->setLabelColor(ink);
            a->grid()->setPen(QPen(grid, 1, Qt::DotLine));
            a->grid()->setZeroLinePen(QPen(grid, 1));
        }
        if (pane.legend) {
            pane.legend->setBrush(Qt::NoBrush);
            pane.legend->setBorderPen(Qt::NoPen);
            pane.legend->setTextColor(pal.color(QPalette::WindowText));
        }
        for (int k = 0; k < pane.graphs.size(); ++k)
            pane.graphs[k]->setPen(QPen(colourOf(pane.channels[k], dark), 1));
        pane.cursor->setPen(QPen(InterfacePalette::mix(paper, ink, 0.65), 1, Qt::DashLine));
    }
}

void TrendPlot::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyLook();
        // The replot is queued, so several palette changes cost one redraw.
        m_plot->replot(QCustomPlot::rpQueuedReplot);
    }
}

// A positive m_spanMs is used as it stands. 0 shows the whole buffer, but at least 60 s: a buffer
// of 30 s ending at 10:00:30 shows 09:59:30 to 10:00:30. An empty buffer shows the last 10 minutes
// up to now.
void TrendPlot::followNewest()
{
    const qint64 last = m_buffer->isEmpty() ? QDateTime::currentMSecsSinceEpoch() : m_buffer->lastTimeMs();
    qint64 span = m_spanMs;
    if (span <= 0)
        span = m_buffer->isEmpty() ? 10 * 60 * 1000 : std::max<qint64>(last - m_buffer->firstTimeMs(), 60 * 1000);
    setTimeRange(seconds(last - span), seconds(last));
}

void TrendPlot::setTimeRange(double from, double to)
{
    m_settingRange = true;
    for (Pane &pane : m_panes)
        pane.rect->axis(QCPAxis::atBottom)->setRange(from, to);
    m_settingRange = false;
    // The time format is updated because the span may have changed.
    updateTimeFormat();
}

void TrendPlot::updateTimeFormat()
{
    const auto ticker = m_panes.front().rect->axis(QCPAxis::atBottom)->ticker().dynamicCast<QCPAxisTickerDateTime>();
    const double span = m_panes.front().rect->axis(QCPAxis::atBottom)->range().size();
    // Spans up to 2 h show seconds, up to 2 days minutes, and longer ones the month and day too; a
    // 6-hour span shows HH:mm.
    ticker->setDateTimeFormat(span <= 2 * 3600 ? QStringLiteral("HH:mm:ss")
                              : span <= 2 * 86400 ? QStringLiteral("HH:mm")
                                                  : QStringLiteral("MM-dd HH:mm"));
}

// The source pane has already moved; the guard stops the other panes' setRange calls from calling
// back in here.
void TrendPlot::timeRangeChanged(const QCPRange &range, QCPAxisRect *source)
{
    if (m_settingRange)
        return;
    // The user moved one pane: the others go along.
    m_settingRange = true;
    for (Pane &pane : m_panes)
        if (pane.rect != source)
            pane.rect->axis(QCPAxis::atBottom)->setRange(range);
    m_settingRange = false;
    const double newest = seconds(m_buffer->isEmpty() ? QDateTime::currentMSecsSinceEpoch() : m_buffer->lastTimeMs());
    // A wheel zoom while following keeps the new span but pins its right edge to the newest
    // sample. Any other move follows only if its right edge is within 0.5 s of the newest sample,
    // so dragging back into the past turns following off.
    if (m_zoomingTime && m_following) {
        // Zooming a following view keeps its right edge on the newest sample.
        m_spanMs = milliseconds(range.size());
        setTimeRange(newest - range.size(), newest);
    } else {
        setFollowing(range.upper >= newest - 0.5);
        m_spanMs = milliseconds(range.size());
    }
    updateTimeFormat();
    updateData();
}

void TrendPlot::setFollowing(bool following)
{
    if (following == m_following)
        return;
    m_following = following;
    if (following)
        followNewest();
    Q_EMIT followingChanged(following);
    refresh();
}

// m_following is set directly, so followingChanged is emitted here only when it was off before.
void TrendPlot::showLast(qint64 spanMs)
{
    m_spanMs = spanMs;
    const bool was = m_following;
    m_following = true;
    followNewest();
    if (!was)
        Q_EMIT followingChanged(true);
    m_dirty = true;
    refresh();
}

// While hidden only the range and m_dirty are updated; showEvent calls refresh again when the
// widget appears.
void TrendPlot::refresh()
{
    if (m_following)
        followNewest();
    m_dirty = true;
    if (!isVisible())
        return;
    updateData();
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

// Redraws at once, unlike the queued replots used elsewhere.
void TrendPlot::replotNow()
{
    updateData();
    m_plot->replot(QCustomPlot::rpImmediateRefresh);
}

void TrendPlot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_dirty)
        refresh();
}

bool TrendPlot::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_plot) {
        if (event->type() == QEvent::Leave)
            hideCursor();
        else if (event->type() == QEvent::Resize)
            m_dirty = true;
    }
    // Events are passed on, not consumed, so QCustomPlot still handles them.
    return QWidget::eventFilter(watched, event);
}

// Both the tick count and the axis title are chosen for the pane's height. With a 15-pixel label
// line, a 120-pixel pane gets 5 ticks, a 60-pixel pane 2, and one under 30 pixels 1. The title's
// width is compared with the pane's height because the title is drawn along the vertical axis.
void TrendPlot::fitAxisTitles()
{
    for (Pane &pane : m_panes) {
        QCPAxis *value = pane.rect->axis(QCPAxis::atLeft);
        // As many value ticks as the pane has room for with a line between
        // their labels, so that labels never run into each other.
        const int line = QFontMetrics(value->tickLabelFont()).height();
        const int h = pane.rect->height();
        value->ticker()->setTickCount(h < 2 * line ? 1 : std::clamp(2 * h / (3 * line), 2, 5));
        if (pane.group < 0)
            continue;
        // A pane too short for "Engine speed (rpm)" says "rpm", one too short
        // for its unit nothing: the legend names the readings.
        const QString full = TrendGroups::axisTitle(pane.group);
        const QString unit = TrendGroups::unit(pane.group);
        const QFontMetrics label(value->labelFont());
        value->setLabel(label.horizontalAdvance(full) <= pane.rect->height() ? full
                        : label.horizontalAdvance(unit) <= pane.rect->height() ? unit
                                                                               : QString());
    }
}

void TrendPlot::updateData()
{
    m_dirty = false;
    fitAxisTitles();
    const QCPRange range = m_panes.front().rect->axis(QCPAxis::atBottom)->range();
    const qint64 from = milliseconds(range.lower), to = milliseconds(range.upper);
    // About one decimated column per pixel, leaving 80 pixels for axes, with a floor of 50
    // columns.
    const int columns = std::max(m_plot->width() - 80, 50);
    for (Pane &pane : m_panes) {
        if (pane.channels.isEmpty())
            continue;
        // m_points and m_graphData are members reused between calls so each update does not
        // reallocate.
        m_buffer->decimate(pane.channels, from, to, columns, m_points);
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (int k = 0; k < pane.graphs.size(); ++k) {
            const auto &points = m_points[std::size_t(k)];
            m_graphData.resize(qsizetype(points.size()));
            QCPGraphData *d = m_graphData.data();
            for (const TrendBuffer::Point &p : points) {
                *d++ = QCPGraphData(p.t, p.v);
                // Only finite points inside the shown range count towards the scale, so points
                // decimate returns outside it do not stretch the axis.
                if (!std::isnan(p.v) && p.t >= range.lower && p.t <= range.upper) {
                    lo = std::min(lo, p.v);
                    hi = std::max(hi, p.v);
                }
            }
            // The true flag tells QCustomPlot the points are already sorted by time.
            pane.graphs[k]->data()->set(m_graphData, true);
            // Thinned to each column's lowest and highest reading, a graph is a
            // band that smoothing does not change, and costs several times more.
            pane.graphs[k]->setAntialiased(qsizetype(points.size()) < columns);
        }
        pane.lo = lo;
        pane.hi = hi;
        if (pane.autoScale)
            fitValueAxis(pane);
    }
}

void TrendPlot::fitValueAxis(Pane &pane)
{
    const double lo = pane.lo, hi = pane.hi;
    QCPAxis *value = pane.rect->axis(QCPAxis::atLeft);
    // With no finite point in sight lo stays +infinity and hi -infinity, so lo > hi.
    if (lo > hi)
        return; // nothing in sight: the axis stays
    // 8% padding: 10..20 becomes 9.2..20.8. A flat line at 50 gets 2.5 either side, and a flat
    // line at 0 gets at least 1, giving -1..1.
    const double pad = hi > lo ? (hi - lo) * 0.08 : std::max(std::abs(hi) * 0.05, 1.0);
    value->setRange(lo - pad, hi + pad);
}

int TrendPlot::paneAt(const QPointF &pos) const
{
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].rect->rect().contains(pos.toPoint()))
            return int(i);
    // -1 for points on legend rows, margins and the gaps between panes.
    return -1;
}

void TrendPlot::mousePressed(QMouseEvent *event)
{
    // With Ctrl a drag moves the value axis of its pane, which then stays put.
    const bool values = event->modifiers() & Qt::ControlModifier;
    const int at = paneAt(event->position());
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        m_panes[i].rect->setRangeDrag(values && int(i) == at ? Qt::Vertical : Qt::Horizontal);
    // After a Ctrl drag on a pane, that pane keeps its value range until resetView or a new
    // buffer.
    if (values && at >= 0)
        m_panes[std::size_t(at)].autoScale = false;
}

void TrendPlot::mouseWheeled(QWheelEvent *event)
{
    const bool values = event->modifiers() & Qt::ControlModifier;
    const int at = paneAt(event->position());
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        m_panes[i].rect->setRangeZoom(values && int(i) == at ? Qt::Vertical : Qt::Horizontal);
    if (values && at >= 0)
        m_panes[std::size_t(at)].autoScale = false;
    // The zoom itself follows this signal; the time range handler sees it.
    m_zoomingTime = !values;
    QMetaObject::invokeMethod(this, [this] { m_zoomingTime = false; }, Qt::QueuedConnection);
}

void TrendPlot::resetView()
{
    for (Pane &pane : m_panes)
        pane.autoScale = true;
    // setFollowing(true) itself moves the view to the newest samples; when already following,
    // followNewest is called directly.
    if (m_following)
        followNewest();
    else
        setFollowing(true);
    updateData();
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void TrendPlot::mouseMoved(QMouseEvent *event)
{
    if (paneAt(event->position()) < 0) {
        hideCursor();
        return;
    }
    // The front pane's axis serves for every pane, because all panes share one time range.
    const double t = m_panes.front().rect->axis(QCPAxis::atBottom)->pixelToCoord(event->position().x());
    showCursorAt(milliseconds(t));
}

void TrendPlot::showCursorAt(qint64 timeMs)
{
    const auto sample = m_buffer->nearestTimeMs(timeMs);
    // Snaps to the nearest sample when it lies within half of kGapMs, otherwise keeps the mouse
    // time. Channels with no value read "–", and split counters are printed without decimals.
    const double t = seconds(sample && std::llabs(*sample - timeMs) <= TrendBuffer::kGapMs / 2 ? *sample : timeMs);
    for (Pane &pane : m_panes) {
        pane.cursor->point1->setCoords(t, 0);
        pane.cursor->point2->setCoords(t, 1);
        pane.cursor->setVisible(true);
    }
    QStringList parts{QDateTime::fromMSecsSinceEpoch(milliseconds(t)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    for (const Pane &pane : m_panes) {
        for (int c : pane.channels) {
            const LiveReading &reading = TrendBuffer::channel(c);
            const auto v = m_buffer->valueAt(c, milliseconds(t));
            const QString unit = QString::fromUtf8(reading.unit);
            parts << SupervisionTexts::text(reading.caption) + QLatin1Char(' ')
                         + (v ? QString::number(*v, 'f', reading.splitCounter ? 0 : reading.decimals)
                                    + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit)
                              : QStringLiteral("–"));
        }
    }
    m_cursorText = parts.join(QStringLiteral("  │  "));
    m_plot->layer(kCursorLayer)->replot();
    Q_EMIT cursorTextChanged(m_cursorText);
}

void TrendPlot::hideCursor()
{
    // When the cursor is already hidden this returns early, saving a replot and a signal.
    if (m_cursorText.isEmpty())
        return;
    for (Pane &pane : m_panes)
        pane.cursor->setVisible(false);
    m_plot->layer(kCursorLayer)->replot();
    m_cursorText.clear();
    Q_EMIT cursorTextChanged(m_cursorText);
}

QPixmap TrendPlot::picture() const
{
    // Renders at the device pixel ratio, so a high-DPI screen gets a sharp image.
    const double ratio = m_plot->devicePixelRatioF();
    return m_plot->toPixmap(m_plot->width(), m_plot->height(), ratio);
}

QByteArray TrendPlot::pngImage() const
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    // An empty array signals that encoding failed.
    if (!picture().save(&out, "PNG"))
        return {};
    return bytes;
}

QByteArray TrendPlot::svgImage() const
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(m_plot->size());
    svg.setViewBox(QRect(QPoint(0, 0), m_plot->size()));
    svg.setTitle(tr("Trend"));
    QCPPainter painter;
    if (!painter.begin(&svg))
        return {};
    // The SVG uses the plot's current size, so it matches what is shown.
    m_plot->toPainter(&painter, m_plot->width(), m_plot->height());
    painter.end();
    return bytes;
}

qint64 TrendPlot::fromMs() const
{
    return milliseconds(m_panes.front().rect->axis(QCPAxis::atBottom)->range().lower);
}

qint64 TrendPlot::toMs() const
{
    return milliseconds(m_panes.front().rect->axis(QCPAxis::atBottom)->range().upper);
}

bool TrendPlot::autoScaled(int pane) const
{
    // Out-of-range pane numbers give false.
    return pane >= 0 && pane < paneCount() && m_panes[std::size_t(pane)].autoScale;
}

int TrendPlot::pointsShown(int channel) const
{
    for (const Pane &pane : m_panes)
        for (int k = 0; k < pane.channels.size(); ++k)
            if (pane.channels[k] == channel)
                return pane.graphs[k]->data()->size();
    // -1 when the channel is not plotted in any pane.
    return -1;
}

} // namespace qdx
