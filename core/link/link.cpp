#include "core/link/link.h"

#include "core/link/frame.h"
#include "core/link/link_messages.h"
#include "core/messages/message.h"

#include <QEventLoop>
#include <QScopeGuard>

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
        if (m_loop)
            m_loop->exit(int(WaitEnd::Timeout));
    });
    connect(&m_port, &QSerialPort::readyRead, this, &Link::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &Link::onPortError);
}

Link::~Link()
{
    if (m_loop)
        m_loop->exit(int(WaitEnd::PortLost));
}

PortStatus Link::open(const QString &device)
{
    close();
    PortStatus status = checkDevice(device);
    if (status.error != PortError::None)
        return status;
    m_port.setPortName(device);
    if (!m_port.open(QIODevice::ReadWrite))
        return classifyOpenFailure(device, m_port.error(), m_port.errorString());
    // 9600,n,8,2
    const bool settingsOk = m_port.setBaudRate(QSerialPort::Baud9600)
                            && m_port.setDataBits(QSerialPort::Data8)
                            && m_port.setParity(QSerialPort::NoParity)
                            && m_port.setStopBits(QSerialPort::TwoStop)
                            && m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!settingsOk) {
        const QString why = m_port.errorString();
        m_port.close();
        return {PortError::NotSerial, why};
    }
    // A reply is at most a few hundred bytes; anything beyond is thrown away as it
    // arrives, so memory never grows with what the line sends.
    m_port.setReadBufferSize(4096);
    m_device = device;
    m_portLost = false;
    discardInput();
    return {};
}

void Link::close()
{
    if (m_port.isOpen())
        m_port.close();
    m_device.clear();
    if (m_loop)
        m_loop->exit(int(WaitEnd::PortLost));
}

bool Link::isOpen() const
{
    return m_port.isOpen();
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

void Link::discardInput()
{
    if (m_port.isOpen()) {
        m_port.clear(QSerialPort::Input);
        m_port.readAll();
    }
    m_rx.clear();
    m_overflow = false;
}

bool Link::sendFrame(const QByteArray &frame)
{
    if (!m_port.isOpen())
        return false;
    m_responseTimer.stop();
    discardInput();
    if (m_port.write(frame) != frame.size())
        return false;
    m_port.flush();
    return true;
}

void Link::onReadyRead()
{
    const QByteArray chunk = m_port.readAll();
    if (!m_busy || m_expected <= 0) {
        // Nobody waits: the next request discards whatever came in between.
        m_discarded += chunk.size();
        return;
    }
    const int room = m_expected - int(m_rx.size());
    if (chunk.size() > room) {
        // More than the expected reply: the reply has the wrong length. Keep
        // nothing beyond it.
        m_rx.append(chunk.first(qMax(room, 0)));
        m_discarded += chunk.size() - qMax(room, 0);
        m_overflow = true;
        return;
    }
    m_rx.append(chunk);
    if (m_rx.size() == m_expected && !m_overflow && m_loop)
        m_loop->exit(int(WaitEnd::Count));
}

void Link::onPortError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    if (error == QSerialPort::ResourceError || error == QSerialPort::DeviceNotFoundError
        || error == QSerialPort::PermissionError) {
        if (!m_port.isOpen())
            return;
        const QString reason = m_port.errorString();
        m_portLost = true;
        m_port.close();
        if (m_loop)
            m_loop->exit(int(WaitEnd::PortLost));
        Q_EMIT portLost(reason);
    }
}

Link::WaitEnd Link::waitFor(int count)
{
    m_expected = count;
    TimedOut = 0;
    m_responseTimer.start(timeoutMs());
    // Bytes may have arrived while the frame was being written.
    if (m_port.bytesAvailable() > 0)
        onReadyRead();
    if (m_rx.size() == count && !m_overflow) {
        m_expected = 0;
        return WaitEnd::Count;
    }
    QEventLoop loop;
    m_loop = &loop;
    const int end = loop.exec(QEventLoop::AllEvents);
    m_loop = nullptr;
    m_expected = 0;
    // Anything else ended the loop (the application is quitting): no reply.
    if (end == int(WaitEnd::Count) && m_rx.size() == count && !m_overflow)
        return WaitEnd::Count;
    return end == int(WaitEnd::Timeout) ? WaitEnd::Timeout : WaitEnd::PortLost;
}

QByteArray Link::requestFrame(quint8 address, quint8 function, qint16 start, quint16 countOrValue)
{
    // The link's own register holds the request's code, as the frame carries it.
    crc.reset();
    const QByteArray frame = Request{address, function, quint16(start), countOrValue}.frame();
    crc.add(QByteArrayView(frame).first(6));
    return frame;
}

qint16 Link::Read(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, qint32 Byte_Count, quint8 ComCount)
{
    if (m_busy)
        return kFailure; // one transaction at a time
    crc.reset();
    const auto count = encodeReadCount(Byte_Count);
    if (!count || Ats_Start_Addr < 0 || ComCount < 3) {
        discardInput();
        return kFailure;
    }
    const QByteArray frame = requestFrame(Ats_Addr, Ats_Func, Ats_Start_Addr, *count);

    m_busy = true;
    Q_EMIT transactionStarted();
    bool ok = false;
    auto done = qScopeGuard([&] {
        m_busy = false;
        Q_EMIT transactionFinished(ok);
    });

    if (!sendFrame(frame)) {
        discardInput();
        return kFailure;
    }
    const WaitEnd end = waitFor(ComCount);
    if (end != WaitEnd::Count || m_rx.size() != ComCount || m_overflow) {
        // A wrong-length reply stays in the port until the next request discards
        // it; what we collected ourselves goes now.
        m_rx.clear();
        return kFailure;
    }
    m_responseTimer.stop();
    m_buffer = m_rx;
    m_rx.clear();
    crc.reset();
    crc.add(QByteArrayView(m_buffer).first(ComCount - 2));
    if (crc.VH == quint8(m_buffer[ComCount - 1]) && crc.VL == quint8(m_buffer[ComCount - 2])) {
        ok = true;
        return kSuccess;
    }
    m_buffer.clear();
    discardInput();
    return kFailure;
}

qint16 Link::WriteConfig_Value(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, qint32 Byte_Count)
{
    m_writeAborted = false;
    if (m_busy)
        return kFailure;
    for (;;) {
        crc.reset();
        const auto value = encodeWriteValue(Byte_Count);
        bool sendable = value.has_value() && Ats_Start_Addr >= 0 && m_port.isOpen();
        bool ok = false;
        if (sendable) {
            const QByteArray frame = requestFrame(Ats_Addr, Ats_Func, Ats_Start_Addr, *value);
            m_busy = true;
            Q_EMIT transactionStarted();
            if (sendFrame(frame)) {
                const WaitEnd end = waitFor(8);
                ok = end == WaitEnd::Count;
                if (ok)
                    m_responseTimer.stop();
            } else {
                sendable = false;
            }
            discardInput();
            m_busy = false;
            Q_EMIT transactionFinished(ok);
        }
        if (ok)
            return kSuccess;
        if (!m_presenter)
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
    if (m_busy)
        return kFailure;
    crc.reset();
    const auto value = encodeWriteValue(Byte_Count);
    if (!value || Ats_Start_Addr < 0 || !m_port.isOpen())
        return kFailure;
    const QByteArray frame = requestFrame(Ats_Addr, Ats_Func, Ats_Start_Addr, *value);
    m_busy = true;
    Q_EMIT transactionStarted();
    bool ok = false;
    if (sendFrame(frame))
        ok = waitFor(8) == WaitEnd::Count;
    if (ok)
        m_responseTimer.stop();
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
