#pragma once

#include <QColor>
#include <QWidget>

namespace qdx {

// A small filled round lamp, white or green (or any colour).
class Lamp : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    static inline const QColor kWhite = QColor(255, 255, 255);
    static inline const QColor kGreen = QColor(0, 255, 0);

    explicit Lamp(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool isGreen() const { return m_color == kGreen; }
    // A faded lamp shows a colour that is no longer live: drawn pale.
    void setFaded(bool faded);
    bool isFaded() const { return m_faded; }

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = kWhite;
    bool m_faded = false;
};

} // namespace qdx
