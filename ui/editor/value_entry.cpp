/*
 * Implements the in-place field for typing a slider's value. Enter and Escape become the offered
 * and cancelled signals. A focus loss becomes left, which is sent at most once because both
 * focusOutEvent and finish set m_closing. showProblem marks refused text in red with a tooltip,
 * and the next key other than Enter or Escape clears that mark.
 */
#include "ui/editor/value_entry.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace qdx {

ValueEntry::ValueEntry(const QString &slider, const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
    , m_slider(slider)
{
    setObjectName(slider + QStringLiteral("_Entry"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With the text selected, the first key typed replaces the shown value.
    selectAll();
}

void ValueEntry::showProblem(const QString &problem)
{
    setToolTip(problem);
    QPalette p = palette();
    p.setColor(QPalette::Text, Qt::red);
    setPalette(p);
    selectAll();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), problem, this);
}

void ValueEntry::finish()
{
    // This is set before hide(), because hiding a focused field moves the focus away, and
    // focusOutEvent must not emit left then.
    m_closing = true;
    QToolTip::hideText();
    hide();
    deleteLater();
}

void ValueEntry::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        Q_EMIT offered(text());
        return;
    case Qt::Key_Escape:
        event->accept();
        Q_EMIT cancelled();
        return;
    default:
        // A non-empty tooltip is the refusal mark that showProblem set.
        if (!toolTip().isEmpty()) {
            // A new try: the mark of the refused text goes.
            setToolTip(QString());
            setPalette(QPalette());
            QToolTip::hideText();
        }
        QLineEdit::keyPressEvent(event);
    }
}

void ValueEntry::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A tooltip or a menu taking the focus is not leaving the field.
    if (!m_closing && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        m_closing = true;
        Q_EMIT left(text());
    }
}

} // namespace qdx
