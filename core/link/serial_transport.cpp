#include "core/link/serial_transport.h"

#include "core/files/plain_file.h"

#include <algorithm>

#include <sys/ioctl.h>
#include <termios.h>

namespace qdx {

SerialTransport::SerialTransport(QObject *parent)
    : Transport(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialTransport::drain);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialTransport::onError);
}

PortStatus SerialTransport::open()
{
    close();
    const QString path = openablePath(m_device);
    PortStatus status = checkDevice(path);
    if (status.error != PortError::None)
        return status;
    m_port.setPortName(path);
    if (!m_port.open(QIODevice::ReadWrite))
        return classifyOpenFailure(path, m_port.error(), m_port.errorString());
    // 9600,n,8,2
    const bool settingsOk = m_port.setBaudRate(QSerialPort::Baud9600)
                            && m_port.setDataBits(QSerialPort::Data8)
                            && m_port.setParity(QSerialPort::NoParity)
                            && m_port.setStopBits(QSerialPort::TwoStop)
                            && m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!settingsOk) {
        const QString why = PlainFile::systemWords(m_port.errorString());
        m_port.close();
        return {PortError::NotSerial, why};
    }
    // A reply is at most a few hundred bytes; anything beyond is thrown away as it
    // arrives, so memory never grows with what the line sends.
    m_port.setReadBufferSize(4096);
    m_minChars = 0;
    return {};
}

void SerialTransport::close()
{
    if (m_port.isOpen())
        m_port.close();
}

bool SerialTransport::send(const Request &, const QByteArray &frame)
{
    if (!m_port.isOpen() || m_port.write(frame) != frame.size())
        return false;
    m_port.flush();
    return true;
}

void SerialTransport::drain()
{
    if (!m_port.isOpen() || m_port.bytesAvailable() <= 0)
        return;
    const QByteArray chunk = m_port.readAll();
    if (!chunk.isEmpty())
        Q_EMIT received(chunk);
}

void SerialTransport::awaiting(int bytes)
{
    // VMIN holds at most 255; without a time (VTIME 0) a poll on the line says
    // it is readable only from that many bytes on.
    const int want = std::clamp(bytes, 0, 255);
    if (want == m_minChars || !m_port.isOpen())
        return;
    termios tio;
    const int fd = m_port.handle();
    if (::tcgetattr(fd, &tio) != 0)
        return;
    tio.c_cc[VMIN] = cc_t(want);
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) == 0)
        m_minChars = want;
}

qint64 SerialTransport::heldBack() const
{
    int waiting = 0;
    if (m_minChars <= 1 || !m_port.isOpen() || ::ioctl(m_port.handle(), FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

QByteArray SerialTransport::clearInput()
{
    if (!m_port.isOpen())
        return {};
    const QByteArray stale = m_port.readAll();
    m_port.clear(QSerialPort::Input);
    return stale;
}

QString SerialTransport::errorString() const
{
    return PlainFile::systemWords(m_port.errorString());
}

void SerialTransport::onError(QSerialPort::SerialPortError error)
{
    // A read error is what a line whose other end has gone shows: the end of
    // the file, again and again. Waiting on would only spin.
    if (error != QSerialPort::ResourceError && error != QSerialPort::DeviceNotFoundError
        && error != QSerialPort::PermissionError && error != QSerialPort::ReadError)
        return;
    if (!m_port.isOpen())
        return;
    const QString reason = errorString();
    m_port.close();
    Q_EMIT lost(reason);
}

} // namespace qdx
