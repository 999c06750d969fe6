#pragma once

#include "core/fleet/set_poll.h"
#include "core/mqtt/mqtt_settings.h"
#include "core/mqtt/set_messages.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

namespace qdx {

class MqttTls;

// Hands the fleet's polls to an MQTT broker (libmosquitto). Each set has a
// connection of its own, so that the broker's last will of each sets that
// set's availability "offline" when the monitor dies.
//
// Every connection runs on the thread's event loop: libmosquitto's socket is
// watched by socket notifiers and a timer keeps its keep-alive, so a broker
// that hangs holds up nothing, and nothing here waits. take() publishes at
// once where it can; while a connection is down, slow or gone, the set keeps
// only the newest content of its retained topics (events of that time are
// lost and counted as failed) and the connection is made again after a pause
// that grows from 1 to 60 seconds.
//
// Each connection is a new session of its own: whatever the library still
// held from a broken one is dropped with it, and the new one begins with the
// newest content of every retained topic. So after any reconnection the last
// value the broker keeps is the newest.
//
// Nothing that comes from the broker is read: the connections subscribe to
// nothing.
class MqttPublisher : public QObject
{
    Q_OBJECT

public:
    // At most this many messages of one connection wait for the broker's
    // acknowledgement; a retained topic that finds no room goes with its
    // newest content once there is.
    static constexpr int kMaxInFlight = 64;
    // How long a connection may take to be accepted by the broker.
    static constexpr int kConnectTimeoutMs = 10000;

    MqttPublisher(const MqttSettings &settings, const QStringList &sets, QObject *parent = nullptr);
    ~MqttPublisher() override;

    // Starts the connections; false (with the reason) when the TLS files
    // cannot be used.
    bool start(QString *why);
    void take(const SetPoll &poll);

    enum class Ending {
        Delivered, // every message so far acknowledged, then "offline"
        Quickly,   // "offline" where a connection is up; nothing else waited for
    };
    // Ends every connection, each after publishing "offline" where it is up;
    // finished() follows once all are closed, or at `deadlineMs` whatever is
    // still open. Nothing is published after it.
    void finish(Ending how, int deadlineMs);
    // After finished(): for each set whose messages did not all reach the
    // broker, "SET: why".
    QStringList undelivered() const;

    // How many connections are up.
    int connected() const;

    // What one set's connection did so far.
    struct SetStatus
    {
        bool connected = false;
        qint64 acknowledged = 0; // messages the broker took
        qint64 failed = 0;       // messages that never reached it
    };
    SetStatus status(int index) const;

Q_SIGNALS:
    // A connection came up or went down; `why` says why it went or why an
    // attempt failed (told again only when the reason changes).
    void connectionChanged(const QString &set, bool up, const QString &why);
    void finished();

private:
    class Client;
    void checkFinished();
    void tick();

    MqttSettings m_settings;
    QStringList m_sets;
    std::unique_ptr<MqttTls> m_tls;
    std::vector<std::unique_ptr<Client>> m_clients;
    QTimer m_tick;
    QTimer m_deadline;
    bool m_finishing = false;
    bool m_finished = false;
};

} // namespace qdx
