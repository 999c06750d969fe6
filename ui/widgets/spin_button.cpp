/*
 * Steps a whole number between m_min and m_max by the arrow buttons, the wheel or the Up and Down
 * keys. Every path ends in setValue, which clamps the value and emits valueChanged only on a real
 * change. updateButtons disables the arrow whose direction is used up, and both arrows while the
 * widget is disabled, so it runs after each change of value, range or enabled state.
 */
#include "ui/widgets/spin_button.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace qdx {

SpinButton::SpinButton(QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    // Reached by Tab only; the arrows take no focus, so clicking them does not pull focus away.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    for (QToolButton *button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFixedWidth(18);
        button->setMinimumHeight(9);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    connect(m_up, &QToolButton::clicked, this, &SpinButton::stepUp);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::stepDown);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    updateButtons();
}

void SpinButton::setRange(int minimum, int maximum)
{
    m_min = minimum;
    // An inverted range collapses to its minimum: setRange(5, 2) gives 5 to 5.
    m_max = qMax(minimum, maximum);
    const int old = m_value;
    m_value = qBound(m_min, m_value, m_max);
    updateButtons();
    if (m_value != old)
        Q_EMIT valueChanged(m_value);
}

void SpinButton::setValue(int value)
{
    value = qBound(m_min, value, m_max);
    if (value == m_value)
        return;
    m_value = value;
    updateButtons();
    Q_EMIT valueChanged(m_value);
}

void SpinButton::updateButtons()
{
    m_up->setEnabled(isEnabled() && m_value < m_max);
    m_down->setEnabled(isEnabled() && m_value > m_min);
}

void SpinButton::wheelEvent(QWheelEvent *event)
{
    // One notch is 120 eighths of a degree; smaller deltas from fine-scrolling devices round to
    // zero steps and are dropped rather than summed.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setValue(m_value + steps);
    event->accept();
}

void SpinButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        stepUp();
        break;
    case Qt::Key_Down:
        stepDown();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SpinButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        updateButtons();
    QWidget::changeEvent(event);
}

} // namespace qdx
