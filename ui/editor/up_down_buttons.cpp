#include "ui/editor/up_down_buttons.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace qdx {

UpDownButtons::UpDownButtons(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *b : {m_up, m_down}) {
        b->setArrowType(b == m_up ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus); // a click must not leave the field it steps
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    m_up->setObjectName(name + QStringLiteral("_Up"));
    m_down->setObjectName(name + QStringLiteral("_Down"));
    connect(m_up, &QToolButton::clicked, this, [this] { Q_EMIT stepped(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Q_EMIT stepped(-1); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize UpDownButtons::sizeHint() const
{
    // As tall as a text field, as wide as about one line of text.
    if (!m_hint.isValid()) {
        QLineEdit field;
        field.setFont(font());
        m_hint = QSize(fontMetrics().height() + 4, field.sizeHint().height());
    }
    return m_hint;
}

} // namespace qdx
