#pragma once

// Real gateways and simulated ones, started and stopped by a test or a
// benchmark: Debian's ser2net in front of a serial device, and qdxsim serving
// its controller on a loopback TCP port.

#include "core/link/network_port_check.h"
#include "tests/support/network_peers.h"
#include "tests/support/peer_process.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

namespace qdx::test {

// ser2net (ser2net -n -d -c FILE) passing a TCP port on the loopback through to
// `device` at 9600 baud 8N2, with a configuration written into `dir`. One
// connection at a time, its default: a second one is told "Port already in
// use" and closed.
class Ser2net : public PeerProcess
{
public:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("ser2net"), {"/usr/sbin", "/usr/bin"}); }

    Ser2net(const QString &dir, const QString &device)
    {
        m_port = freeLoopbackPort();
        const QString config = dir + QStringLiteral("/ser2net.yaml");
        QFile f(config);
        if (program().isEmpty() || !m_port || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(QStringLiteral("%YAML 1.1\n"
                               "---\n"
                               "connection: &qdx\n"
                               "  accepter: tcp,127.0.0.1,%1\n"
                               "  connector: serialdev,%2,9600n82,local\n"
                               "  options:\n"
                               "    kickolduser: false\n"
                               "    mdns: false\n")
                    .arg(m_port)
                    .arg(device)
                    .toUtf8());
        f.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Up once it takes connections.
        launch(program(), {"-u", "-n", "-d", "-c", config, "-P", dir + QStringLiteral("/ser2net.pid")}, [this] {
            return checkNetworkPorts({portName()}, 1000).value(portName()).error == PortError::None;
        });
    }

    quint16 port() const { return m_port; }
    QString portName() const { return QStringLiteral("rtu-tcp://127.0.0.1:%1").arg(m_port); }

private:
    quint16 m_port = 0;
};

// qdxsim --listen 0 (any free loopback port) with `args`; portName() is the
// address it printed first, "modbus-tcp://127.0.0.1:40123".
class ListeningSim : public PeerProcess
{
public:
    ListeningSim(const QString &program, const QStringList &args)
    {
        launch(program, QStringList{"--listen", "0", "--quiet"} + args, [this] {
            if (m_process.canReadLine())
                m_portName = QString::fromLocal8Bit(m_process.readLine()).trimmed();
            return !m_portName.isEmpty();
        });
    }

    QString portName() const { return m_portName; }
    quint16 port() const { return quint16(m_portName.mid(m_portName.lastIndexOf(u':') + 1).toUInt()); }

private:
    QString m_portName;
};

} // namespace qdx::test
