/*
 * Shows the command or counter setting that a PollingCycle holds back, with a Cancel button that
 * withdraws it. bind must run before refresh, since refresh reads the stored cycle. After bind,
 * every pendingChanged refreshes the note. The Kind given at construction picks the object names,
 * texts and cycle calls.
 */
#include "ui/supervision/pending_note.h"

#include "core/supervision/polling_cycle.h"
#include "core/supervision/supervision_controls.h"
#include "core/supervision/supervision_texts.h"
#include "ui/widgets/signal_colour.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qdx {

PendingNote::PendingNote(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    m_label = new QLabel(this);
    m_label->setObjectName(kind == Command ? ctl::PendingCommand_Label : ctl::PendingCounter_Label);
    setSignalColour(m_label, SignalColour::Warning);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(kind == Command ? ctl::PendingCommand_Cancel : ctl::PendingCounter_Cancel);
    m_cancel->setToolTip(kind == Command ? tr("Take the command back: it will not be sent")
                                         : tr("Take the counter setting back: it will not be sent"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_cancel);
    // Starts hidden; it appears only once refresh finds something pending.
    hide();
}

void PendingNote::bind(PollingCycle *cycle)
{
    m_cycle = cycle;
    connect(cycle, &PollingCycle::pendingChanged, this, &PendingNote::refresh);
    // The cycle is the connection's context, so the cancel lambda stops being called once the
    // cycle is destroyed.
    connect(m_cancel, &QPushButton::clicked, cycle, [this] {
        if (m_kind == Command)
            m_cycle->cancelPendingCommand();
        else
            m_cycle->cancelPendingCounter();
    });
    // Shows the current pending state at once instead of waiting for a change.
    refresh();
}

void PendingNote::refresh()
{
    const qint64 since = m_kind == Command ? m_cycle->commandPendingSinceMs() : m_cycle->counterPendingSinceMs();
    // A pending-since time of 0 means nothing is waiting.
    if (since == 0) {
        hide();
        return;
    }
    // The remote command value is lowered by one before it is named; the press time is shown as
    // local hours, minutes and seconds.
    const QString what = m_kind == Command ? SupervisionTexts::commandName(m_cycle->Remote_Cmd() - 1)
                                           : SupervisionTexts::counterName(m_cycle->Counter_Set());
    //: %1 names the command ("Start") or counter, %2 is when it was pressed
    m_label->setText(tr("%1 waiting to be sent (pressed %2)")
                         .arg(what, QDateTime::fromMSecsSinceEpoch(since).toString(QStringLiteral("HH:mm:ss"))));
    show();
}

} // namespace qdx
