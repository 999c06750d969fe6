#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace qdx {

class PollingCycle;

// What waits to be sent to the controller, beside the buttons that asked for
// it: "Start waiting to be sent (pressed 14:02:11)" and a Cancel button that
// takes it back. A command or counter pressed while the controller is silent is
// sent by the first good poll, which may come long after; this keeps it in
// sight until then. Hidden while nothing waits.
class PendingNote : public QWidget
{
    Q_OBJECT

public:
    enum Kind { Command, Counter };

    PendingNote(Kind kind, QWidget *parent = nullptr);
    // Follows the cycle's pending command (or counter); Cancel takes it back.
    void bind(PollingCycle *cycle);

    QLabel *label() const { return m_label; }             // PendingCommand_Label, PendingCounter_Label
    QPushButton *cancelButton() const { return m_cancel; } // PendingCommand_Cancel, PendingCounter_Cancel

private:
    void refresh();

    Kind m_kind;
    PollingCycle *m_cycle = nullptr;
    QLabel *m_label;
    QPushButton *m_cancel;
};

} // namespace qdx
