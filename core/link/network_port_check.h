#pragma once

#include "core/link/port_address.h"
#include "core/link/port_table.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace qdx {

// Finds out whether a network port's gateway takes connections, without
// holding up the event loop: start() connects, and finished() tells the state
// (None: reachable; Refused, Unreachable, UnknownHost, ConnectTimeout) once the
// connection is made, refused or timed out. The connection is closed again at
// once; nothing is sent. A check can be started again; starting one while
// another runs abandons the earlier one, which then never finishes.
class NetworkPortCheck : public QObject
{
    Q_OBJECT

public:
    explicit NetworkPortCheck(QObject *parent = nullptr);

    void start(const PortAddress &address, int timeoutMs);
    bool running() const { return m_running; }
    PortAddress address() const { return m_address; }

Q_SIGNALS:
    void finished(const qdx::PortStatus &status);

private:
    void finish(const PortStatus &status);

    QTcpSocket m_socket;
    QTimer m_timer;
    PortAddress m_address;
    int m_timeoutMs = 0;
    bool m_running = false;
};

// Checks every network port of `ports` at once and waits, in a nested event
// loop, until each has its state (at most about `timeoutMs`). For qdxctl and
// tests; the window uses NetworkPortCheck.
QMap<QString, PortStatus> checkNetworkPorts(const QStringList &ports, int timeoutMs);

} // namespace qdx
