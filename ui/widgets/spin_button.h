#pragma once

#include <QWidget>

class QToolButton;

namespace qdx {

// A spin button without a field of its own: an up and a down arrow that step a
// whole-number value within a range. The field it serves (its buddy) is a
// separate widget that follows valueChanged.
class SpinButton : public QWidget
{
    Q_OBJECT

public:
    explicit SpinButton(QWidget *parent = nullptr);

    int value() const { return m_value; }
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    void setRange(int minimum, int maximum);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

public Q_SLOTS:
    // Brought into the range; valueChanged fires when the value changes.
    void setValue(int value);
    void stepUp() { setValue(m_value + 1); }
    void stepDown() { setValue(m_value - 1); }

Q_SIGNALS:
    void valueChanged(int value);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateButtons();

    QToolButton *m_up;
    QToolButton *m_down;
    int m_min = 0;
    int m_max = 99;
    int m_value = 0;
};

} // namespace qdx
