/*
 * Builds the row under the generator-run counters. On the left is a last-reading age label, fed by
 * the cycle's last good poll time and its stale signal. On the right is a counter PendingNote
 * bound to the same cycle.
 */
#include "ui/supervision/counter_note.h"

#include "core/supervision/polling_cycle.h"
#include "core/supervision/supervision_controls.h"
#include "core/supervision/supervision_texts.h"
#include "ui/widgets/last_reading_label.h"
#include "ui/supervision/pending_note.h"

#include <QHBoxLayout>

namespace qdx {

CounterNote::CounterNote(PollingCycle *cycle, const QList<QWidget *> &readings, QWidget *parent)
    : QWidget(parent)
{
    m_lastReading = new LastReadingLabel(ctl::RunLastReading_Label, &SupervisionTexts::lastReading,
                                         [cycle] { return cycle->lastGoodPollMs(); }, this);
    m_lastReading->dimAlong(readings);
    m_pending = new PendingNote(PendingNote::Counter, this);
    m_pending->bind(cycle);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_lastReading);
    layout->addStretch();
    layout->addWidget(m_pending);
    connect(cycle, &PollingCycle::staleChanged, m_lastReading, &LastReadingLabel::setStale);
    // Takes the current stale state now instead of waiting for the first staleChanged.
    m_lastReading->setStale(cycle->readingsStale());
}

void CounterNote::refresh(qint64 nowMs)
{
    m_lastReading->refresh(nowMs);
}

} // namespace qdx
