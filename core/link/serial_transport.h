#pragma once

#include "core/link/transport.h"

#include <QSerialPort>

namespace qdx {

// A serial device at 9600 baud, no parity, 8 data bits, 2 stop bits. While a
// reply comes in, the line's minimum read count (VMIN) is what the link awaits,
// so the system wakes the program where the reply can be decided rather than
// for each byte, about a millisecond apart at this speed. Bytes below the mark
// are read only through the port (a read behind its back would find the port
// empty when it looks, and be taken for a lost device).
class SerialTransport : public Transport
{
    Q_OBJECT

public:
    explicit SerialTransport(QObject *parent = nullptr);

    // The device to open next.
    void setDevice(const QString &device) { m_device = device; }

    PortStatus open() override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    bool send(const Request &request, const QByteArray &frame) override;
    void drain() override;
    void awaiting(int bytes) override;
    qint64 heldBack() const override;
    qint64 bytesAvailable() const override { return m_port.bytesAvailable(); }
    QByteArray clearInput() override;
    QString errorString() const override;

private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    QString m_device;
    int m_minChars = 0; // the line's VMIN: 0 as the port opens, wake for anything
};

} // namespace qdx
