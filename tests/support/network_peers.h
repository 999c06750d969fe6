#pragma once

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtGlobal>

#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qdx::test {

// A loopback port nobody listens on right now: a connection to it is refused.
// (Another program could take it meanwhile; on a test machine none does.)
inline quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// A loopback port whose connections are never completed: it listens with no
// room for a waiting connection and one connection fills that room, so the
// kernel drops every further attempt's handshake. Stands in for a gateway
// behind a network that swallows packets.
class StuckListener
{
public:
    StuckListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&addr), len) != 0
            || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
            m_port = 0;
    }
    ~StuckListener()
    {
        for (int fd : {m_filler, m_listener})
            if (fd >= 0)
                ::close(fd);
    }
    StuckListener(const StuckListener &) = delete;
    StuckListener &operator=(const StuckListener &) = delete;

    // 0 when it could not be set up.
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

// A TCP proxy on a loopback port in front of `target`, run by the test's own
// event loop: it passes traffic both ways until hold(), which stops it the way
// a network that goes quiet does (nothing passes, nothing is closed). resume()
// is the network back: the connections of before are gone (reset, what they
// held lost), and new ones pass again.
class TcpProxy
{
public:
    explicit TcpProxy(quint16 target)
        : m_target(target)
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            return;
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    }
    ~TcpProxy()
    {
        for (const Pair &p : std::as_const(m_pairs)) {
            for (QTcpSocket *s : {p.client.data(), p.upstream.data()}) {
                if (s)
                    s->abort();
            }
        }
    }
    TcpProxy(const TcpProxy &) = delete;
    TcpProxy &operator=(const TcpProxy &) = delete;

    quint16 port() const { return m_server.serverPort(); }
    // Connections passed on so far.
    int connections() const { return m_accepted; }

    void hold()
    {
        m_held = true;
        m_server.pauseAccepting();
    }
    void resume()
    {
        for (const Pair &p : std::as_const(m_pairs)) {
            for (QTcpSocket *s : {p.client.data(), p.upstream.data()}) {
                if (s)
                    s->abort();
            }
        }
        m_pairs.clear();
        m_held = false;
        m_server.resumeAccepting();
    }

private:
    struct Pair
    {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> upstream;
    };

    void accept()
    {
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            ++m_accepted;
            auto *upstream = new QTcpSocket(client);
            upstream->connectToHost(QHostAddress::LocalHost, m_target);
            const auto pass = [this](QTcpSocket *from, QTcpSocket *to) {
                if (!m_held && to->state() == QAbstractSocket::ConnectedState)
                    to->write(from->readAll());
            };
            QObject::connect(client, &QTcpSocket::readyRead, client, [=] { pass(client, upstream); });
            QObject::connect(upstream, &QTcpSocket::readyRead, upstream, [=] { pass(upstream, client); });
            QObject::connect(upstream, &QTcpSocket::connected, upstream, [=] { pass(client, upstream); });
            QObject::connect(client, &QTcpSocket::disconnected, client, [=, this] {
                if (!m_held)
                    upstream->disconnectFromHost();
            });
            QObject::connect(upstream, &QTcpSocket::disconnected, upstream, [=, this] {
                if (!m_held)
                    client->disconnectFromHost();
            });
            m_pairs << Pair{client, upstream};
        }
    }

    quint16 m_target;
    QTcpServer m_server;
    QList<Pair> m_pairs;
    bool m_held = false;
    int m_accepted = 0;
};

} // namespace qdx::test

