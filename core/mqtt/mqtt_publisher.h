#pragma once

#include "core/fleet/set_poll.h"
#include "core/mqtt/mqtt_settings.h"
#include "core/mqtt/set_messages.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace qdx {

// Hands the fleet's polls to an MQTT broker (libmosquitto). Each set has a
// connection of its own, so that the broker's last will of each sets that
// set's availability "offline" when the monitor dies. Each connection runs in
// a thread of its own; take() never waits for the broker: while a connection
// is down, slow or gone, the set keeps only the newest content of its retained
// topics (events of that time are dropped) and the connection is made again
// after a pause that grows from 1 to 60 seconds. Once it is back, every
// retained topic is published again.
//
// Nothing that comes from the broker is read: the connections subscribe to
// nothing.
class MqttPublisher : public QObject
{
    Q_OBJECT

public:
    // At most this many messages of one connection wait for the broker; more
    // are not handed to the library until the broker takes them.
    static constexpr int kMaxOutstanding = 64;

    MqttPublisher(const MqttSettings &settings, const QStringList &sets, QObject *parent = nullptr);
    ~MqttPublisher() override;

    // Starts the connections; false (with the reason) when the library refuses
    // the settings (a CA file it cannot read).
    bool start(QString *why);
    void take(const SetPoll &poll);
    // Publishes every set "offline" and closes the connections.
    void stop();

    // How many connections are up.
    int connected() const;

Q_SIGNALS:
    // A connection came up or went down; `why` says why it went.
    void connectionChanged(const QString &set, bool up, const QString &why);

private:
    class Client;
    MqttSettings m_settings;
    QStringList m_sets;
    std::vector<std::unique_ptr<Client>> m_clients;
};

} // namespace qdx
