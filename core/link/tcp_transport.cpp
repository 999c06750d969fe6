#include "core/link/tcp_transport.h"

#include "core/files/plain_file.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>

namespace qdx {

namespace {

enum ConnectEnd { Connected = 1, Failed, TimedOut, Closed };

} // namespace

PortStatus classifySocketError(QAbstractSocket::SocketError error, const QString &errorString)
{
    const QString words = PlainFile::systemWords(errorString);
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return {PortError::Refused, words};
    case QAbstractSocket::HostNotFoundError:
        return {PortError::UnknownHost, words};
    case QAbstractSocket::NetworkError:
        // No route to the host or to its network.
        return {PortError::Unreachable, words};
    case QAbstractSocket::SocketTimeoutError:
        return {PortError::ConnectTimeout, words};
    default:
        return {PortError::Unknown, words};
    }
}

TcpTransport::TcpTransport(QObject *parent)
    : Transport(parent)
{
    // A reply is a few hundred bytes; a peer that floods the connection is read
    // no faster than the link throws its bytes away.
    m_socket.setReadBufferSize(64 * 1024);
    connect(&m_socket, &QTcpSocket::readyRead, this, &TcpTransport::onReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &TcpTransport::onDisconnected);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &TcpTransport::onSocketError);
}

TcpTransport::~TcpTransport()
{
    m_open = false;
    if (m_connectLoop)
        m_connectLoop->exit(Closed);
}

PortStatus TcpTransport::open()
{
    close();
    m_framing = m_address.kind == PortAddress::Kind::ModbusTcp;
    m_failures = 0;
    m_attempts = 0;
    const PortStatus status = connectNow();
    if (status.error != PortError::None)
        return status;
    m_open = true;
    return {};
}

void TcpTransport::close()
{
    m_open = false;
    m_failures = 0;
    if (m_connectLoop)
        m_connectLoop->exit(Closed);
    m_socket.abort();
    m_framer.reset();
}

PortStatus TcpTransport::connectNow()
{
    // A connection started from within this one's wait (the port chosen anew)
    // takes the socket over; this one then leaves it alone.
    const quint64 attempt = ++m_attemptSerial;
    m_connecting = true;
    m_socket.abort();
    m_framer.reset();
    ++m_attempts;
    m_socket.connectToHost(m_address.host, m_address.port);
    int end = Failed;
    if (m_socket.state() == QAbstractSocket::ConnectedState) {
        end = Connected;
    } else if (m_socket.state() != QAbstractSocket::UnconnectedState) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(TimedOut); });
        const auto onConnected = connect(&m_socket, &QTcpSocket::connected, &loop, [&loop] { loop.exit(Connected); });
        m_connectLoop = &loop;
        timer.start(m_connectTimeoutMs);
        end = loop.exec();
        disconnect(onConnected);
        if (attempt != m_attemptSerial)
            return {PortError::Lost};
        m_connectLoop = nullptr;
    }
    m_connecting = false;
    switch (end) {
    case Connected:
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_lowWater = 1; // a new socket's
        updateLowWater();
        return {};
    case TimedOut: {
        m_socket.abort();
        PortStatus status(PortError::ConnectTimeout);
        status.waitedSeconds = m_connectTimeoutMs / 1000.0;
        return status;
    }
    case Closed:
        m_socket.abort();
        return {PortError::Lost};
    default:
        break;
    }
    const PortStatus status = classifySocketError(m_socket.error(), m_socket.errorString());
    m_socket.abort();
    return status;
}

PortStatus TcpTransport::prepare()
{
    if (!m_open)
        return {PortError::Lost};
    if (m_framer.lostTrack()) {
        // The last reply made no sense as Modbus TCP: start on a clean stream.
        m_connecting = true;
        m_socket.abort();
        m_connecting = false;
    }
    if (connected())
        return {};
    if (pauseLeftMs() > 0)
        return m_lastFailure;
    const PortStatus status = connectNow();
    if (!m_open)
        return {PortError::Lost}; // closed while it connected
    if (status.error == PortError::None) {
        m_failures = 0;
        return status;
    }
    ++m_failures;
    const int pause = std::min(kFirstPauseMs << std::min(m_failures - 1, 5), kLongestPauseMs);
    m_nextAttempt.setRemainingTime(pause);
    m_lastFailure = status;
    return status;
}

int TcpTransport::pauseLeftMs() const
{
    if (m_failures == 0)
        return 0;
    return int(std::max<qint64>(0, m_nextAttempt.remainingTime()));
}

bool TcpTransport::send(const Request &request, const QByteArray &frame)
{
    if (!connected())
        return false;
    const QByteArray bytes = m_framing ? m_framer.request(request) : frame;
    if (m_socket.write(bytes) != bytes.size())
        return false;
    m_socket.flush();
    return true;
}

void TcpTransport::onReadyRead()
{
    if (m_socket.bytesAvailable() > 0)
        handOn(m_socket.readAll());
}

void TcpTransport::drain()
{
    handOn(takeAll());
}

QByteArray TcpTransport::takeAll()
{
    QByteArray bytes = m_socket.bytesAvailable() > 0 ? m_socket.readAll() : QByteArray();
    if (!connected())
        return bytes;
    // Below the low-water mark the socket does not say it has bytes; take
    // them without waiting. An end of the connection stays for the socket to
    // notice.
    const int fd = int(m_socket.socketDescriptor());
    char chunk[1024];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n <= 0)
            break;
        bytes.append(chunk, n);
    }
    return bytes;
}

void TcpTransport::handOn(const QByteArray &bytes)
{
    if (!bytes.isEmpty()) {
        if (!m_framing) {
            Q_EMIT received(bytes);
        } else {
            const ModbusTcpFramer::Fed fed = m_framer.feed(bytes);
            if (!fed.stale.isEmpty())
                Q_EMIT discarded(fed.stale);
            if (!fed.reply.isEmpty())
                Q_EMIT received(fed.reply);
        }
    }
    // Only stale bytes, or a header without its body: the link said nothing new.
    if (m_framing)
        updateLowWater();
}

void TcpTransport::awaiting(int bytes)
{
    m_awaited = bytes;
    updateLowWater();
}

void TcpTransport::updateLowWater()
{
    // Modbus TCP's own header tells how much more a reply has; the serial
    // frames only the link can measure. Nothing awaited: wake for anything.
    int want = 1;
    if (m_awaited > 0)
        want = m_framing ? m_framer.bytesWanted() : m_awaited;
    want = std::clamp(want, 1, 1024);
    if (want == m_lowWater || !connected())
        return;
    if (::setsockopt(int(m_socket.socketDescriptor()), SOL_SOCKET, SO_RCVLOWAT, &want, sizeof want) == 0)
        m_lowWater = want;
}

qint64 TcpTransport::bytesAvailable() const
{
    return m_socket.bytesAvailable();
}

QByteArray TcpTransport::clearInput()
{
    const QByteArray stale = takeAll();
    if (m_framing) {
        // Whatever is still on its way belongs to a request nobody waits for.
        m_framer.forgetRequest();
        m_framer.feed(stale);
    }
    return stale;
}

QString TcpTransport::errorString() const
{
    return PlainFile::systemWords(m_socket.errorString());
}

void TcpTransport::onSocketError(QAbstractSocket::SocketError)
{
    if (m_connecting && m_connectLoop)
        m_connectLoop->exit(Failed);
    // A connection that fails after it was made ends in disconnected().
}

void TcpTransport::onDisconnected()
{
    if (m_connecting || !m_open)
        return;
    // What came before the end is still the reply's.
    drain();
    m_framer.forgetRequest();
    PortStatus status(PortError::Lost);
    if (m_socket.error() != QAbstractSocket::RemoteHostClosedError
        && m_socket.error() != QAbstractSocket::UnknownSocketError)
        status.detail = errorString();
    Q_EMIT lost(describeConnectFailure(m_address.text(), status));
}

} // namespace qdx
