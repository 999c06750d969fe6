#pragma once

#include "core/link/transport.h"

#include <QSerialPort>

namespace qdx {

// A serial device at 9600 baud, no parity, 8 data bits, 2 stop bits.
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
    qint64 bytesAvailable() const override { return m_port.bytesAvailable(); }
    QByteArray clearInput() override;
    QString errorString() const override;

private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    QString m_device;
};

} // namespace qdx
