#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qdx {

// Where a port leads: a serial device, or a gateway on the network.
//  - a device path ("/dev/ttyUSB0", "run/sim");
//  - rtu-tcp://HOST:PORT: the serial frames unchanged over a TCP connection,
//    check bytes included (transparent gateways such as ser2net);
//  - modbus-tcp://HOST[:PORT]: Modbus TCP framing, port 502 unless given.
// HOST is a name, an IPv4 address or an IPv6 address in brackets.
struct PortAddress
{
    enum class Kind { Serial, RtuTcp, ModbusTcp };

    static constexpr quint16 kModbusTcpPort = 502;

    Kind kind = Kind::Serial;
    QString device; // a serial port's device as given
    QString host;   // a network port's host, without brackets
    quint16 port = 0;

    bool isNetwork() const { return kind != Kind::Serial; }
    // "192.0.2.7:4001", "[::1]:502": how messages name a gateway.
    QString hostAndPort() const;
    // The port as it is written: the device, or "rtu-tcp://192.0.2.7:4001".
    QString text() const;

    // Reads a port name. A name with "://" is a network address and must be one
    // of the two forms; nothing is returned when it is not, with the reason in
    // *why ("rtu-tcp://gw needs the gateway's port: rtu-tcp://HOST:PORT").
    // Anything else is a device path.
    static std::optional<PortAddress> parse(const QString &name, QString *why = nullptr);
    // True when `name` is written as a network address (it holds "://"),
    // whether or not it is a good one.
    static bool isNetworkName(const QString &name);
};

} // namespace qdx
