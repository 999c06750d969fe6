#pragma once

#include "core/link/modbus_tcp_framer.h"
#include "core/link/port_address.h"
#include "core/link/transport.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

class QEventLoop;

namespace qdx {

// Why a connection could not be made, from the socket's error.
PortStatus classifySocketError(QAbstractSocket::SocketError error, const QString &errorString);

// A TCP connection to a gateway: rtu-tcp (the serial frames as they are) or
// modbus-tcp (ModbusTcpFramer). Connecting is not answering: a connection is
// waited for at most the connect time-out, and a refusal or a missing route is
// told at once. A connection that drops is opened again before the next
// request; while attempts keep failing, each waits longer after the last one
// (1 s, 2 s, 4 s ... up to 30 s), and requests in between fail at once with
// the last attempt's reason.
//
// A gateway at the serial line's speed passes a reply on in small pieces, often
// a byte per segment. The socket's receive low-water mark makes the system wake
// the transport only when enough has come for the link to decide something
// (awaiting()), instead of once per byte; a connection that closes still wakes
// it at once, and drain() collects what is held back.
class TcpTransport : public Transport
{
    Q_OBJECT

public:
    static constexpr int kFirstPauseMs = 1000;
    static constexpr int kLongestPauseMs = 30000;

    explicit TcpTransport(QObject *parent = nullptr);
    ~TcpTransport() override;

    void setAddress(const PortAddress &address) { m_address = address; }
    const PortAddress &address() const { return m_address; }
    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }

    PortStatus open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    PortStatus prepare() override;
    bool send(const Request &request, const QByteArray &frame) override;
    void drain() override;
    void awaiting(int bytes) override;
    qint64 bytesAvailable() const override;
    QByteArray clearInput() override;
    QString errorString() const override;

    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // Milliseconds until the next attempt to connect may be made; 0 when one may
    // be made now.
    int pauseLeftMs() const;
    // Connection attempts made since open(), the first one included.
    int attempts() const { return m_attempts; }
    // Replies to earlier requests thrown away since the last request was sent.
    int staleReplies() const { return m_framing ? m_framer.staleReplies() : 0; }

    // The fewest bytes the system gathers before it wakes the transport.
    int lowWater() const { return m_lowWater; }

private:
    PortStatus connectNow();
    void onReadyRead();
    void handOn(const QByteArray &bytes);
    // Reads what the socket holds, also bytes the system holds back below
    // the low-water mark.
    QByteArray takeAll();
    void updateLowWater();
    void onDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);

    QTcpSocket m_socket;
    PortAddress m_address;
    bool m_framing = false; // Modbus TCP
    ModbusTcpFramer m_framer;
    int m_connectTimeoutMs = 3000;
    bool m_open = false;
    bool m_connecting = false;
    QEventLoop *m_connectLoop = nullptr;
    int m_failures = 0;
    QDeadlineTimer m_nextAttempt;
    PortStatus m_lastFailure;
    int m_attempts = 0;
    quint64 m_attemptSerial = 0;
    int m_awaited = 0;  // what the link last said it awaits; 0: nothing
    int m_lowWater = 1; // the socket's receive low-water mark
};

} // namespace qdx
