/*
 * Serves a controller over TCP. A QTcpServer subclass passes each accepted socket descriptor to
 * onConnection(), which either attaches it as the one client's stream or closes it at once. Every
 * way a client ends (the base's streamEnded() and hangUp() hooks, close(), or a direct call) goes
 * through dropClient(), which detaches the stream, closes the socket and emits clientGone with the
 * peer's name; after that the listener can take the next client. The framing is set once, in the
 * constructor. parseListenAddress() turns the command line's --listen text into a host and port.
 */
#include "sim/lib/tcp_server.h"

#include <QTcpServer>

#include <utility>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qdx::sim {

// Hands each accepted connection over as its descriptor.
class TcpServer::Listener : public QTcpServer
{
public:
    // The owner is the QObject parent, so the listener is deleted together with the TcpServer.
    explicit Listener(TcpServer *owner)
        : QTcpServer(owner)
        , m_owner(owner)
    {}

protected:
    // Overriding this keeps QTcpServer from wrapping the connection in a socket object; the bare
    // descriptor goes to the owner, which closes it from then on.
    void incomingConnection(qintptr descriptor) override { m_owner->onConnection(descriptor); }

private:
    TcpServer *m_owner;
};

namespace {

// The connected peer as "host:port", with an IPv6 host in brackets; "?" when getpeername fails.
QString peerOf(int fd)
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        return QStringLiteral("?");
    QHostAddress host(reinterpret_cast<sockaddr *>(&addr));
    // The port is read by address family; any family other than IPv4 or IPv6 leaves it 0.
    quint16 port = 0;
    if (addr.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<sockaddr_in *>(&addr)->sin_port);
    else if (addr.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<sockaddr_in6 *>(&addr)->sin6_port);
    const QString text = host.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(host.toString())
                                                                            : host.toString();
    return QStringLiteral("%1:%2").arg(text).arg(port);
}

} // namespace

TcpServer::TcpServer(Controller *controller, Framing framing, QObject *parent)
    : LineServer(controller, parent)
    , m_listener(new Listener(this))
{
    // The base starts in Rtu; the framing is set here, before the listener can hand over a
    // connection.
    setFraming(framing);
}

TcpServer::~TcpServer()
{
    close();
}

bool TcpServer::listen(const QHostAddress &host, quint16 port, QString *error)
{
    // With port 0 the system picks a free port, which port() then reports.
    if (m_listener->listen(host, port))
        return true;
    if (error)
        *error = QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(host.toString())
                     .arg(port)
                     .arg(m_listener->errorString());
    return false;
}

bool TcpServer::isListening() const
{
    return m_listener->isListening();
}

QHostAddress TcpServer::address() const
{
    return m_listener->serverAddress();
}

quint16 TcpServer::port() const
{
    return m_listener->serverPort();
}

QString TcpServer::portName() const
{
    const QHostAddress host = address();
    const QString hostText = host.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(host.toString())
                                                                                : host.toString();
    return QStringLiteral("%1://%2:%3")
        .arg(framing() == Framing::ModbusTcp ? QStringLiteral("modbus-tcp") : QStringLiteral("rtu-tcp"), hostText)
        .arg(port());
}

void TcpServer::onConnection(qintptr descriptor)
{
    const int fd = int(descriptor);
    // The peer's name is read first, so a refused connection can still be named after its socket
    // is closed.
    const QString peer = peerOf(fd);
    if (hasClient()) {
        // One client at a time: the second hears nothing and is let go.
        ::close(fd);
        Q_EMIT clientRefused(peer);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    // m_client is set before attachStream(), so hasClient() is already true for anything the
    // stream does next.
    m_client = fd;
    m_peer = peer;
    attachStream(fd);
    Q_EMIT clientConnected(peer);
}

void TcpServer::dropClient()
{
    if (!hasClient())
        return;
    // Detaching first means no notifier still watches the socket when it is closed.
    detachStream();
    ::close(m_client);
    m_client = -1;
    // std::exchange clears the stored peer and hands its old value to the signal.
    Q_EMIT clientGone(std::exchange(m_peer, {}));
}

// End of file or a failed read from the client drops it; the listener keeps listening.
void TcpServer::streamEnded()
{
    dropClient();
}

// The hang-up fault closes the connection through the same path as any other drop.
void TcpServer::hangUp()
{
    dropClient();
}

void TcpServer::close()
{
    // The client goes first, then the listener, so no new connection can arrive in between.
    dropClient();
    m_listener->close();
}

bool parseListenAddress(const QString &text, QHostAddress *host, quint16 *port, QString *why)
{
    QString hostText;
    QString portText = text.trimmed();
    // The last colon splits host from port, so a bracketed IPv6 host with its own colons still
    // splits right.
    const qsizetype colon = portText.lastIndexOf(u':');
    if (colon >= 0) {
        hostText = portText.left(colon);
        portText = portText.mid(colon + 1);
        if (hostText.startsWith(u'[') && hostText.endsWith(u']')) {
            hostText = hostText.mid(1, hostText.size() - 2);
        } else if (hostText.contains(u':')) {
            *why = QStringLiteral("--listen: write an IPv6 address in brackets, [::1]:PORT, not '%1'").arg(text);
            return false;
        }
    }
    bool ok = false;
    const uint number = portText.toUInt(&ok);
    if (!ok || number > 65535) {
        *why = QStringLiteral("--listen takes [HOST:]PORT, PORT 0 to 65535 (0: any free port), not '%1'").arg(text);
        return false;
    }
    // Without a colon there is only a port, and the host is the IPv4 loopback.
    if (colon < 0) {
        *host = QHostAddress(QHostAddress::LocalHost);
    } else if (hostText.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        *host = QHostAddress(QHostAddress::LocalHost);
    } else if (!host->setAddress(hostText)) {
        *why = QStringLiteral("--listen: '%1' is no IP address (write 127.0.0.1, [::1] or localhost)").arg(hostText);
        return false;
    }
    *port = quint16(number);
    return true;
}

} // namespace qdx::sim
