#pragma once

#include "sim/lib/line_server.h"

#include <QHostAddress>
#include <QString>

class QTcpServer;

namespace qdx::sim {

// A Controller behind a simulated gateway: a TCP port on which it is served in
// RTU framing (the serial frames as a transparent gateway such as ser2net
// passes them) or in Modbus TCP framing. One client at a time, as ser2net does
// by default: a second connection is accepted and closed at once, without a
// byte, while the first one lasts. When the client goes, the next may come.
class TcpServer : public LineServer
{
    Q_OBJECT

public:
    TcpServer(Controller *controller, Framing framing, QObject *parent = nullptr);
    ~TcpServer() override;

    // Listens on `host`:`port`; port 0 takes a free one.
    bool listen(const QHostAddress &host, quint16 port, QString *error = nullptr);
    bool isListening() const;
    QHostAddress address() const;
    quint16 port() const;
    // The port as a client names it: "rtu-tcp://127.0.0.1:40123",
    // "modbus-tcp://127.0.0.1:40123".
    QString portName() const;

    bool hasClient() const { return m_client >= 0; }
    // Closes the client's connection, as a gateway that restarts would.
    void dropClient();
    // Stops listening and drops the client.
    void close();

Q_SIGNALS:
    // `peer` is "127.0.0.1:54321".
    void clientConnected(const QString &peer);
    void clientGone(const QString &peer);
    void clientRefused(const QString &peer);

protected:
    void streamEnded() override;
    void hangUp() override;

private:
    void onConnection(qintptr descriptor);

    class Listener;
    Listener *m_listener = nullptr;
    int m_client = -1;
    QString m_peer;
};

// Reads "[HOST:]PORT" as qdxsim's --listen takes it: HOST an IPv4 address, a
// bracketed IPv6 address or "localhost", the loopback (127.0.0.1) when left
// out; PORT 0 to 65535. False, with the reason in *why, when it is not that.
bool parseListenAddress(const QString &text, QHostAddress *host, quint16 *port, QString *why);

} // namespace qdx::sim
