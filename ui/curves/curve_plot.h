#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qdx {

class CurveEditor;

// The drawing of a curve window: the plot rectangle (Shape1) with its grid,
// the red segments between the points (Line2), the eight dots (Dot) and the
// selection marker (DotB), drawn from the editor's layout in twips and scaled
// to the window, so it stays sharp on any screen. It lies under the window's
// other controls and takes the window's mouse: pressing on a dot selects it,
// dragging the marker moves the selected point.
class CurvePlot : public QWidget
{
    Q_OBJECT

public:
    // `gridValues`: the axis values that get a horizontal grid line; `unit`
    // names the axis in the tooltip of a point beyond it.
    CurvePlot(CurveEditor *curve, const QList<int> &gridValues, QWidget *parent = nullptr);

    void setPixelsPerTwip(double scale);
    double pixelsPerTwip() const { return m_scale; }
    void setUnit(const QString &unit) { m_unit = unit; }

    QPointF dotCentre(int point) const; // in this widget's pixels
    int pointAt(const QPointF &pos) const; // -1 where there is no dot
    bool isDragging() const { return m_dragging; }

    // The tooltip of a point beyond the axis ("1500 Kpa is outside the axis").
    QString outOfRangeText(int point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateCursor(const QPointF &pos);

    QPointer<CurveEditor> m_curve;
    QList<int> m_gridValues;
    QString m_unit;
    double m_scale = 1.0 / 15;
    bool m_dragging = false;
};

} // namespace qdx
