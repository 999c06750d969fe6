#pragma once

#include "core/trends/trend_buffer.h"

#include <QColor>
#include <QList>
#include <QVector>
#include <QWidget>

#include <vector>

class QCPAxisRect;
class QCPGraph;
class QCPGraphData;
class QCPItemStraightLine;
class QCPLegend;
class QCPMarginGroup;
class QCPRange;
class QCustomPlot;
class QMouseEvent;
class QWheelEvent;

namespace qdx {

// The plots of a trend: one pane per quantity (voltage, frequency, ...) of the
// chosen channels, stacked over one time axis, each with its legend in a row of
// its own above it, so that no legend covers a reading. The mouse wheel zooms
// the time axis, dragging pans it (with Ctrl held both act on the value axis of
// the pane under the mouse instead), a double click returns to the newest
// samples with every value axis fitted to what it shows. The values under the
// mouse are offered as a text. Each redraw reads only the visible time range,
// thinned to the pane's width, from the buffer. The plots take their colours
// from the palette they are shown with, and follow a change of it.
class TrendPlot : public QWidget
{
    Q_OBJECT

public:
    explicit TrendPlot(const TrendBuffer *buffer, QWidget *parent = nullptr);
    ~TrendPlot() override;

    // Shows the samples of `buffer` from now on.
    void setBuffer(const TrendBuffer *buffer);
    const TrendBuffer *buffer() const { return m_buffer; }

    void setChannels(const QList<int> &channels);
    // A channel's colour, the same in every pane and list: darker shades on a
    // light palette, lighter ones on a dark one.
    static QColor colourOf(int channel, bool darkPalette = false);
    QList<int> channels() const { return m_channels; }

    // Shows the last `spanMs` (0: every sample) and follows new samples.
    void showLast(qint64 spanMs);
    bool following() const { return m_following; }
    void setFollowing(bool following);

    // The buffer has changed: a following view moves along; a visible one is
    // redrawn (later, once, however many samples came meanwhile).
    void refresh();
    // Reads the buffer and draws at once.
    void replotNow();

    // The time range shown, milliseconds since the epoch.
    qint64 fromMs() const;
    qint64 toMs() const;
    // Whether pane `i`'s value axis follows what it shows.
    bool autoScaled(int pane) const;
    int paneCount() const { return int(m_panes.size()); }
    // The points handed to the plot for the graph of `channel` at the last redraw.
    int pointsShown(int channel) const;

    // The values at the time under the mouse, or empty.
    QString cursorText() const { return m_cursorText; }
    // Shows the values at `timeMs` as the mouse would.
    void showCursorAt(qint64 timeMs);

    QCustomPlot *customPlot() const { return m_plot; }

    // The plots as they are shown: a picture at the screen's pixel density, as
    // PNG bytes, or as an SVG drawing.
    QPixmap picture() const;
    QByteArray pngImage() const;
    QByteArray svgImage() const;

Q_SIGNALS:
    void followingChanged(bool following);
    void cursorTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Pane
    {
        int group = -1;
        QList<int> channels;
        QCPAxisRect *rect = nullptr;
        QCPLegend *legend = nullptr; // in the row above the pane
        double lo = 0, hi = 0;       // the range of the values drawn at the last redraw
        QList<QCPGraph *> graphs;
        QCPItemStraightLine *cursor = nullptr;
        bool autoScale = true;
    };

    void rebuild();
    void applyLook();
    void updateData();
    void fitAxisTitles();
    void fitValueAxis(Pane &pane);
    void setTimeRange(double from, double to);
    void timeRangeChanged(const QCPRange &range, QCPAxisRect *source);
    void mousePressed(QMouseEvent *event);
    void mouseWheeled(QWheelEvent *event);
    void mouseMoved(QMouseEvent *event);
    void resetView();
    void hideCursor();
    void updateTimeFormat();
    int paneAt(const QPointF &pos) const;
    void followNewest();

    const TrendBuffer *m_buffer;
    QCustomPlot *m_plot;
    QCPMarginGroup *m_margins = nullptr;
    std::vector<Pane> m_panes;
    QList<int> m_channels;
    std::vector<std::vector<TrendBuffer::Point>> m_points;
    QVector<QCPGraphData> m_graphData; // reused by each redraw
    qint64 m_spanMs = 10 * 60 * 1000;
    bool m_following = true;
    bool m_settingRange = false;
    bool m_zoomingTime = false;
    bool m_dirty = true;
    QString m_cursorText;
};

} // namespace qdx
