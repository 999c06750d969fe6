#pragma once

#include "core/fleet/fleet_file.h"
#include "core/fleet/monitor_status.h"
#include "core/fleet/set_poll.h"

#include <QByteArray>
#include <QList>

#include <vector>

namespace qdx {

// The fleet's metrics in Prometheus' text format, made from the newest poll of
// each set when asked (a scrape), without a server: the names follow
// Prometheus' conventions (the qdx_ prefix, base units, _total for counters,
// the labels set and phase, qdx_up, one series for each alarm with the value 0
// or 1, the link's failures by reason).
//
// A set's readings, lamps and alarms are exported only while its newest poll
// brought them and is recent (at most two of its intervals plus the time-out
// old): a set that stops answering, or whose polls stop coming, shows qdx_up 0
// and when it last answered, never the values it had then.
class FleetMetrics
{
public:
    FleetMetrics(const QList<FleetSet> &sets, double timeoutSeconds);

    void take(const SetPollPtr &poll);
    // The scrape's text at `nowMs` (ms since the epoch).
    QByteArray text(qint64 nowMs, const MonitorStatus &status = {}) const;

private:
    struct Slot
    {
        QByteArray name;
        qint64 freshMs = 0; // how old a poll may be and still count
        SetPollPtr poll;    // the newest
    };
    std::vector<Slot> m_slots;
    mutable std::vector<qsizetype> m_lastSizes; // of each family's lines at the last scrape
};

} // namespace qdx
