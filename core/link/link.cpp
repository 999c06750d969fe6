#include "core/link/link.h"

#include "core/link/frame.h"
#include "core/link/link_messages.h"
#include "core/link/link_observer.h"
#include "core/messages/message.h"

#include <QEventLoop>
#include <QScopeGuard>

#include <climits>
#include <utility>

#include <cmath>

namespace qdx {

Link::Link(QObject *parent)
    : QObject(parent)
{
    m_responseTimer.setSingleShot(true);
    m_responseTimer.setTimerType(Qt::PreciseTimer);
    m_responseTimer.setObjectName(QStringLiteral("Rxd_Timer"));
    connect(&m_responseTimer, &QTimer::timeout, this, [this] {
        TimedOut = -1;
        if (m_loop) {
            // What a transport held back below its mark (a short reply) still
            // tells the story: let it in before the wait ends.
            m_transport->drain();
            if (!m_collecting && m_transport->heldBack() > 0) {
                m_collecting = true;
                m_transport->awaiting(0);
                m_responseTimer.start(kCollectMs);
                return;
            }
        }
        if (m_loop && m_observer)
            m_observer->timedOut();
        if (m_loop)
            m_loop->exit(int(WaitEnd::Timeout));
    });
    for (Transport *t : {static_cast<Transport *>(&m_serial), static_cast<Transport *>(&m_tcp)}) {
        connect(t, &Transport::received, this, [this, t](const QByteArray &chunk) {
            if (t == m_transport)
                onReceived(chunk);
        });
        connect(t, &Transport::discarded, this, [this, t](const QByteArray &bytes) {
            if (t == m_transport)
                onDiscarded(bytes);
        });
        connect(t, &Transport::lost, this, [this, t](const QString &reason) {
            if (t == m_transport)
                onTransportLost(reason);
        });
    }
    m_tcp.setConnectTimeoutMs(int(std::lround(m_connectTimeoutSeconds * 1000)));
}

Link::~Link()
{
    if (m_loop)
        m_loop->exit(int(WaitEnd::PortLost));
}

PortStatus Link::open(const QString &device)
{
    close();
    QString why;
    const auto address = PortAddress::parse(device, &why);
    if (!address)
        return {PortError::BadAddress, why};
    m_transport = address->isNetwork() ? static_cast<Transport *>(&m_tcp) : static_cast<Transport *>(&m_serial);
    if (address->isNetwork())
        m_tcp.setAddress(*address);
    else
        m_serial.setDevice(device);
    const PortStatus status = m_transport->open();
    if (status.error != PortError::None)
        return status;
    m_address = *address;
    m_device = device;
    m_portLost = false;
    m_connectionLost = false;
    m_severalEchoes = false;
    m_broadcastEcho.clear();
    m_afterBroadcast.clear();
    discardInput();
    if (m_observer)
        m_observer->portOpened(device);
    return {};
}

void Link::close()
{
    m_serial.close();
    m_tcp.close();
    m_device.clear();
    m_address = {};
    if (m_loop)
        m_loop->exit(int(WaitEnd::PortLost));
}

bool Link::isOpen() const
{
    return m_transport->isOpen();
}

void Link::setTimeoutSeconds(double seconds)
{
    if (std::isfinite(seconds) && seconds > 0)
        m_timeoutSeconds = seconds;
}

int Link::timeoutMs() const
{
    return int(std::lround(m_timeoutSeconds * 1000.0));
}

void Link::setConnectTimeoutSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return;
    m_connectTimeoutSeconds = seconds;
    m_tcp.setConnectTimeoutMs(int(std::lround(seconds * 1000.0)));
}

void Link::discardInput()
{
    const QByteArray stale = m_transport->clearInput();
    if (m_observer && !stale.isEmpty())
        m_observer->bytesReceived(stale, false);
    checkForSecondEcho(stale);
    m_rx.clear();
    m_beyondReply.clear();
    m_overflow = false;
}

void Link::checkForSecondEcho(const QByteArray &stray)
{
    if (m_broadcastEcho.isEmpty() || stray.isEmpty())
        return;
    // Enough to hold one more echo and what came around it; no more.
    m_afterBroadcast.append(stray);
    if (m_afterBroadcast.size() > 4 * m_broadcastEcho.size())
        m_afterBroadcast.remove(0, m_afterBroadcast.size() - 4 * m_broadcastEcho.size());
    if (m_afterBroadcast.contains(m_broadcastEcho))
        m_severalEchoes = true;
}

bool Link::sendFrame(const Request &request, const QByteArray &frame)
{
    if (!m_transport->isOpen())
        return false;
    m_responseTimer.stop();
    discardInput();
    if (!m_transport->send(request, frame))
        return false;
    if (m_observer)
        m_observer->frameSent(frame);
    return true;
}

void Link::onReceived(const QByteArray &chunk)
{
    if (m_observer)
        m_observer->bytesReceived(chunk, m_busy && m_expected > 0);
    if (!m_busy || m_expected <= 0) {
        // Nobody waits: the next request discards whatever came in between.
        m_discarded += chunk.size();
        checkForSecondEcho(chunk);
        return;
    }
    m_received += chunk.size();
    // The rest of a second echo of the last write to slave 0 may come now,
    // ahead of this request's reply.
    checkForSecondEcho(chunk);
    if (m_severalEchoes && m_loop && m_request.function == WriteSingleRegister && m_request.address == 0) {
        m_loop->exit(int(WaitEnd::Count));
        return;
    }
    const int room = m_expected - int(m_rx.size());
    if (chunk.size() > room) {
        // More than the expected reply: the reply has the wrong length. Keep
        // nothing beyond it but its first bytes, which may be a second echo.
        m_rx.append(chunk.first(qMax(room, 0)));
        const QByteArray beyond = chunk.sliced(qMax(room, 0));
        m_beyondReply.append(beyond.first(qMin<qsizetype>(beyond.size(), 16 - m_beyondReply.size())));
        m_discarded += chunk.size() - qMax(room, 0);
        m_overflow = true;
    } else {
        m_rx.append(chunk);
    }
    if (!m_loop)
        return;
    if (isSecondEcho())
        m_loop->exit(int(WaitEnd::Count)); // the verdict is in: nothing more to wait for
    else if (m_rx.size() == m_expected && !m_overflow)
        m_loop->exit(int(WaitEnd::Count));
    else if (isExceptionReply(m_request, m_rx))
        m_loop->exit(int(WaitEnd::Exception)); // nothing else will come
    else
        awaitNextDecision();
}

bool Link::isSecondEcho() const
{
    if (m_request.function != WriteSingleRegister || m_request.address != 0 || !m_overflow)
        return false;
    const QByteArray echo = m_request.frame();
    const qsizetype compared = qMin(m_beyondReply.size(), echo.size());
    return m_rx == echo && compared >= 2 && m_beyondReply.first(compared) == echo.first(compared);
}

QString Link::broadcastRefusal() const
{
    if (m_severalEchoes)
        return LineWrites::severalEchoes();
    if (m_writes.modules.size() > 1)
        return m_writes.refusal(portName(), 0);
    return QString();
}

void Link::awaitNextDecision()
{
    // The next point where the reply may be decided: where a refusal would
    // end, then the reply's own end.
    const int have = int(m_rx.size());
    const int next = have < kExceptionReplyLength && m_expected > kExceptionReplyLength ? kExceptionReplyLength
                                                                                          : m_expected;
    m_transport->awaiting(qMax(next - have, 1));
}

void Link::onDiscarded(const QByteArray &bytes)
{
    // A reply to an earlier request: it never counts for this one.
    if (m_observer)
        m_observer->bytesReceived(bytes, false);
    m_discarded += bytes.size();
}

void Link::onTransportLost(const QString &reason)
{
    m_lostReason = reason;
    if (m_transport->isOpen()) {
        // A gateway's connection: made again before the next transaction.
        m_connectionLost = true;
        if (m_loop)
            m_loop->exit(int(WaitEnd::PortLost));
        Q_EMIT connectionLost(reason);
        return;
    }
    m_portLost = true;
    if (m_loop)
        m_loop->exit(int(WaitEnd::PortLost));
    Q_EMIT portLost(reason);
}

QString Link::connectFailure(const PortStatus &status) const
{
    QString text = describeConnectFailure(m_address.text(), status);
    if (const int pause = m_tcp.pauseLeftMs(); pause > 0 && isConnectFailure(status.error))
        text = LinkMessages::nextConnectAttempt(text, (pause + 999) / 1000);
    return text;
}

bool Link::prepareTransport()
{
    if (!m_transport->isOpen()) {
        setFailure(LinkMessages::portClosed());
        return false;
    }
    const PortStatus status = m_transport->prepare();
    if (status.error == PortError::None) {
        m_connectionLost = false;
        return true;
    }
    setFailure(m_transport->isOpen() ? connectFailure(status) : LinkMessages::portClosed());
    return false;
}

Link::WaitEnd Link::waitFor(int count)
{
    m_expected = count;
    m_collecting = false;
    TimedOut = 0;
    m_responseTimer.start(timeoutMs());
    // Bytes may have arrived while the frame was being written.
    m_transport->drain();
    if (m_rx.size() == count && !m_overflow) {
        m_expected = 0;
        return WaitEnd::Count;
    }
    if (isExceptionReply(m_request, m_rx)) {
        m_expected = 0;
        return WaitEnd::Exception;
    }
    awaitNextDecision();
    QEventLoop loop;
    m_loop = &loop;
    const int end = loop.exec(QEventLoop::AllEvents);
    m_loop = nullptr;
    m_transport->awaiting(0);
    m_expected = 0;
    switch (WaitEnd(end)) {
    case WaitEnd::Count:
    case WaitEnd::Timeout:
    case WaitEnd::Exception:
        return WaitEnd(end);
    case WaitEnd::PortLost:
        break;
    }
    // Anything else ended the loop (the port went, the application is quitting).
    return WaitEnd::PortLost;
}

QByteArray Link::requestFrame(quint8 address, quint8 function, qint16 start, quint16 countOrValue)
{
    // The link's own register holds the request's code, as the frame carries it.
    crc.reset();
    const QByteArray frame = Request{address, function, quint16(start), countOrValue}.frame();
    crc.add(QByteArrayView(frame).first(6));
    return frame;
}

void Link::setFailure(const QString &text, const ReplyCheck &reply)
{
    m_lastFailure = text;
    m_lastReply = reply;
}

ReplyCheck Link::verdict(const Request &request, int length) const
{
    if (m_overflow)
        return {ReplyFault::Long, ReplyField::None, int(qMin<qint64>(m_received, INT_MAX)), length, 0};
    return checkReply(request, m_rx, length);
}

bool Link::transact(const Request &request, int length)
{
    m_request = request;
    m_received = 0;
    m_writeStopped = false;
    const QByteArray frame = requestFrame(request.address, request.function, qint16(request.start),
                                          request.countOrValue);
    if (!prepareTransport())
        return false;
    const bool broadcastWrite = request.function == WriteSingleRegister && request.address == 0;
    if (broadcastWrite) {
        // A second controller's echo of the last write to slave 0 may have
        // come after it: it shows among the bytes that wait now.
        m_transport->drain();
        discardInput();
        if (const QString why = broadcastRefusal(); !why.isEmpty()) {
            setFailure(why);
            m_writeStopped = true;
            return false;
        }
        // The same write again (a retry): its own echo could not be told from
        // a second one of the last.
        if (frame == m_broadcastEcho) {
            m_broadcastEcho.clear();
            m_afterBroadcast.clear();
        }
    }
    if (!sendFrame(request, frame)) {
        setFailure(m_transport->isOpen() ? LinkMessages::notSent(m_transport->errorString())
                                         : LinkMessages::portClosed());
        return false;
    }
    const WaitEnd end = waitFor(length);
    const bool connectionClosed = end == WaitEnd::PortLost && m_connectionLost && m_transport->isOpen();
    if (end == WaitEnd::PortLost && !connectionClosed) {
        m_rx.clear();
        setFailure(m_portLost ? LinkMessages::portWentAway(m_lostReason) : LinkMessages::portClosed());
        return false;
    }
    if (connectionClosed) {
        // A whole reply that came before the connection closed still counts.
        const ReplyCheck partial = verdict(request, length);
        if (!partial.ok()) {
            setFailure(LinkMessages::connectionClosed(m_lostReason, m_rx.isEmpty() ? QString() : describeReply(partial)),
                       partial);
            m_rx.clear();
            return false;
        }
    }
    if (isSecondEcho() || (broadcastWrite && m_severalEchoes)) {
        // Every controller on the line took the value; the writer must stop.
        m_severalEchoes = true;
        m_responseTimer.stop();
        setFailure(LineWrites::severalEchoes());
        m_writeStopped = true;
        m_rx.clear();
        return false;
    }
    // The bytes decide, however the wait ended: a reply that is complete when
    // the timer fires still counts.
    const ReplyCheck check = verdict(request, length);
    if (check.ok()) {
        // The reply stays in m_rx for the caller.
        m_responseTimer.stop();
        setFailure(QString());
        if (broadcastWrite) {
            m_broadcastEcho = m_rx;
            m_afterBroadcast.clear();
        }
        return true;
    }
    m_rx.clear();
    if (check.fault == ReplyFault::Nothing && m_tcp.staleReplies() > 0 && isNetwork()) {
        setFailure(LinkMessages::onlyEarlierReplies(m_timeoutSeconds), check);
        return false;
    }
    setFailure(check.fault == ReplyFault::Nothing ? LinkMessages::noAnswer(m_timeoutSeconds)
               : check.fault == ReplyFault::Short ? LinkMessages::partialAnswer(describeReply(check), m_timeoutSeconds)
                                                   : describeReply(check),
               check);
    return false;
}

qint16 Link::Read(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, qint32 Byte_Count, quint8 ComCount)
{
    m_writeStopped = false;
    if (m_busy) {
        setFailure(LinkMessages::busy());
        return kFailure; // one transaction at a time
    }
    crc.reset();
    const auto count = encodeReadCount(Byte_Count);
    if (!count || Ats_Start_Addr < 0 || ComCount < 3) {
        discardInput();
        setFailure(LinkMessages::cannotEncode(Byte_Count));
        return kFailure;
    }

    m_busy = true;
    Q_EMIT transactionStarted();
    bool ok = false;
    auto done = qScopeGuard([&] {
        m_busy = false;
        Q_EMIT transactionFinished(ok);
    });

    ok = transact(Request{Ats_Addr, Ats_Func, quint16(Ats_Start_Addr), *count}, ComCount);
    if (!ok) {
        // A reply of the wrong length would stay in the port until the next
        // request discards it; a complete one that failed the check goes now.
        discardInput();
        m_buffer.clear();
        return kFailure;
    }
    m_buffer = std::exchange(m_rx, {});
    crc.reset();
    crc.add(QByteArrayView(m_buffer).first(ComCount - 2));
    return kSuccess;
}

qint16 Link::WriteConfig_Value(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, qint32 Byte_Count)
{
    m_writeAborted = false;
    m_writeStopped = false;
    if (m_busy) {
        setFailure(LinkMessages::busy());
        return kFailure;
    }
    for (;;) {
        crc.reset();
        const auto value = encodeWriteValue(Byte_Count);
        bool sendable = value.has_value() && Ats_Start_Addr >= 0 && isOpen();
        bool ok = false;
        if (sendable) {
            m_busy = true;
            Q_EMIT transactionStarted();
            ok = transact(Request{Ats_Addr, Ats_Func, quint16(Ats_Start_Addr), *value}, 8);
            discardInput();
            m_busy = false;
            Q_EMIT transactionFinished(ok);
        } else {
            setFailure(isOpen() ? LinkMessages::cannotEncode(Byte_Count) : LinkMessages::portClosed());
        }
        if (ok)
            return kSuccess;
        if (!m_presenter || m_writeStopped)
            return kFailure;
        const MsgAnswer answer = m_presenter->show(LinkMessages::writeFailure());
        if (answer != MsgAnswer::Retry)
            return kFailure;
        if (!sendable) {
            // Retrying cannot send what could not be sent the first time.
            m_writeAborted = true;
            return kFailure;
        }
    }
}

qint16 Link::WriteCalibrate_Value(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, qint32 Byte_Count)
{
    return writeOnce(Ats_Addr, Ats_Func, Ats_Start_Addr, Byte_Count);
}

qint16 Link::writeOnce(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, qint32 Byte_Count)
{
    m_writeStopped = false;
    if (m_busy) {
        setFailure(LinkMessages::busy());
        return kFailure;
    }
    crc.reset();
    const auto value = encodeWriteValue(Byte_Count);
    if (!value || Ats_Start_Addr < 0 || !isOpen()) {
        setFailure(isOpen() ? LinkMessages::cannotEncode(Byte_Count) : LinkMessages::portClosed());
        return kFailure;
    }
    m_busy = true;
    Q_EMIT transactionStarted();
    const bool ok = transact(Request{Ats_Addr, Ats_Func, quint16(Ats_Start_Addr), *value}, 8);
    discardInput();
    m_busy = false;
    Q_EMIT transactionFinished(ok);
    return ok ? kSuccess : kFailure;
}

qint16 Link::TypeCom_Normal(quint8 moduleAddress)
{
    if (Read(moduleAddress, ReadHoldingRegisters, 151, 1, 7) != kSuccess)
        return kFailure;
    m_moduleTypeCode = quint8(m_buffer[4]);
    return kSuccess;
}

} // namespace qdx
