#pragma once

#include <QWidget>

class QToolButton;

namespace qdx {

// The two arrows of a spin button that sits beside its text field. A click
// steps the field's number; what a step does is the editor model's business.
class UpDownButtons : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownButtons(const QString &name, QWidget *parent = nullptr);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void stepped(int direction); // +1 up, -1 down

private:
    QToolButton *m_up;
    QToolButton *m_down;
    mutable QSize m_hint;
};

} // namespace qdx
