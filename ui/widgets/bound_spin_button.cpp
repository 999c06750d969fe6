#include "ui/widgets/bound_spin_button.h"

#include "core/config/number_text.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <cmath>

namespace qdx {

BoundSpinButton::BoundSpinButton(QLineEdit *field, Follow follow, Rewrite rewrite, QWidget *parent)
    : SpinButton(parent)
    , m_field(field)
    , m_follow(follow)
    , m_rewrite(rewrite)
{
    setFixedHeight(field->sizeHint().height());
    connect(this, &SpinButton::valueChanged, this, &BoundSpinButton::spinStepped);
    if (m_follow == Follow::Typing)
        connect(field, &QLineEdit::textChanged, this, &BoundSpinButton::fieldChanged);
    connect(field, &QLineEdit::editingFinished, this, &BoundSpinButton::fieldLeft);
}

double BoundSpinButton::number() const
{
    return boundedNumber(m_field->text(), minimum(), maximum());
}

void BoundSpinButton::spinStepped(int value)
{
    if (m_followingField)
        return;
    // While typing counts, the field's change announces the number.
    m_field->setText(QString::number(value));
    if (m_follow == Follow::Leaving)
        Q_EMIT numberChanged(value);
}

void BoundSpinButton::fieldChanged()
{
    // The spin button steps from the number shown; the text stays as typed.
    const double n = number();
    {
        const QScopedValueRollback<bool> following(m_followingField, true);
        setValue(int(std::lround(n)));
    }
    Q_EMIT numberChanged(n);
}

void BoundSpinButton::fieldLeft()
{
    switch (m_rewrite) {
    case Rewrite::None:
        break;
    case Rewrite::Number: {
        const QString text = boundedNumberText(m_field->text(), minimum(), maximum());
        if (text != m_field->text())
            m_field->setText(text);
        break;
    }
    case Rewrite::SpinValue:
        setValue(int(std::lround(number())));
        // The field and the spin button agree, also when the value stayed.
        m_field->setText(QString::number(value()));
        break;
    }
}

} // namespace qdx
