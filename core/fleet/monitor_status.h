#pragma once

#include <QList>
#include <QtGlobal>

namespace qdx {

// How the monitor's own outputs fare, as its metrics show it: each set's
// broker connection and messages, and the records standard output could not
// take. Filled by whoever runs the outputs; read at each scrape.
struct MonitorStatus
{
    struct SetOutputs
    {
        bool mqttConnected = false;
        qint64 mqttAcknowledged = 0; // messages the broker took
        qint64 mqttFailed = 0;       // messages that never reached it
    };

    bool mqtt = false;        // whether the monitor publishes to a broker
    QList<SetOutputs> sets;   // by the set's place in the fleet
    qint64 recordsDropped = 0; // records standard output had no room for
};

} // namespace qdx
