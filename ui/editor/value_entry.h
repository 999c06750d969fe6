#pragma once

#include <QLineEdit>

namespace qdx {

// The field that opens in place of a slider's value caption, where the value
// can be typed: Enter offers the text, Escape closes it unchanged, and leaving
// it offers the text as well. Whoever opened it decides what the text means,
// and either closes it or shows why the text is refused.
class ValueEntry : public QLineEdit
{
    Q_OBJECT

public:
    // `slider` is the control name of the slider whose value is typed; the
    // field's object name is that name followed by "_Entry".
    ValueEntry(const QString &slider, const QString &text, QWidget *parent);

    QString slider() const { return m_slider; }
    // Marks the text as refused, with the reason as the tooltip shown at once.
    void showProblem(const QString &problem);
    // Closes the field for good; it goes once the event loop is free.
    void finish();

Q_SIGNALS:
    void offered(const QString &text); // Enter
    void left(const QString &text);    // the focus went elsewhere
    void cancelled();                  // Escape

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_slider;
    bool m_closing = false;
};

} // namespace qdx
