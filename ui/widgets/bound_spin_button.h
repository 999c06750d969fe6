#pragma once

#include "ui/widgets/spin_button.h"

class QLineEdit;

namespace qdx {

// A spin button bound to the text field it steps, its buddy: a step writes the
// spin value into the field, and the field's number (its leading number, within
// the spin button's range) moves the spin button. number() is what the pair
// stands for; numberChanged tells when it changes.
class BoundSpinButton : public SpinButton
{
    Q_OBJECT

public:
    // When the field's number counts: at every change of its text, or when the
    // user leaves the field.
    enum class Follow { Typing, Leaving };
    // What the field shows when the user leaves it: the text as typed, its
    // number within the range (decimals kept), or the spin value.
    enum class Rewrite { None, Number, SpinValue };

    BoundSpinButton(QLineEdit *field, Follow follow, Rewrite rewrite, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

    // The field's number within minimum()..maximum(); decimals kept.
    double number() const;

Q_SIGNALS:
    void numberChanged(double number);

private:
    void spinStepped(int value);
    void fieldChanged();
    void fieldLeft();

    QLineEdit *m_field;
    Follow m_follow;
    Rewrite m_rewrite;
    bool m_followingField = false;
};

} // namespace qdx
