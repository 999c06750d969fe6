/*
 * Checks whether TCP gateways take connections. Each NetworkPortCheck races a single-shot timer
 * against a socket connect. Whichever comes first (timeout, connected or socket error) calls
 * finish, which stops the other and emits finished once. checkNetworkPorts runs one check per
 * network port side by side and spins a local event loop until each has reported.
 */
#include "core/link/network_port_check.h"

#include "core/link/tcp_transport.h"

#include <QEventLoop>
#include <QPointer>

#include <memory>
#include <vector>

namespace qdx {

NetworkPortCheck::NetworkPortCheck(QObject *parent)
    : QObject(parent)
{
    // One shot per start: a timeout of 2500 ms fires once and reports waitedSeconds 2.5.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        PortStatus status(PortError::ConnectTimeout);
        status.waitedSeconds = m_timeoutMs / 1000.0;
        finish(status);
    });
    connect(&m_socket, &QTcpSocket::connected, this, [this] { finish({}); });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // Socket errors that come while no check runs are dropped here, before they reach the
        // classifier.
        if (m_running)
            finish(classifySocketError(error, m_socket.errorString()));
    });
}

void NetworkPortCheck::start(const PortAddress &address, int timeoutMs)
{
    m_timer.stop();
    // m_running is cleared before abort, so any signal the abort of an earlier connection raises
    // finds no running check and goes nowhere.
    m_running = false;
    m_socket.abort();
    m_address = address;
    m_timeoutMs = timeoutMs;
    m_running = true;
    m_timer.start(timeoutMs);
    m_socket.connectToHost(address.host, address.port);
}

void NetworkPortCheck::finish(const PortStatus &status)
{
    // Only the first outcome counts; whatever the timer or socket reports after it is ignored.
    if (!m_running)
        return;
    m_running = false;
    m_timer.stop();
    m_socket.abort();
    Q_EMIT finished(status);
}

QMap<QString, PortStatus> checkNetworkPorts(const QStringList &ports, int timeoutMs)
{
    QMap<QString, PortStatus> states;
    std::vector<std::unique_ptr<NetworkPortCheck>> checks;
    QEventLoop loop;
    int running = 0;
    for (const QString &port : ports) {
        QString why;
        const auto address = PortAddress::parse(port, &why);
        // A name that fails to parse gets BadAddress with the parser's reason and starts no check;
        // serial ports get no entry in the result at all.
        if (!address) {
            states.insert(port, {PortError::BadAddress, why});
            continue;
        }
        if (!address->isNetwork())
            continue;
        auto check = std::make_unique<NetworkPortCheck>();
        ++running;
        // The lambda holds references to states, running and loop, which live until return; the
        // unique_ptrs in checks keep each check alive as long.
        QObject::connect(check.get(), &NetworkPortCheck::finished, &loop, [&, port](const PortStatus &status) {
            states.insert(port, status);
            if (--running == 0)
                loop.quit();
        });
        check->start(*address, timeoutMs);
        checks.push_back(std::move(check));
    }
    if (running > 0)
        loop.exec();
    return states;
}

} // namespace qdx
