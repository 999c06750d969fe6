#pragma once

#include <QList>
#include <QWidget>

namespace qdx {

class LastReadingLabel;
class PendingNote;
class PollingCycle;

// What the generator-run sub-page adds under its counters from the polling
// cycle: how old the counter readings are while they are not live (and those
// readings drawn pale), and the counter setting that waits to be sent, with
// its Cancel button.
class CounterNote : public QWidget
{
    Q_OBJECT

public:
    // `readings` are the sub-page's counter readings, dimmed while stale.
    CounterNote(PollingCycle *cycle, const QList<QWidget *> &readings, QWidget *parent = nullptr);

    LastReadingLabel *lastReading() const { return m_lastReading; } // RunLastReading_Label
    PendingNote *pending() const { return m_pending; }

    // The age of the readings for `nowMs`; once a second.
    void refresh(qint64 nowMs);

private:
    LastReadingLabel *m_lastReading;
    PendingNote *m_pending;
};

} // namespace qdx
