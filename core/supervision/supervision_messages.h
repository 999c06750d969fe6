#pragma once

#include "core/messages/message.h"
#include "core/supervision/polling_cycle.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace qdx {

// How far a counter's writes came when one failed: `written` of `writes` took,
// the next one failed for `reason`.
struct CounterProgress
{
    int counter = 0; // PollingCycle::Counter
    QList<CounterWrite> writes;
    int written = 0;
    QString reason;
};

// The messages of the supervision views' counter setting. Each is built when it
// is shown, in the interface language of that moment.
class SupervisionMessages
{
    Q_DECLARE_TR_FUNCTIONS(SupervisionMessages)

public:
    // A counter value whose high part does not fit in a register: refused
    // before anything is sent, naming the largest value the counter takes.
    static Message counterTooLarge(int counter, qint64 value);
    // A counter's write failed after its first registers took: what was
    // written, what was not; Retry writes the counter again from its first
    // register, Cancel leaves it.
    static Message counterPartlyWritten(const CounterProgress &progress);
    // After Cancel: the controller's counter now holds a partial value.
    static Message counterLeftPartial(const CounterProgress &progress);
};

} // namespace qdx
